// The program's own help window: the installed help pages in a text browser
// with links, Back, Forward and "Open in browser". Help opens here when the
// desktop has no program to show HTML pages, so that F1 always shows help.
#pragma once

#include <QDialog>
#include <string>

#include "platform/FileDialogs.h"
#include "platform/Shell.h"

class QPushButton;
class QTextBrowser;
class QUrl;

namespace tessel::app {

class HelpWindow : public QDialog {
    Q_OBJECT
public:
    // `shell` and `dialogs` open the page in the browser and report when it
    // cannot; they must outlive the window.
    HelpWindow(platform::Shell& shell, platform::FileDialogs& dialogs, QWidget* owner);

    // Shows the page `file` (a full path), at the element whose id is
    // `section` when one is given.
    void showPage(const QString& file, const QString& section = {});

    QTextBrowser* browser() const { return browser_; }
    QPushButton* backButton() const { return back_; }
    QPushButton* forwardButton() const { return forward_; }
    QPushButton* openInBrowserButton() const { return openInBrowser_; }

private:
    platform::Shell& shell_;
    platform::FileDialogs& dialogs_;
    QTextBrowser* browser_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* forward_ = nullptr;
    QPushButton* openInBrowser_ = nullptr;
};

// Opens the help page `page` (a full path) at `section` with the desktop's
// program for web pages. When the desktop cannot show it, the page is shown
// in the help window of `owner` (one per owner, raised when it is open); a
// page that does not exist is reported by name instead.
void ShowHelp(platform::Shell& shell, platform::FileDialogs& dialogs, QWidget* owner, const std::string& page,
              const std::string& section = {});

// The help window of `owner`, or nullptr when none is open.
HelpWindow* FindHelpWindow(const QWidget* owner);

}  // namespace tessel::app

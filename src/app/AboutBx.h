// The Help menu: the installed help pages, the manual and the IRS
// publications, all handed to the desktop's "open", and the About box.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <memory>
#include <string>
#include <string_view>

#include "platform/FileDialogs.h"
#include "platform/Shell.h"

class QGraphicsOpacityEffect;
class QPropertyAnimation;

namespace Ui {
class TfrmAboutDlg;
}

namespace tessel::app {

inline constexpr const char* kManualFileName = "tessel_19.pdf";

// "About Tessel_19 - Version 23.09".
std::string AboutCaption();

// The picture of the About box, painted rather than shipped: a tessellation
// of tiles around a wrapped gift.
QPixmap AboutPicture(int size = 512);

class TfrmAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAboutDlg(QWidget* owner = nullptr);
    ~TfrmAboutDlg() override;

    Ui::TfrmAboutDlg* ui() const { return ui_.get(); }
    // The fade-in of the picture (opacity 0 to 1 over three seconds).
    QPropertyAnimation* FloatAnimation1 = nullptr;
    QGraphicsOpacityEffect* imageOpacity() const { return opacity_; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<Ui::TfrmAboutDlg> ui_;
    QGraphicsOpacityEffect* opacity_ = nullptr;
};

// Shows the About box modally.
void AboutBoxClick(QWidget* owner);

// The help pages lie in `programFolder`/help. A page the desktop cannot show
// opens in the program's own help window of `owner`; without an owner, or
// when the page is missing, the failure is reported by name.
std::string HelpFolder(const std::string& programFolder);
void TableofContentsClick(platform::Shell& shell, platform::FileDialogs& dialogs,
                          const std::string& programFolder, QWidget* owner = nullptr);
void TutorialClick(platform::Shell& shell, platform::FileDialogs& dialogs, const std::string& programFolder,
                   QWidget* owner = nullptr);

// The help page (relative to the help folder) and section that describe a
// page of the return; the table of contents for none (-1).
struct HelpTopic {
    std::string page;
    std::string section;
};
HelpTopic PageHelpTopic(int page);
// The help about a message of the catalog: the messages page, at the
// message's own section ("message2119").
HelpTopic MessageHelpTopic(int messageNo);
void MessageHelpClick(platform::Shell& shell, platform::FileDialogs& dialogs, const std::string& programFolder,
                      int messageNo, QWidget* owner);
// The help on a line of a page: the section on its Part or schedule (or the
// worksheet's column); the page's when the help has none for the line, or
// for `line` -1.
HelpTopic LineHelpTopic(int page, int line);
// Help on the page on screen and the line in focus (-1: none) (F1).
void PageHelpClick(platform::Shell& shell, platform::FileDialogs& dialogs, const std::string& programFolder,
                   int page, QWidget* owner, int line = -1);
// The help on a kind of finding of the review (by its identifier): the
// section the finding kinds' table names; the review's page for an unknown
// one.
HelpTopic FindingHelpTopic(std::string_view id);
// Help on the finding selected in the Review pane (F1 there).
void FindingHelpClick(platform::Shell& shell, platform::FileDialogs& dialogs, const std::string& programFolder,
                      std::string_view id, QWidget* owner);

// Opens "tessel_19.pdf" with the program folder as the working folder; a
// failure shows its reason and the file in a warning box.
void ManualClick(platform::Shell& shell, platform::FileDialogs& dialogs, const std::string& programFolder);

// Lets the user choose a PDF document and opens it. The dialog starts in the
// first of these folders that holds one: the publications (`pdfFolder`),
// the manual's (`programFolder`), the client files' (`clientFolder`, where
// Export PDF writes); when none does, a message says so and names them.
void PDFClick(platform::Shell& shell, platform::FileDialogs& dialogs, const std::string& programFolder,
              const std::string& pdfFolder, const std::string& clientFolder = {});

// The warning box for a failed "open": shown only for the results that have
// a text, followed by the file that could not be opened when one is given.
void ReportShellResult(int result, platform::FileDialogs& dialogs, const std::string& target = {});

}  // namespace tessel::app

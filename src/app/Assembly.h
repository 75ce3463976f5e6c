// Puts the File, Options and Help commands into the main window: the file
// commands with their save question and recent files, the settings file read
// at start-up and written at close, the option dialogs, Insert Today, the
// clean-up of the temporary files, the help pages, the manual and About.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/FileCommands.h"

class QWidget;

namespace tessel::platform {
class FileDialogs;
class Shell;
}  // namespace tessel::platform

namespace tessel::app {

class MainWindow;

// Opens a new main window of the program showing `store` as a new return
// with unsaved changes (Create Spouse's Return).
using NewWindowOpener = std::function<void(std::unique_ptr<TAnswer> store)>;

// What the commands take from the platform.
struct FileCommandServices {
    std::shared_ptr<platform::FileDialogs> dialogs;  // file dialogs, folder chooser, message boxes
    std::shared_ptr<platform::Shell> shell;          // help pages, manual, publications
};

// The desktop's dialogs (over `dialogParent`) and shell.
FileCommandServices DesktopFileCommandServices(QWidget* dialogParent);

// The file commands of one main window, a child of the window, so that the
// commands live exactly as long as the window whose state they change.
class WindowFiles : public QObject, public FileCommandHost {
    Q_OBJECT
public:
    WindowFiles(MainWindow& window, FileCommandServices services);

    FileCommands& commands() { return files_; }
    platform::FileDialogs& dialogs() { return *services_.dialogs; }
    platform::Shell& shell() { return *services_.shell; }

    // The settings file in the window's settings folder.
    std::string settingsPath() const;
    // Start-up: the window's settings read from the settings file over the
    // defaults held (creating it when it is missing); a file that could not
    // be read is reported once.
    void ReadSettings();
    // Closing: the window's settings written over what other windows wrote
    // since they were read (SettingsToWrite); a failure is reported.
    void WriteSettings();

    // How the window opens another (the program's OpenMainWindow); without
    // it, Create Spouse's Return fails with a message.
    void setNewWindowOpener(NewWindowOpener opener) { newWindow_ = std::move(opener); }

    // The return the window starts with instead of the start file, set
    // before FormCreate (a window opened for a spouse's return).
    void setStartReturn(std::unique_ptr<TAnswer> store) {
        startReturn_ = std::move(store);
        startsWithReturn_ = true;
    }
    // The window started, or starts, with such a return.
    bool startsWithReturn() const { return startsWithReturn_; }

    // The Options menu.
    void DefaultFileLocation(QObject* sender);
    void SetWindowMagnificationClick();
    void ShrinkFontOnClick();
    void InsertTodayClick();

    // FileCommandHost
    ReturnDocument& document() override;
    const SettingsValues& settings() override;
    void changeSettings(const std::function<void(SettingsValues&)>& edit) override;
    void leaveField() override;
    void applyRecentFilesMenu(const RecentFilesMenu& menu) override;
    void showInNewWindow(std::unique_ptr<TAnswer> store) override;
    std::string recoveryFolder() override;
    void showStatus(const std::string& note) override;

    // Start-up: the start return, or else the client file named by
    // `argument` or the default file.
    void LoadStartReturn(const std::string& argument);

private:
    MainWindow& window_;
    FileCommandServices services_;
    FileCommands files_;
    NewWindowOpener newWindow_;
    std::unique_ptr<TAnswer> startReturn_;
    bool startsWithReturn_ = false;
};

// Registers every File, Options and Help command that is not printing, and
// the start-up and closing steps of the settings file, the start file, the
// recent files and the temporary files. Call before FormCreate.
WindowFiles* InstallFileCommands(MainWindow& window, FileCommandServices services);

class ReturnsView;

// Puts the Returns view beside the window: File > "Open Folder…" and the
// toolbar's "Returns" show it, a return it opens goes through the file
// commands (with the save question), and a start with no file named shows
// the client folder in it. Call after InstallFileCommands, before FormCreate.
ReturnsView* InstallReturnsView(MainWindow& window, WindowFiles& files);

}  // namespace tessel::app

// The File menu's commands: New, Open, Save, Save As, reopening a recent file
// and importing last year's file, with the save question, the user's default
// file "default.rf9" and the list of recent files. They replace or write the
// whole answer store (the one the host keeps) and reach the main window only
// through FileCommandHost, so the window wires them to its menus and the
// tests drive them without one.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "answers/Answers.h"
#include "app/Document.h"
#include "app/SettingsFile.h"
#include "platform/FileDialogs.h"
#include "returns/Spouse.h"

namespace tessel {
class FileLock;
class TAnswer;
}

namespace tessel::app {

inline constexpr const char* kSaveQuestion = "Do You Want To Save Your Changes";
inline constexpr const char* kImportQuestion =
    "Do you wish to save your current file before importing a new one?";
inline constexpr const char* kDefaultFileName = "default.rf9";
inline constexpr int kRecentFileItems = 5;
inline constexpr const char* kSpouseReturnRefused = "The spouse's return cannot be made from this return:";

// Shows the names a spouse's return will be made with; gives them back as the
// user left them, or nothing when the user cancels.
using ConfirmSpouseNames = std::function<std::optional<SpouseReturnNames>(const SpouseReturnNames&)>;
// The button of the damaged-file message that opens what could be read.
inline constexpr const char* kRecoverChoice = "Recover";

// What the File menu's recent-file items show: the separator HX_Line and the
// items HX0 to HX4 (Tags 0 to 4).
struct RecentFilesMenu {
    bool separatorVisible = false;
    std::array<bool, kRecentFileItems> visible{};
    std::array<std::string, kRecentFileItems> path{};

    // The text for a menu item: the path with '&' doubled, so that it shows
    // as it is instead of marking an access key.
    static std::string caption(const std::string& path);
};

// Trims `recentFiles` to the five newest entries and lays out the items.
RecentFilesMenu ShowRecentFiles(std::vector<std::string>& recentFiles);

// True for an empty path or one that is in the list, compared without regard
// to case.
bool IsRecentFile(const std::vector<std::string>& recentFiles, const std::string& path);

// The settings a window writes when it closes. Another window may have
// written the file since this one read it (`read`): what this window changed
// (where `held` differs from `read`) goes over what the file holds now
// (`onDisk`), and the recent files this window added go before the file's,
// so that the last window to close keeps what the others wrote.
SettingsValues SettingsToWrite(const SettingsValues& read, const SettingsValues& held, const SettingsValues& onDisk);

// What a recovery lost, for the user, from the reader's report of a damaged
// file ("<file>: line <n>: <what>").
std::string LostEntriesText(const std::string& report);

// Where the file dialogs of a return start: the folder of its file, or the
// client files' folder for a return without one. Ends with the delimiter.
std::string ReturnFolder(const std::string& currentFile, const std::string& clientFolder);

// The name Save As proposes for a return without a file: the name entered
// for it on page 1 (line 11), else the donor's last name (line 1), else
// "Untitled", with ".rf9"; characters that cannot stand in a file name
// become blanks.
std::string ProposedSaveName(const TAnswer& store);

// What the file commands need from the main window besides the return.
class FileCommandHost {
public:
    virtual ~FileCommandHost() = default;

    // The return shown: read, saved and replaced through it.
    virtual ReturnDocument& document() = 0;
    // The settings the commands use: ClientFolder, LastYearFolder and
    // RecentFiles (full paths, newest first).
    virtual const SettingsValues& settings() = 0;
    // Changes them (the recent files).
    virtual void changeSettings(const std::function<void(SettingsValues&)>& edit) = 0;
    // Leaves the field being edited, so that its entry is part of the return.
    virtual void leaveField() = 0;
    // Applies the recent-file items to HX_Line and HX0 to HX4.
    virtual void applyRecentFilesMenu(const RecentFilesMenu& menu) = 0;
    // Shows `store` in a new main window, as a new return with unsaved
    // changes; the return of this window stays as it is.
    virtual void showInNewWindow(std::unique_ptr<TAnswer> store) = 0;
    // The folder of the recovery copies; empty: none are kept.
    virtual std::string recoveryFolder() = 0;
    // A note in the window's status bar.
    virtual void showStatus(const std::string& note) = 0;
};

// The buttons of the offer of a recovery copy when its file is opened.
inline constexpr const char* kRestoreChoice = "Restore";
inline constexpr const char* kOpenAsSavedChoice = "Open as Saved";
inline constexpr const char* kDiscardChoice = "Discard";
// The buttons of the question about a lock another window holds.
inline constexpr const char* kReadOnlyChoice = "Open Read-Only";
inline constexpr const char* kTakeOverChoice = "Take Over the Lock";
inline constexpr const char* kCancelChoice = "Cancel";

class FileCommands {
public:
    FileCommands(FileCommandHost& host, platform::FileDialogs& dialogs);

    void NewClick();
    void OpenClick();
    // Opens the client file `path` as Open does once a file is chosen, after
    // leaving the field and the save question (a file dropped on the window).
    void OpenPath(const std::string& path);
    void SaveFile();
    void SaveAsClick();
    // `tag` is the Tag (0 to 4) of the clicked item HX0 to HX4.
    void ReOpenClick(int tag);
    void ImportLastYear();
    // Create Spouse's Return: makes the consenting spouse's return from the
    // return on screen and shows it, new and unsaved, in a new window; this
    // window keeps its return as it was. Refused, saying what is missing,
    // when the return does not split gifts with a named spouse.
    void SpouseReturnClick(const ConfirmSpouseNames& confirm);

    void ShowRecentFiles();
    bool IsRecentFile(const std::string& path) const;

    // Start-up: reads the client file named on the command line, or else the
    // default file, and makes it the return (untitled after the default file
    // or when the file cannot be read).
    void LoadStartFile(const std::string& argument);
    // Start-up of a window made for a return made in another window (the
    // spouse's): it is the return, untitled and with unsaved changes, as
    // nothing of it is on disk yet; no start file is read.
    void LoadNewReturn(std::unique_ptr<TAnswer> store);
    // Start-up of the program's first window: offers each return without a
    // file that a window ended without saving left in a recovery copy
    // (restored in this window when it shows nothing yet, else in a new one).
    void OfferAbandonedReturns();

    // The first steps of closing the window: leave the field and, with
    // unsaved changes, ask the save question. False when the window must stay
    // open (Cancel, or a save that did not happen).
    bool CanClose();

    // Another program changed the file of the return: asks whether to
    // reload it (losing this window's changes) or keep this window's version.
    void OutsideChange();

    // AddTrailingDelimiter(ClientFolder) + "default.rf9".
    std::string DefaultFilePath() const;

private:
    enum class NewResult { Done, Cancelled, ReadFailed, NotOpened };
    // How a client file was read: whole, only in part because the user chose
    // to recover what could be read of a damaged file (which is then the
    // return), or not at all.
    enum class ReadResult { Read, Recovered, Refused };

    // The save question (asked only with unsaved changes; the caller has
    // left the field being edited); true when the command goes on.
    bool askSave(const char* question);
    // New with or without leaving the field and asking; shows page 1 when done.
    NewResult newReturn(bool leaveFieldAndAsk);
    // The store New starts from, without touching the current one: empty, or
    // holding the default file's answers. Null (and `result` says why) when
    // the default file cannot be opened or read.
    std::unique_ptr<TAnswer> startingStore(NewResult& result);
    // Reads a client file into `store`, which the caller makes the return
    // when the file was read whole. A damaged file is reported (33020) in a
    // message box that also offers "Recover": what could be read then
    // becomes the return at once, new and untitled, so that no later Save
    // writes it over the damaged file.
    ReadResult readOrOfferRecovery(const std::string& bytes, std::unique_ptr<TAnswer>& store,
                                   const std::string& path);
    // Makes the store read from `path` the return, with the file's lock (or
    // read-only); false when the user chose not to open it after all.
    bool installOpened(std::unique_ptr<TAnswer> store, const std::string& path);
    // Makes the recovered store the return: untitled, with unsaved changes.
    void installRecovered(std::unique_ptr<TAnswer> store);
    ReturnDocument& doc() { return host_.document(); }
    std::string currentFile() { return host_.document().fileName().toStdString(); }
    // Reads the chosen client file and makes it the return.
    void openChosen(const std::string& path);
    // The lock of a file about to be opened. Another window holding it: the
    // file opens read-only if the user wants it so; a lock left by a program
    // no longer running is taken over when the user agrees. False: the file
    // is not to be opened.
    struct FileLocking {
        std::shared_ptr<FileLock> lock;
        bool readOnly = false;
    };
    bool lockForOpening(const std::string& path, FileLocking& locking);
    // The lock of a file about to be written under a new name; `refused`
    // (with the reason shown) when another window holds it or its lock's
    // path holds something else.
    std::shared_ptr<FileLock> lockForSaving(const std::string& path, bool& refused);
    // A recovery copy of `path`, just locked by this window, is offered:
    // true when the user restored it into `store`.
    bool offerRecoveryCopy(const std::string& path, std::unique_ptr<TAnswer>& store);
    // Writes the return to `path` (asking first when it is the return's own
    // file and another program changed it); false (with the failure shown)
    // when it was not written.
    bool writeFile(const std::string& path);
    // SaveFile; true when the file was written.
    bool saveFile();
    bool saveAs();
    void addRecentFile(const std::string& path);

    FileCommandHost& host_;
    platform::FileDialogs& dialogs_;
    RecentFilesMenu shown_;
    std::string lost_;  // what the last recovery lost, in the user's words
};

}  // namespace tessel::app

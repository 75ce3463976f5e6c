#include "app/FileCommands.h"

#include <QFileInfo>
#include <QString>
#include <filesystem>
#include <memory>

#include "answers/Answers.h"
#include "answers/Misc.h"
#include "app/FileLock.h"
#include "calc/Donees.h"
#include "calc/Settle.h"
#include "errors/Codes.h"
#include "errors/ErrorReport.h"
#include "files/ClientFile.h"
#include "files/FileLock.h"
#include "files/Recovery.h"
#include "platform/Services.h"

namespace tessel::app {

namespace fs = std::filesystem;
using platform::FileDialogOptions;
using platform::FileDialogs;

namespace {

QString upper(const std::string& s) {
    return QString::fromStdString(s).toUpper();
}

// The whole client file (only a regular file, of a client file's size at
// most), or FileError naming the file and the reason.
std::string readWholeFile(const std::string& path) {
    return ReadFileBytes(path, kClientFileMaxBytes);
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// The name part of a path, without its folder.
std::string namePart(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The same file, named in two ways (a relative and an absolute path, a link
// and its target).
bool sameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    return CanonicalFilePath(platform::ToPath(a)) == CanonicalFilePath(platform::ToPath(b));
}

// Shows the wait cursor for a scope; restore() ends it early.
class WaitCursor {
public:
    explicit WaitCursor(FileDialogs& d) : d_(d) { d_.setWaitCursor(true); }
    ~WaitCursor() { restore(); }
    void restore() {
        if (on_) d_.setWaitCursor(false);
        on_ = false;
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    FileDialogs& d_;
    bool on_ = true;
};

}  // namespace

std::string LostEntriesText(const std::string& report) {
    // The reader says "<file>: line <n>: <what>"; the file name may hold
    // anything, so the first ": line <digits>: " is taken.
    const std::string marker = ": line ";
    for (size_t at = report.find(marker); at != std::string::npos; at = report.find(marker, at + 1)) {
        const size_t number = at + marker.size();
        size_t end = number;
        while (end < report.size() && report[end] >= '0' && report[end] <= '9') ++end;
        if (end == number || report.compare(end, 2, ": ") != 0) continue;
        // A damaged attachment is left out; every entry was read.
        if (report.compare(end + 2, 11, "attachment ") == 0)
            return "An attachment was left out (line " + report.substr(number, end - number) + " of the file: " +
                   report.substr(end + 2) + ").";
        return "Entries from line " + report.substr(number, end - number) + " of the file on were lost (" +
               report.substr(end + 2) + ").";
    }
    return "Entries from the damaged part of the file on were lost.";
}

std::string RecentFilesMenu::caption(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == '&') out.push_back('&');
        out.push_back(c);
    }
    return out;
}

RecentFilesMenu ShowRecentFiles(std::vector<std::string>& recentFiles) {
    if (recentFiles.size() > kRecentFileItems) recentFiles.resize(kRecentFileItems);
    RecentFilesMenu menu;
    menu.separatorVisible = !recentFiles.empty();
    for (size_t i = 0; i < recentFiles.size(); ++i) {
        menu.visible[i] = true;
        menu.path[i] = recentFiles[i];
    }
    return menu;
}

bool IsRecentFile(const std::vector<std::string>& recentFiles, const std::string& path) {
    if (path.empty()) return true;
    const QString wanted = upper(path);
    for (const std::string& entry : recentFiles)
        if (upper(entry) == wanted) return true;
    return false;
}

SettingsValues SettingsToWrite(const SettingsValues& read, const SettingsValues& held, const SettingsValues& onDisk) {
    SettingsValues out = onDisk;
    const auto changed = [](auto& into, const auto& was, const auto& now) {
        if (now != was) into = now;
    };
    changed(out.ClientFolder, read.ClientFolder, held.ClientFolder);
    changed(out.LastYearFolder, read.LastYearFolder, held.LastYearFolder);
    changed(out.TempFolder, read.TempFolder, held.TempFolder);
    changed(out.WindowMagnification, read.WindowMagnification, held.WindowMagnification);
    changed(out.ForceWord, read.ForceWord, held.ForceWord);
    changed(out.ForceWordPad, read.ForceWordPad, held.ForceWordPad);
    changed(out.WordProgramPath, read.WordProgramPath, held.WordProgramPath);
    changed(out.FontShrink, read.FontShrink, held.FontShrink);
    // A file is only ever added to the list, at its top.
    out.RecentFiles.clear();
    for (const std::string& path : held.RecentFiles)
        if (!IsRecentFile(read.RecentFiles, path) && !IsRecentFile(out.RecentFiles, path))
            out.RecentFiles.push_back(path);
    for (const std::string& path : onDisk.RecentFiles)
        if (!IsRecentFile(out.RecentFiles, path)) out.RecentFiles.push_back(path);
    if (out.RecentFiles.size() > kRecentFileItems) out.RecentFiles.resize(kRecentFileItems);
    return out;
}

FileCommands::FileCommands(FileCommandHost& host, FileDialogs& dialogs) : host_(host), dialogs_(dialogs) {}

std::string FileCommands::DefaultFilePath() const {
    return AddTrailingDelimiter(host_.settings().ClientFolder) + kDefaultFileName;
}

bool FileCommands::IsRecentFile(const std::string& path) const {
    return app::IsRecentFile(host_.settings().RecentFiles, path);
}

void FileCommands::ShowRecentFiles() {
    std::vector<std::string> files = host_.settings().RecentFiles;
    shown_ = app::ShowRecentFiles(files);
    host_.changeSettings([&files](SettingsValues& v) { v.RecentFiles = std::move(files); });
    host_.applyRecentFilesMenu(shown_);
}

void FileCommands::addRecentFile(const std::string& path) {
    if (!IsRecentFile(path)) {
        host_.changeSettings([&path](SettingsValues& v) { v.RecentFiles.insert(v.RecentFiles.begin(), path); });
        ShowRecentFiles();
    }
}

bool FileCommands::askSave(const char* question) {
    if (!doc().isModified()) return true;
    switch (dialogs_.askYesNoCancel(question)) {
        case FileDialogs::Answer::Cancel:
            return false;
        case FileDialogs::Answer::No:
            return true;
        case FileDialogs::Answer::Yes:
            break;
    }
    SaveFile();
    // The user asked to keep the changes: when the save did not happen (Save
    // As cancelled, or the file could not be written) the command must not
    // go on and throw them away.
    return !doc().isModified();
}

std::unique_ptr<TAnswer> FileCommands::startingStore(NewResult& result) {
    // The default file is read into a store of its own, so that a default
    // file that cannot be opened or read leaves the return as it was.
    const std::string defaultFile = DefaultFilePath();
    std::string bytes;
    const bool haveDefault = fileExists(defaultFile);
    if (haveDefault) {
        try {
            bytes = readWholeFile(defaultFile);
        } catch (const std::exception& e) {
            dialogs_.error(e.what());
            result = NewResult::NotOpened;
            return nullptr;
        }
    }
    auto store = std::make_unique<TAnswer>();
    if (haveDefault && !ReadClientFile(bytes, *store, kDefaultFileName)) {
        ReportError(codes::kStartFileUnreadable, kDefaultFileName);
        result = NewResult::ReadFailed;
        return nullptr;
    }
    result = NewResult::Done;
    return store;
}

FileCommands::ReadResult FileCommands::readOrOfferRecovery(const std::string& bytes, std::unique_ptr<TAnswer>& store,
                                                           const std::string& path) {
    // The reader's report is held back and shown with the offer.
    std::vector<ErrorReport> held;
    bool read = false;
    {
        const ScopedErrorReporter hold([&held](const ErrorReport& r) { held.push_back(r); });
        read = ReadClientFile(bytes, *store, path);
    }
    bool recover = false;
    for (const ErrorReport& r : held) {
        if (!read && r.code == codes::kClientFileUnreadable) {
            recover = ReportErrorWithChoice(r.code, r.extra, kRecoverChoice);
            lost_ = LostEntriesText(r.extra);
        } else {
            ReportError(r.code, r.extra);
        }
    }
    if (read) return ReadResult::Read;
    if (!recover) return ReadResult::Refused;
    installRecovered(std::move(store));
    return ReadResult::Recovered;
}

bool FileCommands::lockForOpening(const std::string& path, FileLocking& locking) {
    const QString file = QString::fromStdString(path);
    // The return on screen holds it already: opening it again keeps the lock.
    if (doc().lock() && sameFile(doc().fileName(), file)) {
        locking.lock = doc().lock();
        return true;
    }
    const LockHolder holder = HolderOf(file);
    const QString who = QString::fromStdString(holder.who);
    bool takeOver = false;
    switch (holder.state) {
        case LockHolder::State::Held:
            if (dialogs_.choose(HeldLockQuestion(file, who).toStdString(), {kReadOnlyChoice, kCancelChoice}, 0, 1) != 0)
                return false;
            locking.readOnly = true;
            return true;
        case LockHolder::State::Uncertain:
            // It may run still, here under another account or on another
            // computer: only the user can tell, and reading is the safe guess.
            switch (dialogs_.choose(UncertainLockQuestion(file, holder).toStdString(),
                                    {kReadOnlyChoice, kTakeOverChoice, kCancelChoice}, 0, 2)) {
                case 0:
                    locking.readOnly = true;
                    return true;
                case 1:
                    takeOver = true;
                    break;
                default:
                    return false;
            }
            break;
        case LockHolder::State::NotALock:
            // Never read, never removed: someone put it there.
            dialogs_.warning(NotALockMessage(file, holder).toStdString());
            locking.readOnly = true;
            return true;
        case LockHolder::State::Gone:  // taken over without a question
        case LockHolder::State::Free:
            break;
    }
    std::string why;
    std::unique_ptr<FileLock> taken = FileLock::Take(platform::ToPath(file), takeOver, &why);
    if (!taken) {
        // Taken by another window meanwhile, or no lock can be made (a
        // read-only folder): a window without the lock does not edit.
        dialogs_.warning(why + "\n\n" + path + " opens read-only: you can save it only under another name.");
        locking.readOnly = true;
        return true;
    }
    if (holder.state == LockHolder::State::Gone) host_.showStatus(TakenOverNote(file, who).toStdString());
    locking.lock = std::move(taken);
    return true;
}

std::shared_ptr<FileLock> FileCommands::lockForSaving(const std::string& path, bool& refused) {
    refused = false;
    const QString file = QString::fromStdString(path);
    if (doc().lock() && sameFile(doc().fileName(), file)) return doc().lock();
    const auto refusal = [&](const LockHolder& holder) -> std::string {
        const QString who = QString::fromStdString(holder.who);
        switch (holder.state) {
            case LockHolder::State::Held:
                return QStringLiteral("%1 is open in %2. Save the return under another name, or close it there first.")
                    .arg(file, who)
                    .toStdString();
            case LockHolder::State::Uncertain:
                return QStringLiteral("%1 is locked by %2. Save the return under another name, or close it there first.")
                    .arg(file, who)
                    .toStdString();
            case LockHolder::State::NotALock:
                return QStringLiteral("The lock file %1 is %2, not a lock file this program wrote. Save the return "
                                      "under another name, or remove %1 first.")
                    .arg(LockFileOf(file), who)
                    .toStdString();
            case LockHolder::State::Gone:
            case LockHolder::State::Free:
                break;
        }
        return {};
    };
    if (const std::string no = refusal(HolderOf(file)); !no.empty()) {
        dialogs_.error(no);
        refused = true;
        return nullptr;
    }
    std::string why;
    std::shared_ptr<FileLock> lock = FileLock::Take(platform::ToPath(file), false, &why);
    if (!lock) {
        // Taken meanwhile: refused as above. No lock where none can be made
        // (a folder that is missing): the save then reports why it cannot
        // write either.
        if (const std::string no = refusal(HolderOf(file)); !no.empty()) {
            dialogs_.error(no);
            refused = true;
        }
    }
    return lock;
}

bool FileCommands::offerRecoveryCopy(const std::string& path, std::unique_ptr<TAnswer>& store) {
    const std::string folder = host_.recoveryFolder();
    if (folder.empty()) return false;
    const std::optional<RecoveryCopy> copy = FindRecoveryCopy(folder, path);
    if (!copy) return false;
    const std::string question = path + " has changes that were never saved: a window that ended without saving "
                                        "kept them in a recovery copy (" + copy->savedAt + ", " + copy->copy.string() +
                                 ").\n\nRestore them, open the file as it was last saved (the copy is kept), or "
                                 "discard the copy?";
    switch (dialogs_.choose(question, {kRestoreChoice, kOpenAsSavedChoice, kDiscardChoice}, 0, 1)) {
        case 0: {
            auto restored = std::make_unique<TAnswer>();
            if (ReadRecoveryCopy(*copy, *restored)) {
                store = std::move(restored);
                return true;
            }
            dialogs_.error("The recovery copy " + copy->copy.string() + " could not be read; " + path +
                           " opens as it was last saved, and the copy is kept.");
            SetRecoveryCopyAside(*copy);
            return false;
        }
        case 2:
            RemoveRecoveryCopy(copy->copy);
            return false;
        default: {
            // Kept under a name of its own, so that this window's copy does
            // not take its place; it opens with File > Open.
            const std::filesystem::path kept = SetRecoveryCopyAside(*copy);
            if (!kept.empty()) host_.showStatus("The recovery copy of " + path + " is kept as " + kept.string() + ".");
            return false;
        }
    }
}

void FileCommands::OfferAbandonedReturns() {
    const std::string folder = host_.recoveryFolder();
    if (folder.empty()) return;
    for (const RecoveryCopy& copy : AbandonedUntitledCopies(folder)) {
        auto store = std::make_unique<TAnswer>();
        if (!ReadRecoveryCopy(copy, *store)) continue;
        std::string name = ProposedSaveName(*store);
        name = name == kUntitledFile ? std::string("without a name") : "\"" + RemoveExtension(name) + "\"";
        const std::string question = "A return " + name + " that was never saved was kept in a recovery copy (" +
                                     copy.savedAt + ", " + copy.copy.string() +
                                     ") when its window ended.\n\nRestore it, keep the copy for later, or discard it?";
        switch (dialogs_.choose(question, {kRestoreChoice, "Keep for Later", kDiscardChoice}, 0, 1)) {
            case 0:
                // Shown before the copy goes: its window keeps a copy of its own at once.
                if (doc().isUntitled() && !doc().isModified())
                    doc().replaceReturn(std::move(store), {.fileName = {}, .unsaved = true, .recovered = {}, .lock = {}, .readOnly = false});
                else
                    host_.showInNewWindow(std::move(store));
                RemoveRecoveryCopy(copy.copy);
                break;
            case 2:
                RemoveRecoveryCopy(copy.copy);
                break;
            default:
                break;
        }
    }
}

void FileCommands::OutsideChange() {
    if (doc().isUntitled() || !doc().changedOnDisk()) return;
    const std::string path = currentFile();
    const std::string question =
        path + " was changed by another program since it was read here.\n\n"
               "Reload it from the disk? The changes made in this window are then lost. "
               "No keeps this window's version.";
    if (!dialogs_.askYesNo(question)) {
        doc().keepOwnVersion();
        return;
    }
    std::string bytes;
    try {
        bytes = readWholeFile(path);
    } catch (const std::exception& e) {
        dialogs_.error(e.what());
        doc().keepOwnVersion();
        return;
    }
    auto store = std::make_unique<TAnswer>();
    const ReadResult read = readOrOfferRecovery(bytes, store, path);
    if (read == ReadResult::Refused) doc().keepOwnVersion();
    if (read != ReadResult::Read) return;
    doc().replaceReturn(std::move(store), {.fileName = doc().fileName(),
                                           .unsaved = false,
                                           .recovered = {},
                                           .lock = doc().lock(),
                                           .readOnly = doc().isReadOnly()});
}

bool FileCommands::installOpened(std::unique_ptr<TAnswer> store, const std::string& path) {
    FileLocking locking;
    const bool ownLock = doc().lock() && sameFile(doc().fileName(), QString::fromStdString(path));
    if (!lockForOpening(path, locking)) return false;
    // A copy is offered only to the window that has just taken the lock: the
    // copy of a file open in another window is that window's.
    const bool restored = locking.lock && !ownLock && offerRecoveryCopy(path, store);
    doc().replaceReturn(std::move(store), {.fileName = QString::fromStdString(path),
                                           .unsaved = restored,
                                           .recovered = {},
                                           .lock = locking.lock,
                                           .readOnly = locking.readOnly});
    return true;
}

void FileCommands::installRecovered(std::unique_ptr<TAnswer> store) {
    doc().replaceReturn(std::move(store), {.fileName = {}, .unsaved = true, .recovered = QString::fromStdString(lost_), .lock = {}, .readOnly = false});
}

FileCommands::NewResult FileCommands::newReturn(bool leaveFieldAndAsk) {
    if (leaveFieldAndAsk) {
        host_.leaveField();
        if (!askSave(kSaveQuestion)) return NewResult::Cancelled;
    }
    NewResult result = NewResult::Done;
    std::unique_ptr<TAnswer> store = startingStore(result);
    if (!store) return result;
    // A new return counts its donees person by person from the start; a
    // return opened from a file starts the worksheet only when asked to.
    StartDoneeWorksheet(*store);
    doc().replaceReturn(std::move(store), {.fileName = {}, .unsaved = false, .recovered = {}, .lock = {}, .readOnly = false});
    return NewResult::Done;
}

void FileCommands::NewClick() {
    newReturn(true);
}

void FileCommands::OpenClick() {
    host_.leaveField();
    if (!askSave(kSaveQuestion)) return;

    const auto chosen =
        dialogs_.openFile({.title = "Open Return",
                           .filter = "Tessel_19 Files|*.rf9",
                           .fileName = "*.rf9",
                           .defaultExt = "rf9",
                           .initialDir = ReturnFolder(currentFile(), host_.settings().ClientFolder),
                           .helpContext = 202});
    if (!chosen) return;
    openChosen(*chosen);
}

void FileCommands::OpenPath(const std::string& path) {
    host_.leaveField();
    if (!askSave(kSaveQuestion)) return;
    openChosen(path);
}

void FileCommands::openChosen(const std::string& path) {
    // A file that cannot be opened ends the command before anything changes.
    std::string bytes;
    try {
        bytes = readWholeFile(path);
    } catch (const std::exception& e) {
        dialogs_.error(e.what());
        return;
    }

    // The file is read into a store of its own: a damaged file leaves the
    // return, its name and Modified as they were, unless the user recovers
    // what could be read as a new return.
    NewResult started = NewResult::Done;
    std::unique_ptr<TAnswer> store = startingStore(started);
    if (!store) return;
    if (readOrOfferRecovery(bytes, store, path) != ReadResult::Read) return;
    if (!installOpened(std::move(store), path)) return;
    if (!IsRecentFile(path))
        host_.changeSettings([&path](SettingsValues& v) { v.RecentFiles.insert(v.RecentFiles.begin(), path); });
    ShowRecentFiles();
}

bool FileCommands::writeFile(const std::string& path) {
    // Another program wrote the file since it was read here.
    if (sameFile(doc().fileName(), QString::fromStdString(path)) && doc().changedOnDisk() &&
        !dialogs_.askYesNo(path + " was changed by another program since it was read here.\n\n"
                                  "Save over it? What the other program wrote is then lost."))
        return false;
    WaitCursor wait(dialogs_);
    try {
        doc().saveTo(path);
    } catch (const std::exception& e) {
        wait.restore();
        dialogs_.error(e.what());
        return false;
    }
    wait.restore();
    doc().setModified(false);
    return true;
}

bool FileCommands::saveFile() {
    host_.leaveField();
    // A return opened read-only is saved only under another name.
    if (doc().isUntitled() || doc().isReadOnly()) return saveAs();
    return writeFile(currentFile());
}

void FileCommands::SaveFile() {
    saveFile();
}

std::string ReturnFolder(const std::string& currentFile, const std::string& clientFolder) {
    if (!IsUntitled(currentFile)) {
        const std::string folder = fs::path(currentFile).parent_path().string();
        if (!folder.empty()) return AddTrailingDelimiter(folder);
    }
    return AddTrailingDelimiter(clientFolder);
}

std::string ProposedSaveName(const TAnswer& store) {
    for (int line : {11, 1}) {
        std::string name = store.Text(1, 0, line);
        for (char& c : name)
            if (std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos ||
                static_cast<unsigned char>(c) < 0x20)
                c = ' ';
        name = TrimTrailing(TrimLeading(name));
        // A name typed with its extension keeps just one.
        if (name.size() >= 4 && upper(name.substr(name.size() - 4)) == QStringLiteral(".RF9"))
            name = TrimTrailing(name.substr(0, name.size() - 4));
        if (!name.empty()) return name + ".rf9";
    }
    return kUntitledFile;
}

bool FileCommands::saveAs() {
    host_.leaveField();

    FileDialogOptions o;
    o.title = "Save Return As";
    o.fileName = currentFile();
    if (o.fileName.empty()) o.fileName = ProposedSaveName(doc().store());
    o.initialDir = ReturnFolder(currentFile(), host_.settings().ClientFolder);
    o.helpContext = 204;
    o.filter = "Tessel_19 Files|*.rf9";
    o.defaultExt = "rf9";
    const auto chosen = dialogs_.saveFile(o);
    bool saved = false;
    if (chosen) {
        std::string path = *chosen;
        bool go = true;
        if (path.size() < 3 || upper(path.substr(path.size() - 3)) != QStringLiteral("RF9")) {
            ReportError(codes::kRenamedToRf9);
            // Only the name loses its extension: a dot in a folder name must
            // not cut the path short.
            const std::string name = namePart(path);
            path = path.substr(0, path.size() - name.size()) + RemoveExtension(name) + ".rf9";
            // The dialog asked about replacing the name typed, not this one.
            if (fileExists(path))
                go = dialogs_.askYesNo(path + " already exists.\nDo you want to replace it?");
        }
        bool refused = false;
        std::shared_ptr<FileLock> lock;
        if (go) lock = lockForSaving(path, refused);
        if (go && !refused) {
            saved = writeFile(path);
            if (saved) {
                doc().setFile(QString::fromStdString(path), std::move(lock));
                addRecentFile(path);
            }
        }
    }
    return saved;
}

void FileCommands::SaveAsClick() {
    saveAs();
}

void FileCommands::ReOpenClick(int tag) {
    // The field being edited is part of the return the question is about.
    host_.leaveField();
    if (!askSave(kSaveQuestion)) return;
    if (tag < 0 || tag >= kRecentFileItems || !shown_.visible[static_cast<size_t>(tag)]) return;
    const std::string path = shown_.path[static_cast<size_t>(tag)];
    WaitCursor wait(dialogs_);

    // A recent file that was deleted or cannot be opened is reported before
    // the return is replaced, so the return stays as it was.
    std::string bytes;
    try {
        bytes = readWholeFile(path);
    } catch (const std::exception& e) {
        wait.restore();
        dialogs_.error(e.what());
        return;
    }

    std::unique_ptr<TAnswer> fresh;
    try {
        fresh = std::make_unique<TAnswer>();
    } catch (const std::exception&) {
        wait.restore();
        ReportError(codes::kNewStoreFailed);
        return;
    }
    wait.restore();
    // A damaged file leaves the return as it was, unless the user recovers
    // what could be read as a new return.
    const ReadResult read = readOrOfferRecovery(bytes, fresh, path);
    if (read == ReadResult::Refused) ReportError(codes::kOpenFailed);
    if (read != ReadResult::Read) return;
    installOpened(std::move(fresh), path);
}

void FileCommands::SpouseReturnClick(const ConfirmSpouseNames& confirm) {
    host_.leaveField();
    auto refuse = [this](const std::vector<std::string>& missing) {
        std::string text = kSpouseReturnRefused;
        for (const std::string& m : missing) text += "\n" + m;
        dialogs_.warning(text);
    };
    if (const auto missing = MissingSpouseConsent(doc().store()); !missing.empty()) {
        refuse(missing);
        return;
    }
    const std::optional<SpouseReturnNames> names = confirm(SpouseNamesFrom(doc().store()));
    if (!names) return;
    std::unique_ptr<TAnswer> spouse;
    try {
        spouse = MakeSpouseReturn(doc().store(), *names);
    } catch (const SpouseReturnRefused& e) {
        refuse(e.missing());
        return;
    }
    host_.showInNewWindow(std::move(spouse));
}

void FileCommands::LoadNewReturn(std::unique_ptr<TAnswer> store) {
    // Nothing of it is on disk yet: closing or New must ask.
    doc().replaceReturn(std::move(store), {.fileName = {}, .unsaved = true, .recovered = {}, .lock = {}, .readOnly = false});
}

void FileCommands::ImportLastYear() {
    host_.leaveField();
    if (!askSave(kImportQuestion)) return;

    const auto chosen = dialogs_.openFile({.title = "Import Last Year's Return",
                                           .filter = "Tessel_18 Files|*.RF8",
                                           .fileName = currentFile(),
                                           .defaultExt = "709",
                                           .initialDir = host_.settings().LastYearFolder,
                                           .helpContext = 308});
    if (!chosen) return;

    WaitCursor wait(dialogs_);
    try {
        // Read before anything changes: a file that cannot be opened leaves
        // the return as it was.
        const std::string bytes = readWholeFile(*chosen);

        // When the user answered No to the import question, New asks its own.
        if (!askSave(kSaveQuestion)) return;
        NewResult started = NewResult::Done;
        std::unique_ptr<TAnswer> store = startingStore(started);
        if (!store) return;
        const bool readOk = ReadLastYearFile(bytes, *store, *chosen);
        const std::string name = RemoveExtension(namePart(*chosen));
        // Imported, it is a new return of this year, nowhere on disk yet (so
        // that no Save writes it over last year's file).
        doc().replaceReturn(std::move(store), {.fileName = {}, .unsaved = true, .recovered = {}, .lock = {}, .readOnly = false});
        if (doc().store().ErrFlag) return;

        const std::string target = AddTrailingDelimiter(host_.settings().ClientFolder) + name + ".rf9";
        // A partly read file is not written over anything, nor is an
        // existing client file replaced without asking: the imported return
        // then stays on screen, unsaved and untitled.
        bool write = readOk;
        if (write && fileExists(target))
            write = dialogs_.askYesNo(target + " already exists.\nDo you want to replace it with the imported return?");
        if (!write) return;
        bool refused = false;
        std::shared_ptr<FileLock> lock = lockForSaving(target, refused);
        if (refused) return;
        std::string failure;
        {
            WaitCursor saving(dialogs_);
            try {
                doc().saveTo(target);
            } catch (const std::exception& e) {
                failure = e.what();
            }
        }
        if (!failure.empty()) {
            wait.restore();
            dialogs_.error(failure);
            ReportError(codes::kSaveFailed, failure);
            return;
        }
        doc().setFile(QString::fromStdString(target), std::move(lock));
        doc().setModified(false);
        addRecentFile(target);
        wait.restore();
    } catch (const std::exception& e) {
        wait.restore();
        ReportError(codes::kSaveFailed, e.what());
    }
}

void FileCommands::LoadStartFile(const std::string& argument) {
    if (!IsUntitled(argument)) {
        try {
            const std::string bytes = readWholeFile(argument);
            auto store = std::make_unique<TAnswer>();
            switch (readOrOfferRecovery(bytes, store, argument)) {
                case ReadResult::Read: {
                    // Opened from the desktop or the command line, it is
                    // reopened from the File menu like a file chosen in Open.
                    std::error_code ec;
                    const fs::path full = fs::absolute(argument, ec);
                    const std::string path = ec ? argument : full.lexically_normal().string();
                    if (!installOpened(std::move(store), path)) break;
                    addRecentFile(path);
                    break;
                }
                case ReadResult::Recovered:
                    // A new untitled return with unsaved changes.
                    break;
                case ReadResult::Refused:
                    // The window opens with an empty return and no file name.
                    ReportError(codes::kStartFileUnreadable, argument);
                    break;
            }
        } catch (const std::exception& e) {
            // The window still opens, with an empty return and no file name.
            dialogs_.error(e.what());
        }
        return;
    }
    const std::string defaultFile = DefaultFilePath();
    if (!fileExists(defaultFile)) return;
    try {
        const std::string bytes = readWholeFile(defaultFile);
        auto store = std::make_unique<TAnswer>();
        if (!ReadClientFile(bytes, *store, kDefaultFileName)) {
            ReportError(codes::kStartFileUnreadable, kDefaultFileName);
            return;
        }
        doc().replaceReturn(std::move(store), {.fileName = {}, .unsaved = false, .recovered = {}, .lock = {}, .readOnly = false});
    } catch (const std::exception& e) {
        dialogs_.error(e.what());
    }
}

bool FileCommands::CanClose() {
    host_.leaveField();
    return askSave(kSaveQuestion);
}

}  // namespace tessel::app

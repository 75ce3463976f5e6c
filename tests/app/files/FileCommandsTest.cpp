#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>
#include <filesystem>
#include <fstream>

#include "TestFiles.h"
#include "ReturnBuilder.h"
#include "TestSupport.h"
#include "answers/Answers.h"
#include "app/FileCommands.h"
#include "app/FileLock.h"
#include "calc/Settle.h"
#include "files/ClientFile.h"
#include "files/FileLock.h"
#include "files/Recovery.h"
#include "app/SettingsFile.h"
#include "platform/Fakes.h"

using namespace tessel;
using namespace tessel::app;
using tessel::platform::FakeFileDialogs;
using Answer = tessel::platform::FileDialogs::Answer;
namespace fs = std::filesystem;

namespace {

using tessel::test::TempFolder;

// Stands in for the main window: holds the return document, as the window
// does, and logs what the commands ask of the window and what the document
// tells its views.
class RecordingHost : public FileCommandHost {
public:
    ReturnDocument doc;
    std::vector<std::string> log;
    RecentFilesMenu menu;
    SettingsValues values;  // the folders and the recent files
    std::vector<std::unique_ptr<TAnswer>> newWindows;  // the returns shown in new windows

    RecordingHost() {
        QObject::connect(&doc, &ReturnDocument::replaced, [this] { log.push_back("replaced"); });
        QObject::connect(&doc, &ReturnDocument::modifiedChanged,
                         [this](bool on) { log.push_back(on ? "unsaved" : "saved"); });
    }

    ReturnDocument& document() override { return doc; }
    SettingsValues& settings() override { return values; }
    void changeSettings(const std::function<void(SettingsValues&)>& edit) override { edit(values); }
    void leaveField() override { log.push_back("leaveField"); }
    void applyRecentFilesMenu(const RecentFilesMenu& m) override {
        log.push_back("applyRecentFilesMenu");
        menu = m;
    }
    void showInNewWindow(std::unique_ptr<TAnswer> store) override {
        log.push_back("newWindow");
        newWindows.push_back(std::move(store));
    }
    std::string recovery;  // the recovery folder
    std::vector<std::string> notes;  // the status bar's notes
    std::string recoveryFolder() override { return recovery; }
    void showStatus(const std::string& note) override { notes.push_back(note); }

    bool logged(const std::string& call) const {
        return std::find(log.begin(), log.end(), call) != log.end();
    }
};

// The bytes of a client file whose donor name (P1:11) is `donor`.
std::string clientFile(const std::string& donor) {
    TAnswer store;
    store.SetText(1, 0, 11, donor);
    return ClientFileBytes(store);
}

// Last year's file (pages 13 and 14 hold 201 entries a copy) whose donor
// (P1:11) is `donor`.
std::string lastYearFile(const std::string& donor) {
    std::string out = "Tessel_18\r\n 2.30900000000000E+0001\r\n";
    for (int p = 0; p < kPageCount; ++p)
        for (int c = 0; c <= PageLastCopy[p]; ++c) {
            out += "***** Page " + std::to_string(p) + "; Cont " + std::to_string(c) + "\r\n";
            const int n = (p == 13 || p == 14) ? 201 : PageLastLine[p] + 1;
            for (int k = 0; k < n; ++k) out += (p == 1 && k == 11 ? donor : std::string()) + "\r\n0\r\n";
        }
    return out;
}

// A client file cut short in the middle of page 5: the donor (P1:11) was
// written before the cut.
std::string cutFile(const std::string& donor) {
    const std::string whole = clientFile(donor);
    return whole.substr(0, whole.find("***** Page 5; Cont 0") + 40);
}

// A file that fails to read: the first override line is not a number.
const std::string kBadFile = "Tessel_19\r\n 2.30900000000000E+0001\r\n***** Page 0; Cont 0\r\nx\r\nx\r\n";

std::string donorIn(const fs::path& file) {
    TAnswer store;
    if (!ReadClientFile(tessel::test::ReadBytes(file), store, file.string())) return "<unreadable>";
    return store.Text(1, 0, 11);
}

struct Fixture {
    TempFolder dir;
    RecordingHost host;
    SettingsValues& settings = host.values;
    FakeFileDialogs dialogs;
    tessel::test::ReportRecorder reports;
    FileCommands commands{host, dialogs};
    ReturnDocument& doc = host.doc;

    Fixture() {
        settings.ClientFolder = dir.str("client");
        settings.LastYearFolder = dir.str("old");
        settings.TempFolder = dir.str("temp");
        host.recovery = dir.str("recovery");
        fs::create_directories(settings.ClientFolder);
        fs::create_directories(settings.LastYearFolder);
        auto store = std::make_unique<TAnswer>();
        store->SetText(1, 0, 11, "Current Donor");
        doc.replaceReturn(std::move(store), {});
        host.log.clear();
    }
    // The return's file name ("" untitled), and setting it as a command left it.
    std::string file() const { return doc.fileName().toStdString(); }
    void setFile(const std::string& name) { doc.setFile(QString::fromStdString(name), nullptr); }
    // Which return is shown (to tell whether it was replaced).
    const TAnswer* shown() const { return &doc.store(); }
    // An entry typed on a page.
    void put(int page, int copy, int line, const std::string& text) {
        doc.change(QStringLiteral("Entry"), [=](TAnswer& s) {
            s.SetText(page, copy, line, text);
            return true;
        });
    }
    // Another return in place of the one shown, as a file command puts it.
    void showReturn(const std::function<void(TAnswer&)>& fill) {
        auto store = std::make_unique<TAnswer>();
        fill(*store);
        doc.replaceReturn(std::move(store), {});
        host.log.clear();
    }
    std::string client(const std::string& name) const { return settings.ClientFolder + "/" + name; }
    void writeDefault(const std::string& bytes) const {
        tessel::test::WriteBytes(client("default.rf9"), bytes);
    }
};

std::unique_ptr<Fixture> f;

std::string donor() {
    return f->doc.store().Text(1, 0, 11);
}

}  // namespace

void FileCommandsTest::init() {
    f = std::make_unique<Fixture>();
}

void FileCommandsTest::cleanup() {
    QCOMPARE(f->dialogs.unexpected, 0);  // every dialog the commands showed was expected
    QCOMPARE(f->dialogs.waitDepth, 0);   // the normal cursor is back
    f.reset();
}

void FileCommandsTest::newStartsFromTheDefaultFileWhenThereIsOne_data() {
    QTest::addColumn<bool>("withDefault");
    QTest::newRow("no default.rf9") << false;
    QTest::newRow("default.rf9") << true;
}

void FileCommandsTest::newStartsFromTheDefaultFileWhenThereIsOne() {
    QFETCH(bool, withDefault);
    if (withDefault) f->writeDefault(clientFile("Default Donor"));
    f->setFile(f->client("smith.rf9"));
    f->doc.setModified(true);
    f->host.log.clear();
    f->dialogs.questionAnswers = {Answer::No};

    f->commands.NewClick();

    QCOMPARE(f->dialogs.callsOf("question").at(0).text, std::string("Do You Want To Save Your Changes"));
    QCOMPARE(donor(), std::string(withDefault ? "Default Donor" : ""));
    QCOMPARE(f->file(), std::string());
    QVERIFY(!f->doc.isModified());
    // The field is left before the question; the new return comes in saved.
    QCOMPARE(f->host.log, (std::vector<std::string>{"leaveField", "saved", "replaced"}));
    QVERIFY(f->reports.codes().empty());
}

void FileCommandsTest::newWithAnUnreadableDefaultFileKeepsNameAndFlag() {
    f->writeDefault(kBadFile);
    f->setFile(f->client("smith.rf9"));
    f->doc.setModified(true);
    f->doc.setPage(2, 0);
    f->dialogs.questionAnswers = {Answer::No};

    f->commands.NewClick();

    QCOMPARE(f->reports.codes(), (std::vector<int>{33020, 11340}));
    QCOMPARE(f->file(), f->client("smith.rf9"));
    QVERIFY(f->doc.isModified());
    QVERIFY(!f->host.logged("replaced"));
    QCOMPARE(f->doc.page(), 2);
    QCOMPARE(donor(), std::string("Current Donor"));  // the return itself is kept too
}

void FileCommandsTest::saveQuestionCancelOrUnsavedYesEndsTheCommand() {
    const TAnswer* before = f->shown();
    f->doc.setModified(true);

    f->host.log.clear();
    // Cancel: nothing happens.
    f->dialogs.questionAnswers = {Answer::Cancel};
    f->commands.NewClick();
    QCOMPARE(f->shown(), before);
    QCOMPARE(f->host.log, std::vector<std::string>{"leaveField"});

    // Yes on an untitled return opens Save As; cancelling it keeps the changes.
    f->dialogs.questionAnswers = {Answer::Yes};
    f->dialogs.fileAnswers = {std::nullopt};
    f->commands.NewClick();
    QCOMPARE(f->dialogs.callsOf("save").size(), size_t(1));
    QCOMPARE(f->shown(), before);
    QVERIFY(f->doc.isModified());

    // A later New asks again.
    f->dialogs.questionAnswers = {Answer::No};
    f->commands.NewClick();
    QCOMPARE(f->dialogs.callsOf("question").size(), size_t(3));
    QCOMPARE(donor(), std::string());
}

void FileCommandsTest::openReadsTheFileAndPutsItOnTop() {
    const std::string path = f->client("smith.rf9");
    tessel::test::WriteBytes(path, clientFile("Smith"));
    f->settings.RecentFiles = {f->client("a.rf9")};
    f->doc.setModified(true);
    f->dialogs.questionAnswers = {Answer::No};
    f->dialogs.fileAnswers = {path};
    f->host.log.clear();
    QSignalSpy settles(&f->doc, &ReturnDocument::settled);

    f->commands.OpenClick();

    const auto open = f->dialogs.callsOf("open").at(0).options;
    QCOMPARE(open.title, std::string("Open Return"));
    QCOMPARE(open.filter, std::string("Tessel_19 Files|*.rf9"));
    QCOMPARE(open.filterIndex, 1);
    QCOMPARE(open.fileName, std::string("*.rf9"));
    QCOMPARE(open.defaultExt, std::string("rf9"));
    QCOMPARE(open.initialDir, f->settings.ClientFolder + "/");
    QCOMPARE(open.helpContext, 202);

    QCOMPARE(donor(), std::string("Smith"));
    QCOMPARE(f->file(), path);
    QVERIFY(!f->doc.isModified());
    QCOMPARE(f->settings.RecentFiles, (std::vector<std::string>{path, f->client("a.rf9")}));
    QVERIFY(f->host.menu.separatorVisible);
    QCOMPARE(f->host.menu.path[0], path);
    QCOMPARE(f->host.menu.visible, (std::array<bool, 5>{true, true, false, false, false}));
    // The field is left before anything else, so that nothing of the page
    // shown before is stored into the new return; the file is read and
    // settled once, and no page is on screen until the window shows one.
    QCOMPARE(f->host.log,
             (std::vector<std::string>{"leaveField", "saved", "replaced", "applyRecentFilesMenu"}));
    QCOMPARE(settles.count(), 1);
    QCOMPARE(f->doc.page(), -1);
}

void FileCommandsTest::openOfADamagedFileKeepsTheReturnOrRecovers_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("recover");
    QTest::newRow("damaged, Ok") << "cut" << false;
    QTest::newRow("damaged, Recover") << "cut" << true;
    QTest::newRow("not a client file, Ok") << "text" << false;
    QTest::newRow("empty, Ok") << "empty" << false;
}

void FileCommandsTest::openOfADamagedFileKeepsTheReturnOrRecovers() {
    QFETCH(QString, file);
    QFETCH(bool, recover);
    // A folder whose name holds blanks and slashes: the message shows it whole.
    const std::string folder = f->client("Smith & Jones/2019 returns");
    fs::create_directories(folder);
    const std::string path = folder + "/damaged.rf9";
    const std::string bytes = file == "cut"    ? cutFile("Damaged Donor")
                              : file == "text" ? std::string("Dear Sir,\r\nplease find enclosed\r\n")
                                               : std::string();
    tessel::test::WriteBytes(path, bytes);
    f->writeDefault(clientFile("Default Donor"));
    f->setFile(f->client("smith.rf9"));
    f->doc.setModified(true);
    f->doc.setPage(3, 0);
    f->settings.RecentFiles = {f->client("smith.rf9")};
    f->dialogs.questionAnswers = {Answer::No};
    f->dialogs.fileAnswers = {path};
    f->reports.takeChoice = recover;
    const TAnswer* before = f->shown();

    f->commands.OpenClick();

    QCOMPARE(f->reports.codes(), std::vector<int>{33020});
    const tessel::ErrorReport& r = f->reports.reports()[0];
    QCOMPARE(r.choice, std::string("Recover"));
    QVERIFY2(r.message.find("open the file: " + path + ": line ") != std::string::npos, r.message.c_str());
    QCOMPARE(f->settings.RecentFiles, std::vector<std::string>{f->client("smith.rf9")});
    QCOMPARE(tessel::test::ReadBytes(path), bytes);
    if (!recover) {
        QCOMPARE(f->shown(), before);
        QCOMPARE(donor(), std::string("Current Donor"));
        QCOMPARE(f->file(), f->client("smith.rf9"));
        QVERIFY(f->doc.isModified());
        QCOMPARE(f->doc.page(), 3);
        QVERIFY(!f->host.logged("replaced"));
        return;
    }
    // What could be read, as a new untitled return with unsaved changes:
    // Save asks for a name instead of writing over the damaged file.
    QCOMPARE(donor(), std::string("Damaged Donor"));
    // Nothing past the cut: page 19 holds what the settle makes of the donor alone.
    TAnswer fresh;
    fresh.SetText(1, 0, 11, "Damaged Donor");
    SettleReturn(fresh);
    QCOMPARE(f->doc.store().Text(19, 0, 1), fresh.Text(19, 0, 1));
    QCOMPARE(f->file(), std::string());
    QVERIFY(f->doc.isModified());
    QVERIFY(f->host.logged("replaced"));
    f->dialogs.fileAnswers = {std::nullopt};
    f->commands.SaveFile();
    QCOMPARE(f->dialogs.callsOf("save").size(), size_t(1));
    QCOMPARE(tessel::test::ReadBytes(path), bytes);
}

void FileCommandsTest::openOfAFileThatCannotBeOpenedChangesNothing() {
    const std::string path = f->client("vanished.rf9");
    f->setFile(f->client("smith.rf9"));
    f->doc.setModified(true);
    f->dialogs.questionAnswers = {Answer::No};
    f->dialogs.fileAnswers = {path};
    const TAnswer* before = f->shown();

    f->commands.OpenClick();

    const auto errors = f->dialogs.callsOf("error");
    QCOMPARE(errors.size(), size_t(1));
    QVERIFY2(errors[0].text.find(path) != std::string::npos, errors[0].text.c_str());
    QVERIFY2(errors[0].text.find("No such file") != std::string::npos, errors[0].text.c_str());
    QCOMPARE(f->shown(), before);
    QCOMPARE(donor(), std::string("Current Donor"));
    QCOMPARE(f->file(), f->client("smith.rf9"));
    QVERIFY(f->doc.isModified());
}

void FileCommandsTest::recentListOrderAndTrimming() {
    std::vector<std::string> files;
    for (const char* n : {"a", "b", "c", "d", "e", "f"}) {
        files.push_back(f->client(std::string(n) + ".rf9"));
        tessel::test::WriteBytes(files.back(), clientFile(n));
    }
    // Opening a file that is already listed (in another letter case) keeps the order.
    f->settings.RecentFiles = {files[0], files[1], files[2], files[3], files[4]};
    std::string upperB = files[1];
    upperB.replace(upperB.size() - 5, 5, "B.RF9");
    QVERIFY(f->commands.IsRecentFile(upperB));
    QVERIFY(f->commands.IsRecentFile(""));
    f->dialogs.fileAnswers = {files[1]};
    f->commands.OpenClick();
    QCOMPARE(f->settings.RecentFiles,
             (std::vector<std::string>{files[0], files[1], files[2], files[3], files[4]}));

    // A new one goes on top and the oldest drops out.
    f->dialogs.fileAnswers = {files[5]};
    f->commands.OpenClick();
    QCOMPARE(f->settings.RecentFiles,
             (std::vector<std::string>{files[5], files[0], files[1], files[2], files[3]}));

    // Seven read from the settings file stay until the menu is rebuilt.
    std::vector<std::string> seven = {"1", "2", "3", "4", "5", "6", "7"};
    RecentFilesMenu menu = ShowRecentFiles(seven);
    QCOMPARE(seven, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    QCOMPARE(menu.visible, (std::array<bool, 5>{true, true, true, true, true}));
    std::vector<std::string> none;
    menu = ShowRecentFiles(none);
    QVERIFY(!menu.separatorVisible);
    QCOMPARE(menu.visible, (std::array<bool, 5>{}));
    QCOMPARE(RecentFilesMenu::caption("/data/Smith & Jones.rf9"), std::string("/data/Smith && Jones.rf9"));
}

void FileCommandsTest::settingsWrittenAfterAnotherWindow_data() {
    // The recent files as the closing window read them at its start, as it
    // holds them now and as another window left them in the file.
    QTest::addColumn<QStringList>("read");
    QTest::addColumn<QStringList>("held");
    QTest::addColumn<QStringList>("onDisk");
    QTest::addColumn<QStringList>("written");

    QTest::newRow("no other window") << QStringList{"a", "b"} << QStringList{"x", "a", "b"} << QStringList{"a", "b"}
                                     << QStringList{"x", "a", "b"};
    QTest::newRow("the other added one") << QStringList{"a", "b"} << QStringList{"x", "a", "b"}
                                         << QStringList{"y", "a", "b"} << QStringList{"x", "y", "a", "b"};
    QTest::newRow("both opened the same file")
        << QStringList{"a"} << QStringList{"x", "a"} << QStringList{"X", "a"} << QStringList{"x", "a"};
    QTest::newRow("five at most, the newest first")
        << QStringList{"a", "b", "c", "d", "e"} << QStringList{"x", "y", "a", "b", "c"}
        << QStringList{"z", "a", "b", "c", "d", "e"} << QStringList{"x", "y", "z", "a", "b"};
}

// Two windows write the settings file, each when it closes: the one that
// closes last keeps what the other wrote, unless it changed that itself.
void FileCommandsTest::settingsWrittenAfterAnotherWindow() {
    QFETCH(QStringList, read);
    QFETCH(QStringList, held);
    QFETCH(QStringList, onDisk);
    QFETCH(QStringList, written);
    const auto list = [](const QStringList& names) {
        std::vector<std::string> out;
        for (const QString& n : names) out.push_back("/files/" + n.toStdString() + ".rf9");
        return out;
    };
    SettingsValues wasRead;
    wasRead.ClientFolder = "/read";
    wasRead.LastYearFolder = "/last";
    wasRead.RecentFiles = list(read);
    SettingsValues nowHeld = wasRead;
    nowHeld.RecentFiles = list(held);
    SettingsValues inFile = wasRead;
    inFile.RecentFiles = list(onDisk);
    // Both changed the folder: this window's; only the other changed the
    // magnification, only this one Force Word.
    nowHeld.ClientFolder = "/mine";
    inFile.ClientFolder = "/theirs";
    inFile.WindowMagnification = 1.25;
    nowHeld.ForceWord = true;

    const SettingsValues out = SettingsToWrite(wasRead, nowHeld, inFile);
    QCOMPARE(out.RecentFiles, list(written));
    QCOMPARE(out.ClientFolder, std::string("/mine"));
    QCOMPARE(out.WindowMagnification, 1.25);
    QVERIFY(out.ForceWord);
    QCOMPARE(out.LastYearFolder, std::string("/last"));
}

void FileCommandsTest::saveOnAnUntitledReturnAsksForAName_data() {
    QTest::addColumn<QString>("currentFile");
    QTest::addColumn<QString>("proposedName");  // page 1, line 11
    QTest::addColumn<QString>("lastName");      // page 1, line 1
    QTest::addColumn<QString>("offeredName");
    // Started from the default file: untitled like any other new return.
    QTest::newRow("after the default file") << "Untitled.rf9"
                                            << "Current Donor"
                                            << "Jones"
                                            << "Current Donor.rf9";
    QTest::newRow("after New") << ""
                               << "Current Donor"
                               << "Jones"
                               << "Current Donor.rf9";
    // Never a bare ".rf9".
    QTest::newRow("no proposed name: the donor's last name") << ""
                                                             << "  "
                                                             << "O'Brien "
                                                             << "O'Brien.rf9";
    QTest::newRow("neither") << ""
                             << ""
                             << ""
                             << "Untitled.rf9";
    QTest::newRow("characters a file name cannot hold") << ""
                                                        << "Smith/Jones: 2019"
                                                        << ""
                                                        << "Smith Jones  2019.rf9";
    QTest::newRow("typed with its extension") << ""
                                              << "Smith.RF9"
                                              << ""
                                              << "Smith.rf9";
}

void FileCommandsTest::saveOnAnUntitledReturnAsksForAName() {
    QFETCH(QString, currentFile);
    QFETCH(QString, proposedName);
    QFETCH(QString, lastName);
    QFETCH(QString, offeredName);
    f->put(1, 0, 11, proposedName.toStdString());
    f->put(1, 0, 1, lastName.toStdString());
    f->setFile(currentFile.toStdString());
    f->doc.setModified(true);
    f->doc.setPage(2, 0);
    f->host.log.clear();
    f->dialogs.fileAnswers = {std::nullopt};

    f->commands.SaveFile();

    const auto save = f->dialogs.callsOf("save").at(0).options;
    QCOMPARE(save.title, std::string("Save Return As"));
    QCOMPARE(save.fileName, offeredName.toStdString());
    QCOMPARE(save.initialDir, f->settings.ClientFolder + "/");
    QCOMPARE(save.helpContext, 204);
    QCOMPARE(save.filter, std::string("Tessel_19 Files|*.rf9"));
    QCOMPARE(save.defaultExt, std::string("rf9"));
    QCOMPARE(f->host.log.at(0), std::string("leaveField"));
    // Cancelled: nothing written, the flag and the name as they were (the
    // one name of an untitled return: none).
    QVERIFY(fs::is_empty(f->settings.ClientFolder));
    QVERIFY(f->doc.isModified());
    QCOMPARE(f->file(), std::string());
}

void FileCommandsTest::saveAsMakesTheExtensionRf9_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<bool>("reported");
    QTest::newRow("smith.txt") << "smith.txt"
                               << "smith.rf9" << true;
    QTest::newRow("smith.RF9") << "smith.RF9"
                               << "smith.RF9" << false;
    QTest::newRow("no extension") << "smith"
                                  << "smith.rf9" << true;
    QTest::newRow("dot in a folder name") << "v1.2/smith"
                                          << "v1.2/smith.rf9" << true;
}

void FileCommandsTest::saveAsMakesTheExtensionRf9() {
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QFETCH(bool, reported);
    fs::create_directories(f->client("v1.2"));
    f->doc.setModified(true);
    f->dialogs.fileAnswers = {f->client(typed.toStdString())};

    f->commands.SaveAsClick();

    const std::string path = f->client(saved.toStdString());
    QCOMPARE(f->reports.codes(), reported ? std::vector<int>{11010} : std::vector<int>{});
    QCOMPARE(donorIn(path), std::string("Current Donor"));
    QCOMPARE(f->file(), path);
    QVERIFY(!f->doc.isModified());
    QCOMPARE(f->settings.RecentFiles, std::vector<std::string>{path});
    QCOMPARE(f->host.menu.path[0], path);
    // The window's title loses its mark.
    QVERIFY(f->host.logged("saved"));
    QCOMPARE(f->dialogs.waitCursorUses, 1);
}

void FileCommandsTest::saveAsRenamedOverAnExistingFileAsksFirst() {
    tessel::test::WriteBytes(f->client("smith.rf9"), clientFile("Keep Me"));
    f->doc.setModified(true);
    f->dialogs.fileAnswers = {f->client("smith.txt")};
    f->dialogs.yesNoAnswers = {false};

    f->commands.SaveAsClick();

    QCOMPARE(f->dialogs.callsOf("yesno").size(), size_t(1));
    QCOMPARE(donorIn(f->client("smith.rf9")), std::string("Keep Me"));
    QCOMPARE(f->file(), std::string());
    QVERIFY(f->doc.isModified());
    QVERIFY(f->settings.RecentFiles.empty());
}

void FileCommandsTest::failedSavesKeepTheOldFileAndTheFlag_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("viaSaveAs");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder missing, Save") << "missing" << false << "does not exist";
    QTest::newRow("read-only file, Save") << "readonly" << false << "read-only";
    QTest::newRow("folder missing, Save As") << "missing" << true << "does not exist";
    QTest::newRow("read-only file, Save As") << "readonly" << true << "read-only";
}

void FileCommandsTest::failedSavesKeepTheOldFileAndTheFlag() {
    QFETCH(QString, where);
    QFETCH(bool, viaSaveAs);
    QFETCH(QString, reason);
    const std::string target = where == "missing" ? f->client("gone/smith.rf9") : f->client("smith.rf9");
    const std::string old = clientFile("Old Content");
    if (where == "readonly") {
        tessel::test::WriteBytes(target, old);
        fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    const std::string previous = f->client("previous.rf9");
    f->settings.RecentFiles = {previous};
    f->doc.setModified(true);
    if (viaSaveAs) {
        f->setFile(previous);
        f->dialogs.fileAnswers = {target};
        f->commands.SaveAsClick();
    } else {
        f->setFile(target);
        f->commands.SaveFile();
    }

    const auto errors = f->dialogs.callsOf("error");
    QCOMPARE(errors.size(), size_t(1));
    QVERIFY2(errors[0].text.find(target) != std::string::npos, errors[0].text.c_str());
    QVERIFY2(errors[0].text.find(reason.toStdString()) != std::string::npos, errors[0].text.c_str());
    QVERIFY(f->doc.isModified());
    if (where == "readonly")
        QCOMPARE(tessel::test::ReadBytes(target), old);
    else
        QVERIFY(!fs::exists(fs::path(target).parent_path()));
    QCOMPARE(f->file(), viaSaveAs ? previous : target);
    QCOMPARE(f->settings.RecentFiles, std::vector<std::string>{previous});
}

void FileCommandsTest::reopen() {
    const std::string good = f->client("good.rf9"), bad = f->client("bad.rf9"), gone = f->client("gone.rf9");
    tessel::test::WriteBytes(good, clientFile("Good"));
    tessel::test::WriteBytes(bad, kBadFile);
    f->settings.RecentFiles = {gone, bad, good};
    f->commands.ShowRecentFiles();
    QCOMPARE(f->host.menu.path, (std::array<std::string, 5>{gone, bad, good, "", ""}));

    // A file that was deleted: a clear message; the return, its name and the flag stay.
    f->setFile(f->client("smith.rf9"));
    f->doc.setModified(true);
    f->doc.setPage(2, 0);
    f->dialogs.questionAnswers = {Answer::No};
    const TAnswer* before = f->shown();
    f->commands.ReOpenClick(0);
    QCOMPARE(f->dialogs.callsOf("question").size(), size_t(1));
    const auto errors = f->dialogs.callsOf("error");
    QCOMPARE(errors.size(), size_t(1));
    QVERIFY2(errors[0].text.find(gone) != std::string::npos, errors[0].text.c_str());
    QCOMPARE(f->shown(), before);
    QCOMPARE(donor(), std::string("Current Donor"));
    QCOMPARE(f->file(), f->client("smith.rf9"));
    QVERIFY(f->doc.isModified());

    // A file that cannot be read: 33020 (offering Recover), then 1154; the
    // return, its name and the flag stay.
    f->dialogs.questionAnswers = {Answer::No};
    f->commands.ReOpenClick(1);
    QCOMPARE(f->reports.codes(), (std::vector<int>{33020, 1154}));
    QCOMPARE(f->reports.reports()[0].choice, std::string("Recover"));
    QCOMPARE(f->shown(), before);
    QCOMPARE(f->file(), f->client("smith.rf9"));
    QVERIFY(f->doc.isModified());
    QCOMPARE(f->doc.page(), 2);

    // Recovered: what could be read, untitled and unsaved.
    f->reports.clear();
    f->reports.takeChoice = true;
    f->dialogs.questionAnswers = {Answer::No};
    f->commands.ReOpenClick(1);
    f->reports.takeChoice = false;
    QCOMPARE(f->reports.codes(), std::vector<int>{33020});
    QVERIFY(f->shown() != before);
    QCOMPARE(f->file(), std::string());
    QVERIFY(f->doc.isModified());
    QVERIFY(f->host.logged("replaced"));

    // A good one: no question once the flag is clear; nothing recomputed or reordered.
    f->doc.setModified(false);
    f->host.log.clear();
    f->commands.ReOpenClick(2);
    QCOMPARE(donor(), std::string("Good"));
    QCOMPARE(f->file(), good);
    QVERIFY(!f->doc.isModified());
    QCOMPARE(f->host.log, (std::vector<std::string>{"leaveField", "replaced"}));
    QCOMPARE(f->settings.RecentFiles, (std::vector<std::string>{gone, bad, good}));
    QCOMPARE(f->dialogs.callsOf("question").size(), size_t(3));
}

void FileCommandsTest::importWritesThisYearsFile() {
    const std::string source = f->settings.LastYearFolder + "/smith.rf8";
    tessel::test::WriteBytes(source, lastYearFile("Smith"));
    f->setFile(f->client("jones.rf9"));
    f->dialogs.fileAnswers = {source};

    f->commands.ImportLastYear();

    const auto open = f->dialogs.callsOf("open").at(0).options;
    QCOMPARE(open.title, std::string("Import Last Year's Return"));
    QCOMPARE(open.filter, std::string("Tessel_18 Files|*.RF8"));
    QCOMPARE(open.defaultExt, std::string("709"));
    QCOMPARE(open.initialDir, f->settings.LastYearFolder);
    QCOMPARE(open.helpContext, 308);
    QCOMPARE(open.fileName, f->client("jones.rf9"));

    const std::string target = f->client("smith.rf9");
    QVERIFY(f->reports.codes().empty());
    QCOMPARE(donorIn(target), std::string("Smith"));
    QCOMPARE(donor(), std::string("Smith"));
    QCOMPARE(f->file(), target);
    QCOMPARE(f->settings.RecentFiles, std::vector<std::string>{target});
    QVERIFY(!f->doc.isModified());
    QVERIFY(f->host.logged("replaced"));

    // A last year's file that ends early is reported; what it held stays on
    // screen, untitled and unsaved, and nothing is written.
    std::string cut = lastYearFile("Cut Short");
    cut.resize(cut.find("***** Page 2; Cont 0"));
    const std::string cutSource = f->settings.LastYearFolder + "/short.rf8";
    tessel::test::WriteBytes(cutSource, cut);
    f->dialogs.fileAnswers = {cutSource};
    f->commands.ImportLastYear();
    QCOMPARE(f->reports.codes(), std::vector<int>{33020});
    QCOMPARE(donor(), std::string("Cut Short"));
    QVERIFY(!fs::exists(f->client("short.rf9")));
    QCOMPARE(f->file(), std::string());
    QVERIFY(f->doc.isModified());
}

void FileCommandsTest::importOverAnExistingClientFileAsks() {
    const std::string source = f->settings.LastYearFolder + "/smith.rf8";
    tessel::test::WriteBytes(source, lastYearFile("Smith"));
    tessel::test::WriteBytes(f->client("smith.rf9"), clientFile("This Year"));
    f->doc.setModified(true);
    // No to saving before the import, No to New's own question, No to replacing.
    f->dialogs.questionAnswers = {Answer::No, Answer::No};
    f->dialogs.fileAnswers = {source};
    f->dialogs.yesNoAnswers = {false};

    f->commands.ImportLastYear();

    const auto questions = f->dialogs.callsOf("question");
    QCOMPARE(questions.size(), size_t(2));
    QCOMPARE(questions[0].text,
             std::string("Do you wish to save your current file before importing a new one?"));
    QCOMPARE(questions[1].text, std::string("Do You Want To Save Your Changes"));
    QCOMPARE(donorIn(f->client("smith.rf9")), std::string("This Year"));
    QCOMPARE(donor(), std::string("Smith"));
    // The import stays on screen, unsaved and without a name.
    QCOMPARE(f->file(), std::string());
    QVERIFY(f->doc.isModified());
    QVERIFY(f->settings.RecentFiles.empty());
    QVERIFY(f->host.logged("replaced"));
}

void FileCommandsTest::importOfAFileThatCannotBeOpened() {
    f->setFile(f->client("jones.rf9"));
    f->dialogs.fileAnswers = {f->settings.LastYearFolder + "/gone.rf8"};
    const TAnswer* before = f->shown();

    f->commands.ImportLastYear();

    QCOMPARE(f->reports.codes(), std::vector<int>{11384});
    QCOMPARE(f->shown(), before);
    QCOMPARE(f->file(), f->client("jones.rf9"));

    // Cancel in the import question ends it before the dialog.
    f->doc.setModified(true);
    f->dialogs.questionAnswers = {Answer::Cancel};
    f->commands.ImportLastYear();
    QCOMPARE(f->dialogs.callsOf("open").size(), size_t(1));
}

void FileCommandsTest::closingAsksTheSaveQuestion() {
    QVERIFY(f->commands.CanClose());  // nothing to save: no question
    QCOMPARE(f->host.log, std::vector<std::string>{"leaveField"});

    f->doc.setModified(true);
    f->dialogs.questionAnswers = {Answer::Cancel, Answer::No, Answer::Yes, Answer::Yes};
    QVERIFY(!f->commands.CanClose());
    QVERIFY(f->commands.CanClose());
    // Yes, then Save As cancelled: the window stays open.
    f->dialogs.fileAnswers = {std::nullopt, f->client("smith.rf9")};
    QVERIFY(!f->commands.CanClose());
    // Yes, saved: it may close.
    QVERIFY(f->commands.CanClose());
    QCOMPARE(donorIn(f->client("smith.rf9")), std::string("Current Donor"));
    QVERIFY(!f->doc.isModified());
}

void FileCommandsTest::startFile_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<bool>("withDefault");
    QTest::addColumn<QString>("currentFile");
    QTest::addColumn<QString>("donorName");
    QTest::addColumn<int>("report");
    QTest::addColumn<int>("errors");
    QTest::addColumn<bool>("recover");
    QTest::newRow("no argument, no default") << "" << false << ""
                                             << "" << 0 << 0 << false;
    QTest::newRow("no argument, default") << "" << true << ""
                                          << "Default Donor" << 0 << 0 << false;
    QTest::newRow("UNTITLED.RF9 counts as none") << "untitled.RF9" << true << ""
                                                 << "Default Donor" << 0 << 0 << false;
    QTest::newRow("a client file") << "@good.rf9" << true << "@good.rf9"
                                   << "Good" << 0 << 0 << false;
    QTest::newRow("a bad client file") << "@bad.rf9" << true << ""
                                       << "" << 11340 << 0 << false;
    QTest::newRow("a damaged client file, Ok") << "@cut.rf9" << true << ""
                                               << "" << 11340 << 0 << false;
    QTest::newRow("a damaged client file, Recover") << "@cut.rf9" << true << ""
                                                    << "Cut" << 0 << 0 << true;
    QTest::newRow("a missing client file") << "@gone.rf9" << true << ""
                                           << "" << 0 << 1 << false;
    QTest::newRow("a pipe") << "@pipe.rf9" << true << ""
                            << "" << 0 << 1 << false;
}

void FileCommandsTest::startFile() {
    QFETCH(QString, argument);
    QFETCH(bool, withDefault);
    QFETCH(QString, currentFile);
    QFETCH(QString, donorName);
    QFETCH(int, report);
    QFETCH(int, errors);
    QFETCH(bool, recover);
    const auto expand = [](const QString& s) {
        return s.startsWith('@') ? f->client(s.mid(1).toStdString()) : s.toStdString();
    };
    tessel::test::WriteBytes(f->client("good.rf9"), clientFile("Good"));
    tessel::test::WriteBytes(f->client("bad.rf9"), kBadFile);
    tessel::test::WriteBytes(f->client("cut.rf9"), cutFile("Cut"));
    QCOMPARE(::mkfifo(f->client("pipe.rf9").c_str(), 0600), 0);
    if (withDefault) f->writeDefault(clientFile("Default Donor"));
    f->showReturn([](TAnswer&) {});
    f->reports.takeChoice = recover;

    // A pipe must not keep the window from appearing: it is refused at once.
    f->commands.LoadStartFile(expand(argument));

    QCOMPARE(f->file(), expand(currentFile));
    QCOMPARE(donor(), donorName.toStdString());
    if (report)
        QCOMPARE(f->reports.codes(), (std::vector<int>{33020, report}));
    else if (recover)
        QCOMPARE(f->reports.codes(), std::vector<int>{33020});
    else
        QVERIFY(f->reports.codes().empty());
    QCOMPARE(f->doc.isModified(), recover);
    QCOMPARE(f->dialogs.callsOf("error").size(), size_t(errors));
    // A client file read from the command line is a recent file like one
    // chosen in Open; the default file and files not read are not.
    const std::vector<std::string> recent = f->settings.RecentFiles;
    if (currentFile.startsWith('@'))
        QCOMPARE(recent, std::vector<std::string>{expand(currentFile)});
    else
        QVERIFY(recent.empty());
    // A recovered return says from where on its entries were lost: the line
    // the reader stopped at.
    QCOMPARE(f->doc.recovered().isEmpty(), !recover);
    if (recover) QVERIFY2(f->doc.recovered().startsWith("Entries from line "), qPrintable(f->doc.recovered()));
}

// Open, Save As and Export PDF start where the return on screen lies; a
// return without a file starts them in the client files folder.
void FileCommandsTest::fileDialogsStartInTheFolderOfTheReturn_data() {
    QTest::addColumn<QString>("currentFile");
    QTest::addColumn<QString>("startFolder");  // "@" the client files folder
    QTest::newRow("untitled") << ""
                              << "@";
    QTest::newRow("Untitled.rf9") << "Untitled.rf9"
                                  << "@";
    QTest::newRow("a return elsewhere") << "/srv/returns/2019/smith.rf9"
                                        << "/srv/returns/2019/";
}

void FileCommandsTest::fileDialogsStartInTheFolderOfTheReturn() {
    QFETCH(QString, currentFile);
    QFETCH(QString, startFolder);
    const std::string expected =
        startFolder == "@" ? f->settings.ClientFolder + "/" : startFolder.toStdString();
    f->setFile(currentFile.toStdString());
    f->dialogs.fileAnswers = {std::nullopt, std::nullopt};
    f->commands.OpenClick();
    f->commands.SaveAsClick();
    QCOMPARE(f->dialogs.callsOf("open").at(0).options.initialDir, expected);
    QCOMPARE(f->dialogs.callsOf("save").at(0).options.initialDir, expected);
    QCOMPARE(ReturnFolder(currentFile.toStdString(), f->settings.ClientFolder), expected);
}

// A file dropped on the window opens as Open opens the file chosen: after
// the save question, and it joins the recent files.
void FileCommandsTest::openPathAsksFirstAndOpens() {
    const std::string path = f->client("dropped.rf9");
    tessel::test::WriteBytes(path, clientFile("Dropped"));
    f->doc.setModified(true);
    f->dialogs.questionAnswers = {Answer::Cancel, Answer::No};
    f->commands.OpenPath(path);  // cancelled: nothing changes
    QVERIFY(f->file().empty());
    QVERIFY(f->doc.isModified());
    f->commands.OpenPath(path);
    QCOMPARE(f->file(), path);
    QCOMPARE(donor(), std::string("Dropped"));
    QVERIFY(!f->doc.isModified());
    QCOMPARE(f->settings.RecentFiles.at(0), path);
    QVERIFY(f->dialogs.callsOf("open").empty());  // no dialog: the file is given
}

namespace {

// A return whose donor consents to split gifts, with one split gift.
void consentingReturn(TAnswer& s) {
    using namespace test;
    ReturnBuilder()
        .donor("Margaret A.", "Whitfield", "987-65-4321")
        .consent("Robert J. Whitfield", "987-65-4322")
        .gift(Part1, Donor, "Emily, daughter; cash", 30000)
        .split()
        .fill(s);
}

}  // namespace

void FileCommandsTest::spouseReturn_data() {
    QTest::addColumn<bool>("modified");
    QTest::addColumn<bool>("dialogCancelled");

    QTest::newRow("saved return") << false << false;
    QTest::newRow("unsaved return") << true << false;
    QTest::newRow("names cancelled") << true << true;
}

// The spouse's return opens in a new window: the donor's return stays in
// this one exactly as it was, with no save question, as nothing of it is
// thrown away.
void FileCommandsTest::spouseReturn() {
    QFETCH(bool, modified);
    QFETCH(bool, dialogCancelled);
    f->showReturn(consentingReturn);
    const TAnswer* before = f->shown();
    f->setFile(f->client("whitfield.rf9"));
    if (modified) f->put(1, 0, 61, "Margaret");  // an entry not saved yet
    f->doc.setPage(2, 0);
    const int undoSteps = f->doc.undoStack()->count();

    f->host.log.clear();
    std::vector<SpouseReturnNames> offered;
    f->commands.SpouseReturnClick([&](const SpouseReturnNames& n) -> std::optional<SpouseReturnNames> {
        offered.push_back(n);
        if (dialogCancelled) return std::nullopt;
        SpouseReturnNames changed = n;
        changed.firstName = "Robert James";  // the user corrects the name
        return changed;
    });

    QCOMPARE(f->host.log.front(), std::string("leaveField"));
    QCOMPARE(offered.size(), size_t(1));
    QCOMPARE(offered[0].firstName, std::string("Robert J."));
    QCOMPARE(offered[0].spouseSsn, std::string("987-65-4321"));
    QCOMPARE(f->dialogs.callsOf("question").size(), size_t(0));
    // The donor's return, untouched.
    QVERIFY(!f->host.logged("replaced"));
    QCOMPARE(f->shown(), before);
    QCOMPARE(f->doc.store().Text(1, 0, 0), std::string("Margaret A."));
    QCOMPARE(f->doc.store().Text(1, 0, 18), std::string("Robert J. Whitfield"));
    QCOMPARE(f->doc.store().Text(1, 0, 61), std::string(modified ? "Margaret" : ""));
    QCOMPARE(f->file(), f->client("whitfield.rf9"));
    QCOMPARE(f->doc.isModified(), modified);
    QCOMPARE(f->doc.undoStack()->count(), undoSteps);
    QCOMPARE(f->doc.page(), 2);

    if (dialogCancelled) {
        QVERIFY(f->host.newWindows.empty());
        return;
    }
    QCOMPARE(f->host.newWindows.size(), size_t(1));
    QCOMPARE(f->host.log.back(), std::string("newWindow"));
    const TAnswer& spouse = *f->host.newWindows[0];
    QCOMPARE(spouse.Text(1, 0, 0), std::string("Robert James"));
    QCOMPARE(spouse.Text(1, 0, 18), std::string("Margaret A. Whitfield"));
    QCOMPARE(spouse.Text(2, 0, 39), std::string("Emily, daughter; cash"));
    QCOMPARE(spouse.Text(2, 0, 44), std::string("15,000"));  // settled
    QVERIFY(f->reports.codes().empty());

    // The new window's start-up: the spouse's return, untitled and unsaved;
    // Save asks for its name and proposes the spouse's.
    Fixture window;
    window.commands.LoadNewReturn(std::move(f->host.newWindows[0]));
    QCOMPARE(window.doc.store().Text(1, 0, 0), std::string("Robert James"));
    QCOMPARE(window.file(), std::string());
    QVERIFY(window.doc.isModified());
    window.dialogs.fileAnswers = {std::nullopt};
    window.commands.SaveFile();
    QCOMPARE(QString::fromStdString(window.dialogs.callsOf("save").at(0).options.fileName), QString("Whitfield-Robert-James-709-2019.rf9"));
    QVERIFY(window.doc.isModified());
}

void FileCommandsTest::spouseReturnRefusedWithoutConsent() {
    f->showReturn([](TAnswer& s) {
        consentingReturn(s);
        s.SetText(1, 0, 16, "");
        s.SetText(1, 0, 19, "");
    });
    const TAnswer* before = f->shown();
    bool asked = false;
    f->commands.SpouseReturnClick([&](const SpouseReturnNames& n) -> std::optional<SpouseReturnNames> {
        asked = true;
        return n;
    });
    QVERIFY(!asked);
    QCOMPARE(f->shown(), before);
    const auto warnings = f->dialogs.callsOf("warning");
    QCOMPARE(warnings.size(), size_t(1));
    QCOMPARE(warnings[0].text, std::string("The spouse's return cannot be made from this return:\n"
                                           "Line 12 (consent to split gifts) is not answered Yes.\n"
                                           "Line 14 (consenting spouse's SSN) is empty."));
}

namespace {

// Another program that holds the lock of `file` until it ends.
class LockHolderProcess {
public:
    explicit LockHolderProcess(const std::string& file) {
        process.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--hold-lock"), LockFileOf(QString::fromStdString(file))});
        process.waitForReadyRead(10000);
    }
    ~LockHolderProcess() {
        process.closeWriteChannel();
        process.waitForFinished(10000);
    }
    bool holds() { return process.state() == QProcess::Running && process.readAll().startsWith("locked"); }
    QString pid() const { return QString::number(process.processId()); }
    // Ends without giving the lock up, as a program that crashed.
    void die() {
        process.kill();
        process.waitForFinished(10000);
    }

    QProcess process;
};

}  // namespace

void FileCommandsTest::openingAFileAnotherProgramHolds_data() {
    QTest::addColumn<bool>("readOnly");  // the answer to the offer
    QTest::newRow("opened read-only") << true;
    QTest::newRow("not opened") << false;
}

// Another program holds the file: the question names it, and the file opens
// read-only (Save then asks for another name) or not at all.
void FileCommandsTest::openingAFileAnotherProgramHolds() {
    QFETCH(bool, readOnly);
    const std::string path = f->client("held.rf9");
    tessel::test::WriteBytes(path, clientFile("Held"));
    LockHolderProcess other(path);
    QVERIFY(other.holds());
    f->dialogs.fileAnswers = {path};
    f->dialogs.choiceAnswers = {readOnly ? 0 : 1};

    f->commands.OpenClick();

    const auto asked = f->dialogs.callsOf("choice");
    QCOMPARE(asked.size(), size_t(1));
    QVERIFY2(asked[0].text.find(path + " is open in ") == 0, asked[0].text.c_str());
    QCOMPARE(asked[0].buttons, (std::vector<std::string>{"Open Read-Only", "Cancel"}));
    QCOMPARE(asked[0].defaultButton, 0);  // Enter opens it read-only
    QVERIFY2(asked[0].text.find("process " + other.pid().toStdString()) != std::string::npos, asked[0].text.c_str());
    if (!readOnly) {
        QCOMPARE(donor(), std::string("Current Donor"));
        QCOMPARE(f->file(), std::string());
        return;
    }
    QCOMPARE(donor(), std::string("Held"));
    QCOMPARE(f->file(), path);
    QVERIFY(f->doc.isReadOnly());
    QVERIFY(!f->doc.lock());
    f->put(1, 0, 11, "Changed Here");
    f->dialogs.fileAnswers = {std::nullopt};
    f->commands.SaveFile();
    QCOMPARE(f->dialogs.callsOf("save").size(), size_t(1));
    QCOMPARE(donorIn(path), std::string("Held"));
    // Saved under another name, the return is that file's, with its lock.
    const std::string other2 = f->client("mine.rf9");
    f->dialogs.fileAnswers = {other2};
    f->commands.SaveFile();
    QCOMPARE(f->file(), other2);
    QVERIFY(!f->doc.isReadOnly());
    QVERIFY(f->doc.lock() && f->doc.lock()->isLocked());
    QCOMPARE(donorIn(path), std::string("Held"));
}

void FileCommandsTest::aLockLeftByAProgramNoLongerRunning_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("killed holder") << "killed";
    QTest::newRow("process that does not exist") << "no such process";
    QTest::newRow("before this computer started") << "earlier boot";
}

// A program on this computer that held the file is gone (killed, or it never
// ran here since the computer started): its lock is taken over without a
// question, and the status bar says so.
void FileCommandsTest::aLockLeftByAProgramNoLongerRunning() {
    QFETCH(QString, how);
    const std::string path = f->client("left.rf9");
    tessel::test::WriteBytes(path, clientFile("Left"));
    const std::string lockFile = LockFileOf(QString::fromStdString(path)).toStdString();
    long long pid = 0;
    if (how == "killed") {
        LockHolderProcess crashed(path);
        QVERIFY(crashed.holds());
        pid = crashed.process.processId();
        crashed.die();
    } else {
        // The lock file as the program writes it, naming a process that is gone.
        std::string why;
        {
            auto mine = FileLock::Take(path, false, &why);
            QVERIFY2(mine, why.c_str());
            const std::string text = tessel::test::ReadBytes(lockFile);
            mine->release();
            std::string planted = text;
            pid = how == "earlier boot" ? static_cast<long long>(QCoreApplication::applicationPid())
                                        : tessel::test::DeadProcessId();
            planted.replace(0, planted.find('\n'), std::to_string(pid));
            if (how == "earlier boot") planted.replace(planted.rfind('\n', planted.size() - 2) + 1, std::string::npos,
                                                       "00000000-0000-0000-0000-000000000000\n");
            tessel::test::WriteBytes(lockFile, planted);
        }
    }
    QVERIFY(fs::exists(lockFile));
    QCOMPARE(HolderOf(QString::fromStdString(path)).state, LockHolder::State::Gone);
    f->dialogs.fileAnswers = {path};

    f->commands.OpenClick();

    QVERIFY(f->dialogs.callsOf("choice").empty());
    QVERIFY(f->dialogs.callsOf("yesno").empty());
    QCOMPARE(donor(), std::string("Left"));
    QVERIFY(f->doc.lock() && f->doc.lock()->isLocked());
    QVERIFY(!f->doc.isReadOnly());
    QCOMPARE(HolderOf(QString::fromStdString(path)).state, LockHolder::State::Held);
    QCOMPARE(HolderOf(QString::fromStdString(path)).pid, static_cast<long long>(QCoreApplication::applicationPid()));
    QCOMPARE(f->host.notes.size(), size_t(1));
    QVERIFY2(f->host.notes[0].find("Took over the lock of " + path) == 0, f->host.notes[0].c_str());
    QVERIFY2(f->host.notes[0].find("(process " + std::to_string(pid)) != std::string::npos, f->host.notes[0].c_str());
}

// Two windows of one program: the second is told the file is open, and the
// lock goes when the first window's return is replaced.
void FileCommandsTest::oneFileInTwoWindowsOfOneProgram() {
    const std::string path = f->client("shared.rf9");
    tessel::test::WriteBytes(path, clientFile("Shared"));
    f->dialogs.fileAnswers = {path};
    f->commands.OpenClick();
    QVERIFY(f->doc.lock());
    // Opening it again in the same window keeps its own lock, without a question.
    f->dialogs.fileAnswers = {path};
    f->commands.OpenClick();
    QVERIFY(f->dialogs.callsOf("choice").empty());

    RecordingHost second;
    second.values = f->settings;
    second.doc.replaceReturn(std::make_unique<TAnswer>(), {});
    FakeFileDialogs dialogs;
    FileCommands commands{second, dialogs};
    dialogs.fileAnswers = {path};
    dialogs.choiceAnswers = {1};  // Cancel
    commands.OpenClick();
    QCOMPARE(dialogs.callsOf("choice").size(), size_t(1));
    QVERIFY(second.doc.fileName().isEmpty());

    f->commands.NewClick();
    QCOMPARE(HolderOf(QString::fromStdString(path)).state, LockHolder::State::Free);
    dialogs.fileAnswers = {path};
    commands.OpenClick();
    QCOMPARE(second.doc.fileName().toStdString(), path);
    QVERIFY(second.doc.lock());
}

// Another program writes the file: the window hears of it. No keeps this
// window's version (unsaved, and a save over the file asks first); Yes
// reloads the file.
void FileCommandsTest::outsideChangesAreNoticed() {
    const std::string path = f->client("watched.rf9");
    tessel::test::WriteBytes(path, clientFile("Before"));
    f->dialogs.fileAnswers = {path};
    f->commands.OpenClick();
    QCOMPARE(donor(), std::string("Before"));
    QSignalSpy changed(&f->doc, &ReturnDocument::fileChangedOnDisk);
    // Saving it here is no outside change.
    f->commands.SaveFile();
    QVERIFY(!changed.wait(300));
    QVERIFY(!f->doc.changedOnDisk());

    tessel::test::WriteBytes(path, clientFile("Outside"));
    QVERIFY(changed.wait(5000));
    QVERIFY(f->doc.changedOnDisk());
    f->dialogs.yesNoAnswers = {false};
    f->commands.OutsideChange();
    QVERIFY2(f->dialogs.callsOf("yesno").at(0).text.find(path + " was changed by another program") == 0,
             f->dialogs.callsOf("yesno").at(0).text.c_str());
    QCOMPARE(donor(), std::string("Before"));
    QVERIFY(f->doc.isModified());

    // A save over the changed file asks; No writes nothing.
    f->dialogs.yesNoAnswers = {false};
    f->commands.SaveFile();
    QCOMPARE(f->dialogs.callsOf("yesno").size(), size_t(2));
    QCOMPARE(donorIn(path), std::string("Outside"));
    QVERIFY(f->doc.isModified());

    // Changed again: Yes reloads it.
    tessel::test::WriteBytes(path, clientFile("Again"));
    QVERIFY(changed.wait(5000));
    f->dialogs.yesNoAnswers = {true};
    f->commands.OutsideChange();
    QCOMPARE(donor(), std::string("Again"));
    QVERIFY(!f->doc.isModified());
    QVERIFY(!f->doc.changedOnDisk());
    QCOMPARE(f->file(), path);
    QVERIFY(f->doc.lock());
}

void FileCommandsTest::lockPathsThatHoldNoLockFile_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("said");
    QTest::newRow("named pipe") << "fifo" << "a named pipe";
    QTest::newRow("folder") << "folder" << "a folder";
    QTest::newRow("8 GB sparse file") << "sparse" << "a file of 8,589,934,592 bytes (8192.0 MB), larger than any lock file";
    QTest::newRow("link to a lock file") << "link" << "a symbolic link";
    QTest::newRow("link to a device") << "device" << "a symbolic link";
}

// Something put at the lock's path that is no lock file is never read (a
// pipe would keep the window from ever appearing, a sparse file would be
// read whole) nor removed: the file opens read-only, with a message naming
// the path, and Save As will not write over the file.
void FileCommandsTest::lockPathsThatHoldNoLockFile() {
    QFETCH(QString, what);
    QFETCH(QString, said);
    const std::string path = f->client("planted.rf9");
    tessel::test::WriteBytes(path, clientFile("Planted"));
    const std::string lock = path + ".lock";
    if (what == "fifo") {
        QCOMPARE(::mkfifo(lock.c_str(), 0600), 0);
    } else if (what == "folder") {
        fs::create_directory(lock);
    } else if (what == "sparse") {
        std::ofstream(lock).close();
        fs::resize_file(lock, std::uintmax_t(8) << 30);
    } else if (what == "link") {
        // A lock file of a program that runs, reached through a link.
        std::string why;
        auto real = FileLock::Take(f->client("other.rf9"), false, &why);
        QVERIFY2(real, why.c_str());
        const std::string copy = f->client("copied.lock");
        tessel::test::WriteBytes(copy, tessel::test::ReadBytes(real->path()));
        fs::create_symlink(copy, lock);
    } else {
        fs::create_symlink("/dev/zero", lock);
    }
    f->dialogs.fileAnswers = {path};

    f->commands.OpenClick();

    QCOMPARE(donor(), std::string("Planted"));
    QVERIFY(f->doc.isReadOnly());
    QVERIFY(!f->doc.lock());
    const auto warnings = f->dialogs.callsOf("warning");
    QCOMPARE(warnings.size(), size_t(1));
    QVERIFY2(warnings[0].text.find("The lock file " + lock + " is " + said.toStdString()) == 0, warnings[0].text.c_str());
    QVERIFY2(warnings[0].text.find(path + " opens read-only") != std::string::npos, warnings[0].text.c_str());
    QVERIFY(fs::exists(fs::symlink_status(lock)));  // left as it was

    // Save (read-only: Save As) to the same file is refused, naming the lock.
    f->put(1, 0, 11, "Changed Here");
    f->dialogs.fileAnswers = {path};
    f->commands.SaveFile();
    const auto errors = f->dialogs.callsOf("error");
    QCOMPARE(errors.size(), size_t(1));
    QVERIFY2(errors[0].text.find("The lock file " + lock + " is " + said.toStdString()) == 0, errors[0].text.c_str());
    QCOMPARE(donorIn(path), std::string("Planted"));
    QVERIFY(f->doc.isModified());
}

// One file, one lock, whatever name it is opened or saved under: a second
// window that opens it through a link is told it is open, and its Save As to
// the link (or another spelling of the path) is refused with the holder's
// name instead of writing over the first window's file.
void FileCommandsTest::everyNameOfAFileFindsItsOneLock() {
    const std::string path = f->client("shared.rf9");
    tessel::test::WriteBytes(path, clientFile("Shared"));
    const std::string link = f->client("link.rf9");
    fs::create_symlink(path, link);
    fs::create_directory(f->client("sub"));
    const std::string dotted = f->client("sub/../shared.rf9");
    f->dialogs.fileAnswers = {path};
    f->commands.OpenClick();
    QVERIFY(f->doc.lock());

    RecordingHost second;
    second.values = f->settings;
    second.doc.replaceReturn(std::make_unique<TAnswer>(), {});
    FakeFileDialogs dialogs;
    FileCommands commands{second, dialogs};
    dialogs.fileAnswers = {link};
    dialogs.choiceAnswers = {0};
    commands.OpenClick();
    QCOMPARE(dialogs.callsOf("choice").size(), size_t(1));
    QVERIFY2(dialogs.callsOf("choice")[0].text.find(link + " is open in ") == 0, dialogs.callsOf("choice")[0].text.c_str());
    QVERIFY(second.doc.isReadOnly());
    QVERIFY(!second.doc.lock());

    second.doc.change(QStringLiteral("Entry"), [](TAnswer& s) {
        s.SetText(1, 0, 11, "Second Window");
        return true;
    });
    const std::string holder = "(process " + std::to_string(QCoreApplication::applicationPid());
    for (const std::string& name : {link, dotted, path}) {
        dialogs.fileAnswers = {name};
        commands.SaveAsClick();
        const auto errors = dialogs.callsOf("error");
        QVERIFY(!errors.empty());
        QVERIFY2(errors.back().text.find(name + " is open in ") == 0, errors.back().text.c_str());
        QVERIFY2(errors.back().text.find(holder) != std::string::npos, errors.back().text.c_str());
    }
    QCOMPARE(dialogs.callsOf("error").size(), size_t(3));
    QCOMPARE(donorIn(path), std::string("Shared"));
    QVERIFY(fs::is_symlink(link));
    QVERIFY(second.doc.isReadOnly());
    QCOMPARE(dialogs.unexpected, 0);
}

void FileCommandsTest::aLockThatMayStillBeHeld_data() {
    QTest::addColumn<int>("choice");  // Open Read-Only, Take Over the Lock, Cancel
    QTest::newRow("read-only") << 0;
    QTest::newRow("taken over") << 1;
    QTest::newRow("not opened") << 2;
}

// A lock from another computer may be held still: the program asks, and
// opening read-only is what Enter chooses.
void FileCommandsTest::aLockThatMayStillBeHeld() {
    QFETCH(int, choice);
    const std::string path = f->client("remote.rf9");
    tessel::test::WriteBytes(path, clientFile("Remote"));
    tessel::test::WriteBytes(path + ".lock", "4711\ntessel19\nfaraway\n0123456789abcdef0123456789abcdef\n"
                                             "00000000-0000-0000-0000-000000000000\n");
    QCOMPARE(HolderOf(QString::fromStdString(path)).state, LockHolder::State::Uncertain);
    f->dialogs.fileAnswers = {path};
    f->dialogs.choiceAnswers = {choice};

    f->commands.OpenClick();

    const auto asked = f->dialogs.callsOf("choice");
    QCOMPARE(asked.size(), size_t(1));
    QVERIFY2(asked[0].text.find(path + " is locked by tessel19 (process 4711 on faraway), on another computer") == 0,
             asked[0].text.c_str());
    QCOMPARE(asked[0].buttons, (std::vector<std::string>{"Open Read-Only", "Take Over the Lock", "Cancel"}));
    QCOMPARE(asked[0].defaultButton, 0);
    QCOMPARE(donor(), std::string(choice == 2 ? "Current Donor" : "Remote"));
    QCOMPARE(f->doc.isReadOnly(), choice == 0);
    QCOMPARE(bool(f->doc.lock()), choice == 1);
    QCOMPARE(HolderOf(QString::fromStdString(path)).host == "faraway", choice != 1);
}

void FileCommandsTest::recoveryCopyOfferedWhenItsFileOpens_data() {
    QTest::addColumn<int>("choice");  // Restore, Open as Saved, Discard; -1 Escape
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("copyAfter");  // "kept", "aside", "gone"
    QTest::newRow("restore") << 0 << "Typed" << "kept";
    QTest::newRow("open as saved") << 1 << "Saved" << "aside";
    QTest::newRow("discard") << 2 << "Saved" << "gone";
}

// A window that ended without saving left a recovery copy of the file: the
// next window that takes the file's lock offers it, through any name of the
// file.
void FileCommandsTest::recoveryCopyOfferedWhenItsFileOpens() {
    QFETCH(int, choice);
    QFETCH(QString, shown);
    QFETCH(QString, copyAfter);
    const std::string path = f->client("typed.rf9");
    tessel::test::WriteBytes(path, clientFile("Saved"));
    fs::create_symlink(path, f->client("alias.rf9"));
    TAnswer typed;
    typed.SetText(1, 0, 11, "Typed");
    const fs::path copy = RecoveryCopyPath(f->host.recovery, path);
    WriteRecoveryCopy(copy, path, typed);
    QCOMPARE(fs::status(copy).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    QCOMPARE(fs::status(f->host.recovery).permissions(), fs::perms::owner_all);
    f->dialogs.fileAnswers = {f->client("alias.rf9")};
    f->dialogs.choiceAnswers = {choice};

    f->commands.OpenClick();

    const auto asked = f->dialogs.callsOf("choice");
    QCOMPARE(asked.size(), size_t(1));
    QVERIFY2(asked[0].text.find(f->client("alias.rf9") + " has changes that were never saved") == 0, asked[0].text.c_str());
    QVERIFY2(asked[0].text.find(copy.string()) != std::string::npos, asked[0].text.c_str());
    QCOMPARE(asked[0].buttons, (std::vector<std::string>{"Restore", "Open as Saved", "Discard"}));
    QCOMPARE(asked[0].defaultButton, 0);
    QCOMPARE(donor(), shown.toStdString());
    QCOMPARE(f->doc.isModified(), choice == 0);  // restored: unsaved until saved
    QVERIFY(f->doc.lock());
    QCOMPARE(fs::exists(copy), copyAfter == "kept");
    size_t others = 0;
    for (const auto& e : fs::directory_iterator(f->host.recovery))
        if (e.path().extension() == ".rf9" && e.path() != copy) ++others;
    QCOMPARE(others, size_t(copyAfter == "aside" ? 1 : 0));
    QCOMPARE(donorIn(path), std::string("Saved"));
}

void FileCommandsTest::returnsWithoutAFileLeftInRecoveryCopies_data() {
    QTest::addColumn<int>("choice");  // Restore, Keep for Later, Discard
    QTest::addColumn<bool>("windowEmpty");
    QTest::newRow("restored here") << 0 << true;
    QTest::newRow("restored in a new window") << 0 << false;
    QTest::newRow("kept for later") << 1 << true;
    QTest::newRow("discarded") << 2 << true;
}

// A return without a file whose window ended unsaved is offered at the next
// start; the copy of a window that still runs is not.
void FileCommandsTest::returnsWithoutAFileLeftInRecoveryCopies() {
    QFETCH(int, choice);
    QFETCH(bool, windowEmpty);
    TAnswer left;
    left.SetText(1, 0, 11, "Never Saved");
    const fs::path abandoned = UntitledRecoveryCopyPath(f->host.recovery, 991);
    WriteRecoveryCopy(abandoned, {}, left);
    // Written by a process that has ended.
    const fs::path note = abandoned.string() + ".source";
    std::string text = tessel::test::ReadBytes(note);
    const size_t at = text.find("pid=") + 4;
    text.replace(at, text.find('\n', at) - at, std::to_string(tessel::test::DeadProcessId()));
    tessel::test::WriteBytes(note, text);
    // Another window of a program that runs (this one) keeps its own.
    WriteRecoveryCopy(UntitledRecoveryCopyPath(f->host.recovery, 992), {}, left);
    // A window that shows nothing unsaved takes the return; else it gets one of its own.
    if (windowEmpty) f->doc.replaceReturn(std::make_unique<TAnswer>(), {});
    else f->doc.setModified(true);
    f->dialogs.choiceAnswers = {choice};

    f->commands.OfferAbandonedReturns();

    const auto asked = f->dialogs.callsOf("choice");
    QCOMPARE(asked.size(), size_t(1));
    QVERIFY2(asked[0].text.find("A return \"Never Saved\" that was never saved") == 0, asked[0].text.c_str());
    QCOMPARE(asked[0].buttons, (std::vector<std::string>{"Restore", "Keep for Later", "Discard"}));
    const bool restored = choice == 0;
    QCOMPARE(donor(), std::string(restored && windowEmpty ? "Never Saved" : windowEmpty ? "" : "Current Donor"));
    QCOMPARE(f->host.newWindows.size(), size_t(restored && !windowEmpty ? 1 : 0));
    if (restored && windowEmpty) QVERIFY(f->doc.isModified());
    QCOMPARE(fs::exists(abandoned), choice == 1);
    QVERIFY(fs::exists(UntitledRecoveryCopyPath(f->host.recovery, 992)));
}

void FileCommandsTest::watchingGoesOnAfterTheFileIsReplaced_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("deleted and made again") << "recreate";
    QTest::newRow("another file renamed over it") << "rename";
}

// The watcher keeps watching a file deleted and made again, or replaced by
// renaming another file over it (as many programs save): every later change
// is noticed too.
void FileCommandsTest::watchingGoesOnAfterTheFileIsReplaced() {
    QFETCH(QString, how);
    const std::string path = f->client("watched.rf9");
    tessel::test::WriteBytes(path, clientFile("Before"));
    f->dialogs.fileAnswers = {path};
    f->commands.OpenClick();
    QSignalSpy changed(&f->doc, &ReturnDocument::fileChangedOnDisk);
    if (how == "recreate") {
        fs::remove(path);
        QVERIFY(changed.wait(5000));  // gone: a change too
        changed.clear();
        QTest::qWait(200);
        tessel::test::WriteBytes(path, clientFile("Made Again"));
    } else {
        const std::string other = f->client("new.tmp");
        tessel::test::WriteBytes(other, clientFile("Renamed Over"));
        fs::rename(other, path);
    }
    QTRY_VERIFY_WITH_TIMEOUT(changed.count() >= 1, 5000);
    changed.clear();
    // Still watched: an edit of the new file is noticed as well.
    QTest::qWait(200);
    tessel::test::WriteBytes(path, clientFile("Edited Later"));
    QTRY_VERIFY_WITH_TIMEOUT(changed.count() >= 1, 5000);
    f->dialogs.yesNoAnswers = {true};
    f->commands.OutsideChange();
    QCOMPARE(donor(), std::string("Edited Later"));
}

// A window edits a file only while it holds its lock: where none can be made
// (a folder the user may not write in), the file opens read-only, saying why.
void FileCommandsTest::aFolderWhereNoLockCanBeMadeOpensReadOnly() {
    if (::geteuid() == 0) QSKIP("the superuser writes in any folder");
    const std::string folder = f->client("shut");
    fs::create_directory(folder);
    const std::string path = folder + "/shut.rf9";
    tessel::test::WriteBytes(path, clientFile("Shut In"));
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    f->dialogs.fileAnswers = {path};

    f->commands.OpenClick();

    fs::permissions(folder, fs::perms::owner_all);
    QCOMPARE(donor(), std::string("Shut In"));
    QVERIFY(f->doc.isReadOnly());
    QVERIFY(!f->doc.lock());
    const auto warnings = f->dialogs.callsOf("warning");
    QCOMPARE(warnings.size(), size_t(1));
    QVERIFY2(warnings[0].text.find("The lock file " + path + ".lock could not be made (") == 0, warnings[0].text.c_str());
    QVERIFY2(warnings[0].text.find(path + " opens read-only") != std::string::npos, warnings[0].text.c_str());
}

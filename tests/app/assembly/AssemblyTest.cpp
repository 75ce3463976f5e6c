// The whole program's window as main() puts it together: printing and the
// file, option and help commands installed on the real main window, driven
// through its menus, tree and keys with fake dialogs, shell and folders.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoStack>
#include <QUrl>
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>

#include "ReturnBuilder.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "answers/Answers.h"
#include "answers/Attachments.h"
#include "answers/PageCatalogue.h"
#include "app/Assembly.h"
#include "app/AttachmentsPane.h"
#include "app/DoneeWorksheetPane.h"
#include "app/ErrorDlg.h"
#include "app/ExplainPanel.h"
#include "app/FileLock.h"
#include "app/LateReturnPane.h"
#include "app/Main.h"
#include "app/Printing.h"
#include "app/Program.h"
#include "app/RecoveryKeeper.h"
#include "app/ReturnsView.h"
#include "app/ReviewPane.h"
#include "app/SmallDialogs.h"
#include "calc/Donees.h"
#include "errors/ErrorReport.h"
#include "files/ClientFile.h"
#include "files/Recovery.h"
#include "app/SettingsFile.h"
#include "platform/Fakes.h"
#include "platform/FileDialogs.h"
#include "platform/Shell.h"
#include "platform/WordProcessor.h"
#include "../WindowLookup.h"

using tessel::test::ButtonOf;
using tessel::test::TreeItemOf;
using tessel::test::TreeOf;
using tessel::SettingsValues;
using tessel::app::MainWindow;
using tessel::platform::FakeFileDialogs;
using Answer = tessel::platform::FileDialogs::Answer;

namespace {

// Builds a std::filesystem::path from the UTF-8 text of the QString; every file these tests read
// or write by path for the file and settings functions goes through here.
std::filesystem::path fsPath(const QString& p) {
    return std::filesystem::path(p.toStdString());
}

// The name (page 1, line 61) of the client file at `path`.
QString nameInFile(const QString& path) {
    // A fresh store on each call, so the name returned is only what the file on disk holds, never
    // what a window shows.
    tessel::TAnswer store;
    // On a failed read a marker text comes back instead of an empty string, so a missing or
    // unreadable file cannot pass a comparison with an empty name, such as the one the closing
    // test expects.
    if (!tessel::ReadClientFileAt(fsPath(path), store, "test")) return QStringLiteral("<unreadable>");
    return QString::fromStdString(store.Text(1, 0, 61));
}

// The main window with everything main() installs, on fakes rooted in a
// temporary folder.
class Program {
public:
    // Members are built in declaration order, so dir exists before fakes is given its path;
    // declaring fakes above dir would read dir before it is constructed.
    Program() : fakes(dir.path()) {}
    ~Program() {
        // Destroys the window first, while the recorder, the fakes and the temporary folder still
        // exist; left to the implicit reverse order, recorder, declared last, would be destroyed
        // before the window.
        window.reset();
    }
    // The window and the temporary folder are owned once, so a Program is neither copied nor
    // assigned.
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // A QTemporaryDir removes itself and its contents when destroyed, so each test starts on a
    // new, empty folder tree.
    QTemporaryDir dir;
    // The fake folders, screen, sound and messages that tests reach through fakes.folders,
    // fakes.screen, fakes.sound and fakes.messages live here, rooted in dir.
    tessel::platform::FakeServices fakes;
    // Tests queue answers on it before a command runs (fileAnswers, questionAnswers,
    // choiceAnswers) and read its recorded calls afterwards; the kit hands this same object to
    // every window, the spouse's included.
    std::shared_ptr<FakeFileDialogs> dialogs = std::make_shared<FakeFileDialogs>();
    // Records what a window asks the shell to open; the Help menu test counts and reads these
    // calls.
    std::shared_ptr<tessel::platform::FakeShell> shell = std::make_shared<tessel::platform::FakeShell>();
    // Its searchFolders decide where Find Word looks for a program.
    std::shared_ptr<tessel::platform::FakeWordProcessor> word =
        std::make_shared<tessel::platform::FakeWordProcessor>();
    // Empty until show(); show() assigns a new window, which destroys any earlier one.
    std::unique_ptr<MainWindow> window;
    // Collects the error report codes raised while the Program lives; tests compare them with an
    // empty list or with the one code a row expects.
    tessel::test::ReportRecorder recorder;

    // Only names a path below the temporary folder; nothing is created.
    QString path(const QString& sub) const { return dir.filePath(sub); }
    // The file name is appended without a separator, so settingsFolder() already ends in one.
    QString settingsFile() const { return fakes.folders->settingsFolder() + QStringLiteral("tessel_19.ini"); }
    // Returned without a trailing slash; the dialogs are expected to start in it with one
    // appended.
    QString clientFolder() const { return fakes.folders->clientFolder(); }

    // The settings file as the user left it at the end of the last run.
    void writeSettings(const SettingsValues& v) const {
        // The settings folder may not exist yet in a fresh fake tree, so it is made before
        // writing.
        QDir().mkpath(fakes.folders->settingsFolder());
        tessel::WriteSettingsFile(fsPath(settingsFile()), v);
    }
    // What the settings file holds now.
    SettingsValues readSettings() const {
        SettingsValues v;
        const auto r =
            tessel::ParseSettings(tessel::ReadFileBytes(fsPath(settingsFile())), v, "tessel_19.ini");
        // A read that does not end in Read only warns and still returns what was filled in, so a
        // test fails on the compared values rather than here.
        if (r.status != tessel::SettingsReadResult::Status::Read) qWarning("settings: %s", r.message.c_str());
        return v;
    }
    // The defaults the window starts from.
    SettingsValues defaults() const {
        // Only the three folders come from the fakes; every other value keeps the SettingsValues
        // default.
        SettingsValues v;
        v.ClientFolder = fakes.folders->clientFolder().toStdString();
        v.LastYearFolder = fakes.folders->lastYearFolder().toStdString();
        v.TempFolder = fakes.folders->tempFolder().toStdString();
        return v;
    }

    // What the program makes its windows with, here: the fakes, and the
    // test's page layouts.
    std::shared_ptr<const tessel::app::WindowKit> kit() const {
        // A new kit on each call, but its lambdas copy the shared pointers, so every window made
        // from it uses the same fake dialogs, shell and word processor the test holds and
        // inspects.
        auto kit = std::make_shared<tessel::app::WindowKit>();
        kit->services = fakes.services();
        // The QWidget* argument is ignored: the donor's window and the spouse's get the same
        // fakes.
        kit->printing = [word = word, dialogs = dialogs, shell = shell](QWidget*) -> tessel::app::PrintingServices {
            return {word, dialogs, shell};
        };
        kit->files = [dialogs = dialogs, shell = shell](QWidget*) -> tessel::app::FileCommandServices {
            return {dialogs, shell};
        };
        // Puts the test's page layouts on a window through its started hook, so the fixture
        // layouts apply to each window made from the kit.
        kit->started = [](MainWindow& w) { tessel::test::UsePageLayouts(w, tessel::test::FixtureLayouts()); };
        return kit;
    }

    // The default empty list means no file on the command line.
    MainWindow& show(const QStringList& arguments = {}) {
        // Assigning replaces and destroys any earlier window; newReturn is left null.
        window = tessel::app::OpenMainWindow(kit(), {.arguments = arguments, .newReturn = nullptr});
        // Key clicks and focus checks need an active window; if it never becomes active there is
        // only a warning, and the test goes on to fail at its own checks.
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get())) qWarning("the window did not become active");
        return *window;
    }

    // The other main window of the program (the spouse's), or null.
    MainWindow* otherWindow() const {
        // Scans all top-level widgets for the first visible MainWindow other than the one this
        // Program owns.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<MainWindow*>(top); m && m != window.get() && m->isVisible()) return m;
        return nullptr;
    }

    // A field of the page on screen, in this window or in `other`.
    static QLineEdit* editIn(const MainWindow& other, const char* name) {
        // Looks only in the panel of the page on screen, so a field of another page is not found
        // and the result is null.
        return other.pageView().panel()->findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    QLineEdit* edit(const char* name) const { return editIn(*window, name); }
    // Types into a field and stays in it.
    void type(const char* field, const QString& text) const {
        QLineEdit* e = edit(field);
        // Focus comes first, and processEvents lets the focus-in handling run before selectAll, so
        // the keys replace the field's text instead of being added to it.
        e->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        e->selectAll();
        // No Tab follows: tests that need the value stored, as the recovery and Insert Today tests
        // do, press Tab themselves.
        QTest::keyClicks(e, text);
    }
    // The text on screen, not the stored value.
    QString shown(const char* field) const { return edit(field)->text(); }
    // Actions are looked up by object name through the window; a name the window lacks gives null.
    QAction* item(const char* name) const { return window->action(QString::fromLatin1(name)); }
};

// A client file of a donor who splits gifts with a named spouse, under the
// name "Margaret" (line 61).
void writeSplittingReturn(const QString& path) {
    tessel::test::WindowHarness::writeClientFile(path, {{0, "Margaret A."},
                                                        {1, "Whitfield"},
                                                        {2, "987-65-4321"},
                                                        {16, "X"},
                                                        {18, "Robert J. Whitfield"},
                                                        {19, "987-65-4322"},
                                                        {61, "Margaret"}});
}

// Runs `act` on the modal dialog that `open` shows, once it is up.
void withModal(const std::function<void()>& open, const std::function<void(QWidget*)>& act) {
    // Set by the callback; still false after open() returns means no modal dialog appeared.
    bool ran = false;
    // Queued before open() so that it fires inside the modal dialog's own event loop, which blocks
    // open() until the dialog closes; queued afterwards it would only run once the dialog was
    // gone.
    QTimer::singleShot(0, [&] {
        // QTRY_VERIFY polls, processing events, until a modal widget is active; on failure it
        // returns from this callback only, leaving ran false for the check below.
        QTRY_VERIFY(QApplication::activeModalWidget());
        ran = true;
        // act has to close the dialog with Ok, Cancel or close(), otherwise open() never returns.
        act(QApplication::activeModalWidget());
    });
    open();
    QVERIFY2(ran, "no dialog was shown");
}

void clickTreeItem(QTreeWidget* tree, QTreeWidgetItem* it) {
    // Scrolling first gives the item a visible rectangle; for an item out of view visualItemRect
    // is empty and the click would land somewhere else.
    tree->scrollToItem(it);
    // visualItemRect is in viewport coordinates, so the click is sent to the viewport, not to the
    // tree widget itself.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(it).center());
}

}  // namespace

class AssemblyTest : public QObject {
    Q_OBJECT

private slots:
    // Walks every command from kFirstCommand to kLastCommand against the menu items and tool
    // buttons, then every visible action, command button and command tree item of the window.
    void everyCommandHasAHandler() {
        Program p;
        MainWindow& w = p.show();
        using tessel::app::Command;
        // Each command's menu items and buttons are enabled: it has a handler.
        for (int c = int(tessel::app::kFirstCommand); c <= int(tessel::app::kLastCommand); ++c) {
            // Undo and Redo are disabled while the undo stack is empty, as it is in a fresh
            // window, so they are left out here.
            if (Command(c) == Command::Undo || Command(c) == Command::Redo) continue;
            // Each command must be reachable from at least one menu item or tool button; one with
            // neither fails with its number.
            bool offered = false;
            for (const tessel::app::MenuItemDef& m : tessel::app::MenuItems())
                if (m.kind == tessel::app::MenuItemDef::Item && m.command == Command(c)) {
                    offered = true;
                    // A hidden action counts as disabled.
                    const QAction* a = w.action(QString::fromLatin1(m.name));
                    // A visible menu item must be enabled; a hidden one passes whatever its state.
                    QVERIFY2(!a->isVisible() || a->isEnabled(), m.name);
                }
            for (const tessel::app::ToolButtonDef& t : tessel::app::ToolButtons())
                if (t.command == Command(c)) {
                    offered = true;
                    // A tool button must be enabled whether it is visible or not.
                    QVERIFY2(ButtonOf(w, QString::fromLatin1(t.name))->isEnabled(), t.name);
                }
            // The failure message is the command's number, since the loop counts through the enum
            // by int.
            QVERIFY2(offered, qPrintable(QString::number(c)));
        }
        // Hidden items (recent files not in use, the override commands, the
        // Mac menu) count as disabled while hidden; Undo and Redo are on
        // offer once there is a change to take back or make again.
        for (QAction* a : w.findChildren<QAction*>()) {
            // Beyond the per-command check, every visible action of any kind must be enabled,
            // separators excepted.
            if (a->isSeparator() || !a->isVisible()) continue;
            if (a->objectName() == QLatin1String("mnuUndo") || a->objectName() == QLatin1String("mnuRedo")) continue;
            QVERIFY2(a->isEnabled(), qPrintable(a->objectName() + " " + a->text()));
        }
        // Only buttons whose object name starts with "cbtn" are checked as command buttons.
        for (QAbstractButton* b : w.findChildren<QAbstractButton*>())
            if (b->objectName().startsWith(QLatin1String("cbtn")))
                QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
        // The two tree entries that run commands must carry ItemIsEnabled.
        for (const char* name : {"tvwNameAndSave", "tvwPrinting"})
            QVERIFY2(TreeItemOf(w, QString::fromLatin1(name))->flags() & Qt::ItemIsEnabled, name);
    }

    // Settings first, then the command-line file or the default file.
    void startUp_data() {
        // Each row says what exists on disk before the window opens: a settings file, default.rf9
        // in the client folder, and whether the given file is passed as the one argument.
        QTest::addColumn<bool>("settings");
        QTest::addColumn<bool>("defaultFile");
        QTest::addColumn<bool>("argument");
        QTest::addColumn<QString>("name");         // shown on page 1
        // The given file's path is only known once the Program's temporary folder exists, so a row
        // carries the word "given" and the test puts in the path.
        QTest::addColumn<QString>("currentFile");  // "given" for the argument's path

        // Nothing is loaded: the name field and the document's file name are both empty.
        QTest::newRow("first start") << false << false << false << ""
                                     << "";
        // Started from the default file, the return is untitled: Save asks for a name.
        QTest::newRow("default file in the folder of the settings")
            << true << true << false << "Default Donor"
            << "";
        // Settings point the client folder at an empty folder, so nothing is loaded there either.
        QTest::newRow("settings without a default file") << true << false << false << ""
                                                         << "";
        // The default file exists too, but the argument wins: page 1 shows the given file's name
        // and the document takes its path.
        QTest::newRow("file on the command line") << true << true << true << "Given Donor"
                                                  << "given";
    }

    // Fixes the row's files before show(), then reads the name field, the file name, the report
    // codes and the settings the window started from.
    void startUp() {
        QFETCH(bool, settings);
        QFETCH(bool, defaultFile);
        QFETCH(bool, argument);
        QFETCH(QString, name);
        QFETCH(QString, currentFile);

        Program p;
        // The settings point the client folder here, so default.rf9 is found only in rows that
        // have settings.
        const QString clients = p.path("clients");
        QDir().mkpath(clients);
        const QString given = p.path("given.rf9");
        tessel::test::WindowHarness::writeClientFile(given, {{61, "Given Donor"}});
        // The second recent entry never exists on disk and has an ampersand in its folder name,
        // which the menu must show doubled.
        QStringList recent{given, p.path("R&D/older.rf9")};
        if (settings) {
            // Starts from the fakes' defaults and changes values the window shows: the client
            // folder, font shrink, Force Word and the recent files.
            SettingsValues v = p.defaults();
            v.ClientFolder = clients.toStdString();
            v.FontShrink = 1.5;
            v.ForceWord = true;
            for (const QString& r : recent) v.RecentFiles.push_back(r.toStdString());
            p.writeSettings(v);
        }
        if (defaultFile)
            tessel::test::WindowHarness::writeClientFile(clients + "/default.rf9", {{61, "Default Donor"}});

        MainWindow& w = p.show(argument ? QStringList{given} : QStringList{});
        QCOMPARE(p.shown("edtName"), name);
        // Empty for the default file as well: loading it leaves the return untitled.
        QCOMPARE(w.document().fileName(), currentFile == "given" ? given : currentFile);
        QVERIFY(!w.document().isModified());
        // No error report in any row, the missing recent file included.
        QCOMPARE(p.recorder.codes(), std::vector<int>{});
        // The settings file exists after start-up in every row, written when it was absent.
        QVERIFY(QFile::exists(p.settingsFile()));
        if (!settings) {
            // Created with the defaults on the first start.
            const SettingsValues v = p.readSettings();
            QCOMPARE(QString::fromStdString(v.ClientFolder), p.clientFolder());
            QCOMPARE(v.RecentFiles.size(), size_t(0));
            // HX_Line and HX0 stay hidden while the recent list is empty.
            QVERIFY(!p.item("HX_Line")->isVisible());
            QVERIFY(!p.item("HX0")->isVisible());
            return;
        }
        QCOMPARE(QString::fromStdString(w.settings().ClientFolder), clients);
        QCOMPARE(w.settings().FontShrink, 1.5);
        QVERIFY(p.item("mnuForceWord")->isChecked());
        QVERIFY(p.item("HX_Line")->isVisible());
        QCOMPARE(p.item("HX0")->text(), given);
        // Qt reads a single & in action text as a mnemonic marker, so the path is expected with
        // its ampersand doubled.
        QCOMPARE(p.item("HX1")->text(), p.path("R&&D/older.rf9"));
        QVERIFY(p.item("HX1")->isVisible());
        // Two recent files fill HX0 and HX1 only.
        QVERIFY(!p.item("HX2")->isVisible());
    }

    // The window's own pages (the late return, the attachments, the donee
    // worksheet) are made the first time they are shown: each shows the
    // return as it is then, edits made before included, and the Review pane
    // leads to a line of one it has not shown yet.
    void ownPagesShowTheReturnAsItIsWhenFirstShown() {
        Program p;
        MainWindow& w = p.show();
        // A balance due of 100,000, filed December 14, 2026: the rates from
        // Q2 2026 on are not known to the program.
        QVERIFY(w.document().change(QStringLiteral("Entry: test"), [](tessel::TAnswer& s) {
            // Everything is entered in one change before any of the three panes is first shown, so
            // each pane's first contents must include it.
            tessel::test::ReturnBuilder()
                .donor("Ann", "Lee")
                .gift(tessel::test::Part1, tessel::test::Donor, "Nephew Tom Lee", 11665000)
                .filed("12/14/2026")
                .fill(s);
            // One attachment, expected back as the attachment pane's only row.
            tessel::WriteAttachments(
                s, {tessel::Attachment{tessel::AttachmentKind::Valuation, "Appraisal of the house", {}, "Value."}});
            // Starts the donee worksheet, whose single row is expected to name the nephew of the
            // gift above.
            tessel::StartDoneeWorksheet(s);
            return true;
        }));

        // The Review pane is the way in: Return on the Q2 2026 finding must open the late return
        // page with the rate of that quarter focused.
        tessel::app::ReviewPane* review = tessel::app::FindReviewPane(w);
        QVERIFY(review);
        review->showPane();
        QListWidgetItem* rate = nullptr;
        // Stops at the first item whose text mentions the quarter.
        for (int i = 0; i < review->list()->count() && !rate; ++i)
            if (review->list()->item(i)->text().contains(QStringLiteral("Q2 2026"))) rate = review->list()->item(i);
        QVERIFY2(rate, "no finding about the rate of Q2 2026");
        review->list()->setCurrentItem(rate);
        // Return on the current item, not a click, follows the finding.
        QTest::keyClick(review->list(), Qt::Key_Return);
        QCOMPARE(w.document().page(), tessel::kLateReturnPage);
        tessel::app::LateReturnPane* late = tessel::app::FindLateReturnPane(w);
        QVERIFY(late);
        QVERIFY(late->isVisible());
        QCOMPARE(late->filed()->text(), QStringLiteral("12/14/2026"));
        // QTRY polls while events run, since focus may move only after more events; {2026, 2}
        // picks the rate of the second quarter of 2026.
        QTRY_COMPARE(QApplication::focusWidget(), late->rate({2026, 2}));

        // The tree click leaves the late return page, so going back to it later shows it a second
        // time.
        clickTreeItem(TreeOf(w), TreeItemOf(w, QStringLiteral("tvwAttachments")));
        QCOMPARE(w.document().page(), tessel::kAttachmentPage);
        tessel::app::AttachmentsPane* attachments = tessel::app::FindAttachmentsPane(w);
        QVERIFY(attachments);
        QVERIFY(attachments->isVisible());
        // Exactly one attachment row, carrying the description written above.
        QCOMPARE(attachments->list()->count(), 1);
        QVERIFY(attachments->list()->item(0)->text().contains(QStringLiteral("Appraisal of the house")));

        clickTreeItem(TreeOf(w), TreeItemOf(w, QStringLiteral("tvwDoneeWorksheet")));
        QCOMPARE(w.document().page(), tessel::kDoneeWorksheetPage);
        tessel::app::DoneeWorksheetPane* donees = tessel::app::FindDoneeWorksheetPane(w);
        QVERIFY(donees);
        QVERIFY(donees->isVisible());
        // One row in the donee worksheet, for the one donee of the gift.
        QCOMPARE(donees->persons()->rowCount(), 1);
        QVERIFY(donees->persons()->item(0, 0)->text().contains(QStringLiteral("Tom Lee")));

        // Made once: shown again, the same page, following the return.
        clickTreeItem(TreeOf(w), TreeItemOf(w, QStringLiteral("tvwForm709")));
        // The filing date changes while the late return pane is hidden, so its showing 12/1/2026
        // afterwards proves it reads the return again when shown, not only when made.
        QVERIFY(w.document().change(QStringLiteral("Entry: test"), [](tessel::TAnswer& s) {
            tessel::test::ReturnBuilder().filed("12/1/2026").fill(s);
            return true;
        }));
        clickTreeItem(TreeOf(w), TreeItemOf(w, QStringLiteral("tvwLateReturn")));
        // The same pointer: the pane was not made a second time.
        QCOMPARE(tessel::app::FindLateReturnPane(w), late);
        QVERIFY(late->isVisible());
        QCOMPARE(late->filed()->text(), QStringLiteral("12/1/2026"));
    }

    void saveAsWritesTheFileAndListsIt_data() {
        // from is an action name or, when it starts with "tvw", a tree item name.
        QTest::addColumn<QString>("from");  // the item clicked
        QTest::addColumn<QString>("file");  // below the test folder
        QTest::newRow("File menu") << "mnuSaveAs"
                                   << "smith.rf9";
        QTest::newRow("context menu") << "popSaveAs"
                                      << "smith.rf9";
        QTest::newRow("tree") << "tvwNameAndSave"
                              << "smith.rf9";
        // The folder with an ampersand is made before the save, and the recent menu must show it
        // with the ampersand doubled.
        QTest::newRow("folder name with an ampersand") << "mnuSaveAs"
                                                       << "R&D/smith.rf9";
        // A name ending in .txt is saved with .rf9 instead and raises one report.
        QTest::newRow("another extension") << "mnuSaveAs"
                                           << "smith.txt";
    }

    void saveAsWritesTheFileAndListsIt() {
        QFETCH(QString, from);
        QFETCH(QString, file);

        Program p;
        MainWindow& w = p.show();
        // The file's folder is made first, since the fake dialog hands back the path as it stands.
        QDir().mkpath(QFileInfo(p.path(file)).path());
        p.type("edtName", "Smith");
        // The one answer the save dialog gets; a second dialog call would find none queued.
        p.dialogs->fileAnswers.push_back(p.path(file).toStdString());
        if (from.startsWith("tvw"))
            clickTreeItem(TreeOf(w), TreeItemOf(w, from));
        else
            p.item(from.toLatin1().constData())->trigger();

        // The expected file: "smith.txt" becomes "smith.rf9", and for the other rows replace
        // changes nothing.
        const QString saved = p.path(file).replace(".txt", ".rf9");
        // Only the .txt row raises a report, code 11010; the others raise none.
        QCOMPARE(p.recorder.codes(), file.endsWith(".txt") ? std::vector<int>{11010} : std::vector<int>{});
        QCOMPARE(p.dialogs->callsOf("save").size(), size_t(1));
        // The save dialog opens in the client folder, with a slash appended.
        QCOMPARE(QString::fromStdString(p.dialogs->callsOf("save")[0].options.initialDir),
                 p.clientFolder() + "/");
        QCOMPARE(nameInFile(saved), QStringLiteral("Smith"));
        QCOMPARE(w.document().fileName(), saved);
        QVERIFY(!w.document().isModified());
        // The title puts the file name before Qt's "[*]" placeholder, which shows a mark only
        // while the window is modified.
        QVERIFY(w.windowTitle().startsWith("Tessel_19: " + QFileInfo(saved).fileName() + "[*] - "));
        // Saved under a new name from a fresh start, the file is alone in the recent list.
        QCOMPARE(w.settings().RecentFiles, std::vector<std::string>{saved.toStdString()});
        QVERIFY(p.item("HX_Line")->isVisible());
        QVERIFY(p.item("HX0")->isVisible());
        // The ampersand doubled as in the start-up test; only the folder row has one.
        QCOMPARE(p.item("HX0")->text(), QString(saved).replace("&", "&&"));
        QVERIFY(!p.item("HX1")->isVisible());
    }

    void newAsksTheSaveQuestionWhenModified_data() {
        QTest::addColumn<bool>("typed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("replaced");  // New went ahead
        QTest::addColumn<QString>("onDisk");

        // Unchanged: no question is asked, so no answer is queued (-1) and New goes ahead.
        QTest::newRow("unchanged") << false << -1 << true << "Given";
        // Cancel keeps the return, its file and its typed name, still modified.
        QTest::newRow("cancel") << true << int(Answer::Cancel) << false << "Given";
        // No throws the typing away: the file on disk keeps "Given".
        QTest::newRow("no") << true << int(Answer::No) << true << "Given";
        // Yes saves first, so the file on disk holds "Changed" before New clears the window.
        QTest::newRow("yes") << true << int(Answer::Yes) << true << "Changed";
    }

    void newAsksTheSaveQuestionWhenModified() {
        QFETCH(bool, typed);
        QFETCH(int, answer);
        QFETCH(bool, replaced);
        QFETCH(QString, onDisk);

        Program p;
        const QString given = p.path("given.rf9");
        tessel::test::WindowHarness::writeClientFile(given, {{61, "Given"}});
        MainWindow& w = p.show({given});
        // Typing makes the return modified; the field is not left with Tab.
        if (typed) p.type("edtName", "Changed");
        // Queued only for rows that expect a question; the fake's unexpected count is checked to
        // stay zero at the end.
        if (answer >= 0) p.dialogs->questionAnswers.push_back(static_cast<Answer>(answer));
        p.item("mnuNew")->trigger();

        const auto questions = p.dialogs->callsOf("question");
        QCOMPARE(questions.size(), size_t(typed ? 1 : 0));
        if (typed) QCOMPARE(questions[0].text, std::string("Do You Want To Save Your Changes"));
        QCOMPARE(nameInFile(given), onDisk);
        // After New the return is untitled: empty file name and name field, not modified, on page
        // 1, while Cancel leaves everything as typed.
        QCOMPARE(w.document().fileName(), replaced ? QString() : given);
        QCOMPARE(p.shown("edtName"), replaced ? QString() : QStringLiteral("Changed"));
        QCOMPARE(bool(w.document().isModified()), !replaced);
        QCOMPARE(w.document().page(), 1);
        QCOMPARE(p.dialogs->unexpected, 0);
    }

    // File > Create Spouse's Return: the dialog in the window, then the
    // spouse's return in a window of its own, new and unsaved, while the
    // donor's return stays in its window as it was.
    void spouseReturnFromTheFileMenu() {
        Program p;
        const QString given = p.path("margaret.rf9");
        writeSplittingReturn(given);
        // A default file is not for the spouse's window.
        QDir().mkpath(p.clientFolder());
        tessel::test::WindowHarness::writeClientFile(p.clientFolder() + "/default.rf9", {{61, "Default Donor"}});
        MainWindow& w = p.show({given});
        // The donor's return is modified before the dialog opens; none of it may be asked about or
        // saved.
        p.type("edtName", "Margaret, changed");
        QAction* item = p.item("mnuSpouseReturn");
        QVERIFY(item);
        // The menu text carries the mnemonic & and an ellipsis character.
        QCOMPARE(item->text(), QString::fromUtf8("Create Spouse's &Return\u2026"));
        QVERIFY(item->isEnabled());
        QString offered;
        withModal([&] { item->trigger(); },
                  [&](QWidget* dialog) {
                      auto* first = dialog->findChild<QLineEdit*>(QStringLiteral("edtFirstName"));
                      // Read before being typed over: "Robert J." is the spouse line "Robert J.
                      // Whitfield" without the shared surname "Whitfield".
                      offered = first->text();
                      first->selectAll();
                      QTest::keyClicks(first, "Bob");
                      QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnOk")),
                                        Qt::LeftButton);
                  });
        QCOMPARE(offered, QString("Robert J."));
        QCOMPARE(p.dialogs->callsOf("question").size(), size_t(0));  // nothing of the donor's return goes

        // A QPointer becomes null once the window is deleted, which the end of the test relies on.
        const QPointer<MainWindow> spouse = p.otherWindow();
        QVERIFY(spouse);
        QCOMPARE(spouse->document().page(), 1);
        QCOMPARE(Program::editIn(*spouse, "edtName")->text(),
                 QString("Whitfield, Bob (consenting spouse of Margaret A. Whitfield)"));
        // The roles swap in the spouse's return: its spouse line holds the donor's full name,
        // first names and surname joined.
        QCOMPARE(QString::fromStdString(spouse->document().store().Text(1, 0, 18)), QString("Margaret A. Whitfield"));
        // New and unsaved: no file name, and the window is marked modified.
        QVERIFY(spouse->document().fileName().isEmpty());
        QVERIFY(spouse->isWindowModified());
        // It stands a little below and to the right of the donor's window.
        QCOMPARE(spouse->frameGeometry().topLeft(), w.frameGeometry().topLeft() + QPoint(32, 32));
        QCOMPARE(spouse->settings().ClientFolder, w.settings().ClientFolder);  // read from the settings file
        for (QWidget* top : QApplication::topLevelWidgets())  // no start of the program: no Returns view
            QVERIFY2(!qobject_cast<tessel::app::ReturnsView*>(top) || !top->isVisible(), "Returns view shown");

        // The donor's return, as it was: its file, its entry, still unsaved.
        QCOMPARE(p.shown("edtName"), QString("Margaret, changed"));
        QCOMPARE(w.document().fileName(), given);
        QVERIFY(w.isWindowModified());
        // The donor's undo history survives the spouse's window opening.
        QVERIFY(w.document().undoStack()->canUndo());
        // The donor's file on disk keeps its original name; nothing was saved.
        QCOMPARE(nameInFile(given), QString("Margaret"));

        // Closing the spouse's window asks the save question; No closes it
        // and it is gone, the donor's window stays.
        p.dialogs->questionAnswers.push_back(Answer::No);
        // close() returns true once the window accepted closing after the No answer.
        QVERIFY(spouse->close());
        QCOMPARE(p.dialogs->callsOf("question").size(), size_t(1));
        // Runs the pending deleteLater calls, so the spouse's window is really deleted and the
        // QPointer reads null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(spouse.isNull());
        QVERIFY(w.isVisible());
        QCOMPARE(p.shown("edtName"), QString("Margaret, changed"));
        QCOMPARE(p.dialogs->unexpected, 0);
        QCOMPARE(p.recorder.codes(), std::vector<int>{});
    }

    // Each window writes the settings file when it closes: the window that
    // closes last keeps the recent file the other one added, and deletes the
    // temporary documents, which the other window's may be among. The Returns
    // view of the window closed first goes with it.
    void twoWindowsClosedOneAfterTheOther() {
        Program p;
        const QString given = p.path("margaret.rf9");
        writeSplittingReturn(given);
        MainWindow& w = p.show({given});
        // The temporary folder this window uses; the empty file made there carries a send_temp
        // name, the kind removed at close.
        const QString temp = QString::fromStdString(w.settings().TempFolder);
        QDir().mkpath(temp);
        QFile sent(temp + "/send_temp1.rtf");
        QVERIFY(sent.open(QIODevice::WriteOnly));
        sent.close();
        // The Returns view is opened from the donor's window so it can be seen to go when that
        // window closes.
        QTest::mouseClick(tessel::test::ButtonOf(w, QStringLiteral("cbtnReturns")), Qt::LeftButton);
        auto* returns = w.findChild<tessel::app::ReturnsView*>();
        QVERIFY(returns && returns->isVisible());
        // The spouse dialog is accepted as it offers itself.
        withModal([&] { p.item("mnuSpouseReturn")->trigger(); },
                  [&](QWidget* dialog) {
                      QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnOk")),
                                        Qt::LeftButton);
                  });
        const QPointer<MainWindow> spouse = p.otherWindow();
        QVERIFY(spouse);
        // Save on the untitled spouse return asks for a name; this answer puts it in the client
        // folder.
        const QString saved = p.clientFolder() + "/robert.rf9";
        p.dialogs->fileAnswers.push_back(saved.toStdString());
        spouse->action(QStringLiteral("mnuSave"))->trigger();
        QCOMPARE(spouse->document().fileName(), saved);
        QVERIFY(!spouse->isWindowModified());

        // The donor's window closes first, and the settings written then list only the given file.
        QVERIFY(w.close());
        QCOMPARE(p.readSettings().RecentFiles, std::vector<std::string>{given.toStdString()});
        // The temporary document stays while another window is still open.
        QVERIFY(sent.exists());
        QVERIFY(!returns->isVisible());
        QVERIFY(spouse->isVisible());

        QVERIFY(spouse->close());
        // The window closed last puts its saved file in front of the list the first window wrote,
        // instead of writing over it.
        QCOMPARE(p.readSettings().RecentFiles, (std::vector<std::string>{saved.toStdString(), given.toStdString()}));
        // Closing the last window deletes the temporary document.
        QVERIFY(!sent.exists());
        // Both windows were unmodified at close, so no save question was asked.
        QCOMPARE(p.dialogs->callsOf("question").size(), size_t(0));
        QCOMPARE(p.dialogs->unexpected, 0);
    }

    void openingADamagedFile_data() {
        QTest::addColumn<QString>("button");
        // Each row clicks one of the error dialog's two buttons, found by object name.
        QTest::newRow("Ok keeps the return") << "cbtnOk";
        QTest::newRow("Recover") << "cbtnChoice";
    }

    // A damaged client file opened through the File menu, with the real error
    // dialog: the message names the whole path, Ok keeps the return on screen
    // as it was, Recover opens what could be read as a new untitled return.
    void openingADamagedFile() {
        // Each row builds a damaged file, opens it through File > Open with the real error dialog,
        // then checks what the chosen button left.
        QFETCH(QString, button);
        const bool recover = button == "cbtnChoice";

        Program p;
        const QString given = p.path("given.rf9");
        tessel::test::WindowHarness::writeClientFile(given, {{61, "Given"}});
        // The folder name has a space and an ampersand; the message must still carry the whole
        // path.
        const QString damaged = p.path("Smith & Jones/damaged.rf9");
        QDir().mkpath(QFileInfo(damaged).path());
        tessel::test::WindowHarness::writeClientFile(damaged, {{61, "Damaged"}});
        // The file is written whole, then cut just before the text that opens page 5, so it ends
        // early at a known place; without that text find gives npos and substr keeps the whole
        // file.
        const std::string whole = tessel::ReadFileBytes(fsPath(damaged));
        const std::string cut = whole.substr(0, whole.find("***** Page 5; Cont 0"));
        // Removed and written again so the file holds only the cut bytes.
        QFile::remove(damaged);
        {
            QFile out(damaged);
            QVERIFY(out.open(QIODevice::WriteOnly));
            // The QFile closes at the end of the block, before any window opens the file.
            out.write(cut.data(), static_cast<qint64>(cut.size()));
        }
        MainWindow& w = p.show({given});
        // The open return is modified, so Open asks the save question first, answered No below.
        p.type("edtName", "Changed");
        // The title before Open, compared again when Ok keeps the return.
        const QString title = w.windowTitle();
        // The real error dialog takes over reporting until the reporter is put back; previous
        // holds the one to restore.
        const auto previous = tessel::app::InstallErrorDialog(p.fakes.sound, p.fakes.messages);
        // No for the save question, then the damaged path for the open dialog, in the order they
        // are asked.
        p.dialogs->questionAnswers.push_back(Answer::No);
        p.dialogs->fileAnswers.push_back(damaged.toStdString());
        QString message;
        withModal([&] { p.item("mnuOpen")->trigger(); },
                  [&](QWidget* dialog) {
                      // The label text is taken before the click, which closes the dialog.
                      message = dialog->findChild<QLabel*>("MessageLbl")->text();
                      QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
                  });
        // Restored before the checks, any of which can return early.
        tessel::SetErrorReporter(previous);

        // The message holds the code, the whole path and a line position whose number is not
        // checked.
        QVERIFY2(message.startsWith(
                     "3302-An error occurred when Tessel attempted to open the file: " + damaged + ": line "),
                 qPrintable(message));
        QVERIFY2(message.endsWith("file ends before page 5, copy 0"), qPrintable(message));
        // Modified in both rows: Ok keeps the typed change, Recover gives a return not yet saved.
        QVERIFY(w.document().isModified());
        // Opening never writes the damaged file: its bytes still equal the cut.
        QCOMPARE(QString::fromStdString(tessel::ReadFileBytes(fsPath(damaged))), QString::fromStdString(cut));
        if (!recover) {
            QCOMPARE(w.document().fileName(), given);
            QCOMPARE(p.shown("edtName"), QStringLiteral("Changed"));
            QCOMPARE(w.windowTitle(), title);
            return;
        }
        QCOMPARE(w.document().fileName(), QString());
        QCOMPARE(w.document().page(), 1);
        QCOMPARE(p.shown("edtName"), QStringLiteral("Damaged"));
        // A recovered return is not added to the recent files.
        QVERIFY(!std::ranges::count(w.settings().RecentFiles, damaged.toStdString()));
        // The window says the return was recovered, and from where on entries
        // were lost, until it is saved.
        auto* bar = w.findChild<QLabel*>("lblRecovered");
        QVERIFY(bar && bar->isVisible());
        QVERIFY2(
            bar->text().contains("Entries from line ") && bar->text().contains("file ends before page 5"),
            qPrintable(bar->text()));
        QVERIFY2(w.windowTitle().contains("(recovered)"), qPrintable(w.windowTitle()));
        // The Review pane check runs only where the window has one.
        if (tessel::app::ReviewPane* review = tessel::app::FindReviewPane(w)) {
            QVERIFY(std::ranges::any_of(review->findings(), [](const tessel::Finding& f) {
                return f.id == "recovered-return" && f.severity == tessel::Severity::Error;
            }));
        }
        // Save asks for a name: the damaged file is not written over.
        p.dialogs->fileAnswers.push_back(std::nullopt);
        p.item("mnuSave")->trigger();
        // One save dialog: Save on a recovered return asks for a name instead of writing over the
        // damaged file.
        QCOMPARE(p.dialogs->callsOf("save").size(), size_t(1));
        QCOMPARE(QString::fromStdString(tessel::ReadFileBytes(fsPath(damaged))), QString::fromStdString(cut));
        QVERIFY(bar->isVisible());  // not saved yet
        // Saved under a name of its own, it is a return like any other.
        const QString rescued = p.path("rescued.rf9");
        p.dialogs->fileAnswers.push_back(rescued.toStdString());
        // Save with a name clears the bar, the "(recovered)" title mark and the review finding.
        p.item("mnuSave")->trigger();
        QVERIFY(!w.document().isModified());
        QVERIFY(!bar->isVisible());
        QVERIFY2(!w.windowTitle().contains("(recovered)"), qPrintable(w.windowTitle()));
        if (tessel::app::ReviewPane* review = tessel::app::FindReviewPane(w)) {
            QVERIFY(std::ranges::none_of(
                review->findings(), [](const tessel::Finding& f) { return f.id == "recovered-return"; }));
        }
    }

    // A client file dropped on the window opens as Open opens it: after the
    // save question, and it joins the recent files. Other files are refused.
    void droppedClientFileOpens() {
        Program p;
        MainWindow& w = p.show();
        const QString dropped = p.path("dropped.rf9");
        tessel::test::WindowHarness::writeClientFile(dropped, {{61, "Dropped Donor"}});
        // The typed change makes the drop ask the save question.
        p.type("edtName", "Changed");

        QMimeData notes;
        // notes.txt is never created; its drag is expected to be refused at the enter event,
        // before any drop.
        notes.setUrls({QUrl::fromLocalFile(p.path("notes.txt"))});
        QDragEnterEvent refused(QPoint(300, 300), Qt::CopyAction, &notes, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &refused);
        // Not accepted: the window will not take this drag.
        QVERIFY(!refused.isAccepted());

        QMimeData file;
        file.setUrls({QUrl::fromLocalFile(dropped)});
        QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &file, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &enter);
        QVERIFY(enter.isAccepted());
        // No answers the save question the drop brings up.
        p.dialogs->questionAnswers.push_back(Answer::No);
        QDropEvent drop(QPointF(300, 300), Qt::CopyAction, &file, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &drop);
        QCOMPARE(p.dialogs->callsOf("question").size(), size_t(1));
        // The drop opens the file itself, without an open dialog.
        QVERIFY(p.dialogs->callsOf("open").empty());
        QCOMPARE(w.document().fileName(), dropped);
        QCOMPARE(p.shown("edtName"), QStringLiteral("Dropped Donor"));
        QVERIFY(!w.document().isModified());
        // The dropped file comes first in the recent list and in HX0.
        QCOMPARE(w.settings().RecentFiles.front(), dropped.toStdString());
        QCOMPARE(p.item("HX0")->text(), dropped);
    }

    void reopenFromTheRecentFiles_data() {
        // tag chooses HX0 or HX1 and the file and name expected from it.
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("name");
        QTest::newRow("HX0") << 0 << "First";
        QTest::newRow("HX1") << 1 << "Second";
    }

    void reopenFromTheRecentFiles() {
        QFETCH(int, tag);
        QFETCH(QString, name);

        Program p;
        const QStringList files{p.path("first.rf9"), p.path("second.rf9")};
        tessel::test::WindowHarness::writeClientFile(files[0], {{61, "First"}});
        tessel::test::WindowHarness::writeClientFile(files[1], {{61, "Second"}});
        SettingsValues v = p.defaults();
        // The settings list first.rf9, then second.rf9, so HX0 holds the first and HX1 the second.
        for (const QString& f : files) v.RecentFiles.push_back(f.toStdString());
        p.writeSettings(v);
        MainWindow& w = p.show();
        // Leaves page 1, so landing on page 1 after reopening is the command's doing.
        w.ShowPageTag(200);

        // Builds "HX0" or "HX1" from the tag.
        p.item(QByteArray("HX" + QByteArray::number(tag)).constData())->trigger();
        QCOMPARE(w.document().page(), 1);
        QCOMPARE(p.shown("edtName"), name);
        QCOMPARE(w.document().fileName(), files[tag]);
        QVERIFY(!w.document().isModified());
        QCOMPARE(w.settings().RecentFiles, v.RecentFiles);  // reopening keeps the order
        // The title names the reopened file.
        QVERIFY(w.windowTitle().startsWith("Tessel_19: " + QFileInfo(files[tag]).fileName()));
    }

    // The folder chosen takes effect at once: the next Open starts there.
    void defaultFileLocations_data() {
        // folder indexes both the expected dialog title and the before and after arrays below.
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("folder");  // 0 client, 1 last year, 2 temporary
        QTest::newRow("client files") << "mnuClientFolder" << 0;
        QTest::newRow("last year's files") << "mnuLastYearFolder" << 1;
        QTest::newRow("temporary files") << "mnuTempFolder" << 2;
    }

    void defaultFileLocations() {
        QFETCH(QString, item);
        QFETCH(int, folder);

        Program p;
        MainWindow& w = p.show();
        // All three folders beforehand, to check that only the chosen one changes.
        const std::string before[] = {w.settings().ClientFolder, w.settings().LastYearFolder,
                                      w.settings().TempFolder};
        const QString chosen = p.path("chosen");
        // Cancelled first: nothing changes.
        p.dialogs->fileAnswers.push_back(std::nullopt);
        // The queued nullopt cancels the folder dialog.
        p.item(item.toLatin1().constData())->trigger();
        QCOMPARE(w.settings().ClientFolder, before[0]);
        QCOMPARE(w.settings().LastYearFolder, before[1]);
        QCOMPARE(w.settings().TempFolder, before[2]);

        // chosen is never created; it is taken as the fake dialog hands it back.
        p.dialogs->fileAnswers.push_back(chosen.toStdString());
        p.item(item.toLatin1().constData())->trigger();
        const auto asked = p.dialogs->callsOf("folder");
        // Two folder dialogs, one per trigger; the second one is checked.
        QCOMPARE(asked.size(), size_t(2));
        QCOMPARE(asked[1].options.title, tessel::app::DefaultFileLocationTitle(folder));
        // The dialog starts at the folder's current value.
        QCOMPARE(asked[1].options.initialDir, before[folder]);
        const std::string after[] = {w.settings().ClientFolder, w.settings().LastYearFolder,
                                     w.settings().TempFolder};
        // Only the chosen folder changes: for folder 1, LastYearFolder becomes chosen and the
        // other two equal their values before.
        for (int i = 0; i < 3; ++i) QCOMPARE(after[i], i == folder ? chosen.toStdString() : before[i]);

        // Only the client folder is where Open starts, checked with a cancelled Open.
        if (folder == 0) {
            p.dialogs->fileAnswers.push_back(std::nullopt);
            p.item("mnuOpen")->trigger();
            QCOMPARE(QString::fromStdString(p.dialogs->callsOf("open").at(0).options.initialDir),
                     chosen + "/");
        }
    }

    void magnificationAndFontDialogs() {
        Program p;
        // The fake screen is 1600 by 1000, set before the window opens.
        p.fakes.screen->value = QSizeF(1600, 1000);
        MainWindow& w = p.show();
        // The page is 1000 wide at 100 %, so 150 % makes it 1500 and 50 % makes 500.
        QCOMPARE(w.pageView().page().layoutSize.width(), 1000);
        // The tree's width, used below for the room left beside it.
        const int tree = TreeOf(w)->width();
        const QRect screen(0, 0, 1600, 1000);

        // 150 %: the page is wider than the screen leaves room for; the
        // window stays on the screen (menus included) and the page scrolls.
        withModal([&] { p.item("mnuWinMag")->trigger(); },
                  [](QWidget* dialog) {
                      QCOMPARE(dialog->windowTitle(), QStringLiteral("Set Window Magnification"));
                      // Slider value 150 stands for 150 %.
                      dialog->findChild<QSlider*>("TrackBar1")->setValue(150);
                      QTest::mouseClick(dialog->findChild<QPushButton*>("btnOk"), Qt::LeftButton);
                  });
        QCOMPARE(w.settings().WindowMagnification, 1.5);
        // 1500 plus the tree's width plus 24 exceeds 1600: the window cannot show the page's whole
        // width.
        QVERIFY(tree + 1500 + 24 > screen.width());
        // The frame lies wholly on the screen; on failure the message gives its position and size.
        QVERIFY2(screen.contains(w.frameGeometry()), qPrintable(QStringLiteral("window at %1,%2 size %3x%4")
                                                                    .arg(w.frameGeometry().x())
                                                                    .arg(w.frameGeometry().y())
                                                                    .arg(w.frameGeometry().width())
                                                                    .arg(w.frameGeometry().height())));
        // The menu bar's top-left, mapped into the window and moved by the window's position, lies
        // on the screen.
        QVERIFY(screen.contains(w.menuBar()->mapTo(&w, QPoint(0, 0)) + w.pos()));
        // Page 1 is 2350 high; the panel gets a tenth more.
        QCOMPARE(w.pageView().panel()->height(), 3877);
        // At 1.5 the page is 2350 × 1.5 = 3525 high and a tenth more is 3877.5, the height
        // expected just before; the width is 1000 × 1.5.
        QCOMPARE(w.pageView().panel()->width(), 1500);
        // The page is wider than the view, so the horizontal scroll bar has a range.
        QVERIFY(w.pageView().horizontalScrollBar()->maximum() > 0);
        // Changing the magnification keeps page 1 on screen with its fields.
        QCOMPARE(w.document().page(), 1);
        QVERIFY(p.edit("edtName"));

        // The slider keeps to the readable range: the far ends are 50 % and 200 %.
        const std::pair<Qt::Key, double> ends[] = {{Qt::Key_Home, 0.5}, {Qt::Key_End, 2.0}};
        // Home and End move the slider to its minimum and maximum, which must be 50 and 200,
        // stored as 0.5 and 2.0.
        for (const auto& [key, scale] : ends) {
            withModal([&] { p.item("mnuWinMag")->trigger(); },
                      [key = key](QWidget* dialog) {
                          auto* slider = dialog->findChild<QSlider*>("TrackBar1");
                          // The slider takes focus so the key goes to it.
                          slider->setFocus();
                          QTest::keyClick(slider, key);
                          QTest::mouseClick(dialog->findChild<QPushButton*>("btnOk"), Qt::LeftButton);
                      });
            QCOMPARE(w.settings().WindowMagnification, scale);
            // At both ends the window still fits on the screen.
            QVERIFY(screen.contains(w.frameGeometry()));
        }
        // A stored scale out of range does not blank the page.
        w.setMagnification(0.01);
        // 0.01 is kept as 0.5, the lowest end, and the panel is 1000 × 0.5 = 500 wide.
        QCOMPARE(w.settings().WindowMagnification, 0.5);
        QCOMPARE(w.pageView().panel()->width(), 500);
        // Back to 1.5, so the Cancel check below compares with a known value.
        w.setMagnification(1.5);

        // Cancel changes nothing.
        withModal([&] { p.item("mnuWinMag")->trigger(); },
                  [](QWidget* dialog) {
                      // The slider is moved, then the dialog cancelled.
                      dialog->findChild<QSlider*>("TrackBar1")->setValue(50);
                      QTest::mouseClick(dialog->findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
                  });
        QCOMPARE(w.settings().WindowMagnification, 1.5);

        // Leaves page 1 before the font dialog, so the return to page 1 afterwards is the dialog's
        // doing.
        w.ShowPageTag(200);
        withModal([&] { p.item("mnuShrinkFont")->trigger(); },
                  [](QWidget* dialog) {
                      QCOMPARE(dialog->windowTitle(), QStringLiteral("Shrink Font Amount"));
                      auto* list = dialog->findChild<QListWidget*>("ListBox1");
                      // Selects the row whose text is exactly "1.5".
                      list->setCurrentRow(list->row(list->findItems("1.5", Qt::MatchExactly).at(0)));
                      QTest::mouseClick(dialog->findChild<QPushButton*>("btnOk"), Qt::LeftButton);
                  });
        QCOMPARE(w.settings().FontShrink, 1.5);
        QCOMPARE(w.document().page(), 1);  // shown again with the smaller labels
    }

    // Every stored setting the user chooses comes back at the next start:
    // in the values, and in what the window shows of them.
    void everySettingComesBackAfterARestart() {
        Program p;
        // Wide enough for the page and the Review pane side by side.
        p.fakes.screen->value = QSizeF(1920, 1200);
        MainWindow& w = p.show();
        // Each folder command gets its folder through the fake dialog; the folders are made first.
        const std::pair<const char*, QString> folders[] = {{"mnuClientFolder", p.path("clients")},
                                                           {"mnuLastYearFolder", p.path("last year")},
                                                           {"mnuTempFolder", p.path("temporary")}};
        for (const auto& [item, folder] : folders) {
            QDir().mkpath(folder);
            p.dialogs->fileAnswers.push_back(folder.toStdString());
            p.item(item)->trigger();
        }
        // 150 % and font shrink 1.5, as in the magnification test.
        withModal([&] { p.item("mnuWinMag")->trigger(); },
                  [](QWidget* dialog) {
                      dialog->findChild<QSlider*>("TrackBar1")->setValue(150);
                      QTest::mouseClick(dialog->findChild<QPushButton*>("btnOk"), Qt::LeftButton);
                  });
        withModal([&] { p.item("mnuShrinkFont")->trigger(); },
                  [](QWidget* dialog) {
                      auto* list = dialog->findChild<QListWidget*>("ListBox1");
                      list->setCurrentRow(list->row(list->findItems("1.5", Qt::MatchExactly).at(0)));
                      QTest::mouseClick(dialog->findChild<QPushButton*>("btnOk"), Qt::LeftButton);
                  });
        // Each trigger toggles a checkable item, so both are checked when the window closes.
        p.item("mnuForceWord")->trigger();
        p.item("mnuForceWordPad")->trigger();
        // An empty file at the path Find Word is expected to find below the search folder;
        // WordProgramPath must become this path.
        const QString office = p.path("disk/opt/libreoffice/program/soffice");
        QDir().mkpath(QFileInfo(office).path());
        QVERIFY(QFile(office).open(QIODevice::WriteOnly));
        p.word->searchFolders = {p.path("disk/opt/")};
        p.item("mnuFindWord")->trigger();
        const QString saved = p.path("clients/smith.rf9");
        p.dialogs->fileAnswers.push_back(saved.toStdString());
        // Save As into the clients folder gives the recent list and, at the next start, the folder
        // Open starts in.
        p.item("mnuSaveAs")->trigger();
        tessel::app::ReviewPane* pane = tessel::app::FindReviewPane(w);
        // The pane is shown through its menu item only when it is hidden.
        if (!pane->isVisible()) p.item("mnuReview")->trigger();
        // Widens the dock to 480; processEvents lets the layout settle before the width is read.
        w.resizeDocks({pane}, {480}, Qt::Horizontal);
        QApplication::processEvents();
        const int paneWidth = pane->width();
        QVERIFY2(paneWidth > 440, qPrintable(QString::number(paneWidth)));  // wider than it opens
        // The settings at close, compared with those of the next window.
        const SettingsValues chosen = w.settings();
        QCOMPARE(chosen.WindowMagnification, 1.5);
        QCOMPARE(chosen.FontShrink, 1.5);
        QCOMPARE(QString::fromStdString(chosen.WordProgramPath), office);
        // Closing writes the settings file the next window reads.
        QVERIFY(w.close());

        // A new window over the same settings file.
        MainWindow& again = p.show();
        // The new window's settings, read from the file the closed window wrote.
        const SettingsValues& back = again.settings();
        QCOMPARE(back.ClientFolder, chosen.ClientFolder);
        QCOMPARE(back.LastYearFolder, chosen.LastYearFolder);
        QCOMPARE(back.TempFolder, chosen.TempFolder);
        QCOMPARE(back.WindowMagnification, 1.5);
        QCOMPARE(back.ForceWord, true);
        QCOMPARE(back.ForceWordPad, true);
        QCOMPARE(back.WordProgramPath, chosen.WordProgramPath);
        QCOMPARE(back.FontShrink, 1.5);
        QCOMPARE(back.RecentFiles, std::vector<std::string>{saved.toStdString()});
        // The page comes up at 150 %, and the dialog says so.
        QCOMPARE(again.pageView().panel()->width(), 1500);
        // The dialog starts from the stored scale: label "150%" and slider value 150; Cancel
        // leaves the scale as it is.
        withModal([&] { p.item("mnuWinMag")->trigger(); },
                  [](QWidget* dialog) {
                      QCOMPARE(dialog->findChild<QLabel*>("lblValue")->text(), QStringLiteral("150%"));
                      QCOMPARE(dialog->findChild<QSlider*>("TrackBar1")->value(), 150);
                      QTest::mouseClick(dialog->findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
                  });
        QVERIFY(p.item("mnuForceWord")->isChecked());
        QVERIFY(p.item("mnuForceWordPad")->isChecked());
        // With a program path stored, the Find Word item shows the wording from
        // kWordProcessorWords.forget.
        QCOMPARE(p.item("mnuFindWord")->text(),
                 QString::fromUtf8(tessel::platform::kWordProcessorWords.forget));
        // The Review pane opens as wide as it was left.
        tessel::app::ReviewPane* paneAgain = tessel::app::FindReviewPane(again);
        if (!paneAgain->isVisible()) p.item("mnuReview")->trigger();
        // Lets the dock take its size before the width is compared.
        QApplication::processEvents();
        // The same width the first window's pane had when it closed.
        QCOMPARE(paneAgain->width(), paneWidth);
        QVERIFY(p.item("HX0")->isVisible());
        QCOMPARE(p.item("HX0")->text(), saved);
        // Open is cancelled; only the folder it starts in is checked.
        p.dialogs->fileAnswers.push_back(std::nullopt);
        p.item("mnuOpen")->trigger();
        QCOMPARE(QString::fromStdString(p.dialogs->callsOf("open").back().options.initialDir),
                 p.path("clients") + "/");
    }

    void unsavedEntriesOutliveTheWindow_data() {
        QTest::addColumn<int>("signal");  // 0: no signal, the window just goes (a crash)
        // The three signal rows run the handler path; the row with 0 runs the timed path.
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("crash") << 0;
    }

    // What was typed and not saved outlives the window: a signal (a logout,
    // kill, Ctrl+C) writes the recovery copy and releases the lock at once,
    // and without one (a crash, kill -9) the copy written two seconds after
    // the change is there. The next start on the file offers it; restored
    // and saved, the copy goes.
    void unsavedEntriesOutliveTheWindow() {
        QFETCH(int, signal);
        Program p;
        // The sample return is copied into the test folder; the copy, not the source, is opened
        // and later saved.
        const QString file = p.path("sample.rf9");
        QVERIFY(QFile::copy(QStringLiteral(TESSEL_SAMPLE_RETURN), file));
        // Owner read and write on the copy, so it can be locked and saved whatever rights the
        // source had.
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
        // Where recovery copies go; expected to have no file left at the end.
        const QString folder = p.fakes.folders->recoveryFolder();
        MainWindow& w = p.show({file});
        // The lock file exists while the window has the file open.
        const QString lock = tessel::app::LockFileOf(file);
        QVERIFY(QFileInfo::exists(lock));
        p.type("edtName", "Typed, never saved");
        // Tab leaves the field, so the typing becomes a change of the return.
        QTest::keyClick(p.edit("edtName"), Qt::Key_Tab);
        QVERIFY(w.isWindowModified());
        // Looks up this file's recovery copy in the recovery folder; empty when there is none.
        const auto copy = [&] { return tessel::FindRecoveryCopy(fsPath(folder), fsPath(file)); };
        if (signal != 0) {
            int ended = 0;
            // The handler records the signal and ends the windows as the program does on a signal.
            tessel::app::InstallTerminationHandler([&ended](int s) {
                ended = s;
                tessel::app::EndWindowsForSignal();
            });
            QVERIFY(!copy());  // not yet: the copy follows the change by two seconds
            ::raise(signal);
            // ended is set by the handler; QTRY waits up to 1000 ms, running events, for it.
            QTRY_COMPARE_WITH_TIMEOUT(ended, signal, 1000);
            // Another signal ends the test program as it would without the handler.
            tessel::app::InstallTerminationHandler([](int s) {
                // Resets the signal to its default action and raises it again.
                std::signal(s, SIG_DFL);
                std::raise(s);
            });
            // The copy was written at the signal, before the two-second delay ran out, and the
            // lock was released.
            QVERIFY(copy());
            QVERIFY(!QFileInfo::exists(lock));
        } else {
            // Without a signal, waits up to kDelayMs plus 3000 ms for the timed copy.
            QTRY_VERIFY_WITH_TIMEOUT(copy().has_value(), tessel::app::RecoveryKeeper::kDelayMs + 3000);
        }
        // The copy can be read and written by its owner only.
        QCOMPARE(std::filesystem::status(copy()->copy).permissions(),
                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        // The recovery folder has owner rights only, none for group or others.
        QCOMPARE(std::filesystem::status(fsPath(folder)).permissions(), std::filesystem::perms::owner_all);
        p.window.reset();  // the program ends without closing the window
        // The copy survives the window being destroyed without closing.
        QVERIFY(copy());

        p.dialogs->choiceAnswers.push_back(0);  // Restore
        // Opening the same file finds the copy and asks once, answered by the queued choice.
        MainWindow& again = p.show({file});
        QCOMPARE(p.dialogs->callsOf("choice").size(), size_t(1));
        QCOMPARE(p.shown("edtName"), QStringLiteral("Typed, never saved"));
        // The restored typing counts as an unsaved change of the named file.
        QVERIFY(again.isWindowModified());
        QCOMPARE(again.document().fileName(), file);
        // The restored window holds the lock and can write.
        QVERIFY(again.document().lock() && !again.document().isReadOnly());
        again.action(QStringLiteral("mnuSave"))->trigger();
        QVERIFY(!again.isWindowModified());
        QCOMPARE(nameInFile(file), QStringLiteral("Typed, never saved"));
        // Saving removes the copy, and no file is left in the recovery folder.
        QVERIFY(!copy());
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{});
        QCOMPARE(p.dialogs->unexpected, 0);
    }

    // Closing with "No" to the save question, the user chose to lose the
    // changes: their copy goes with the window.
    void closingWithoutSavingRemovesTheCopy() {
        Program p;
        const QString file = p.path("sample.rf9");
        QVERIFY(QFile::copy(QStringLiteral(TESSEL_SAMPLE_RETURN), file));
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
        const QString folder = p.fakes.folders->recoveryFolder();
        MainWindow& w = p.show({file});
        p.type("edtName", "Typed");
        QTest::keyClick(p.edit("edtName"), Qt::Key_Tab);
        // Waits for the timed copy before closing, so its removal below is seen.
        QTRY_VERIFY_WITH_TIMEOUT(!QDir(folder).entryList(QDir::Files).isEmpty(), tessel::app::RecoveryKeeper::kDelayMs + 3000);
        p.dialogs->questionAnswers.push_back(Answer::No);
        // No to the save question: the window closes, the copy is deleted and the lock released.
        QVERIFY(w.close());
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{});
        QVERIFY(!QFileInfo::exists(tessel::app::LockFileOf(file)));
    }

    void closing_data() {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        // Unchanged: closes without a question.
        QTest::newRow("unchanged") << false << -1 << true;
        // Cancel keeps the window open and leaves the settings file as it was.
        QTest::newRow("changes cancelled") << true << int(Answer::Cancel) << false;
        // No closes without saving the typed name.
        QTest::newRow("changes not saved") << true << int(Answer::No) << true;
    }

    // Closing writes what the run changed into the settings file and deletes
    // the temporary documents.
    void closing() {
        QFETCH(bool, modified);
        QFETCH(int, answer);
        QFETCH(bool, closes);

        Program p;
        MainWindow& w = p.show();
        // temp2 is chosen before it exists; it is made afterwards for the files.
        const QString temp = p.path("temp2");
        p.dialogs->fileAnswers.push_back(temp.toStdString());
        p.item("mnuTempFolder")->trigger();
        QDir().mkpath(temp);
        // Two send_temp files differing in the case of their extension, and keep.rtf, which lacks
        // that name; only the send_temp ones are expected deleted.
        for (const char* name : {"send_temp1.rtf", "send_temp2.RTF", "keep.rtf"}) {
            // Opening for writing creates each empty file; it closes at the end of the iteration.
            QFile f(temp + "/" + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QString saved = p.path("smith.rf9");
        p.dialogs->fileAnswers.push_back(saved.toStdString());
        // Save As while the name field is empty, so the saved file's name is empty.
        p.item("mnuSaveAs")->trigger();
        p.item("mnuForceWordPad")->trigger();
        // A setting changed through userSettings() rather than through a dialog must still reach
        // the file at close.
        w.userSettings().update([&](tessel::SettingsValues& v) { v.FontShrink = 2.5; });
        // The settings file before closing; a cancelled close must leave exactly these bytes.
        const std::string before = tessel::ReadFileBytes(fsPath(p.settingsFile()));
        if (modified) p.type("edtName", "Jones");
        if (answer >= 0) p.dialogs->questionAnswers.push_back(static_cast<Answer>(answer));

        // close() returns false when Cancel stops it.
        QCOMPARE(w.close(), closes);
        QCOMPARE(p.dialogs->callsOf("question").size(), size_t(modified ? 1 : 0));
        const QStringList left = QDir(temp).entryList(QDir::Files, QDir::Name);
        if (!closes) {
            QVERIFY(w.isVisible());
            // A cancelled close keeps the return loaded.
            QVERIFY(w.document().hasStore());
            QCOMPARE(p.shown("edtName"), QStringLiteral("Jones"));
            QCOMPARE(tessel::ReadFileBytes(fsPath(p.settingsFile())), before);
            QCOMPARE(left.size(), 3);
            return;
        }
        // A closed window has let its return go.
        QVERIFY(!w.document().hasStore());
        QCOMPARE(left, QStringList{"keep.rtf"});
        const SettingsValues v = p.readSettings();
        QCOMPARE(QString::fromStdString(v.TempFolder), temp);
        QCOMPARE(QString::fromStdString(v.ClientFolder), p.clientFolder());
        QCOMPARE(v.FontShrink, 2.5);
        QVERIFY(v.ForceWordPad);
        QVERIFY(!v.ForceWord);
        QCOMPARE(v.RecentFiles, std::vector<std::string>{saved.toStdString()});
        QCOMPARE(nameInFile(saved), QString());  // "No" left the file as it was
    }

    void insertToday_data() {
        // control is the widget given focus: a single-line edit, a multi-line field or a check
        // box.
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("byKey");  // Ctrl+T rather than the Options menu
        QTest::addColumn<bool>("inserted");
        QTest::newRow("single-line edit") << "edtName" << false << true;
        QTest::newRow("single-line edit, Ctrl+T") << "edtName" << true << true;
        QTest::newRow("multi-line field") << "memAddress" << false << false;
        QTest::newRow("multi-line field, Ctrl+T") << "memAddress" << true << false;
        QTest::newRow("check box") << "cbxPlain" << false << false;
    }

    void insertToday() {
        QFETCH(QString, control);
        QFETCH(bool, byKey);
        QFETCH(bool, inserted);

        Program p;
        MainWindow& w = p.show();
        // Found by name in the panel of the page on screen.
        QWidget* c = w.pageView().panel()->findChild<QWidget*>(control);
        c->setFocus(Qt::MouseFocusReason);
        // processEvents so focus has arrived before the key or the menu item.
        QApplication::processEvents();
        if (byKey)
            QTest::keyClick(c, Qt::Key_T, Qt::ControlModifier);
        else
            p.item("mnuInsertToday")->trigger();
        // The expected text for today, made when the check runs.
        const QString today = tessel::app::ShortDate(QDate::currentDate());
        // The name field is checked in every row: it gets the date only when it had focus.
        QCOMPARE(p.shown("edtName"), inserted ? today : QString());
        // The multi-line field and the check box stay as they were.
        if (auto* memo = qobject_cast<QPlainTextEdit*>(c)) QCOMPARE(memo->toPlainText(), QString());
        if (auto* box = qobject_cast<QCheckBox*>(c)) QVERIFY(!box->isChecked());
        // Only a date really put into a field is a change, by key or by menu.
        QCOMPARE(bool(w.document().isModified()), inserted);
        if (!inserted) return;
        QVERIFY(w.document().isModified());
        // Leaving the field stores the date like anything typed.
        QTest::keyClick(c, Qt::Key_Tab);
        QCOMPARE(QString::fromStdString(w.document().store().Text(1, 0, 61)), today);
    }

    void helpMenu_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("manualInstalled");
        QTest::addColumn<QString>("pdfChosen");  // "" cancels the dialog
        QTest::addColumn<QString>("opened");     // relative to the program folder; "" nothing
        QTest::addColumn<QString>("warning");

        // Warnings name the file that could not be opened ("%1" is the program folder).
        QTest::newRow("manual missing") << "mnuManual" << false << ""
                                        << "tessel_19.pdf"
                                        << "The specified file was not found.\n\n%1tessel_19.pdf";
        // The manual is installed: the shell opens it and no warning comes.
        QTest::newRow("manual") << "mnuManual" << true << ""
                                << "tessel_19.pdf"
                                << "";
        QTest::newRow("table of contents missing")
            << "mnuTableOfContents" << false << ""
            << "help/default.htm"
            << "The specified path was not found.\n\n%1help/default.htm";
        QTest::newRow("tutorial missing")
            << "mnuTutorial" << false << ""
            << "help/basic_info/tutorial.htm"
            << "The specified path was not found.\n\n%1help/basic_info/tutorial.htm";
        // A PDF in the PDF folder: the dialog is answered with it and the shell opens it.
        QTest::newRow("publication") << "mnuPdfResources" << false << "PDF/p709.pdf"
                                     << "PDF/p709.pdf"
                                     << "";
        // The manual exists, so the dialog opens; cancelling it opens nothing.
        QTest::newRow("publications cancelled") << "mnuPdfResources" << true << ""
                                                << ""
                                                << "";
        // No PDF anywhere: no dialog, a warning instead.
        QTest::newRow("no PDF anywhere") << "mnuPdfResources" << false << ""
                                         << ""
                                         << "There are no PDF documents to open yet";
    }

    // Prepares the program folder for the row, runs the item, then counts shell calls and warnings
    // and matches their text.
    void helpMenu() {
        QFETCH(QString, item);
        QFETCH(bool, manualInstalled);
        QFETCH(QString, pdfChosen);
        QFETCH(QString, opened);
        QFETCH(QString, warning);

        Program p;
        MainWindow& w = p.show();
        // The program folder ends in a separator, since file names are appended to it directly.
        const QString program = w.folders().program;
        // The PDF folder is made in every row, empty unless the row puts a file there.
        QDir().mkpath(program + "PDF");
        // An empty file is enough for the manual to count as installed.
        if (manualInstalled) QVERIFY(QFile(program + "tessel_19.pdf").open(QIODevice::WriteOnly));
        if (!pdfChosen.isEmpty()) QVERIFY(QFile(program + pdfChosen).open(QIODevice::WriteOnly));
        // The dialog opens only where there is a PDF to choose.
        if (item == "mnuPdfResources" && (manualInstalled || !pdfChosen.isEmpty()))
            p.dialogs->fileAnswers.push_back(
                pdfChosen.isEmpty() ? std::nullopt : std::optional((program + pdfChosen).toStdString()));
        p.item(item.toLatin1().constData())->trigger();

        // At most one shell call in a row.
        QCOMPARE(p.shell->calls.size(), size_t(opened.isEmpty() ? 0 : 1));
        if (!opened.isEmpty()) {
            const auto& call = p.shell->calls[0];
            const QString target = QString::fromStdString(call.target);
            // The target may come as given or as a full path; either matches after cleanPath.
            QVERIFY2(target == opened || QDir::cleanPath(target) == QDir::cleanPath(program + opened),
                     qPrintable(target));
        }
        const auto warnings = p.dialogs->callsOf("warning");
        // The warning must start with the row's text with %1 filled in: "The specified path was
        // not found.", two newlines, then the program folder and "help/default.htm".
        QCOMPARE(warnings.size(), size_t(warning.isEmpty() ? 0 : 1));
        if (!warning.isEmpty())
            QVERIFY2(QString::fromStdString(warnings[0].text).startsWith(warning.arg(program)),
                     warnings[0].text.c_str());
        QCOMPARE(p.dialogs->unexpected, 0);
    }

    void aboutBox() {
        Program p;
        p.show();
        withModal([&] { p.item("mnuAbout")->trigger(); },
                  [&p](QWidget* dialog) {
                      QCOMPARE(dialog->windowTitle(), QStringLiteral("About Tessel_19 - Version 23.09"));
                      // The about box is a child of the main window, so the check after withModal
                      // can find it among the window's children.
                      QCOMPARE(dialog->parentWidget(), static_cast<QWidget*>(p.window.get()));
                      // Closing must delete it: the QTRY check after withModal waits until the
                      // window has no QDialog children.
                      dialog->close();
                  });
        // Destroyed when closed.
        QTRY_VERIFY(p.window->findChildren<QDialog*>().isEmpty());
    }
};

int main(int argc, char** argv) {
    // Never the user's own folders, also when run by hand.
    QTemporaryDir home;
    // Set before QApplication is built, so home and config folders resolved during the run are the
    // temporary ones.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    // offscreen unless a platform was already chosen, so the tests run without a display; it must
    // be set before the QApplication exists.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AssemblyTest t;
    // qExec runs each private slot as a test, taking the rows of a test from its _data slot.
    return QTest::qExec(&t, argc, argv);
}

#include "AssemblyTest.moc"

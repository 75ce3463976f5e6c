// The word processor: which program opens the document, the Options menu's
// Force Word, Force WordPad and Find Word, the search behind Find Word, where
// LibreOffice is looked for, the launch itself and the PDF conversion.
#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <string>

#include "FakeConverter.h"
#include "PrintingTestSupport.h"
#include "TestSupport.h"
#include "platform/Fakes.h"
#include "platform/Services.h"
#include "platform/Shell.h"

using tessel::app::MainWindow;
using tessel::platform::DesktopWordProcessor;
using tessel::platform::FakeWordProcessor;
using tessel::platform::SearchForFile;
using tessel::test::PrintingHarness;

namespace {

// Makes the file (and its folders) below `root`.
void touch(const QString& root, const QString& relative, const QByteArray& bytes = "x") {
    const QString path = root + "/" + relative;
    // Parent folders are made first so deep relative paths work; the default content is the single
    // byte x.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // qFatal aborts the run, so later steps never see a missing file.
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    f.write(bytes);
}

}  // namespace

// Each private slot is a Qt test; a slot named X_data defines columns and rows for X with
// addColumn and newRow, and X reads each row back with QFETCH.
class WordProcessorTest : public QObject {
    Q_OBJECT

private slots:
    // The window's print folder cannot be made first by another user: the
    // runtime folder when it is the user's alone, else a fresh folder of the
    // run's own.
    void printFolderIsTheUsersOwn() {
#ifndef _WIN32
        // Only built outside Windows, since it relies on XDG_RUNTIME_DIR and POSIX rights. The
        // caller's value is saved and put back at the end; an empty or unset one stays unset.
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        // With owner-only rights (0700) the runtime folder counts as the user's alone, so the
        // folder is tessel19 inside it.
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        QCOMPARE(QString::fromStdString(tessel::platform::UserTemporaryFolder().string()),
                 runtime.path() + QStringLiteral("/tessel19"));
        // A runtime folder others may enter is not the user's alone.
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                  QFile::ReadOther | QFile::ExeOther);
        // Once others may read and enter it, the folder comes from somewhere else. It is not under
        // the runtime folder, is named kWindowRunFolderPrefix plus six more characters, exists as
        // a directory, and has owner_all rights and nothing more.
        const std::filesystem::path own = tessel::platform::UserTemporaryFolder();
        QVERIFY(own.string().rfind(runtime.path().toStdString(), 0) != 0);
        QVERIFY(own.filename().string().rfind(tessel::platform::kWindowRunFolderPrefix, 0) == 0);
        QCOMPARE(own.filename().string().size(), std::string(tessel::platform::kWindowRunFolderPrefix).size() + 6);
        QVERIFY(std::filesystem::is_directory(own));
        QCOMPARE(std::filesystem::status(own).permissions(), std::filesystem::perms::owner_all);
        // With the variable unset the same folder comes back, so the choice made on an earlier
        // call is kept for the run.
        qunsetenv("XDG_RUNTIME_DIR");
        QCOMPARE(tessel::platform::UserTemporaryFolder(), own);
        if (!saved.isEmpty()) qputenv("XDG_RUNTIME_DIR", saved);
#endif
    }

    // Each row gives the four launch settings (Word detected, Word forced, WordPad forced, the
    // found program path), whether WordPad's options key exists and the launcher's result. Then
    // come what should follow: the kind started, the program handed to Word, the number of margin
    // writes and the codes reported in order.
    void launchChoice_data() {
        QTest::addColumn<bool>("wordFound");
        QTest::addColumn<bool>("forceWord");
        QTest::addColumn<bool>("forceWordPad");
        QTest::addColumn<QString>("path");     // WordProgramPath
        QTest::addColumn<bool>("marginsKey");  // WordPad's options key exists
        QTest::addColumn<int>("launchResult");
        QTest::addColumn<QString>("kind");     // what was started
        QTest::addColumn<QString>("program");  // for Word
        QTest::addColumn<int>("marginWrites");
        QTest::addColumn<QList<int>>("codes");

        // A found path is used only once Word is chosen by detection or forcing; otherwise the
        // program is the bare soffice. Alone, a found path leaves WordPad chosen with no program.
        const QString found = "/opt/libreoffice7.6/program/soffice";
        QTest::newRow("detected") << true << false << false << "" << true << 42 << "word"
                                  << "soffice" << 0 << QList<int>{};
        QTest::newRow("not detected, Word forced") << false << true << false << "" << true << 42 << "word"
                                                   << "soffice" << 0 << QList<int>{};
        QTest::newRow("detected, found path")
            << true << false << false << found << true << 42 << "word" << found << 0 << QList<int>{};
        QTest::newRow("found path alone does not choose Word")
            << false << false << false << found << true << 42 << "wordpad"
            << "" << 1 << QList<int>{};
        // Forcing WordPad wins over detection and over forcing Word.
        QTest::newRow("both forced") << true << true << true << found << true << 42 << "wordpad"
                                     << "" << 1 << QList<int>{};
        QTest::newRow("WordPad forced over detection")
            << true << false << true << "" << true << 42 << "wordpad"
            << "" << 1 << QList<int>{};
        // A missing options key adds a report, yet WordPad still starts and its margins are still
        // written once.
        QTest::newRow("margins key missing") << false << false << false << "" << false << 42 << "wordpad"
                                             << "" << 1 << QList<int>{21400};
        // A result of 32 or less is a failed start. It adds a report after any options-key report
        // and is still returned unchanged; 33 already counts as a start.
        QTest::newRow("Word does not start") << true << false << false << "" << true << 2 << "word"
                                             << "soffice" << 0 << QList<int>{11550};
        QTest::newRow("WordPad does not start") << false << false << false << "" << false << 31 << "wordpad"
                                                << "" << 1 << QList<int>{21400, 11550};
        QTest::newRow("result 32 is a failure") << true << false << false << "" << true << 32 << "word"
                                                << "soffice" << 0 << QList<int>{11550};
        QTest::newRow("result 33 is a start") << true << false << false << "" << true << 33 << "word"
                                              << "soffice" << 0 << QList<int>{};
    }

    void launchChoice() {
        QFETCH(bool, wordFound);
        QFETCH(bool, forceWord);
        QFETCH(bool, forceWordPad);
        QFETCH(QString, path);
        QFETCH(bool, marginsKey);
        QFETCH(int, launchResult);
        QFETCH(QString, kind);
        QFETCH(QString, program);
        QFETCH(int, marginWrites);
        QFETCH(QList<int>, codes);
        tessel::test::RecordReports reports;
        FakeWordProcessor word;
        word.marginsKeyPresent = marginsKey;
        word.result = launchResult;
        // The settings go in the order detected, force Word, force WordPad, program path; the
        // document's full path and its folder follow.
        const int result =
            tessel::app::LaunchWordProcessor(word, {wordFound, forceWord, forceWordPad, path},
                                             "/tmp/Tessel_19/send_temp.rtf", "/tmp/Tessel_19/");
        QCOMPARE(result, launchResult);
        // Exactly one start per call, whichever program was chosen.
        QCOMPARE(word.starts.size(), size_t(1));
        QCOMPARE(word.starts[0].kind, kind);
        QCOMPARE(word.starts[0].program, program);
        // The document's name without its folder, and the folder to work in.
        QCOMPARE(word.starts[0].fileName, QStringLiteral("send_temp.rtf"));
        QCOMPARE(word.starts[0].folder, QStringLiteral("/tmp/Tessel_19/"));
        QCOMPARE(word.marginWrites, marginWrites);
        QCOMPARE(reports.codeList(), codes);
    }

    void detectionAtStart_data() {
        QTest::addColumn<bool>("detected");
        QTest::newRow("found") << true;
        QTest::newRow("not found") << false;
    }

    void detectionAtStart() {
        QFETCH(bool, detected);
        PrintingHarness h;
        h.word->detected = detected;
        // Detection runs inside create, so the fake's detected flag must be set first; wordFound
        // then mirrors it.
        h.create();
        QCOMPARE(h.printing->wordFound(), detected);
    }

    // The two flags are independent; each click flips one and its check mark.
    void forceItems() {
        PrintingHarness h;
        MainWindow& w = h.create();
        QAction* word = w.action("mnuForceWord");
        QAction* pad = w.action("mnuForceWordPad");
        QVERIFY(word->isEnabled() && pad->isEnabled());
        // Triggering Word, WordPad, Word, WordPad walks the pair through (true,false),
        // (true,true), (false,true), (false,false). Both settings and both check marks are
        // compared after each step.
        const std::vector<std::pair<QAction*, std::pair<bool, bool>>> steps = {
            {word, {true, false}}, {pad, {true, true}}, {word, {false, true}}, {pad, {false, false}}};
        for (const auto& [item, state] : steps) {
            item->trigger();
            QCOMPARE(w.settings().ForceWord, state.first);
            QCOMPARE(w.settings().ForceWordPad, state.second);
            QCOMPARE(word->isChecked(), state.first);
            QCOMPARE(pad->isChecked(), state.second);
        }
    }

#ifndef _WIN32
    // The Options menu offers what the program does here: LibreOffice Writer,
    // the desktop's default program, and the search for LibreOffice; it names
    // no Windows program.
    void optionsMenuNamesThisPlatformsPrograms() {
        PrintingHarness h;
        MainWindow& w = h.create();
        auto* options = w.findChild<QMenu*>("mnuOptionsMenu");
        QVERIFY(options);
        // Texts are read after UpdateMenuItems; hidden items and separators are skipped and the &
        // accelerator marks removed.
        w.UpdateMenuItems();
        QStringList texts;
        for (QAction* a : options->actions())
            if (a->isVisible() && !a->isSeparator()) texts << a->text().remove('&');
        // Each text is split on spaces, so only a whole word Word, WordPad or TextEdit fails the
        // test.
        for (const QString& t : texts)
            for (const char* windows : {"Word", "WordPad", "TextEdit"})
                QVERIFY2(!t.split(' ').contains(windows), qPrintable(t));
        QVERIFY2(texts.contains("Open in LibreOffice Writer"), qPrintable(texts.join('|')));
        QVERIFY2(texts.contains("Open in the Desktop's Default Program"), qPrintable(texts.join('|')));
        QVERIFY2(texts.contains("Find LibreOffice\u2026"), qPrintable(texts.join('|')));
        // The choices keep their settings: a settings file carries over.
        w.action("mnuForceWord")->trigger();
        QVERIFY(w.settings().ForceWord && !w.settings().ForceWordPad);
    }
#endif

    // Files are made under a disk folder whose opt/ and usr/lib/ are the two search folders. bars
    // lists the progress values reported, 50 for the first folder and 75 for the second, and
    // searched counts the folders actually searched.
    void findWord_data() {
        QTest::addColumn<QStringList>("files");  // below the fake disk
        QTest::addColumn<QString>("found");      // "" none
        QTest::addColumn<QList<int>>("bars");
        QTest::addColumn<int>("searched");     // folders searched
        QTest::addColumn<bool>("windowless");  // the program found shows no documents

        QTest::newRow("in the first folder")
            << QStringList{"opt/libreoffice7.6/program/soffice", "usr/lib/libreoffice/program/soffice"}
            << "opt/libreoffice7.6/program/soffice" << QList<int>{50} << 1 << false;
        // soffice.bin in the first folder is no match, so the second folder is searched too, where
        // SOFFICE matches in spite of its case.
        QTest::newRow("in the second folder, other case")
            << QStringList{"opt/other/program/soffice.bin", "usr/lib/libreoffice/program/SOFFICE"}
            << "usr/lib/libreoffice/program/SOFFICE" << QList<int>{50, 75} << 2 << false;
        QTest::newRow("found without its window")
            << QStringList{"opt/libreoffice7.6/program/soffice"} << "opt/libreoffice7.6/program/soffice"
            << QList<int>{50} << 1 << true;
        // A folder named soffice.exe and a file named office do not match, so both folders are
        // searched and nothing is found.
        QTest::newRow("nowhere") << QStringList{"opt/soffice.exe/readme", "usr/lib/x/office"} << ""
                                 << QList<int>{50, 75} << 2 << false;
    }

    void findWord() {
        QFETCH(QStringList, files);
        QFETCH(QString, found);
        QFETCH(QList<int>, bars);
        QFETCH(int, searched);
        QFETCH(bool, windowless);
        PrintingHarness h;
        h.word->windowless = windowless;
        MainWindow& w = h.create();
        const QString disk = h.dir.path() + "/disk";
        for (const QString& f : files) touch(disk, f);
        // searchFolders is replaced so the search runs inside the temporary disk instead of the
        // real one.
        h.word->searchFolders = {disk + "/opt/", disk + "/usr/lib/"};
        QList<int> seen;
        QStringList labels;
        // At each step the progress window must be visible and show that bar value, and the wait
        // cursor must be pushed exactly once.
        h.printing->onSearchStep = [&](int bar) {
            seen << bar;
            auto* progress = h.printing->progressWindow();
            QVERIFY(progress && progress->isVisible());
            QCOMPARE(progress->bar(), bar);
            labels << progress->label();
            QCOMPARE(h.fakes.cursor->depth, 1);
        };
        // Everything is checked right after trigger returns, so the search, its messages and its
        // clean-up all finish within the call.
        w.action("mnuFindWord")->trigger();
        QCOMPARE(seen, bars);
        for (const QString& l : labels)
            QCOMPARE(l, QStringLiteral("Please wait. Searching for LibreOffice."));
        // The search stops at the first folder that holds a match: one folder when it is in opt/,
        // two otherwise.
        QCOMPARE(h.word->searched.size(), searched);
        QCOMPARE(QString::fromStdString(w.settings().WordProgramPath),
                 found.isEmpty() ? QString() : disk + "/" + found);
        // What was found is said plainly: a program that shows the documents
        // is good news; none, or one that cannot show them, is a warning.
        const auto& messages = *h.fakes.messages;
        const QString path = disk + "/" + found;
        if (found.isEmpty()) {
            QCOMPARE(messages.warnings.size(), 1);
            QVERIFY(messages.warnings[0].startsWith("Did not find LibreOffice."));
            QVERIFY(messages.notes.isEmpty());
        } else if (windowless) {
            QCOMPARE(messages.warnings.size(), 1);
            QVERIFY(messages.warnings[0].contains("cannot show documents"));
            QVERIFY(messages.warnings[0].endsWith(path));
            QVERIFY(messages.notes.isEmpty());
        } else {
            QVERIFY(messages.warnings.isEmpty());
            QCOMPARE(messages.notes, QStringList{"Found LibreOffice. Documents will open in:\n" + path});
        }
        for (const QStringList& said : {messages.warnings, messages.notes})
            for (const QString& text : said) QVERIFY2(!text.contains("Word installation"), qPrintable(text));
        // After a find the item offers to forget it; after a miss it offers the search again.
        QCOMPARE(w.action("mnuFindWord")->text(),
                 found.isEmpty() ? "&Find LibreOffice\u2026" : "&Forget the LibreOffice Found");
        // The progress window is gone and the cursor depth is back to zero, whatever the outcome.
        QVERIFY(!h.printing->progressWindow());
        QCOMPARE(h.fakes.cursor->depth, 0);
    }

    // With a Word found, the item forgets it instead of searching.
    void findWordForgets() {
        PrintingHarness h;
        MainWindow& w = h.create();
        // A stored path turns the item into the forget item once UpdateMenuItems runs.
        w.userSettings().update([&](tessel::SettingsValues& v) { v.WordProgramPath = "/opt/libreoffice/program/soffice"; });
        w.UpdateMenuItems();
        QCOMPARE(w.action("mnuFindWord")->text(), QStringLiteral("&Forget the LibreOffice Found"));
        w.action("mnuFindWord")->trigger();
        QVERIFY(w.settings().WordProgramPath.empty());
        QCOMPARE(w.action("mnuFindWord")->text(), QStringLiteral("&Find LibreOffice\u2026"));
        // Forgetting only clears the path: no folder is searched and no warning is shown.
        QVERIFY(h.word->searched.isEmpty());
        QVERIFY(h.fakes.messages->warnings.isEmpty());
    }

    void searchForFile_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("found");
        // Names match whatever their case, and the result keeps the file's own case.
        QTest::newRow("any case") << QStringList{"Office16/bin/WinWord.EXE"} << "winword.exe"
                                  << "Office16/bin/WinWord.EXE";
        QTest::newRow("deep") << QStringList{"a/b/c/d/e/soffice", "a/b/readme"} << "soffice"
                              << "a/b/c/d/e/soffice";
        // A folder called soffice is searched into, not returned; the file inside it is the
        // result.
        QTest::newRow("a folder of that name is searched, not taken")
            << QStringList{"soffice/program/soffice"} << "soffice"
            << "soffice/program/soffice";
        // Only the exact name matches, so soffice.bin, soffice.exe and xsoffice are all passed
        // over.
        QTest::newRow("similar names")
            << QStringList{"p/soffice.bin", "p/soffice.exe", "p/xsoffice"} << "soffice"
            << "";
        // Folders whose names start with a dot are searched like any other.
        QTest::newRow("hidden folder") << QStringList{".local/lib/soffice"} << "soffice"
                                       << ".local/lib/soffice";
        // An empty tree gives an empty QString.
        QTest::newRow("empty") << QStringList{} << "soffice"
                               << "";
    }

    void searchForFile() {
        QFETCH(QStringList, files);
        QFETCH(QString, name);
        QFETCH(QString, found);
        QTemporaryDir dir;
        const QString root = dir.path() + "/root";
        QDir().mkpath(root);
        for (const QString& f : files) touch(root, f);
        // The root is passed with a trailing slash and a match comes back as root plus its
        // relative path.
        QCOMPARE(SearchForFile(root + "/", name), found.isEmpty() ? QString() : root + "/" + found);
    }

    // Links to folders are not followed (a link back up would never end);
    // a link to a file counts as the file.
    void searchForFileAndLinks() {
        QTemporaryDir dir;
        const QString root = dir.path() + "/root";
        touch(dir.path(), "elsewhere/soffice");
        QDir().mkpath(root + "/inner");
        QVERIFY(QFile::link(dir.path() + "/elsewhere", root + "/inner/linked"));
        QVERIFY(QFile::link(root, root + "/inner/loop"));
        // Neither linked folder is entered, so the soffice under elsewhere is not found.
        QCOMPARE(SearchForFile(root + "/", "soffice"), QString());
        QVERIFY(QFile::link(dir.path() + "/elsewhere/soffice", root + "/inner/soffice"));
        // A link to the file is returned under the link's own path, not its target's.
        QCOMPARE(SearchForFile(root + "/", "soffice"), root + "/inner/soffice");
    }

    void searchSkipsFoldersItCannotList() {
        QTemporaryDir dir;
        const QString root = dir.path() + "/root";
        touch(root, "locked/soffice");
        // Removing every right makes the folder unlistable for an ordinary user.
        QFile::setPermissions(root + "/locked", QFileDevice::Permissions());
        // When it can still be listed, the user has rights that pass over permissions, so rights
        // are restored and the test skipped.
        if (!QDir(root + "/locked").entryList(QDir::Files).isEmpty()) {
            QFile::setPermissions(root + "/locked",
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QSKIP("running with rights that read every folder");
        }
        // The unlistable folder is passed over without error and yields nothing.
        QCOMPARE(SearchForFile(root + "/", "soffice"), QString());
        // A readable folder beside it is still searched, so one failure does not end the search.
        touch(root, "open/soffice");
        QCOMPARE(SearchForFile(root + "/", "soffice"), root + "/open/soffice");
        // Rights are restored so the temporary folder and everything in it can be removed.
        QFile::setPermissions(root + "/locked",
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // Files are made under a root that DesktopWordProcessor treats as the file system's top; an
    // expected program starting with / lies under that root.
    void detectWord_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("detected");
        QTest::addColumn<QString>("program");  // below the root; "soffice" from the PATH
        QTest::newRow("nothing") << QStringList{} << false << "soffice";
        // The distribution's /usr/bin/soffice is preferred over its /usr/lib installation.
        QTest::newRow("distribution") << QStringList{"usr/lib/libreoffice/program/soffice", "usr/bin/soffice"}
                                      << true << "/usr/bin/soffice";
        // /usr/bin/lowriter wins over an /opt installation.
        QTest::newRow("lowriter before /opt")
            << QStringList{"opt/libreoffice7.6/program/soffice", "usr/bin/lowriter"} << true
            << "/usr/bin/lowriter";
        // Among /opt versions the highest one that holds a program wins: 24.2 over 7.6, while 24.8
        // has only a readme.
        QTest::newRow("newest /opt version first")
            << QStringList{"opt/libreoffice7.6/program/soffice", "opt/libreoffice24.2/program/soffice",
                           "opt/libreoffice24.8/readme"}
            << true << "/opt/libreoffice24.2/program/soffice";
        QTest::newRow("snap") << QStringList{"snap/bin/libreoffice"} << true << "/snap/bin/libreoffice";
        QTest::newRow("flatpak") << QStringList{"var/lib/flatpak/exports/bin/org.libreoffice.LibreOffice"}
                                 << true << "/var/lib/flatpak/exports/bin/org.libreoffice.LibreOffice";
        // A folder at usr/bin/soffice is not a program, so nothing is detected.
        QTest::newRow("a folder is not the program")
            << QStringList{"usr/bin/soffice/readme"} << false << "soffice";
        // /usr/local/bin and /opt folders not named libreoffice are not looked in, so the default
        // stays the bare soffice.
        QTest::newRow("elsewhere") << QStringList{"usr/local/bin/soffice", "opt/office/program/soffice"}
                                   << false << "soffice";
    }

    void detectWord() {
        QFETCH(QStringList, files);
        QFETCH(bool, detected);
        QFETCH(QString, program);
        QTemporaryDir dir;
        for (const QString& f : files) touch(dir.path(), f);
        DesktopWordProcessor word(dir.path());
        QCOMPARE(word.detectWord(), detected);
        // The root is prefixed only when the expected program starts with /; the bare soffice is
        // compared as it is.
        QCOMPARE(word.defaultWordProgram(), program.startsWith('/') ? dir.path() + program : program);
        // The search folders are opt/ and usr/lib/ under the root in every row, whether detection
        // succeeded or not.
        QCOMPARE(word.wordSearchFolders(), (QStringList{dir.path() + "/opt/", dir.path() + "/usr/lib/"}));
        QCOMPARE(word.wordFileName(), QStringLiteral("soffice"));
    }

    // The real launch: the program gets the document's name as its one
    // argument and runs in the document's folder; failures give the codes.
#ifndef _WIN32
    // LibreOffice installed without its window (no interface plug-in in its
    // program folder) would take the document and show nothing.
    void showsWindow_data() {
        QTest::addColumn<QStringList>("files");  // of the installation, below the test's root
        QTest::addColumn<QString>("program");    // relative to the root
        QTest::addColumn<bool>("shows");
        // core is the launcher and its binary. A gtk3 or generic interface plug-in in the program
        // folder means a window; with neither, the program shows nothing.
        const QStringList core{"lib/libreoffice/program/soffice", "lib/libreoffice/program/soffice.bin"};
        QTest::newRow("with its window")
            << (core + QStringList{"lib/libreoffice/program/libvclplug_gtk3lo.so"})
            << "lib/libreoffice/program/soffice" << true;
        QTest::newRow("only the X11 plug-in")
            << (core + QStringList{"lib/libreoffice/program/libvclplug_genlo.so"})
            << "lib/libreoffice/program/soffice" << true;
        QTest::newRow("headless") << core << "lib/libreoffice/program/soffice" << false;
        QTest::newRow("headless, through a link in bin") << core << "bin/soffice" << false;
        // A wrapper script, or a program of another name, counts as showing a window.
        QTest::newRow("a wrapper script")
            << QStringList{"snap/bin/libreoffice"} << "snap/bin/libreoffice" << true;
        QTest::newRow("not LibreOffice") << QStringList{"bin/winword"} << "bin/winword" << true;
    }

    void showsWindow() {
        QFETCH(QStringList, files);
        QFETCH(QString, program);
        QFETCH(bool, shows);
        QTemporaryDir dir;
        for (const QString& f : files) touch(dir.path(), f);
        // For the linked row, bin/soffice is made as a symbolic link to the launcher in the
        // program folder.
        if (program.startsWith("bin/soffice")) {
            QDir().mkpath(dir.filePath("bin"));
            QVERIFY(QFile::link(dir.filePath("lib/libreoffice/program/soffice"), dir.filePath(program)));
        }
        DesktopWordProcessor word(dir.path());
        QCOMPARE(word.showsWindow(dir.filePath(program)), shows);
    }
#endif

    void startWord() {
        QTemporaryDir dir;
        const QString folder = dir.path() + "/Tessel_19/";
        QDir().mkpath(folder);
        const QString script = dir.path() + "/fakeoffice";
        // The script writes its working folder, first argument and argument count, separated by |,
        // to started.txt in that working folder.
        touch(dir.path(), "fakeoffice",
              "#!/bin/sh\nprintf '%s|%s|%s' \"$PWD\" \"$1\" \"$#\" > \"$PWD/started.txt\"\n");
        DesktopWordProcessor word(dir.path());
        // Written without execute rights, the script gives kShellAccessDenied.
        QCOMPARE(word.startWord(script, "send_temp.rtf", folder), tessel::platform::kShellAccessDenied);
        QFile::setPermissions(script,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // A missing working folder, or a program in a missing folder, gives kShellPathNotFound; a
        // missing program in an existing folder, or a bare name not on the PATH, gives
        // kShellFileNotFound.
        QCOMPARE(word.startWord(script, "send_temp.rtf", dir.path() + "/missing/"),
                 tessel::platform::kShellPathNotFound);
        QCOMPARE(word.startWord(dir.path() + "/nothing/soffice", "send_temp.rtf", folder),
                 tessel::platform::kShellPathNotFound);
        QCOMPARE(word.startWord(dir.path() + "/soffice", "send_temp.rtf", folder),
                 tessel::platform::kShellFileNotFound);
        QCOMPARE(word.startWord("tessel19-no-such-program", "send_temp.rtf", folder),
                 tessel::platform::kShellFileNotFound);

        // Results above 32 mean a start. The name with spaces must arrive as a single argument,
        // hence the expected count of 1.
        QVERIFY(word.startWord(script, "send temp 1.rtf", folder) > 32);
        const QString started = folder + "started.txt";
        // The script runs on its own, so the test waits up to ten seconds for it to write.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(started).size() > 0, 10000);
        QFile f(started);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The working folder is compared with the canonical path of folder, which resolves any
        // links in the temporary path.
        QCOMPARE(QString::fromUtf8(f.readAll()),
                 QDir(folder).canonicalPath() + QStringLiteral("|send temp 1.rtf|1"));
    }

    void pdfWithoutLibreOffice() {
        QTemporaryDir dir;
        // An empty root holds no LibreOffice, so conversion is unavailable and convertToPdf fails
        // with a message and writes no file.
        DesktopWordProcessor word(dir.path());
        QVERIFY(!word.canConvertToPdf());
        touch(dir.path(), "doc.rtf", "{\\rtf1 x}");
        const auto result = word.convertToPdf(dir.path() + "/doc.rtf", dir.path() + "/doc.pdf");
        QVERIFY(!result.ok);
        QVERIFY(result.message.contains("LibreOffice is not installed"));
        QVERIFY(!QFileInfo::exists(dir.path() + "/doc.pdf"));
    }

    // Export PDF's converter ends with its job: what it left running is
    // ended, and its run folder (with LibreOffice's temporary files) is gone.
    void pdfConverterEndsWithItsJob() {
        QTemporaryDir dir;
        const std::filesystem::path root = dir.path().toStdString();
        std::filesystem::create_directories(root / "usr" / "bin");
        std::filesystem::create_directories(root / "pids");
        // The converter script is written as usr/bin/soffice under the root, with its process
        // records kept under pids; FakeConverterEnd::Convert makes it produce a PDF.
        tessel::test::WriteFakeConverter(root / "usr" / "bin" / "soffice", root / "pids",
                                         tessel::test::FakeConverterEnd::Convert);
        DesktopWordProcessor word(dir.path());
        QVERIFY(word.canConvertToPdf());
        touch(dir.path(), "Tessel_19/send_temp.rtf", "{\\rtf1 x}");
        int waits = 0;
        const auto result = word.convertToPdf(dir.path() + "/Tessel_19/send_temp.rtf", dir.path() + "/out.pdf", {},
                                              [&] { ++waits; });
        QVERIFY2(result.ok, qPrintable(result.message));
        QFile f(dir.path() + "/out.pdf");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(5) == "%PDF-");
        // The converter recorded three processes, and none is still running once convertToPdf has
        // returned.
        const std::vector<pid_t> pids = tessel::test::FakeConverterProcesses(root / "pids", std::chrono::seconds(0));
        QCOMPARE(pids.size(), size_t(3));
        for (pid_t p : pids) QVERIFY(!tessel::test::ProcessRuns(p));
        // The first line of the tmpdir record names the temporary folder the converter was given.
        // Its parent starts with tessel19-pdf- and must be deleted.
        const std::string said = tessel::test::ReadBytes(root / "pids" / "tmpdir");
        const std::filesystem::path tmpdir = said.substr(0, said.find('\n'));
        QVERIFY(tmpdir.parent_path().filename().string().rfind("tessel19-pdf-", 0) == 0);
        QVERIFY(!std::filesystem::exists(tmpdir.parent_path()));
    }

    void pdfWithLibreOffice() {
        // Default-constructed on the real system and detected there; the test is skipped where
        // LibreOffice cannot be found.
        DesktopWordProcessor word;
        word.detectWord();
        if (!word.canConvertToPdf()) QSKIP("LibreOffice is not installed");
        QTemporaryDir dir;
        touch(dir.path(), "Tessel_19/send_temp.rtf",
              "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\r\n\\pard\\f0\\fs20 Page one\\par\r\n\\page Page "
              "two\\par\r\n}\r\n");
        // A name with a space and an ampersand, in a folder already holding a file of that name,
        // checks both the quoting and that the old file is replaced.
        const QString pdf = dir.path() + "/out/Smith & Jones.pdf";
        QDir().mkpath(dir.path() + "/out");
        touch(dir.path(), "out/Smith & Jones.pdf", "old");  // replaced
        const auto result = word.convertToPdf(dir.path() + "/Tessel_19/send_temp.rtf", pdf);
        QVERIFY2(result.ok, qPrintable(result.message));
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(5) == "%PDF-");
        // Nothing is left beside the document.
        QCOMPARE(QDir(dir.path() + "/Tessel_19").entryList(QDir::Files), QStringList{"send_temp.rtf"});

        // A destination folder that does not exist fails with a non-empty message.
        const auto missing =
            word.convertToPdf(dir.path() + "/Tessel_19/send_temp.rtf", dir.path() + "/no/x.pdf");
        QVERIFY(!missing.ok);
        QVERIFY(!missing.message.isEmpty());
    }
};

// QTEST_MAIN supplies main with the application object the widgets need; the moc include adds the
// meta-object code for the Q_OBJECT class defined in this file.
QTEST_MAIN(WordProcessorTest)
#include "WordProcessorTest.moc"

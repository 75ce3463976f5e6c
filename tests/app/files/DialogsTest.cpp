/*
 * Drives the program's small dialogs and help helpers through Qt Test and checks what each one
 * shows and returns. Most cases build a dialog, press keys or click its buttons, then compare its
 * result and value. The file and shell helpers get fake objects instead of real file dialogs and a
 * real desktop. Those fakes record every call, so the tests can check which warnings, folders and
 * targets were asked for, and in what order. The last cases read the help pages and manual
 * installed beside the test program.
 */
#include <QMessageBox>
#include <QTimer>
#include <QApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>
#include <filesystem>

#include "TestFiles.h"
#include "answers/Answers.h"
#include "answers/Lines.h"
#include "errors/ErrorReport.h"
#include "app/AboutBx.h"
#include "review/FindingKinds.h"
#include "app/HelpWindow.h"
#include "app/ShrinkFontDlg.h"
#include "app/SmallDialogs.h"
#include "app/SpouseReturnDlg.h"
#include "app/WindowScale.h"
#include "platform/Fakes.h"
#include "platform/FileDialogs.h"
#include "platform/Shell.h"
#include "ui_AboutBx.h"
#include "ui_ShrinkFontDlg.h"
#include "ui_SpouseReturnDlg.h"
#include "ui_WindowScale.h"

using namespace tessel;
using namespace tessel::app;
using tessel::platform::FakeFileDialogs;
using tessel::platform::FakeShell;
using tessel::test::TempFolder;
namespace fs = std::filesystem;

void DialogsTest::windowScaleShowsAndReturnsTheSlider() {
    {
        // Opened at 0.9, the label reads 90%; the End key moves the slider to its top, 200%, so Ok
        // returns 2.0.
        TfrmWindowScale dialog(0.9);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QString("Set Window Magnification"));
        QCOMPARE(dialog.ui()->lblValue->text(), QString("90%"));
        dialog.ui()->TrackBar1->setFocus();
        QTest::keyClick(dialog.ui()->TrackBar1, Qt::Key_End);
        QCOMPARE(dialog.ui()->lblValue->text(), QString("200%"));
        QTest::mouseClick(dialog.ui()->btnOk, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.value(), 2.0);
    }
    {
        // Home moves the slider to its lowest stop, so value() tracks the slider before any button
        // is pressed. Cancel still returns the moved value from value(); only result() shows that
        // the dialog was rejected.
        TfrmWindowScale dialog(1.0);
        dialog.show();
        QCOMPARE(dialog.ui()->lblValue->text(), QString("100%"));
        // Below half size the page cannot be read: the slider stops there.
        QTest::keyClick(dialog.ui()->TrackBar1, Qt::Key_Home);
        QCOMPARE(dialog.ui()->lblValue->text(), QString("50%"));
        QCOMPARE(dialog.value(), 0.5);
        QTest::mouseClick(dialog.ui()->btnCancel, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
    // A value that the slider cannot show exactly is kept when it is not moved.
    TfrmWindowScale dialog(0.955);
    // The dialog is never shown or touched here, so value() hands back the constructor's 0.955
    // rather than a value snapped to a slider step.
    QCOMPARE(dialog.value(), 0.955);
}

void DialogsTest::windowScaleGeometry() {
    // The panel's height comes from the page table; a page it does not list,
    // or no page at all, gets the height of the tallest form page.
    tessel::PageFacts facts;
    // Only page 2 is listed, with height 2000, so page 17 and the page -1 both fall back to 2500.
    facts.add(2, {2000, 0});
    QCOMPARE(PageHeightFor(facts, 2), 2000);
    QCOMPARE(PageHeightFor(facts, 17), 2500);
    QCOMPARE(PageHeightFor(facts, -1), 2500);
    // Width adds the left part, the page width times the scale, and a fixed 24: 330 + 1000 × 1.5 +
    // 24.
    const MagnifiedWindow w = MagnifiedWindowFor(330, 1000, PageHeightFor(facts, 2), 1.5);
    QVERIFY(qFuzzyCompare(w.pagePanelHeight, 3300.0));
    QCOMPARE(w.windowWidth, 330 + 1500 + 24);
    // 1001 × 0.9 = 900.9; the width keeps only the whole 900, so the total is 140 + 900 + 24 =
    // 1064.
    QCOMPARE(MagnifiedWindowFor(140, 1001, 2350, 0.9).windowWidth, 140 + 900 + 24);  // 900.9 truncated
}

void DialogsTest::shrinkFontSelectsAndReturnsTheAmount() {
    FakeShell shell;
    // Each pair is a starting amount and the list text expected to be selected. The amounts 0, 1.5
    // and 3 are listed exactly, while 0.7 is not listed and still selects "0.5".
    const std::pair<double, QString> starts[] = {{0, "0.0"}, {1.5, "1.5"}, {3, "3.0"}, {0.7, "0.5"}};
    for (const auto& [amount, selected] : starts) {
        TfrmShrinkFont dialog(amount, shell, "/help");
        QVERIFY(dialog.ui()->ListBox1->currentItem());
        QCOMPARE(dialog.ui()->ListBox1->currentItem()->text(), selected);
    }
    // Off the list: nothing selected, and Ok keeps the amount.
    for (double amount : {5.0, -1.0}) {
        // An amount outside the list leaves currentRow at -1, and value() still reports the amount
        // passed in.
        TfrmShrinkFont dialog(amount, shell, "/help");
        QCOMPARE(dialog.ui()->ListBox1->currentRow(), -1);
        QCOMPARE(dialog.value(), amount);
    }

    TfrmShrinkFont dialog(1.5, shell, "/help");
    QCOMPARE(dialog.windowTitle(), QString("Shrink Font Amount"));
    dialog.show();
    QListWidget* list = dialog.ui()->ListBox1;
    // The rows step by 0.5 from "0.0", so row 4 is "2.0"; clicking it changes value() at once,
    // before Ok.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(4)).center());
    QCOMPARE(list->currentItem()->text(), QString("2.0"));
    QCOMPARE(dialog.value(), 2.0);
    QTest::mouseClick(dialog.ui()->btnCancel, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));

    // Row 5 is "2.5". Picking it and pressing Ok accepts, and the shell is never called, because
    // only the Help button reaches it.
    TfrmShrinkFont ok(0, shell, "/help");
    ok.show();
    QTest::mouseClick(ok.ui()->ListBox1->viewport(), Qt::LeftButton, {},
                      ok.ui()->ListBox1->visualItemRect(ok.ui()->ListBox1->item(5)).center());
    QTest::mouseClick(ok.ui()->btnOk, Qt::LeftButton);
    QCOMPARE(ok.result(), int(QDialog::Accepted));
    QCOMPARE(ok.value(), 2.5);
    QVERIFY(shell.calls.empty());
}

void DialogsTest::shrinkFontHelpOpensTheInstalledPage() {
    TempFolder dir;
    fs::create_directories(dir.path() / "help" / "options_menu");
    tessel::test::WriteBytes(dir.path() / "help" / "options_menu" / "shrink_fonts.htm", "<html></html>");
    FakeShell shell;
    // HelpFolder turns the temp folder into the help root, and the dialog adds
    // "options_menu/shrink_fonts.htm" to it for the one shell target.
    TfrmShrinkFont dialog(0, shell, HelpFolder(dir.str()));
    dialog.show();
    QTest::mouseClick(dialog.ui()->btnHelp, Qt::LeftButton);
    QCOMPARE(shell.calls.size(), size_t(1));
    QCOMPARE(shell.calls[0].target, dir.str("help/options_menu/shrink_fonts.htm"));
    QVERIFY(dialog.isVisible());  // the help does not close the dialog
}

void DialogsTest::aboutBox() {
    // The caption comes from a free function, and the window title must match it exactly.
    QCOMPARE(AboutCaption(), std::string("About Tessel_19 - Version 23.09"));
    TfrmAboutDlg about;
    QCOMPARE(about.windowTitle(), QString("About Tessel_19 - Version 23.09"));
    // Equal minimum and maximum sizes mean the box cannot be resized from its 500 by 500 size.
    QCOMPARE(about.size(), QSize(500, 500));
    QCOMPARE(about.minimumSize(), about.maximumSize());
    QVERIFY(!about.ui()->Image1->pixmap().isNull());
    QCOMPARE(about.ui()->Image1->pixmap().height(), 249);
    // The picture starts invisible. Showing the box starts a 3000 ms fade to full opacity, and the
    // wait only checks that the fade has begun within 2000 ms.
    QCOMPARE(about.imageOpacity()->opacity(), 0.0);
    about.show();
    QCOMPARE(about.FloatAnimation1->state(), QAbstractAnimation::Running);
    QCOMPARE(about.FloatAnimation1->duration(), 3000);
    QCOMPARE(about.FloatAnimation1->endValue().toDouble(), 1.0);
    QTRY_VERIFY_WITH_TIMEOUT(about.imageOpacity()->opacity() > 0.0, 2000);
    // The picture is really drawn, not blank.
    const QImage picture = AboutPicture(64).toImage();
    QVERIFY(picture.pixelColor(32, 32).alpha() > 0);
    QCOMPARE(picture.pixelColor(0, 0).alpha(), 0);
}

// InsertToday acts on whatever widget has focus. It returns true only after writing the date into
// a single-line edit, and leaves any other widget as it was.
void DialogsTest::insertTodayOnlyInSingleLineEdits() {
    const QDate day(2020, 3, 15);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new QLineEdit("old");
    auto* check = new QCheckBox("box");
    auto* memo = new QPlainTextEdit("old");
    layout->addWidget(edit);
    layout->addWidget(check);
    layout->addWidget(memo);
    window.show();
    // Focus only works once the window is active, so the test waits for it before calling
    // setFocus.
    QVERIFY(QTest::qWaitForWindowActive(&window));

    check->setFocus();
    QVERIFY(!InsertToday(QApplication::focusWidget(), day));
    QCOMPARE(check->text(), QString("box"));
    memo->setFocus();
    QVERIFY(!InsertToday(QApplication::focusWidget(), day));
    QCOMPARE(memo->toPlainText(), QString("old"));
    edit->setFocus();
    QVERIFY(InsertToday(QApplication::focusWidget(), day));
    // The edit's "old" is gone: the date replaces the text rather than being added to it. The
    // month and day carry no leading zeros.
    QCOMPARE(edit->text(), QString("3/15/2020"));
    // With no focused widget there is nothing to write into, so the call returns false.
    QVERIFY(!InsertToday(nullptr, day));
    QCOMPARE(ShortDate(QDate(2019, 12, 1)), QString("12/1/2019"));
}

void DialogsTest::deleteTempsKeepsAndReportsReadOnlyFiles() {
    TempFolder dir;
    // The names test the mask: "send_temp2.RTF" differs only by case, and "other.rtf" does not
    // match the mask at all.
    for (const char* name :
         {"send_temp.rtf", "send_temp1.rtf", "send_temp2.RTF", "send_temp3.rtf", "other.rtf"})
        tessel::test::WriteBytes(dir.path() / name, "{\\rtf1}");
    // Removing the owner's write permission makes send_temp3.rtf the one file that DeleteTemps
    // must keep and report.
    fs::permissions(dir.path() / "send_temp3.rtf", fs::perms::owner_read | fs::perms::group_read);
    FakeFileDialogs dialogs;

    DeleteTemps(dir.str(), "send_temp*.rtf", dialogs);

    for (const char* gone : {"send_temp.rtf", "send_temp1.rtf", "send_temp2.RTF"})
        QVERIFY2(!fs::exists(dir.path() / gone), gone);
    QVERIFY(fs::exists(dir.path() / "send_temp3.rtf"));
    QVERIFY(fs::exists(dir.path() / "other.rtf"));
    // Only the kept file produces a warning, and it is named without its folder.
    const auto warnings = dialogs.callsOf("warning");
    QCOMPARE(warnings.size(), size_t(1));
    QCOMPARE(warnings[0].text, std::string("Unable to delete send_temp3.rtf"));

    // A folder that does not exist has nothing to delete.
    DeleteTemps(dir.str("missing"), "send_temp*.rtf", dialogs);
    // The count is still 1, so a missing folder adds no dialog call at all.
    QCOMPARE(dialogs.calls.size(), size_t(1));
}

// Each row is a file name, a mask and whether they match: matching ignores case, "*" takes any run
// of characters including none, and "?" takes exactly one.
void DialogsTest::masks_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("matches");
    QTest::newRow("plain") << "send_temp.rtf"
                           << "send_temp*.rtf" << true;
    QTest::newRow("number") << "send_temp512.rtf"
                            << "send_temp*.rtf" << true;
    QTest::newRow("case") << "SEND_TEMP1.Rtf"
                          << "send_temp*.rtf" << true;
    // The extension must end where the mask ends, so the extra "x" in "rtfx" fails the match.
    QTest::newRow("other extension") << "send_temp1.rtfx"
                                     << "send_temp*.rtf" << false;
    QTest::newRow("other name") << "send.rtf"
                                << "send_temp*.rtf" << false;
    QTest::newRow("question mark") << "a1.rtf"
                                   << "a?.rtf" << true;
    // The star must reach past the first ".rtf" so the last ".rtf" can match the end of the name.
    QTest::newRow("star backtracks") << "a.rtf.rtf"
                                     << "*.rtf" << true;
}

void DialogsTest::masks() {
    QFETCH(QString, name);
    QFETCH(QString, mask);
    QFETCH(bool, matches);
    QCOMPARE(MatchesMask(name.toStdString(), mask.toStdString()), matches);
}

void DialogsTest::defaultFileLocations() {
    SettingsValues s;
    s.ClientFolder = "/c";
    s.LastYearFolder = "/l";
    s.TempFolder = "/t";
    FakeFileDialogs dialogs;
    // The answers are used in call order, one per folder dialog; std::nullopt stands for the user
    // cancelling.
    dialogs.fileAnswers = {std::string("/new/c"), std::string("/new/l"), std::nullopt};
    // Indexes 0, 1 and 2 choose the client, last-year and temp folders. A cancelled choice returns
    // false and leaves that setting untouched, as TempFolder shows.
    QVERIFY(DefaultFileLocation(0, s, dialogs));
    QVERIFY(DefaultFileLocation(1, s, dialogs));
    QVERIFY(!DefaultFileLocation(2, s, dialogs));
    QCOMPARE(s.ClientFolder, std::string("/new/c"));
    QCOMPARE(s.LastYearFolder, std::string("/new/l"));
    QCOMPARE(s.TempFolder, std::string("/t"));
    // Each dialog opens at the folder currently set for its choice, and every call is recorded
    // even when the user cancels.
    const auto calls = dialogs.callsOf("folder");
    QCOMPARE(calls.size(), size_t(3));
    QCOMPARE(calls[0].options.title, std::string("Select client file folder (rf9)"));
    QCOMPARE(calls[0].options.initialDir, std::string("/c"));
    QCOMPARE(calls[1].options.title, std::string("Select last year's client file folder."));
    QCOMPARE(calls[2].options.title, std::string("Select temporary send to word processor folder (RTF)"));
    QCOMPARE(calls[2].options.initialDir, std::string("/t"));
}

void DialogsTest::helpAndManualOpenThroughTheShell() {
    TempFolder program;
    const std::string folder = program.str() + "/";
    FakeShell shell;
    FakeFileDialogs dialogs;

    // The manual is missing: the reason, and which file.
    const std::string manual = folder + "tessel_19.pdf";
    // The manual is opened by its bare name with the program folder as the working folder. The
    // warning, however, names the full path.
    ManualClick(shell, dialogs, folder);
    QCOMPARE(shell.calls.at(0).target, std::string("tessel_19.pdf"));
    QCOMPARE(shell.calls.at(0).workingFolder, folder);
    // Each warning is the shell's reason, a blank line, and then the target that failed.
    QCOMPARE(dialogs.callsOf("warning").at(0).text, "The specified file was not found.\n\n" + manual);

    // There, but nothing opens PDF files; then there and opened.
    tessel::test::WriteBytes(program.path() / "tessel_19.pdf", "%PDF-1.4");
    shell.result = platform::kShellNoAssociation;
    ManualClick(shell, dialogs, folder);
    QCOMPARE(dialogs.callsOf("warning").at(1).text,
             "There is no application associated with the given filename extension.\n\n" + manual);
    shell.result = platform::kShellOpened;
    ManualClick(shell, dialogs, folder);
    // Once the shell reports success, no third warning is added.
    QCOMPARE(dialogs.callsOf("warning").size(), size_t(2));

    // A help page that is missing is named too.
    TableofContentsClick(shell, dialogs, folder);
    TutorialClick(shell, dialogs, folder);
    // Shell calls 0 to 2 are the three manual clicks, so the contents page and the tutorial are
    // calls 3 and 4. Both are opened by full path.
    QCOMPARE(shell.calls.at(3).target, folder + "help/default.htm");
    QCOMPARE(shell.calls.at(4).target, folder + "help/basic_info/tutorial.htm");
    QCOMPARE(dialogs.callsOf("warning").size(), size_t(4));
    QCOMPARE(dialogs.callsOf("warning").at(2).text,
             "The specified path was not found.\n\n" + folder + "help/default.htm");
    // No program to show a page that is there.
    fs::create_directories(program.path() / "help");
    tessel::test::WriteBytes(program.path() / "help" / "default.htm", "<html></html>");
    shell.result = platform::kShellNoAssociation;
    TableofContentsClick(shell, dialogs, folder);
    // Warnings 2 and 3 came from the missing contents and tutorial pages, so this no-association
    // warning is number 4.
    QCOMPARE(dialogs.callsOf("warning").at(4).text,
             "There is no application associated with the given filename extension.\n\n" + folder +
                 "help/default.htm");
    shell.result = platform::kShellOpened;

    // PDF Resources starts in a folder that holds a PDF: the publications
    // when there are any, else the manual's folder (the program's).
    const std::string pdf = folder + "PDF";
    fs::create_directories(program.path() / "PDF");
    // The first PDFClick gets a cancel and the second gets a chosen file.
    dialogs.fileAnswers = {std::nullopt, program.str("PDF/p709.pdf")};
    // The PDF folder exists but holds no PDF yet, so the dialog starts in the program folder,
    // which holds the manual. The cancel means nothing is opened, so there are still six shell
    // calls.
    PDFClick(shell, dialogs, folder, pdf, folder + "Files");
    QCOMPARE(shell.calls.size(), size_t(6));  // cancelled: nothing opened
    auto open = dialogs.callsOf("open").at(0).options;
    QCOMPARE(open.title, std::string("Open IRS Publication"));
    QCOMPARE(open.fileName, std::string("*.PDF"));
    QCOMPARE(open.initialDir, folder);
    QCOMPARE(open.defaultExt, std::string("PDF"));
    // Once the publications folder holds a PDF, the open dialog starts there, written with a
    // trailing separator.
    tessel::test::WriteBytes(program.path() / "PDF" / "p709.PDF", "%PDF-1.4");
    PDFClick(shell, dialogs, folder, pdf, folder + "Files");
    QCOMPARE(dialogs.callsOf("open").at(1).options.initialDir, pdf + "/");
    QCOMPARE(shell.calls.size(), size_t(7));
    // The chosen name differs in case from the file written, and the expected result is a
    // file-not-found warning for the chosen path.
    QCOMPARE(dialogs.callsOf("warning").at(5).text,
             "The specified file was not found.\n\n" + program.str("PDF/p709.pdf"));

    // Nothing anywhere: said, with the folders looked in, and no dialog.
    TempFolder empty;
    const size_t opens = dialogs.callsOf("open").size();
    // Neither folder holds a PDF, so no open dialog is shown; the count of open calls is
    // unchanged.
    PDFClick(shell, dialogs, empty.str(), empty.str("PDF"), empty.str("Files"));
    QCOMPARE(dialogs.callsOf("open").size(), opens);
    // The last warning says that no PDF documents were found and names the folder that was
    // searched.
    const std::string said = dialogs.callsOf("warning").back().text;
    QVERIFY(said.find("no PDF documents") != std::string::npos);
    QVERIFY(said.find(empty.str("PDF")) != std::string::npos);

    // None of these result codes maps to any warning text.
    for (int code : {0, 1, 4, 33, 42}) QVERIFY(platform::ShellResultText(code).empty());
}

void DialogsTest::desktopShellReportsMissingFilesAndFolders() {
    TempFolder dir;
    platform::DesktopShell shell;
    // A bare name resolved in an existing folder is reported as a missing file.
    QCOMPARE(shell.open("tessel_19.pdf", dir.str()), platform::kShellFileNotFound);
    // A path whose folders are missing is reported as a missing path instead.
    QCOMPARE(shell.open(dir.str("no/such/folder/tessel_19.pdf")), platform::kShellPathNotFound);
    // A page at a section is looked for as the file it is.
    QCOMPARE(shell.open(
                 QUrl::fromLocalFile(QString::fromStdString(dir.str("pages.htm"))).toString().toStdString() +
                 "#page2"),
             platform::kShellFileNotFound);
    QVERIFY(platform::IsWebAddress("https://example.org/help"));
    QVERIFY(!platform::IsWebAddress("/usr/share/tessel19/help/default.htm"));
    // A drive letter followed by a colon is not taken for a web address.
    QVERIFY(!platform::IsWebAddress("C:\\Harrow\\help.htm"));
}

// Each row is a key to press and the index that choose() should return for it: 0 is the default
// button, 2 the escape button.
void DialogsTest::qtQuestionWithButtons_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("chosen");
    QTest::newRow("Enter: the default") << int(Qt::Key_Return) << 0;
    QTest::newRow("Escape: the escape button") << int(Qt::Key_Escape) << 2;
}

// The lock and recovery questions: their buttons in order, Enter choosing
// the safe default (opening read-only) and Escape the escape button.
void DialogsTest::qtQuestionWithButtons() {
    QFETCH(int, key);
    QFETCH(int, chosen);
    // The real Qt dialogs are used here, so the timer below presses the key on the modal box
    // itself.
    platform::QtFileDialogs dialogs;
    QStringList shown;
    QString focused;
    // The zero-time timer fires once the event loop inside choose() is running. QTRY_VERIFY then
    // waits until the message box is the active modal widget before reading its buttons.
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        for (QAbstractButton* b : box->buttons()) shown << b->text();
        if (auto* d = box->defaultButton()) focused = d->text();
        QTest::keyClick(box, static_cast<Qt::Key>(key));
    });
    // The arguments after the labels are the indexes of the default button (0) and the escape
    // button (2).
    const int answer = dialogs.choose("smith.rf9 is locked", {"Open Read-Only", "Take Over the Lock", "Cancel"}, 0, 2);
    QCOMPARE(answer, chosen);
    // The button texts are sorted before comparing, because QMessageBox may arrange the buttons in
    // its own order.
    shown.sort();
    QCOMPARE(shown, (QStringList{"Cancel", "Open Read-Only", "Take Over the Lock"}));
    QCOMPARE(focused, QStringLiteral("Open Read-Only"));
}

void DialogsTest::qtFileDialogFilters() {
    // The filter text alternates description and pattern, separated by "|". Each pattern gets its
    // other-case form, so "*.rf9" also matches "*.RF9".
    QCOMPARE(platform::QtNameFilters("Tessel_19 Files|*.rf9"), QStringList{"Tessel_19 Files (*.rf9 *.RF9)"});
    QCOMPARE(platform::QtNameFilters("Tessel_18 Files|*.RF8"), QStringList{"Tessel_18 Files (*.RF8 *.rf8)"});
    // Patterns joined by ";" become a space-separated list, each with its case twin. A bare "*"
    // has no letters and so gets no twin.
    QCOMPARE(platform::QtNameFilters("A|*.a;*.b|B|*"), (QStringList{"A (*.a *.A *.b *.B)", "B (*)"}));
    QVERIFY(platform::QtNameFilters("").isEmpty());
}

// Without a program on the desktop for web pages, help opens in the
// program's own window, where links, Back and Forward work and "Open in
// Browser" tries the desktop again.
void DialogsTest::helpOpensInItsOwnWindowWhenTheDesktopCannot() {
    TempFolder program;
    const std::string folder = program.str() + "/";
    fs::create_directories(program.path() / "help" / "basic_info");
    tessel::test::WriteBytes(program.path() / "help" / "default.htm",
                             "<html><head><title>Contents</title><link rel=\"stylesheet\" href=\"help.css\"></head>"
                             "<body><h1>Help</h1><p><a href=\"basic_info/pages.htm\">Pages</a></p></body></html>");
    tessel::test::WriteBytes(program.path() / "help" / "help.css", "h1 { color: #1e4f8f; }\n");
    tessel::test::WriteBytes(program.path() / "help" / "basic_info" / "pages.htm",
                             "<html><head><title>The pages</title></head><body><p>Top</p>"
                             "<table><tr id=\"page2\"><td>Page 2</td></tr></table></body></html>");
    FakeShell shell;
    // No-association makes every desktop open fail, which sends help to the program's own window.
    shell.result = platform::kShellNoAssociation;
    FakeFileDialogs dialogs;
    QWidget owner;

    TableofContentsClick(shell, dialogs, folder, &owner);
    // Falling back to the help window is not an error, so no warning is shown.
    QVERIFY(dialogs.callsOf("warning").empty());
    HelpWindow* help = FindHelpWindow(&owner);
    QVERIFY(help && help->isVisible());
    // The window loads the file path given to the shell and takes its title from the page's
    // <title>.
    QCOMPARE(help->browser()->source().toLocalFile(), QString::fromStdString(folder + "help/default.htm"));
    QCOMPARE(help->windowTitle(), QStringLiteral("Contents"));
    QVERIFY(!help->backButton()->isEnabled());
    // In the help pages' own style.
    const QTextBlock heading = help->browser()->document()->findBlock(0);
    QCOMPARE(heading.text(), QStringLiteral("Help"));
    QCOMPARE(heading.charFormat().foreground().color(), QColor(0x1e, 0x4f, 0x8f));

    // The link, as the keyboard follows it.
    help->browser()->setFocus();
    // Tab moves focus to the only link and Return follows it. That enables Back, since there is
    // now a page to go back to.
    QTest::keyClick(help->browser(), Qt::Key_Tab);
    QTest::keyClick(help->browser(), Qt::Key_Return);
    QCOMPARE(help->browser()->source().fileName(), QStringLiteral("pages.htm"));
    QVERIFY(help->backButton()->isEnabled());
    QTest::mouseClick(help->backButton(), Qt::LeftButton);
    QCOMPARE(help->browser()->source().fileName(), QStringLiteral("default.htm"));
    QTest::mouseClick(help->forwardButton(), Qt::LeftButton);
    QCOMPARE(help->browser()->source().fileName(), QStringLiteral("pages.htm"));

    // "Open in Browser" asks the desktop again and says when it cannot.
    const size_t before = shell.calls.size();
    // The button tries the desktop once more with the current page. It fails again, so the
    // no-association warning appears, and it is the first warning of this test.
    QTest::mouseClick(help->openInBrowserButton(), Qt::LeftButton);
    QCOMPARE(shell.calls.size(), before + 1);
    QVERIFY(QString::fromStdString(shell.calls.back().target).endsWith("help/basic_info/pages.htm"));
    QCOMPARE(dialogs.callsOf("warning").size(), size_t(1));

    // Help on a page goes to its section: the desktop is asked for the page
    // with its section, and the window of the program opens there.
    PageHelpClick(shell, dialogs, folder, 2, &owner);
    QCOMPARE(shell.calls.back().target,
             QUrl::fromLocalFile(QString::fromStdString(folder + "help/basic_info/pages.htm"))
                     .toString()
                     .toStdString() +
                 "#page2");
    // The same window is reused rather than opening a second one, and it scrolls to the page2
    // section.
    QCOMPARE(FindHelpWindow(&owner), help);  // one window, raised again
    QCOMPARE(help->browser()->source().fragment(), QStringLiteral("page2"));
}

// Help on a page finds its section in the installed help, for every page.
void DialogsTest::everyPageHasItsHelpSection() {
    const QDir help(QCoreApplication::applicationDirPath() + "/help");
    // The list holds -1 and pages 1 to 16, 19 and 20. Each topic's page must open in the installed
    // help folder.
    for (int page : {-1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 19, 20}) {
        const HelpTopic topic = PageHelpTopic(page);
        QFile file(help.filePath(QString::fromStdString(topic.page)));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        // A topic with no section needs only its page file to exist.
        if (topic.section.empty()) continue;
        const QString html = QString::fromUtf8(file.readAll());
        QVERIFY2(html.contains("id=\"" + QString::fromStdString(topic.section) + "\""),
                 qPrintable(QStringLiteral("page %1: no section %2 in %3")
                                .arg(page)
                                .arg(QString::fromStdString(topic.section), file.fileName())));
    }
    QCOMPARE(PageHelpTopic(1).section, std::string("page1"));
    QCOMPARE(PageHelpTopic(19).page, std::string("basic_info/worksheet.htm"));
    QCOMPARE(PageHelpTopic(20).page, std::string("basic_info/donees.htm"));

    // Every line of those pages, and every message of the catalog, finds its
    // section too (F1 in a field, "?" in a message).
    QHash<QString, QString> read;
    const auto hasSection = [&](const HelpTopic& topic) {
        const QString name = QString::fromStdString(topic.page);
        if (!read.contains(name)) {
            QFile file(help.filePath(name));
            // A page that cannot be opened fails the check and is not cached, so a later topic for
            // it is tried again.
            if (!file.open(QIODevice::ReadOnly)) return false;
            read.insert(name, QString::fromUtf8(file.readAll()));
        }
        return topic.section.empty() || read.value(name).contains("id=\"" + QString::fromStdString(topic.section) + "\"");
    };
    for (int page : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 19})
        for (int line = 0; line <= tessel::PageLastLine[static_cast<size_t>(page)]; ++line) {
            const HelpTopic topic = LineHelpTopic(page, line);
            QVERIFY2(hasSection(topic), qPrintable(QStringLiteral("page %1, line %2: no section %3 in %4")
                                                       .arg(page)
                                                       .arg(line)
                                                       .arg(QString::fromStdString(topic.section),
                                                            QString::fromStdString(topic.page))));
        }
    QCOMPARE(LineHelpTopic(1, tessel::lines::Page1::Part2Line13.line).section, std::string("page1-part2"));
    QCOMPARE(LineHelpTopic(19, tessel::lines::Page19::OpeningGifts.line).section, std::string("column-b"));
    // Line -1 falls back to the section of the page itself.
    QCOMPARE(LineHelpTopic(2, -1).section, std::string("page2"));
    for (const int number : tessel::CatalogMessageNumbers())
        QVERIFY2(hasSection(MessageHelpTopic(number)), qPrintable(QStringLiteral("message %1").arg(number)));
    // Every kind of finding (F1 in the Review pane).
    for (const tessel::FindingKind& kind : tessel::FindingKinds())
        QVERIFY2(hasSection(FindingHelpTopic(kind.id)),
                 qPrintable(QStringLiteral("finding %1: no section %2 in %3")
                                .arg(QString::fromUtf8(kind.id.data(), static_cast<qsizetype>(kind.id.size())),
                                     QString::fromStdString(FindingHelpTopic(kind.id).section),
                                     QString::fromStdString(FindingHelpTopic(kind.id).page))));
    QCOMPARE(FindingHelpTopic("donee-fact-unconfirmed").page, std::string("basic_info/donees.htm"));
    // The window's own finding on a recovered return goes to the help on damaged files.
    QCOMPARE(FindingHelpTopic("recovered-return").page, std::string("basic_info/files.htm"));
    QCOMPARE(FindingHelpTopic("recovered-return").section, std::string("damaged"));
    // A finding id with no entry of its own falls back to the Review help page.
    QCOMPARE(FindingHelpTopic("no-such-finding").page, std::string("basic_info/review.htm"));
}

// The build puts the help pages and the manual beside the program, where the
// Help menu opens them; every link between the pages must lead somewhere.
void DialogsTest::installedHelpPagesAndManual() {
    // The files are looked for beside the test program, where the installed program finds them.
    const QDir program(QCoreApplication::applicationDirPath());
    for (const char* page :
         {"help/default.htm", "help/basic_info/tutorial.htm", "help/options_menu/shrink_fonts.htm"})
        QVERIFY2(program.exists(page), page);
    QFile manual(program.filePath("tessel_19.pdf"));
    QVERIFY(manual.open(QIODevice::ReadOnly));
    // The file must begin with the "%PDF-" signature and be over 10000 bytes, which rules out a
    // placeholder file.
    QVERIFY(manual.read(5) == "%PDF-");
    QVERIFY(manual.size() > 10000);
    QVERIFY(program.exists("PDF"));

    // Captures the value of each href or src attribute given in double quotes.
    const QRegularExpression link("(?:href|src)=\"([^\"]+)\"");
    int links = 0;
    QDirIterator it(program.filePath("help"), {"*.htm"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString page = it.next();
        QFile file(page);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        for (auto m = link.globalMatch(html); m.hasNext();) {
            // Any "#section" part is cut off. A link to a section of the same page leaves an empty
            // target, which is skipped along with web addresses.
            const QString target = m.next().captured(1).section('#', 0, 0);
            if (target.isEmpty() || target.contains("://")) continue;
            ++links;
            // Each target is resolved against the folder of the page that links to it.
            QVERIFY2(QFileInfo(QFileInfo(page).dir(), target).exists(),
                     qPrintable(page + " links to " + target));
        }
    }
    // A minimum count guards against the regular expression silently matching nothing.
    QVERIFY(links > 20);
}

void DialogsTest::spouseReturnDialogShowsAndReturnsTheNames() {
    // The fields are, in order, first name, last name, SSN, spouse's name and spouse's SSN.
    const SpouseReturnNames names{"Robert J.", "Whitfield", "987-65-4322", "Margaret A. Whitfield",
                                  "987-65-4321"};
    TfrmSpouseReturn dialog(names);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* ui = dialog.ui();
    QCOMPARE(dialog.windowTitle(), QString("Create Spouse's Return"));
    QCOMPARE(ui->edtFirstName->text(), QString("Robert J."));
    QCOMPARE(ui->edtLastName->text(), QString("Whitfield"));
    QCOMPARE(ui->edtSsn->text(), QString("987-65-4322"));
    QCOMPARE(ui->edtSpouseName->text(), QString("Margaret A. Whitfield"));
    QCOMPARE(ui->edtSpouseSsn->text(), QString("987-65-4321"));
    QVERIFY(ui->btnOk->isEnabled());
    // With every field filled, Create is enabled and the missing-field label is hidden.
    QVERIFY(!ui->lblMissing->isVisible());

    // A last name of two words: the user moves "Van" from the first name.
    dialog.activateWindow();
    ui->edtFirstName->setFocus();
    QTRY_VERIFY(ui->edtFirstName->hasFocus());
    ui->edtFirstName->selectAll();
    QTest::keyClicks(ui->edtFirstName, "Robert");
    // Tab moves from first name to last name to SSN, which shows the tab order of the form.
    QTest::keyClick(ui->edtFirstName, Qt::Key_Tab);
    QVERIFY(ui->edtLastName->hasFocus());
    ui->edtLastName->selectAll();
    QTest::keyClicks(ui->edtLastName, "Van Whitfield");
    QTest::keyClick(ui->edtLastName, Qt::Key_Tab);
    QVERIFY(ui->edtSsn->hasFocus());

    // Without an SSN the return cannot be made: Create waits for it.
    ui->edtSsn->selectAll();
    // Emptying the SSN disables Create at once and shows the label naming the empty field.
    QTest::keyClick(ui->edtSsn, Qt::Key_Delete);
    QVERIFY(!ui->btnOk->isEnabled());
    QVERIFY(ui->lblMissing->isVisible());
    QCOMPARE(ui->lblMissing->text(), QString("The consenting spouse's SSN is empty."));
    QTest::keyClicks(ui->edtSsn, "987-65-4399");
    QVERIFY(ui->btnOk->isEnabled());
    QVERIFY(!ui->lblMissing->isVisible());

    // Return in an edit triggers the default button, which accepts the dialog.
    QTest::keyClick(ui->edtSsn, Qt::Key_Return);  // Create is the default button
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const SpouseReturnNames want{"Robert", "Van Whitfield", "987-65-4399", "Margaret A. Whitfield",
                                 "987-65-4321"};
    // names() returns the edited text, while the spouse's fields keep the values they were given.
    QVERIFY(dialog.names() == want);

    // Cancel rejects the dialog without any edits having been made.
    TfrmSpouseReturn cancelled(names);
    cancelled.show();
    QTest::mouseClick(cancelled.ui()->btnCancel, Qt::LeftButton);
    QCOMPARE(cancelled.result(), int(QDialog::Rejected));
}

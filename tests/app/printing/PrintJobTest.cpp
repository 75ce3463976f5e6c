// Print and Send Selected from the window: every place that starts the job,
// the selection dialog, the recalculation with the page's entries, the
// document written to the temporary folder and handed to the word processor,
// and the jobs that end early (cancelled, nothing selected, a template
// missing). Export PDF takes the same document.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>

#include "PrintingTestSupport.h"
#include "TestSupport.h"
#include "answers/Answers.h"
#include "../WindowLookup.h"

using tessel::test::ButtonOf;
using tessel::test::TreeItemOf;
using tessel::test::TreeOf;
using tessel::app::MainWindow;
using tessel::app::TfrmSelectedForms;
using tessel::test::Enter;
using tessel::test::PrintingHarness;
using tessel::test::ReadBytes;
using tessel::test::SelectOnly;

namespace {

// Runs the command the way its item is used.
void start(MainWindow& window, const QString& how) {
    if (how == "tvwPrinting") {
        QTreeWidget* tree = TreeOf(window);
        QTreeWidgetItem* item = TreeItemOf(window, how);
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    } else if (how == "Ctrl+P") {
        QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
    } else if (QAbstractButton* b = ButtonOf(window, how)) {
        QTest::mouseClick(b, Qt::LeftButton);
    } else {
        QAction* a = window.action(how);
        if (!a) qFatal("no item %s", qPrintable(how));
        a->trigger();
    }
}

// Where each text first occurs in the document, in the order given; -1 when
// a text is missing or out of order.
bool inOrder(const std::string& document, const std::vector<std::string>& texts) {
    size_t at = 0;
    for (const auto& t : texts) {
        const size_t found = document.find(t, at);
        if (found == std::string::npos) return false;
        at = found + t.size();
    }
    return true;
}

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

}  // namespace

class PrintJobTest : public QObject {
    Q_OBJECT

private slots:
    void pageOrderAndFile() {
        PrintingHarness h;
        h.word->detected = true;
        h.word->defaultProgram = "/usr/bin/soffice";
        MainWindow& w = h.show();
        QVERIFY(h.printing->wordFound());
        Enter(*h.window, 6, 1, 3, "Gift two");
        Enter(*h.window, 6, 3, 3, "Gift four");
        Enter(*h.window, 6, 2, 3, "Gift three");  // not selected
        QVERIFY(!QFileInfo::exists(h.tempFolder()));  // made by the job

        h.whenSelectionOpens([](TfrmSelectedForms& d) {
            SelectOnly(d, {"cbxScheduleA_1_Donor_4", "cbxForm709_2", "cbxScheduleA_1_Donor_2", "cbxForm709_1",
                           "cbxScheduleD_3_Spouse", "cbxForm709_3"});
        });
        start(w, "mnuPrint");
        QVERIFY(h.ran);

        QCOMPARE(h.tempFiles(), QStringList{"send_temp.rtf"});
        // The printed return carries Social Security numbers: only the user may read it.
        namespace fs = std::filesystem;
        QVERIFY(fs::status(h.tempFolder().toStdString()).permissions() == fs::perms::owner_all);
        QVERIFY(fs::status((h.tempFolder() + "/send_temp.rtf").toStdString()).permissions() ==
                (fs::perms::owner_read | fs::perms::owner_write));
        const std::string doc = ReadBytes(h.tempFolder() + "/send_temp.rtf");
        QVERIFY2(inOrder(doc, {"{\\rtf1", "[P1]", "\\page ", "[P2]", "\\page ", "[P6] Gift two", "\\page ",
                               "[P6] Gift four", "\\page ", "[P3]", "\\page ", "[P16]"}),
                 doc.c_str());
        QCOMPARE(count(doc, "\\rtf1"), 1);  // one head: the first page's
        QCOMPARE(count(doc, "\\page "), 5);
        QVERIFY(doc.find("Gift three") == std::string::npos);
        // Lines end in CR LF, the last one too; the whole closed by one brace.
        QCOMPARE(count(doc, "\n"), count(doc, "\r\n"));
        QVERIFY(doc.size() > 3 && doc.compare(doc.size() - 3, 3, "}\r\n") == 0);

        QCOMPARE(h.word->starts.size(), size_t(1));
        const auto& s = h.word->starts[0];
        QCOMPARE(s.kind, QStringLiteral("word"));
        QCOMPARE(s.program, QStringLiteral("/usr/bin/soffice"));
        QCOMPARE(s.fileName, QStringLiteral("send_temp.rtf"));
        QCOMPARE(s.folder, h.tempFolder() + "/");
        QVERIFY(h.fakes.messages->warnings.isEmpty());
        QVERIFY(h.reports.codes().empty());
        // The status bar says what went where while the word processor starts.
        QVERIFY(w.statusBar()->currentMessage().contains(
            QDir::toNativeSeparators(h.tempFolder() + "/send_temp.rtf")));
    }

    void everyItemStartsTheJob_data() {
        QTest::addColumn<QString>("item");
        for (const char* item : {"mnuPrint", "popPrintSelected", "popSendSelected", "cbtnPrint",
                                 "cbtnSmlPrint", "tvwPrinting", "Ctrl+P"})
            QTest::newRow(item) << item;
    }

    void everyItemStartsTheJob() {
        QFETCH(QString, item);
        PrintingHarness h;
        MainWindow& w = h.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        h.whenSelectionOpens([](TfrmSelectedForms& d) { SelectOnly(d, {"cbxForm709_4"}); });
        start(w, item);
        QVERIFY(h.ran);
        QCOMPARE(h.tempFiles(), QStringList{"send_temp.rtf"});
        QVERIFY(ReadBytes(h.tempFolder() + "/send_temp.rtf").find("[P4]") != std::string::npos);
        QCOMPARE(h.word->starts.size(), size_t(1));
    }

    // Print and Send Selected make the same file (no overridden percentages here).
    void printAndSendAgree() {
        PrintingHarness h;
        MainWindow& w = h.show();
        Enter(*h.window, 8, 0, 3, "Skip gift");
        const QStringList boxes{"cbxForm709_1", "cbxForm709_2", "cbxScheduleA_2_Donor_1"};
        h.whenSelectionOpens([&](TfrmSelectedForms& d) { SelectOnly(d, boxes); });
        start(w, "mnuPrint");
        const std::string printed = ReadBytes(h.tempFolder() + "/send_temp.rtf");
        h.whenSelectionOpens([&](TfrmSelectedForms& d) { SelectOnly(d, boxes); });
        start(w, "popSendSelected");
        QVERIFY(h.ran);
        QCOMPARE(h.tempFiles(), QStringList{"send_temp.rtf"});
        QCOMPARE(ReadBytes(h.tempFolder() + "/send_temp.rtf"), printed);
        QVERIFY(printed.find("[P8] Skip gift") != std::string::npos);
        QCOMPARE(h.word->starts.size(), size_t(2));
    }

    // An entry too long for its box goes to a statement: the dialog ticks
    // "Statements" when a ticked page refers to one and the document carries
    // the statement pages; unticked, the box still cites it and a warning
    // under the tabs says that the statement is not printed.
    void statementsFollowTheTickedPages_data() {
        QTest::addColumn<bool>("untick");
        QTest::newRow("ticked") << false;
        QTest::newRow("unticked") << true;
    }

    void statementsFollowTheTickedPages() {
        QFETCH(bool, untick);
        PrintingHarness h;
        MainWindow& w = h.show();
        const QString data = h.dir.path() + QStringLiteral("/data");
        // A box of one inch for line 3 of page 6, and the statement template.
        std::string tab;
        for (int k = 0; k <= 3; ++k)
            tab += std::to_string(k) + (k == 3 ? " 0 0 0 0 1 0\r\n" : " 0 0 0 0 0 0\r\n");
        tessel::test::WriteBytes((data + "/DAT/PAGE6.DAT").toStdString(), tab);
        tessel::test::WriteBytes(
            (data + "/RTF/statement.rtf").toStdString(),
            "{\\rtf1\\ansi\\'b7\r\n{\\tslstatement [S\\tslnumber] \\tsltext\\par}\r\n}\r\n");
        const std::string gift =
            "The Whitfield Family Irrevocable Trust dated June 1, 2015, with its trustees";
        Enter(*h.window, 6, 1, 3, gift);
        bool startsTicked = true, warned = false;
        h.whenSelectionOpens([&](TfrmSelectedForms& d) {
            // Continuation page 2 holds no amount: not ticked, and nothing refers.
            startsTicked = d.checkBox("cbxStatements")->isChecked();
            auto* tabs = d.findChild<QTabWidget*>("tbctrlMain");
            QTest::mouseClick(d.findChild<QPushButton*>("cbtnClearAll"), Qt::LeftButton);
            tabs->setCurrentIndex(1);
            tessel::test::Click(d.checkBox("cbxScheduleA_1_Donor_2"));
            if (untick) {
                tabs->setCurrentIndex(0);
                tessel::test::Click(d.checkBox("cbxStatements"));
            }
            warned = d.findChild<QLabel*>("lblStatementsUnticked")->isVisible();
            QTest::mouseClick(d.findChild<QPushButton*>("cbtnOk"), Qt::LeftButton);
        });
        start(w, "mnuPrint");
        QVERIFY(h.ran);
        QVERIFY(!startsTicked);
        QCOMPARE(warned, untick);
        const std::string doc = ReadBytes(h.tempFolder() + "/send_temp.rtf");
        QVERIFY2(doc.find("See Statement 1") != std::string::npos, doc.c_str());
        QCOMPARE(doc.find("[S1] " + gift) != std::string::npos, !untick);
        QVERIFY(doc.find("REDUCE TEXT") == std::string::npos);
    }

    // Print and Send Selected make the copy to file: an overridden entry
    // prints like any other and the review mark goes. "Mark overridden
    // figures" makes the review copy: colour 1 and "NOT FOR FILING".
    void copyToFileAndReviewCopy_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("mark");
        QTest::newRow("Print") << "mnuPrint" << false;
        QTest::newRow("Send Selected") << "popSendSelected" << false;
        QTest::newRow("Print, marked") << "mnuPrint" << true;
        QTest::newRow("Send Selected, marked") << "popSendSelected" << true;
    }

    void copyToFileAndReviewCopy() {
        QFETCH(QString, command);
        QFETCH(bool, mark);
        PrintingHarness h;
        MainWindow& w = h.show();
        tessel::test::WriteTemplates(h.dir.path() + QStringLiteral("/data"), {1}, [](int) {
            return std::string(" {\\tslreview {\\b NOT FOR FILING}} /*61/");
        });
        w.document().change(QStringLiteral("Override"), [](tessel::TAnswer& s) {
            s.SetText(1, 0, 61, "Overridden Name");
            s.SetOvRide(1, 0, 61, true);
            return true;
        });
        bool startedUnticked = false;
        h.whenSelectionOpens([&](TfrmSelectedForms& d) {
            QCheckBox* box = d.findChild<QCheckBox*>("cbxMarkOverrides");
            startedUnticked = box && !box->isChecked();
            if (mark) tessel::test::Click(box);
            SelectOnly(d, {"cbxForm709_1"});
        });
        start(w, command);
        QVERIFY(h.ran);
        QVERIFY(startedUnticked);
        const std::string doc = ReadBytes(h.tempFolder() + "/send_temp.rtf");
        QVERIFY2(doc.find("Overridden Name") != std::string::npos, doc.c_str());
        QCOMPARE(doc.find("\\cf1 ") != std::string::npos, mark);
        QCOMPARE(doc.find("NOT FOR FILING") != std::string::npos, mark);
    }

    // The entry still being typed is stored and printed.
    void printsTheFieldBeingEdited() {
        PrintingHarness h;
        MainWindow& w = h.show();
        auto* name = w.pageView().panel()->findChild<QLineEdit*>("edtName");
        QVERIFY(name);
        name->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(name, "Typed Name");
        h.whenSelectionOpens([](TfrmSelectedForms& d) { SelectOnly(d, {"cbxForm709_1"}); });
        start(w, "mnuPrint");
        QCOMPARE(h.window->document().store().Text(1, 0, 61), std::string("Typed Name"));
        QVERIFY(ReadBytes(h.tempFolder() + "/send_temp.rtf").find("[P1] Typed Name") != std::string::npos);
    }

    // Printing straight from a changed amount, without leaving its field,
    // prints a settled return: the totals and page 1 follow the new amount.
    void printsTheSettledReturnOfAnAmountBeingEdited() {
        const QString psf = QStringLiteral(TESSEL_BUILD_PSF);
        if (!QDir(psf).exists()) QSKIP("the page data has not been generated into the build tree");
        PrintingHarness h;
        MainWindow& w = h.create();
        MainWindow::ProgramFolders folders = w.folders();
        folders.psf = psf;
        w.setFolders(folders);
        const QString data = h.dir.path() + QStringLiteral("/data");
        tessel::test::WriteTemplates(data, {1, 2}, [](int page) {
            return page == 1 ? std::string(" L1=/*27/") : std::string(" F=/*7/ H=/*9/ T=/*74/");
        });
        h.show();
        w.ShowPageTag(200);
        auto* donee = w.pageView().panel()->findChild<QLineEdit*>("edtL4");  // column B, first gift
        auto* f = w.pageView().panel()->findChild<QLineEdit*>("edtL7");      // its column F
        QVERIFY(donee && f);
        for (auto [field, text] : {std::pair{donee, "Jane Doe, daughter"}, std::pair{f, "50000"}}) {
            field->setFocus(Qt::MouseFocusReason);
            QTest::keyClicks(field, text);
            QTest::keyClick(field, Qt::Key_Tab);
        }
        QCOMPARE(w.pageView().panel()->findChild<QLineEdit*>("edtL74")->text(), QStringLiteral("50,000"));

        f->setFocus(Qt::MouseFocusReason);
        f->selectAll();
        QTest::keyClicks(f, "80,000");
        h.whenSelectionOpens([](TfrmSelectedForms& d) { SelectOnly(d, {"cbxForm709_1", "cbxForm709_2"}); });
        start(w, "Ctrl+P");
        QVERIFY(h.ran);
        const std::string doc = ReadBytes(h.tempFolder() + "/send_temp.rtf");
        QVERIFY2(inOrder(doc, {"[P1] L1=65,000", "[P2] F=80,000", "H=80,000", "T=80,000"}), doc.c_str());
        QVERIFY(h.reports.codes().empty());
    }

    void cancelChangesNothing_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Close") << "Cancelbtn1";
        QTest::newRow("close box") << "";
    }

    void cancelChangesNothing() {
        QFETCH(QString, how);
        PrintingHarness h;
        MainWindow& w = h.show();
        auto* name = w.pageView().panel()->findChild<QLineEdit*>("edtName");
        name->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(name, "Not yet stored");
        h.whenSelectionOpens([how](TfrmSelectedForms& d) {
            if (how.isEmpty())
                d.close();
            else
                QTest::mouseClick(d.findChild<QAbstractButton*>(how), Qt::LeftButton);
        });
        start(w, "mnuPrint");
        QVERIFY(h.ran);
        // The field was left before the dialog opened (so that its defaults
        // and statements follow the entry); cancelling keeps the entry.
        QCOMPARE(h.window->document().store().Text(1, 0, 61), std::string("Not yet stored"));
        QVERIFY(!QFileInfo::exists(h.tempFolder()));
        QVERIFY(h.word->starts.empty());
        QVERIFY(h.fakes.messages->warnings.isEmpty());
    }

    void nothingSelected() {
        PrintingHarness h;
        MainWindow& w = h.show();
        h.whenSelectionOpens([](TfrmSelectedForms& d) { SelectOnly(d, {}); });
        start(w, "popSendSelected");
        QVERIFY(h.ran);
        QCOMPARE(h.fakes.messages->warnings, QStringList{tessel::app::kNothingSelected});
        QVERIFY(h.tempFiles().isEmpty());
        QVERIFY(h.word->starts.empty());
    }

    // A word processor still has the last output open: the new one gets a
    // numbered name beside it, and that file is opened.
    void previousOutputStillOpen() {
        PrintingHarness h;
        MainWindow& w = h.show();
        QDir().mkpath(h.tempFolder());
        for (const char* name : {"/send_temp.rtf", "/.~lock.send_temp.rtf#"}) {
            QFile f(h.tempFolder() + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        h.whenSelectionOpens([](TfrmSelectedForms& d) { SelectOnly(d, {"cbxForm709_5"}); });
        start(w, "mnuPrint");
        QCOMPARE(ReadBytes(h.tempFolder() + "/send_temp.rtf"), std::string("old"));
        QStringList files = h.tempFiles();
        files.removeAll("send_temp.rtf");
        QCOMPARE(files.size(), 1);
        const auto match = QRegularExpression("^send_temp(\\d{1,3})\\.rtf$").match(files[0]);
        QVERIFY2(match.hasMatch(), qPrintable(files[0]));
        QVERIFY(match.captured(1).toInt() <= 998);
        QVERIFY(ReadBytes(h.tempFolder() + "/" + files[0]).find("[P5]") != std::string::npos);
        QCOMPARE(h.word->starts.size(), size_t(1));
        QCOMPARE(h.word->starts[0].fileName, files[0]);
    }

    void missingTemplateEndsTheJob() {
        PrintingHarness h;
        MainWindow& w = h.show();
        QVERIFY(QFile::remove(w.folders().rtf + "/page2.rtf"));
        h.whenSelectionOpens([](TfrmSelectedForms& d) { SelectOnly(d, {"cbxForm709_1", "cbxForm709_2"}); });
        start(w, "mnuPrint");
        QCOMPARE(h.fakes.messages->warnings.size(), 1);
        const QString message = h.fakes.messages->warnings[0];
        QVERIFY2(
            message.contains("could not be printed") && message.contains("page2.rtf", Qt::CaseInsensitive),
            qPrintable(message));
        QVERIFY(h.tempFiles().isEmpty());
        QVERIFY(h.word->starts.empty());
    }

    void wordProcessorThatDoesNotStart() {
        PrintingHarness h;
        h.word->result = 2;
        MainWindow& w = h.show();
        h.whenSelectionOpens([](TfrmSelectedForms& d) { SelectOnly(d, {"cbxForm709_1"}); });
        start(w, "mnuPrint");
        QCOMPARE(h.reports.codes(), std::vector<int>{11550});
        QCOMPARE(h.tempFiles(), QStringList{"send_temp.rtf"});       // the output stays
        QVERIFY(!w.statusBar()->currentMessage().contains("sent"));  // not said to be sent
    }

    // Force Word and Force WordPad from the Options menu, then a job.
    void forcedWordPad() {
        PrintingHarness h;
        h.word->detected = true;
        MainWindow& w = h.show();
        w.action("mnuForceWord")->trigger();
        w.action("mnuForceWordPad")->trigger();
        QVERIFY(w.settings().ForceWord && w.settings().ForceWordPad);
        h.whenSelectionOpens([](TfrmSelectedForms& d) { SelectOnly(d, {"cbxForm709_1"}); });
        start(w, "mnuPrint");
        QCOMPARE(h.word->starts.size(), size_t(1));
        QCOMPARE(h.word->starts[0].kind, QStringLiteral("wordpad"));
        QCOMPARE(h.word->marginWrites, 1);
    }

    void exportPdfItemFollowsPrint() {
        PrintingHarness h;
        MainWindow& w = h.create();
        auto* file = w.findChild<QMenu*>("mnuFileMenu");
        QVERIFY(file);
        const QList<QAction*> items = file->actions();
        const auto print = std::find(items.begin(), items.end(), w.action("mnuPrint"));
        QVERIFY(print != items.end() && print + 1 != items.end());
        QCOMPARE((*(print + 1))->objectName(), QStringLiteral("mnuExportPdf"));
        QCOMPARE((*(print + 1))->text(), QStringLiteral("Export PDF\u2026"));
    }

    void exportPdf() {
        PrintingHarness h;
        h.word->converter = true;
        MainWindow& w = h.show();
        Enter(*h.window, 1, 0, 1, "Smith");  // the donor's last name
        const QString pdf = h.dir.path() + "/Smith 2019.pdf";
        h.fileDialogs->fileAnswers.push_back(pdf.toStdString());
        QString command;
        h.whenSelectionOpens([&command](TfrmSelectedForms& d) {
            command = d.findChild<QPushButton*>("cbtnOk")->text();
            SelectOnly(d, {"cbxForm709_1", "cbxForm709_3"});
        });
        // While LibreOffice works a window says so.
        QString progress;
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (auto* p = h.printing->progressWindow(); p && p->isVisible()) progress = p->label();
        });
        watch.start();
        start(w, "mnuExportPdf");
        watch.stop();
        QVERIFY(h.ran);
        QCOMPARE(command, QStringLiteral("Export PDF\u2026"));
        QVERIFY2(progress.contains("LibreOffice"), qPrintable(progress));
        QVERIFY(!h.printing->progressWindow());
        // Done: the status bar says where, and offers to open it or its folder.
        QVERIFY(w.statusBar()->currentMessage().contains(QDir::toNativeSeparators(pdf)));
        QVERIFY(h.printing->openButton()->isVisible() && h.printing->folderButton()->isVisible());
        QTest::mouseClick(h.printing->openButton(), Qt::LeftButton);
        QTest::mouseClick(h.printing->folderButton(), Qt::LeftButton);
        QCOMPARE(h.shell->calls.size(), size_t(2));
        QCOMPARE(QString::fromStdString(h.shell->calls[0].target), pdf);
        QCOMPARE(QString::fromStdString(h.shell->calls[1].target), h.dir.path());
        QCOMPARE(h.fileDialogs->callsOf("save").size(), size_t(1));
        // A return without a file: named after the donor, as Save As would.
        QCOMPARE(h.fileDialogs->callsOf("save")[0].options.fileName, std::string("Smith.pdf"));
        QCOMPARE(h.word->conversions.size(), size_t(1));
        QCOMPARE(h.word->conversions[0].document, h.tempFolder() + "/send_temp.rtf");
        QCOMPARE(h.word->conversions[0].pdf, pdf);
        QVERIFY(inOrder(ReadBytes(h.tempFolder() + "/send_temp.rtf"), {"[P1]", "[P3]"}));
        QVERIFY(QFileInfo::exists(pdf));
        QVERIFY(h.word->starts.empty());
        QVERIFY(h.fakes.messages->warnings.isEmpty());
    }

    // Print keeps its own caption; LibreOffice without its window is not
    // handed a document it would not show: the user learns where it is.
    void printWithLibreOfficeWithoutItsWindow() {
        PrintingHarness h;
        h.word->detected = true;
        h.word->windowless = true;
        MainWindow& w = h.show();
        QString command;
        h.whenSelectionOpens([&command](TfrmSelectedForms& d) {
            command = d.findChild<QPushButton*>("cbtnOk")->text();
            SelectOnly(d, {"cbxForm709_1"});
        });
        start(w, "mnuPrint");
        QCOMPARE(command, QStringLiteral("Preview/Print"));
        QVERIFY(h.word->starts.empty());
        const QString file = QDir::toNativeSeparators(h.tempFolder() + "/send_temp.rtf");
        QCOMPARE(h.fakes.messages->warnings.size(), 1);
        QVERIFY2(h.fakes.messages->warnings[0].contains("without its window") &&
                     h.fakes.messages->warnings[0].contains(file),
                 qPrintable(h.fakes.messages->warnings[0]));
        QVERIFY(w.statusBar()->currentMessage().contains(file));
        QVERIFY(h.reports.codes().empty());
        QCOMPARE(h.tempFiles(), QStringList{"send_temp.rtf"});
    }

    void exportPdfEndsEarly_data() {
        QTest::addColumn<bool>("converter");
        QTest::addColumn<bool>("dialogShown");
        QTest::newRow("no LibreOffice") << false << false;
        QTest::newRow("save cancelled") << true << true;
    }

    void exportPdfEndsEarly() {
        QFETCH(bool, converter);
        QFETCH(bool, dialogShown);
        PrintingHarness h;
        h.word->converter = converter;
        MainWindow& w = h.show();
        auto* name = w.pageView().panel()->findChild<QLineEdit*>("edtName");
        name->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(name, "Typed");
        h.fileDialogs->fileAnswers.push_back(std::nullopt);
        h.whenSelectionOpens([](TfrmSelectedForms& d) { SelectOnly(d, {"cbxForm709_1"}); });
        start(w, "mnuExportPdf");
        QCOMPARE(h.ran, dialogShown);
        QCOMPARE(h.fakes.messages->warnings.size(), converter ? 0 : 1);
        if (!converter) QVERIFY(h.fakes.messages->warnings[0].contains("LibreOffice"));
        QVERIFY(h.word->conversions.empty());
        QVERIFY(!QFileInfo::exists(h.tempFolder()));
        // The field is left before the selection dialog opens, and the entry
        // stays when the save is cancelled; without LibreOffice nothing
        // begins and the field is still being edited.
        QCOMPARE(h.window->document().store().Text(1, 0, 61), std::string(dialogShown ? "Typed" : ""));
        QCOMPARE(name->text(), QStringLiteral("Typed"));
    }
};

QTEST_MAIN(PrintJobTest)
#include "PrintJobTest.moc"

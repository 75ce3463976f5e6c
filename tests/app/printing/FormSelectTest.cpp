// The print selection dialog: its boxes and texts, the initial checks from
// the return, the buttons and pop-up that check and clear, and how it closes.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "PrintingTestSupport.h"
#include "answers/Answers.h"
#include "answers/Attachments.h"
#include "app/FormSelect.h"
#include "app/PageWidgets.h"
#include "print/FormSelect.h"
#include "review/Review.h"
#include "ui_FormSelect.h"

using tessel::TAnswer;
using tessel::app::TfrmSelectedForms;

namespace {

// The five page boxes of the first tab; initialChecks expects all of them checked on a fresh
// dialog whatever the return holds.
const QStringList kForm709 = {"cbxForm709_1", "cbxForm709_2", "cbxForm709_3", "cbxForm709_4", "cbxForm709_5"};

// Builds the 24 Schedule A names, 3 parts by 2 persons by 4 pages, with the page number innermost:
// part 2, "Spouse", k = 3 gives "cbxScheduleA_2_Spouse_3". With the five form pages and the six B
// and D boxes that makes 35 names.
QStringList scheduleABoxes() {
    QStringList names;
    for (int part = 1; part <= 3; ++part)
        for (const char* person : {"Donor", "Spouse"})
            for (int k = 1; k <= 4; ++k)
                names << QStringLiteral("cbxScheduleA_%1_%2_%3").arg(part).arg(person).arg(k);
    return names;
}

// The six boxes of the Schedules B and D group, which the "schedules B and D" button row expects
// it to check.
const QStringList kSchedulesBD = {"cbxScheduleB_Continuation", "cbxScheduleB_Worksheet",
                                  "cbxScheduleD_Donor",        "cbxScheduleD_Spouse",
                                  "cbxScheduleD_3_Donor",      "cbxScheduleD_3_Spouse"};

// The checked boxes of pages and statements ("Mark overridden figures" chooses the copy).
QStringList checkedBoxes(const TfrmSelectedForms& dialog) {
    // Collects every check box of the dialog, including "Statements", so a test also sees when
    // that box is ticked.
    QStringList names;
    for (const QCheckBox* box : dialog.findChildren<QCheckBox*>())
        if (box->isChecked() && box->objectName() != QStringLiteral("cbxMarkOverrides")) names << box->objectName();
    // findChildren gives creation order, so both sides of each comparison are sorted and the tests
    // do not depend on how the form lays out its boxes.
    names.sort();
    return names;
}

// Takes the list by value so literal lists can be sorted in place inside a QCOMPARE.
QStringList sorted(QStringList names) {
    names.sort();
    return names;
}

// One answer put into the return: page, copy, line, text.
struct Entry {
    // page and copy pick the page copy and line the field on it, as passed to TAnswer::SetText;
    // text is what that field holds.
    int page, copy, line;
    const char* text;
};

}  // namespace

// QTest::addColumn and QFETCH need a registered metatype for each column type, so the two vector
// types used as columns are declared here.
Q_DECLARE_METATYPE(std::vector<Entry>)
Q_DECLARE_METATYPE(std::vector<tessel::Finding>)

class FormSelectTest : public QObject {
    Q_OBJECT

private slots:
    // One row per button: its object name and its caption. A doubled ampersand is how Qt shows one
    // literal "&" instead of taking the next letter as a keyboard mnemonic.
    void boxesAndTexts_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("form 1") << "cbxForm709_1"
                                << "U.S. Gift (and GST) Tax - Page 1";
        QTest::newRow("form 2") << "cbxForm709_2"
                                << "Schedule A - Page 2";
        QTest::newRow("form 3") << "cbxForm709_3"
                                << "Schedule A, Pt 4; Schedule B - Page 3";
        QTest::newRow("form 4") << "cbxForm709_4"
                                << "Schedule C, Schedule D, Part 1 - Page 4";
        QTest::newRow("form 5") << "cbxForm709_5"
                                << "Schedule D, Parts 2 && 3 - Page 5";
        QTest::newRow("A 1 donor 1") << "cbxScheduleA_1_Donor_1"
                                     << "Donor Page 1";
        QTest::newRow("A 2 spouse 3") << "cbxScheduleA_2_Spouse_3"
                                      << "Spouse Page 3";
        QTest::newRow("A 3 spouse 4") << "cbxScheduleA_3_Spouse_4"
                                      << "Spouse Page 4";
        QTest::newRow("B continuation") << "cbxScheduleB_Continuation"
                                        << "Page 1";
        QTest::newRow("B worksheet") << "cbxScheduleB_Worksheet"
                                     << "Prior Gifts Worksheet";
        QTest::newRow("D donor") << "cbxScheduleD_Donor"
                                 << "Donor";
        QTest::newRow("D spouse") << "cbxScheduleD_Spouse"
                                  << "Spouse";
        QTest::newRow("D 3 donor") << "cbxScheduleD_3_Donor"
                                   << "Donor";
        QTest::newRow("D 3 spouse") << "cbxScheduleD_3_Spouse"
                                    << "Spouse";
        QTest::newRow("statements") << "cbxStatements"
                                    << "Statements";
        QTest::newRow("form 709 button") << "btnForm709"
                                         << "Check All Pages";
        QTest::newRow("schedule A button") << "btnScheduleA_All"
                                           << "Check All Pages";
        QTest::newRow("schedules B D button") << "btnSchedulesBD_All"
                                              << "Check All Pages";
        QTest::newRow("clear") << "cbtnClearAll"
                               << "Clear All";
        QTest::newRow("ok") << "cbtnOk"
                            << "Preview/Print";
        QTest::newRow("close") << "Cancelbtn1"
                               << "Close";
    }

    void boxesAndTexts() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        TAnswer store;
        TfrmSelectedForms dialog(store);
        // QAbstractButton covers both the check boxes and the push buttons, so one lookup serves
        // every row; QVERIFY2 stops with the missing name before the pointer is used.
        auto* button = dialog.findChild<QAbstractButton*>(name);
        QVERIFY2(button, qPrintable(name));
        QCOMPARE(button->text(), text);
    }

    // The whole dialog: 35 boxes, one per printable page copy, the tabs,
    // the column headings under the right panels, the pop-up.
    void layout() {
        TAnswer store;
        TfrmSelectedForms dialog(store);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Print Selected Forms"));
        // One box per page copy, "Statements" on the first tab, and "Mark
        // overridden figures" under the tabs.
        QCOMPARE(dialog.findChildren<QCheckBox*>().size(), tessel::kPrintRowCount + 2);
        // "Mark overridden figures" lies outside the tab widget, so it stays visible on either
        // tab, while "Statements" sits on the first tab.
        QVERIFY(!dialog.ui()->tbctrlMain->isAncestorOf(dialog.checkBox("cbxMarkOverrides")));
        QVERIFY(dialog.ui()->tabitmGenInfo->isAncestorOf(dialog.checkBox("cbxStatements")));
        // Every row of the page order must have a box named by PrintBoxName for its page and copy;
        // a failure message names the box that is missing.
        for (const auto& row : tessel::PrintSelectionRows())
            QVERIFY2(dialog.checkBox(
                         QString::fromStdString(tessel::app::PrintBoxName(row.page, row.copy))),
                     tessel::app::PrintBoxName(row.page, row.copy).c_str());
        QTabWidget* tabs = dialog.ui()->tbctrlMain;
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Form 709"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Continuation Pages"));
        QCOMPARE(tabs->widget(0)->objectName(), QStringLiteral("tabitmGenInfo"));
        // The dialog must open on the first tab.
        QCOMPARE(tabs->currentIndex(), 0);
        for (const QString& name : kForm709) QVERIFY(tabs->widget(0)->isAncestorOf(dialog.checkBox(name)));

        auto* groupA = dialog.findChild<QGroupBox*>("grpScheduleA");
        auto* groupBD = dialog.findChild<QGroupBox*>("grpSchedulesBD");
        QCOMPARE(groupA->title(), QStringLiteral("Schedule A Continuation Pages"));
        QCOMPARE(groupBD->title(), QStringLiteral("Schedules B && D Continuation Pages"));
        for (const QString& name : scheduleABoxes()) QVERIFY(groupA->isAncestorOf(dialog.checkBox(name)));
        for (const QString& name : kSchedulesBD) QVERIFY(groupBD->isAncestorOf(dialog.checkBox(name)));
        // The labels of each group are compared as sorted lists, so each group must hold exactly
        // these three headings and no other label, in any order.
        QStringList headings;
        for (const QLabel* l : groupA->findChildren<QLabel*>()) headings << l->text();
        QCOMPARE(sorted(headings),
                 sorted({"Gifts Subject Only to Gift Tax", "Direct Skips", "Indirect Skips"}));
        headings.clear();
        for (const QLabel* l : groupBD->findChildren<QLabel*>()) headings << l->text();
        QCOMPARE(sorted(headings), sorted({"Schedule B", "Schedule D, Part 1", "Schedule D, Part 3"}));

        // The Ctrl+A action exists as an object of its own and is attached to the tab widget,
        // which checkAllAndClearAll triggers both by key and directly.
        QAction* checkAll = dialog.findChild<QAction*>("popCheckAll");
        QVERIFY(checkAll);
        QCOMPARE(checkAll->text(), QStringLiteral("Test - Check All"));
        QCOMPARE(checkAll->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
        QVERIFY(tabs->actions().contains(checkAll));
    }

    // Each row gives answers to put into the return, the continuation boxes expected checked
    // besides the five form pages, and the report codes expected while the dialog is built.
    void initialChecks_data() {
        QTest::addColumn<std::vector<Entry>>("entries");
        QTest::addColumn<QStringList>("checked");  // continuation boxes; the five form pages always
        QTest::addColumn<QList<int>>("codes");

        QTest::newRow("empty return") << std::vector<Entry>{} << QStringList{} << QList<int>{};
        QTest::newRow("A part 1 donor page 1") << std::vector<Entry>{{6, 0, 296, "10,000"}}
                                               << QStringList{"cbxScheduleA_1_Donor_1"} << QList<int>{};
        QTest::newRow("A part 1 spouse page 4")
            << std::vector<Entry>{{7, 3, 296, "5"}} << QStringList{"cbxScheduleA_1_Spouse_4"} << QList<int>{};
        QTest::newRow("A part 2 donor page 2") << std::vector<Entry>{{8, 1, 325, "1,500"}}
                                               << QStringList{"cbxScheduleA_2_Donor_2"} << QList<int>{};
        QTest::newRow("A part 2 total zero")
            << std::vector<Entry>{{8, 1, 325, "0"}} << QStringList{} << QList<int>{};
        QTest::newRow("A part 2 total negative")
            << std::vector<Entry>{{8, 1, 325, "-5"}} << QStringList{} << QList<int>{};
        QTest::newRow("A part 2 spouse page 3") << std::vector<Entry>{{9, 2, 325, "0.01"}}
                                                << QStringList{"cbxScheduleA_2_Spouse_3"} << QList<int>{};
        QTest::newRow("A part 3 donor and spouse")
            << std::vector<Entry>{{10, 0, 325, "1"}, {11, 1, 325, "2"}}
            << QStringList{"cbxScheduleA_3_Donor_1", "cbxScheduleA_3_Spouse_2"} << QList<int>{};
        // Line 296 is not the total of a part 2 or 3 page.
        QTest::newRow("A part 2 wrong line")
            << std::vector<Entry>{{8, 0, 296, "100"}} << QStringList{} << QList<int>{};
        // A part 1 total that is not a number checks no box and must give exactly one report with
        // the code listed.
        QTest::newRow("A total not a number")
            << std::vector<Entry>{{6, 2, 296, "lots"}} << QStringList{} << QList<int>{21202};
        QTest::newRow("B continuation") << std::vector<Entry>{{12, 0, 204, "250"}}
                                        << QStringList{"cbxScheduleB_Continuation"} << QList<int>{};
        QTest::newRow("B worksheet") << std::vector<Entry>{{19, 0, 1, "3"}}
                                     << QStringList{"cbxScheduleB_Worksheet"} << QList<int>{};
        QTest::newRow("D part 1 any text") << std::vector<Entry>{{13, 0, 2, "not a number"}}
                                           << QStringList{"cbxScheduleD_Donor"} << QList<int>{};
        QTest::newRow("D part 1 spouse")
            << std::vector<Entry>{{14, 0, 2, "x"}} << QStringList{"cbxScheduleD_Spouse"} << QList<int>{};
        QTest::newRow("D part 3 spouse sum zero")
            << std::vector<Entry>{{16, 0, 282, "100"}, {16, 0, 283, "-100"}} << QStringList{} << QList<int>{};
        QTest::newRow("D part 3 spouse sum positive")
            << std::vector<Entry>{{16, 0, 282, "100"}, {16, 0, 283, "-99"}}
            << QStringList{"cbxScheduleD_3_Spouse"} << QList<int>{};
        QTest::newRow("D part 3 donor one line")
            << std::vector<Entry>{{15, 0, 283, "7"}} << QStringList{"cbxScheduleD_3_Donor"} << QList<int>{};
    }

    void initialChecks() {
        QFETCH(std::vector<Entry>, entries);
        QFETCH(QStringList, checked);
        QFETCH(QList<int>, codes);
        // Reports are recorded from before the dialog is built, since the checks are worked out
        // from the store in the constructor.
        tessel::test::RecordReports reports;
        TAnswer store;
        for (const Entry& e : entries) store.SetText(e.page, e.copy, e.line, e.text);
        TfrmSelectedForms dialog(store);
        QCOMPARE(checkedBoxes(dialog), sorted(kForm709 + checked));
        QCOMPARE(reports.codeList(), codes);
        QCOMPARE(dialog.ui()->tbctrlMain->currentWidget(), dialog.ui()->tabitmGenInfo);
    }

    // Each button adds its boxes to what is checked and leaves the dialog open.
    void buttons_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("checked");
        QTest::newRow("form 709") << "btnForm709" << kForm709;
        QTest::newRow("schedule A") << "btnScheduleA_All" << scheduleABoxes();
        QTest::newRow("schedules B and D") << "btnSchedulesBD_All" << kSchedulesBD;
    }

    void buttons() {
        QFETCH(QString, button);
        QFETCH(QStringList, checked);
        TAnswer store;
        // An answer that checks cbxScheduleD_Donor at start, so Clear All is shown to uncheck a
        // box the return checked too.
        store.SetText(13, 0, 2, "x");  // starts checked, stays checked
        TfrmSelectedForms dialog(store);
        dialog.show();
        // Mouse clicks need the window shown and exposed before they reach the buttons.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::mouseClick(dialog.ui()->cbtnClearAll, Qt::LeftButton);
        QVERIFY(checkedBoxes(dialog).isEmpty());
        tessel::test::Click(dialog.ui()->cbxForm709_1);
        QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
        QStringList expected = checked;
        // For the Form 709 row that box is already among the button's own, so it is not listed
        // twice.
        if (!expected.contains("cbxForm709_1")) expected << "cbxForm709_1";
        QCOMPARE(checkedBoxes(dialog), sorted(expected));
        QVERIFY(dialog.isVisible());
    }

    void checkAllAndClearAll() {
        TAnswer store;
        TfrmSelectedForms dialog(store);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // A shortcut only reaches an action in the active window, so the dialog is activated and
        // the test waits for it before sending Ctrl+A.
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClick(&dialog, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(checkedBoxes(dialog).size(), tessel::kPrintRowCount);
        QVERIFY(dialog.isVisible());
        // Check All must give the same selection the print job would get from AllPrintSelection,
        // not merely the same count of ticked boxes.
        QCOMPARE(dialog.selection(), tessel::AllPrintSelection());

        // The pop-up menu item itself, on the other tab.
        dialog.ui()->tbctrlMain->setCurrentIndex(1);
        QTest::mouseClick(dialog.ui()->cbtnClearAll, Qt::LeftButton);
        QVERIFY(checkedBoxes(dialog).isEmpty());
        QVERIFY(!tessel::AnySelected(dialog.selection()));
        dialog.findChild<QAction*>("popCheckAll")->trigger();
        QCOMPARE(checkedBoxes(dialog).size(), tessel::kPrintRowCount);
        QVERIFY(dialog.isVisible());
    }

    // What the job reads: one flag per row of the page order, by box name.
    void selectionFollowsTheBoxes() {
        TAnswer store;
        TfrmSelectedForms dialog(store);
        // Clear All is called directly, so this test needs no shown window.
        dialog.cbtnClearAllClick();
        for (const char* name : {"cbxScheduleA_1_Donor_2", "cbxScheduleD_3_Spouse", "cbxForm709_3"})
            dialog.checkBox(name)->setChecked(true);
        // Starts with every row false; each checked box sets one row: cbxScheduleA_1_Donor_2 is
        // page 6 copy 1, cbxScheduleD_3_Spouse page 16 copy 0, and cbxForm709_3 page 3 copy 0.
        tessel::PrintSelection expected{};
        expected[tessel::PrintRowOf(6, 1)] = true;
        expected[tessel::PrintRowOf(16, 0)] = true;
        expected[tessel::PrintRowOf(3, 0)] = true;
        QCOMPARE(dialog.selection(), expected);
    }

    // "Statements" follows the pages that refer to a statement; unchecked
    // while a checked page refers to one, a warning says so.
    void statementsFollowThePages() {
        TAnswer store;
        TfrmSelectedForms dialog(store);
        QCheckBox* statements = dialog.checkBox("cbxStatements");
        QLabel* warning = dialog.ui()->lblStatementsUnticked;
        // With no statements given the box is disabled; setStatements must enable it.
        QVERIFY(!statements->isEnabled());  // a return without statements
        // One statement tied to Schedule A part 1, donor, continuation page 2, the page whose box
        // cbxScheduleA_1_Donor_2 the test clicks below.
        dialog.setStatements(
            {{1, 6, 1, 3, "A long gift", "Schedule A, Part 1 (continuation page 2), item 45", {}}});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(statements->isEnabled());
        QVERIFY(!statements->isChecked());  // continuation page 2 is not checked
        QVERIFY(!warning->isVisible());

        // Each box is clicked with its own tab current.
        dialog.ui()->tbctrlMain->setCurrentIndex(1);
        QCheckBox* page = dialog.checkBox("cbxScheduleA_1_Donor_2");
        tessel::test::Click(page);
        QVERIFY(statements->isChecked());
        QVERIFY(dialog.statementsSelected());
        QVERIFY(!warning->isVisible());

        dialog.ui()->tbctrlMain->setCurrentIndex(0);
        // Unticking "Statements" by hand while the page stays checked must take the statements out
        // of the selection and show the warning.
        tessel::test::Click(statements);
        QVERIFY(!dialog.statementsSelected());
        QVERIFY(warning->isVisible());
        QVERIFY(warning->text().contains("refers to a statement"));

        // Without the page the warning goes; with it again the box is checked again.
        dialog.ui()->tbctrlMain->setCurrentIndex(1);
        tessel::test::Click(page);
        QVERIFY(!warning->isVisible());
        tessel::test::Click(page);
        QVERIFY(statements->isChecked());
        QVERIFY(!warning->isVisible());
    }

    // An attachment is tied to kAttachmentPage, not to a page copy, so any selected page must
    // enable and tick "Statements".
    void attachmentsComeWithAnyPage() {
        TAnswer store;
        TfrmSelectedForms dialog(store);
        QCheckBox* statements = dialog.checkBox("cbxStatements");
        // An attachment of the return belongs to every printing of its pages.
        dialog.setStatements(
            {{1, tessel::kAttachmentPage, 0, tessel::AttachmentLine(0), "Harmon, 4/20/2019", "Schedule A, Part 1, item 7",
              "Appraisal of the piano"}});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The form pages normally start checked; the click only makes sure some page is selected
        // before the check.
        if (!tessel::AnySelected(dialog.selection())) tessel::test::Click(dialog.checkBox("cbxForm709_1"));
        QVERIFY(statements->isEnabled());
        QVERIFY(statements->isChecked());
        QVERIFY(dialog.statementsSelected());
    }

    // "Mark overridden figures" starts unticked (the copy to file) every
    // time; ticked, it says what the review copy is; the page buttons leave
    // it alone.
    void markOverridesChoosesTheCopy() {
        TAnswer store;
        // Two rounds over the same return, each with a new dialog, so the starting state is
        // checked twice.
        for (int round = 0; round < 2; ++round) {
            TfrmSelectedForms dialog(store);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QCheckBox* mark = dialog.checkBox("cbxMarkOverrides");
            QVERIFY(mark);
            QCOMPARE(mark->text(), QStringLiteral("Mark overridden figures"));
            QVERIFY(!mark->isChecked());
            QVERIFY(!dialog.markOverrides());
            QVERIFY(!dialog.ui()->lblMarkOverrides->isVisible());
            tessel::test::Click(mark);
            QVERIFY(dialog.markOverrides());
            QVERIFY(dialog.ui()->lblMarkOverrides->isVisible());
            QVERIFY(dialog.ui()->lblMarkOverrides->text().contains(QStringLiteral("NOT FOR FILING")));
            // Clear All leaves the mark ticked; after it is unticked, Check All leaves it
            // unticked, so the page buttons change only the page boxes.
            dialog.cbtnClearAllClick();
            QVERIFY(dialog.markOverrides());
            tessel::test::Click(mark);
            dialog.CheckAll();
            QVERIFY(!dialog.markOverrides());
        }
    }

    // Before printing the dialog says how many errors and warnings the
    // review finds, lists the first few, and offers the Review pane; the
    // notes stay on the screen. The print button stays enabled.
    void cautionsBeforePrinting_data() {
        QTest::addColumn<std::vector<tessel::Finding>>("findings");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QStringList>("listed");
        using tessel::Severity;
        const auto f = [](Severity s, const char* text) {
            tessel::Finding finding;
            finding.severity = s;
            finding.text = text;
            return finding;
        };
        QTest::newRow("none") << std::vector<tessel::Finding>{} << QString() << QStringList{};
        // Notes are neither counted nor listed, so a return with only notes shows no panel.
        QTest::newRow("notes only") << std::vector<tessel::Finding>{f(Severity::Note, "a note")} << QString()
                                    << QStringList{};
        QTest::newRow("one error")
            << std::vector<tessel::Finding>{f(Severity::Error, "Line 1 is missing.")} << QStringLiteral("1 error")
            << QStringList{QStringLiteral("\u2022 Error: Line 1 is missing.")};
        QTest::newRow("one warning")
            << std::vector<tessel::Finding>{f(Severity::Note, "a note"), f(Severity::Warning, "Check line 2.")}
            << QStringLiteral("1 warning") << QStringList{QStringLiteral("\u2022 Warning: Check line 2.")};
        // Errors are listed before warnings whatever order they arrive in, and at most three are
        // listed: of five findings, three are listed and the last line says "and 2 more".
        QTest::newRow("errors first, then warnings, the first three")
            << std::vector<tessel::Finding>{f(Severity::Warning, "W1"), f(Severity::Error, "E1"),
                                            f(Severity::Warning, "W2"), f(Severity::Error, "E2"),
                                            f(Severity::Warning, "W3 <b>as typed</b>")}
            << QStringLiteral("2 errors and 3 warnings")
            << QStringList{QStringLiteral("\u2022 Error: E1"), QStringLiteral("\u2022 Error: E2"),
                           QStringLiteral("\u2022 Warning: W1"),
                           QStringLiteral("\u2026 and 2 more in the Review pane")};
        // A finding with this id forms its own group, named and listed first with the
        // "Unconfirmed" prefix, and is not counted among the errors, so the summary reads "1
        // error" for E1 alone.
        tessel::Finding fact = f(Severity::Error, "Donee worksheet, Ann Lee: citizenship is proposed as \"citizen\".");
        fact.id = "donee-fact-unconfirmed";
        QTest::newRow("the donee worksheet's facts to confirm are named first")
            << std::vector<tessel::Finding>{f(Severity::Error, "E1"), fact, f(Severity::Warning, "W1")}
            << QStringLiteral("1 unconfirmed fact of the donee worksheet, 1 error and 1 warning")
            << QStringList{QStringLiteral("\u2022 Unconfirmed: Donee worksheet, Ann Lee: citizenship is proposed as "
                                          "\"citizen\"."),
                           QStringLiteral("\u2022 Error: E1"), QStringLiteral("\u2022 Warning: W1")};
    }

    void cautionsBeforePrinting() {
        QFETCH(std::vector<tessel::Finding>, findings);
        QFETCH(QString, said);
        QFETCH(QStringList, listed);
        TAnswer store;
        TfrmSelectedForms dialog(store);
        bool shown = false;
        // The callback only records that the Review pane was asked for.
        dialog.setCautions(tessel::app::ReviewCautions(findings), [&] { shown = true; });
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The panel is shown exactly when there is a summary to give.
        QCOMPARE(dialog.ui()->pnlReviewFindings->isVisible(), !said.isEmpty());
        QVERIFY(dialog.ui()->cbtnOk->isEnabled());
        if (said.isEmpty()) return;
        QCOMPARE(dialog.ui()->lblReviewFindings->text(),
                 QStringLiteral("Before you print: the review finds %1 in this return. You may print it all the same.")
                     .arg(said));
        // The listed findings are one per line of the label, so splitting on newlines gives them
        // in order.
        QCOMPARE(dialog.ui()->lblFirstFindings->text().split(QLatin1Char('\n')), listed);
        QVERIFY(dialog.ui()->btnShowReview->isVisible());
        QTest::mouseClick(dialog.ui()->btnShowReview, Qt::LeftButton);
        QVERIFY(shown);
        // Asking for the Review pane ends the dialog as rejected, so nothing is printed.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // A further kind of caution is one more group, listed after the others.
    void cautionsOfAnotherKind() {
        TAnswer store;
        TfrmSelectedForms dialog(store);
        // Groups are listed in the order they are held, so a group pushed after the review's own
        // comes after them in both the summary and the list.
        tessel::app::PrintCautions cautions = tessel::app::ReviewCautions(
            {tessel::Finding{tessel::Severity::Warning, "w", "Check line 2.", 1, 0, 0, std::nullopt}});
        // As the expected texts show, the first two strings give the singular and plural of the
        // count in the summary, the third the prefix of each listed line.
        cautions.push_back({QStringLiteral("unconfirmed fact"), QStringLiteral("unconfirmed facts"),
                            QStringLiteral("Unconfirmed"), {QStringLiteral("Is Ann a U.S. citizen?")}});
        // An empty callback leaves no Review pane to open, so the button must stay hidden.
        dialog.setCautions(cautions, {});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.ui()->lblReviewFindings->text().contains(QStringLiteral("1 warning and 1 unconfirmed fact")));
        QVERIFY(dialog.ui()->lblFirstFindings->text().endsWith(QStringLiteral("Unconfirmed: Is Ann a U.S. citizen?")));
        // Without a Review pane there is nothing to show them in.
        QVERIFY(!dialog.ui()->btnShowReview->isVisible());
    }

    // An empty name means the window's close box and "escape" means the Escape key; any other
    // value is the object name of the button to click.
    void closing_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("Preview/Print") << "cbtnOk" << int(QDialog::Accepted);
        QTest::newRow("Close") << "Cancelbtn1" << int(QDialog::Rejected);
        QTest::newRow("close box") << "" << int(QDialog::Rejected);
        QTest::newRow("Escape") << "escape" << int(QDialog::Rejected);
    }

    void closing() {
        QFETCH(QString, how);
        QFETCH(int, result);
        TAnswer store;
        TfrmSelectedForms dialog(store);
        // QDialog::Rejected is 0, the usual starting result, so setting -1 first makes sure the
        // rejecting rows see a result the close itself set.
        dialog.setResult(-1);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        if (how.isEmpty())
            dialog.close();
        else if (how == "escape")
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(dialog.findChild<QPushButton*>(how), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), result);
    }
};

// QTEST_MAIN builds the application and runs the slots; the .moc file is included because this
// Q_OBJECT class is declared in the .cpp file and needs its meta-object code compiled here.
QTEST_MAIN(FormSelectTest)
#include "FormSelectTest.moc"

// The page display's rules without widgets: field kinds, zero-blank pages,
// key lines, first fields, tree items, the page order and the screen table.
#include <QTest>

#include "answers/Answers.h"
#include "app/Document.h"
#include "app/PageRules.h"
#include "errors/ErrorReport.h"
#include "platform/LayoutBuilder.h"
#include "platform/Services.h"

using namespace tessel;
using namespace tessel::app;

namespace {

QString q(const std::optional<std::string>& s) {
    return s ? QString::fromStdString(*s) : QStringLiteral("<none>");
}

}  // namespace

// Each slot exercises the page rules as free functions on a bare TAnswer or on plain values, with
// no window created.
class PageRulesTest : public QObject {
    Q_OBJECT

private slots:
    // Walks every page index below kPageCount and keeps those IsZeroBlankPage accepts. Pages 0, 1
    // and 17 must be absent, which matches the "0.00" that empty cents show on pages 1 and 17 in
    // showEditText.
    void zeroBlankPages() {
        QList<int> blank;
        for (int page = 0; page < kPageCount; ++page)
            if (IsZeroBlankPage(page)) blank << page;
        QCOMPARE(blank, (QList<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19}));
    }

    void keyLines_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("key");
        // Page 3: 5k+4 .. 5k+6 for k = 0 to 11, key 5k+2.
        QTest::newRow("3:4") << 3 << 4 << 2;
        QTest::newRow("3:6") << 3 << 6 << 2;
        QTest::newRow("3:7") << 3 << 7 << -1;
        QTest::newRow("3:9") << 3 << 9 << 7;
        QTest::newRow("3:61") << 3 << 61 << 57;
        QTest::newRow("3:62") << 3 << 62 << -1;
        QTest::newRow("3:64") << 3 << 64 << -1;
        // Page 4: 4k+1 .. 4k+3 for k = 0 to 11, key 4k.
        QTest::newRow("4:1") << 4 << 1 << 0;
        QTest::newRow("4:4") << 4 << 4 << -1;
        QTest::newRow("4:47") << 4 << 47 << 44;
        QTest::newRow("4:48") << 4 << 48 << -1;
        QTest::newRow("4:49") << 4 << 49 << -1;
        // Page 5: 7k+3 from 59 to 136 and 7k+1 from 64 to 141, key 7k+2 below.
        QTest::newRow("5:52") << 5 << 52 << -1;
        QTest::newRow("5:59") << 5 << 59 << 58;
        QTest::newRow("5:64") << 5 << 64 << 58;
        QTest::newRow("5:57") << 5 << 57 << -1;
        QTest::newRow("5:136") << 5 << 136 << 135;
        QTest::newRow("5:141") << 5 << 141 << 135;
        QTest::newRow("5:143") << 5 << 143 << -1;
        QTest::newRow("5:60") << 5 << 60 << -1;
        // Page 12: remainders 4, 0, 1 by 5.
        QTest::newRow("12:4") << 12 << 4 << 2;
        QTest::newRow("12:5") << 12 << 5 << 2;
        QTest::newRow("12:6") << 12 << 6 << 2;
        QTest::newRow("12:7") << 12 << 7 << -1;
        QTest::newRow("12:0") << 12 << 0 << -1;
        QTest::newRow("12:1") << 12 << 1 << -1;
        QTest::newRow("12:249") << 12 << 249 << 247;
        // Pages 13 and 14: remainders 3, 0, 1 by 4.
        QTest::newRow("13:3") << 13 << 3 << 2;
        QTest::newRow("13:5") << 13 << 5 << 2;
        QTest::newRow("14:4") << 14 << 4 << 2;
        QTest::newRow("14:6") << 14 << 6 << -1;
        // Pages 15 and 16: remainders 3 and 1 by 7.
        QTest::newRow("15:3") << 15 << 3 << 2;
        QTest::newRow("16:8") << 16 << 8 << 2;
        QTest::newRow("16:1") << 16 << 1 << -1;
        QTest::newRow("16:4") << 16 << 4 << -1;
        // Pages 2 and 19 have no key lines at all.
        QTest::newRow("2:4") << 2 << 4 << -1;
        QTest::newRow("19:3") << 19 << 3 << -1;
    }

    // Runs each keyLines_data row through KeyLine and compares the result with the expected key.
    void keyLines() {
        QFETCH(int, page);
        QFETCH(int, line);
        QFETCH(int, key);
        QCOMPARE(KeyLine(page, line), key);
    }

    // The tag carries the field kind as tag / 1000 and the line as tag % 1000. Only the line is
    // used to store the answer, while ShowEditText receives the whole tag.
    void showEditText_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("shown");

        // Kinds 0 and 7 show no text even when an answer is stored.
        QTest::newRow("kind 0") << 1 << 20 << "abc"
                                << "<none>";
        QTest::newRow("kind 7") << 1 << 7020 << "abc"
                                << "<none>";
        // Text fields show the answer exactly as typed, including its leading and trailing blanks.
        QTest::newRow("text") << 2 << 1020 << " as typed "
                              << " as typed ";
        // On screen a kind-5 answer keeps its digits without a thousands separator. Leaving the
        // field reformats 2019 as "2,019" (see reformatAndStore).
        QTest::newRow("whole number kept") << 2 << 5020 << "2019"
                                           << "2019";
        QTest::newRow("cents") << 1 << 2020 << "1234.5"
                               << "1,234.50";
        QTest::newRow("cents empty, page 1") << 1 << 2020 << ""
                                             << "0.00";
        QTest::newRow("cents empty, page 17") << 17 << 2020 << ""
                                              << "0.00";
        // Page 18 is zero-blank, so an empty cents field shows nothing there, while pages 1 and 17
        // show "0.00".
        QTest::newRow("cents empty, page 18") << 18 << 2020 << ""
                                              << "";
        QTest::newRow("cents tiny") << 2 << 2020 << "0.004"
                                    << "";
        QTest::newRow("whole") << 1 << 4020 << "1234.5"
                               << "1,235";
        // A whole-amount field on page 2 still shows "0" for 0.4, unlike the cents and percent
        // rows on page 2, which blank their rounded zero.
        QTest::newRow("whole 0.4, zero-blank") << 2 << 4020 << "0.4"
                                               << "0";
        // -0.4 rounds to zero and shows without a minus sign.
        QTest::newRow("whole negative zero") << 1 << 4020 << "-0.4"
                                             << "0";
        // Percent answers are stored as fractions: 0.05 shows as "5.00%", and 0.004 as "0.40%".
        QTest::newRow("percent") << 1 << 3020 << "0.05"
                                 << "5.00%";
        QTest::newRow("percent 0.4 page 1") << 1 << 3020 << "0.004"
                                            << "0.40%";
        QTest::newRow("percent 0.4 page 2") << 2 << 3020 << "0.004"
                                            << "";
        // Computed fields round to whole units with separators: 1234567.5 becomes "1,234,568".
        QTest::newRow("computed") << 1 << 6020 << "1234567.5"
                                  << "1,234,568";
        QTest::newRow("computed zero page 2") << 2 << 6020 << "0"
                                              << "";
    }

    // Stores the answer on copy 0 of the row's page, then compares what the field would display
    // with the expected text.
    void showEditText() {
        QFETCH(int, page);
        QFETCH(int, tag);
        QFETCH(QString, answer);
        QFETCH(QString, shown);
        TAnswer store;
        store.SetText(page, 0, tag % 1000, answer.toStdString());
        QCOMPARE(q(ShowEditText(store, page, 0, tag)), shown);
    }

    // An answer that is no number shows as it was typed, and nothing is
    // reported: its field is marked instead (EntryProblem). Leaving such a
    // field keeps the text; blanks alone are no entry.
    void answersThatAreNoNumbersShowAsTyped() {
        std::vector<int> codes;
        // Collects the code of every error report raised while this object lives. The final check
        // therefore proves that none of the calls below reported anything.
        const tessel::ScopedErrorReporter record([&](const ErrorReport& r) { codes.push_back(r.code); });
        TAnswer store;
        store.SetText(1, 0, 20, "abc");
        QCOMPARE(q(ShowEditText(store, 1, 0, 2020)), QStringLiteral("abc"));
        store.SetText(2, 0, 20, "12/10/2019");
        QCOMPARE(q(ShowEditText(store, 2, 0, 4020)), QStringLiteral("12/10/2019"));
        QCOMPARE(q(ShowEditText(store, 2, 0, 3020)), QStringLiteral("12/10/2019"));
        // ReformatOnExit gives no text for an entry that is not a number, so the field keeps what
        // was typed. Blanks alone count as an empty amount and become "0".
        QCOMPARE(q(ReformatOnExit(4, "12/10/2019")), QStringLiteral("<none>"));
        QCOMPARE(q(ReformatOnExit(2, "n/a")), QStringLiteral("<none>"));
        QCOMPARE(q(ReformatOnExit(4, "   ")), QStringLiteral("0"));
        // The dollar sign is dropped and the thousands separator is kept, so "$1,234" is accepted
        // as an amount.
        QCOMPARE(q(ReformatOnExit(4, "$1,234")), QStringLiteral("1,234"));
        // StoreEditText keeps non-numeric percent text unchanged, but "5%" is stored as the
        // fraction 0.05.
        QCOMPARE(q(StoreEditText(3, "n/a")), QStringLiteral("n/a"));
        QCOMPARE(q(StoreEditText(3, "5%")), QStringLiteral("0.05"));
        QVERIFY(codes.empty());
    }

    // EntryProblem names the field's place on the form and quotes the entry, followed by its
    // consequence. Lenient amounts such as "$12,500", "(5,000)", empty text and blanks raise no
    // problem.
    void entryProblems_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("copy");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("problem");  // "<none>": nothing wrong
        QTest::newRow("basis, a date") << 2 << 0 << 4005 << "12/10/2019"
                                       << "Schedule A, Part 1, item 1, column D: '12/10/2019' is not an amount; it "
                                          "counts as 0";
        QTest::newRow("plain amount") << 2 << 0 << 4005 << "$12,500" << "<none>";
        QTest::newRow("lenient amount") << 2 << 0 << 4005 << "(5,000)" << "<none>";
        QTest::newRow("empty") << 2 << 0 << 4005 << "" << "<none>";
        QTest::newRow("blanks") << 2 << 0 << 4005 << "   " << "<none>";
        QTest::newRow("cents") << 1 << 0 << 2039 << "n/a"
                               << "Form 709 page 1, Part 2, line 13: 'n/a' is not an amount; it counts as 0";
        QTest::newRow("whole number") << 1 << 0 << 5010 << "ten"
                                      << "Form 709 page 1, Part 1, line 10: 'ten' is not a number; it counts as 0";
        // Copy 2 of page 6 is named "continuation, page 3" in the message, so copies are counted
        // from 1 in the words.
        QTest::newRow("continuation copy")
            << 6 << 2 << 4004 << "x"
            << "Schedule A, Part 1 continuation, page 3, item 1, column D: 'x' is not an amount; it counts as 0";
        QTest::newRow("date of gift") << 2 << 0 << 1006 << "Spring 2019"
                                      << "Schedule A, Part 1, item 1, column E: 'Spring 2019' is not a date; it "
                                         "prints as typed";
        QTest::newRow("several dates") << 2 << 0 << 1006 << " various " << "<none>";
        QTest::newRow("a date") << 2 << 0 << 1006 << "12/10/2019" << "<none>";
        QTest::newRow("text elsewhere") << 2 << 0 << 1004 << "Various" << "<none>";
        // An entry of 70 characters is quoted as its first 60 followed by an ellipsis.
        QTest::newRow("long")
            << 2 << 0 << 4005 << QString(70, QLatin1Char('x'))
            << "Schedule A, Part 1, item 1, column D: '" + QString(60, QLatin1Char('x')) +
                   "\u2026' is not an amount; it counts as 0";
    }

    void entryProblems() {
        QFETCH(int, page);
        QFETCH(int, copy);
        QFETCH(int, tag);
        QFETCH(QString, text);
        QFETCH(QString, problem);
        QCOMPARE(q(tessel::app::EntryProblem(page, copy, tag, text.toStdString())), problem);
    }

    // Only the kind-4 key lines make a zero show.
    void keyLinesApplyToWholeAmountsOnly() {
        TAnswer store;
        store.SetText(3, 0, 2, "x");
        QCOMPARE(q(ShowEditText(store, 3, 0, 4004)), QStringLiteral("0"));
        QCOMPARE(q(ShowEditText(store, 3, 0, 2004)), QString());
        QCOMPARE(q(ShowEditText(store, 3, 0, 6004)), QString());
    }

    void reformatAndStore_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("reformatted");
        QTest::addColumn<QString>("stored");  // what storing the reformatted text writes

        QTest::newRow("text") << 1 << "1234.567"
                              << "<none>"
                              << "1234.567";
        QTest::newRow("cents") << 2 << "1234.567"
                               << "1,234.57"
                               << "1,234.57";
        // 1.005 rounds up to 1.01 cents.
        QTest::newRow("cents half") << 2 << "1.005"
                                    << "1.01"
                                    << "1.01";
        QTest::newRow("percent") << 3 << "5"
                                 << "5.00%"
                                 << "0.05";
        QTest::newRow("percent typed with sign") << 3 << "7.25%"
                                                 << "7.25%"
                                                 << "0.0725";
        // An empty percent shows "0.00%" and is stored as "0".
        QTest::newRow("percent empty") << 3 << ""
                                       << "0.00%"
                                       << "0";
        // Whole amounts round 2.5 up to 3.
        QTest::newRow("whole") << 4 << "2.5"
                               << "3"
                               << "3";
        QTest::newRow("whole thousands") << 4 << "1234567"
                                         << "1,234,567"
                                         << "1,234,567";
        QTest::newRow("whole number") << 5 << "2019"
                                      << "2,019"
                                      << "2,019";
        QTest::newRow("whole number negative") << 5 << "-12"
                                               << "-12"
                                               << "-12";
        // Computed, kind-0 and kind-8 fields neither reformat nor store what is typed.
        QTest::newRow("computed") << 6 << "5"
                                  << "<none>"
                                  << "<none>";
        QTest::newRow("kind 0") << 0 << "5"
                                << "<none>"
                                << "<none>";
        QTest::newRow("kind 8") << 8 << "5"
                                << "<none>"
                                << "<none>";
    }

    void reformatAndStore() {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(QString, reformatted);
        QFETCH(QString, stored);
        const auto r = ReformatOnExit(kind, typed.toStdString());
        QCOMPARE(q(r), reformatted);
        // Mirrors the edit flow: the reformatted text is stored when there is one, otherwise the
        // typed text.
        QCOMPARE(q(StoreEditText(kind, r ? *r : typed.toStdString())), stored);
    }

    // A percentage stored before its field was left has no sign to drop:
    // its digits are all kept.
    void percentStoredAsTyped() {
        // Without the "%" added on exit, the digits are still divided by 100 in full: 12.5 becomes
        // 0.125. The trailing zero of "12.50%" disappears.
        QCOMPARE(q(StoreEditText(3, "5")), QStringLiteral("0.05"));
        QCOMPARE(q(StoreEditText(3, "12.5")), QStringLiteral("0.125"));
        QCOMPARE(q(StoreEditText(3, "12.50%")), QStringLiteral("0.125"));
    }

    // TreeItemName gives the tree item for a page and copy, or "" if none. Donor copies are
    // numbered from 1 (copy 3 gives Donor_4), and page 6 has no item for copy 4.
    void treeItems_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("copy");
        QTest::addColumn<QString>("item");
        QTest::newRow("1") << 1 << 0 << "tvwPage1";
        QTest::newRow("5") << 5 << 0 << "tvwPage5";
        QTest::newRow("6/0") << 6 << 0 << "tvwScheduleA_1_Donor_1";
        QTest::newRow("6/3") << 6 << 3 << "tvwScheduleA_1_Donor_4";
        QTest::newRow("6/4") << 6 << 4 << "";
        QTest::newRow("9/2") << 9 << 2 << "tvwScheduleA_2_Spouse_3";
        QTest::newRow("11/1") << 11 << 1 << "tvwScheduleA_3_Spouse_2";
        // Pages 12, 14 and 19 give the same item whatever the copy (copies 5, 20 and 3 here).
        QTest::newRow("12/5") << 12 << 5 << "tvwSchedB_Continuation";
        QTest::newRow("13") << 13 << 0 << "tvwScheduleD_GST_Donor";
        QTest::newRow("14/20") << 14 << 20 << "tvwScheduleD_GST_Spouse";
        QTest::newRow("15") << 15 << 0 << "tvwScheduleD_3_Donor";
        QTest::newRow("16") << 16 << 0 << "tvwScheduleD_3_Spouse";
        QTest::newRow("19/3") << 19 << 3 << "tvwScheduleB_Worksheet";
        QTest::newRow("0") << 0 << 0 << "";
        QTest::newRow("17") << 17 << 0 << "tvwAttachments";
        QTest::newRow("18") << 18 << 0 << "";
    }

    void treeItems() {
        QFETCH(int, page);
        QFETCH(int, copy);
        QFETCH(QString, item);
        QCOMPARE(QString::fromStdString(TreeItemName(page, copy)), item);
    }

    // Entries of PageOrder are tags of the form page·100+copy. Next and Prior must return the
    // neighbouring entries in that list, and -1 past either end.
    void pageOrder() {
        const std::vector<int>& order = PageOrder();
        QCOMPARE(order.size(), size_t(34));
        for (size_t i = 0; i < order.size(); ++i) {
            const int page = order[i] / 100, copy = order[i] % 100;
            QCOMPARE(NextPageTag(page, copy), i + 1 < order.size() ? order[i + 1] : -1);
            QCOMPARE(PriorPageTag(page, copy), i > 0 ? order[i - 1] : -1);
            // The buttons: page 1 Next only, pages 2 to 15 both, page 16 Prior only.
            QCOMPARE(NextPageTag(page, copy) >= 0, page <= 15);
            QCOMPARE(PriorPageTag(page, copy) >= 0, page >= 2);
        }
        // Fixed points beside the loop: page 14 copy 7 leads on to 1500, and page 12 copy 24 leads
        // back to 1103. Pages 19 and 0, and -1/-1, have no neighbour.
        QCOMPARE(NextPageTag(14, 7), 1500);
        QCOMPARE(PriorPageTag(12, 24), 1103);
        QCOMPARE(NextPageTag(19, 0), -1);
        QCOMPARE(PriorPageTag(19, 0), -1);
        QCOMPARE(NextPageTag(0, 0), -1);
        QCOMPARE(NextPageTag(-1, -1), -1);
    }

    // ScreenWidthRule picks the tree width, tree scale, window width and magnification from bands
    // of screen width. Below 1023.5 the screen is too narrow, and the window is 800 wide at 0.9.
    void screenWidthRule_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("tree");
        QTest::addColumn<double>("treeScale");
        QTest::addColumn<int>("window");
        QTest::addColumn<double>("magnification");  // 0: kept
        QTest::addColumn<bool>("narrow");
        QTest::newRow("1023.4") << 1023.4 << 0 << 1.0 << 800 << 0.9 << true;
        // The narrow boundary falls between 1023.4 and 1023.5. From 1023.5 the window is 1024 wide
        // with no tree.
        QTest::newRow("1023.5") << 1023.5 << 0 << 0.7 << 1024 << 1.0 << false;
        QTest::newRow("1151") << 1151.0 << 0 << 0.7 << 1024 << 1.0 << false;
        QTest::newRow("1152") << 1152.0 << 116 << 0.7 << 1100 << 1.0 << false;
        QTest::newRow("1175") << 1175.0 << 116 << 0.7 << 1100 << 1.0 << false;
        QTest::newRow("1176") << 1176.0 << 140 << 0.7 << 1100 << 1.0 << false;
        QTest::newRow("1279") << 1279.0 << 140 << 0.7 << 1100 << 1.0 << false;
        QTest::newRow("1280") << 1280.0 << 244 << 0.7 << 1280 << 1.0 << false;
        QTest::newRow("1365") << 1365.0 << 244 << 0.7 << 1280 << 1.0 << false;
        // The tree scale stays at 0.7 up to 1365 and is 1.0 from 1366.
        QTest::newRow("1366") << 1366.0 << 330 << 1.0 << 1366 << 1.0 << false;
        QTest::newRow("1399") << 1399.0 << 330 << 1.0 << 1366 << 1.0 << false;
        QTest::newRow("1400") << 1400.0 << 376 << 1.0 << 1400 << 1.0 << false;
        QTest::newRow("1919") << 1919.0 << 376 << 1.0 << 1400 << 1.0 << false;
        QTest::newRow("1920") << 1920.0 << 400 << 1.0 << 1435 << 1.0 << false;
        QTest::newRow("9999") << 9999.0 << 400 << 1.0 << 1435 << 1.0 << false;
        // At 10000 every value drops back: there is no tree, the window is 800 wide, no
        // magnification is set, and the screen is not flagged as narrow.
        QTest::newRow("10000") << 10000.0 << 0 << 1.0 << 800 << 0.0 << false;
    }

    void screenWidthRule() {
        QFETCH(double, width);
        QFETCH(int, tree);
        QFETCH(double, treeScale);
        QFETCH(int, window);
        QFETCH(double, magnification);
        QFETCH(bool, narrow);
        const ScreenFit f = ScreenWidthRule(width);
        QCOMPARE(f.treeWidth, tree);
        QCOMPARE(f.treeScale, treeScale);
        QCOMPARE(f.windowWidth, window);
        // value_or(0.0) turns an unset magnification into 0, as the table's column expects.
        QCOMPARE(f.magnification.value_or(0.0), magnification);
        QCOMPARE(f.tooNarrow, narrow);
    }

    // WindowCaption uses only the file name from the path, and the page number selects the form's
    // words, so page 3 names Schedules A and B.
    void captions() {
        QCOMPARE(QString::fromStdString(WindowCaption("/home/a/Returns/smith.rf9", 3)),
                 QStringLiteral("Tessel_19: smith.rf9 - Form 709 Schedules A & B"));
        // A return without a file reads like an untitled one.
        QCOMPARE(QString::fromStdString(WindowCaption("", 1)),
                 QStringLiteral("Tessel_19: Untitled.rf9 - Form 709 Page 1"));
        QCOMPARE(QString::fromStdString(WindowCaption("Untitled.rf9", 5)),
                 QStringLiteral("Tessel_19: Untitled.rf9 - Form 709 Schedule D"));
        // IsUntitled ignores case but accepts a bare name only; the same name with a folder is not
        // untitled.
        QVERIFY(IsUntitled(""));
        QVERIFY(IsUntitled("untitled.Rf9"));
        QVERIFY(!IsUntitled("/x/UNTITLED.RF9"));
        QVERIFY(!IsUntitled("smith.rf9"));
    }

    // LayoutColor maps "cla" names to colours, and "x" followed by eight hex digits to alpha, red,
    // green, blue. Anything else gives an invalid QColor.
    void layoutColours_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("claRed") << "claRed" << QColor(Qt::red);
        QTest::newRow("claCornsilk") << "claCornsilk" << QColor(0xFF, 0xF8, 0xDC);
        QTest::newRow("claNull") << "claNull" << QColor();
        // x800000FF gives alpha 0x80, red 0, green 0 and blue 0xFF.
        QTest::newRow("xAARRGGBB") << "x800000FF" << QColor(0, 0, 255, 0x80);
        QTest::newRow("short hex") << "xFF00" << QColor();
        QTest::newRow("junk") << "claNoSuchColour" << QColor();
    }

    void layoutColours() {
        QFETCH(QString, value);
        QFETCH(QColor, colour);
        QCOMPARE(platform::LayoutColor(value.toStdString()), colour);
    }

    void filesFoundWithoutRegardToCase() {
        // The temporary folder is removed with everything in it when the test returns.
        QTemporaryDir dir;
        QFile f(dir.filePath("PAGE6.DAT"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // A name found in a different case returns the path as spelled on disk. A name that
        // matches nothing is simply joined to the folder as given.
        QCOMPARE(platform::FindFileNoCase(dir.path(), "page6.dat"), dir.filePath("PAGE6.DAT"));
        QCOMPARE(platform::FindFileNoCase(dir.path(), "page7.dat"), dir.filePath("page7.dat"));
    }
};

// Builds the test runner's main function for this class. The .moc include below is needed because
// the class is declared in this .cpp file.
QTEST_MAIN(PageRulesTest)
#include "PageRulesTest.moc"

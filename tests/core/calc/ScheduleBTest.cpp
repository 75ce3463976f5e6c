// Page 3 (Schedule A, Part 4 and Schedule B), the Schedule B continuation
// page and the prior-period credit worksheet.
#include "CalcTestSupport.h"

using namespace tessel;
using tessel::test::CalcTest;

namespace {

struct ExclusionCase {
    const char* donees;
    const char* gifts;  // one donor gift, column F
    const char* line2;
};

class AnnualExclusionTest : public CalcTest, public ::testing::WithParamInterface<ExclusionCase> {};

TEST_P(AnnualExclusionTest, LineTwoIsCappedAtLineOne) {
    Override(1, 10, GetParam().donees);
    Set(2, 162, GetParam().gifts);  // Part 3 donor item 0
    Pass(2);
    EXPECT_EQ(T(3, 79), GetParam().line2);
}

// An empty count or an empty gift gives 0. A gift of -10 stays -10, because the cap only limits
// the figure from above.
INSTANTIATE_TEST_SUITE_P(Table, AnnualExclusionTest,
                         ::testing::Values(ExclusionCase{"3", "100,000", "45,000"},
                                           ExclusionCase{"3", "40,000", "40,000"},
                                           ExclusionCase{"0", "100,000", "0"},
                                           ExclusionCase{"", "100,000", "0"}, ExclusionCase{"3", "", "0"},
                                           ExclusionCase{"3", "-10", "-10"}));

TEST_F(CalcTest, AnUnparsableNumberOfDoneesCountsAsNoneAndIsReported) {
    Override(1, 10, "three");
    Set(2, 162, "100,000");
    Pass();
    EXPECT_EQ(rec.codes(), std::vector<int>{21212});
    EXPECT_EQ(T(3, 79), "0");
}

TEST_F(CalcTest, ScheduleAPartFourUsesThePartTotalsAndDeductions) {
    Set(2, 80, "500,000");  // Part 2 donor item 0
    Set(2, 42, "77");       // a gift made by the spouse, half of it the donor's: in line 1
    Set(3, 82, "200,000");
    Set(3, 83, "15,000");
    Set(3, 86, "400,000");
    Set(5, 60, "100,000");  // GST exemption for the direct skip (Part 3, donor row 0, column C)
    Set(2, 76, "Grandchild");
    Pass(3);
    EXPECT_EQ(T(1, 10), "1");
    EXPECT_EQ(T(3, 78), "500,077");
    EXPECT_EQ(T(3, 79), "15,000");
    EXPECT_EQ(T(3, 80), "485,077");
    EXPECT_EQ(T(3, 84), "185,000");
    EXPECT_EQ(T(3, 87), "585,000");
    EXPECT_EQ(T(3, 88), "-99,923");  // not floored
    EXPECT_EQ(T(3, 89), "160,000");  // Schedule D, Part 3 tax
    EXPECT_EQ(T(3, 90), "60,077");
}

struct ScheduleBCase {
    const char* name;
    std::vector<std::tuple<int, int, int, const char*>> entries;  // page, copy, line, text
    const char* c;
    const char* d;
    const char* e;
    const char* line2;
    const char* line3;
    const char* note;
};

class ScheduleBTotalsTest : public CalcTest, public ::testing::WithParamInterface<ScheduleBCase> {};

TEST_P(ScheduleBTotalsTest, Totals) {
    for (const auto& [page, copy, line, text] : GetParam().entries) Set(page, line, text, copy);
    Pass();
    EXPECT_EQ(T(3, 73), GetParam().c) << GetParam().name;
    EXPECT_EQ(T(3, 74), GetParam().d) << GetParam().name;
    EXPECT_EQ(T(3, 75), GetParam().e) << GetParam().name;
    EXPECT_EQ(T(3, 76), GetParam().line2) << GetParam().name;
    EXPECT_EQ(T(3, 77), GetParam().line3) << GetParam().name;
    EXPECT_EQ(T(3, 72), GetParam().note) << GetParam().name;
    EXPECT_EQ(T(1, 28), GetParam().line3) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScheduleBTotalsTest,
    ::testing::Values(
        ScheduleBCase{"nothing", {}, "0", "0", "0", "", "0", ""},
        ScheduleBCase{"page 3 rows only",
                      {{3, 0, 4, "1,000"}, {3, 0, 4 + 55, "2,000"}, {3, 0, 6, "50,000"}, {3, 0, 61, "7"}},
                      "3,000",
                      "0",
                      "50,007",
                      "",
                      "50,007",
                      ""},
        ScheduleBCase{"exemption over 30,000",
                      {{3, 0, 5, "25,000"}, {3, 0, 10, "15,000"}, {3, 0, 6, "100"}},
                      "0",
                      "40,000",
                      "100",
                      "10,000",
                      "10,100",
                      ""},
        ScheduleBCase{"exemption of exactly 30,000",
                      {{3, 0, 5, "30,000"}, {3, 0, 6, "100"}},
                      "0",
                      "30,000",
                      "100",
                      "",
                      "100",
                      ""},
        ScheduleBCase{"continuation page",
                      {{12, 0, 4, "10"},
                       {12, 0, 5 + 5 * 39, "20"},
                       {12, 0, 6 + 5 * 20, "30"},
                       {3, 0, 4, "1"},
                       {12, 1, 4, "999"}},
                      "11",
                      "20",
                      "30",
                      "",
                      "30",
                      "incl. attachments"},
        ScheduleBCase{"negative continuation total", {{12, 0, 6, "-30"}}, "0", "0", "-30", "", "-30", ""}));

TEST_F(CalcTest, ContinuationPageTotals) {
    Set(12, 4, "1,000");
    Set(12, 4 + 5 * 39, "2,000");
    Set(12, 5 + 5 * 7, "300");
    Set(12, 6 + 5 * 38, "(50)");
    Pass();
    EXPECT_EQ(T(12, 202), "3,000");
    EXPECT_EQ(T(12, 203), "300");
    EXPECT_EQ(T(12, 204), "-50");
}

// Worksheet lines of row k, columns (a) to (k) and (l), (m), (n).
int WS(char column, int k) {
    if (column == 'l') return 301 + k;
    if (column == 'm') return 326 + k;
    if (column == 'n') return 351 + k;
    // Each row takes twelve lines from 13, so WS('a', 0) = 13, WS('g', 0) = 19 and WS('a', 1) =
    // 25. Columns l, m and n sit in their own blocks of lines.
    return 12 * k + 13 + (column - 'a');
}

TEST_F(CalcTest, WorksheetRowFor2018) {
    Set(19, WS('a', 0), "2018");
    Set(19, WS('b', 0), "1,000,000");
    Set(1, 0, "Ann");
    Set(1, 1, "Lee");
    Pass();
    EXPECT_EQ(T(19, 0), "Ann Lee");
    const std::vector<std::pair<char, const char*>> expected = {
        {'c', ""},        {'d', "1,000,000"}, {'e', "0"},          {'f', "345,800"},
        {'g', "345,800"}, {'i', "11180000"},  {'j', "11,180,000"}, {'k', "4,417,800"},
        {'l', "0"},       {'m', "4,417,800"}, {'n', "345,800"}};
    for (const auto& [column, text] : expected) EXPECT_EQ(T(19, WS(column, 0)), text) << column;
    EXPECT_EQ(T(19, 1), "345,800");
    EXPECT_DOUBLE_EQ(store.WorkTotals.PriorCredit, 345800);
    EXPECT_DOUBLE_EQ(store.WorkTotals.PriorGifts, 1000000);
    EXPECT_TRUE(rec.codes().empty());
}

// A period written as quarter/year fills column i. A bare year leaves i empty and j takes h
// (5,000). Text that is not a period leaves i empty, gives j = 0 and is reported with code 21212.
TEST_F(CalcTest, WorksheetQuarterPeriodsAndPeriodsWithoutAmount) {
    Set(19, WS('a', 0), "3/1977");
    Set(19, WS('a', 1), "2/1980");
    Set(19, WS('a', 2), "1977");
    Set(19, WS('h', 2), "5,000");
    Set(19, WS('a', 3), "abc");
    Pass();
    EXPECT_EQ(T(19, WS('i', 0)), "120667");
    EXPECT_EQ(T(19, WS('k', 0)), "30,000");
    EXPECT_EQ(T(19, WS('i', 1)), "30000");
    EXPECT_EQ(T(19, WS('i', 2)), "");
    EXPECT_EQ(T(19, WS('j', 2)), "5,000");
    EXPECT_EQ(T(19, WS('i', 3)), "");
    EXPECT_EQ(T(19, WS('j', 3)), "0");
    EXPECT_EQ(rec.codes(), std::vector<int>{21212});
}

// Row 0 takes column c from the opening row's 50,000 and e from its 10,600. Then d = 50,000 +
// 10,000 = 60,000 and g = 13,000 - 10,600 = 2,400.
TEST_F(CalcTest, WorksheetOpeningRow) {
    Set(19, 2, "50,000");
    Set(19, WS('a', 0), "1990");
    Set(19, WS('b', 0), "10,000");
    Pass();
    EXPECT_EQ(T(19, 3), "0");
    EXPECT_EQ(T(19, 4), "50,000");
    EXPECT_EQ(T(19, 5), "0");
    EXPECT_EQ(T(19, 6), "10,600");
    for (int line : {7, 8, 9, 10, 11, 300, 325, 350}) EXPECT_EQ(T(19, line), "0") << line;
    EXPECT_EQ(T(19, WS('c', 0)), "50,000");
    EXPECT_EQ(T(19, WS('d', 0)), "60,000");
    EXPECT_EQ(T(19, WS('e', 0)), "10,600");  // taken from the opening row's (f)
    EXPECT_EQ(T(19, WS('f', 0)), "13,000");
    EXPECT_EQ(T(19, WS('g', 0)), "2,400");
}

TEST_F(CalcTest, WorksheetOpeningRowLastColumnsKeepTheirTextsWhenNotUsed) {
    Set(19, 300, "1,000");
    Set(19, 350, "500");
    Set(19, 4, "stale");
    Set(19, WS('a', 0), "2019");
    Pass();
    EXPECT_EQ(T(19, 4), "");
    EXPECT_EQ(T(19, 300), "1,000");
    EXPECT_EQ(T(19, WS('l', 0)), "1,500");
}

// A row with no period leaves its computed columns empty, yet its b still counts: PriorGifts =
// 700,000 + 300,000 + 100,000. The row after it does not chain from row 0, so c is empty and e and
// l are 0.
TEST_F(CalcTest, WorksheetRowAfterAnEmptyRowStartsAgain) {
    Set(19, WS('a', 0), "1990");
    Set(19, WS('b', 0), "700,000");
    Set(19, WS('b', 1), "300,000");  // no period: skipped, but counted in the gifts total
    Set(19, WS('a', 2), "1995");
    Set(19, WS('b', 2), "100,000");
    Pass();
    EXPECT_EQ(T(19, WS('c', 1)), "");
    EXPECT_EQ(T(19, WS('n', 1)), "");
    EXPECT_EQ(T(19, WS('c', 2)), "");
    EXPECT_EQ(T(19, WS('e', 2)), "0");
    EXPECT_EQ(T(19, WS('l', 2)), "0");
    EXPECT_DOUBLE_EQ(store.WorkTotals.PriorGifts, 1100000);
}

TEST_F(CalcTest, WorksheetChainsRowsAndCreditsUsed) {
    Set(19, WS('a', 0), "1990");
    Set(19, WS('b', 0), "700,000");
    Set(19, WS('a', 1), "2005");
    Set(19, WS('b', 1), "500,000");
    Pass();
    // Row 0: tax on 700,000 = 229,800; credit on 600,000 = 192,800.
    EXPECT_EQ(T(19, WS('n', 0)), "192,800");
    EXPECT_EQ(T(19, WS('c', 1)), "700,000");
    EXPECT_EQ(T(19, WS('d', 1)), "1,200,000");
    EXPECT_EQ(T(19, WS('e', 1)), "229,800");
    EXPECT_EQ(T(19, WS('f', 1)), "425,800");
    EXPECT_EQ(T(19, WS('g', 1)), "196,000");
    EXPECT_EQ(T(19, WS('k', 1)), "345,800");
    EXPECT_EQ(T(19, WS('l', 1)), "192,800");
    EXPECT_EQ(T(19, WS('m', 1)), "153,000");
    EXPECT_EQ(T(19, WS('n', 1)), "153,000");
    EXPECT_EQ(T(19, 1), "345,800");
}

// Overridden columns keep their text and are used downstream. Row 0 gives g = 23,805 - 5 = 23,800,
// m = 100 - 7 = 93 and n = min(23,800, 93). Row 1 takes its e from row 0's overridden f.
TEST_F(CalcTest, WorksheetGuardedColumnsKeepOverridesAndFeedTheRow) {
    Set(19, WS('a', 0), "1990");
    Set(19, WS('b', 0), "100,000");
    Set(19, WS('a', 1), "1991");
    Set(19, WS('b', 1), "100,000");
    Override(19, WS('i', 1), "1,000,000");
    Override(19, WS('e', 0), "5");
    Override(19, WS('f', 0), "23,805");
    Override(19, WS('l', 0), "7");
    Override(19, WS('k', 0), "100");
    Pass();
    EXPECT_EQ(T(19, WS('i', 1)), "1,000,000");
    EXPECT_EQ(T(19, WS('j', 1)), "1,000,000");
    EXPECT_EQ(T(19, WS('k', 1)), "345,800");
    EXPECT_EQ(T(19, WS('g', 0)), "23,800");
    EXPECT_EQ(T(19, WS('m', 0)), "93");
    EXPECT_EQ(T(19, WS('n', 0)), "93");
    EXPECT_EQ(T(19, WS('e', 1)), "23,805");  // previous (f)
    EXPECT_EQ(T(19, WS('l', 1)), "100");     // 7 + 93
}

// The worksheet credit reaches column C on page 3 only on the following pass. Then the note is
// set. With gifts of 500,000, two passes bring C back to the entered 1.
TEST_F(CalcTest, LargePriorGiftsTakeTheWorksheetCreditOnThePassAfter) {
    Set(19, WS('a', 0), "1990");
    Set(19, WS('b', 0), "500,001");
    Set(3, 4, "1");
    Pass();
    EXPECT_EQ(T(3, 73), "1");
    EXPECT_EQ(T(3, 72), "");
    Pass();
    EXPECT_EQ(T(3, 73), T(19, 1));
    EXPECT_EQ(T(3, 73), "155,800");
    EXPECT_EQ(T(3, 72), "Col. C from wrksht; ");
    Set(19, WS('b', 0), "500,000");
    Pass(2);
    EXPECT_EQ(T(3, 73), "1");
}

}  // namespace

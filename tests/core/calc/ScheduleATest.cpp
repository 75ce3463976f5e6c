// Schedule A: the split of every gift, the continuation pages and their
// numbering, and the Part totals with their one-pass lag.
#include "CalcTestSupport.h"
#include "TestNames.h"
#include "answers/Misc.h"

using namespace tessel;
using tessel::test::CalcTest;

namespace {

// Where a gift's split mark and column F are; G and H follow F.
struct GiftPlace {
    const char* name;
    int page, copy, mark, f;
    const char* unsplitG;
};

struct SplitCase {
    const char* mark;
    const char* f;
    const char* g;  // nullptr: what the page writes for a gift not split
    const char* h;
};

class SplitTest : public CalcTest, public ::testing::WithParamInterface<std::tuple<GiftPlace, SplitCase>> {};

TEST_P(SplitTest, ColumnsGAndH) {
    const auto& [place, c] = GetParam();
    Set(place.page, place.mark, c.mark, place.copy);
    Set(place.page, place.f, c.f, place.copy);
    Pass();
    EXPECT_EQ(T(place.page, place.f + 1, place.copy), c.g ? c.g : place.unsplitG) << place.name;
    EXPECT_EQ(T(place.page, place.f + 2, place.copy), c.h) << place.name;
    EXPECT_TRUE(rec.codes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Everywhere, SplitTest,
    ::testing::Combine(
        ::testing::Values(GiftPlace{"part 1 donor item 1", 2, 0, 32, 14, "0.00"},
                          GiftPlace{"part 1 spouse item 0", 2, 0, 66, 42, "0.00"},
                          GiftPlace{"part 2 donor item 2", 2, 0, 109, 96, "0.00"},
                          GiftPlace{"part 3 spouse item 3", 2, 0, 232, 226, "0.00"},
                          GiftPlace{"page 6 copy 1 row 5", 6, 1, 306, 41, ""},
                          GiftPlace{"page 7 copy 3 row 39", 7, 3, 340, 279, "0.00"},
                          GiftPlace{"page 8 copy 0 row 0", 8, 0, 350, 7, "0.00"},
                          GiftPlace{"page 11 copy 2 row 10", 11, 2, 360, 87, "0.00"}),
        ::testing::Values(SplitCase{"", "10,000", nullptr, "10,000"}, SplitCase{"", "", nullptr, "0"},
                          SplitCase{"", "$2,500.50", nullptr, "2,501"}, SplitCase{"x", "7", nullptr, "7"},
                          SplitCase{"X", "10,001", "5,001", "5,000"}, SplitCase{"X", "1,001", "501", "500"},
                          SplitCase{"X", "-3", "-2", "-1"}, SplitCase{"X", "", "0", "0"},
                          SplitCase{"X", "(500)", "-250", "-250"})),
    [](const auto& p) {
        return test::CaseName(std::get<0>(p.param).name) + "_case" + std::to_string(p.index);
    });

TEST_F(CalcTest, AJunkValueOfASplitGiftIsReadAndReportedTwice) {
    Set(2, 31, "X");
    Set(2, 7, "ten");
    Set(2, 42, "abc");  // spouse item 0, not split: one read
    Pass();
    EXPECT_EQ(rec.codes(), (std::vector<int>{21192, 21192, 21192}));
    ASSERT_EQ(rec.reports().size(), 3u);
    EXPECT_EQ(rec.reports()[0].extra, "ten");
    EXPECT_EQ(rec.reports()[2].extra, "abc");
    EXPECT_EQ(T(2, 8), "0");
    EXPECT_EQ(T(2, 9), "0");
    EXPECT_EQ(T(2, 44), "0");
}

TEST_F(CalcTest, FirstDonorItemNumbersAreAlwaysOne) {
    Set(2, 3, "7");
    Set(2, 75, "");
    Override(2, 157, "x");
    Pass();
    EXPECT_EQ(T(2, 3), "1");
    EXPECT_EQ(T(2, 75), "1");
    EXPECT_EQ(T(2, 157), "1");
}

TEST_F(CalcTest, PartTotalsLagOnePassBehindColumnH) {
    Set(2, 7, "10,000");  // Part 1 donor item 0, column F
    Pass();
    EXPECT_EQ(T(2, 9), "10,000");
    EXPECT_EQ(T(2, 74), "0");
    EXPECT_EQ(T(3, 78), "0");
    EXPECT_EQ(T(1, 27), "0");
    Pass();
    EXPECT_EQ(T(2, 74), "10,000");
    EXPECT_EQ(T(3, 78), "10,000");
    EXPECT_EQ(T(3, 90), "10,000");
    EXPECT_EQ(T(1, 27), "10,000");
    EXPECT_EQ(T(1, 29), "10,000");
    EXPECT_EQ(T(1, 30), "1800");
}

TEST_F(CalcTest, PartTotalsTakeSpouseAndEveryContinuationCopy) {
    Set(2, 7, "1");       // part 1 donor item
    Set(2, 42, "10");     // part 1 spouse item
    Set(6, 6, "100", 3);  // page 6 copy 3 row 0
    Set(7, 6, "1,000", 0);
    Set(2, 80, "20");    // part 2 donor item 0
    Set(2, 120, "200");  // part 2 spouse item 0
    Set(8, 7 + 8 * 39, "2,000", 2);
    Set(9, 7, "20,000", 1);
    Set(2, 162, "300");    // part 3 donor item 0
    Set(2, 202, "3,000");  // part 3 spouse item 0
    Set(10, 7, "30,000", 0);
    Set(11, 7, "300,000", 3);
    Pass(2);
    EXPECT_EQ(T(2, 74), "1,111");
    EXPECT_EQ(T(2, 156), "22,220");
    EXPECT_EQ(T(2, 238), "333,300");
    EXPECT_EQ(T(3, 78), "356,631");
    EXPECT_EQ(T(6, 296, 3), "100");
    EXPECT_EQ(T(8, 325, 2), "2,000");
    EXPECT_EQ(T(2, 73), "Including Continuation Page(s)");
    EXPECT_EQ(T(2, 155), "Including Continuation Page(s)");
    EXPECT_EQ(T(2, 237), "Including Continuation Page(s)");
}

// Part 4 line 1 is the sum of the three Part totals printed on page 2, the
// lists of gifts made by the spouse included.
struct LineOneCase {
    const char* name;
    std::vector<std::tuple<int, int, int, const char*>> entries;  // page, copy, column F line, amount
    const char* line1;
};

class LineOneTest : public CalcTest, public ::testing::WithParamInterface<LineOneCase> {};

TEST_P(LineOneTest, AddsThePartTotalsOfPageTwo) {
    for (const auto& [page, copy, line, amount] : GetParam().entries) Set(page, line, amount, copy);
    Pass(2);
    EXPECT_EQ(T(3, 78), GetParam().line1);
    const auto w = [this](int page, int line) { return Str2Float_0(T(page, line)); };
    EXPECT_DOUBLE_EQ(w(3, 78), w(2, 74) + w(2, 156) + w(2, 238));
    EXPECT_TRUE(rec.codes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Lists, LineOneTest,
    ::testing::Values(
        LineOneCase{"DonorOnly", {{2, 0, 7, "1,000"}, {2, 0, 88, "2,000"}, {2, 0, 162, "3,000"}}, "6,000"},
        LineOneCase{"SpouseOnly", {{2, 0, 42, "100"}, {2, 0, 128, "200"}, {2, 0, 202, "300"}}, "600"},
        LineOneCase{"Both", {{2, 0, 7, "1,000"}, {2, 0, 42, "100"}, {2, 0, 210, "50"}}, "1,150"},
        LineOneCase{"ContinuationRowsOfBoth",
                    {{6, 1, 6 + 7 * 2, "10"},
                     {7, 3, 6 + 7 * 39, "20"},
                     {8, 0, 7, "30"},
                     {9, 2, 7 + 8 * 5, "40"},
                     {10, 1, 7 + 8, "50"},
                     {11, 0, 7, "60"}},
                    "210"}),
    [](const ::testing::TestParamInfo<LineOneCase>& p) { return std::string(p.param.name); });

TEST_F(CalcTest, ContinuationLabelFollowsPositiveRowsWithTheFlagsLag) {
    Set(9, 7, "500", 3);    // Part 2 spouse continuation, copy 3 row 0
    Set(10, 7, "-500", 0);  // a negative amount does not count
    Pass();
    EXPECT_EQ(T(2, 155), "");
    Pass();
    EXPECT_TRUE(store.SchedA2SCont);
    EXPECT_FALSE(store.SchedA2Cont);
    EXPECT_FALSE(store.SchedA3Cont);
    EXPECT_EQ(T(2, 155), "Including Continuation Page(s)");
    EXPECT_EQ(T(2, 73), "");
    EXPECT_EQ(T(2, 237), "");
    Set(9, 7, "", 3);
    Pass();
    EXPECT_EQ(T(2, 155), "Including Continuation Page(s)");
    Pass();
    EXPECT_EQ(T(2, 155), "");
}

TEST_F(CalcTest, ContinuationCopiesAreNumberedFromTheirTotalsOverTwoPasses) {
    Set(8, 7, "5,000", 0);
    Set(8, 15, "1", 2);
    Pass();
    for (int copy = 0; copy < 4; ++copy) {
        EXPECT_EQ(T(8, 0, copy), "") << copy;
        EXPECT_EQ(T(8, 1, copy), "") << copy;
    }
    EXPECT_EQ(T(8, 325, 0), "5,000");
    EXPECT_EQ(T(8, 325, 1), "0");
    Pass();
    EXPECT_EQ(T(8, 0, 0), "1");
    EXPECT_EQ(T(8, 1, 0), "2");
    EXPECT_EQ(T(8, 0, 2), "3");
    EXPECT_EQ(T(8, 1, 2), "2");
    for (int copy : {1, 3}) {
        EXPECT_EQ(T(8, 0, copy), "") << copy;
        EXPECT_EQ(T(8, 1, copy), "") << copy;
    }
    // Every page numbers its own copies.
    for (int page : {6, 7, 9, 10, 11}) EXPECT_EQ(T(page, 0, 0), "") << page;
}

TEST_F(CalcTest, ACopyBeforeANewlyUsedOneCatchesUpAPassLater) {
    Set(6, 6, "10", 1);
    Pass(2);
    EXPECT_EQ(T(6, 0, 1), "2");
    EXPECT_EQ(T(6, 1, 1), "1");
    // Copy 0 is reached first in a pass, so it sees copy 1's total as it was
    // and its own as it was before the pass.
    Set(6, 6, "10", 0);
    Pass();
    EXPECT_EQ(T(6, 0, 0), "");
    EXPECT_EQ(T(6, 1, 0), "");
    EXPECT_EQ(T(6, 1, 1), "2");
    Pass();
    EXPECT_EQ(T(6, 0, 0), "1");
    EXPECT_EQ(T(6, 1, 0), "2");
}

TEST_F(CalcTest, NumberingEmptiesOnlyOnATotalOfExactlyZero) {
    Set(10, 7, "-100", 1);
    Pass(2);
    EXPECT_EQ(T(10, 325, 1), "-100");
    EXPECT_EQ(T(10, 0, 1), "2");
    EXPECT_EQ(T(10, 1, 1), "0");  // a negative total is not counted

    // Clearing the rows keeps the numbering for the pass that zeroes the total.
    Set(10, 7, "", 1);
    Pass();
    EXPECT_EQ(T(10, 325, 1), "0");
    EXPECT_EQ(T(10, 0, 1), "2");
    Pass();
    EXPECT_EQ(T(10, 0, 1), "");
    EXPECT_EQ(T(10, 1, 1), "");
}

TEST_F(CalcTest, OverriddenNumberingIsKeptUnlessTheCopyIsUnused) {
    Set(11, 7, "100", 0);
    Pass();
    Override(11, 0, "A-1", 0);
    Override(11, 1, "of 9", 0);
    Override(11, 0, "B-2", 1);
    Override(11, 1, "of 9", 1);
    Pass(2);
    EXPECT_EQ(T(11, 0, 0), "A-1");
    EXPECT_EQ(T(11, 1, 0), "of 9");
    EXPECT_EQ(T(11, 0, 1), "");
    EXPECT_EQ(T(11, 1, 1), "");
    EXPECT_TRUE(store.OvRide(11, 0, 1));
}

}  // namespace

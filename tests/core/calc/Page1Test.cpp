// Form 709 page 1: the number of donees and the tax computation.
#include "CalcTestSupport.h"

using namespace tessel;
using tessel::test::CalcTest;

namespace {

TEST_F(CalcTest, AFreshStoreComputesWithoutAnyReport) {
    Pass();
    EXPECT_TRUE(rec.codes().empty());
    EXPECT_FALSE(store.ErrFlag);
    EXPECT_EQ(T(1, 10), "0");
    for (int line : {27, 28, 29, 30, 31, 32, 34, 36, 38, 40, 41, 42, 43}) EXPECT_EQ(T(1, line), "0") << line;
    EXPECT_EQ(T(1, 33), "4505800");  // copied from Schedule C
    EXPECT_EQ(T(1, 35), "4,505,800");
    EXPECT_EQ(T(1, 37), "4,505,800");
    EXPECT_EQ(T(1, 45), "");
    EXPECT_EQ(T(1, 46), "0");
    Pass(2);
    EXPECT_TRUE(rec.codes().empty());
}

struct DoneeCase {
    const char* name;
    std::vector<std::tuple<int, int, int, const char*, const char*>> items;  // page, copy, A line, A, B
    const char* count;
};

class DoneeCountTest : public CalcTest, public ::testing::WithParamInterface<DoneeCase> {};

TEST_P(DoneeCountTest, CountsDistinctDescriptionsOfNumberedItems) {
    // Each item is an item number written at line a and a donee description at a + 1, on the given
    // page and copy.
    for (const auto& [page, copy, a, number, donee] : GetParam().items) {
        Set(page, a, number, copy);
        Set(page, a + 1, donee, copy);
    }
    Pass();
    EXPECT_EQ(T(1, 10), GetParam().count) << GetParam().name;
}

// Only items with a number count, and descriptions are compared after FoldCase with blanks kept. A
// blank description is still one donee. Items on every list page and copy join the same count, so
// twelve different letters give 12.
INSTANTIATE_TEST_SUITE_P(
    Table, DoneeCountTest,
    ::testing::Values(
        DoneeCase{"case aside", {{2, 0, 3, "1", "John Smith"}, {2, 0, 10, "2", "JOHN SMITH"}}, "1"},
        DoneeCase{"trailing blank", {{2, 0, 3, "1", "John Smith"}, {2, 0, 10, "2", "John Smith "}}, "2"},
        DoneeCase{"accents fold", {{2, 0, 3, "1", "ÉLISE"}, {2, 0, 38, "1", "élise"}}, "1"},
        DoneeCase{"greek and cyrillic",
                  {{2, 0, 75, "1", "ΣΟΦΙΑ"},
                   {8, 3, 2, "9", "σοφια"},
                   {10, 0, 2 + 8 * 39, "5", "ИВАН"},
                   {11, 2, 2, "6", "иван"}},
                  "2"},
        DoneeCase{"no item number", {{2, 0, 10, "", "John"}, {6, 0, 2, "", "Mary"}}, "0"},
        DoneeCase{"blank description counts", {{2, 0, 3, "1", " "}, {7, 1, 9, "2", "Ann"}}, "2"},
        DoneeCase{"every list",
                  {{2, 0, 24, "4", "a"},
                   {2, 0, 59, "4", "b"},
                   {6, 3, 275, "4", "c"},
                   {7, 0, 2, "4", "d"},
                   {2, 0, 99, "4", "e"},
                   {2, 0, 139, "4", "f"},
                   {8, 0, 2, "4", "g"},
                   {9, 3, 314, "4", "h"},
                   {2, 0, 181, "4", "i"},
                   {2, 0, 221, "4", "j"},
                   {10, 1, 2, "4", "k"},
                   {11, 3, 2, "4", "l"}},
                  "12"}));

TEST_F(CalcTest, LineTwelveIsInTheGeneralFormatAndCanBeNegative) {
    Set(3, 86, "50,000");  // charitable deduction with no gifts: line 9 of Part 4 negative
    Pass();
    EXPECT_EQ(T(3, 90), "-50,000");
    EXPECT_EQ(T(1, 27), "-50,000");
    EXPECT_EQ(T(1, 30), "-9000");
    EXPECT_EQ(T(1, 32), "-9,000");
    EXPECT_EQ(T(1, 38), "-9000");
    EXPECT_EQ(T(1, 41), "0");
    EXPECT_EQ(T(1, 46), "0");
}

TEST_F(CalcTest, TaxComputationFromScheduleATotals) {
    Set(2, 7, "11,400,000");  // one gift: line 3 = 11,400,000
    Set(1, 10, "0");
    Pass(3);
    EXPECT_EQ(T(1, 29), "11,400,000");
    EXPECT_EQ(T(1, 30), "4505800");
    EXPECT_EQ(T(1, 31), "0");
    EXPECT_EQ(T(1, 32), "4,505,800");
    EXPECT_EQ(T(1, 38), "4505800");
    EXPECT_EQ(T(1, 40), "4,505,800");
    EXPECT_EQ(T(1, 41), "0");
}

TEST_F(CalcTest, LineTwelveTakesTheSmallerBalanceWithoutSeparators) {
    Set(2, 7, "12,000,000");
    Set(2, 4, "Niece");
    Set(2, 3, "1");
    Pass(3);
    // line 3: 12,000,000 less one annual exclusion
    EXPECT_EQ(T(1, 10), "1");
    EXPECT_EQ(T(3, 79), "15,000");
    EXPECT_EQ(T(1, 29), "11,985,000");
    EXPECT_EQ(T(1, 30), "4739800");
    EXPECT_EQ(T(1, 32), "4,739,800");
    EXPECT_EQ(T(1, 38), "4505800");
    EXPECT_EQ(T(1, 41), "234,000");
    EXPECT_EQ(T(1, 43), "234,000");
    EXPECT_EQ(T(1, 45), "234,000");
    EXPECT_EQ(T(1, 46), "");
}

struct PrepaidCase {
    const char* prepaid;
    const char* balanceDue;
    const char* refund;
};

class PrepaidTest : public CalcTest, public ::testing::WithParamInterface<PrepaidCase> {};

// 11,500,000 is taxed 345,800 + 10,500,000 x 0.4 = 4,545,800, which is 40,000 above the credit.
TEST_P(PrepaidTest, BalanceDueOrRefund) {
    Set(2, 7, "11,500,000");  // total tax 40,000
    Set(1, 44, GetParam().prepaid);
    Pass(3);
    ASSERT_EQ(T(1, 43), "40,000");
    EXPECT_EQ(T(1, 45), GetParam().balanceDue);
    EXPECT_EQ(T(1, 46), GetParam().refund);
}

// A payment below the tax leaves a balance rounded to the dollar (0.51 left gives 1) and no
// refund. A payment at or above the tax gives a refund, 0 when exact, and an empty balance.
INSTANTIATE_TEST_SUITE_P(Table, PrepaidTest,
                         ::testing::Values(PrepaidCase{"", "40,000", ""}, PrepaidCase{"40,000", "", "0"},
                                           PrepaidCase{"40,001", "", "1"}, PrepaidCase{"39,999.49", "1", ""},
                                           PrepaidCase{"100,000", "", "60,000"}));

TEST_F(CalcTest, AJunkPrepaidAmountIsReadForTheComparisonAndAgainForTheDifference) {
    Set(1, 44, "n/a");
    Pass();
    // The unreadable payment is reported once for the comparison and once for the difference, and
    // the refund still shows 0.
    EXPECT_EQ(rec.codes(), (std::vector<int>{21192, 21192}));
    EXPECT_EQ(T(1, 46), "0");
}

TEST_F(CalcTest, SpecificExemptionAndPriorCreditReduceTheCredit) {
    Set(3, 5, "10,000");  // Schedule B row 0, column D
    Set(12, 5 + 5 * 39, "5,000", 0);
    Set(12, 5, "1,000", 1);    // copy 1 counts too
    Set(12, 5, "999,999", 2);  // copy 2 does not
    Set(3, 4, "4,000,000");    // prior credit, column C
    Pass();
    EXPECT_DOUBLE_EQ(store.WorkTotals.SpecificExemption, 16000);
    EXPECT_EQ(T(1, 34), "4,000,000");
    EXPECT_EQ(T(1, 35), "505,800");
    EXPECT_EQ(T(1, 36), "3,200");
    EXPECT_EQ(T(1, 37), "502,600");
    Set(3, 4, "4,600,000");
    Pass();
    EXPECT_EQ(T(1, 35), "0");
    EXPECT_EQ(T(1, 37), "0");
    EXPECT_EQ(T(1, 38), "0");
}

TEST_F(CalcTest, ScheduleCCreditIsUsedWhenPositive) {
    Override(4, 113, "0");
    Pass();
    EXPECT_EQ(T(1, 33), "4,505,800");
    Override(4, 113, "1,000");
    Pass();
    EXPECT_EQ(T(1, 33), "1,000");
    EXPECT_EQ(T(1, 35), "1,000");
}

}  // namespace

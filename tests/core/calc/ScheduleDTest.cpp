// Schedule D, Parts 1 to 3, and Schedule C: how the direct skips of
// Schedule A, Part 2 flow onto pages 4, 5 and their continuation pages.
#include <string>

#include "CalcTestSupport.h"

using namespace tessel;
using tessel::test::CalcTest;

namespace {

// Fills direct skips and formats their expected amounts for the Schedule D tests.
class ScheduleDTest : public CalcTest {
protected:
    // Direct skip n (1-based) of a person: the page 2 items, then copy 0 and
    // copy 1 of the person's continuation page. Item number n, value n,000.
    void AddSkip(bool spouse, int n) {
        const int k = n - 1;
        int page = 2, copy = 0, a = 0;
        if (k < 4) {
            a = (spouse ? 115 : 75) + 8 * k;
        } else {
            page = spouse ? 9 : 8;
            copy = (k - 4) / 40;
            a = 2 + 8 * ((k - 4) % 40);
        }
        Set(page, a, std::to_string(n), copy);
        Set(page, a + 1, "Donee " + std::to_string(n), copy);
        Set(page, a + 5, std::to_string(n * 1000), copy);
    }
    // For example, n = 7 gives "7,000".
    static std::string Amount(int n) { return WholeAmountText(n * 1000.0); }
};

TEST_F(ScheduleDTest, EightDonorSkipsFillPageFourThenPageThirteen) {
    for (int n = 1; n <= 8; ++n) AddSkip(false, n);
    Pass();
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(T(4, 4 * k), std::to_string(k + 1)) << k;
        EXPECT_EQ(T(4, 4 * k + 1), Amount(k + 1)) << k;
        EXPECT_EQ(T(4, 4 * k + 3), Amount(k + 1)) << k;
        EXPECT_EQ(T(4, 24 + 4 * k), "") << k;  // spouse rows
    }
    EXPECT_EQ(T(13, 2), "7");
    EXPECT_EQ(T(13, 4), "7,000");
    EXPECT_EQ(T(13, 6), "7,000");
    EXPECT_EQ(T(13, 7), "8");
    EXPECT_EQ(T(13, 12), "");
    EXPECT_EQ(T(14, 2), "");
}

TEST_F(ScheduleDTest, SpouseSkipsGoToTheSpouseRowsAndPageFourteen) {
    for (int n = 1; n <= 7; ++n) AddSkip(true, n);
    Pass();
    EXPECT_EQ(T(4, 24), "1");
    EXPECT_EQ(T(4, 24 + 20 + 1), "6,000");
    EXPECT_EQ(T(4, 0), "");
    EXPECT_EQ(T(14, 2), "7");
    EXPECT_EQ(T(13, 2), "");
}

TEST_F(ScheduleDTest, ASkipNeedsBothItemNumberAndDescription) {
    Set(2, 76, "first");  // item 0 (its number is always 1)
    Set(2, 83, "2");      // item 1: no description
    Set(2, 92, "third");  // item 2: no item number
    Set(2, 99, "4");      // item 3
    Set(2, 100, "fourth");
    Set(8, 2, "9", 2);  // copies 2 and 3 of page 8 never reach Schedule D
    Set(8, 3, "later", 2);
    Set(8, 2, "9", 3);
    Set(8, 3, "later", 3);
    Pass();
    EXPECT_EQ(T(4, 0), "1");
    EXPECT_EQ(T(4, 4), "4");
    EXPECT_EQ(T(4, 8), "");
    EXPECT_EQ(T(13, 2), "");
}

// Net is 100,000 - 40,000 = 60,000. In row 1, the typed text is cleared, its portion of 5 is kept,
// and its net stays empty.
TEST_F(ScheduleDTest, NetTransferIsValueLessNontaxablePortionWhichStaysWithItsRow) {
    Set(2, 76, "Grandson");
    Set(2, 80, "100,000");
    Set(4, 2, "40,000");
    Set(4, 6, "5");  // row 1 has no transfer: its portion stays, nothing else is written
    Set(4, 5, "typed over");
    Pass();
    EXPECT_EQ(T(4, 1), "100,000");
    EXPECT_EQ(T(4, 3), "60,000");
    EXPECT_EQ(T(4, 5), "");
    EXPECT_EQ(T(4, 6), "5");
    EXPECT_EQ(T(4, 7), "");
}

// Six skips fit on page 4 and forty on page 13; skips 47 to 84 get no row and no report. Part 3
// rows on page 15 are seven lines long. The tax at +6 is 46,000 × 0.4 = 18,400.
TEST_F(ScheduleDTest, OnlyFortySixSkipsOfAPersonHaveARow) {
    for (int n = 1; n <= 84; ++n) AddSkip(false, n);
    Set(13, 202, "keep");  // just past the last continuation row
    Set(15, 284, "keep");
    Pass();
    EXPECT_EQ(T(13, 2), "7");
    EXPECT_EQ(T(13, 2 + 5 * 39), "46");
    EXPECT_EQ(T(13, 6 + 5 * 39), "46,000");
    EXPECT_EQ(T(13, 202), "keep");
    // Part 3 takes the same forty-six: six on page 5, forty on page 15.
    EXPECT_EQ(T(5, 58 + 35), "6");
    EXPECT_EQ(T(15, 2), "7");
    EXPECT_EQ(T(15, 2 + 7 * 39), "46");
    EXPECT_EQ(T(15, 8 + 7 * 39), "18,400");
    EXPECT_EQ(T(15, 284), "keep");
    EXPECT_TRUE(rec.codes().empty());
}

struct RateCase {
    const char* value;      // Part 1 net transfer
    const char* exemption;  // Part 3 column C
    const char* d;
    const char* e;
    const char* g;
    const char* h;
};

class Part3RateTest : public ScheduleDTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(Part3RateTest, InclusionRatioRateAndTax) {
    Set(2, 76, "Granddaughter");
    Set(2, 80, GetParam().value);
    Set(5, 60, GetParam().exemption);
    Pass();
    EXPECT_EQ(T(5, 58), "1");
    EXPECT_EQ(T(5, 59), T(4, 3));
    EXPECT_EQ(T(5, 61), GetParam().d);
    EXPECT_EQ(T(5, 62), GetParam().e);
    EXPECT_EQ(T(5, 63), GetParam().g);
    EXPECT_EQ(T(5, 64), GetParam().h);
    EXPECT_EQ(T(5, 144), GetParam().h);
}

// 300,000 at 100,000 gives 0.333, 0.667 and 0.267, and then 300,000 × 0.267 = 80,100. For 7 at 1:
// 0.343 × 7 = 2.401, shown as 2. An empty or zero B gives D = 0. An exemption above B makes E, G
// and H negative.
INSTANTIATE_TEST_SUITE_P(Table, Part3RateTest,
                         ::testing::Values(RateCase{"100,000", "", "0.000", "1.000", "0.400", "40,000"},
                                           RateCase{"100,000", "100,000", "1.000", "0.000", "0.000", "0"},
                                           RateCase{"300,000", "100,000", "0.333", "0.667", "0.267",
                                                    "80,100"},
                                           RateCase{"", "", "0.000", "1.000", "0.400", "0"},
                                           RateCase{"0", "5,000", "0.000", "1.000", "0.400", "0"},
                                           RateCase{"100", "150", "1.500", "-0.500", "-0.200", "-20"},
                                           RateCase{"7", "1", "0.143", "0.857", "0.343", "2"}));

TEST_F(ScheduleDTest, NineDonorTransfersReachPageFifteenAndItsTotals) {
    for (int n = 1; n <= 9; ++n) AddSkip(false, n);
    Set(15, 4, "3,500");       // row 0, column C
    Set(15, 4 + 7 * 10, "1");  // a row without a transfer still counts in the total
    Pass();
    EXPECT_EQ(T(5, 58 + 7 * 5), "6");
    EXPECT_EQ(T(5, 100), "");
    EXPECT_EQ(T(15, 2), "7");
    EXPECT_EQ(T(15, 16), "9");
    EXPECT_EQ(T(15, 23), "");
    EXPECT_EQ(T(15, 5), "0.500");
    EXPECT_EQ(T(15, 282), "3,501");
    // 7,000 × 0.2 + (8,000 + 9,000) × 0.4
    EXPECT_EQ(T(15, 283), "8,200");
    EXPECT_EQ(T(5, 142), "Including continuation pages ...");
    EXPECT_EQ(T(5, 143), "3,501");
    EXPECT_EQ(T(5, 144), "16,600");  // (1 + … + 6) × 400 + 8,200
    EXPECT_EQ(T(16, 282), "0");
    EXPECT_EQ(T(16, 283), "0");
}

// Tax on the spouse continuation page (7,000 × 0.4) does not set the note. Exemptions of 100 and
// -100 add to zero, which also gives no note. 100 alone sets it.
TEST_F(ScheduleDTest, TheNoteNeedsExemptionOnTheContinuationPagesNotTax) {
    for (int n = 1; n <= 7; ++n) AddSkip(true, n);
    Pass();
    EXPECT_EQ(T(16, 283), "2,800");
    EXPECT_EQ(T(5, 142), "");
    Set(16, 4, "100");
    Set(15, 4, "-100");
    Pass();
    EXPECT_EQ(T(5, 142), "");
    Set(15, 4, "");
    Pass();
    EXPECT_EQ(T(5, 142), "Including continuation pages ...");
}

struct CapCase {
    const char* usedBefore;
    const char* claimed;  // Part 3 column C on page 5
    const char* line3;
    const char* line4;
    const char* line8;
};

class ExemptionCapTest : public ScheduleDTest, public ::testing::WithParamInterface<CapCase> {};

TEST_P(ExemptionCapTest, LineFourIsTheClaimCappedAtWhatIsAvailable) {
    Set(5, 51, GetParam().usedBefore);
    Set(5, 100 + 2 + 7 * 5, GetParam().claimed);  // spouse row 5, column C
    Set(5, 54, "1,000");
    Set(5, 55, "2,000");
    Pass();
    EXPECT_EQ(T(5, 50), "11,400,000");
    EXPECT_EQ(T(5, 52), GetParam().line3);
    EXPECT_EQ(T(5, 53), GetParam().line4);
    EXPECT_EQ(T(5, 57), GetParam().line8);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExemptionCapTest,
    ::testing::Values(CapCase{"10,400,000", "1,500,000", "1,000,000", "1,000,000", "-3,000"},
                      CapCase{"10,400,000", "800,000", "1,000,000", "800,000", "197,000"},
                      CapCase{"10,400,000", "1,000,000", "1,000,000", "1,000,000", "-3,000"},
                      CapCase{"", "", "11,400,000", "0", "11,397,000"},
                      CapCase{"12,000,000", "5", "-600,000", "-600,000", "-3,000"}));

TEST_F(ScheduleDTest, ScheduleCWithoutEntries) {
    Pass();
    EXPECT_EQ(T(4, 106), "0");
    EXPECT_EQ(T(4, 109), "11,400,000");
    EXPECT_EQ(T(4, 110), "0");
    EXPECT_EQ(T(4, 112), "11,400,000");
    EXPECT_EQ(T(4, 113), "4505800");
}

TEST_F(ScheduleDTest, ScheduleCAddsColumnEAndTheRestoredExclusionAmount) {
    Set(4, 55, "1,000,000");
    Set(4, 55 + 8 * 6, "400,000");
    Set(4, 111, "1,000,000");  // line 3, Restored Exclusion Amount
    Pass();
    EXPECT_EQ(T(4, 106), "1,400,000");
    EXPECT_EQ(T(4, 110), "1,400,000");
    EXPECT_EQ(T(4, 111), "1,000,000");
    EXPECT_EQ(T(4, 112), "13,800,000");
    EXPECT_EQ(T(4, 113), "5465800");
    EXPECT_EQ(T(1, 33), "5465800");
}

TEST_F(ScheduleDTest, AnUnparsableRestoredExclusionAmountCountsAsZero) {
    Set(4, 111, "n/a");
    Pass();
    EXPECT_EQ(rec.codes(), std::vector<int>{21192});
    EXPECT_EQ(T(4, 112), "11,400,000");
}

TEST_F(ScheduleDTest, OverriddenBasicExclusionFlowsIntoTheCredit) {
    Override(4, 109, "5,000,000");
    Pass();
    EXPECT_EQ(T(4, 109), "5,000,000");
    EXPECT_EQ(T(4, 112), "5,000,000");
    EXPECT_EQ(T(4, 113), "1945800");
    EXPECT_EQ(T(1, 33), "1945800");
}

}  // namespace

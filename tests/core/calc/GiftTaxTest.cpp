// The gift tax, the texts computed lines are written in, the basic exclusion
// of a prior period and the case fold of donee names.
#include <gtest/gtest.h>

#include "CalcTestSupport.h"
#include "TestNames.h"
#include "answers/CaseFold.h"
#include "calc/TaxYear.h"

using namespace tessel;

namespace {

// One row of the GetTax table: an amount in dollars and the whole-dollar tax it must give.
struct TaxCase {
    double amount;
    int tax;
};

class GetTaxTest : public ::testing::TestWithParam<TaxCase> {};

TEST_P(GetTaxTest, TaxOfAmount) {
    test::ReportRecorder rec;
    // The recorder collects every report raised while it lives, so a table amount must give its
    // tax without raising any.
    EXPECT_EQ(GetTax(GetParam().amount), GetParam().tax) << GetParam().amount;
    EXPECT_TRUE(rec.codes().empty());
}

// Above 1,000,000 the tax is 345,800 plus 40% of the excess, so 5,000,000 gives 345,800 +
// 4,000,000 x 0.4 = 1,945,800. Negative amounts give negative tax at the first rate, -1,000 giving
// -180.
INSTANTIATE_TEST_SUITE_P(Table, GetTaxTest,
                         ::testing::Values(TaxCase{0, 0}, TaxCase{10000, 1800}, TaxCase{10001, 1800},
                                           TaxCase{20000, 3800}, TaxCase{1000000, 345800},
                                           TaxCase{11400000, 4505800}, TaxCase{120667, 30000},
                                           TaxCase{-1000, -180}, TaxCase{50000, 10600},
                                           TaxCase{11180000, 4417800}, TaxCase{5000000, 1945800},
                                           TaxCase{750001, 248300},
                                           // 0.18 is a little below 0.18: extended precision keeps
                                           // these just under the half, where doubles round up.
                                           TaxCase{75, 13}, TaxCase{175, 31}, TaxCase{25, 4},
                                           // Exact halves go to the even integer.
                                           TaxCase{1000001.25, 345800}, TaxCase{1000003.75, 345802},
                                           // Every amount above 1,000,000 uses the last row.
                                           TaxCase{50000000, 19945800}, TaxCase{5000000000.0, 1999945800}));

// The year's figures must agree with each other: the basic credit is the tax
// on the basic exclusion, and the rate table's rows join without a gap.
TEST(GetTax, TheTaxYearFiguresAgree) {
    test::ReportRecorder rec;
    // The basic credit must equal GetTax of the basic exclusion, so changing one of the year's
    // figures without the other fails here.
    EXPECT_EQ(GetTax(taxyear::kBasicExclusion), taxyear::kBasicCredit);
    const auto& table = taxyear::kGiftTaxTable;
    // Each row is read as lower bound, upper bound, tax at the lower bound and rate. The loop
    // starts at 1 because row 0 has no row before it.
    for (size_t i = 1; i < table.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(table[i][0], table[i - 1][1]);
        // A row's base tax must be the previous base plus the previous row's width times its rate.
        // The table's 1,800 at 10,000 and 3,800 at 20,000 fit a row of width 10,000 at 0.20.
        EXPECT_DOUBLE_EQ(table[i][2], table[i - 1][2] + (table[i - 1][1] - table[i - 1][0]) * table[i - 1][3]);
    }
    EXPECT_TRUE(rec.codes().empty());
}

TEST(GetTax, ATaxBeyondThe32BitRangeIsAFailureNotAWrappedValue) {
    test::ReportRecorder rec;
    // Each of these taxes is past the int range, so GetTax must give -1 with the single report
    // 18040. Clearing first keeps each amount's reports apart.
    for (double amount : {1e10, -2e10, 1e300}) {
        rec.clear();
        EXPECT_EQ(GetTax(amount), -1) << amount;
        EXPECT_EQ(rec.codes(), std::vector<int>{18040}) << amount;
    }
    // The largest tax that fits, and the first one that does not.
    rec.clear();
    // Take 5,368,844,618, subtract 1,000,000, multiply by 0.4 and add 345,800 to get
    // 2,147,483,647.2, which rounds to the int maximum. Two dollars more gives 2,147,483,648, one
    // past it.
    EXPECT_EQ(GetTax(5368844618.0), 2147483647);
    EXPECT_TRUE(rec.codes().empty());
    EXPECT_EQ(GetTax(5368844620.0), -1);
    EXPECT_EQ(rec.codes(), std::vector<int>{18040});
}

struct TextCase {
    double value;
    const char* text;
};

class WholeAmountTextTest : public ::testing::TestWithParam<TextCase> {};
TEST_P(WholeAmountTextTest, Formats) {
    // Whole amounts round halves away from zero (2.5 to 3, -2.5 to -3) and group thousands with
    // commas. A value that rounds to zero prints as "0", never "-0".
    EXPECT_EQ(WholeAmountText(GetParam().value), GetParam().text);
}
INSTANTIATE_TEST_SUITE_P(Table, WholeAmountTextTest,
                         ::testing::Values(TextCase{2.5, "3"}, TextCase{-2.5, "-3"}, TextCase{999.4, "999"},
                                           TextCase{1000, "1,000"}, TextCase{1234567.5, "1,234,568"},
                                           TextCase{500.5, "501"}, TextCase{-500, "-500"}, TextCase{0, "0"},
                                           TextCase{-0.4, "0"}, TextCase{-1234567, "-1,234,567"},
                                           TextCase{123456789012.0, "123,456,789,012"}));

class RateTextTest : public ::testing::TestWithParam<TextCase> {};
TEST_P(RateTextTest, ThreeDecimalsWidthFiveUntrimmed) {
    // Rates keep three decimals even when they are zeros and group the whole part with commas
    // (1,234.500). -0.0001 shows as "0.000" with no sign.
    EXPECT_EQ(RateText(GetParam().value), GetParam().text);
}
INSTANTIATE_TEST_SUITE_P(Table, RateTextTest,
                         ::testing::Values(TextCase{0.5, "0.500"}, TextCase{0, "0.000"}, TextCase{1, "1.000"},
                                           TextCase{1.0 / 3, "0.333"}, TextCase{2.0 / 3, "0.667"},
                                           TextCase{-0.2, "-0.200"}, TextCase{-0.0001, "0.000"},
                                           TextCase{1234.5, "1,234.500"}));

// The year's figures as prose names them, whatever the figure: the summary's
// captions and the explanation's rules print them this way.
TEST(FigureText, DollarsPercentAndDecimalShare) {
    // PercentText drops trailing zeros (20%, 12.5%), while DecimalShareText always keeps two
    // decimals.
    EXPECT_EQ(DollarText(30000), "$30,000");
    EXPECT_EQ(DollarText(11400000), "$11,400,000");
    EXPECT_EQ(PercentText(0.2), "20%");
    EXPECT_EQ(PercentText(0.4), "40%");
    EXPECT_EQ(PercentText(0.125), "12.5%");
    EXPECT_EQ(DecimalShareText(0.2), "0.20");
    EXPECT_EQ(DecimalShareText(0.4), "0.40");
}

// A period with the basic exclusion text it must give and the exact list of report codes, empty
// for none.
struct PeriodCase {
    const char* period;
    const char* amount;
    std::vector<int> reports;
};

class BasicExclusionTest : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(BasicExclusionTest, AmountOfPeriod) {
    test::ReportRecorder rec;
    EXPECT_EQ(BasicExclusionForPeriod(GetParam().period), GetParam().amount) << GetParam().period;
    EXPECT_EQ(rec.codes(), GetParam().reports);
}

// In the month/year form only the first part matters: 1 and 2 give 30000 and 3 and 4 give 120667
// whatever the year. A first part of 0, 5 or nothing gives "" silently, and a non-number reports
// 21212. A bare year takes its own figure, and "" before 1978 and after 2019. A comma inside a
// year is accepted, but a decimal point is reported.
INSTANTIATE_TEST_SUITE_P(
    Table, BasicExclusionTest,
    ::testing::Values(
        PeriodCase{"1/1976", "30000", {}}, PeriodCase{"2/1980", "30000", {}},
        PeriodCase{"3/1977", "120667", {}}, PeriodCase{"4/2050", "120667", {}}, PeriodCase{"5/1977", "", {}},
        PeriodCase{"0/1977", "", {}}, PeriodCase{"/1977", "", {}}, PeriodCase{"x/1977", "", {21212}},
        PeriodCase{"1977", "", {}}, PeriodCase{"1976", "", {}}, PeriodCase{"1978", "134000", {}},
        PeriodCase{"1979", "147333", {}}, PeriodCase{"1980", "161563", {}}, PeriodCase{"1981", "175625", {}},
        PeriodCase{"1982", "225000", {}}, PeriodCase{"1983", "275000", {}}, PeriodCase{"1984", "325000", {}},
        PeriodCase{"1985", "400000", {}}, PeriodCase{"1986", "500000", {}}, PeriodCase{"1987", "600000", {}},
        PeriodCase{"1997", "600000", {}}, PeriodCase{"1998", "625000", {}}, PeriodCase{"1,998", "625000", {}},
        PeriodCase{"1999", "650000", {}}, PeriodCase{"2000", "675000", {}}, PeriodCase{"2001", "675000", {}},
        PeriodCase{"2002", "1000000", {}}, PeriodCase{"2010", "1000000", {}},
        PeriodCase{"2011", "5000000", {}}, PeriodCase{"2012", "5120000", {}},
        PeriodCase{"2013", "5250000", {}}, PeriodCase{"2014", "5340000", {}},
        PeriodCase{"2015", "5430000", {}}, PeriodCase{"2016", "5450000", {}},
        PeriodCase{"2017", "5490000", {}}, PeriodCase{"2018", "11180000", {}},
        PeriodCase{"2019", "11400000", {}}, PeriodCase{"2020", "", {}}, PeriodCase{"abc", "", {21212}},
        PeriodCase{"1998.0", "", {21212}}),
    [](const auto& p) { return "period_" + test::CaseName(p.param.period); });

TEST(BasicExclusion, AFailingConversionIsCaughtAndReportedByItsForm) {
    {
        // ThrowOnReport makes report 21212 throw, yet BasicExclusionForPeriod must still return
        // "". The code recorded after it differs with the form: 9999 for month/year and 29030 for
        // a bare year.
        test::ThrowOnReport thrower(21212);
        EXPECT_EQ(BasicExclusionForPeriod("q/1977"), "");
        EXPECT_EQ(thrower.codes(), (std::vector<int>{21212, 9999}));
    }
    {
        test::ThrowOnReport thrower(21212);
        EXPECT_EQ(BasicExclusionForPeriod("19x8"), "");
        EXPECT_EQ(thrower.codes(), (std::vector<int>{21212, 29030}));
    }
}

struct FoldCase_ {
    const char* a;
    const char* b;
    bool same;
};

class CaseFoldTest : public ::testing::TestWithParam<FoldCase_> {};

TEST_P(CaseFoldTest, TextsCompareWithoutRegardToCase) {
    // Both sides go through FoldCase, so the table checks whether two texts fold to the same
    // string, not what either folds to.
    EXPECT_EQ(FoldCase(GetParam().a) == FoldCase(GetParam().b), GetParam().same)
        << GetParam().a << " / " << GetParam().b;
}

// Folding keeps blanks and accents (Élise and Elise differ) and keeps Latin apart from Cyrillic.
// It matches final and medial sigma, the titlecase ǅ with ǆ and the micro sign with mu. Two
// different invalid bytes stay different.
INSTANTIATE_TEST_SUITE_P(
    Table, CaseFoldTest,
    ::testing::Values(FoldCase_{"John Smith", "JOHN SMITH", true},
                      FoldCase_{"John Smith", "John Smith ", false}, FoldCase_{"ÉLISE", "élise", true},
                      FoldCase_{"Élise", "Elise", false}, FoldCase_{"ŸVES", "ÿves", true},
                      FoldCase_{"ŁUKASZ ŻÓŁW", "łukasz żółw", true}, FoldCase_{"ǅEMAL", "ǆemal", true},
                      FoldCase_{"ƏLI", "əli", true}, FoldCase_{"ΣΟΦΊΑ", "σοφία", true},
                      FoldCase_{"ΟΔΥΣΣΕΥΣ", "οδυσσευς", true}, FoldCase_{"ΟΔΥΣΣΕΥΣ", "οδυσσευσ", true},
                      FoldCase_{"ИВАН ЁЖИКОВ", "иван ёжиков", true}, FoldCase_{"ҐАНЯ", "ґаня", true},
                      FoldCase_{"Ivan", "Иван", false}, FoldCase_{"µ", "μ", true},
                      FoldCase_{"a\xff", "a\xfe", false}));

}  // namespace

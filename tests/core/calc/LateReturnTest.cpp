// The late return: its dates, the penalties for filing and paying late and
// the interest, against computations by hand, and where its facts are kept.
#include "calc/LateReturn.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "answers/Answers.h"
#include "answers/Lines.h"
#include "calc/InterestRates.h"
#include "calc/Settle.h"
#include "files/ClientFile.h"
#include "TempDir.h"

namespace tessel {
namespace {

namespace L = lines::LateReturn;

// The hand computations below use a balance due of $100,000 and these rates
// (percent a year): Q3 2020 to Q1 2022 3, Q2 2022 4, Q3 2022 5, Q4 2022 6,
// Q1 to Q3 2023 7, Q4 2023 and all of 2024 8, 2025 and Q1 2026 7.
// Interest for a stretch of n days at r% in a year of Y days (366 in 2020
// and 2024) multiplies the amount owed by (1 + r / 100 / Y)^n; the interest
// is the amount times (the product of the stretches' factors - 1), rounded
// to the cent. The products were worked out day by day (one factor a day,
// in 50-digit decimals), not by the program's stretches.
constexpr double kBalance = 100000;

struct Case {
    const char* name;
    const char* filed;  // "" : not entered
    const char* paid;
    bool extension;
    double balance;
    int monthsLate;
    int filingMonths;
    int paymentMonths;
    double filingPenalty;
    double paymentPenalty;
    double interestOnTax;
    double interestOnPenalty;
    double totalDue;
};

// Worked by hand:
// - Filed July 15, 2020: the due date itself. Nothing late, nothing charged;
//   the total due is the balance.
// - Filed and paid October 1, 2020, no extension: July 15 to October 1 is two
//   whole months (to August 15, September 15) and part of a third: 3 months.
//   Filing: 3 x 5% = 15%, reduced by 3 x 0.5% = 1.5% (the payment penalty of
//   the same months): 13.5% of 100,000 = 13,500.00. Payment: 3 x 0.5% =
//   1,500.00. Interest on the tax: July 16 to September 30 is 77 days and
//   October 1 one more, 78 days at 3% / 366 (2020 is a leap year):
//   100,000 x ((1 + 0.03/366)^78 - 1) = 641.37. On the filing penalty, from
//   July 15 (no extension) to October 1: 13,500 x the same factor = 86.58.
//   Total: 100,000 + 13,500 + 1,500 + 641.37 + 86.58 = 115,727.95.
// - The same with an extension: the return was due October 15, 2020, so it
//   is not late (no filing penalty, no interest on one); payment was still due
//   July 15: 1,500.00 and 641.37. Total 102,141.37.
// - Filed and paid March 16, 2026: 69 months (July 15, 2020 + 68 months is
//   March 15, 2026, and one day more starts month 69). Filing: at most 5
//   months: 25% - 5 x 0.5% = 22.5% = 22,500.00. Payment: at most 50 months,
//   25% = 25,000.00. Interest on the tax over July 16, 2020 to March 16, 2026,
//   every quarter at its rate, 2020 and 2024 over 366 days: 38,517.11. On the
//   filing penalty (from July 15, 2020, the same days): 22,500 x the same
//   factor = 8,666.35. Total 100,000 + 22,500 + 25,000 + 38,517.11 + 8,666.35 =
//   194,683.46.
// - Paid October 1, 2020, filed March 16, 2026: the tax was unpaid on the
//   first days of months 1 to 3 only (July 16, August 16, September 16; month
//   4 began October 16): filing 3 x 4.5% = 13,500.00; payment 3 months,
//   1,500.00; interest on the tax to October 1: 641.37; on the filing penalty
//   from July 15, 2020 to the filing date, March 16, 2026: 13,500 x the
//   factor above = 5,199.81. The tax was paid before: still owed
//   13,500 + 1,500 + 641.37 + 5,199.81 = 20,841.18.
// - No tax due: late, but nothing to charge.
const Case kCases[] = {
    {"filed on the due date", "7/15/2020", "", false, kBalance, 0, 0, 0, 0, 0, 0, 0, 100000},
    {"filed October 1 without extension", "10/1/2020", "", false, kBalance, 3, 3, 3, 13500, 1500, 641.37, 86.58,
     115727.95},
    {"filed October 1 with extension", "10/1/2020", "", true, kBalance, 0, 0, 3, 0, 1500, 641.37, 0, 102141.37},
    {"filed and paid March 16, 2026", "3/16/2026", "3/16/2026", false, kBalance, 69, 5, 50, 22500, 25000,
     38517.11, 8666.35, 194683.46},
    {"paid before filing", "3/16/2026", "10/1/2020", false, kBalance, 69, 3, 3, 13500, 1500, 641.37, 5199.81,
     20841.18},
    {"no tax due", "3/16/2026", "", false, 0, 69, 0, 0, 0, 0, 0, 0, 0},
};

std::unique_ptr<TAnswer> storeWith(double balance, const LateFacts& facts) {
    auto s = std::make_unique<TAnswer>();
    if (balance > 0) s->SetText(lines::Page1::Part2Line19.page, 0, lines::Page1::Part2Line19.line, "100,000");
    WriteLateFacts(*s, facts);
    return s;
}

TEST(LateReturn, PenaltiesAndInterestAgreeWithTheHandComputations) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto s = storeWith(c.balance, {c.filed, c.paid, c.extension, {}});
        const LateFigures f = ComputeLateReturn(*s, {}, MakeDay(2026, 12, 14));
        EXPECT_FALSE(f.filedIsToday);
        EXPECT_EQ(f.balanceDue, c.balance);
        EXPECT_EQ(f.monthsLate, c.monthsLate);
        EXPECT_EQ(f.filingMonths, c.filingMonths);
        EXPECT_EQ(f.paymentMonths, c.paymentMonths);
        EXPECT_DOUBLE_EQ(f.filingPenalty, c.filingPenalty);
        EXPECT_DOUBLE_EQ(f.paymentPenalty, c.paymentPenalty);
        EXPECT_DOUBLE_EQ(f.interestOnTax, c.interestOnTax);
        EXPECT_DOUBLE_EQ(f.interestOnPenalty, c.interestOnPenalty);
        EXPECT_DOUBLE_EQ(f.interest, c.interestOnTax + c.interestOnPenalty);
        EXPECT_DOUBLE_EQ(f.totalDue, c.totalDue);
        EXPECT_FALSE(f.estimate);
        EXPECT_TRUE(f.missing.empty());
    }
}

// Filed and paid December 14, 2026 (77 months late: 22,500 and 25,000):
// Q2 to Q4 2026 have no rate in the table. Without them the interest counts
// only the known quarters (to March 31, 2026): 38,916.12 on the tax and
// 8,756.13 on the filing penalty, and every figure is an estimate. With 6%,
// 6% and 6.5% entered, day by day over the whole stretch: 45,082.85 and
// 10,143.64, and no longer an estimate.
TEST(LateReturn, AQuarterWithoutARateIsNeverGuessedAndMakesAnEstimate) {
    LateFacts facts{"12/14/2026", "", false, {}};
    const auto store = storeWith(kBalance, facts);
    TAnswer& s = *store;
    LateFigures f = ComputeLateReturn(s);
    EXPECT_EQ(f.monthsLate, 77);
    EXPECT_TRUE(f.estimate);
    ASSERT_EQ(f.missing.size(), 3u);
    EXPECT_EQ(QuarterName(f.missing[0]), "Q2 2026");
    EXPECT_EQ(QuarterName(f.missing[2]), "Q4 2026");
    EXPECT_DOUBLE_EQ(f.interestOnTax, 38916.12);
    EXPECT_DOUBLE_EQ(f.interestOnPenalty, 8756.13);

    facts.rates = {{0, "6"}, {1, "6%"}, {2, "6.5"}};
    WriteLateFacts(s, facts);
    f = ComputeLateReturn(s);
    EXPECT_FALSE(f.estimate);
    EXPECT_TRUE(f.missing.empty());
    EXPECT_DOUBLE_EQ(f.interestOnTax, 45082.85);
    EXPECT_DOUBLE_EQ(f.interestOnPenalty, 10143.64);
    EXPECT_DOUBLE_EQ(f.totalDue, 100000 + 22500 + 25000 + 45082.85 + 10143.64);
}

TEST(LateReturn, WithoutAFilingDateTheReturnIsFiledTodayAndTheCommandLineDatesStandOverTheReturns) {
    const auto store = storeWith(kBalance, {});
    const TAnswer& s = *store;
    LateFigures f = ComputeLateReturn(s, {}, MakeDay(2020, 10, 1));
    EXPECT_TRUE(f.filedIsToday);
    EXPECT_TRUE(f.paidIsFiled);
    EXPECT_EQ(f.filed, MakeDay(2020, 10, 1));
    EXPECT_DOUBLE_EQ(f.filingPenalty, 13500);
    EXPECT_EQ(ComputeLateReturn(s).filed, Today());

    const auto datedStore = storeWith(kBalance, {"3/16/2026", "", false, {}});
    const TAnswer& dated = *datedStore;
    f = ComputeLateReturn(dated, {MakeDay(2020, 10, 1), std::nullopt});
    EXPECT_EQ(f.filed, MakeDay(2020, 10, 1));
    EXPECT_DOUBLE_EQ(f.interestOnTax, 641.37);
    f = ComputeLateReturn(dated, {std::nullopt, MakeDay(2020, 10, 1)});
    EXPECT_EQ(f.filed, MakeDay(2026, 3, 16));
    EXPECT_DOUBLE_EQ(f.interestOnPenalty, 5199.81);
}

TEST(LateReturn, MonthsLateCountAPartOfAMonthAsAMonth) {
    const Day due = late::kDueDate;
    EXPECT_EQ(MonthsOrPart(due, due), 0);
    EXPECT_EQ(MonthsOrPart(due, MakeDay(2020, 7, 14)), 0);
    EXPECT_EQ(MonthsOrPart(due, MakeDay(2020, 7, 16)), 1);
    EXPECT_EQ(MonthsOrPart(due, MakeDay(2020, 8, 15)), 1);
    EXPECT_EQ(MonthsOrPart(due, MakeDay(2020, 8, 16)), 2);
    EXPECT_EQ(MonthsOrPart(due, MakeDay(2021, 1, 10)), 6);
    EXPECT_EQ(MonthsOrPart(MakeDay(2020, 1, 31), MakeDay(2020, 2, 29)), 1);
    EXPECT_EQ(MonthsOrPart(MakeDay(2020, 1, 31), MakeDay(2020, 3, 1)), 2);
}

TEST(LateReturn, FactsAreKeptInTheirCopyWithTheMarkAndAnEmptyCopyHasNone) {
    TAnswer s;
    EXPECT_TRUE(ReadLateFacts(s).empty());
    const LateFacts facts{"3/16/2026", "4/1/2026", true, {{0, "6"}, {3, "5.5"}}};
    WriteLateFacts(s, facts);
    EXPECT_EQ(s.Text(L::kPage, L::kCopy, L::Mark), "Tessel late return 1");
    EXPECT_EQ(s.Text(L::kPage, L::kCopy, L::FilingDate), "3/16/2026");
    EXPECT_EQ(s.Text(L::kPage, L::kCopy, L::RateLine(3)), "5.5");
    EXPECT_EQ(ReadLateFacts(s), facts);

    // Without the mark the lines are no facts (a file of another program).
    s.SetText(L::kPage, L::kCopy, L::Mark, "");
    EXPECT_TRUE(ReadLateFacts(s).empty());

    WriteLateFacts(s, {});
    for (int line = 0; line <= L::RateLine(L::kRates - 1); ++line)
        EXPECT_EQ(s.Text(L::kPage, L::kCopy, line), "") << line;
}

// The client file keeps the copy, and an older file (the copy empty) reads
// as a return without facts.
TEST(LateReturn, TheClientFileKeepsTheFacts) {
    const test::TempDir dir{"tessel19-late-"};
    TAnswer s;
    const LateFacts facts{"3/16/2026", "4/1/2026", true, {{0, "6"}, {2, "6.5"}}};
    WriteLateFacts(s, facts);
    SaveClientFileAtomically(dir.path() / "late.rf9", s);
    TAnswer back;
    ASSERT_TRUE(ReadClientFileAt(dir.path() / "late.rf9", back, "late.rf9"));
    EXPECT_EQ(ReadLateFacts(back), facts);
}

// The calculation's settle leaves the copy as the page wrote it.
TEST(LateReturn, TheSettleLeavesTheFactsAlone) {
    TAnswer s;
    const LateFacts facts{"3/16/2026", "", true, {{0, "6"}}};
    WriteLateFacts(s, facts);
    SettleReturn(s);
    EXPECT_EQ(ReadLateFacts(s), facts);
}

TEST(LateReturn, RatesAndQuartersReadAsTheyAreTyped) {
    EXPECT_EQ(ReadRate("6"), 6.0);
    EXPECT_EQ(ReadRate(" 6.25 % "), 6.25);
    EXPECT_FALSE(ReadRate(""));
    EXPECT_FALSE(ReadRate("six"));
    EXPECT_FALSE(ReadRate("-1"));
    EXPECT_FALSE(ReadRate("101"));
    EXPECT_EQ(QuarterName(interest::kLastKnown), "Q1 2026");
    EXPECT_EQ(QuarterName(AskedQuarter(0)), "Q2 2026");
    EXPECT_EQ(AskedIndex(AskedQuarter(5)), 5);
    EXPECT_EQ(interest::KnownRate({2024, 3})->percent, 8);
    EXPECT_EQ(interest::KnownRate({2026, 2}), nullptr);
    EXPECT_EQ(DayText(MakeDay(2026, 3, 6)), "3/6/2026");
    EXPECT_EQ(DayWords(MakeDay(2020, 7, 15)), "July 15, 2020");
    EXPECT_EQ(ReadDay("Mar 16, 2026"), MakeDay(2026, 3, 16));
    EXPECT_FALSE(ReadDay("2/30/2026"));
}

TEST(LateReturn, TheStatementSaysItIsAnEstimateAndThatTheIrsSendsItsOwnFigures) {
    const auto s = storeWith(kBalance, {"12/14/2026", "", false, {}});
    const LateFigures f = ComputeLateReturn(*s);
    const std::string text = LateStatementText(f);
    EXPECT_NE(text.find("Total due: $"), std::string::npos);
    EXPECT_NE(text.find("Q2 2026, Q3 2026, Q4 2026"), std::string::npos);
    EXPECT_NE(text.find("The IRS will compute the penalties and interest"), std::string::npos);
    for (const LateFigure which : {LateFigure::MonthsLate, LateFigure::FilingPenalty, LateFigure::PaymentPenalty,
                                   LateFigure::InterestOnTax, LateFigure::InterestOnPenalty, LateFigure::TotalDue})
        EXPECT_FALSE(ExplainLateFigure(f, which).empty());
}

}  // namespace
}  // namespace tessel

// A 2019 return filed or paid late: its filing and payment dates, the
// penalties for filing and paying late (section 6651) and the interest on the
// tax and on the filing penalty (sections 6601 and 6622), as an estimate of
// what the IRS will bill. None of it is written to the form: the figures are
// computed from the return as it stands and shown on the Late Return page,
// by `summary` and on a statement printed after the form.
//
// The facts the preparer gives (lines::LateReturn, page 19 copy 24): the
// filing date (none: today), the payment date (none: the filing date),
// whether an extension of time to file was filed, and the underpayment rate of
// each quarter after the last one the program knows (calc/InterestRates.h).
//
// The rules, as the program applies them:
// - The tax was due July 15, 2020 (the postponed due date of 2019 returns);
//   the return too, or October 15, 2020 with an extension (which moves
//   filing, never payment).
// - A month late is a month or a part of one: month 1 runs from the day after
//   the due date through the same day of the next month, and so on.
// - Failure to file: 5% of the unpaid tax for each month, at most five, in
//   which the tax was unpaid on the month's first day; reduced by the
//   failure-to-pay penalty of the same months.
// - Failure to pay: 0.5% of the unpaid tax for each month from July 15, 2020
//   to the payment date, at most fifty.
// - Interest on the tax from July 15, 2020 to the payment date, and on the
//   filing penalty from the filing due date (with extension) to the later of
//   the filing and payment dates, compounded daily: for each day the
//   quarter's rate / 365 (366 in a leap year). None runs on the payment
//   penalty, which bears interest only after the IRS's notice and demand.
// - Each penalty and each interest figure is rounded to the cent (half a cent
//   away from zero) and the total is the sum of the rounded figures.
// - A quarter whose rate is neither known nor entered adds no interest, and
//   every figure is then an estimate.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "answers/Answers.h"
#include "calc/InterestRates.h"

namespace tessel {

// A day of the calendar.
using Day = std::chrono::sys_days;

constexpr Day MakeDay(int year, int month, int day) {
    return std::chrono::year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                       std::chrono::day{static_cast<unsigned>(day)}};
}
// The day a text names, in any form the date fields take ("3/16/2026",
// "2026-03-16", "Mar 16, 2026"); nothing for any other text.
std::optional<Day> ReadDay(std::string_view text);
// "3/16/2026", as the date fields hold it.
std::string DayText(Day day);
// "March 16, 2026".
std::string DayWords(Day day);
// Today, by the computer's calendar.
Day Today();

namespace late {
// The due date of the tax and of the return (Notice 2020-20 postponed
// April 15, 2020 to it), and of the return with an extension.
inline constexpr Day kDueDate = MakeDay(2020, 7, 15);
inline constexpr Day kExtendedDueDate = MakeDay(2020, 10, 15);
inline constexpr double kFilingRate = 0.05;   // a month
inline constexpr int kFilingMaxMonths = 5;    // 25%
inline constexpr double kPaymentRate = 0.005; // a month
inline constexpr int kPaymentMaxMonths = 50;  // 25%
}  // namespace late

// Months or parts of a month from `from` to `to`: 0 unless `to` is later;
// 1 through the same day of the next month, and so on.
int MonthsOrPart(Day from, Day to);

// The facts as the Late Return page keeps them (texts as stored).
struct LateFacts {
    std::string filed;  // empty: today
    std::string paid;   // empty: the filing date
    bool extension = false;
    // The rate (percent a year, as typed) of the k-th quarter after the last
    // one known, by k.
    std::map<int, std::string> rates;

    bool empty() const { return filed.empty() && paid.empty() && !extension && rates.empty(); }
    bool operator==(const LateFacts&) const = default;
};

// The facts of the return; none for a return without them (an older file).
LateFacts ReadLateFacts(const TAnswer& store);
// Puts the facts in place of the return's; empty facts leave the copy empty.
void WriteLateFacts(TAnswer& store, const LateFacts& facts);

// The quarter after the last one known that is the k-th (from 0) the page
// asks for, and the other way round.
interest::Quarter AskedQuarter(int k);
int AskedIndex(interest::Quarter q);
// "Q2 2026".
std::string QuarterName(interest::Quarter q);
// A rate as typed ("6", "6.5%"): the percent, when it is one from 0 to 100.
std::optional<double> ReadRate(std::string_view text);

// Dates that stand over the return's for one run (the command line's
// --filed and --paid).
struct LateDates {
    std::optional<Day> filed;
    std::optional<Day> paid;
};

// Days of interest at one rate: the days after `from` through `to`.
struct InterestStretch {
    interest::Quarter quarter;
    Day from;
    Day to;
    int days = 0;
    int yearDays = 365;
    std::optional<double> percent;  // none: the quarter's rate is missing
    bool entered = false;           // the preparer's rate, not the table's
};

struct LateFigures {
    Day filingDue = late::kDueDate;
    Day filed = late::kDueDate;
    Day paid = late::kDueDate;
    bool filedIsToday = false;  // no filing date: the return is taken as filed today
    bool paidIsFiled = true;    // no payment date: paid when filed
    bool extension = false;
    double balanceDue = 0;      // page 1, Part 2, line 19

    int monthsLate = 0;          // months or part from the filing due date to the filing date
    int monthsUnpaid = 0;        // months or part from July 15, 2020 to the payment date
    int filingMonths = 0;        // months the filing penalty counts (at most 5)
    int reducedMonths = 0;       // of them, months in which the payment penalty also runs
    int paymentMonths = 0;       // months the payment penalty counts (at most 50)
    double filingPenalty = 0;
    double paymentPenalty = 0;
    double interestOnTax = 0;
    double interestOnPenalty = 0;
    double interest = 0;         // the two together
    double totalDue = 0;         // what is still owed: the tax unless paid earlier, penalties, interest
    bool estimate = false;       // a quarter's rate is missing
    std::vector<interest::Quarter> missing;  // quarters the interest needs and has no rate for
    std::vector<InterestStretch> taxStretches;
    std::vector<InterestStretch> penaltyStretches;

    // Filed after its due date, or a balance paid after July 15, 2020.
    bool late() const { return monthsLate > 0 || (balanceDue > 0 && monthsUnpaid > 0); }
    // Anything to charge: a late return with a balance due.
    bool charged() const { return balanceDue > 0 && late(); }
};

// The late return's figures from the settled return's balance due and its
// facts, the dates in `over` standing over them; `today` is the filing date
// of a return without one (default: Today()).
LateFigures ComputeLateReturn(const TAnswer& store, const LateDates& over = {},
                              std::optional<Day> today = std::nullopt);

// Whether the return is late as filed (its filing date, or today, after its
// filing due date); the review's late-return rules apply to it.
bool IsLateReturn(const TAnswer& store, std::optional<Day> today = std::nullopt);

// The figures the page shows and explains.
enum class LateFigure { MonthsLate, FilingPenalty, PaymentPenalty, InterestOnTax, InterestOnPenalty, TotalDue };

// "$1,234.56".
std::string CentsText(double amount);

// Why a figure has its value, in a few lines a preparer reads.
std::vector<std::string> ExplainLateFigure(const LateFigures& f, LateFigure which);

// The title and the lines of the statement printed after the form.
inline constexpr const char* kLateStatementTitle = "Computation of penalties and interest (estimate)";
std::string LateStatementText(const LateFigures& f);

}  // namespace tessel

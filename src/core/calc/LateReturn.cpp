/*
 * Figures a late gift tax return's failure-to-file and failure-to-pay penalties and interest, and
 * puts them into words. ReadLateFacts and WriteLateFacts move the Late Return page's entries
 * between the store and LateFacts. ComputeLateReturn reads those facts and the balance due, then
 * settles the filing and payment dates. It counts the months late and unpaid and figures both
 * penalties. Interest is compounded daily over stretches cut at quarter ends, each rate taken from
 * the interest table or from the preparer's entries. ExplainLateFigure turns one figure into
 * sentences, and LateStatementText joins them all into one statement.
 */
#include "calc/LateReturn.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "answers/Dates.h"
#include "answers/Lines.h"
#include "answers/Misc.h"

namespace tessel {

namespace {

namespace L = lines::LateReturn;
using interest::Quarter;
using std::chrono::days;
using std::chrono::year_month_day;

// Indexed by month number minus one, in DayWords.
constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};

year_month_day ymd(Day d) {
    return year_month_day{d};
}

// Chrono month arithmetic keeps the day of the month, so January 31 plus one month is February 31,
// which is not ok. It is then moved to February's last day.
Day addMonths(Day d, int months) {
    year_month_day y = ymd(d) + std::chrono::months{months};
    // The due dates fall on the 15th: every month has the day; a day past a
    // month's end would be its last day.
    if (!y.ok()) y = year_month_day{std::chrono::year_month_day_last{y.year(), std::chrono::month_day_last{y.month()}}};
    return Day{y};
}

// Months 1 to 3 give quarter 1; August gives (8 - 1) / 3 + 1 = 3.
Quarter quarterOf(Day d) {
    const year_month_day y = ymd(d);
    return {static_cast<int>(y.year()), (static_cast<int>(static_cast<unsigned>(y.month())) - 1) / 3 + 1};
}

// Quarter 4 starts in month (4 - 1) * 3 + 1 = 10.
Day quarterStart(Quarter q) {
    return MakeDay(q.year, (q.quarter - 1) * 3 + 1, 1);
}

int yearDays(int year) {
    return std::chrono::year{year}.is_leap() ? 366 : 365;
}

// Half a cent away from zero.
double cents(double v) {
    return std::round(v * 100.0) / 100.0;
}

// Text that does not read as an amount counts as 0.
double quietAmount(std::string_view text) {
    return QuietAmount(text).value_or(0);
}

// The days after `from` through `to`, cut where the quarter changes (a year
// begins with a quarter), each with its rate.
std::vector<InterestStretch> stretches(Day from, Day to, const LateFacts& facts) {
    std::vector<InterestStretch> out;
    Day at = from;
    // Each turn ends at the earlier of `to` and the last day of the quarter holding the day after
    // `at`; `at` itself is not counted. From July 15, 2020 to October 10, 2020 this gives Q3
    // ending September 30 with 77 days. Then `at` becomes September 30, and the next stretch is Q4
    // ending October 10 with 10 days.
    while (at < to) {
        const Quarter q = quarterOf(at + days{1});
        const Day end = std::min(to, quarterStart(interest::NextQuarter(q)) - days{1});
        InterestStretch s;
        s.quarter = q;
        s.from = at;
        s.to = end;
        s.days = static_cast<int>((end - at).count());
        // The daily rate divides by the days of the quarter's own year, 366 in 2020.
        s.yearDays = yearDays(q.year);
        // The table gives the rate first. A quarter past kLastKnown takes the preparer's entry at
        // its AskedIndex, and `entered` is true only when that entry parses. A quarter before the
        // table, or one with a missing or unreadable entry, keeps no rate.
        if (const interest::QuarterRate* known = interest::KnownRate(q)) {
            s.percent = known->percent;
        } else if (q > interest::kLastKnown) {
            const auto it = facts.rates.find(AskedIndex(q));
            if (it != facts.rates.end()) {
                s.percent = ReadRate(it->second);
                s.entered = s.percent.has_value();
            }
        }
        out.push_back(s);
        at = end;
    }
    return out;
}

// The interest on `principal` over the stretches, compounded daily; the
// stretches without a rate add nothing.
double compounded(double principal, const std::vector<InterestStretch>& ss) {
    // The factor is the product of (1 + percent / 100 / yearDays) raised to each stretch's days.
    // On 1,000 at 3% for 77 days of 2020 it is about 1.00633, so the interest is about 6.33.
    long double factor = 1;
    for (const InterestStretch& s : ss) {
        if (!s.percent) continue;
        factor *= std::pow(1.0L + static_cast<long double>(*s.percent) / 100.0L / s.yearDays, s.days);
    }
    return static_cast<double>(static_cast<long double>(principal) * (factor - 1));
}

// Each quarter without a rate is added once, in the order first met; the caller sorts them.
void noteMissing(const std::vector<InterestStretch>& ss, std::vector<Quarter>& missing) {
    for (const InterestStretch& s : ss)
        if (!s.percent && std::find(missing.begin(), missing.end(), s.quarter) == missing.end())
            missing.push_back(s.quarter);
}

std::string plural(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string stretchLine(const InterestStretch& s) {
    // The stretch is shown from the day after `from`, since `from` is not one of its days.
    std::string line = "  " + DayWords(s.from + days{1}) + " to " + DayWords(s.to) + " (" + QuarterName(s.quarter) +
                       "): " + plural(s.days, "day", "days") + " at ";
    if (!s.percent) return line + "a rate not yet entered (no interest counted)";
    return line + FloatToGeneral(*s.percent) + "% / " + std::to_string(s.yearDays) +
           (s.entered ? " a day (rate entered on the Late Return page)" : " a day");
}

}  // namespace

// The text from ShortDateText is read as month/day/year. A day the calendar lacks, such as
// 2/30/2021, fails `ok()` and gives nullopt.
std::optional<Day> ReadDay(std::string_view text) {
    const std::optional<std::string> written = ShortDateText(text);
    if (!written) return std::nullopt;
    int m = 0, d = 0, y = 0;
    if (std::sscanf(written->c_str(), "%d/%d/%d", &m, &d, &y) != 3) return std::nullopt;
    const year_month_day day{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(m)},
                             std::chrono::day{static_cast<unsigned>(d)}};
    if (!day.ok()) return std::nullopt;
    return Day{day};
}

std::string DayText(Day day) {
    const year_month_day y = ymd(day);
    return std::to_string(static_cast<unsigned>(y.month())) + "/" + std::to_string(static_cast<unsigned>(y.day())) +
           "/" + std::to_string(static_cast<int>(y.year()));
}

std::string DayWords(Day day) {
    const year_month_day y = ymd(day);
    return std::string(kMonthNames[static_cast<unsigned>(y.month()) - 1]) + " " +
           std::to_string(static_cast<unsigned>(y.day())) + ", " + std::to_string(static_cast<int>(y.year()));
}

// The local calendar date, through localtime_r.
Day Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return MakeDay(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

// Counts each month or part of a month, month 1 ending on the same day of the next month. April 15
// to April 16 gives n = 0, then 1 because April 15 is before April 16. April 15 to May 15 stays at
// 1.
int MonthsOrPart(Day from, Day to) {
    if (to <= from) return 0;
    const year_month_day a = ymd(from), b = ymd(to);
    int n = (static_cast<int>(b.year()) - static_cast<int>(a.year())) * 12 +
            (static_cast<int>(static_cast<unsigned>(b.month())) - static_cast<int>(static_cast<unsigned>(a.month())));
    // Whole months reach `to` only where the same day of the month does.
    if (addMonths(from, n) < to) ++n;
    while (n > 1 && addMonths(from, n - 1) >= to) --n;
    return n;
}

LateFacts ReadLateFacts(const TAnswer& store) {
    LateFacts f;
    // Without the mark, nothing else on the page is read and the facts stay empty.
    if (store.Text(L::kPage, L::kCopy, L::Mark) != L::kMark) return f;
    f.filed = store.Text(L::kPage, L::kCopy, L::FilingDate);
    f.paid = store.Text(L::kPage, L::kCopy, L::PaymentDate);
    f.extension = store.Text(L::kPage, L::kCopy, L::Extension) == "X";
    for (int k = 0; k < L::kRates; ++k) {
        std::string rate = store.Text(L::kPage, L::kCopy, L::RateLine(k));
        // Blank rate lines are left out, so `rates` holds only the entered quarters, keyed by
        // asked index.
        if (!rate.empty()) f.rates.emplace(k, std::move(rate));
    }
    return f;
}

// Every line is written, so an unset fact clears its line. Each line's override flag is cleared as
// well. The mark is written only when some fact is set.
void WriteLateFacts(TAnswer& store, const LateFacts& facts) {
    const auto put = [&](int line, const std::string& text) {
        store.SetText(L::kPage, L::kCopy, line, text);
        store.SetOvRide(L::kPage, L::kCopy, line, false);
    };
    const bool any = !facts.empty();
    put(L::Mark, any ? L::kMark : "");
    put(L::FilingDate, facts.filed);
    put(L::PaymentDate, facts.paid);
    put(L::Extension, facts.extension ? "X" : "");
    for (int k = 0; k < L::kRates; ++k) {
        const auto it = facts.rates.find(k);
        put(L::RateLine(k), it == facts.rates.end() ? std::string() : it->second);
    }
}

// Index 0 is the quarter after kLastKnown. With the table ending at Q1 2026, 0 gives Q2 2026 and 2
// gives Q4 2026; AskedIndex maps them back.
Quarter AskedQuarter(int k) {
    Quarter q = interest::NextQuarter(interest::kLastKnown);
    for (int i = 0; i < k; ++i) q = interest::NextQuarter(q);
    return q;
}

int AskedIndex(Quarter q) {
    return interest::QuartersBetween(interest::kLastKnown, q) - 1;
}

std::string QuarterName(Quarter q) {
    return "Q" + std::to_string(q.quarter) + " " + std::to_string(q.year);
}

// Trailing spaces and percent signs and leading spaces are dropped, so " 7.5 %" reads as 7.5.
// Values outside 0 to 100 give nullopt.
std::optional<double> ReadRate(std::string_view text) {
    std::string t(text);
    while (!t.empty() && (t.back() == ' ' || t.back() == '%')) t.pop_back();
    while (!t.empty() && t.front() == ' ') t.erase(t.begin());
    double v = 0;
    if (t.empty() || !TryParseReal(t, v) || v < 0 || v > 100) return std::nullopt;
    return v;
}

LateFigures ComputeLateReturn(const TAnswer& store, const LateDates& over, std::optional<Day> today) {
    const LateFacts facts = ReadLateFacts(store);
    LateFigures f;
    f.extension = facts.extension;
    f.filingDue = facts.extension ? late::kExtendedDueDate : late::kDueDate;
    // A date passed in `over` wins over the page's entry. With neither, the filing date is `today`
    // or the clock, and the payment date is the filing date.
    std::optional<Day> filed = over.filed ? over.filed : ReadDay(facts.filed);
    f.filedIsToday = !filed;
    f.filed = filed ? *filed : (today ? *today : Today());
    const std::optional<Day> paid = over.paid ? over.paid : ReadDay(facts.paid);
    f.paidIsFiled = !paid;
    f.paid = paid ? *paid : f.filed;
    f.balanceDue = std::max(0.0, quietAmount(store.Text(lines::Page1::Part2Line19.page, 0,
                                                          lines::Page1::Part2Line19.line)));

    // Months are counted even with no balance due, so IsLateReturn still sees a late filing.
    f.monthsLate = MonthsOrPart(f.filingDue, f.filed);
    f.monthsUnpaid = MonthsOrPart(late::kDueDate, f.paid);
    // With nothing owed, the function returns before any penalty or interest is figured.
    if (f.balanceDue <= 0) return f;

    f.paymentMonths = std::min(f.monthsUnpaid, late::kPaymentMaxMonths);
    // The filing penalty's months: those late, each counted when the tax was
    // still unpaid on its first day; and of them, those the payment penalty
    // also covers.
    const int offset = MonthsOrPart(late::kDueDate, f.filingDue);
    for (int i = 1; i <= std::min(f.monthsLate, late::kFilingMaxMonths); ++i) {
        const Day firstDay = addMonths(f.filingDue, i - 1) + days{1};
        // Stops at the first month whose first day is on or after the payment date, as every later
        // month's first day is too.
        if (f.paid <= firstDay) break;
        ++f.filingMonths;
        if (offset + i <= f.paymentMonths) ++f.reducedMonths;
    }
    // At the 5% and 0.5% monthly rates ExplainLateFigure cites, a balance of 10,000 with 3 filing
    // months, all of them also payment months, gives 10,000 × (0.15 − 0.015) = 1,350.
    f.filingPenalty = cents(f.balanceDue * (late::kFilingRate * f.filingMonths - late::kPaymentRate * f.reducedMonths));
    f.paymentPenalty = cents(f.balanceDue * late::kPaymentRate * f.paymentMonths);

    // Interest on the tax runs only when the tax is paid after its due date, and then up to the
    // payment date.
    if (f.paid > late::kDueDate) {
        f.taxStretches = stretches(late::kDueDate, f.paid, facts);
        f.interestOnTax = cents(compounded(f.balanceDue, f.taxStretches));
    }
    // Interest on the filing penalty runs from the return's due date to the later of filing and
    // payment.
    const Day penaltyEnd = std::max(f.filed, f.paid);
    if (f.filingPenalty > 0 && penaltyEnd > f.filingDue) {
        f.penaltyStretches = stretches(f.filingDue, penaltyEnd, facts);
        f.interestOnPenalty = cents(compounded(f.filingPenalty, f.penaltyStretches));
    }
    noteMissing(f.taxStretches, f.missing);
    noteMissing(f.penaltyStretches, f.missing);
    std::sort(f.missing.begin(), f.missing.end());
    f.estimate = !f.missing.empty();
    f.interest = cents(f.interestOnTax + f.interestOnPenalty);
    // Tax paid before filing is no longer owed, so it leaves the total; otherwise the balance due
    // is part of it.
    const double tax = f.paid >= f.filed ? f.balanceDue : 0;
    f.totalDue = cents(tax + f.filingPenalty + f.paymentPenalty + f.interest);
    return f;
}

bool IsLateReturn(const TAnswer& store, std::optional<Day> today) {
    // Uses the page's dates alone, with no overrides.
    return ComputeLateReturn(store, {}, today).monthsLate > 0;
}

std::string CentsText(double amount) {
    return "$" + TrimLeading(FormatNumber(amount, 0, 2, true));
}

// Builds the sentences for one figure from the finished LateFigures. For every figure but
// MonthsLate, the missing-rate note is added when the figures are an estimate.
std::vector<std::string> ExplainLateFigure(const LateFigures& f, LateFigure which) {
    std::vector<std::string> out;
    const std::string balance = CentsText(f.balanceDue);
    const std::string due = DayWords(late::kDueDate);
    const std::string filingDue = DayWords(f.filingDue);
    const std::string filedWords =
        DayWords(f.filed) + (f.filedIsToday ? " (no filing date is entered: the return is taken as filed today)" : "");
    switch (which) {
        case LateFigure::MonthsLate:
            out.push_back("The return was due " + filingDue +
                          (f.extension ? " (with the extension of time to file)." : "."));
            out.push_back("Filed " + filedWords + ".");
            out.push_back(f.monthsLate == 0
                              ? std::string("It is filed on time.")
                              : "That is " + plural(f.monthsLate, "month", "months") +
                                    " late: each month or part of a month after the due date counts, month 1 "
                                    "ending on the same day of the next month.");
            break;
        case LateFigure::FilingPenalty:
            if (f.balanceDue <= 0) {
                out.push_back("There is no balance due (page 1, Part 2, line 19): no penalty for filing late.");
                break;
            }
            out.push_back("Failure to file (section 6651(a)(1)): 5% of the unpaid tax of " + balance +
                          " for each month or part of a month late, at most 5 months (25%).");
            out.push_back("Months counted: " + std::to_string(f.filingMonths) + " of the " +
                          std::to_string(f.monthsLate) + " months late" +
                          (f.filingMonths < std::min(f.monthsLate, late::kFilingMaxMonths)
                               ? " (a month whose first day came after the tax was paid is not counted)."
                               : "."));
            out.push_back("Reduced by the failure-to-pay penalty of the " +
                          plural(f.reducedMonths, "month", "months") + " in which both apply (section 6651(c)(1)): " +
                          balance + " \xC3\x97 (5% \xC3\x97 " + std::to_string(f.filingMonths) + " \xE2\x88\x92 0.5% \xC3\x97 " +
                          std::to_string(f.reducedMonths) + ") = " + CentsText(f.filingPenalty) + ".");
            break;
        case LateFigure::PaymentPenalty:
            if (f.balanceDue <= 0) {
                out.push_back("There is no balance due (page 1, Part 2, line 19): no penalty for paying late.");
                break;
            }
            out.push_back("Failure to pay (section 6651(a)(2)): 0.5% of the unpaid tax of " + balance +
                          " for each month or part of a month from " + due + " to the payment date, " +
                          DayWords(f.paid) + (f.paidIsFiled ? " (the filing date)" : "") + ", at most 50 months (25%).");
            out.push_back(balance + " \xC3\x97 0.5% \xC3\x97 " + std::to_string(f.paymentMonths) + " = " +
                          CentsText(f.paymentPenalty) + ".");
            out.push_back("Interest on this penalty runs only after the IRS's notice and demand: none is counted.");
            break;
        case LateFigure::InterestOnTax:
            if (f.balanceDue <= 0 || f.taxStretches.empty()) {
                out.push_back(f.balanceDue <= 0 ? "There is no balance due: no interest."
                                                : "The tax is paid by " + due + ": no interest.");
                break;
            }
            out.push_back("Interest on the tax of " + balance + " from " + due + " to " + DayWords(f.paid) +
                          ", compounded daily (section 6622) at the underpayment rate of each quarter:");
            for (const InterestStretch& s : f.taxStretches) out.push_back(stretchLine(s));
            out.push_back("Interest: " + CentsText(f.interestOnTax) + (f.estimate ? " (estimate)." : "."));
            break;
        case LateFigure::InterestOnPenalty:
            if (f.penaltyStretches.empty()) {
                out.push_back("No failure-to-file penalty: no interest on it.");
                break;
            }
            out.push_back("Interest on the failure-to-file penalty of " + CentsText(f.filingPenalty) +
                          " from the filing due date, " + filingDue + ", to " +
                          DayWords(std::max(f.filed, f.paid)) + ", compounded daily:");
            for (const InterestStretch& s : f.penaltyStretches) out.push_back(stretchLine(s));
            out.push_back("Interest: " + CentsText(f.interestOnPenalty) + (f.estimate ? " (estimate)." : "."));
            break;
        case LateFigure::TotalDue:
            // With nothing charged, the total is only the balance due, or nothing.
            if (!f.charged()) {
                out.push_back(f.balanceDue <= 0 ? "There is no balance due: nothing more is owed."
                                                : "The return is filed and the tax paid on time: the balance due of " +
                                                      balance + " is all that is owed.");
                break;
            }
            out.push_back(std::string(f.paid >= f.filed ? "The balance due of " + balance + ", plus "
                                                        : "The tax was paid before the return was filed; still owed: ") +
                          "the failure-to-file penalty of " + CentsText(f.filingPenalty) +
                          ", the failure-to-pay penalty of " + CentsText(f.paymentPenalty) + " and the interest of " +
                          CentsText(f.interest) + ": " + CentsText(f.totalDue) + ".");
            break;
    }
    // The quarters come from `missing`, already sorted by ComputeLateReturn.
    if (f.estimate && which != LateFigure::MonthsLate) {
        std::string quarters;
        for (const Quarter q : f.missing) quarters += (quarters.empty() ? "" : ", ") + QuarterName(q);
        out.push_back("Estimate: the underpayment rate of " + quarters +
                      " is not known to the program; enter it on the Late Return page.");
    }
    return out;
}

// Lays out the dates, the explanation of each charged figure, the totals, then at most one
// missing-rate note and a closing line that always appears.
std::string LateStatementText(const LateFigures& f) {
    std::vector<std::string> lines;
    lines.push_back("Balance due (Form 709, page 1, Part 2, line 19): " + CentsText(f.balanceDue));
    lines.push_back("Due date of the tax: " + DayWords(late::kDueDate) + "; of the return: " + DayWords(f.filingDue) +
                    (f.extension ? " (extension of time to file)" : ""));
    lines.push_back("Date filed: " + DayWords(f.filed) + (f.filedIsToday ? " (taken as the date of printing)" : "") +
                    "; date paid: " + DayWords(f.paid));
    lines.push_back("Months late: " + std::to_string(f.monthsLate));
    lines.push_back("");
    for (const LateFigure which : {LateFigure::FilingPenalty, LateFigure::PaymentPenalty, LateFigure::InterestOnTax,
                                   LateFigure::InterestOnPenalty}) {
        // The explanations are made from a copy with `estimate` off, so each figure's missing-rate
        // note is not repeated; the one note follows the totals.
        const LateFigures plain = [&] {
            LateFigures g = f;
            g.estimate = false;  // said once, at the end
            return g;
        }();
        for (const std::string& l : ExplainLateFigure(plain, which)) lines.push_back(l);
        lines.push_back("");
    }
    lines.push_back("Failure-to-file penalty: " + CentsText(f.filingPenalty));
    lines.push_back("Failure-to-pay penalty: " + CentsText(f.paymentPenalty));
    lines.push_back("Interest: " + CentsText(f.interest));
    lines.push_back("Total due: " + CentsText(f.totalDue));
    lines.push_back("");
    if (f.estimate) {
        std::string quarters;
        for (const Quarter q : f.missing) quarters += (quarters.empty() ? "" : ", ") + QuarterName(q);
        lines.push_back("The underpayment rate of " + quarters + " was not known when this was prepared; no "
                        "interest is counted for it.");
    }
    lines.push_back("This is an estimate. The IRS will compute the penalties and interest and send its own figures.");
    std::string text;
    // The lines are joined by newlines with none after the last one.
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
    return text;
}

}  // namespace tessel

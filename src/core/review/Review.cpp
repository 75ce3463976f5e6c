/*
 * Runs the full review of a gift tax return and returns its findings, ordered by page, copy and
 * line. ReviewReturn silences error reports and builds a Reviewer, which reads the answers through
 * EntryReader and calls its rules in a fixed order, each one appending to findings_. The
 * donee-based rule sets of the other review files share one donee worksheet, built between the
 * rules here. Some rules attach a proposed entry to the finding they just added through
 * findings_.back(), so each such assignment must follow its add directly. A final stable sort
 * keeps the rules' order among findings on the same line.
 */
#include "review/Review.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

#include "answers/CaseFold.h"
#include "answers/Dates.h"
#include "answers/LineNames.h"
#include "answers/Lines.h"
#include "answers/Misc.h"
#include "calc/Calc.h"
#include "calc/TaxYear.h"
#include "errors/ErrorReport.h"
#include "print/FitText.h"
#include "print/FormSelect.h"
#include "print/MarkerFormat.h"
#include "review/Disclosure.h"
#include "review/DoneeRules.h"
#include "review/LateReturnRules.h"
#include "review/GiftRules.h"
#include "review/ReviewSupport.h"

namespace tessel {

namespace {

using namespace review;
namespace P1 = lines::Page1;
using lines::At;

// The largest magnitude the printed amount columns hold. printedFields reports any amount kind
// whose absolute value is above it.
constexpr double kLargestPrintedAmount = 999'999'999'999.0;

// Each date check compares a year read from the text against this tax year.
constexpr int kTaxYear = taxyear::kYear;

// Whether a date of gift can be a date of the tax year. A date must be a real
// day of the year, however it is written ("1-15-19"); other texts
// ("Various", "Spring 2019") pass unless they name another year.
bool dateIn2019(std::string_view text) {
    // The text is tried three ways in turn: as a date, as a short form rewritten by ShortDateText
    // ("1-15-19"), and finally as free text scanned for four-digit runs.
    int year = 0, month = 0, day = 0;
    if (ReadsAsDate(text, year, month, day)) return year == kTaxYear;
    if (const auto written = ShortDateText(text); written && ReadsAsDate(*written, year, month, day))
        return year == kTaxYear;
    // Digits and separators only, yet no day of the calendar: 2/30/2019, 3/1.
    if (text.find_first_not_of("0123456789/-. ") == std::string_view::npos) return false;
    // Free text fails only when it holds a run of exactly four digits that is not the tax year. A
    // text with no such run, such as "Various", passes.
    for (size_t i = 0; i < text.size();) {
        size_t end = i;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        if (end - i == 4 && text.substr(i, 4) != std::to_string(taxyear::kYear)) return false;
        // A non-digit moves the scan on by one character; a run of digits moves it past the whole
        // run. A five-digit run is therefore never read as a four-digit year.
        i = end == i ? i + 1 : end;
    }
    return true;
}

// Holds the options by reference and the findings by value. run moves findings_ out as its result.
class Reviewer : private EntryReader {
public:
    Reviewer(const TAnswer& store, const ReviewOptions& options) : EntryReader(store), options_(options) {}

    std::vector<Finding> run() {
        identification();
        giftSplitting();
        scheduleA();
        dates();
        directSkips();
        continuationPages();
        // Printed fields are checked only when the caller supplied the printed layout.
        // options_.statements decides whether long texts are matched to statements.
        if (options_.printed != nullptr) printedFields(*options_.printed, options_.statements);
        carries();
        overrides();
        ranges();
        {
            // The donee worksheet, made once for the rules that read the gifts
            // and their persons: the return's own where it has started it,
            // otherwise worked out from the proposals (ReviewWorksheet). It
            // is large on a long return, and let go when they are done.
            const DoneeWorksheet donees = ReviewWorksheet(s_);
            // The four rule sets append in this order, and the sort below places their findings
            // among the others by page, copy and line.
            ReviewGiftRules(s_, donees, findings_);
            ReviewDonees(s_, donees, findings_);
            ReviewDisclosure(s_, donees, findings_);
            ReviewLateReturn(s_, donees, options_, findings_);
        }
        scheduleC();
        priorPeriods();
        worksheet();
        scheduleBCredits();
        enteredAmounts();
        // Sorted by place through their indexes (a finding is large to
        // move), then each moved once to its place, in the findings' own
        // room (a full return has thousands).
        std::vector<size_t> order(findings_.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        // Ties on page, copy and line keep the order in which the rules added them, because the
        // sort is stable.
        std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
            const Finding& x = findings_[a];
            const Finding& y = findings_[b];
            return std::tie(x.page, x.copy, x.line) < std::tie(y.page, y.copy, y.line);
        });
        // Place i takes finding order[i]: each cycle of that permutation
        // is followed from its first place, which is held aside meanwhile.
        for (size_t start = 0; start < order.size(); ++start) {
            if (order[start] == start) continue;
            Finding held = std::move(findings_[start]);
            size_t at = start;
            while (order[at] != start) {
                const size_t from = order[at];
                findings_[at] = std::move(findings_[from]);
                // Marking each filled place as settled lets the later starts that fall in the same
                // cycle skip it.
                order[at] = at;
                at = from;
            }
            findings_[at] = std::move(held);
            order[at] = at;
        }
        return std::move(findings_);
    }

private:
    // Reads the override flag on copy 0 of the line's page only.
    bool overridden(At at) const { return s_.OvRide(at.page, 0, at.line); }

    void add(Severity severity, std::string id, std::string message, int page, int copy, int line) {
        findings_.push_back({severity, std::move(id), std::move(message), page, copy, line});
    }
    // This form places the finding on copy 0 of the line's page.
    void add(Severity severity, std::string id, std::string message, At at) {
        add(severity, std::move(id), std::move(message), at.page, 0, at.line);
    }

    void ssn(At at, const char* who, const char* missingId, const char* invalidId) {
        const AnswerText v = text(at);
        if (isBlank(v)) {
            add(Severity::Error, missingId, std::string(who) + " social security number is missing.", at);
            return;
        }
        std::string digits;
        bool other = false;
        // Digits are collected, and dashes and spaces are ignored. Any other character makes the
        // number invalid, so "123 45 6789" passes while "123.45.6789" does not.
        for (char c : v) {
            if (c >= '0' && c <= '9')
                digits.push_back(c);
            else if (c != '-' && c != ' ')
                other = true;
        }
        // A nine-digit number is also invalid when its first three, middle two or last four digits
        // are all zeros.
        const bool zeroGroup =
            digits.size() == 9 && (digits.compare(0, 3, "000") == 0 || digits.compare(3, 2, "00") == 0 ||
                                   digits.compare(5, 4, "0000") == 0);
        if (other || digits.size() != 9 || zeroGroup)
            add(Severity::Error, invalidId,
                std::string(who) + " social security number " + inQuotes(v) +
                    " is not valid: it must have 9 digits (123-45-6789) and no group of all zeros.",
                at);
    }

    void identification() {
        // When both names are blank, the finding points at the first name; otherwise it points at
        // the one that is blank. The address check below works the same way.
        if (isBlank(text(P1::DonorFirstName)) || isBlank(text(P1::DonorLastName)))
            add(Severity::Error, "donor-name-missing",
                "The donor\xE2\x80\x99s name (lines 1 and 2) is incomplete.",
                isBlank(text(P1::DonorFirstName)) ? P1::DonorFirstName : P1::DonorLastName);
        ssn(P1::DonorSsn, "The donor\xE2\x80\x99s", "donor-ssn-missing", "donor-ssn-invalid");
        if (isBlank(text(P1::DonorAddress)) || isBlank(text(P1::CityStateZip)))
            add(Severity::Error, "donor-address-missing",
                "The donor\xE2\x80\x99s address (lines 4 and 6) is incomplete.",
                isBlank(text(P1::DonorAddress)) ? P1::DonorAddress : P1::CityStateZip);
        if (consent()) {
            if (isBlank(text(P1::SpouseName)))
                add(Severity::Error, "spouse-name-missing",
                    "Line 12 is Yes (gifts split), but the consenting spouse\xE2\x80\x99s name (line 13) is "
                    "missing.",
                    P1::SpouseName);
            ssn(P1::SpouseSsn, "The consenting spouse\xE2\x80\x99s", "spouse-ssn-missing",
                "spouse-ssn-invalid");
        }
        // One person cannot be both: the spouse's return would be this one,
        // and the gifts split with nobody.
        const std::string spouse = DigitsOf(text(P1::SpouseSsn));
        // The numbers are compared by their digits alone, so one number typed with different
        // punctuation still matches. A blank spouse number is never compared.
        if (!spouse.empty() && spouse == DigitsOf(text(P1::DonorSsn)))
            add(Severity::Error, "spouse-ssn-same-as-donor",
                "The spouse\xE2\x80\x99s social security number (line 14) is the donor\xE2\x80\x99s own (line 3). "
                "Enter the spouse\xE2\x80\x99s number.",
                P1::SpouseSsn);
    }

    bool consent() const { return marked(P1::Line12ConsentYes); }

    void giftSplitting() {
        bool anySplit = false;
        for (const ScheduleAList& list : ScheduleALists()) {
            for (int row = 0; row < list.rows; ++row) {
                // While consent is not given, each split-marked row on any list gives its own
                // error.
                if (!marked(list.page, list.copy, list.split(row))) continue;
                anySplit = true;
                if (!consent())
                    add(Severity::Error, "split-without-consent",
                        ScheduleAItemName(list, row, s_) +
                            " is marked as a split gift, but line 12 (consent to split gifts) on page 1 is "
                            "not "
                            "Yes. Answer line 12 Yes with the spouse\xE2\x80\x99s consent, or clear the "
                            "split mark.",
                        list.page, list.copy, list.split(row));
            }
        }
        // Without consent, the remaining checks have no subject, because they concern a return
        // that splits gifts.
        if (!consent()) return;
        if (!anySplit)
            add(Severity::Warning, "consent-without-split",
                "Line 12 is Yes (gifts split), but no gift on Schedule A is marked as split.",
                P1::Line12ConsentYes);
        if (marked(P1::Line15No) && !marked(P1::Line16Married) && !marked(P1::Line16Divorced) &&
            !marked(P1::Line16Widowed))
            add(Severity::Error, "marital-status-missing",
                "Line 15 is No: line 16 must say whether you married, divorced or were widowed during the "
                "year, "
                "and when.",
                P1::Line16Married);
    }

    void scheduleA() {
        for (const ScheduleAList& list : ScheduleALists()) {
            for (int row = 0; row < list.rows; ++row) {
                const int p = list.page, c = list.copy;
                const bool hasNumber = !isBlank(text(p, c, list.a(row)));
                const bool hasDonee = !isBlank(text(p, c, list.b(row)));
                const AnswerText value = text(p, c, list.value(row));
                // A value that reads as zero counts as no value for the missing-donee check, but
                // only a blank value raises gift-without-value. A donee with a value of 0
                // therefore draws neither finding.
                const bool hasValue = !isBlank(value) && amountOf(value) != 0;
                const AnswerText date = text(p, c, list.date(row));
                // Page 2's first item of each donor list is numbered by the computation.
                const bool onlyNumber = list.page == lines::Page2::kPage && !list.spouse && row == 0;
                if (hasValue && !hasDonee)
                    add(Severity::Error, "gift-without-donee",
                        ScheduleAItemName(list, row, s_) + " has a value of " + dollars(amountOf(value)) +
                            " but no donee or description (column B).",
                        p, c, list.b(row));
                if (hasDonee && isBlank(value))
                    add(Severity::Warning, "gift-without-value",
                        ScheduleAItemName(list, row, s_) + " names " + inQuotes(text(p, c, list.b(row))) +
                            " but has no value (column F).",
                        p, c, list.value(row));
                if (hasDonee && !hasNumber && !onlyNumber)
                    add(Severity::Warning, "item-number-missing",
                        ScheduleAItemName(list, row, s_) +
                            " has no item number (column A): its donee is not counted on "
                            "line 10" +
                            (list.part == 2 ? std::string(" and it does not reach Schedule D")
                                            : std::string()) +
                            ".",
                        p, c, list.a(row));
                // A typed date is always checked. A missing date is only a warning, and only on
                // rows that have a donee or a nonzero value.
                if (!isBlank(date)) {
                    if (!dateIn2019(date))
                        add(Severity::Error, "gift-date-not-2019",
                            ScheduleAItemName(list, row, s_) + ": the date of gift " + inQuotes(date) +
                                " is not a date in 2019 (M/D/2019); this return reports 2019 gifts only.",
                            p, c, list.date(row));
                } else if (hasValue || hasDonee) {
                    add(Severity::Warning, "gift-date-missing",
                        ScheduleAItemName(list, row, s_) + " has no date of gift.", p, c, list.date(row));
                }
            }
        }
    }

    // A date typed otherwise than month/day/year prints as typed, not in
    // words, and the review cannot order the gifts by it until it reads as
    // one; the fix writes the date it names. A date of gift in another year
    // is an error of its own (scheduleA).
    void dates() {
        for (const At at : DateLines())
            for (int copy = 0; copy <= PageLastCopy[static_cast<size_t>(at.page)]; ++copy) {
                const AnswerText typed = text(at.page, copy, at.line);
                if (isBlank(typed)) continue;
                int year = 0, month = 0, day = 0;
                // A text that already reads as a date needs nothing.
                if (ReadsAsDate(typed, year, month, day)) continue;
                const std::optional<std::string> written = ShortDateText(typed);
                // Date lines on page 1 and page 4 are not dates of gift. A date of gift in another
                // year is left to scheduleA, so it is not reported twice.
                const bool giftDate = at.page != P1::kPage && at.page != lines::Page4::kPage;
                if (!written) {
                    // "Spring 2019" is kept and printed as typed; the window
                    // marks the field too. A date of gift that names another
                    // year is an error of its own (scheduleA); "Various"
                    // stands for several dates, as the form allows.
                    if ((giftDate && !dateIn2019(typed)) || SaysVarious(typed)) continue;
                    // A text that has no reading as a date draws only a note, because it still
                    // prints as typed.
                    add(Severity::Note, "date-not-a-date",
                        PlaceName(at.page, copy) + ": " + inQuotes(typed) +
                            " is not a date; it prints as typed. Where there is one date, write it as "
                            "month/day/year.",
                        at.page, copy, at.line);
                    continue;
                }
                if (giftDate && !dateIn2019(typed)) continue;
                add(Severity::Warning, "date-not-plain",
                    PlaceName(at.page, copy) + ": the date " + inQuotes(typed) +
                        " is not written as month/day/year; the program reads it as " + *written +
                        ". Write it so, and it prints in words as the form expects.",
                    at.page, copy, at.line);
                // The proposed entry replaces the typed text with the date ShortDateText gave, the
                // same text the message quotes.
                findings_.back().fix = Fix{at.page, copy, at.line, *written, false};
            }
    }

    // Each person's direct skips in the order Schedule D, Part 1 takes them:
    // page 2, then continuation copies 0 and 1; copies 2 and 3 are never taken.
    void directSkips() {
        // The number of direct skips Schedule D holds per person: its Part 1 rows plus its
        // continuation rows. The donor's layout gives the count for both persons.
        const int kScheduleDRows =
            lines::ScheduleDPart1Rows(false).items + lines::ScheduleDPart1ContinuationRows(false).items;
        // Schedule D takes the direct skips of the first two continuation copies.
        constexpr int kCopiesTaken = 2;
        for (const bool spouse : {false, true}) {
            // The continuation page for this person's Part 2 gifts. It only chooses the wording of
            // the reason.
            const int contPage = lines::Continuation::ScheduleAPage(2, spouse);
            int taken = 0;
            for (const ScheduleAList& list : ScheduleALists()) {
                if (list.part != 2 || list.spouse != spouse) continue;
                for (int row = 0; row < list.rows; ++row) {
                    const int p = list.page, c = list.copy;
                    // A row lacking a number or a donee is not taken as a direct skip.
                    if (text(p, c, list.a(row)).empty() || text(p, c, list.b(row)).empty()) continue;
                    // taken counts only the rows on page 2 or on continuation copies 0 and 1. Such
                    // a row fails once the count passes kScheduleDRows, so with room for N rows,
                    // the N+1st counted row draws an error. A row on copy 2 or later fails without
                    // being counted.
                    const bool reaches =
                        (p == lines::Page2::kPage || c < kCopiesTaken) && ++taken <= kScheduleDRows;
                    if (reaches) continue;
                    const std::string why =
                        p == contPage && c >= kCopiesTaken
                            ? "it is on continuation page " + std::to_string(c + 1) +
                                  ", and Schedule D, Part 1 takes the direct skips of continuation pages 1 "
                                  "and 2 only"
                            : "Schedule D, Part 1 and its continuation page hold the first " +
                                  std::to_string(kScheduleDRows) + " direct skips of each person only";
                    add(Severity::Error, "skip-not-on-schedule-d",
                        "Direct skip " + ScheduleAItemName(list, row, s_) + " (" +
                            dollars(amountOf(text(p, c, list.net(row)))) +
                            ") does not reach Schedule D, Part 1, so no GST tax is computed on it: " + why +
                            ". Attach a statement listing it with its GST computation.",
                        p, c, list.a(row));
                }
            }
        }
    }

    void continuationPages() {
        namespace cont = lines::Continuation;
        for (const ScheduleAList& first : ScheduleALists()) {
            // Each continuation page is visited once, through its copy 0 list. Lists on page 2 are
            // not continuation pages.
            if (first.page == lines::Page2::kPage || first.copy != 0) continue;
            const int page = first.page;
            const int total = cont::ScheduleATotal(first.part);
            std::vector<bool> inUse(cont::kScheduleACopies);
            int count = 0;
            for (int c = 0; c < cont::kScheduleACopies; ++c) {
                // A copy is in use when its part's total is positive. A total of zero or below
                // counts as an empty copy.
                inUse[static_cast<size_t>(c)] = amount(page, c, total) > 0;
                count += inUse[static_cast<size_t>(c)] ? 1 : 0;
            }
            int rank = 0;
            for (int c = 0; c < cont::kScheduleACopies; ++c) {
                if (!inUse[static_cast<size_t>(c)]) continue;
                ++rank;
                // rank is the copy's place among the copies in use. It falls behind c + 1 once an
                // earlier copy is empty: with copies 0 and 2 in use, copy 2 has rank 2, and the
                // message reports its number as 3 of 2.
                if (rank != c + 1)
                    add(Severity::Error, "continuation-gap",
                        PlaceName(page, c) +
                            " is in use while an earlier copy is empty: its printed page number (" +
                            std::to_string(c + 1) + " of " + std::to_string(count) +
                            ") skips. Move its gifts to the empty copy before it.",
                        page, c, cont::PageNumber);
                // Reports a page number or page count only when it is overridden and, after
                // trimming, differs from the number the copies in use give.
                const auto numbered = [&](int line, int expected, const char* what) {
                    const AnswerText v = text(page, c, line);
                    if (!s_.OvRide(page, c, line) || TrimTrailing(TrimLeading(v)) == std::to_string(expected))
                        return;
                    add(Severity::Warning, "continuation-number-overridden",
                        PlaceName(page, c) + ": the " + what + " is overridden as " + inQuotes(v) + ", but " +
                            std::to_string(expected) + " follows from the continuation pages in use.",
                        page, c, line);
                };
                numbered(cont::PageNumber, rank, "page number");
                numbered(cont::PageCount, count, "number of pages");
            }
        }
    }

    void printedFields(const PrintedFields& printed, bool withStatements) {
        // Without statements, FindStatement finds none, and a long text is judged by whether it
        // fits alone.
        const Statements statements = withStatements ? NumberStatements(s_, printed) : Statements{};
        const PrintSelection selection = DefaultPrintSelection(s_);
        const auto& rows = PrintSelectionRows();
        for (int i = 0; i < kPrintRowCount; ++i) {
            // Only the pages and copies that the default print selection includes are checked.
            if (!selection[static_cast<size_t>(i)]) continue;
            const int page = rows[static_cast<size_t>(i)].page, copy = rows[static_cast<size_t>(i)].copy;
            int lastLine = -1;  // a line printed twice is told once
            for (const PrintedField& f : printed[static_cast<size_t>(page)]) {
                if (f.line == lastLine) continue;
                const AnswerText v = text(page, copy, f.line);
                if (v.empty()) continue;
                const Statement* statement = FindStatement(statements, page, copy, f.line);
                // Text kinds '*' and '<' that overflow onto a statement draw a note. Text with no
                // statement that still does not fit at the smallest size draws an error stating
                // how many characters are over. Amount kinds are checked against the printed
                // maximum.
                if (statement && (f.kind == '*' || f.kind == '<')) {
                    // lastLine changes only when a finding is added, so a field is skipped only
                    // when the previous one on the same line already drew a finding.
                    lastLine = f.line;
                    add(Severity::Note, "text-too-long",
                        PlaceName(page, copy) + ": " + inQuotes(v) +
                            " does not fit its box; the box prints its beginning and \"See Statement " +
                            std::to_string(statement->number) +
                            "\", and the whole text prints on Statement " +
                            std::to_string(statement->number) + " after the form pages.",
                        page, copy, f.line);
                } else if ((f.kind == '*' || f.kind == '<') && f.width > 0 &&
                           ChooseFitSize(v, f.size, f.width, DefaultTextMeasurer()) == kFitReduce) {
                    lastLine = f.line;
                    const int over = CharactersOverWidth(v, f.size, f.width);
                    add(Severity::Error, "text-too-long",
                        PlaceName(page, copy) + ": " + inQuotes(v) +
                            " does not fit its box even at the smallest size and prints as \"REDUCE TEXT\". "
                            "Shorten it by " +
                            std::to_string(over) + (over == 1 ? " character" : " characters") +
                            ", or put the rest on an attached statement.",
                        page, copy, f.line);
                } else if ((f.kind == '$' || f.kind == '#' || f.kind == '+' || f.kind == '@') &&
                           std::fabs(amountOf(v)) > kLargestPrintedAmount) {
                    lastLine = f.line;
                    add(Severity::Error, "amount-too-large",
                        PlaceName(page, copy) + ": " + inQuotes(v) +
                            " is more than the printed columns hold (999,999,999,999).",
                        page, copy, f.line);
                }
            }
        }
    }

    // Each computed line of page 1 that should equal a line of a schedule.
    void carries() {
        struct Carry {
            At line;
            At from;
        };
        static constexpr Carry kCarries[] = {
            {P1::Part2Line1, lines::Page3::Part4Line11},
            {P1::Part2Line2, lines::Page3::ScheduleBLine3},
            {P1::Part2Line16, lines::Page5::Part3TotalH},
        };
        for (const Carry& k : kCarries) {
            // The amounts are compared exactly, so a difference of even one cent is reported.
            if (amount(k.line) == amount(k.from)) continue;
            add(Severity::Error, "does-not-carry",
                LinePlace(AddressOf(k.line)) + " (" + dollars(amount(k.line)) + ") does not equal " +
                    LinePlace(AddressOf(k.from)) + " (" + dollars(amount(k.from)) + ").",
                k.line);
        }
        const double credit = amount(lines::Page4::ScheduleCLine5);
        if (overridden(P1::Part2Line7) && credit > 0 && amount(P1::Part2Line7) != credit)
            add(Severity::Error, "does-not-carry",
                LinePlace(AddressOf(P1::Part2Line7)) + " is overridden as " + dollars(amount(P1::Part2Line7)) +
                    ", but " + LinePlace(AddressOf(lines::Page4::ScheduleCLine5)) + " gives " + dollars(credit) +
                    ".",
                P1::Part2Line7);
    }

    // What each overridden line would read if its override were cancelled,
    // as Cancel Override would leave it (and as the explanation of the line
    // computes it): the settle that came before the review computed it
    // beneath the override. Only a computed line's override changes what the
    // computation writes; an entered line may carry a flag too (another
    // program's file) and has nothing beneath it.
    void overrides() {
        // UnderOverrides holds what the computation gave beneath each override. An entry is
        // reported only while its override flag still stands and the current text differs from
        // that value.
        for (const ComputedUnderOverride& under : s_.UnderOverrides) {
            if (!s_.OvRide(under.page, under.copy, under.line)) continue;
            const AnswerText mine = s_.Text(under.page, under.copy, under.line);
            if (mine == under.text) continue;
            add(Severity::Note, "overridden",
                LinePlace({under.page, under.copy, under.line}) + ": overridden as " + inQuotes(mine) +
                    "; the computation gives " +
                    (under.text.empty() ? std::string("nothing") : inQuotes(under.text)) + ".",
                under.page, under.copy, under.line);
        }
    }

    void ranges() {
        // A tax the table cannot compute is written as -1.
        const auto beyond = [&](At at, const std::string& what) {
            // A line is reported only when it reads exactly -1 after leading blanks and is not
            // overridden.
            if (TrimLeading(text(at)) != "-1" || overridden(at)) return;
            add(Severity::Error, "tax-beyond-range",
                what +
                    " is beyond the range the tax table can compute, and reads -1. Check the amounts it is "
                    "computed from.",
                at);
        };
        beyond(P1::Part2Line4, "The tax on line 3 (" + LinePlace(AddressOf(P1::Part2Line4)) + ")");
        beyond(P1::Part2Line5, "The tax on line 2 (" + LinePlace(AddressOf(P1::Part2Line5)) + ")");
        beyond(lines::Page4::ScheduleCLine5,
               "The applicable credit on " + LinePlace(AddressOf(lines::Page4::ScheduleCLine5)));
        namespace ws = lines::Worksheet;
        const int wsPage = lines::Page19::kPage;
        // The opening row's column F is checked, and then columns E, F and K of every worksheet
        // row, each as a tax from the table.
        beyond({wsPage, ws::Line(ws::F, ws::kOpening)}, "The worksheet\xE2\x80\x99s tax in the opening row");
        for (int k = 0; k < ws::kRows; ++k)
            for (const ws::Column col : {ws::E, ws::F, ws::K})
                beyond({wsPage, ws::Line(col, k)}, "A tax of the worksheet, row " + std::to_string(k + 1));

        static constexpr At kNonNegative[] = {P1::Part2Line3,           P1::Part2Line4,
                                               P1::Part2Line5,           P1::Part2Line6,
                                               lines::Page3::Part4Line3, lines::Page3::Part4Line9};
        for (const At at : kNonNegative) {
            // A line reading -1 is left to the range checks above, so it is not also reported as
            // negative.
            if (amount(at) >= 0 || text(at) == "-1") continue;
            add(Severity::Error, "negative-amount",
                LinePlace(AddressOf(at)) + " is negative (" + inQuotes(text(at)) +
                    "); the form expects no negative amount there. Check the entries it comes from.",
                at);
        }
    }

    void scheduleC() {
        const lines::DsueList& rows = lines::ScheduleCRows;
        const int first = rows.a(0), last = rows.a(rows.items) - 1;
        int firstUsed = -1;
        for (int line = first; line <= last && firstUsed < 0; ++line)
            if (!isBlank(text(rows.page, 0, line))) firstUsed = line;
        const bool used = firstUsed >= 0;
        const bool yes = marked(P1::Line19Yes);
        if (used && !yes)
            add(Severity::Error, "schedule-c-without-line-19",
                "Schedule C has entries, but line 19 on page 1 (DSUE amount applied) is not Yes.", rows.page,
                0, firstUsed);
        if (yes && !used)
            add(Severity::Error, "line-19-without-schedule-c",
                "Line 19 on page 1 is Yes (DSUE amount applied), but Schedule C is empty.", P1::Line19Yes);
    }

    // The donor's own history: questions the form wants answered, and Schedule
    // B against line 11a. A spouse's return made from the other spouse's
    // starts with these empty, so they list what the preparer must still enter.
    void priorPeriods() {
        // A question counts as answered when its Yes box on copy 0, or the line after it, is
        // marked.
        const auto answered = [this](At yes) { return marked(yes) || marked(yes.page, 0, yes.line + 1); };
        if (!answered(P1::Line11aYes))
            add(Severity::Warning, "question-unanswered",
                "Line 11a on page 1 (gift tax returns filed for prior periods) is not answered.",
                P1::Line11aYes);
        if (!answered(P1::Line19Yes))
            add(Severity::Warning, "question-unanswered",
                "Line 19 on page 1 (DSUE amount applied from a predeceased spouse) is not answered.",
                P1::Line19Yes);
        int firstUsed = -1, usedPage = 0, usedCopy = 0;
        // Each row is scanned from column A through column E. The break leaves only the inner
        // loop; the firstUsed test ends the outer loop and the copy loop below, so the first used
        // place found is the one reported.
        const auto scan = [&](const lines::PriorPeriodList& rows, int copy) {
            for (int k = 0; k < rows.items && firstUsed < 0; ++k)
                for (int line = rows.a(k); line <= rows.E(k); ++line)
                    if (!isBlank(text(rows.page, copy, line))) {
                        firstUsed = line;
                        usedPage = rows.page;
                        usedCopy = copy;
                        break;
                    }
        };
        scan(lines::ScheduleBRows, 0);
        for (int copy = 0; copy <= PageLastCopy[lines::ScheduleBContinuationRows.page] && firstUsed < 0;
             ++copy)
            scan(lines::ScheduleBContinuationRows, copy);
        const bool yes = marked(P1::Line11aYes);
        if (yes && firstUsed < 0)
            add(Severity::Warning, "prior-returns-without-schedule-b",
                "Line 11a on page 1 is Yes (returns filed for prior periods), but Schedule B lists no prior "
                "period. Enter the prior periods on Schedule B.",
                P1::Line11aYes);
        if (!yes && firstUsed >= 0)
            add(Severity::Warning, "schedule-b-without-line-11a",
                "Schedule B lists prior periods, but line 11a on page 1 (returns filed for prior periods) is "
                "not Yes.",
                usedPage, usedCopy, firstUsed);
    }

    void worksheet() {
        namespace ws = lines::Worksheet;
        const int page = lines::Page19::kPage;
        for (int k = 0; k < ws::kRows; ++k) {
            // A row with a period needs nothing. A row without one is reported only when column B
            // or column H holds something.
            if (!isBlank(text(page, 0, ws::Line(ws::A, k)))) continue;
            if (isBlank(text(page, 0, ws::Line(ws::B, k))) && isBlank(text(page, 0, ws::Line(ws::H, k))))
                continue;
            add(Severity::Error, "worksheet-year-missing",
                "Prior Gifts Worksheet, row " + std::to_string(k + 1) +
                    " has amounts but no period (column A); its basic exclusion cannot be found.",
                page, 0, ws::Line(ws::A, k));
        }
    }

    // When the worksheet's credit is Schedule B, line 1, column C, the rows
    // of column C print as they are: empty rows show 0 beside a total that
    // is not 0. Each period takes the worksheet's credit of the same period
    // (its column N), matched by year (and quarter, where both name one).
    void scheduleBCredits() {
        namespace ws = lines::Worksheet;
        if (s_.WorkTotals.PriorGifts <= taxyear::kWorksheetThreshold) return;
        const lines::PriorPeriodList& b3 = lines::ScheduleBRows;
        const lines::PriorPeriodList& b12 = lines::ScheduleBContinuationRows;
        double rows = 0;
        for (int k = 0; k < b3.items; ++k) rows += amount(b3.page, 0, b3.C(k));
        for (int k = 0; k < b12.items; ++k) rows += amount(b12.page, 0, b12.C(k));
        const double line1 = amount(lines::Page3::ScheduleBLine1C);
        if (std::abs(rows - line1) < 0.005) return;
        std::map<int, double> credit;  // by period
        std::map<int, std::string> doubt;  // by period: why its credit cannot be copied
        const std::vector<std::string> rowDoubts = worksheetDoubts();
        for (int k = 0; k < ws::kRows; ++k) {
            // Worksheet rows are grouped by period key. Rows naming no year are dropped, the
            // credits of rows that share a key add up, and the first doubt found among a period's
            // rows is kept.
            const int period = periodKey(text(lines::Page19::kPage, 0, ws::Line(ws::A, k)));
            if (period == 0) continue;
            credit[period] += amount(lines::Page19::kPage, 0, ws::Line(ws::N, k));
            if (doubt[period].empty()) doubt[period] = rowDoubts[static_cast<size_t>(k)];
        }
        // A period with no doubt whose summed credit is below minus half a cent is given one.
        for (auto& [period, why] : doubt)
            if (why.empty() && credit[period] < -0.005)
                why = "the worksheet\xE2\x80\x99s credit for this period, " + dollars(credit[period]) +
                      ", which is negative, and a credit never is";
        // A Schedule B row is passed over when its period is blank or unknown to the worksheet. It
        // is warned about when it differs from the worksheet's credit by half a cent or more. Only
        // a row whose period carries no doubt gets the proposed amount.
        const auto check = [&](const lines::PriorPeriodList& list, int k) {
            const AnswerText period = text(list.page, 0, list.a(k));
            const auto found = credit.find(periodKey(period));
            if (isBlank(period) || found == credit.end()) return;
            const double entered = amount(list.page, 0, list.C(k));
            if (std::abs(entered - found->second) < 0.005) return;
            add(Severity::Warning, "schedule-b-credit-rows",
                PlaceName(list.page, 0) + ", row " + std::to_string(k + 1) + " (" + TrimTrailing(TrimLeading(period)) +
                    "): column C reads " + dollars(entered) + ", but line 1, column C takes the worksheet\xE2\x80\x99s "
                    "credit (" + dollars(line1) + ") while the rows of column C add up to " + dollars(rows) +
                    ", so the printed rows disagree with their total. The worksheet gives " + dollars(found->second) +
                    " for this period (column N)." +
                    (doubt[found->first].empty() ? std::string() : doubtNote(doubt[found->first])),
                list.page, 0, list.C(k));
            if (doubt[found->first].empty())
                findings_.back().fix = Fix{list.page, 0, list.C(k), amountText(found->second), false};
        };
        for (int k = 0; k < b3.items; ++k) check(b3, k);
        for (int k = 0; k < b12.items; ++k) check(b12, k);
    }

    // For each worksheet row, why its credit (column N) cannot be trusted,
    // or empty: an entry of the row that reads otherwise than it looks or
    // is negative, a tax beyond the table (-1), a row the computation did
    // not reach, or any of these in a row before it that it builds on (the
    // rows since the last one without a period, and the opening row).
    std::vector<std::string> worksheetDoubts() const {
        namespace ws = lines::Worksheet;
        const int page = lines::Page19::kPage;
        std::vector<std::string> out(ws::kRows);
        // The doubt of the opening gifts line is carried into the first rows, until a row without
        // a period clears it.
        std::string carried = doubtAt(lines::Page19::OpeningGifts);
        for (int k = 0; k < ws::kRows; ++k) {
            if (isBlank(text(page, 0, ws::Line(ws::A, k)))) {
                carried.clear();  // the next row starts afresh
                continue;
            }
            // A row inherits the doubt of the row before it. Its own entries are consulted only
            // when it inherits none: columns B and H, then a -1 or an override in columns E, F, I,
            // K and L, then an empty column N. A -1 in row 2's column F makes every row from 2
            // doubtful until the next row without a period.
            std::string why = carried;
            for (const ws::Column col : {ws::B, ws::H})
                if (why.empty()) why = doubtAt(page, 0, ws::Line(col, k));
            for (const ws::Column col : {ws::E, ws::F, ws::I, ws::K, ws::L}) {
                const int line = ws::Line(col, k);
                if (!why.empty()) break;
                if (TrimLeading(text(page, 0, line)) == "-1")
                    why = LinePlace({page, 0, line}) + ", a tax beyond the table (-1)";
                else if (s_.OvRide(page, 0, line))
                    why = doubtAt(page, 0, line);
            }
            if (why.empty() && isBlank(text(page, 0, ws::Line(ws::N, k))))
                why = LinePlace({page, 0, ws::Line(ws::N, k)}) + ", which the computation did not reach";
            out[static_cast<size_t>(k)] = why;
            carried = why;
        }
        return out;
    }

    // A prior period as a number: the year times ten, plus the quarter where
    // the text names one ("3/1977", "Q3 1977"); 0 when it names no year.
    static int periodKey(std::string_view period) {
        // The first run of exactly four digits is the year. A single digit from 1 to 4 that is
        // followed by '/' or preceded by q or Q is the quarter. "3/1977" and "Q3 1977" both give
        // 19773, and "1977" gives 19770.
        int year = 0, quarter = 0;
        for (size_t i = 0; i < period.size();) {
            if (period[i] < '0' || period[i] > '9') {
                ++i;
                continue;
            }
            size_t end = i;
            while (end < period.size() && period[end] >= '0' && period[end] <= '9') ++end;
            const std::string_view digits = period.substr(i, end - i);
            const bool quarterMark = (end < period.size() && period[end] == '/') ||
                                     (i > 0 && (period[i - 1] == 'q' || period[i - 1] == 'Q'));
            if (digits.size() == 4 && year == 0)
                year = std::stoi(std::string(digits));
            else if (digits.size() == 1 && quarterMark && digits[0] >= '1' && digits[0] <= '4')
                quarter = digits[0] - '0';
            i = end;
        }
        return year == 0 ? 0 : year * 10 + quarter;
    }

    // Every entered amount the computation reads.
    void enteredAmounts() {
        // Text that readAmount accepts is reported only when it is not a plain amount, together
        // with the value the computation takes from it. Text that readAmount rejects is an error,
        // because it counts as zero.
        const auto check = [&](int page, int copy, int line) {
            const AnswerText v = text(page, copy, line);
            double value;
            if (readAmount(v, value)) {
                const std::string reading = UnplainAmountReading(v);
                if (!reading.empty())
                    add(Severity::Warning, "amount-not-plain",
                        PlaceName(page, copy) + ": " + inQuotes(v) +
                            " is not a plain amount; the computation reads it as " + reading +
                            ". Enter digits only, such as 12,500.",
                        page, copy, line);
                return;
            }
            add(Severity::Error, "amount-unparsable",
                PlaceName(page, copy) + ": " + inQuotes(v) +
                    " is not an amount; the computation counts it as zero. Enter digits only, such as "
                    "12,500.",
                page, copy, line);
        };
        const auto checkAt = [&](At at) { check(at.page, 0, at.line); };
        // The donor's basis (column D) is no input of the computation, but it
        // prints: text that is no amount there is as wrong as in column F.
        for (const ScheduleAList& list : ScheduleALists())
            for (int row = 0; row < list.rows; ++row) {
                // Column D lies layout.d lines after the row's column A.
                check(list.page, list.copy, list.a(row) + list.layout.d);
                check(list.page, list.copy, list.value(row));
            }
        for (const At at : {P1::Part2Line13, P1::Part2Line18, lines::Page3::Part4Line4,
                            lines::Page3::Part4Line5, lines::Page3::Part4Line7, lines::Page19::OpeningGifts,
                            lines::Page4::ScheduleCLine3, lines::Page5::Part2Line2, lines::Page5::Part2Line5,
                            lines::Page5::Part2Line6})
            checkAt(at);
        for (const bool spouse : {false, true})
            for (const lines::GstList& rows :
                 {lines::ScheduleDPart3Rows(spouse), lines::ScheduleDPart3ContinuationRows(spouse)})
                for (int k = 0; k < rows.items; ++k) check(rows.page, 0, rows.C(k));
        const lines::PriorPeriodList& b = lines::ScheduleBRows;
        for (int k = 0; k < b.items; ++k)
            for (const int line : {b.C(k), b.D(k), b.E(k)}) check(b.page, 0, line);
        for (int r = 0; r < lines::ScheduleCRows.items; ++r) {
            // Each Schedule C row is checked at its offset d from column A and at its column E.
            check(lines::ScheduleCRows.page, 0, lines::ScheduleCRows.a(r) + lines::ScheduleCRows.d);
            check(lines::ScheduleCRows.page, 0, lines::ScheduleCRows.E(r));
        }
        for (const bool spouse : {false, true}) {
            for (const lines::TransferList& rows :
                 {lines::ScheduleDPart1Rows(spouse), lines::ScheduleDPart1ContinuationRows(spouse)})
                for (int k = 0; k < rows.items; ++k) check(rows.page, 0, rows.C(k));
            for (const lines::GstList& rows :
                 {lines::ScheduleDPart3Rows(spouse), lines::ScheduleDPart3ContinuationRows(spouse)})
                for (int k = 0; k < rows.items; ++k) check(rows.page, 0, rows.C(k));
        }
        namespace ws = lines::Worksheet;
        // Columns B and H of every worksheet row are checked, whether or not the row has a period.
        for (int k = 0; k < ws::kRows; ++k)
            for (const ws::Column col : {ws::B, ws::H}) check(lines::Page19::kPage, 0, ws::Line(col, k));
    }

    const ReviewOptions& options_;
    std::vector<Finding> findings_;
};

}  // namespace

// Any value outside the three enumerators is named "note".
const char* SeverityName(Severity severity) {
    switch (severity) {
        case Severity::Error:
            return "error";
        case Severity::Warning:
            return "warning";
        case Severity::Note:
            return "note";
    }
    return "note";
}

std::vector<Finding> ReviewReturn(const TAnswer& store, const ReviewOptions& options) {
    // Nothing the review reads may reach the user as a report of its own:
    // the settle before it has reported what there is, and the findings say
    // the rest.
    const ScopedErrorReporter silent([](const ErrorReport&) {});
    return Reviewer(store, options).run();
}

// Only Error findings count; warnings and notes do not.
int CountErrors(const std::vector<Finding>& findings) {
    return static_cast<int>(std::count_if(findings.begin(), findings.end(),
                                          [](const Finding& f) { return f.severity == Severity::Error; }));
}

}  // namespace tessel

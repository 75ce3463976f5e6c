#include "review/Review.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

#include "answers/Misc.h"
#include "calc/Calc.h"
#include "calc/CaseFold.h"
#include "calc/Driver.h"
#include "errors/ErrorReport.h"
#include "print/FitText.h"
#include "print/FormSelect.h"
#include "print/MarkerFormat.h"

namespace tessel {

namespace {

// Nothing the review reads may reach the user as a report of its own: the
// settle before it has reported what there is, and the findings say the rest.
class SilentReports {
public:
    SilentReports() : previous_(SetErrorReporter([](const ErrorReport&) {})) {}
    ~SilentReports() { SetErrorReporter(previous_); }
    SilentReports(const SilentReports&) = delete;
    SilentReports& operator=(const SilentReports&) = delete;

private:
    ErrorReporter previous_;
};

constexpr double kLargestPrintedAmount = 999'999'999'999.0;

bool isBlank(std::string_view text) {
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

// An entry as the computation reads it, without a report: false when the
// text does not parse (the computation then counts it as zero).
bool readAmount(std::string_view text, double& value) {
    value = 0;
    const std::string cleaned = RemoveCommasAndSigns(text);
    if (cleaned.empty()) return true;
    if (TryParseReal(cleaned, value)) return true;
    value = 0;
    return false;
}

double amountOf(std::string_view text) {
    double v;
    readAmount(text, v);
    return v;
}

std::string dollars(double value) {
    return "$" + TrimLeading(FormatNumber("%12.0n", value));
}

std::string inQuotes(std::string_view text) {
    constexpr size_t kShown = 80;
    const std::string whole = BarsToLineBreaks(text);
    size_t cut = std::min(whole.size(), kShown);
    // Never between the bytes of one character.
    while (cut < whole.size() && cut > 0 && (static_cast<unsigned char>(whole[cut]) & 0xC0) == 0x80) --cut;
    std::string flat;
    for (size_t i = 0; i < cut; ++i) flat.push_back(whole[i] == '\n' || whole[i] == '\r' ? ' ' : whole[i]);
    return "\"" + flat + (cut < whole.size() ? "\xE2\x80\xA6" : "") + "\"";
}

// A Schedule A gift list: the four items of page 2 or the forty rows of one
// continuation copy.
struct GiftList {
    int page;
    int copy;
    int part;  // Schedule A Part 1, 2 or 3
    bool spouse;
    int first;  // column A of the first item
    int rows;
    int splitFirst;  // split mark of the first item

    int stride() const { return part == 1 ? 7 : 8; }
    int a(int row) const { return first + stride() * row; }
    int b(int row) const { return a(row) + 1; }
    int date(int row) const { return a(row) + (part == 1 ? 3 : 4); }
    int value(int row) const { return a(row) + (part == 1 ? 4 : 5); }
    int net(int row) const { return a(row) + (part == 1 ? 6 : 7); }
    int split(int row) const { return splitFirst + row; }
};

std::vector<GiftList> makeGiftLists() {
    std::vector<GiftList> lists;
    lists.push_back({2, 0, 1, false, 3, 4, 31});
    lists.push_back({2, 0, 1, true, 38, 4, 66});
    lists.push_back({2, 0, 2, false, 75, 4, 107});
    lists.push_back({2, 0, 2, true, 115, 4, 147});
    lists.push_back({2, 0, 3, false, 157, 4, 189});
    lists.push_back({2, 0, 3, true, 197, 4, 229});
    for (int page = 6; page <= 11; ++page) {
        const int part = (page - 4) / 2;
        for (int copy = 0; copy < 4; ++copy)
            lists.push_back({page, copy, part, page % 2 == 1, 2, 40, part == 1 ? 301 : 350});
    }
    return lists;
}

const std::vector<GiftList>& giftLists() {
    static const std::vector<GiftList> lists = makeGiftLists();
    return lists;
}

// The total line of a Schedule A continuation copy.
int continuationTotalLine(int page) {
    return page <= 7 ? 296 : 325;
}

class Reviewer {
public:
    Reviewer(const TAnswer& store, const ReviewOptions& options) : s_(store), options_(options) {}

    std::vector<Finding> run() {
        identification();
        giftSplitting();
        scheduleA();
        directSkips();
        continuationPages();
        if (options_.printed != nullptr) printedFields(*options_.printed);
        carries();
        overrides();
        ranges();
        doneeNames();
        scheduleC();
        worksheet();
        enteredAmounts();
        std::stable_sort(findings_.begin(), findings_.end(), [](const Finding& x, const Finding& y) {
            return std::tie(x.page, x.copy, x.line) < std::tie(y.page, y.copy, y.line);
        });
        return std::move(findings_);
    }

private:
    const std::string& text(int page, int copy, int line) const { return s_.Text(page, copy, line); }
    const std::string& text(int page, int line) const { return s_.Text(page, 0, line); }
    bool marked(int page, int copy, int line) const { return text(page, copy, line) == "X"; }
    bool marked(int page, int line) const { return marked(page, 0, line); }
    double amount(int page, int copy, int line) const { return amountOf(text(page, copy, line)); }
    double amount(int page, int line) const { return amount(page, 0, line); }

    void add(Severity severity, std::string id, std::string message, int page, int copy, int line) {
        findings_.push_back({severity, std::move(id), std::move(message), page, copy, line});
    }

    static std::string itemName(const GiftList& list, int row, const TAnswer& s) {
        std::string where = "Schedule A, Part " + std::to_string(list.part);
        if (list.spouse) where += " (spouse\xE2\x80\x99s gifts)";
        if (list.page != 2) where += ", continuation page " + std::to_string(list.copy + 1) + ", row " +
                                     std::to_string(row + 1);
        const std::string& number = s.Text(list.page, list.copy, list.a(row));
        if (!isBlank(number)) return where + ", item " + TrimTrailing(TrimLeading(number));
        if (list.page == 2) where += ", item line " + std::to_string(row + 1);
        return where;
    }

    void ssn(int line, const char* who, const char* missingId, const char* invalidId) {
        const std::string& v = text(1, line);
        if (isBlank(v)) {
            add(Severity::Error, missingId, std::string(who) + " social security number is missing.", 1, 0, line);
            return;
        }
        std::string digits;
        bool other = false;
        for (char c : v) {
            if (c >= '0' && c <= '9')
                digits.push_back(c);
            else if (c != '-' && c != ' ')
                other = true;
        }
        const bool zeroGroup = digits.size() == 9 && (digits.compare(0, 3, "000") == 0 ||
                                                       digits.compare(3, 2, "00") == 0 ||
                                                       digits.compare(5, 4, "0000") == 0);
        if (other || digits.size() != 9 || zeroGroup)
            add(Severity::Error, invalidId,
                std::string(who) + " social security number " + inQuotes(v) +
                    " is not valid: it must have 9 digits (123-45-6789) and no group of all zeros.",
                1, 0, line);
    }

    void identification() {
        if (isBlank(text(1, 0)) || isBlank(text(1, 1)))
            add(Severity::Error, "donor-name-missing", "The donor\xE2\x80\x99s name (lines 1 and 2) is incomplete.",
                1, 0, isBlank(text(1, 0)) ? 0 : 1);
        ssn(2, "The donor\xE2\x80\x99s", "donor-ssn-missing", "donor-ssn-invalid");
        if (isBlank(text(1, 3)) || isBlank(text(1, 5)))
            add(Severity::Error, "donor-address-missing",
                "The donor\xE2\x80\x99s address (lines 4 and 6) is incomplete.", 1, 0, isBlank(text(1, 3)) ? 3 : 5);
        if (consent()) {
            if (isBlank(text(1, 18)))
                add(Severity::Error, "spouse-name-missing",
                    "Line 12 is Yes (gifts split), but the consenting spouse\xE2\x80\x99s name (line 13) is missing.",
                    1, 0, 18);
            ssn(19, "The consenting spouse\xE2\x80\x99s", "spouse-ssn-missing", "spouse-ssn-invalid");
        }
    }

    bool consent() const { return marked(1, 16); }

    void giftSplitting() {
        bool anySplit = false;
        for (const GiftList& list : giftLists()) {
            for (int row = 0; row < list.rows; ++row) {
                if (!marked(list.page, list.copy, list.split(row))) continue;
                anySplit = true;
                if (!consent())
                    add(Severity::Error, "split-without-consent",
                        itemName(list, row, s_) +
                            " is marked as a split gift, but line 12 (consent to split gifts) on page 1 is not "
                            "Yes. Answer line 12 Yes with the spouse\xE2\x80\x99s consent, or clear the split mark.",
                        list.page, list.copy, list.split(row));
            }
        }
        if (!consent()) return;
        if (!anySplit)
            add(Severity::Warning, "consent-without-split",
                "Line 12 is Yes (gifts split), but no gift on Schedule A is marked as split.", 1, 0, 16);
        if (marked(1, 21) && !marked(1, 22) && !marked(1, 23) && !marked(1, 24))
            add(Severity::Error, "marital-status-missing",
                "Line 15 is No: line 16 must say whether you married, divorced or were widowed during the year, "
                "and when.",
                1, 0, 22);
    }

    void scheduleA() {
        for (const GiftList& list : giftLists()) {
            for (int row = 0; row < list.rows; ++row) {
                const int p = list.page, c = list.copy;
                const bool hasNumber = !isBlank(text(p, c, list.a(row)));
                const bool hasDonee = !isBlank(text(p, c, list.b(row)));
                const std::string& value = text(p, c, list.value(row));
                const bool hasValue = !isBlank(value) && amountOf(value) != 0;
                const std::string& date = text(p, c, list.date(row));
                // Page 2's first item of each donor list is numbered by the computation.
                const bool onlyNumber = list.page == 2 && !list.spouse && row == 0;
                if (hasValue && !hasDonee)
                    add(Severity::Error, "gift-without-donee",
                        itemName(list, row, s_) + " has a value of " + dollars(amountOf(value)) +
                            " but no donee or description (column B).",
                        p, c, list.b(row));
                if (hasDonee && isBlank(value))
                    add(Severity::Warning, "gift-without-value",
                        itemName(list, row, s_) + " names " + inQuotes(text(p, c, list.b(row))) +
                            " but has no value (column F).",
                        p, c, list.value(row));
                if (hasDonee && !hasNumber && !onlyNumber)
                    add(Severity::Warning, "item-number-missing",
                        itemName(list, row, s_) + " has no item number (column A): its donee is not counted on "
                                                  "line 10" +
                            (list.part == 2 ? std::string(" and it does not reach Schedule D") : std::string()) +
                            ".",
                        p, c, list.a(row));
                if (!isBlank(date)) {
                    int year = 0, month = 0, day = 0;
                    if (!ReadsAsDate(date, year, month, day) || year != 2019)
                        add(Severity::Error, "gift-date-not-2019",
                            itemName(list, row, s_) + ": the date of gift " + inQuotes(date) +
                                " is not a date in 2019 (M/D/2019); this return reports 2019 gifts only.",
                            p, c, list.date(row));
                } else if (hasValue || hasDonee) {
                    add(Severity::Warning, "gift-date-missing", itemName(list, row, s_) + " has no date of gift.",
                        p, c, list.date(row));
                }
            }
        }
    }

    // Each person's direct skips in the order Schedule D, Part 1 takes them:
    // page 2, then continuation copies 0 and 1; copies 2 and 3 are never taken.
    void directSkips() {
        constexpr int kScheduleDRows = 6 + 40;
        for (const bool spouse : {false, true}) {
            const int contPage = spouse ? 9 : 8;
            int taken = 0;
            for (const GiftList& list : giftLists()) {
                if (list.part != 2 || list.spouse != spouse) continue;
                for (int row = 0; row < list.rows; ++row) {
                    const int p = list.page, c = list.copy;
                    if (text(p, c, list.a(row)).empty() || text(p, c, list.b(row)).empty()) continue;
                    const bool reaches = (p == 2 || c < 2) && ++taken <= kScheduleDRows;
                    if (reaches) continue;
                    const std::string why =
                        p == contPage && c >= 2
                            ? "it is on continuation page " + std::to_string(c + 1) +
                                  ", and Schedule D, Part 1 takes the direct skips of continuation pages 1 "
                                  "and 2 only"
                            : "Schedule D, Part 1 and its continuation page hold the first 46 direct skips of "
                              "each person only";
                    add(Severity::Error, "skip-not-on-schedule-d",
                        "Direct skip " + itemName(list, row, s_) + " (" +
                            dollars(amountOf(text(p, c, list.net(row)))) +
                            ") does not reach Schedule D, Part 1, so no GST tax is computed on it: " + why +
                            ". Attach a statement listing it with its GST computation.",
                        p, c, list.a(row));
                }
            }
        }
    }

    void continuationPages() {
        for (int page = 6; page <= 11; ++page) {
            const int total = continuationTotalLine(page);
            std::vector<bool> inUse(4);
            int count = 0;
            for (int c = 0; c < 4; ++c) {
                inUse[static_cast<size_t>(c)] = amount(page, c, total) > 0;
                count += inUse[static_cast<size_t>(c)] ? 1 : 0;
            }
            int rank = 0;
            for (int c = 0; c < 4; ++c) {
                if (!inUse[static_cast<size_t>(c)]) continue;
                ++rank;
                if (rank != c + 1)
                    add(Severity::Error, "continuation-gap",
                        PlaceName(page, c) + " is in use while an earlier copy is empty: its printed page number (" +
                            std::to_string(c + 1) + " of " + std::to_string(count) +
                            ") skips. Move its gifts to the empty copy before it.",
                        page, c, 0);
                const auto numbered = [&](int line, int expected, const char* what) {
                    const std::string& v = text(page, c, line);
                    if (!s_.OvRide(page, c, line) || TrimTrailing(TrimLeading(v)) == std::to_string(expected)) return;
                    add(Severity::Warning, "continuation-number-overridden",
                        PlaceName(page, c) + ": the " + what + " is overridden as " + inQuotes(v) + ", but " +
                            std::to_string(expected) + " follows from the continuation pages in use.",
                        page, c, line);
                };
                numbered(0, rank, "page number");
                numbered(1, count, "number of pages");
            }
        }
    }

    void printedFields(const PrintedFields& printed) {
        const PrintSelection selection = DefaultPrintSelection(s_);
        const auto& rows = PrintSelectionRows();
        for (int i = 0; i < kPrintRowCount; ++i) {
            if (!selection[static_cast<size_t>(i)]) continue;
            const int page = rows[static_cast<size_t>(i)].page, copy = rows[static_cast<size_t>(i)].copy;
            int lastLine = -1;  // a line printed twice is told once
            for (const PrintedField& f : printed[static_cast<size_t>(page)]) {
                if (f.line == lastLine) continue;
                const std::string& v = text(page, copy, f.line);
                if (v.empty()) continue;
                if ((f.kind == '*' || f.kind == '<') && f.width > 0 &&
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
            int line;
            const char* form;
            int page;
            int from;
            const char* schedule;
        };
        static constexpr Carry kCarries[] = {
            {27, "Page 1, Part 2, line 1", 3, 90, "Schedule A, Part 4, line 11"},
            {28, "Page 1, Part 2, line 2", 3, 77, "Schedule B, line 3"},
            {42, "Page 1, Part 2, line 16", 5, 144, "Schedule D, Part 3, column H total"},
        };
        for (const Carry& k : kCarries) {
            if (amount(1, k.line) == amount(k.page, k.from)) continue;
            add(Severity::Error, "does-not-carry",
                std::string(k.form) + " (" + dollars(amount(1, k.line)) + ") does not equal " + k.schedule + " (" +
                    dollars(amount(k.page, k.from)) + ").",
                1, 0, k.line);
        }
        const double credit = amount(4, 113);
        if (s_.OvRide(1, 0, 33) && credit > 0 && amount(1, 33) != credit)
            add(Severity::Error, "does-not-carry",
                "Page 1, Part 2, line 7 is overridden as " + dollars(amount(1, 33)) +
                    ", but Schedule C, line 5 gives " + dollars(credit) + ".",
                1, 0, 33);
        const int donees = s_.OvRide(1, 0, 10) ? doneeCount() : 0;
        if (s_.OvRide(1, 0, 10) && amount(1, 10) != donees)
            add(Severity::Warning, "donee-count-overridden",
                "Line 10 (number of donees) is overridden as " + inQuotes(text(1, 10)) + "; Schedule A lists " +
                    std::to_string(donees) + " different donee texts.",
                1, 0, 10);
    }

    // The count of distinct donee texts, as line 10 is computed.
    int doneeCount() const {
        std::vector<std::string> seen;
        for (const GiftList& list : giftLists())
            for (int row = 0; row < list.rows; ++row) {
                if (text(list.page, list.copy, list.a(row)).empty()) continue;
                const std::string& b = text(list.page, list.copy, list.b(row));
                if (!b.empty()) seen.push_back(FoldCase(b));
            }
        std::sort(seen.begin(), seen.end());
        return static_cast<int>(std::unique(seen.begin(), seen.end()) - seen.begin());
    }

    // What each overridden line would read without the overrides.
    void overrides() {
        bool any = false;
        for (int p = 1; p < kPageCount && !any; ++p)
            for (int c = 0; c <= PageLastCopy[p] && !any; ++c)
                for (const TAObj& o : s_.List(p, c).Obj) any = any || o.OvRide;
        if (!any) return;
        TAnswer plain;
        for (int p = 0; p < kPageCount; ++p)
            for (int c = 0; c <= PageLastCopy[p]; ++c) {
                plain.List(p, c) = s_.List(p, c);
                for (TAObj& o : plain.List(p, c).Obj) o.OvRide = false;
            }
        CalculateUntilStable(plain);
        for (int p = 1; p < kPageCount; ++p)
            for (int c = 0; c <= PageLastCopy[p]; ++c) {
                const AnswerList& list = s_.List(p, c);
                for (int l = 0; l < list.Count(); ++l) {
                    if (!list.Obj[static_cast<size_t>(l)].OvRide) continue;
                    const std::string& mine = list.Text[static_cast<size_t>(l)];
                    const std::string& computed = plain.Text(p, c, l);
                    if (mine == computed) continue;
                    add(Severity::Note, "overridden",
                        PlaceName(p, c) + ": overridden as " + inQuotes(mine) + "; the computation gives " +
                            (computed.empty() ? std::string("nothing") : inQuotes(computed)) + ".",
                        p, c, l);
                }
            }
    }

    void ranges() {
        const auto beyond = [&](int page, int line, const char* what) {
            if (TrimLeading(text(page, line)) != "-1" || s_.OvRide(page, 0, line)) return;
            add(Severity::Error, "tax-beyond-range",
                std::string(what) + " is beyond the range the tax table can compute, and reads -1. Check the "
                                    "amounts it is computed from.",
                page, 0, line);
        };
        beyond(1, 30, "The tax on line 3 (page 1, Part 2, line 4)");
        beyond(1, 31, "The tax on line 2 (page 1, Part 2, line 5)");
        beyond(4, 113, "The applicable credit on Schedule C, line 5");
        beyond(19, 6, "The worksheet\xE2\x80\x99s tax in the opening row");
        for (int k = 0; k < 24; ++k)
            for (const int line : {17 + 12 * k, 18 + 12 * k, 23 + 12 * k})
                beyond(19, line, ("A tax of the worksheet, row " + std::to_string(k + 1)).c_str());

        struct NonNegative {
            int page;
            int line;
            const char* name;
        };
        static constexpr NonNegative kNonNegative[] = {
            {1, 29, "Page 1, Part 2, line 3 (total taxable gifts)"},
            {1, 30, "Page 1, Part 2, line 4"},
            {1, 31, "Page 1, Part 2, line 5"},
            {1, 32, "Page 1, Part 2, line 6"},
            {3, 80, "Schedule A, Part 4, line 3"},
            {3, 88, "Schedule A, Part 4, line 9"},
        };
        for (const NonNegative& n : kNonNegative) {
            if (amount(n.page, n.line) >= 0 || text(n.page, n.line) == "-1") continue;
            add(Severity::Error, "negative-amount",
                std::string(n.name) + " is negative (" + inQuotes(text(n.page, n.line)) +
                    "); the form expects no negative amount there. Check the entries it comes from.",
                n.page, 0, n.line);
        }
    }

    // Donee texts that begin with the same name but differ further on are
    // counted as two donees.
    void doneeNames() {
        // An overridden line 10 is the preparer's own count.
        if (s_.OvRide(1, 0, 10)) return;
        std::map<std::string, std::string> byName;  // folded name -> the first donee text with it
        for (const GiftList& list : giftLists())
            for (int row = 0; row < list.rows; ++row) {
                if (text(list.page, list.copy, list.a(row)).empty()) continue;
                const std::string& b = text(list.page, list.copy, list.b(row));
                if (b.empty()) continue;
                size_t end = std::min(b.find(','), b.find('|'));
                const std::string name = FoldCase(TrimTrailing(TrimLeading(b.substr(0, end))));
                if (name.empty()) continue;
                const auto [it, added] = byName.try_emplace(name, b);
                if (added || FoldCase(it->second) == FoldCase(b)) continue;
                add(Severity::Warning, "same-donee-twice",
                    itemName(list, row, s_) + ": " + inQuotes(b) + " and " + inQuotes(it->second) +
                        " begin with the same name but are counted as two donees. If they are one person, "
                        "line 10 and the annual exclusions (Schedule A, Part 4, line 2) may be too high: "
                        "override line 10.",
                    list.page, list.copy, list.b(row));
            }
    }

    void scheduleC() {
        bool used = false;
        int firstUsed = 48;
        for (int line = 103; line >= 48; --line)
            if (!isBlank(text(4, line))) {
                used = true;
                firstUsed = line;
            }
        const bool yes = marked(1, 49);
        if (used && !yes)
            add(Severity::Error, "schedule-c-without-line-19",
                "Schedule C has entries, but line 19 on page 1 (DSUE amount applied) is not Yes.", 4, 0, firstUsed);
        if (yes && !used)
            add(Severity::Error, "line-19-without-schedule-c",
                "Line 19 on page 1 is Yes (DSUE amount applied), but Schedule C is empty.", 1, 0, 49);
    }

    void worksheet() {
        for (int k = 0; k < 24; ++k) {
            const int year = 13 + 12 * k;
            if (!isBlank(text(19, year))) continue;
            if (isBlank(text(19, year + 1)) && isBlank(text(19, year + 7))) continue;
            add(Severity::Error, "worksheet-year-missing",
                "Worksheet for Schedule B, row " + std::to_string(k + 1) +
                    " has amounts but no period (column A); its basic exclusion cannot be found.",
                19, 0, year);
        }
    }

    void enteredAmounts() {
        const auto check = [&](int page, int copy, int line) {
            const std::string& v = text(page, copy, line);
            double value;
            if (readAmount(v, value)) return;
            add(Severity::Error, "amount-unparsable",
                PlaceName(page, copy) + ": " + inQuotes(v) +
                    " is not an amount; the computation counts it as zero. Enter digits only, such as 12,500.",
                page, copy, line);
        };
        for (const GiftList& list : giftLists())
            for (int row = 0; row < list.rows; ++row) check(list.page, list.copy, list.value(row));
        for (const int line : {39, 44}) check(1, 0, line);
        for (int k = 0; k < 12; ++k)
            for (int col = 4; col <= 6; ++col) check(3, 0, col + 5 * k);
        for (const int line : {82, 83, 86}) check(3, 0, line);
        for (int k = 0; k < 6; ++k) {
            check(4, 0, 4 * k + 2);
            check(4, 0, 26 + 4 * k);
        }
        for (int r = 0; r < 7; ++r) check(4, 0, 55 + 8 * r);
        for (const int page : {13, 14})
            for (int r = 0; r < 40; ++r) check(page, 0, 5 * r + 5);
        check(19, 0, 2);
        for (int k = 0; k < 24; ++k) {
            check(19, 0, 14 + 12 * k);
            check(19, 0, 20 + 12 * k);
        }
    }

    const TAnswer& s_;
    const ReviewOptions& options_;
    std::vector<Finding> findings_;
};

}  // namespace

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
    const SilentReports silent;
    return Reviewer(store, options).run();
}

int CountErrors(const std::vector<Finding>& findings) {
    return static_cast<int>(
        std::count_if(findings.begin(), findings.end(), [](const Finding& f) { return f.severity == Severity::Error; }));
}

std::string PlaceName(int page, int copy) {
    const std::string person = (page % 2 == 1) ? " (spouse\xE2\x80\x99s gifts)" : "";
    const std::string nth = ", page " + std::to_string(copy + 1);
    switch (page) {
        case 1:
            return "Form 709 page 1";
        case 2:
            return "Schedule A";
        case 3:
            return "Schedule A, Part 4 and Schedule B";
        case 4:
            return "Schedule C and Schedule D, Part 1";
        case 5:
            return "Schedule D, Parts 2 and 3";
        case 6:
        case 7:
            return "Schedule A, Part 1 continuation" + person + nth;
        case 8:
        case 9:
            return "Schedule A, Part 2 continuation" + person + nth;
        case 10:
        case 11:
            return "Schedule A, Part 3 continuation" + person + nth;
        case 12:
            return "Schedule B continuation";
        case 13:
        case 14:
            return "Schedule D, Part 1 continuation" + person;
        case 15:
        case 16:
            return "Schedule D, Part 3 continuation" + person;
        case 19:
            return "Worksheet for Schedule B";
        default:
            return PageTitle[static_cast<size_t>(page)];
    }
}

}  // namespace tessel

// What the calculation did for a line, recorded when asked: the line's rule
// in the form's words, the lines it read with the figures it read, what it
// gave, and the reason wherever the line's figure is not that plain result.
// "Why this number?" prints these records, so the rule a preparer is shown
// is the code that computed the figure; nothing computes a line a second
// time to explain it.
//
// A step writes a computed line through a LineRule: it reads the rule's
// inputs through it and writes the line through it. Without a recording
// (every settle) a LineRule is the plain read and write; while a
// ScopedPassRecording is alive on the thread, each LineRule also records.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "answers/Answers.h"
#include "answers/Lines.h"
#include "errors/ErrorReport.h"

namespace tessel {

struct DoneeWorksheet;
struct DoneePerson;

// How the result follows from the inputs, for the reader.
enum class RuleForm {
    Copy,           // input 0's text, unchanged
    Sum,            // the inputs added with their weights
    NotBelowZero,   // the same sum, but not less than zero
    Smaller,        // the smaller of inputs 0 and 1 (input 1 when they are equal)
    AtMost,         // input 0 (with its weight), but not more than input 1
    IfMore,         // input 0 minus input 1 (or a constant) when it is more, else empty
    Tax,            // the gift tax table on input 0
    Half,           // half of input 0, in whole dollars
    Product,        // input 0 x input 1
    Ratio,          // a ratio of inputs 0 and 1
    CountDistinct,  // how many different donee texts the inputs hold, letter case aside
    CountPositive,  // how many of inputs 1... are more than zero; empty when input 0 is zero
    NumberIfInUse,  // a number; empty when input 0 is zero
    Fixed,          // a figure the rule states
    Lookup,         // a table's value for input 0's text
    Join,           // the inputs' texts joined by blanks
};

struct ExplainInput {
    LineAddress at;
    std::string_view name;  // the line's name in the form's words (LineNameOf)
    std::string text;       // as it stands in the return
    double value = 0;       // as the computation read it (0 for an entry that does not parse)
    double weight = 1;
    bool unparsable = false;
};

enum class ReasonKind {
    Override,     // the preparer typed the figure; `computed` is what the rule gives
    Cap,          // the rule's amount was limited: `amount` is cut to `limit`
    TopRate,      // the rate is the inclusion ratio times the maximum rate `limit`
    TableRow,     // the tax table row used: `row` = lower bound, upper bound, tax on the
                  // lower bound, rate on the excess
    Unparsable,   // the entry at `at` is no amount and counts as zero
    BeyondRange,  // the tax is beyond what the table computes; the line reads -1
    Rounding,     // the computation adds unrounded amounts (`amount`) where the rule reads
                  // the written lines, which hold 15 significant digits
    Review,       // the return review counts the figure another way (a note, not a fault)
    Worksheet,    // a person's row of the donee worksheet: the gifts and what each took
};

struct ExplainReason {
    ExplainReason() = default;
    ExplainReason(ReasonKind k, std::string t) : kind(k), text(std::move(t)) {}

    ReasonKind kind = ReasonKind::Review;
    std::string text;      // for the preparer
    std::string computed;  // Override
    double amount = 0;     // Cap: the rule's amount; TableRow: the amount taxed
    double limit = 0;      // Cap: the limit; TopRate: the maximum rate
    std::array<double, 4> row{};  // TableRow
    LineAddress at;        // Unparsable
};

struct Explanation {
    LineAddress at;
    std::string_view name;  // "Schedule A, Part 4, line 3: total included amount of gifts"
    std::string value;      // the line's text as it stands
    std::string rule;       // in the form's words: "line 1 minus line 2"
    RuleForm form = RuleForm::Fixed;
    std::vector<ExplainInput> inputs;
    bool list = false;      // a total over the rows of a list (the inputs are its rows)
    std::string result;     // what the computation gave, written as the line is
    bool overridden = false;
    std::vector<ExplainReason> reasons;
};

namespace calc {

// The lines one calculation pass recorded, each as the pass last wrote it.
class PassRecord {
public:
    const Explanation* find(const LineAddress& at) const;
    const std::deque<Explanation>& lines() const { return lines_; }

private:
    friend class LineRule;
    friend class ScopedPassRecording;
    // A fresh record of the line (a line written again starts anew).
    Explanation& start(const LineAddress& at);

    std::deque<Explanation> lines_;  // a record stays where it is while later ones are added
    std::unordered_map<int, size_t> index_;
    int reports_ = 0;  // the reports of the pass so far: a read that adds one is no amount
};

// While alive, the calculation on this thread records each line it writes
// through a LineRule into `record`. The pass's reports are counted, not
// passed on: a recording pass runs on a copy of a return that has been
// settled and reported already.
class ScopedPassRecording {
public:
    explicit ScopedPassRecording(PassRecord& record);
    ~ScopedPassRecording();
    ScopedPassRecording(const ScopedPassRecording&) = delete;
    ScopedPassRecording& operator=(const ScopedPassRecording&) = delete;

private:
    PassRecord* outer_;
    ScopedErrorReporter counting_;
};

// One computed line as a step computes it.
class LineRule {
public:
    LineRule(TAnswer& s, const LineAddress& at);
    LineRule(TAnswer& s, lines::At at) : LineRule(s, AddressOf(at)) {}
    LineRule(const LineRule&) = delete;
    LineRule& operator=(const LineRule&) = delete;

    bool recording() const { return e_ != nullptr; }

    // The rule in the form's words.
    LineRule& is(RuleForm form, std::string_view words);
    // The same where the words take figures: `words()` runs only when recording.
    template <class Words>
    LineRule& isMade(RuleForm form, Words&& words) {
        if (e_ != nullptr) is(form, words());
        return *this;
    }
    // A total over the rows of a list.
    LineRule& list();

    // The inputs, read as the computation reads them and recorded.
    double whole(const LineAddress& at, double weight = 1);  // W
    double whole(lines::At at, double weight = 1) { return whole(AddressOf(at), weight); }
    int32_t integer(const LineAddress& at, double weight = 1);  // I
    double decimal(const LineAddress& at);                     // N
    AnswerText text(const LineAddress& at);
    AnswerText text(lines::At at) { return text(AddressOf(at)); }
    // A row of a list total, read as whole(); recorded only when it adds
    // something or is no amount.
    double row(const LineAddress& at, double weight = 1);
    // An input the rule names that the step takes from the pass's work
    // totals instead of reading it here: recorded only.
    void shows(const LineAddress& at, double weight = 1);
    void shows(lines::At at, double weight = 1) { shows(AddressOf(at), weight); }
    // The same for a row of a list, recorded as row() records it.
    void showsRow(const LineAddress& at, double weight = 1);
    // The sum of the recorded inputs with their weights (0 when not recording).
    double inputSum() const;
    // The step adds amounts before they are rounded (`computed`) where the
    // rule's lines give `fromLines`: a reason when the two are written apart.
    void rounding(double computed, double fromLines);

    // Why the figure is not the plain result; `reason()` runs only when recording.
    template <class Reason>
    void because(Reason&& reason) {
        if (e_ != nullptr) e_->reasons.push_back(reason());
    }

    // The line written.
    void put(std::string text);
    // A guarded line keeps the preparer's override; the store keeps what the
    // line computes beneath it (TAnswer::UnderOverrides).
    void putGuarded(std::string text);
    // Copy: an amount, recorded with its value, or a text (an item number).
    void copy(const LineAddress& from);
    void copy(lines::At from) { copy(AddressOf(from)); }
    void copyText(const LineAddress& from);
    // Left as it stands (the rule keeps the entry).
    void keep();
    // The same for a line whose rule reads other lines: `rule()` gives its
    // text. Beneath an override the rule still runs, but what it reports is
    // held back (it would be a report about a line the preparer sees as
    // typed), and a rule that fails keeps nothing.
    template <class Rule>
    void putGuardedRule(Rule&& rule) {
        if (!s_.OvRide(at_.page, at_.copy, at_.line)) return put(rule());
        if (e_ != nullptr) {
            // Reports go to the recording's counter, which keeps them from the user.
            try {
                kept(rule());
            } catch (...) {
                kept("");
            }
            return;
        }
        try {
            const ScopedErrorReporter silent([](const ErrorReport&) {});
            s_.KeepUnderOverride(at_.page, at_.copy, at_.line, rule());
        } catch (...) {
        }
    }

private:
    ExplainInput& input(const LineAddress& at, double weight, int reportsBefore);
    // What `read()` gives, recorded as the input at `at`.
    template <class Read>
    auto recorded(const LineAddress& at, double weight, Read&& read);
    void kept(std::string text);  // beneath an override
    void finish(std::string result);

    TAnswer& s_;
    LineAddress at_;
    Explanation* e_;
    int* reports_ = nullptr;
    std::optional<std::pair<double, double>> rounding_;
};

// The words of a rule with its figures filled in for each "%s", in order.
std::string Filled(std::string_view words, std::initializer_list<std::string> figures);
// A line's name up to its caption: "Schedule A, Part 4, line 1".
std::string ShortLineName(const LineAddress& at);
// A person of the donee worksheet in the form's words: each gift and power
// in date order and the exclusion it took.
std::string DoneePersonSteps(const DoneeWorksheet& w, const DoneePerson& p);

// The gift tax on `amount` for line `r`: GetTax, and the table's row (and a
// tax beyond the table) among its reasons.
int TaxOn(LineRule& r, double amount);

}  // namespace calc
}  // namespace tessel

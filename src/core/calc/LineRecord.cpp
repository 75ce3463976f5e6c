/*
 * Implements LineRule, PassRecord and ScopedPassRecording, plus helpers that build the preparer's
 * wording of rules. A ScopedPassRecording puts its PassRecord in a thread-local slot and counts
 * every error report the pass makes. Each LineRule made while that slot is set starts a fresh
 * Explanation for its line and keeps a pointer to the pass's report counter. Every input read then
 * records its text and value. When the report count changes during a read, the input is flagged as
 * no amount. Without a recording, every member only reads or writes the store, and finish and kept
 * are reached only when a record exists.
 */
#include "calc/LineRecord.h"

#include <cmath>

#include "answers/LineNames.h"
#include "calc/Calc.h"
#include "calc/CalcSupport.h"
#include "calc/Donees.h"
#include "calc/TaxYear.h"

namespace tessel::calc {

namespace {

// The recording of the innermost live ScopedPassRecording on this thread; null means LineRules
// only read and write.
thread_local PassRecord* tRecording = nullptr;

// Distinct keys need line below 512 and copy below kMaxCopies, or two addresses share one record.
int keyOf(const LineAddress& at) {
    return (at.page * kMaxCopies + at.copy) * 512 + at.line;
}

}  // namespace

// Null for a line this pass has not written through a LineRule.
const Explanation* PassRecord::find(const LineAddress& at) const {
    const auto it = index_.find(keyOf(at));
    return it == index_.end() ? nullptr : &lines_[it->second];
}

// A repeated address keeps its first slot and its record is reset in place, so the line keeps its
// first position in lines_ but holds only the last write. Because lines_ is a deque, growing it
// leaves earlier records where they are, so a pointer held by an earlier LineRule stays valid.
Explanation& PassRecord::start(const LineAddress& at) {
    const auto [it, fresh] = index_.emplace(keyOf(at), lines_.size());
    if (fresh) lines_.emplace_back();
    Explanation& e = lines_[it->second];
    e = Explanation{};
    e.at = at;
    e.name = LineNameOf(at);
    return e;
}

// Saves the outer recording so nesting works. Each report now raises reports_ instead of reaching
// the user.
ScopedPassRecording::ScopedPassRecording(PassRecord& record)
    : outer_(tRecording), counting_([&record](const ErrorReport&) { ++record.reports_; }) {
    tRecording = &record;
}

ScopedPassRecording::~ScopedPassRecording() {
    tRecording = outer_;
}

// The record starts here, so constructing a LineRule while recording wipes any earlier record of
// the same line.
LineRule::LineRule(TAnswer& s, const LineAddress& at) : s_(s), at_(at), e_(nullptr) {
    if (tRecording != nullptr) {
        e_ = &tRecording->start(at);
        reports_ = &tRecording->reports_;
    }
}

LineRule& LineRule::is(RuleForm form, std::string_view words) {
    if (e_ != nullptr) {
        e_->form = form;
        e_->rule = words;
    }
    return *this;
}

LineRule& LineRule::list() {
    if (e_ != nullptr) e_->list = true;
    return *this;
}

// Reached only while recording. The input counts as no amount when the counter moved since
// `reportsBefore`, that is, when the read itself reported.
ExplainInput& LineRule::input(const LineAddress& at, double weight, int reportsBefore) {
    ExplainInput& in = e_->inputs.emplace_back();
    in.at = at;
    in.name = LineNameOf(at);
    in.text = s_.Text(at.page, at.copy, at.line);
    in.weight = weight;
    in.unparsable = *reports_ != reportsBefore;
    return in;
}

// Takes the count before the read so that input() can tell whether this read reported.
template <class Read>
auto LineRule::recorded(const LineAddress& at, double weight, Read&& read) {
    if (e_ == nullptr) return read();
    const int before = *reports_;
    const auto v = read();
    input(at, weight, before).value = v;
    return v;
}

double LineRule::whole(const LineAddress& at, double weight) {
    return recorded(at, weight, [&] { return W(s_, at.page, at.copy, at.line); });
}

int32_t LineRule::integer(const LineAddress& at, double weight) {
    return recorded(at, weight, [&] { return I(s_, at.page, at.copy, at.line); });
}

double LineRule::decimal(const LineAddress& at) {
    return recorded(at, 1, [&] { return N(s_, at.page, at.copy, at.line); });
}

// Passes the current count, so a text input is never marked unparsable and its value stays 0.
AnswerText LineRule::text(const LineAddress& at) {
    if (e_ != nullptr) input(at, 1, *reports_);
    return s_.Text(at.page, at.copy, at.line);
}

// A row that reads as zero without a report is left out, so an empty or zero row does not clutter
// a list total's inputs.
double LineRule::row(const LineAddress& at, double weight) {
    if (e_ == nullptr) return W(s_, at.page, at.copy, at.line);
    const int before = *reports_;
    const double v = W(s_, at.page, at.copy, at.line);
    if (*reports_ != before || (v != 0 && !s_.Text(at.page, at.copy, at.line).empty()))
        input(at, weight, before).value = v;
    return v;
}

// Reads the line only to record its value; the step uses its own total, and nothing is returned.
void LineRule::shows(const LineAddress& at, double weight) {
    if (e_ == nullptr) return;
    const int before = *reports_;
    const double v = W(s_, at.page, at.copy, at.line);
    input(at, weight, before).value = v;
}

void LineRule::showsRow(const LineAddress& at, double weight) {
    if (e_ != nullptr) row(at, weight);
}

// Weights of 1 and -1 add or subtract the value without multiplying. With no inputs the sum is 0.
double LineRule::inputSum() const {
    if (e_ == nullptr) return 0;
    double total = 0;
    bool first = true;
    for (const ExplainInput& i : e_->inputs) {
        const double term = i.weight == 1 ? i.value : i.weight == -1 ? -i.value : i.weight * i.value;
        total = first ? term : total + term;
        first = false;
    }
    return total;
}

void LineRule::rounding(double computed, double fromLines) {
    if (e_ != nullptr) rounding_.emplace(computed, fromLines);
}

// A rounding reason is added only when the two sums print differently in whole dollars. Then comes
// one Unparsable reason per flagged input, in reading order.
void LineRule::finish(std::string result) {
    if (rounding_ && WholeAmountText(rounding_->first) != WholeAmountText(rounding_->second)) {
        ExplainReason r{ReasonKind::Rounding,
                        "The lines the rule reads hold 15 significant digits; the computation adds the "
                        "amounts before they are rounded, which gives " +
                            DollarText(rounding_->first) + "."};
        r.amount = rounding_->first;
        e_->reasons.push_back(std::move(r));
    }
    for (const ExplainInput& i : e_->inputs)
        if (i.unparsable) {
            ExplainReason r{ReasonKind::Unparsable,
                            std::string(i.name) + ": \"" + i.text + "\" is not an amount, so it counts as zero."};
            r.at = i.at;
            e_->reasons.push_back(std::move(r));
        }
    e_->result = std::move(result);
}

void LineRule::put(std::string text) {
    if (e_ != nullptr) finish(text);
    s_.SetText(at_.page, at_.copy, at_.line, std::move(text));
}

// Requires a recording. The typed text is read before KeepUnderOverride so the reason quotes the
// preparer's entry, while the computed result goes into `computed`.
void LineRule::kept(std::string text) {
    finish(text);
    e_->overridden = true;
    const std::string typed = s_.Text(at_.page, at_.copy, at_.line);
    ExplainReason r{ReasonKind::Override, "Overridden: the preparer typed " +
                                              (typed.empty() ? "nothing" : "\"" + typed + "\"") +
                                              "; the computation would give " +
                                              (e_->result.empty() ? "nothing" : "\"" + e_->result + "\"") + "."};
    r.computed = e_->result;
    e_->reasons.push_back(std::move(r));
    s_.KeepUnderOverride(at_.page, at_.copy, at_.line, std::move(text));
}

// Without an override the line is written. With one, the computed text goes beneath it, recorded
// first when a recording is live.
void LineRule::putGuarded(std::string text) {
    if (!s_.OvRide(at_.page, at_.copy, at_.line)) return put(std::move(text));
    if (e_ != nullptr) return kept(std::move(text));
    s_.KeepUnderOverride(at_.page, at_.copy, at_.line, std::move(text));
}

// The whole() read records the source's value and any report, while put copies its text unchanged.
void LineRule::copy(const LineAddress& from) {
    if (e_ != nullptr) whole(from);
    put(s_.Text(from.page, from.copy, from.line));
}

void LineRule::copyText(const LineAddress& from) {
    put(text(from));
}

// Records the line's own text as both input and result; the store is untouched.
void LineRule::keep() {
    if (e_ != nullptr) finish(text(at_));
}

std::string Filled(std::string_view words, std::initializer_list<std::string> figures) {
    std::string out;
    auto next = figures.begin();
    for (size_t i = 0; i < words.size(); ++i) {
        if (words[i] == '%' && i + 1 < words.size() && words[i + 1] == 's' && next != figures.end()) {
            out += *next++;
            ++i;
        } else {
            out.push_back(words[i]);
        }
    }
    return out;
}

// A name without a colon comes back whole.
std::string ShortLineName(const LineAddress& at) {
    const std::string_view name = LineNameOf(at);
    return std::string(name.substr(0, name.find(':')));
}

// The name is cut at its first comma. Steps follow in stored order, the first after a space and
// the rest after "; ", and each step's `gift` indexes `w.gifts`.
std::string DoneePersonSteps(const DoneeWorksheet& w, const DoneePerson& p) {
    std::string text = p.name.substr(0, p.name.find(',')) + " (annual exclusion up to " + DollarText(p.cap) + "):";
    if (p.steps.empty()) text += " no gifts";
    for (size_t i = 0; i < p.steps.size(); ++i) {
        const ExclusionStep& st = p.steps[i];
        const DoneeGift& g = w.gifts[st.gift];
        text += (i == 0 ? " " : "; ") + std::string(st.power ? "withdrawal power over " : "") + g.where + " " +
                DollarText(st.offered) + ", " + DollarText(st.taken) + " excluded";
        if (!st.why.empty()) text += " (" + st.why + ")";
    }
    return text + ".";
}

// The row reason is built only while recording. The top row of the table is told by its lower
// bound and gets no upper bound in the wording.
int TaxOn(LineRule& r, double amount) {
    const int tax = GetTax(amount);
    r.because([&] {
        const std::array<double, 4>& row = GiftTaxRow(amount);
        ExplainReason why{ReasonKind::TableRow,
                          "Table row: over " + DollarText(row[0]) +
                              (row[0] == taxyear::kGiftTaxTable.back()[0] ? std::string()
                                                                          : " but not over " + DollarText(row[1])) +
                              ", the tax is " + DollarText(row[2]) + " plus " + PercentText(row[3]) +
                              " of the excess over " + DollarText(row[0]) + "."};
        why.amount = amount;
        why.row = row;
        return why;
    });
    // Recomputes the row's formula in long double. The BeyondRange reason is added unless that
    // exact tax itself lies within 1 of -1.
    if (tax != -1 || !r.recording()) return tax;
    // -1 is also the failure's mark: a tax of exactly -1 is none.
    const long double exact = static_cast<long double>(GiftTaxRow(amount)[2]) +
                              (static_cast<long double>(amount) - static_cast<long double>(GiftTaxRow(amount)[0])) *
                                  static_cast<long double>(GiftTaxRow(amount)[3]);
    if (!(std::isfinite(exact) && std::fabs(exact + 1) < 1))
        r.because([&] {
            return ExplainReason{ReasonKind::BeyondRange,
                                 "The tax on " + DollarText(amount) +
                                     " is beyond what the table computes, so the line reads -1. Check the amounts "
                                     "it comes from."};
        });
    return tax;
}

}  // namespace tessel::calc

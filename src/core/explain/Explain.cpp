// The explanations of the computed lines: what the calculation recorded for
// each (calc/LineRecord.h), with the line's text as the return holds it, and
// the notes of the review's reading.
#include "explain/Explain.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <unordered_set>

#include "answers/Misc.h"
#include "calc/Calc.h"
#include "calc/CalcSupport.h"
#include "calc/Donees.h"
#include "calc/Persons.h"
#include "calc/TaxYear.h"

namespace tessel {

namespace {

namespace P1 = lines::Page1;
namespace P3 = lines::Page3;
namespace cont = lines::Continuation;
using taxyear::kAnnualExclusion;

// Runs one pass with the recording on, over a copy of the return.
void recordPass(const TAnswer& store, calc::PassRecord& record) {
    TAnswer copy;
    for (int p = 0; p < kPageCount; ++p)
        for (int c = 0; c <= PageLastCopy[static_cast<size_t>(p)]; ++c) copy.List(p, c) = store.List(p, c);
    copy.SetState(store.State());
    const calc::ScopedPassRecording recording(record);
    try {
        copy.Calculate();
    } catch (...) {
        // A step that fails ends the pass, as in every settle: the lines it
        // did not reach keep no record of this pass.
    }
}

// The notes of the review's reading, where it differs from the rule. A note
// comes first: the reasons the computation gives follow.
void note(Explanation& e, std::string text) {
    e.reasons.insert(e.reasons.begin(), ExplainReason{ReasonKind::Review, std::move(text)});
}

// The review counts persons: texts that agree up to the first ";".
void reviewDonees(Explanation& e) {
    if (e.form != RuleForm::CountDistinct) return;
    std::unordered_set<std::string> persons;
    for (const ExplainInput& i : e.inputs) persons.insert(PersonKey(i.text));
    if (persons.size() < e.inputs.size())
        note(e,
             "Counted by person, as the review reads them (the donee text up to the first \";\"), Schedule A "
             "names " +
                 std::to_string(persons.size()) + (persons.size() == 1 ? " person" : " persons") +
                 ": each person is counted once on line 10, so this line is too high.");
}

// The review's reading of line 2: each person's own gifts, up to the annual
// exclusion each, and none for a gift in trust without a present interest.
void reviewExclusions(const TAnswer& s, Explanation& e) {
    if (e.form != RuleForm::AtMost || e.inputs.size() < 2) return;
    std::map<std::string, double> byDonee;
    for (const ScheduleAList& l : ScheduleALists())
        for (int i = 0; i < l.rows; ++i) {
            if (s.Text(l.page, l.copy, l.a(i)).empty()) continue;
            const std::string& b = s.Text(l.page, l.copy, l.b(i));
            if (b.empty()) continue;
            const double h = QuietAmount(s.Text(l.page, l.copy, l.net(i))).value_or(0);
            double& excludable = byDonee[PersonKey(b)];
            if (ReadTrustTerms(b).excludable()) excludable += h;
        }
    double perDonee = 0;
    for (const auto& [name, total] : byDonee) perDonee += std::clamp(total, 0.0, kAnnualExclusion);
    const double ruleAmount = std::min(e.inputs[0].value * kAnnualExclusion, e.inputs[1].value);
    // An overridden line 10 is the preparer's count of persons, which
    // texts cannot tell.
    if (!calc::Overridden(s, P1::TotalDonees) && !byDonee.empty() && std::isfinite(perDonee) &&
        perDonee != ruleAmount)
        note(e,
             calc::Filled("Counted person by person as the review reads them (each person\xE2\x80\x99s gifts up to "
                          "%s, and none for a gift in trust without a present interest), the exclusions would "
                          "come to %s: a person who received less than %s has an exclusion of what the person "
                          "received only.",
                          {DollarText(kAnnualExclusion), DollarText(perDonee), DollarText(kAnnualExclusion)}));
}

// The address is one of column C of a Schedule D, Part 1 row.
bool isPart1ColumnC(const LineAddress& at) {
    if (at.copy != 0) return false;
    for (const bool spouse : {false, true})
        for (const lines::TransferList& l :
             {lines::ScheduleDPart1Rows(spouse), lines::ScheduleDPart1ContinuationRows(spouse)})
            for (int k = 0; k < l.items; ++k)
                if (at.page == l.page && at.line == l.C(k)) return true;
    return false;
}

}  // namespace

size_t ShownInputCount(const Explanation& e) {
    return e.list ? std::min(e.inputs.size(), kExplainRowsShown) : e.inputs.size();
}

std::pair<size_t, double> RowsBeyond(const Explanation& e) {
    double sum = 0;
    for (size_t i = ShownInputCount(e); i < e.inputs.size(); ++i) sum += e.inputs[i].value;
    return {e.inputs.size() - ShownInputCount(e), sum};
}

ReturnExplanations::ReturnExplanations(const TAnswer& store)
    : store_(store), record_(std::make_unique<calc::PassRecord>()) {
    recordPass(store, *record_);
}

ReturnExplanations::~ReturnExplanations() = default;

std::optional<Explanation> ReturnExplanations::line(const LineAddress& at) const {
    if (!TAnswer::ValidAddress(at.page, at.copy, at.line)) return std::nullopt;
    const Explanation* recorded = record_->find(at);
    if (recorded == nullptr) return std::nullopt;
    Explanation e = *recorded;
    e.value = store_.Text(at.page, at.copy, at.line);
    if (at == AddressOf(P1::TotalDonees)) reviewDonees(e);
    if (at == AddressOf(P3::Part4Line2)) reviewExclusions(store_, e);
    return e;
}

std::optional<Explanation> ExplainLine(const TAnswer& store, const LineAddress& at) {
    if (!TAnswer::ValidAddress(at.page, at.copy, at.line) || !IsComputedLine(store, at)) return std::nullopt;
    return ReturnExplanations(store).line(at);
}

const std::vector<LineAddress>& ComputedLines() {
    // The lines a pass writes on an empty return are those it writes on
    // every return: the rules that leave a line empty record it too.
    static const std::vector<LineAddress> all = [] {
        const TAnswer empty;
        calc::PassRecord record;
        recordPass(empty, record);
        std::vector<LineAddress> lines;
        for (const Explanation& e : record.lines()) lines.push_back(e.at);
        std::sort(lines.begin(), lines.end(), [](const LineAddress& a, const LineAddress& b) {
            return std::tie(a.page, a.copy, a.line) < std::tie(b.page, b.copy, b.line);
        });
        return lines;
    }();
    return all;
}

bool IsComputedLine(const TAnswer& store, const LineAddress& at) {
    const std::vector<LineAddress>& all = ComputedLines();
    const auto before = [](const LineAddress& a, const LineAddress& b) {
        return std::tie(a.page, a.copy, a.line) < std::tie(b.page, b.copy, b.line);
    };
    if (std::binary_search(all.begin(), all.end(), at, before)) return true;
    return isPart1ColumnC(at) && DoneeWorksheetStarted(store);
}

std::vector<Explanation> ExplainAll(const TAnswer& store) {
    const ReturnExplanations explanations(store);
    std::vector<Explanation> all;
    all.reserve(ComputedLines().size());
    for (const LineAddress& at : ComputedLines())
        if (auto e = explanations.line(at)) all.push_back(std::move(*e));
    return all;
}

}  // namespace tessel

// The explanations of the computed lines: what the calculation recorded for
// each (calc/LineRecord.h), with the line's text as the return holds it, and
// the notes of the review's reading.
#include "explain/Explain.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "calc/Calc.h"
#include "calc/CalcSupport.h"
#include "calc/Donees.h"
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

// The notes of the review's reading, where it differs from the rule. On a
// return that has not started the donee worksheet the review works the
// worksheet out from what the donee texts say (MakeDoneeWorksheet from its
// proposals) and quotes its line 10 and line 2; the notes quote the same.
// A note comes first: the reasons the computation gives follow.
void note(Explanation& e, std::string text) {
    e.reasons.insert(e.reasons.begin(), ExplainReason{ReasonKind::Review, std::move(text)});
}

void reviewDonees(const DoneeWorksheet& w, Explanation& e) {
    if (e.form != RuleForm::CountDistinct || w.gifts.empty()) return;
    const size_t persons = static_cast<size_t>(w.line10);
    if (persons < e.inputs.size())
        note(e, "Counted person by person as the review reads the donee texts (the donee worksheet worked out from "
                "what they say), Schedule A names " +
                    std::to_string(persons) + (persons == 1 ? " person" : " persons") +
                    ": each person is counted once on line 10, so this line is too high.");
}

void reviewExclusions(const TAnswer& s, const DoneeWorksheet& w, Explanation& e) {
    if (e.form != RuleForm::AtMost || e.inputs.size() < 2 || w.gifts.empty()) return;
    // An overridden line 10 is the preparer's count of persons, which
    // texts cannot tell.
    if (calc::Overridden(s, P1::TotalDonees)) return;
    const double line1 = e.inputs[1].value;
    const double worked = calc::Smaller(w.line2, line1);
    const double ruleAmount = calc::Smaller(e.inputs[0].value * kAnnualExclusion, line1);
    if (!std::isfinite(worked) || worked == ruleAmount) return;
    note(e, calc::Filled("Worked out person by person as the review reads the donee texts (the donee worksheet "
                         "worked out from what they say: each person\xE2\x80\x99s gifts up to %s, none for a gift "
                         "in trust without a present interest, the holders of withdrawal powers the texts name), "
                         "the exclusions would come to %s: a person who received less than %s has an exclusion of "
                         "what the person received only.",
                         {DollarText(kAnnualExclusion), DollarText(worked), DollarText(kAnnualExclusion)}));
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
    const bool donees = at == AddressOf(P1::TotalDonees);
    if ((donees || at == AddressOf(P3::Part4Line2)) && !DoneeWorksheetStarted(store_)) {
        if (!fromTexts_) fromTexts_ = std::make_unique<DoneeWorksheet>(MakeDoneeWorksheet(store_, true));
        if (donees)
            reviewDonees(*fromTexts_, e);
        else
            reviewExclusions(store_, *fromTexts_, e);
    }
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

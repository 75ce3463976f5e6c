// Calc1: Form 709 page 1 — the number of donees and the tax computation. It
// is the last step of the pass, so it reads the finished schedules.
#include <unordered_set>

#include "answers/CaseFold.h"
#include "calc/CalcSupport.h"
#include "calc/ComputedLines.h"
#include "calc/Donees.h"
#include "calc/GiftLists.h"
#include "calc/LineRecord.h"
#include "calc/TaxYear.h"
#include "errors/Codes.h"
#include "errors/ErrorReport.h"

namespace tessel {

namespace {

using namespace calc;

// The rules' words, where a line's figure is code.
namespace words {
const char* const kCreditDefault =
    "the applicable credit on the %s basic exclusion of %s, as Schedule C, line 5 is not more than zero";
const char* const kCreditFromScheduleC = "the amount from Schedule C, line 5";
const char* const kSpecificExemption =
    "%s of the specific exemption of prior periods (Schedule B, column D, and its continuation pages 1 and 2)";
const char* const kDonees =
    "the number of different donees on Schedule A (items with an item number and a donee, letter case aside)";
const char* const kDoneesByPerson =
    "the persons of the donee worksheet: the individual donees, the holders of withdrawal powers that are "
    "claimed, and each trust whose beneficiaries take no exclusion";
}  // namespace words

void taxComputation(TAnswer& s) {
    using namespace lines::Page1;
    EvaluateLine(s, Part2Line1);
    EvaluateLine(s, Part2Line2);
    EvaluateLine(s, Part2Line3);
    EvaluateLine(s, Part2Line4);
    EvaluateLine(s, Part2Line5);
    EvaluateLine(s, Part2Line6);
    {
        LineRule line7(s, Part2Line7);
        line7.putGuardedRule([&] {
            // Schedule C's applicable credit, or that of the basic exclusion alone.
            if (line7.whole(lines::Page4::ScheduleCLine5) <= 0) {
                line7.isMade(RuleForm::Fixed, [] {
                    return Filled(words::kCreditDefault,
                                  {std::to_string(taxyear::kYear), DollarText(taxyear::kBasicExclusion)});
                });
                return WholeAmountText(taxyear::kBasicCredit);
            }
            line7.is(RuleForm::Copy, words::kCreditFromScheduleC);
            return TextOf(s, lines::Page4::ScheduleCLine5);
        });
    }
    EvaluateLine(s, Part2Line8);
    EvaluateLine(s, Part2Line9);
    {
        // The specific exemption of the prior periods, gathered at the start of the pass.
        LineRule line10(s, Part2Line10);
        line10.isMade(RuleForm::Sum, [] {
            return Filled(words::kSpecificExemption, {PercentText(taxyear::kSpecificExemptionShare)});
        });
        line10.list();
        // This is the share of the exemption total gathered earlier in the pass. For example, a
        // share of 0.20 on a total of 30,000 gives 6,000.
        const double amount = taxyear::kSpecificExemptionShare * s.WorkTotals.SpecificExemption;
        // Only while a record is kept, it lists each Schedule B column D row and each row of every
        // continuation copy, weighted by the share. It then sets the rounded amount against the
        // sum of those inputs.
        if (line10.recording()) {
            const lines::PriorPeriodList& more = lines::ScheduleBContinuationRows;
            for (int r = 0; r < lines::ScheduleBRows.items; ++r)
                line10.showsRow({lines::Page3::kPage, 0, lines::ScheduleBRows.D(r)}, taxyear::kSpecificExemptionShare);
            for (int r = 0; r < more.items; ++r)
                for (int copy = 0; copy < lines::kScheduleBContinuationCopies; ++copy)
                    line10.showsRow({more.page, copy, more.D(r)}, taxyear::kSpecificExemptionShare);
            line10.rounding(amount, line10.inputSum());
        }
        // The amount is written whether or not a record is kept.
        line10.putGuarded(WholeAmountText(amount));
    }
    for (const At line : {Part2Line11, Part2Line12, Part2Line14, Part2Line15, Part2Line16, Part2Line17,
                          Part2Line19, Part2Line20})
        EvaluateLine(s, line);
}

// Line 10: the persons of the donee worksheet where the return uses it;
// without it, the distinct donee texts.
void totalDonees(TAnswer& s, const DoneeWorksheet* worksheet) {
    LineRule line(s, lines::Page1::TotalDonees);
    if (worksheet) {
        line.is(RuleForm::Fixed, words::kDoneesByPerson);
        if (line.recording())
            for (const DoneePerson& p : worksheet->persons)
                line.because([&] {
                    // The person's name is cut before its first comma, so "Trust A, trustee" shows
                    // as "Trust A". The name is followed by whether the person was counted and
                    // why.
                    return ExplainReason{ReasonKind::Worksheet, p.name.substr(0, p.name.find(',')) +
                                                                    (p.counted ? ": counted, " : ": not counted, ") +
                                                                    p.countedWhy + "."};
                });
        return line.putGuarded(PlainDigits(worksheet->line10));
    }
    line.is(RuleForm::CountDistinct, words::kDonees).list();
    // The count is the number of addresses returned, one per distinct donee text.
    const std::vector<LineAddress> texts = DistinctDoneeTexts(s);
    if (line.recording())
        for (const LineAddress& b : texts) line.text(b);
    line.putGuarded(PlainDigits(static_cast<int>(texts.size())));
}

}  // namespace

namespace calc {

// Goes through Part 1, then Part 2, then Part 3, and within each part through the lists in
// ScheduleALists order. A row counts only when both its item number and its donee are filled.
// Texts are compared after FoldCase, and the first address seen is the one kept. For example,
// "Trust A" in Part 1 and "TRUST A" in Part 3 count once, at the Part 1 row.
std::vector<LineAddress> DistinctDoneeTexts(const TAnswer& s) {
    std::vector<LineAddress> out;
    std::unordered_set<std::string> seen;
    for (int part = 1; part <= 3; ++part)
        for (const ScheduleAList& list : ScheduleALists())
            if (list.part == part)
                for (int i = 0; i < list.rows; ++i)
                    if (NonEmpty(s, list.page, list.copy, list.a(i)) && NonEmpty(s, list.page, list.copy, list.b(i)) &&
                        seen.insert(FoldCase(s.Text(list.page, list.copy, list.b(i)))).second)
                        out.push_back({list.page, list.copy, list.b(i)});
    return out;
}

}  // namespace calc

// The donees run before the tax computation. Any exception from either is reported and sets
// ErrFlag instead of reaching the caller. A failure in totalDonees means the tax computation does
// not run in this pass.
void Calc1(TAnswer& s, const DoneeWorksheet* worksheet) {
    try {
        totalDonees(s, worksheet);
        taxComputation(s);
    } catch (...) {
        ReportError(codes::kCalcPage1Failed);
        s.ErrFlag = true;
    }
}

}  // namespace tessel

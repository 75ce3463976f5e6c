// Calc3: page 3 — Schedule A, Part 4 (taxable gift reconciliation) and the
// Schedule B totals.
//
// It runs before Calc19 and Calc1, so the worksheet results and the number
// of donees it uses are those of the previous pass.
#include "calc/CalcSupport.h"
#include "calc/ComputedLines.h"
#include "calc/Donees.h"
#include "calc/LineRecord.h"
#include "calc/TaxYear.h"

namespace tessel {

namespace {

using namespace calc;

// The rules' words, where a line's figure is code.
namespace words {
// The texts with %s are filled by Filled, one value per placeholder in order: kExclusions takes
// the annual exclusion, and kScheduleBLine2 takes the specific exemption threshold twice.
const char* const kPart4Line1 = "the totals of column H of Parts 1, 2 and 3 added";
const char* const kExclusions = "%s for each donee (page 1, line 10), but not more than line 1";
const char* const kExclusionsByPerson =
    "the annual exclusions of the donee worksheet, person by person, but not more than line 1";
const char* const kScheduleBLine2 = "line 1, column D minus %s, when it is more than %s";
const char* const kScheduleBLine3 = "line 1, column E plus line 2";
}  // namespace words

using taxyear::kAnnualExclusion;
using taxyear::kSpecificExemptionThreshold;
using taxyear::kWorksheetThreshold;

void scheduleAPart4(TAnswer& s, const DoneeWorksheet* donees) {
    using namespace lines::Page3;
    {
        // The Part totals of page 2, spouse's lists included: with gift splitting
        // each spouse is the donor of half of every gift.
        LineRule line1(s, Part4Line1);
        line1.is(RuleForm::Sum, words::kPart4Line1);
        // The figure comes from the work totals gathered at the start of the pass, not from the
        // page 2 totals read back. The page 2 totals are only shown as inputs beside it.
        const double total = s.WorkTotals.Part1 + s.WorkTotals.Part2 + s.WorkTotals.Part3;
        for (int part = 1; part <= 3; ++part) line1.shows(lines::Page2::PartTotal[part]);
        line1.rounding(total, line1.inputSum());
        line1.put(WholeAmountText(total));
    }
    LineRule line2(s, Part4Line2);
    // The rule's lambda works out the figure and returns its text. Each branch names its own rule
    // form before the cap may add a reason.
    line2.putGuardedRule([&] {
        // A return that uses the donee worksheet takes the exclusions it
        // works out person by person; any other counts one per donee.
        double exclusions = 0;
        if (donees) {
            line2.is(RuleForm::Fixed, words::kExclusionsByPerson);
            exclusions = donees->line2;
            // The per-person explanations are built only while recording, and a person with no
            // worksheet steps adds none.
            if (line2.recording())
                for (const DoneePerson& p : donees->persons)
                    if (!p.steps.empty())
                        line2.because([&] { return ExplainReason{ReasonKind::Worksheet, DoneePersonSteps(*donees, p)}; });
        } else {
            line2.isMade(RuleForm::AtMost, [] { return Filled(words::kExclusions, {DollarText(kAnnualExclusion)}); });
            exclusions = line2.integer(AddressOf(lines::Page1::TotalDonees), kAnnualExclusion) * kAnnualExclusion;
        }
        const double line1 = line2.whole(Part4Line1);
        if (exclusions > line1) {
            line2.because([&] {
                ExplainReason r{ReasonKind::Cap,
                                donees ? "The exclusions, " + DollarText(exclusions) + ", are more than line 1 (" +
                                             DollarText(line1) + "), so they are cut to that."
                                       : "The amount, " + DollarText(exclusions) + ", is more than " +
                                             ShortLineName(AddressOf(Part4Line1)) + " (" + DollarText(line1) +
                                             "), so it is cut to that."};
                r.amount = exclusions;
                r.limit = line1;
                return r;
            });
            exclusions = line1;
        }
        return WholeAmountText(exclusions);
    });
    for (const At line : {Part4Line3, Part4Line6, Part4Line8, Part4Line9, Part4Line10, Part4Line11})
        EvaluateLine(s, line);
}

void scheduleB(TAnswer& s) {
    using namespace lines::Page3;
    namespace cont = lines::Continuation;
    const lines::PriorPeriodList& rows = lines::ScheduleBRows;
    // Large prior gifts take the credit the worksheet recomputed (the
    // worksheet's gifts as the last pass added them).
    const bool fromWorksheet = s.WorkTotals.PriorGifts > kWorksheetThreshold;
    LineRule line1C(s, ScheduleBLine1C);
    LineRule line1D(s, ScheduleBLine1D);
    LineRule line1E(s, ScheduleBLine1E);
    const auto priorPeriods = [](const char* column) {
        return std::string("column ") + column + " of the prior periods added, with the total of the continuation page";
    };
    if (!fromWorksheet) line1C.isMade(RuleForm::Sum, [&] { return priorPeriods("C"); }).list();
    line1D.isMade(RuleForm::Sum, [&] { return priorPeriods("D"); }).list();
    line1E.isMade(RuleForm::Sum, [&] { return priorPeriods("E"); }).list();
    // The sums start from the continuation pages' totals gathered at the start of the pass, and
    // then add each prior-period row of the page.
    double c = s.WorkTotals.SchBContC;
    double d = s.WorkTotals.SchBContD;
    double e = s.WorkTotals.SchBContE;
    for (int k = 0; k < rows.items; ++k) {
        c += fromWorksheet ? W(s, rows.page, 0, rows.C(k)) : line1C.row({rows.page, 0, rows.C(k)});
        d += line1D.row({rows.page, 0, rows.D(k)});
        e += line1E.row({rows.page, 0, rows.E(k)});
    }
    // The note is rewritten on every pass, so it is emptied when neither the credit nor any
    // continuation total applies.
    std::string note = s.WorkTotals.PriorCredit > 0 ? "Col. C from wrksht; " : "";
    if (s.WorkTotals.SchBContC + s.WorkTotals.SchBContD + s.WorkTotals.SchBContE > 0) note += "incl. attachments";
    Put(s, ScheduleBNote, std::move(note));
    if (fromWorksheet) {
        line1C.isMade(RuleForm::Copy, [&] {
            return Filled("the total of column N of the Prior Gifts Worksheet, as the worksheet\xE2\x80\x99s gifts "
                          "(column B) are more than %s (they come to %s)",
                          {DollarText(kWorksheetThreshold), DollarText(s.WorkTotals.PriorGifts)});
        });
        line1C.copy(lines::Page19::TotalN);
    } else {
        line1C.shows({cont::kScheduleBPage, 0, cont::ScheduleBTotalC});
        line1C.rounding(c, line1C.inputSum());
        line1C.put(WholeAmountText(c));
    }
    line1D.shows({cont::kScheduleBPage, 0, cont::ScheduleBTotalD});
    line1D.rounding(d, line1D.inputSum());
    line1D.put(WholeAmountText(d));
    line1E.shows({cont::kScheduleBPage, 0, cont::ScheduleBTotalE});
    line1E.rounding(e, line1E.inputSum());
    line1E.put(WholeAmountText(e));

    LineRule line2(s, ScheduleBLine2);
    line2.isMade(RuleForm::IfMore, [] {
        return Filled(words::kScheduleBLine2,
                      {DollarText(kSpecificExemptionThreshold), DollarText(kSpecificExemptionThreshold)});
    });
    line2.shows(ScheduleBLine1D);
    if (d > kSpecificExemptionThreshold) line2.rounding(d - kSpecificExemptionThreshold,
                                                        line2.inputSum() - kSpecificExemptionThreshold);
    line2.put(d > kSpecificExemptionThreshold ? WholeAmountText(d - kSpecificExemptionThreshold) : "");

    LineRule line3(s, ScheduleBLine3);
    line3.is(RuleForm::Sum, words::kScheduleBLine3);
    line3.shows(ScheduleBLine1E);
    const double total = e + line3.whole(ScheduleBLine2);
    line3.rounding(total, line3.inputSum());
    line3.put(WholeAmountText(total));
}

}  // namespace

// `donees` is used only by Part 4. Schedule B takes its column C choice from the work totals of
// the previous pass.
void Calc3(TAnswer& s, const DoneeWorksheet* donees) {
    scheduleAPart4(s, donees);
    scheduleB(s);
}

}  // namespace tessel

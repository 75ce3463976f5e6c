// Calc3: page 3 — Schedule A, Part 4 (taxable gift reconciliation) and the
// Schedule B totals.
//
// It runs before Calc19 and Calc1, so the worksheet results and the number
// of donees it uses are those of the previous pass.
#include "calc/CalcSupport.h"
#include "calc/ComputedLines.h"
#include "calc/Donees.h"
#include "calc/TaxYear.h"

namespace tessel {

namespace {

using namespace calc;

using taxyear::kAnnualExclusion;
using taxyear::kSpecificExemptionThreshold;
using taxyear::kWorksheetThreshold;

void scheduleAPart4(TAnswer& s, const DoneeWorksheet* donees) {
    using namespace lines::Page3;
    // The Part totals of page 2, spouse's lists included: with gift splitting
    // each spouse is the donor of half of every gift.
    Put(s, Part4Line1, WholeAmountText(s.WorkTotals.Part1 + s.WorkTotals.Part2 + s.WorkTotals.Part3));
    PutGuardedRule(s, Part4Line2, [&] {
        // A return that uses the donee worksheet takes the exclusions it
        // works out person by person; any other counts one per donee.
        double exclusions = donees ? donees->line2
                                                     : I(s, lines::Page1::TotalDonees) * kAnnualExclusion;
        if (exclusions > W(s, Part4Line1)) exclusions = W(s, Part4Line1);
        return WholeAmountText(exclusions);
    });
    for (const At line : {Part4Line3, Part4Line6, Part4Line8, Part4Line9, Part4Line10, Part4Line11})
        EvaluateLine(s, line);
}

void scheduleB(TAnswer& s) {
    using namespace lines::Page3;
    const lines::PriorPeriodList& rows = lines::ScheduleBRows;
    double c = s.WorkTotals.SchBContC;
    double d = s.WorkTotals.SchBContD;
    double e = s.WorkTotals.SchBContE;
    for (int k = 0; k < rows.items; ++k) {
        c += W(s, rows.page, 0, rows.C(k));
        d += W(s, rows.page, 0, rows.D(k));
        e += W(s, rows.page, 0, rows.E(k));
    }
    std::string note = s.WorkTotals.PriorCredit > 0 ? "Col. C from wrksht; " : "";
    if (s.WorkTotals.SchBContC + s.WorkTotals.SchBContD + s.WorkTotals.SchBContE > 0) note += "incl. attachments";
    Put(s, ScheduleBNote, std::move(note));
    // Large prior gifts take the credit the worksheet recomputed.
    if (s.WorkTotals.PriorGifts > kWorksheetThreshold)
        Copy(s, ScheduleBLine1C, lines::Page19::TotalN);
    else
        Put(s, ScheduleBLine1C, WholeAmountText(c));
    Put(s, ScheduleBLine1D, WholeAmountText(d));
    Put(s, ScheduleBLine1E, WholeAmountText(e));
    Put(s, ScheduleBLine2,
        d > kSpecificExemptionThreshold ? WholeAmountText(d - kSpecificExemptionThreshold) : "");
    Put(s, ScheduleBLine3, WholeAmountText(e + W(s, ScheduleBLine2)));
}

}  // namespace

namespace calc::words {
const char* const kPart4Line1 = "the totals of column H of Parts 1, 2 and 3 added";
const char* const kExclusions = "%s for each donee (page 1, line 10), but not more than line 1";
const char* const kExclusionsByPerson =
    "the annual exclusions of the donee worksheet, person by person, but not more than line 1";
const char* const kScheduleBLine2 = "line 1, column D minus %s, when it is more than %s";
const char* const kScheduleBLine3 = "line 1, column E plus line 2";
}  // namespace calc::words

void Calc3(TAnswer& s, const DoneeWorksheet* donees) {
    scheduleAPart4(s, donees);
    scheduleB(s);
}

}  // namespace tessel

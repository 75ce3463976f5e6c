// Calc3: page 3 — Schedule A, Part 4 (taxable gift reconciliation) and the
// Schedule B totals.
//
// It runs before Calc19 and Calc1, so the worksheet results and the number
// of donees it uses are those of the previous pass.
#include "calc/CalcSupport.h"

namespace tessel {

namespace {

using namespace calc;

constexpr double kAnnualExclusion = 15000;
constexpr double kSpecificExemptionThreshold = 30000;
constexpr double kWorksheetThreshold = 500000;

void scheduleAPart4(TAnswer& s) {
    // The Part totals of page 2, spouse's lists included: with gift splitting
    // each spouse is the donor of half of every gift.
    Put(s, 3, 0, 78, WholeAmountText(Part1Total + Part2Total + Part3Total));
    if (!s.OvRide(3, 0, 79)) {
        double exclusions = I(s, 1, 0, 10) * kAnnualExclusion;
        if (exclusions > W(s, 3, 0, 78)) exclusions = W(s, 3, 0, 78);
        Put(s, 3, 0, 79, WholeAmountText(exclusions));
    }
    {
        const double line1 = W(s, 3, 0, 78);
        const double line2 = W(s, 3, 0, 79);
        Put(s, 3, 0, 80, WholeAmountText(line1 - line2));
    }
    {
        const double line4 = W(s, 3, 0, 82);
        const double line5 = W(s, 3, 0, 83);
        Put(s, 3, 0, 84, WholeAmountText(line4 - line5));
    }
    {
        const double line6 = W(s, 3, 0, 84);
        const double line7 = W(s, 3, 0, 86);
        Put(s, 3, 0, 87, WholeAmountText(line6 + line7));
    }
    {
        const double line3 = W(s, 3, 0, 80);
        const double line8 = W(s, 3, 0, 87);
        Put(s, 3, 0, 88, WholeAmountText(line3 - line8));
    }
    Copy(s, 3, 0, 89, 5, 0, 144);
    const double line9 = W(s, 3, 0, 88);
    const double line10 = W(s, 3, 0, 89);
    Put(s, 3, 0, 90, WholeAmountText(line9 + line10));
}

void scheduleB(TAnswer& s) {
    double c = SchBContCTotal;
    double d = SchBContDTotal;
    double e = SchBContETotal;
    for (int k = 0; k < 12; ++k) {
        c += W(s, 3, 0, 4 + 5 * k);
        d += W(s, 3, 0, 5 + 5 * k);
        e += W(s, 3, 0, 6 + 5 * k);
    }
    std::string note = PriorCreditTotal > 0 ? "Col. C from wrksht; " : "";
    if (SchBContCTotal + SchBContDTotal + SchBContETotal > 0) note += "incl. attachments";
    Put(s, 3, 0, 72, std::move(note));
    // Large prior gifts take the credit the worksheet recomputed.
    if (PriorGiftsTotal > kWorksheetThreshold)
        Copy(s, 3, 0, 73, 19, 0, 1);
    else
        Put(s, 3, 0, 73, WholeAmountText(c));
    Put(s, 3, 0, 74, WholeAmountText(d));
    Put(s, 3, 0, 75, WholeAmountText(e));
    Put(s, 3, 0, 76, d > kSpecificExemptionThreshold ? WholeAmountText(d - kSpecificExemptionThreshold) : "");
    Put(s, 3, 0, 77, WholeAmountText(e + W(s, 3, 0, 76)));
}

}  // namespace

void Calc3(TAnswer& s) {
    scheduleAPart4(s);
    scheduleB(s);
}

}  // namespace tessel

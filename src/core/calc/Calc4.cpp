// Calc4: Schedule D, Part 1 on page 4 (the first six direct skips of each
// person) and Schedule C.
#include "calc/CalcSupport.h"
#include "calc/SchedD.h"

namespace tessel {

namespace {

using namespace calc;

constexpr double kBasicExclusion = 11400000;

void fillPage4Rows(TAnswer& s, bool spouse) {
    for (int k = 0; k < 6; ++k) ClearPart1Row(s, Page4Row(spouse, k));
    int placed = 0;
    ForEachDirectSkip(s, spouse, [&](const Cell& a, const Cell& h) {
        PlacePart1Row(s, Page4Row(spouse, placed), a, h);
        return ++placed < 6;
    });
}

}  // namespace

void Calc4(TAnswer& s) {
    fillPage4Rows(s, false);
    fillPage4Rows(s, true);

    PutGuarded(s, 4, 0, 109, WholeAmountText(kBasicExclusion));
    double columnE = 0;
    for (int r = 0; r < 7; ++r) columnE += W(s, 4, 0, 55 + 8 * r);
    Put(s, 4, 0, 106, WholeAmountText(columnE));
    Copy(s, 4, 0, 110, 4, 0, 106);
    // Line 4 of the 2019 form adds lines 1, 2 and 3; line 3 (P4:111) is the
    // Restored Exclusion Amount the user enters. Empty, it changes nothing.
    const double line1 = W(s, 4, 0, 109);
    const double line2 = W(s, 4, 0, 110);
    const double line3 = W(s, 4, 0, 111);
    Put(s, 4, 0, 112, WholeAmountText(line1 + line2 + line3));
    if (!s.OvRide(4, 0, 113)) Put(s, 4, 0, 113, PlainDigits(s.GetTax(W(s, 4, 0, 112))));
}

}  // namespace tessel

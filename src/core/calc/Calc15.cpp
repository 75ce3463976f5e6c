// Calc15 and Calc16: the Schedule D, Part 3 continuation pages of the donor
// (page 15) and the spouse (page 16) — every Part 1 transfer after the sixth —
// with their column C and column H totals.
#include "calc/CalcSupport.h"
#include "calc/SchedD.h"

namespace tessel {

namespace {

using namespace calc;

void fillContinuationRows(TAnswer& s, bool spouse) {
    const int page = spouse ? 16 : 15;
    for (int r = 0; r < 40; ++r) ClearPart3Row(s, page, 2 + 7 * r);
    // Six rows on page 4 and forty on the Part 1 continuation page give at
    // most forty rows here, which is what the page holds.
    int seen = 0;
    ForEachPart1Row(s, spouse, [&](const Cell& a, const Cell& d) {
        ++seen;
        if (seen <= 6) return true;
        FillPart3Row(s, page, 2 + 7 * (seen - 7), a, d);
        return seen - 7 < 39;
    });
    double columnC = 0;
    for (int r = 0; r < 40; ++r) columnC += W(s, page, 0, 2 + 7 * r + kP3C);
    Put(s, page, 0, 282, WholeAmountText(columnC));
    double columnH = 0;
    for (int r = 0; r < 40; ++r) columnH += W(s, page, 0, 2 + 7 * r + kP3H);
    Put(s, page, 0, 283, WholeAmountText(columnH));
}

}  // namespace

void Calc15(TAnswer& s) {
    fillContinuationRows(s, false);
}
void Calc16(TAnswer& s) {
    fillContinuationRows(s, true);
}

}  // namespace tessel

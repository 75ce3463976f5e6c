// Calc13 and Calc14: the Schedule D, Part 1 continuation pages of the donor
// (page 13) and the spouse (page 14) — every direct skip after the sixth.
#include "calc/CalcSupport.h"
#include "calc/SchedD.h"

namespace tessel {

namespace {

using namespace calc;

void fillContinuationRows(TAnswer& s, bool spouse) {
    for (int r = 0; r < 40; ++r) ClearPart1Row(s, Part1ContinuationRow(spouse, r));
    // The first six are on page 4; the page holds forty more. Skips beyond
    // the forty-sixth have no row and are left out.
    int seen = 0;
    ForEachDirectSkip(s, spouse, [&](const Cell& a, const Cell& h) {
        ++seen;
        if (seen <= 6) return true;
        PlacePart1Row(s, Part1ContinuationRow(spouse, seen - 7), a, h);
        return seen - 7 < 39;
    });
}

}  // namespace

void Calc13(TAnswer& s) {
    fillContinuationRows(s, false);
}
void Calc14(TAnswer& s) {
    fillContinuationRows(s, true);
}

}  // namespace tessel

// Calc5: Schedule D on page 5 — the first six Part 3 rows of each person,
// the Part 3 totals and the Part 2 exemption reconciliation.
#include "calc/CalcSupport.h"
#include "calc/SchedD.h"

namespace tessel {

namespace {

using namespace calc;

constexpr double kMaxGstExemption = 11400000;
constexpr const char* kContinuationNote = "Including continuation pages ...";

int rowA(bool spouse, int r) {
    return (spouse ? 100 : 58) + 7 * r;
}

void fillPage5Rows(TAnswer& s, bool spouse) {
    int placed = 0;
    ForEachPart1Row(s, spouse, [&](const Cell& a, const Cell& d) {
        FillPart3Row(s, 5, rowA(spouse, placed), a, d);
        return ++placed < 6;
    });
}

}  // namespace

void Calc5(TAnswer& s) {
    for (int r = 0; r < 6; ++r) ClearPart3Row(s, 5, rowA(false, r));
    for (int r = 0; r < 6; ++r) ClearPart3Row(s, 5, rowA(true, r));
    fillPage5Rows(s, false);
    fillPage5Rows(s, true);

    const double donorContinuedC = W(s, 15, 0, 282);
    const double spouseContinuedC = W(s, 16, 0, 282);
    Put(s, 5, 0, 142, donorContinuedC + spouseContinuedC > 0 ? kContinuationNote : "");

    double columnC = 0;
    for (int r = 0; r < 6; ++r) columnC += W(s, 5, 0, rowA(false, r) + kP3C);
    for (int r = 0; r < 6; ++r) columnC += W(s, 5, 0, rowA(true, r) + kP3C);
    columnC += W(s, 15, 0, 282);
    columnC += W(s, 16, 0, 282);
    Put(s, 5, 0, 143, WholeAmountText(columnC));

    double columnH = 0;
    for (int r = 0; r < 6; ++r) columnH += W(s, 5, 0, rowA(false, r) + kP3H);
    for (int r = 0; r < 6; ++r) columnH += W(s, 5, 0, rowA(true, r) + kP3H);
    columnH += W(s, 15, 0, 283);
    columnH += W(s, 16, 0, 283);
    Put(s, 5, 0, 144, WholeAmountText(columnH));

    // Part 2: the exemption claimed is what Part 3 allocates, capped at what
    // is available; nothing is floored at zero.
    PutGuarded(s, 5, 0, 50, WholeAmountText(kMaxGstExemption));
    const double maximum = W(s, 5, 0, 50);
    const double usedBefore = W(s, 5, 0, 51);
    const double available = maximum - usedBefore;
    Put(s, 5, 0, 52, WholeAmountText(available));
    Copy(s, 5, 0, 53, 5, 0, 143);
    if (available < columnC) Put(s, 5, 0, 53, WholeAmountText(available));
    const double line4 = W(s, 5, 0, 53);
    const double line5 = W(s, 5, 0, 54);
    const double line6 = W(s, 5, 0, 55);
    Put(s, 5, 0, 56, WholeAmountText(line4 + line5 + line6));
    const double line3 = W(s, 5, 0, 52);
    const double line7 = W(s, 5, 0, 56);
    Put(s, 5, 0, 57, WholeAmountText(line3 - line7));
}

}  // namespace tessel

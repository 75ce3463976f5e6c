#include "calc/SchedD.h"

#include "calc/CalcSupport.h"

namespace tessel::calc {

namespace {
constexpr double kMaxEstateTaxRate = 0.40;
}

void ClearPart1Row(TAnswer& s, const Part1Row& row) {
    Put(s, row.page, 0, row.a, "");
    Put(s, row.page, 0, row.b, "");
    Put(s, row.page, 0, row.d, "");
}

void PlacePart1Row(TAnswer& s, const Part1Row& row, const Cell& skipA, const Cell& skipH) {
    Copy(s, row.page, 0, row.a, skipA.page, skipA.copy, skipA.line);
    Copy(s, row.page, 0, row.b, skipH.page, skipH.copy, skipH.line);
    const double b = W(s, row.page, 0, row.b);
    const double c = W(s, row.page, 0, row.c);
    Put(s, row.page, 0, row.d, WholeAmountText(b - c));
}

void ClearPart3Row(TAnswer& s, int page, int aLine) {
    for (int offset : {kP3A, kP3B, kP3D, kP3E, kP3G, kP3H}) Put(s, page, 0, aLine + offset, "");
}

void FillPart3Row(TAnswer& s, int page, int aLine, const Cell& part1A, const Cell& part1D) {
    Copy(s, page, 0, aLine + kP3A, part1A.page, part1A.copy, part1A.line);
    Copy(s, page, 0, aLine + kP3B, part1D.page, part1D.copy, part1D.line);
    double ratio = 0;
    if (W(s, page, 0, aLine + kP3B) != 0) {
        const double c = W(s, page, 0, aLine + kP3C);
        const double b = W(s, page, 0, aLine + kP3B);
        ratio = c / b;
    }
    Put(s, page, 0, aLine + kP3D, RateText(ratio));
    const double inclusion = 1 - ratio;
    Put(s, page, 0, aLine + kP3E, RateText(inclusion));
    Put(s, page, 0, aLine + kP3G, RateText(inclusion * kMaxEstateTaxRate));
    // The tax uses the applicable rate as written, to three decimals.
    const double b = W(s, page, 0, aLine + kP3B);
    const double rate = N(s, page, 0, aLine + kP3G);
    Put(s, page, 0, aLine + kP3H, WholeAmountText(b * rate));
}

}  // namespace tessel::calc

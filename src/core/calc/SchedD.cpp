#include "calc/SchedD.h"

#include "calc/CalcSupport.h"
#include "calc/ComputedLines.h"
#include "calc/TaxYear.h"

namespace tessel::calc {

namespace {
using taxyear::kMaxEstateTaxRate;
}

namespace words {
const char* const kNontaxableByPerson =
    "the part of the direct skip that the annual exclusion of its donee covers, by the donee worksheet (for a "
    "trust, only under the terms of section 2642(c)(2))";
}  // namespace words

void ClearPart1Row(TAnswer& s, const Part1Row& row, const DoneeWorksheet* donees) {
    Put(s, row.page, 0, row.a, "");
    Put(s, row.page, 0, row.b, "");
    if (donees) PutGuarded(s, row.page, 0, row.c, "");
    Put(s, row.page, 0, row.d, "");
}

void PlacePart1Row(TAnswer& s, const Part1Row& row, const LineAddress& skipA, const LineAddress& skipH,
                   const DoneeWorksheet* donees) {
    Copy(s, row.page, 0, row.a, skipA.page, skipA.copy, skipA.line);
    Copy(s, row.page, 0, row.b, skipH.page, skipH.copy, skipH.line);
    if (donees) {
        const DoneeGift* gift = donees->giftAt(skipA);
        PutGuarded(s, row.page, 0, row.c, WholeAmountText(gift ? gift->nontaxable : 0));
    }
    const double b = W(s, row.page, 0, row.b);
    const double c = W(s, row.page, 0, row.c);
    Put(s, row.page, 0, row.d, WholeAmountText(b - c));
}

void ClearPart3Row(TAnswer& s, int page, int aLine) {
    for (int offset : {kP3A, kP3B, kP3D, kP3E, kP3G, kP3H}) Put(s, page, 0, aLine + offset, "");
}

void FillPart3Row(TAnswer& s, int page, int aLine, const LineAddress& part1A, const LineAddress& part1D) {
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

void FillPart1Continuation(TAnswer& s, bool spouse, const DoneeWorksheet* ws) {
    const int rows = lines::ScheduleDPart1ContinuationRows(spouse).items;
    for (int r = 0; r < rows; ++r) ClearPart1Row(s, Part1ContinuationRow(spouse, r), ws);
    // The first six are on page 4; the page holds forty more. Skips beyond
    // the forty-sixth have no row and are left out.
    const int onPage4 = lines::ScheduleDPart1Rows(spouse).items;
    int seen = 0;
    ForEachDirectSkip(s, spouse, [&](const LineAddress& a, const LineAddress& h) {
        ++seen;
        if (seen <= onPage4) return true;
        PlacePart1Row(s, Part1ContinuationRow(spouse, seen - onPage4 - 1), a, h, ws);
        return seen - onPage4 - 1 < rows - 1;
    });
}

void FillPart3Continuation(TAnswer& s, bool spouse) {
    const lines::GstList rows = lines::ScheduleDPart3ContinuationRows(spouse);
    const int page = rows.page;
    for (int r = 0; r < rows.items; ++r) ClearPart3Row(s, page, rows.a(r));
    // Six rows on page 4 and forty on the Part 1 continuation page give at
    // most forty rows here, which is what the page holds.
    const int onPage5 = lines::ScheduleDPart3Rows(spouse).items;
    int seen = 0;
    ForEachPart1Row(s, spouse, [&](const LineAddress& a, const LineAddress& d) {
        ++seen;
        if (seen <= onPage5) return true;
        FillPart3Row(s, page, rows.a(seen - onPage5 - 1), a, d);
        return seen - onPage5 - 1 < rows.items - 1;
    });
    double columnC = 0;
    for (int r = 0; r < rows.items; ++r) columnC += W(s, page, 0, rows.C(r));
    Put(s, page, 0, lines::Continuation::ScheduleDPart3TotalC, WholeAmountText(columnC));
    double columnH = 0;
    for (int r = 0; r < rows.items; ++r) columnH += W(s, page, 0, rows.H(r));
    Put(s, page, 0, lines::Continuation::ScheduleDPart3TotalH, WholeAmountText(columnH));
}

}  // namespace tessel::calc

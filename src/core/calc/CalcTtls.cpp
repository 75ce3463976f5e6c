// CalcTtls: the Schedule A and specific exemption work totals, gathered at the
// start of the pass from the column H amounts as they stand before the page
// steps rewrite them.
#include "calc/CalcSupport.h"
#include "errors/ErrorReport.h"

namespace tessel {

namespace {

using calc::W;

struct PartLines {
    int donorFirstH;   // column H of the first page 2 donor item
    int spouseFirstH;  // column H of the first page 2 spouse item
    int itemStride;    // lines per item
    int donorPage;     // continuation pages
    int spousePage;
    int rowFirstH;  // column H of continuation row 0
};

// Totals are accumulated in place, so a failure part-way leaves them as far as
// they got; a later Part's totals keep the previous pass's values.
void sumPart(TAnswer& s, const PartLines& p, double& total, bool& donorFlag, bool& spouseFlag) {
    total = 0;
    for (int i = 0; i < 4; ++i) total += W(s, 2, 0, p.donorFirstH + p.itemStride * i);
    for (int i = 0; i < 4; ++i) total += W(s, 2, 0, p.spouseFirstH + p.itemStride * i);
    for (int copy = 0; copy < 4; ++copy) {
        for (int j = 0; j < 40; ++j) {
            const double h = W(s, p.donorPage, copy, p.rowFirstH + p.itemStride * j);
            total += h;
            if (h > 0) donorFlag = true;
        }
    }
    for (int copy = 0; copy < 4; ++copy) {
        for (int j = 0; j < 40; ++j) {
            const double h = W(s, p.spousePage, copy, p.rowFirstH + p.itemStride * j);
            total += h;
            if (h > 0) spouseFlag = true;
        }
    }
}

}  // namespace

void CalcTtls(TAnswer& s) {
    try {
        s.SchedA1Cont = s.SchedA1SCont = false;
        s.SchedA2Cont = s.SchedA2SCont = false;
        s.SchedA3Cont = s.SchedA3SCont = false;
        sumPart(s, {9, 44, 7, 6, 7, 8}, Part1Total, s.SchedA1Cont, s.SchedA1SCont);
        sumPart(s, {82, 122, 8, 8, 9, 9}, Part2Total, s.SchedA2Cont, s.SchedA2SCont);
        sumPart(s, {164, 204, 8, 10, 11, 9}, Part3Total, s.SchedA3Cont, s.SchedA3SCont);
        SpecificExemptionTotal = 0;
        for (int k = 0; k < 12; ++k) SpecificExemptionTotal += W(s, 3, 0, 5 + 5 * k);
        for (int k = 0; k < 40; ++k) {
            SpecificExemptionTotal += W(s, 12, 0, 5 + 5 * k);
            SpecificExemptionTotal += W(s, 12, 1, 5 + 5 * k);
        }
    } catch (...) {
        ReportError(25010);
    }
}

}  // namespace tessel

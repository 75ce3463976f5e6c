// CalcTtls: the Schedule A and specific exemption work totals, gathered at the
// start of the pass from the column H amounts as they stand before the page
// steps rewrite them.
#include "calc/CalcSupport.h"
#include "calc/GiftLists.h"
#include "errors/ErrorReport.h"
#include "errors/Codes.h"

namespace tessel {

namespace {

using calc::W;

// Totals are accumulated in place, so a failure part-way leaves them as far as
// they got; a later Part's totals keep the previous pass's values.
void sumPart(TAnswer& s, int part, double& total, bool& donorFlag, bool& spouseFlag) {
    total = 0;
    // Page 2's lists come first, then each person's continuation copies,
    // which also say whether the person has any amount there.
    for (const ScheduleAList& list : ScheduleALists()) {
        if (list.part != part) continue;
        for (int row = 0; row < list.rows; ++row) {
            const double h = W(s, list.page, list.copy, list.net(row));
            total += h;
            if (list.page != 2 && h > 0) (list.spouse ? spouseFlag : donorFlag) = true;
        }
    }
}

}  // namespace

void CalcTtls(TAnswer& s) {
    try {
        s.SchedA1Cont = s.SchedA1SCont = false;
        s.SchedA2Cont = s.SchedA2SCont = false;
        s.SchedA3Cont = s.SchedA3SCont = false;
        sumPart(s, 1, s.WorkTotals.Part1, s.SchedA1Cont, s.SchedA1SCont);
        sumPart(s, 2, s.WorkTotals.Part2, s.SchedA2Cont, s.SchedA2SCont);
        sumPart(s, 3, s.WorkTotals.Part3, s.SchedA3Cont, s.SchedA3SCont);
        s.WorkTotals.SpecificExemption = 0;
        const lines::PriorPeriodList& rows = lines::ScheduleBRows;
        for (int k = 0; k < rows.items; ++k) s.WorkTotals.SpecificExemption += W(s, rows.page, 0, rows.D(k));
        const lines::PriorPeriodList& more = lines::ScheduleBContinuationRows;
        for (int k = 0; k < more.items; ++k)
            for (int copy = 0; copy < lines::kScheduleBContinuationCopies; ++copy)
                s.WorkTotals.SpecificExemption += W(s, more.page, copy, more.D(k));
    } catch (...) {
        ReportError(codes::kWorkTotalsFailed);
    }
}

}  // namespace tessel

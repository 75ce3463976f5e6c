// Calc12: the totals of the Schedule B continuation page.
#include "calc/CalcSupport.h"

namespace tessel {

using calc::Put;
using calc::W;

void Calc12(TAnswer& s) {
    WorkTotals.SchBContC = 0;
    WorkTotals.SchBContD = 0;
    WorkTotals.SchBContE = 0;
    // Only the first copy of the page enters these totals.
    const lines::PriorPeriodList& rows = lines::ScheduleBContinuationRows;
    for (int k = 0; k < rows.items; ++k) {
        WorkTotals.SchBContC += W(s, rows.page, 0, rows.C(k));
        WorkTotals.SchBContD += W(s, rows.page, 0, rows.D(k));
        WorkTotals.SchBContE += W(s, rows.page, 0, rows.E(k));
    }
    namespace cont = lines::Continuation;
    Put(s, rows.page, 0, cont::ScheduleBTotalC, WholeAmountText(WorkTotals.SchBContC));
    Put(s, rows.page, 0, cont::ScheduleBTotalD, WholeAmountText(WorkTotals.SchBContD));
    Put(s, rows.page, 0, cont::ScheduleBTotalE, WholeAmountText(WorkTotals.SchBContE));
}

}  // namespace tessel

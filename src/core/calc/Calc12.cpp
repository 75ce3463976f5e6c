// Calc12: the totals of the Schedule B continuation page.
#include "calc/CalcSupport.h"

namespace tessel {

using calc::Put;
using calc::W;

void Calc12(TAnswer& s) {
    s.WorkTotals.SchBContC = 0;
    s.WorkTotals.SchBContD = 0;
    s.WorkTotals.SchBContE = 0;
    // Only the first copy of the page enters these totals.
    const lines::PriorPeriodList& rows = lines::ScheduleBContinuationRows;
    for (int k = 0; k < rows.items; ++k) {
        s.WorkTotals.SchBContC += W(s, rows.page, 0, rows.C(k));
        s.WorkTotals.SchBContD += W(s, rows.page, 0, rows.D(k));
        s.WorkTotals.SchBContE += W(s, rows.page, 0, rows.E(k));
    }
    namespace cont = lines::Continuation;
    Put(s, rows.page, 0, cont::ScheduleBTotalC, WholeAmountText(s.WorkTotals.SchBContC));
    Put(s, rows.page, 0, cont::ScheduleBTotalD, WholeAmountText(s.WorkTotals.SchBContD));
    Put(s, rows.page, 0, cont::ScheduleBTotalE, WholeAmountText(s.WorkTotals.SchBContE));
}

}  // namespace tessel

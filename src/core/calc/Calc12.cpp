// Calc12: the totals of the Schedule B continuation page.
#include "calc/CalcSupport.h"

namespace tessel {

using calc::Put;
using calc::W;

void Calc12(TAnswer& s) {
    SchBContCTotal = 0;
    SchBContDTotal = 0;
    SchBContETotal = 0;
    // Only the first copy of the page enters these totals.
    const lines::PriorPeriodList& rows = lines::ScheduleBContinuationRows;
    for (int k = 0; k < rows.items; ++k) {
        SchBContCTotal += W(s, rows.page, 0, rows.C(k));
        SchBContDTotal += W(s, rows.page, 0, rows.D(k));
        SchBContETotal += W(s, rows.page, 0, rows.E(k));
    }
    namespace cont = lines::Continuation;
    Put(s, rows.page, 0, cont::ScheduleBTotalC, WholeAmountText(SchBContCTotal));
    Put(s, rows.page, 0, cont::ScheduleBTotalD, WholeAmountText(SchBContDTotal));
    Put(s, rows.page, 0, cont::ScheduleBTotalE, WholeAmountText(SchBContETotal));
}

}  // namespace tessel

// Calc12: the totals of the Schedule B continuation page.
#include "calc/CalcSupport.h"

namespace tessel {

using calc::Put;
using calc::W;

void Calc12(TAnswer& s) {
    SchBContCTotal = 0;
    SchBContDTotal = 0;
    SchBContETotal = 0;
    for (int k = 0; k < 40; ++k) {
        SchBContCTotal += W(s, 12, 0, 4 + 5 * k);
        SchBContDTotal += W(s, 12, 0, 5 + 5 * k);
        SchBContETotal += W(s, 12, 0, 6 + 5 * k);
    }
    Put(s, 12, 0, 202, WholeAmountText(SchBContCTotal));
    Put(s, 12, 0, 203, WholeAmountText(SchBContDTotal));
    Put(s, 12, 0, 204, WholeAmountText(SchBContETotal));
}

}  // namespace tessel

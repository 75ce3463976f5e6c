// Calc15: the Schedule D, Part 3 continuation page of the donor (page 15).
#include "calc/Calc.h"
#include "calc/SchedD.h"

namespace tessel {

void Calc15(TAnswer& s) {
    calc::FillPart3Continuation(s, false);
}

}  // namespace tessel

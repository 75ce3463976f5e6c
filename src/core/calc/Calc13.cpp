// Calc13: the Schedule D, Part 1 continuation page of the donor (page 13).
#include "calc/Calc.h"
#include "calc/SchedD.h"

namespace tessel {

void Calc13(TAnswer& s) {
    calc::FillPart1Continuation(s, false);
}

}  // namespace tessel

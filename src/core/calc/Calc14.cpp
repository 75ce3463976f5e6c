// Calc14: the Schedule D, Part 1 continuation page of the spouse (page 14).
#include "calc/Calc.h"
#include "calc/SchedD.h"

namespace tessel {

void Calc14(TAnswer& s) {
    calc::FillPart1Continuation(s, true);
}

}  // namespace tessel

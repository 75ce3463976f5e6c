// Calc16: the Schedule D, Part 3 continuation page of the spouse (page 16).
#include "calc/Calc.h"
#include "calc/SchedD.h"

namespace tessel {

void Calc16(TAnswer& s) {
    calc::FillPart3Continuation(s, true);
}

}  // namespace tessel

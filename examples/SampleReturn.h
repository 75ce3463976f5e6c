// The sample return of examples/sample.rf9: what its preparer typed, line by
// line. Computed lines are left to the program, which fills them when the
// return is opened or printed.
#pragma once

#include "answers/Answers.h"

namespace tessel::examples {

// Enters the sample return's entries into a fresh store.
void FillSampleReturn(TAnswer& store);

}  // namespace tessel::examples

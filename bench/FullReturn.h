// A return with every row of every copy filled: the heaviest return the
// program can hold, for the benchmarks.
#pragma once

#include "answers/Answers.h"

namespace tessel::bench {

void FillEverything(TAnswer& store);

}  // namespace tessel::bench

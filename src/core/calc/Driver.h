// The calculation pass driver.
#pragma once

#include "answers/Answers.h"

namespace tessel {

// Runs passes of Calculate until a pass changes no answer text (at most
// maxPasses); returns the number of passes run.
int CalculateUntilStable(TAnswer& store, int maxPasses = 5);

}  // namespace tessel

// Settling a return: the one way the window's document, the CLI's commands,
// the fix loop, the spouse's return and the folder's rows run passes until
// nothing changes (tessel19-cli calc alone runs the passes it is asked for).
#pragma once

#include "answers/Answers.h"

namespace tessel {

// Most passes a settle runs; a return settles in two or three.
inline constexpr int kSettleMaxPasses = 5;

// Runs calculation passes until one changes no answer (at most maxPasses) and
// returns the number of passes run. The reports of all passes are gathered and
// handed to the caller's reporter afterwards, each distinct report (code and
// extra text) once, in the order first met: a junk entry read on every pass is
// one report for the user, not one per pass.
int SettleReturn(TAnswer& store, int maxPasses = kSettleMaxPasses);

}  // namespace tessel

// The calculation pass: its steps in a fixed order over the whole store.
#include "answers/Answers.h"
#include "calc/Calc.h"
#include "calc/Donees.h"
#include "calc/SchedD.h"

namespace tessel {

// There is no dependency tracking: the order is the schedule. Steps that
// read a result computed later in the pass see the previous pass's value,
// and a second pass brings everything up to date. Only CalcTtls, Calc1 and
// Calc2 catch their own failures; any other failure ends the pass and goes
// to the caller.
void TAnswer::Calculate() {
    UnderOverrides.clear();
    CalcTtls(*this);
    ErrFlag = false;
    for (int page = 6; page <= 11; ++page)
        for (int copy = 0; copy < 4; ++copy) CalcScheduleAContinuation(*this, page, copy);
    Calc2(*this);
    // The worksheet reads the gift lists, which are final from here on.
    std::optional<DoneeWorksheet> worksheet;
    if (DoneeWorksheetStarted(*this)) worksheet = MakeDoneeWorksheet(*this);
    const DoneeWorksheet* donees = worksheet ? &*worksheet : nullptr;
    // The Schedule D continuation pages: Part 1 (pages 13 and 14) before
    // page 4, Part 3 (pages 15 and 16) before page 5.
    calc::FillPart1Continuation(*this, false, donees);
    calc::FillPart1Continuation(*this, true, donees);
    Calc4(*this, donees);
    calc::FillPart3Continuation(*this, false);
    calc::FillPart3Continuation(*this, true);
    Calc5(*this);
    Calc12(*this);
    Calc3(*this, donees);
    Calc19(*this);
    Calc1(*this, donees);
}

}  // namespace tessel

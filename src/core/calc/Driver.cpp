// The calculation pass: its steps in a fixed order over the whole store.
#include "calc/Driver.h"

#include <string>
#include <vector>

#include "calc/Calc.h"

namespace tessel {

// There is no dependency tracking: the order is the schedule. Steps that
// read a result computed later in the pass see the previous pass's value,
// and a second pass brings everything up to date. Only CalcTtls, Calc1 and
// Calc2 catch their own failures; any other failure ends the pass and goes
// to the caller.
void TAnswer::Calculate() {
    CalcTtls(*this);
    ErrFlag = false;
    for (int page = 6; page <= 11; ++page)
        for (int copy = 0; copy < 4; ++copy) CalcScheduleAContinuation(*this, page, copy);
    Calc2(*this);
    Calc13(*this);
    Calc14(*this);
    Calc4(*this);
    Calc15(*this);
    Calc16(*this);
    Calc5(*this);
    Calc12(*this);
    Calc3(*this);
    Calc19(*this);
    Calc1(*this);
}

namespace {

using Snapshot = std::vector<std::vector<std::string>>;

void takeSnapshot(const TAnswer& store, Snapshot& snap) {
    snap.clear();
    for (int page = 0; page < kPageCount; ++page)
        for (int copy = 0; copy <= PageLastCopy[page]; ++copy) snap.push_back(store.List(page, copy).Text);
}

bool sameAsSnapshot(const TAnswer& store, const Snapshot& snap) {
    size_t i = 0;
    for (int page = 0; page < kPageCount; ++page)
        for (int copy = 0; copy <= PageLastCopy[page]; ++copy)
            if (store.List(page, copy).Text != snap[i++]) return false;
    return true;
}

}  // namespace

int CalculateUntilStable(TAnswer& store, int maxPasses) {
    int passes = 0;
    Snapshot before;
    while (passes < maxPasses) {
        takeSnapshot(store, before);
        store.Calculate();
        ++passes;
        if (sameAsSnapshot(store, before)) break;
    }
    return passes;
}

}  // namespace tessel

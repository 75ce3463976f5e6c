// Placeholder pass until the computation modules land.
#include "calc/Driver.h"

namespace tessel {

void TAnswer::Calculate() {}
int TAnswer::GetTax(double) { return 0; }

int CalculateUntilStable(TAnswer& store, int maxPasses) {
    if (maxPasses > 0) store.Calculate();
    return maxPasses > 0 ? 1 : 0;
}

}  // namespace tessel

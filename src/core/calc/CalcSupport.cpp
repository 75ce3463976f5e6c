#include "calc/CalcSupport.h"

namespace tessel {

std::string WholeAmountText(double value) {
    return TrimLeading(TrimTrailing(FormatNumber("%12.0n", value)));
}

std::string RateText(double value) {
    return FormatNumber("%5.3n", value);
}

namespace calc {

void SplitGift(TAnswer& s, int page, int copy, int markLine, int fLine, const char* unsplitG) {
    const int gLine = fLine + 1;
    const int hLine = fLine + 2;
    if (Marked(s, page, copy, markLine)) {
        // G is rounded (halves away from zero) before H is taken from it, so an
        // odd dollar goes to G.
        Put(s, page, copy, gLine, WholeAmountText(W(s, page, copy, fLine) / 2));
        const double f = W(s, page, copy, fLine);
        const double g = W(s, page, copy, gLine);
        Put(s, page, copy, hLine, WholeAmountText(f - g));
    } else {
        Put(s, page, copy, gLine, unsplitG);
        Put(s, page, copy, hLine, WholeAmountText(W(s, page, copy, fLine)));
    }
}

}  // namespace calc
}  // namespace tessel

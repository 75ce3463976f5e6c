// The Schedule A continuation pages, one copy at a time. Pages 6 and 7
// continue Part 1 (donor, spouse), 8 and 9 Part 2, 10 and 11 Part 3.
#include "calc/CalcSupport.h"

namespace tessel {

using namespace calc;

void CalcScheduleAContinuation(TAnswer& s, int page, int copy) {
    const int part = (page - 4) / 2;
    const bool spouse = page % 2 == 1;
    const lines::GiftList list = lines::ContinuationGifts(part, spouse);
    const int totalLine = lines::Continuation::ScheduleATotal(part);
    const int numberLine = lines::Continuation::PageNumber;
    const int countLine = lines::Continuation::PageCount;
    // The donor's Part 1 page leaves column G empty for a gift not split.
    const char* unsplitG = part == 1 && !spouse ? "" : "0.00";

    // Page numbering from the copies' totals: earlier copies were recomputed
    // in this pass, this one and later ones still hold the previous pass's.
    int inUse = 0;
    for (int k = 0; k < lines::Continuation::kScheduleACopies; ++k)
        if (W(s, page, k, totalLine) > 0) ++inUse;
    // A copy whose total reads zero is not in use: no number, overridden or not.
    if (W(s, page, copy, totalLine) == 0) {
        Put(s, page, copy, numberLine, "");
        Put(s, page, copy, countLine, "");
    } else {
        PutGuarded(s, page, copy, countLine, PlainDigits(inUse));
        PutGuarded(s, page, copy, numberLine, PlainDigits(copy + 1));
    }

    double sum = 0;
    for (int j = 0; j < list.items; ++j) {
        SplitGift(s, list, copy, j, unsplitG);
        sum += W(s, page, copy, list.H(j));
    }
    Put(s, page, copy, totalLine, WholeAmountText(sum));
}

}  // namespace tessel

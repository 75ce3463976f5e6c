// The Schedule A continuation pages, one copy at a time. Pages 6 and 7
// continue Part 1 (donor, spouse), 8 and 9 Part 2, 10 and 11 Part 3.
#include "calc/CalcSupport.h"
#include "calc/LineRecord.h"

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
    LineRule number(s, {page, copy, numberLine});
    number.is(RuleForm::NumberIfInUse, "this copy\xE2\x80\x99s number, when its total of column H is not zero");
    number.shows({page, copy, totalLine});
    LineRule count(s, {page, copy, countLine});
    count.is(RuleForm::CountPositive,
             "the number of copies of this page whose total of column H is more than zero, when this "
             "copy\xE2\x80\x99s total is not zero");
    count.shows({page, copy, totalLine});
    int inUse = 0;
    for (int k = 0; k < lines::Continuation::kScheduleACopies; ++k)
        if (count.whole({page, k, totalLine}) > 0) ++inUse;
    // A copy whose total reads zero is not in use: no number, overridden or not.
    if (W(s, page, copy, totalLine) == 0) {
        number.put("");
        count.put("");
    } else {
        count.putGuarded(PlainDigits(inUse));
        number.putGuarded(PlainDigits(copy + 1));
    }

    LineRule total(s, {page, copy, totalLine});
    total.is(RuleForm::Sum, "column H of every item on this page added").list();
    double sum = 0;
    for (int j = 0; j < list.items; ++j) {
        SplitGift(s, list, copy, j, unsplitG);
        sum += total.row({page, copy, list.H(j)});
    }
    total.put(WholeAmountText(sum));
}

}  // namespace tessel

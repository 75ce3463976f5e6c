// Calc2: Schedule A on page 2 — columns G and H of every item and the three
// Part totals with their continuation label.
#include "calc/CalcSupport.h"
#include "errors/ErrorReport.h"

namespace tessel {

namespace {

using namespace calc;

constexpr const char* kContinuationLabel = "Including Continuation Page(s)";

struct PartItems {
    int donorFirstA;   // column A of the first donor item
    int spouseFirstA;  // column A of the first spouse item
    int itemStride;
    int fOffset;  // column F relative to column A
    int donorFirstMark;
    int spouseFirstMark;
    int labelLine;
    int totalLine;
};

void computePart(TAnswer& s, const PartItems& p, bool continued, double total) {
    for (int i = 0; i < 4; ++i)
        SplitGift(s, 2, 0, p.donorFirstMark + i, p.donorFirstA + p.itemStride * i + p.fOffset, "0.00");
    for (int i = 0; i < 4; ++i)
        SplitGift(s, 2, 0, p.spouseFirstMark + i, p.spouseFirstA + p.itemStride * i + p.fOffset, "0.00");
    Put(s, 2, 0, p.labelLine, continued ? kContinuationLabel : "");
    // The total is the one gathered at the start of the pass, from column H
    // as it stood then.
    Put(s, 2, 0, p.totalLine, WholeAmountText(total));
}

}  // namespace

void Calc2(TAnswer& s) {
    try {
        Put(s, 2, 0, 3, "1");
        Put(s, 2, 0, 75, "1");
        Put(s, 2, 0, 157, "1");
        computePart(s, {3, 38, 7, 4, 31, 66, 73, 74}, s.SchedA1Cont || s.SchedA1SCont, Part1Total);
        computePart(s, {75, 115, 8, 5, 107, 147, 155, 156}, s.SchedA2Cont || s.SchedA2SCont, Part2Total);
        computePart(s, {157, 197, 8, 5, 189, 229, 237, 238}, s.SchedA3Cont || s.SchedA3SCont, Part3Total);
    } catch (...) {
        ReportError(29027);
        s.ErrFlag = true;
    }
}

}  // namespace tessel

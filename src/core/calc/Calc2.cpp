// Calc2: Schedule A on page 2 — columns G and H of every item and the three
// Part totals with their continuation label.
#include "calc/CalcSupport.h"
#include "calc/LineRecord.h"
#include "errors/ErrorReport.h"
#include "errors/Codes.h"

namespace tessel {

namespace {

using namespace calc;

constexpr const char* kContinuationLabel = "Including Continuation Page(s)";

void computePart(TAnswer& s, int part, bool continued, double total) {
    for (const bool spouse : {false, true}) {
        const lines::GiftList list = lines::Page2Gifts(part, spouse);
        for (int i = 0; i < list.items; ++i) SplitGift(s, list, 0, i, "0.00");
    }
    Put(s, lines::Page2::PartTotalNote[part], continued ? kContinuationLabel : "");
    // The total is the one gathered at the start of the pass, from column H
    // as it stood then.
    LineRule line(s, lines::Page2::PartTotal[part]);
    line.isMade(RuleForm::Sum, [part] {
        return "column H of Part " + std::to_string(part) +
               " added: the donor\xE2\x80\x99s and the spouse\xE2\x80\x99s items and their continuation pages";
    });
    line.list();
    if (line.recording()) {
        for (const bool spouse : {false, true}) {
            const lines::GiftList l = lines::Page2Gifts(part, spouse);
            for (int i = 0; i < l.items; ++i) line.showsRow({l.page, 0, l.H(i)});
        }
        for (const bool spouse : {false, true}) {
            const lines::GiftList l = lines::ContinuationGifts(part, spouse);
            for (int copy = 0; copy < lines::Continuation::kScheduleACopies; ++copy)
                for (int i = 0; i < l.items; ++i) line.showsRow({l.page, copy, l.H(i)});
        }
        line.rounding(total, line.inputSum());
    }
    line.put(WholeAmountText(total));
}

}  // namespace

void Calc2(TAnswer& s) {
    try {
        // The first donor item of each Part is numbered 1.
        for (int part = 1; part <= 3; ++part) {
            const lines::GiftList first = lines::Page2Gifts(part, false);
            LineRule number(s, {first.page, 0, first.a(0)});
            number.is(RuleForm::Fixed, "the first item of the donor\xE2\x80\x99s list is numbered 1");
            number.put("1");
        }
        computePart(s, 1, s.SchedA1Cont || s.SchedA1SCont, s.WorkTotals.Part1);
        computePart(s, 2, s.SchedA2Cont || s.SchedA2SCont, s.WorkTotals.Part2);
        computePart(s, 3, s.SchedA3Cont || s.SchedA3SCont, s.WorkTotals.Part3);
    } catch (...) {
        ReportError(codes::kCalcPage2Failed);
        s.ErrFlag = true;
    }
}

}  // namespace tessel

// CalcTtls: the Schedule A and specific exemption work totals, gathered at the
// start of the pass from the column H amounts as they stand before the page
// steps rewrite them.
#include "calc/CalcSupport.h"
#include "errors/ErrorReport.h"
#include "errors/Codes.h"

namespace tessel {

namespace {

using calc::W;

// Totals are accumulated in place, so a failure part-way leaves them as far as
// they got; a later Part's totals keep the previous pass's values.
void sumPart(TAnswer& s, int part, double& total, bool& donorFlag, bool& spouseFlag) {
    using lines::GiftList;
    constexpr int kCopies = lines::Continuation::kScheduleACopies;
    total = 0;
    for (const bool spouse : {false, true}) {
        const GiftList items = lines::Page2Gifts(part, spouse);
        for (int i = 0; i < items.items; ++i) total += W(s, items.page, 0, items.H(i));
    }
    // A person's continuation copies, which also say whether the person has
    // any amount there.
    const auto addContinued = [&](bool spouse, bool& flag) {
        const GiftList rows = lines::ContinuationGifts(part, spouse);
        for (int copy = 0; copy < kCopies; ++copy) {
            for (int j = 0; j < rows.items; ++j) {
                const double h = W(s, rows.page, copy, rows.H(j));
                total += h;
                if (h > 0) flag = true;
            }
        }
    };
    addContinued(false, donorFlag);
    addContinued(true, spouseFlag);
}

}  // namespace

void CalcTtls(TAnswer& s) {
    try {
        s.SchedA1Cont = s.SchedA1SCont = false;
        s.SchedA2Cont = s.SchedA2SCont = false;
        s.SchedA3Cont = s.SchedA3SCont = false;
        sumPart(s, 1, s.WorkTotals.Part1, s.SchedA1Cont, s.SchedA1SCont);
        sumPart(s, 2, s.WorkTotals.Part2, s.SchedA2Cont, s.SchedA2SCont);
        sumPart(s, 3, s.WorkTotals.Part3, s.SchedA3Cont, s.SchedA3SCont);
        s.WorkTotals.SpecificExemption = 0;
        const lines::PriorPeriodList& rows = lines::ScheduleBRows;
        for (int k = 0; k < rows.items; ++k) s.WorkTotals.SpecificExemption += W(s, rows.page, 0, rows.D(k));
        const lines::PriorPeriodList& more = lines::ScheduleBContinuationRows;
        for (int k = 0; k < more.items; ++k)
            for (int copy = 0; copy < lines::kScheduleBContinuationCopies; ++copy)
                s.WorkTotals.SpecificExemption += W(s, more.page, copy, more.D(k));
    } catch (...) {
        ReportError(codes::kWorkTotalsFailed);
    }
}

}  // namespace tessel

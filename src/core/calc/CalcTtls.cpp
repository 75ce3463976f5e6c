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
    const GiftList donor = lines::Page2Gifts(part, false);
    for (int i = 0; i < donor.items; ++i) total += W(s, donor.page, 0, donor.H(i));
    const GiftList spouse = lines::Page2Gifts(part, true);
    for (int i = 0; i < spouse.items; ++i) total += W(s, spouse.page, 0, spouse.H(i));
    const GiftList donorCont = lines::ContinuationGifts(part, false);
    for (int copy = 0; copy < kCopies; ++copy) {
        for (int j = 0; j < donorCont.items; ++j) {
            const double h = W(s, donorCont.page, copy, donorCont.H(j));
            total += h;
            if (h > 0) donorFlag = true;
        }
    }
    const GiftList spouseCont = lines::ContinuationGifts(part, true);
    for (int copy = 0; copy < kCopies; ++copy) {
        for (int j = 0; j < spouseCont.items; ++j) {
            const double h = W(s, spouseCont.page, copy, spouseCont.H(j));
            total += h;
            if (h > 0) spouseFlag = true;
        }
    }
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

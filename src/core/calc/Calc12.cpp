// Calc12: the totals of the Schedule B continuation page.
#include "calc/CalcSupport.h"
#include "calc/LineRecord.h"

namespace tessel {

// Adds columns C, D and E over every prior-period row of copy 0 of the continuation page. The
// totals go into WorkTotals and onto the page's three total lines.
void Calc12(TAnswer& s) {
    namespace cont = lines::Continuation;
    const lines::PriorPeriodList& rows = lines::ScheduleBContinuationRows;
    calc::LineRule totalC(s, {rows.page, 0, cont::ScheduleBTotalC});
    calc::LineRule totalD(s, {rows.page, 0, cont::ScheduleBTotalD});
    calc::LineRule totalE(s, {rows.page, 0, cont::ScheduleBTotalE});
    for (calc::LineRule* total : {&totalC, &totalD, &totalE}) {
        // The column letter, used only in the rule's words, is chosen by which of the three rules
        // the pointer addresses.
        const char column = total == &totalC ? 'C' : total == &totalD ? 'D' : 'E';
        total->isMade(RuleForm::Sum, [column] {
            return std::string("column ") + column + " of every prior period on this page added";
        });
        total->list();
    }
    // The totals are reset before adding, so a repeated pass does not add onto the previous pass's
    // sums.
    s.WorkTotals.SchBContC = 0;
    s.WorkTotals.SchBContD = 0;
    s.WorkTotals.SchBContE = 0;
    // Only the first copy of the page enters these totals.
    for (int k = 0; k < rows.items; ++k) {
        s.WorkTotals.SchBContC += totalC.row({rows.page, 0, rows.C(k)});
        s.WorkTotals.SchBContD += totalD.row({rows.page, 0, rows.D(k)});
        s.WorkTotals.SchBContE += totalE.row({rows.page, 0, rows.E(k)});
    }
    totalC.put(WholeAmountText(s.WorkTotals.SchBContC));
    totalD.put(WholeAmountText(s.WorkTotals.SchBContD));
    totalE.put(WholeAmountText(s.WorkTotals.SchBContE));
}

}  // namespace tessel

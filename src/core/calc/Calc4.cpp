// Calc4: Schedule D, Part 1 on page 4 (the first six direct skips of each
// person) and Schedule C.
#include "calc/CalcSupport.h"
#include "calc/ComputedLines.h"
#include "calc/LineRecord.h"
#include "calc/SchedD.h"
#include "calc/TaxYear.h"

namespace tessel {

namespace {

using namespace calc;

// The rules' words, where a line's figure is code.
namespace words {
const char* const kScheduleCLine1 = "the %s basic exclusion amount";
const char* const kScheduleCLine5 = "applicable credit on the amount in line 4 (Table for Computing Gift Tax)";
}  // namespace words

void fillPage4Rows(TAnswer& s, bool spouse, const DoneeWorksheet* donees) {
    const int rows = lines::ScheduleDPart1Rows(spouse).items;
    for (int k = 0; k < rows; ++k) ClearPart1Row(s, Page4Row(spouse, k), donees);
    int placed = 0;
    ForEachDirectSkip(s, spouse, [&](const LineAddress& a, const LineAddress& h) {
        PlacePart1Row(s, Page4Row(spouse, placed), a, h, donees);
        return ++placed < rows;
    });
}

}  // namespace

void Calc4(TAnswer& s, const DoneeWorksheet* donees) {
    fillPage4Rows(s, false, donees);
    fillPage4Rows(s, true, donees);

    using namespace lines::Page4;
    LineRule line1(s, ScheduleCLine1);
    line1.isMade(RuleForm::Fixed, [] { return Filled(words::kScheduleCLine1, {std::to_string(taxyear::kYear)}); });
    line1.putGuarded(WholeAmountText(taxyear::kBasicExclusion));
    {
        const lines::DsueList& dsue = lines::ScheduleCRows;
        LineRule total(s, ScheduleCTotalE);
        total.is(RuleForm::Sum, "column E of Parts 1 and 2 added").list();
        double columnE = 0;
        for (int r = 0; r < dsue.items; ++r) columnE += total.row({dsue.page, 0, dsue.E(r)});
        total.put(WholeAmountText(columnE));
    }
    EvaluateLine(s, ScheduleCLine2);
    // Line 4 of the 2019 form adds lines 1, 2 and 3; line 3 is the Restored
    // Exclusion Amount the user enters. Empty, it changes nothing.
    EvaluateLine(s, ScheduleCLine4);
    LineRule line5(s, ScheduleCLine5);
    line5.is(RuleForm::Tax, words::kScheduleCLine5);
    line5.putGuardedRule([&] { return PlainDigits(TaxOn(line5, line5.whole(ScheduleCLine4))); });
}

}  // namespace tessel

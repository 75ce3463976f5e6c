// Calc5: Schedule D on page 5 — the first six Part 3 rows of each person,
// the Part 3 totals and the Part 2 exemption reconciliation.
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
const char* const kGstLine1 = "the %s GST exemption";
const char* const kGstLine4 = "the total of Part 3, column C, but not more than line 3";
}  // namespace words

// The note is written on Part3Note only when either person's continuation page carries a column C
// total above zero. Otherwise it is emptied.
constexpr const char* kContinuationNote = "Including continuation pages ...";

// The row's first address: Part 3 columns are reached by adding kP3C or kP3H to it.
int rowA(bool spouse, int r) {
    return lines::ScheduleDPart3Rows(spouse).a(r);
}

// The donor's row count is used for the spouse's list as well.
constexpr int kRows = lines::ScheduleDPart3Rows(false).items;

void fillPage5Rows(TAnswer& s, bool spouse) {
    int placed = 0;
    // The callback returns false once kRows rows are placed, which stops the walk. Any Part 1 rows
    // beyond that are not placed on this page.
    ForEachPart1Row(s, spouse, [&](const LineAddress& a, const LineAddress& d) {
        FillPart3Row(s, lines::Page5::kPage, rowA(spouse, placed), a, d);
        return ++placed < kRows;
    });
}

}  // namespace

void Calc5(TAnswer& s) {
    using namespace lines::Page5;
    namespace cont = lines::Continuation;
    // Both persons' rows are cleared before placing. Rows filled on an earlier pass are then
    // emptied when fewer are placed now.
    for (int r = 0; r < kRows; ++r) ClearPart3Row(s, kPage, rowA(false, r));
    for (int r = 0; r < kRows; ++r) ClearPart3Row(s, kPage, rowA(true, r));
    fillPage5Rows(s, false);
    fillPage5Rows(s, true);

    const int donorPage = cont::ScheduleDPart3Page(false);
    const int spousePage = cont::ScheduleDPart3Page(true);
    const double donorContinuedC = W(s, donorPage, 0, cont::ScheduleDPart3TotalC);
    const double spouseContinuedC = W(s, spousePage, 0, cont::ScheduleDPart3TotalC);
    Put(s, Part3Note, donorContinuedC + spouseContinuedC > 0 ? kContinuationNote : "");

    // A Part 3 column's total: the donor's rows, the spouse's rows, then what
    // their continuation pages carry in `continuedTotal`.
    const auto part3Total = [&](LineRule& line, int column, int continuedTotal) {
        line.isMade(RuleForm::Sum, [column] {
            return std::string("column ") + (column == kP3C ? "C" : "H") +
                   " of the rows of both persons added, with the totals of the continuation pages";
        });
        line.list();
        double total = 0;
        for (const bool spouse : {false, true})
            for (int r = 0; r < kRows; ++r) total += line.row({kPage, 0, rowA(spouse, r) + column});
        // The continuation totals are read through the rule, so they are recorded as inputs
        // alongside the page rows.
        total += line.whole({donorPage, 0, continuedTotal});
        total += line.whole({spousePage, 0, continuedTotal});
        return total;
    };
    LineRule totalC(s, Part3TotalC);
    const double columnC = part3Total(totalC, kP3C, cont::ScheduleDPart3TotalC);
    totalC.put(WholeAmountText(columnC));
    LineRule totalH(s, Part3TotalH);
    totalH.put(WholeAmountText(part3Total(totalH, kP3H, cont::ScheduleDPart3TotalH)));

    // Part 2: the exemption claimed is what Part 3 allocates, capped at what
    // is available; nothing is floored at zero.
    LineRule line1(s, Part2Line1);
    line1.isMade(RuleForm::Fixed, [] { return Filled(words::kGstLine1, {std::to_string(taxyear::kYear)}); });
    line1.putGuarded(WholeAmountText(taxyear::kGstExemption));
    const double available = *EvaluateLine(s, Part2Line3);
    LineRule line4(s, Part2Line4);
    line4.is(RuleForm::AtMost, words::kGstLine4);
    line4.shows(Part3TotalC);
    line4.shows(Part2Line3);
    // Example: a column C total of 3,000,000 against 2,000,000 available writes 2,000,000. When
    // column C is not more, its text is copied exactly as written.
    if (available < columnC) {
        line4.because([&] {
            ExplainReason r{ReasonKind::Cap, "The amount, " + DollarText(columnC) + ", is more than " +
                                                 ShortLineName(AddressOf(Part2Line3)) + " (" +
                                                 DollarText(available) + "), so it is cut to that."};
            r.amount = columnC;
            r.limit = available;
            return r;
        });
        line4.put(WholeAmountText(available));
    } else {
        line4.put(TextOf(s, Part3TotalC));
    }
    EvaluateLine(s, Part2Line7);
    EvaluateLine(s, Part2Line8);
}

}  // namespace tessel

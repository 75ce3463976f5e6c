// Calc1: Form 709 page 1 — the number of donees and the tax computation. It
// is the last step of the pass, so it reads the finished schedules.
#include <unordered_set>

#include "answers/CaseFold.h"
#include "calc/CalcSupport.h"
#include "calc/ComputedLines.h"
#include "calc/Donees.h"
#include "calc/TaxYear.h"
#include "errors/Codes.h"
#include "errors/ErrorReport.h"

namespace tessel {

namespace {

using namespace calc;

int countDonees(const TAnswer& s) {
    return static_cast<int>(DistinctDoneeTexts(s).size());
}

void taxComputation(TAnswer& s) {
    using namespace lines::Page1;
    EvaluateLine(s, Part2Line1);
    EvaluateLine(s, Part2Line2);
    EvaluateLine(s, Part2Line3);
    // Lines 4 and 5 hold the tax in plain digits.
    Put(s, Part2Line4, PlainDigits(GetTax(W(s, Part2Line3))));
    Put(s, Part2Line5, PlainDigits(GetTax(W(s, Part2Line2))));
    EvaluateLine(s, Part2Line6);
    PutGuardedRule(s, Part2Line7, [&] {
        // Schedule C's applicable credit, or that of the basic exclusion alone.
        if (W(s, lines::Page4::ScheduleCLine5) <= 0) return WholeAmountText(taxyear::kBasicCredit);
        return TextOf(s, lines::Page4::ScheduleCLine5);
    });
    EvaluateLine(s, Part2Line8);
    EvaluateLine(s, Part2Line9);
    PutGuarded(s, Part2Line10, WholeAmountText(taxyear::kSpecificExemptionShare * s.WorkTotals.SpecificExemption));
    for (const At line : {Part2Line11, Part2Line12, Part2Line14, Part2Line15, Part2Line16, Part2Line17,
                          Part2Line19, Part2Line20})
        EvaluateLine(s, line);
}

}  // namespace

namespace calc::words {
const char* const kTaxOnLine3 = "tax on the amount on line 3 (Table for Computing Gift Tax)";
const char* const kTaxOnLine2 = "tax on the amount on line 2 (Table for Computing Gift Tax)";
const char* const kCreditDefault =
    "the applicable credit on the %s basic exclusion of %s, as Schedule C, line 5 is not more than zero";
const char* const kCreditFromScheduleC = "the amount from Schedule C, line 5";
const char* const kSpecificExemption =
    "%s of the specific exemption of prior periods (Schedule B, column D, and its continuation pages 1 and 2)";
const char* const kDonees =
    "the number of different donees on Schedule A (items with an item number and a donee, letter case aside)";
const char* const kDoneesByPerson =
    "the persons of the donee worksheet: the individual donees, the holders of withdrawal powers that are "
    "claimed, and each trust whose beneficiaries take no exclusion";
}  // namespace calc::words

namespace calc {

std::vector<LineAddress> DistinctDoneeTexts(const TAnswer& s) {
    std::vector<LineAddress> out;
    std::unordered_set<std::string> seen;
    const auto add = [&](const lines::GiftList& list, int copies) {
        for (int copy = 0; copy < copies; ++copy)
            for (int i = 0; i < list.items; ++i)
                if (NonEmpty(s, list.page, copy, list.a(i)) && NonEmpty(s, list.page, copy, list.B(i)) &&
                    seen.insert(FoldCase(s.Text(list.page, copy, list.B(i)))).second)
                    out.push_back({list.page, copy, list.B(i)});
    };
    for (int part = 1; part <= 3; ++part) {
        add(lines::Page2Gifts(part, false), 1);
        add(lines::Page2Gifts(part, true), 1);
        add(lines::ContinuationGifts(part, false), lines::Continuation::kScheduleACopies);
        add(lines::ContinuationGifts(part, true), lines::Continuation::kScheduleACopies);
    }
    return out;
}

}  // namespace calc

void Calc1(TAnswer& s, const DoneeWorksheet* worksheet) {
    try {
        // The donee worksheet counts persons; without it, distinct texts.
        const int donees = worksheet ? worksheet->line10 : countDonees(s);
        PutGuarded(s, lines::Page1::TotalDonees, PlainDigits(donees));
        taxComputation(s);
    } catch (...) {
        ReportError(codes::kCalcPage1Failed);
        s.ErrFlag = true;
    }
}

}  // namespace tessel

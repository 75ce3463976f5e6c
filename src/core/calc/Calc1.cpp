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

// Distinct donees, letter case aside. Only an item with an item number
// counts; the description must match exactly otherwise.
class DoneeList {
public:
    void addItem(const TAnswer& s, const lines::GiftList& list, int copy, int i) {
        if (NonEmpty(s, list.page, copy, list.a(i)) && NonEmpty(s, list.page, copy, list.B(i)))
            folded_.insert(FoldCase(s.Text(list.page, copy, list.B(i))));
    }
    void addList(const TAnswer& s, const lines::GiftList& list, int copies) {
        for (int copy = 0; copy < copies; ++copy)
            for (int i = 0; i < list.items; ++i) addItem(s, list, copy, i);
    }
    int count() const { return static_cast<int>(folded_.size()); }

private:
    std::unordered_set<std::string> folded_;
};

// Every Schedule A list in the order of the form: page 2's donor and spouse
// items of a Part, then its continuation pages, donor first.
int countDonees(const TAnswer& s) {
    DoneeList list;
    for (int part = 1; part <= 3; ++part) {
        list.addList(s, lines::Page2Gifts(part, false), 1);
        list.addList(s, lines::Page2Gifts(part, true), 1);
        list.addList(s, lines::ContinuationGifts(part, false), lines::Continuation::kScheduleACopies);
        list.addList(s, lines::ContinuationGifts(part, true), lines::Continuation::kScheduleACopies);
    }
    return list.count();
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

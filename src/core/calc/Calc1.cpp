// Calc1: Form 709 page 1 — the number of donees and the tax computation. It
// is the last step of the pass, so it reads the finished schedules.
#include <unordered_set>

#include "answers/CaseFold.h"
#include "calc/CalcSupport.h"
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

// The larger of zero and a balance.
double notBelowZero(double value) {
    return value < 0 ? 0 : value;
}

void taxComputation(TAnswer& s) {
    using namespace lines::Page1;
    Copy(s, Part2Line1, lines::Page3::Part4Line11);
    Copy(s, Part2Line2, lines::Page3::ScheduleBLine3);
    {
        const double line1 = W(s, Part2Line1);
        const double line2 = W(s, Part2Line2);
        Put(s, Part2Line3, WholeAmountText(line1 + line2));
    }
    // Lines 4 and 5 hold the tax in plain digits.
    Put(s, Part2Line4, PlainDigits(GetTax(W(s, Part2Line3))));
    Put(s, Part2Line5, PlainDigits(GetTax(W(s, Part2Line2))));
    {
        const double line4 = W(s, Part2Line4);
        const double line5 = W(s, Part2Line5);
        Put(s, Part2Line6, WholeAmountText(line4 - line5));
    }
    PutGuardedRule(s, Part2Line7, [&] {
        // Schedule C's applicable credit, or that of the basic exclusion alone.
        if (W(s, lines::Page4::ScheduleCLine5) <= 0) return WholeAmountText(taxyear::kBasicCredit);
        return TextOf(s, lines::Page4::ScheduleCLine5);
    });
    Copy(s, Part2Line8, lines::Page3::ScheduleBLine1C);
    {
        const double line7 = W(s, Part2Line7);
        const double line8 = W(s, Part2Line8);
        Put(s, Part2Line9, WholeAmountText(notBelowZero(line7 - line8)));
    }
    PutGuarded(s, Part2Line10, WholeAmountText(taxyear::kSpecificExemptionCreditShare * s.WorkTotals.SpecificExemption));
    {
        const double line9 = W(s, Part2Line9);
        const double line10 = W(s, Part2Line10);
        Put(s, Part2Line11, WholeAmountText(notBelowZero(line9 - line10)));
    }
    {
        // Line 12 is kept in the general float format: digits only, no separators.
        const double line6 = W(s, Part2Line6);
        const double line11 = W(s, Part2Line11);
        Put(s, Part2Line12, FloatToGeneral(Smaller(line6, line11)));
    }
    {
        const double line12 = W(s, Part2Line12);
        const double line13 = W(s, Part2Line13);
        Put(s, Part2Line14, WholeAmountText(line12 + line13));
    }
    {
        const double line6 = W(s, Part2Line6);
        const double line14 = W(s, Part2Line14);
        Put(s, Part2Line15, WholeAmountText(notBelowZero(line6 - line14)));
    }
    Copy(s, Part2Line16, lines::Page5::Part3TotalH);
    {
        const double line15 = W(s, Part2Line15);
        const double line16 = W(s, Part2Line16);
        Put(s, Part2Line17, WholeAmountText(line15 + line16));
    }
    // Balance due or refund; each is read afresh for the comparison and for
    // the difference.
    const double prepaid = W(s, Part2Line18);
    const double totalTax = W(s, Part2Line17);
    if (prepaid >= totalTax) {
        const double p = W(s, Part2Line18);
        const double t = W(s, Part2Line17);
        Put(s, Part2Line20, WholeAmountText(p - t));
        Put(s, Part2Line19, "");
    } else {
        const double t = W(s, Part2Line17);
        const double p = W(s, Part2Line18);
        Put(s, Part2Line19, WholeAmountText(t - p));
        Put(s, Part2Line20, "");
    }
}

}  // namespace

void Calc1(TAnswer& s) {
    try {
        const int donees = countDonees(s);
        PutGuarded(s, lines::Page1::TotalDonees, PlainDigits(donees));
        taxComputation(s);
    } catch (...) {
        ReportError(codes::kCalcPage1Failed);
        s.ErrFlag = true;
    }
}

}  // namespace tessel

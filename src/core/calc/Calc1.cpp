// Calc1: Form 709 page 1 — the number of donees and the tax computation. It
// is the last step of the pass, so it reads the finished schedules.
#include <unordered_set>

#include "calc/CalcSupport.h"
#include "calc/CaseFold.h"
#include "errors/ErrorReport.h"

namespace tessel {

namespace {

using namespace calc;

// The applicable credit on the 2019 basic exclusion of 11,400,000.
constexpr double kDefaultApplicableCredit = 4505800;

// Distinct donees, letter case aside. Only an item with an item number
// counts; the description must match exactly otherwise.
class DoneeList {
public:
    void addItem(const TAnswer& s, int page, int copy, int aLine) {
        if (NonEmpty(s, page, copy, aLine) && NonEmpty(s, page, copy, aLine + 1))
            folded_.insert(FoldCase(s.Text(page, copy, aLine + 1)));
    }
    int count() const { return static_cast<int>(folded_.size()); }

private:
    std::unordered_set<std::string> folded_;
};

int countDonees(const TAnswer& s) {
    DoneeList list;
    auto pageItems = [&](int firstA, int stride) {
        for (int i = 0; i < 4; ++i) list.addItem(s, 2, 0, firstA + stride * i);
    };
    auto continuationRows = [&](int donorPage, int spousePage, int stride) {
        for (int page : {donorPage, spousePage})
            for (int copy = 0; copy < 4; ++copy)
                for (int j = 0; j < 40; ++j) list.addItem(s, page, copy, 2 + stride * j);
    };
    pageItems(3, 7);
    pageItems(38, 7);
    continuationRows(6, 7, 7);
    pageItems(75, 8);
    pageItems(115, 8);
    continuationRows(8, 9, 8);
    pageItems(157, 8);
    pageItems(197, 8);
    continuationRows(10, 11, 8);
    return list.count();
}

// The larger of zero and a balance.
double notBelowZero(double value) {
    return value < 0 ? 0 : value;
}

void taxComputation(TAnswer& s) {
    Copy(s, 1, 0, 27, 3, 0, 90);
    Copy(s, 1, 0, 28, 3, 0, 77);
    {
        const double line1 = W(s, 1, 0, 27);
        const double line2 = W(s, 1, 0, 28);
        Put(s, 1, 0, 29, WholeAmountText(line1 + line2));
    }
    // Lines 4 and 5 hold the tax in plain digits.
    Put(s, 1, 0, 30, PlainDigits(s.GetTax(W(s, 1, 0, 29))));
    Put(s, 1, 0, 31, PlainDigits(s.GetTax(W(s, 1, 0, 28))));
    {
        const double line4 = W(s, 1, 0, 30);
        const double line5 = W(s, 1, 0, 31);
        Put(s, 1, 0, 32, WholeAmountText(line4 - line5));
    }
    if (!s.OvRide(1, 0, 33)) {
        // Schedule C's applicable credit, or that of the basic exclusion alone.
        if (W(s, 4, 0, 113) <= 0)
            Put(s, 1, 0, 33, WholeAmountText(kDefaultApplicableCredit));
        else
            Copy(s, 1, 0, 33, 4, 0, 113);
    }
    Copy(s, 1, 0, 34, 3, 0, 73);
    {
        const double line7 = W(s, 1, 0, 33);
        const double line8 = W(s, 1, 0, 34);
        Put(s, 1, 0, 35, WholeAmountText(notBelowZero(line7 - line8)));
    }
    PutGuarded(s, 1, 0, 36, WholeAmountText(0.2 * SpecificExemptionTotal));
    {
        const double line9 = W(s, 1, 0, 35);
        const double line10 = W(s, 1, 0, 36);
        Put(s, 1, 0, 37, WholeAmountText(notBelowZero(line9 - line10)));
    }
    {
        // Line 12 is kept in the general float format: digits only, no separators.
        const double line6 = W(s, 1, 0, 32);
        const double line11 = W(s, 1, 0, 37);
        Put(s, 1, 0, 38, FloatToGeneral(Smaller(line6, line11)));
    }
    {
        const double line12 = W(s, 1, 0, 38);
        const double line13 = W(s, 1, 0, 39);
        Put(s, 1, 0, 40, WholeAmountText(line12 + line13));
    }
    {
        const double line6 = W(s, 1, 0, 32);
        const double line14 = W(s, 1, 0, 40);
        Put(s, 1, 0, 41, WholeAmountText(notBelowZero(line6 - line14)));
    }
    Copy(s, 1, 0, 42, 5, 0, 144);
    {
        const double line15 = W(s, 1, 0, 41);
        const double line16 = W(s, 1, 0, 42);
        Put(s, 1, 0, 43, WholeAmountText(line15 + line16));
    }
    // Balance due or refund; each is read afresh for the comparison and for
    // the difference.
    const double prepaid = W(s, 1, 0, 44);
    const double totalTax = W(s, 1, 0, 43);
    if (prepaid >= totalTax) {
        const double p = W(s, 1, 0, 44);
        const double t = W(s, 1, 0, 43);
        Put(s, 1, 0, 46, WholeAmountText(p - t));
        Put(s, 1, 0, 45, "");
    } else {
        const double t = W(s, 1, 0, 43);
        const double p = W(s, 1, 0, 44);
        Put(s, 1, 0, 45, WholeAmountText(t - p));
        Put(s, 1, 0, 46, "");
    }
}

}  // namespace

void Calc1(TAnswer& s) {
    try {
        const int donees = countDonees(s);
        PutGuarded(s, 1, 0, 10, PlainDigits(donees));
        taxComputation(s);
    } catch (...) {
        ReportError(29017);
        s.ErrFlag = true;
    }
}

}  // namespace tessel

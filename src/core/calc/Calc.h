// The steps of the calculation pass, its program-wide work totals and the
// text helpers the steps write computed lines with.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "answers/Answers.h"

namespace tessel {

// Work totals. They live for the whole run: each is set to zero by the step
// that gathers it, just before its own summation, and otherwise keeps its value
// from one pass to the next (also when another return is opened), which is
// what gives the pass its documented one-pass lags.
extern double Part1Total;
extern double Part2Total;
extern double Part3Total;
extern double SpecificExemptionTotal;
extern double SchBContCTotal;
extern double SchBContDTotal;
extern double SchBContETotal;
extern double PriorCreditTotal;
extern double PriorGiftsTotal;

// Puts every work total back to zero, as at program start (tests only).
void ResetCalcWorkTotalsForTesting();

// Keeps the work totals while it lives and puts them back when it ends, so
// that passes over another store (the review's copy of a return without its
// overrides) leave the return's next pass the totals of its own last pass.
class KeepCalcWorkTotals {
public:
    static constexpr size_t kCount = 9;  // the work totals above
    KeepCalcWorkTotals();
    ~KeepCalcWorkTotals();
    KeepCalcWorkTotals(const KeepCalcWorkTotals&) = delete;
    KeepCalcWorkTotals& operator=(const KeepCalcWorkTotals&) = delete;

private:
    std::array<double, kCount> saved_;
};

// The 2019 gift tax rate table: lower bound, upper bound, tax on the lower
// bound, rate on the excess.
extern const std::array<std::array<double, 4>, 12> GiftTaxTable;

// An amount as whole-dollar text with thousands separators ('1,234,568').
std::string WholeAmountText(double value);
// A rate with three decimals, minimum width five, not trimmed ('0.500').
std::string RateText(double value);

// The steps, in the order the pass runs them: see TAnswer::Calculate.
void CalcTtls(TAnswer& store);
void Calc1(TAnswer& store);
void Calc2(TAnswer& store);
void Calc3(TAnswer& store);
void Calc4(TAnswer& store);
void Calc5(TAnswer& store);
void Calc6(TAnswer& store, int copy);
void Calc7(TAnswer& store, int copy);
void Calc8(TAnswer& store, int copy);
void Calc9(TAnswer& store, int copy);
void Calc10(TAnswer& store, int copy);
void Calc11(TAnswer& store, int copy);
void Calc12(TAnswer& store);
void Calc13(TAnswer& store);
void Calc14(TAnswer& store);
void Calc15(TAnswer& store);
void Calc16(TAnswer& store);
void Calc19(TAnswer& store);

// The basic exclusion amount of a prior period ('1998', '3/1977') as plain
// digits, or the empty text when the period has none.
std::string BasicExclusionForPeriod(std::string_view period);

}  // namespace tessel

// The steps of the calculation pass, its program-wide work totals and the
// text helpers the steps write computed lines with.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "answers/Answers.h"

namespace tessel {

// The calculation's work totals, gathered by one step and read by a later
// one. They live for the whole run: each is set to zero by the step that
// gathers it, just before its own summation, and otherwise keeps its value
// from one pass to the next (also when another return is opened). That is
// what gives the pass its one-pass lags: a step that runs before the one that
// gathers a total reads the previous pass's value, and a second pass (see
// SettleReturn) brings everything up to date.
struct CalcWorkTotals {
    // Schedule A, column H of each Part, spouse's lists and continuation
    // pages included (CalcTtls, at the start of the pass).
    double Part1 = 0;
    double Part2 = 0;
    double Part3 = 0;
    // Schedule B column D, page 3 and both copies of page 12 (CalcTtls).
    double SpecificExemption = 0;
    // Columns C, D and E of the Schedule B continuation page (Calc12).
    double SchBContC = 0;
    double SchBContD = 0;
    double SchBContE = 0;
    // The worksheet: its column N total and its column B total (Calc19).
    double PriorCredit = 0;
    double PriorGifts = 0;
};
extern CalcWorkTotals WorkTotals;

// Keeps the work totals while it lives and puts them back when it ends, so
// that passes over another store (the review's copy of a return without its
// overrides) leave the return's next pass the totals of its own last pass.
class KeepCalcWorkTotals {
public:
    KeepCalcWorkTotals() : saved_(WorkTotals) {}
    ~KeepCalcWorkTotals() { WorkTotals = saved_; }
    KeepCalcWorkTotals(const KeepCalcWorkTotals&) = delete;
    KeepCalcWorkTotals& operator=(const KeepCalcWorkTotals&) = delete;

private:
    CalcWorkTotals saved_;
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
// Pages 6 to 11 (one step per page, run for each of its copies).
void CalcScheduleAContinuation(TAnswer& store, int page, int copy);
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

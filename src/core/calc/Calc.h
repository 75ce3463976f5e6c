// The steps of the calculation pass and the
// text helpers the steps write computed lines with.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "answers/Answers.h"

namespace tessel {

struct DoneeWorksheet;

// The gift tax on an amount, by the rate table of the tax year
// (taxyear::kGiftTaxTable); -1 after a failure, which is reported (18040).
int GetTax(double TaxableEstate);
// The row of the rate table an amount is taxed by: the first whose upper bound
// is at or above it, the last for every amount above that.
const std::array<double, 4>& GiftTaxRow(double amount);

// An amount as whole-dollar text with thousands separators ('1,234,568').
std::string WholeAmountText(double value);
// A rate with three decimals, minimum width five, not trimmed ('0.500').
std::string RateText(double value);

// The year's figures as the words around a line name them: an amount in
// dollars ("$30,000"), a share as a percentage ("20%") and as a decimal
// ("0.20").
std::string DollarText(double value);
std::string PercentText(double share);
std::string DecimalShareText(double share);

// The steps, in the order the pass runs them: see TAnswer::Calculate.
// `donees` is the donee worksheet of a return that uses it (null otherwise),
// made once per pass after Calc2: nothing later in the pass changes what it
// reads.
void CalcTtls(TAnswer& store);
void Calc1(TAnswer& store, const DoneeWorksheet* donees);
void Calc2(TAnswer& store);
void Calc3(TAnswer& store, const DoneeWorksheet* donees);
void Calc4(TAnswer& store, const DoneeWorksheet* donees);
void Calc5(TAnswer& store);
// Pages 6 to 11 (one step per page, run for each of its copies).
void CalcScheduleAContinuation(TAnswer& store, int page, int copy);
void Calc12(TAnswer& store);
void Calc19(TAnswer& store);

// The basic exclusion amount of a prior period ('1998', '3/1977') as plain
// digits, or the empty text when the period has none.
std::string BasicExclusionForPeriod(std::string_view period);

}  // namespace tessel

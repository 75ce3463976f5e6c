// The figures of tax year 2019 that the calculation and the review use. A
// return for another year changes them here and nowhere else (the prior-period
// basic exclusions of the Schedule B worksheet are history, not this year's
// figures, and stay with the worksheet).
#pragma once

#include <array>

namespace tessel::taxyear {

inline constexpr int kYear = 2019;

// The basic exclusion amount, the default of Schedule C line 1.
inline constexpr double kBasicExclusion = 11400000;
// The credit on the basic exclusion (GetTax of it), the default of page 1,
// Part 2, line 7.
inline constexpr double kBasicCredit = 4505800;
// The GST exemption, the default of Schedule D, Part 2, line 1.
inline constexpr double kGstExemption = 11400000;
// The annual exclusion per donee (Schedule A, Part 4, line 2), and for gifts
// to a spouse who is not a U.S. citizen (the review's limit).
inline constexpr double kAnnualExclusion = 15000;
inline constexpr double kNonCitizenSpouseExclusion = 155000;

// Page 1, Part 2, line 10 takes this share of the specific exemption allowed
// for gifts after September 8, 1976, and before 1977.
inline constexpr double kSpecificExemptionShare = 0.2;
// The maximum estate tax rate (Schedule D, Part 3, column F).
inline constexpr double kMaxEstateTaxRate = 0.40;

// Schedule B: the part of the specific exemption above which line 2 takes the
// excess, and the prior gifts above which line 1 column C takes the credit the
// worksheet recomputed.
inline constexpr double kSpecificExemptionThreshold = 30000;
inline constexpr double kWorksheetThreshold = 500000;

// The gift tax rate table: lower bound, upper bound, tax on the lower bound,
// rate on the excess. The last row's upper bound is never compared: every
// amount above its lower bound is taxed on its terms.
inline constexpr std::array<std::array<double, 4>, 12> kGiftTaxTable = {{
    {0, 10000, 0, 0.18},
    {10000, 20000, 1800, 0.20},
    {20000, 40000, 3800, 0.22},
    {40000, 60000, 8200, 0.24},
    {60000, 80000, 13000, 0.26},
    {80000, 100000, 18200, 0.28},
    {100000, 150000, 23800, 0.30},
    {150000, 250000, 38800, 0.32},
    {250000, 500000, 70800, 0.34},
    {500000, 750000, 155800, 0.37},
    {750000, 1000000, 248300, 0.39},
    {1000000, 9999999, 345800, 0.40},
}};

}  // namespace tessel::taxyear

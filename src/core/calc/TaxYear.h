// The figures of tax year 2019 that the calculation, the review and the texts
// that quote them use. A return for another year changes them here and
// nowhere else, and adds its own row to the prior periods' basic exclusions.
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

// Gifts split with the spouse: above this (the two spouses' exclusions) for one
// donee, the consenting spouse must file a return too.
inline constexpr double kSplitGiftReturnThreshold = 2 * kAnnualExclusion;

// Schedule B: the part of the specific exemption above which line 2 takes the
// excess, and the prior gifts above which line 1 column C takes the credit the
// worksheet recomputed.
inline constexpr double kSpecificExemptionThreshold = 30000;
inline constexpr double kWorksheetThreshold = 500000;
// Page 1, Part 2, line 10: the share of the specific exemption allowed for
// gifts after September 8, 1976 and before 1977 that reduces the credit.
inline constexpr double kSpecificExemptionShare = 0.2;

// Schedule D, Part 3, column F: the maximum estate tax rate, the inclusion
// ratio's multiplier.
inline constexpr double kMaxEstateTaxRate = 0.40;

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

// The basic exclusion amount of each prior period, for column (i) of the
// Schedule B worksheet: by calendar year (first and last year of a run with
// one amount), and for the quarters before 1977 by quarter alone.
struct PeriodExclusion {
    int firstYear;
    int lastYear;
    int amount;
};
inline constexpr std::array<PeriodExclusion, 23> kPriorBasicExclusions = {{
    {1978, 1978, 134000},   {1979, 1979, 147333},   {1980, 1980, 161563},   {1981, 1981, 175625},
    {1982, 1982, 225000},   {1983, 1983, 275000},   {1984, 1984, 325000},   {1985, 1985, 400000},
    {1986, 1986, 500000},   {1987, 1997, 600000},   {1998, 1998, 625000},   {1999, 1999, 650000},
    {2000, 2001, 675000},   {2002, 2010, 1000000},  {2011, 2011, 5000000},  {2012, 2012, 5120000},
    {2013, 2013, 5250000},  {2014, 2014, 5340000},  {2015, 2015, 5430000},  {2016, 2016, 5450000},
    {2017, 2017, 5490000},  {2018, 2018, 11180000}, {kYear, kYear, static_cast<int>(kBasicExclusion)},
}};
inline constexpr int kFirstHalfQuarterExclusion = 30000;    // quarters 1 and 2
inline constexpr int kSecondHalfQuarterExclusion = 120667;  // quarters 3 and 4

}  // namespace tessel::taxyear

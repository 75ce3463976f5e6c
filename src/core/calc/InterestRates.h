// The interest rate on an individual's underpayment of tax (section 6621(a)(2):
// the federal short-term rate plus three points), set for each calendar
// quarter and announced by the IRS a few months before the quarter begins.
// A late return's interest (calc/LateReturn.h) is figured from this table.
// The table runs from the quarter in which a 2019 return's tax fell due to the
// last quarter whose rate has been published here; a later quarter's rate is
// never assumed: the preparer enters it on the Late Return page, and until
// every quarter up to the payment date has a rate the figures are estimates.
// A newer release adds its row here and moves kLastKnown; nothing else
// changes.
#pragma once

#include <array>

namespace tessel::interest {

// A calendar quarter: 1 (January to March) to 4 (October to December).
struct Quarter {
    int year = 0;
    int quarter = 1;

    friend constexpr bool operator==(Quarter, Quarter) = default;
    friend constexpr auto operator<=>(Quarter, Quarter) = default;
};

// The quarter after `q`.
constexpr Quarter NextQuarter(Quarter q) {
    return q.quarter == 4 ? Quarter{q.year + 1, 1} : Quarter{q.year, q.quarter + 1};
}

// Quarters from `a` to `b` (0 when b is a); negative when b comes first.
constexpr int QuartersBetween(Quarter a, Quarter b) {
    return (b.year - a.year) * 4 + (b.quarter - a.quarter);
}

struct QuarterRate {
    Quarter quarter;
    double percent;       // a year, compounded daily
    const char* release;  // where the IRS gave it
};

// Every quarter from the third quarter of 2020 (the tax of a 2019 gift tax
// return was due July 15, 2020) to the last one known, in order, none left out.
inline constexpr std::array<QuarterRate, 23> kUnderpaymentRates = {{
    {{2020, 3}, 3, "Rev. Rul. 2020-13"},
    {{2020, 4}, 3, "Rev. Rul. 2020-18 (IR-2020-202)"},
    {{2021, 1}, 3, "IRS release for the quarter beginning January 1, 2021"},
    {{2021, 2}, 3, "IRS release for the quarter beginning April 1, 2021"},
    {{2021, 3}, 3, "IRS release for the quarter beginning July 1, 2021"},
    {{2021, 4}, 3, "IRS release for the quarter beginning October 1, 2021"},
    {{2022, 1}, 3, "IRS release for the quarter beginning January 1, 2022"},
    {{2022, 2}, 4, "IRS release for the quarter beginning April 1, 2022"},
    {{2022, 3}, 5, "IRS release for the quarter beginning July 1, 2022"},
    {{2022, 4}, 6, "IRS release for the quarter beginning October 1, 2022"},
    {{2023, 1}, 7, "IRS release for the quarter beginning January 1, 2023"},
    {{2023, 2}, 7, "IRS release for the quarter beginning April 1, 2023"},
    {{2023, 3}, 7, "IRS release for the quarter beginning July 1, 2023"},
    {{2023, 4}, 8, "IRS release for the quarter beginning October 1, 2023"},
    {{2024, 1}, 8, "IRS release for the quarter beginning January 1, 2024"},
    {{2024, 2}, 8, "IRS release for the quarter beginning April 1, 2024"},
    {{2024, 3}, 8, "IRS release for the quarter beginning July 1, 2024"},
    {{2024, 4}, 8, "IRS release for the quarter beginning October 1, 2024"},
    {{2025, 1}, 7, "Rev. Rul. 2024-25 (IR-2024-290)"},
    {{2025, 2}, 7, "Rev. Rul. 2025-7 (IR-2025-29)"},
    {{2025, 3}, 7, "Rev. Rul. 2025-11 (IR-2025-59)"},
    {{2025, 4}, 7, "IRS release for the quarter beginning October 1, 2025"},
    {{2026, 1}, 7, "Internal Revenue Bulletin 2025-48"},
}};

inline constexpr Quarter kFirstQuarter = kUnderpaymentRates.front().quarter;
// The last quarter whose rate the table holds; the next one is the first the
// preparer is asked for.
inline constexpr Quarter kLastKnown = kUnderpaymentRates.back().quarter;

// The table's rate of a quarter, or nullptr outside it.
constexpr const QuarterRate* KnownRate(Quarter q) {
    const int k = QuartersBetween(kFirstQuarter, q);
    if (k < 0 || k >= static_cast<int>(kUnderpaymentRates.size())) return nullptr;
    return &kUnderpaymentRates[static_cast<size_t>(k)];
}

// The table holds every quarter in order, without a gap.
static_assert([] {
    Quarter q = kFirstQuarter;
    for (const QuarterRate& r : kUnderpaymentRates) {
        if (!(r.quarter == q) || r.percent <= 0) return false;
        q = NextQuarter(q);
    }
    return true;
}());

}  // namespace tessel::interest

// The gift tax table and the tax on an amount.
#include <cmath>
#include <cstdint>
#include <limits>

#include "answers/Answers.h"
#include "calc/Calc.h"
#include "calc/TaxYear.h"
#include "errors/ErrorReport.h"
#include "errors/Codes.h"

namespace tessel {

namespace {

// Nearest integer, an exact half to the even one, without relying on the
// floating-point environment's rounding mode.
long double roundHalfEven(long double x) {
    const long double down = std::floor(x);
    const long double diff = x - down;
    if (diff > 0.5L) return down + 1;
    if (diff < 0.5L) return down;
    return std::fmod(down, 2.0L) == 0 ? down : down + 1;
}

}  // namespace

// The rates are binary doubles (0.18 is a little below 0.18), so the excess
// times the rate is computed in extended precision and rounded half to even:
// 75 gives 13 (13.4999…), where double arithmetic would round up to 13.5 and
// then to 14.
const std::array<double, 4>& GiftTaxRow(double amount) {
    const auto& table = taxyear::kGiftTaxTable;
    for (size_t i = 0; i + 1 < table.size(); ++i)
        if (table[i][1] >= amount) return table[i];
    return table.back();
}

int GetTax(double TaxableEstate) {
    const auto& r = GiftTaxRow(TaxableEstate);
    const long double tax = static_cast<long double>(r[2]) +
                            (static_cast<long double>(TaxableEstate) - static_cast<long double>(r[0])) *
                                static_cast<long double>(r[3]);
    // A tax that does not fit the result (or no number at all) is a failure,
    // never a wrapped-around value.
    if (!std::isfinite(tax)) {
        ReportError(codes::kGiftTaxOutOfRange, WholeAmountText(TaxableEstate));
        return -1;
    }
    const long double rounded = roundHalfEven(tax);
    if (rounded < static_cast<long double>(std::numeric_limits<int32_t>::min()) ||
        rounded > static_cast<long double>(std::numeric_limits<int32_t>::max())) {
        ReportError(codes::kGiftTaxOutOfRange, WholeAmountText(TaxableEstate));
        return -1;
    }
    return static_cast<int>(rounded);
}

}  // namespace tessel

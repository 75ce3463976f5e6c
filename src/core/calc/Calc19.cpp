// Calc19: the prior-period credit worksheet (page 19), which recomputes the
// credit used in every prior period at today's rates; and the basic
// exclusion amount of each period.
#include "calc/CalcSupport.h"
#include "calc/TaxYear.h"
#include "errors/ErrorReport.h"
#include "errors/Codes.h"

namespace tessel {

namespace {

using namespace calc;

namespace ws = lines::Worksheet;
using ws::Column;
constexpr int kWorksheet = lines::Page19::kPage;

int lineOf(Column col, int k) {
    return ws::Line(col, k);
}

std::string yearAmount(int32_t year) {
    for (const taxyear::PeriodExclusion& period : taxyear::kPriorBasicExclusions)
        if (year >= period.firstYear && year <= period.lastYear) return std::to_string(period.amount);
    return "";
}

void computeRow(TAnswer& s, int k) {
    auto at = [k](Column col) { return lines::At{kWorksheet, lineOf(col, k)}; };
    auto prev = [k](Column col) { return lines::At{kWorksheet, lineOf(col, k - 1)}; };

    Copy(s, at(ws::C), prev(ws::D));
    {
        const double b = W(s, at(ws::B));
        const double c = W(s, at(ws::C));
        Put(s, at(ws::D), WholeAmountText(b + c));
    }
    PutGuardedRule(s, at(ws::E), [&] {
        if (W(s, prev(ws::F)) > 0) return TextOf(s, prev(ws::F));
        return WholeAmountText(GetTax(W(s, at(ws::C))));
    });
    PutGuardedRule(s, at(ws::F), [&] { return WholeAmountText(GetTax(W(s, at(ws::D)))); });
    {
        const double f = W(s, at(ws::F));
        const double e = W(s, at(ws::E));
        Put(s, at(ws::G), WholeAmountText(f - e));
    }
    PutGuardedRule(s, at(ws::I), [&] { return BasicExclusionForPeriod(TextOf(s, at(ws::A))); });
    {
        const double h = W(s, at(ws::H));
        const double i = W(s, at(ws::I));
        Put(s, at(ws::J), WholeAmountText(h + i));
    }
    PutGuardedRule(s, at(ws::K), [&] { return WholeAmountText(GetTax(W(s, at(ws::J)))); });
    PutGuardedRule(s, at(ws::L), [&] {
        const double l = W(s, prev(ws::L));
        const double n = W(s, prev(ws::N));
        return WholeAmountText(l + n);
    });
    {
        const double kk = W(s, at(ws::K));
        const double l = W(s, at(ws::L));
        Put(s, at(ws::M), WholeAmountText(kk - l));
    }
    {
        const double g = W(s, at(ws::G));
        const double m = W(s, at(ws::M));
        Put(s, at(ws::N), WholeAmountText(Smaller(g, m)));
    }
    s.WorkTotals.PriorCredit += W(s, at(ws::N));
}

}  // namespace

std::string BasicExclusionForPeriod(std::string_view period) {
    const size_t slash = period.find('/');
    if (slash != std::string_view::npos) {
        // A quarter: only its number counts, the year is not looked at.
        try {
            const int32_t quarter = Str2Int(period.substr(0, slash));
            if (quarter == 1 || quarter == 2) return std::to_string(taxyear::kFirstHalfQuarterExclusion);
            if (quarter == 3 || quarter == 4) return std::to_string(taxyear::kSecondHalfQuarterExclusion);
            return "";
        } catch (...) {
            ReportError(codes::kPeriodQuarterUnreadable);
            return "";
        }
    }
    try {
        return yearAmount(Str2Int(period));
    } catch (...) {
        ReportError(codes::kPeriodYearUnreadable);
        return "";
    }
}

void Calc19(TAnswer& s) {
    Put(s, lines::Page19::DonorName,
        CutToFieldLength(TextOf(s, lines::Page1::DonorFirstName) + " " + TextOf(s, lines::Page1::DonorLastName)));
    for (int line = ws::kOpeningFirst; line <= ws::kOpeningLast; ++line) Put(s, kWorksheet, 0, line, "");
    if (W(s, kWorksheet, 0, lineOf(ws::B, ws::kOpening)) > 0) {
        Put(s, kWorksheet, 0, lineOf(ws::C, ws::kOpening), "0");
        Copy(s, kWorksheet, 0, lineOf(ws::D, ws::kOpening), kWorksheet, 0, lineOf(ws::B, ws::kOpening));
        Put(s, kWorksheet, 0, lineOf(ws::E, ws::kOpening), "0");
        Put(s, kWorksheet, 0, lineOf(ws::F, ws::kOpening),
            WholeAmountText(GetTax(W(s, kWorksheet, 0, lineOf(ws::D, ws::kOpening)))));
        for (Column col : {ws::G, ws::H, ws::I, ws::J, ws::K, ws::L, ws::M, ws::N})
            Put(s, kWorksheet, 0, lineOf(col, ws::kOpening), "0");
    }

    s.WorkTotals.PriorCredit = 0;
    for (int k = 0; k < ws::kRows; ++k) {
        for (Column col : {ws::C, ws::D, ws::G, ws::J, ws::M, ws::N})
            Put(s, kWorksheet, 0, lineOf(col, k), "");
        for (Column col : {ws::E, ws::F, ws::I, ws::K, ws::L})
            PutGuarded(s, kWorksheet, 0, lineOf(col, k), "");
    }
    s.WorkTotals.PriorGifts = 0;
    for (int k = 0; k < ws::kRows; ++k) s.WorkTotals.PriorGifts += W(s, kWorksheet, 0, lineOf(ws::B, k));

    // A row without a period is skipped and stays empty; the next row then
    // starts again from nothing. The total is written even when a row fails.
    try {
        for (int k = 0; k < ws::kRows; ++k)
            if (NonEmpty(s, kWorksheet, 0, lineOf(ws::A, k))) computeRow(s, k);
    } catch (...) {
        Put(s, lines::Page19::TotalN, WholeAmountText(s.WorkTotals.PriorCredit));
        throw;
    }
    Put(s, lines::Page19::TotalN, WholeAmountText(s.WorkTotals.PriorCredit));
}

}  // namespace tessel

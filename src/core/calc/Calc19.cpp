// Calc19: the prior-period credit worksheet (page 19), which recomputes the
// credit used in every prior period at today's rates; and the basic
// exclusion amount of each period.
#include "calc/CalcSupport.h"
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
    if (year >= 1987 && year <= 1997) return "600000";
    if (year >= 2000 && year <= 2001) return "675000";
    if (year >= 2002 && year <= 2010) return "1000000";
    switch (year) {
        case 1978:
            return "134000";
        case 1979:
            return "147333";
        case 1980:
            return "161563";
        case 1981:
            return "175625";
        case 1982:
            return "225000";
        case 1983:
            return "275000";
        case 1984:
            return "325000";
        case 1985:
            return "400000";
        case 1986:
            return "500000";
        case 1998:
            return "625000";
        case 1999:
            return "650000";
        case 2011:
            return "5000000";
        case 2012:
            return "5120000";
        case 2013:
            return "5250000";
        case 2014:
            return "5340000";
        case 2015:
            return "5430000";
        case 2016:
            return "5450000";
        case 2017:
            return "5490000";
        case 2018:
            return "11180000";
        case 2019:
            return "11400000";
        default:
            return "";
    }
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
            if (quarter == 1 || quarter == 2) return "30000";
            if (quarter == 3 || quarter == 4) return "120667";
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

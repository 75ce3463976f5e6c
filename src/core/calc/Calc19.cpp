// Calc19: the prior-period credit worksheet (page 19), which recomputes the
// credit used in every prior period at today's rates; and the basic
// exclusion amount of each period.
#include "calc/CalcSupport.h"
#include "errors/ErrorReport.h"

namespace tessel {

namespace {

using namespace calc;

// Worksheet columns (a) to (n). Row k = 0 to 23; the opening row is k = -1,
// with the same layout one row earlier (its (b) is P19:2, its (l), (m), (n)
// are P19:300, 325, 350).
enum Column { A, B, C, D, E, F, G, H, I_, J, K, L, M, N_ };

int lineOf(Column col, int k) {
    switch (col) {
        case L:
            return 301 + k;
        case M:
            return 326 + k;
        case N_:
            return 351 + k;
        default:
            return 12 * k + 13 + static_cast<int>(col);
    }
}

constexpr int kRows = 24;
constexpr int kOpening = -1;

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
    auto at = [k](Column col) { return lineOf(col, k); };
    auto prev = [k](Column col) { return lineOf(col, k - 1); };

    Copy(s, 19, 0, at(C), 19, 0, prev(D));
    {
        const double b = W(s, 19, 0, at(B));
        const double c = W(s, 19, 0, at(C));
        Put(s, 19, 0, at(D), WholeAmountText(b + c));
    }
    if (!s.OvRide(19, 0, at(E))) {
        if (W(s, 19, 0, prev(F)) > 0)
            Copy(s, 19, 0, at(E), 19, 0, prev(F));
        else
            Put(s, 19, 0, at(E), WholeAmountText(s.GetTax(W(s, 19, 0, at(C)))));
    }
    if (!s.OvRide(19, 0, at(F))) Put(s, 19, 0, at(F), WholeAmountText(s.GetTax(W(s, 19, 0, at(D)))));
    {
        const double f = W(s, 19, 0, at(F));
        const double e = W(s, 19, 0, at(E));
        Put(s, 19, 0, at(G), WholeAmountText(f - e));
    }
    if (!s.OvRide(19, 0, at(I_))) Put(s, 19, 0, at(I_), BasicExclusionForPeriod(s.Text(19, 0, at(A))));
    {
        const double h = W(s, 19, 0, at(H));
        const double i = W(s, 19, 0, at(I_));
        Put(s, 19, 0, at(J), WholeAmountText(h + i));
    }
    if (!s.OvRide(19, 0, at(K))) Put(s, 19, 0, at(K), WholeAmountText(s.GetTax(W(s, 19, 0, at(J)))));
    if (!s.OvRide(19, 0, at(L))) {
        const double l = W(s, 19, 0, prev(L));
        const double n = W(s, 19, 0, prev(N_));
        Put(s, 19, 0, at(L), WholeAmountText(l + n));
    }
    {
        const double kk = W(s, 19, 0, at(K));
        const double l = W(s, 19, 0, at(L));
        Put(s, 19, 0, at(M), WholeAmountText(kk - l));
    }
    {
        const double g = W(s, 19, 0, at(G));
        const double m = W(s, 19, 0, at(M));
        Put(s, 19, 0, at(N_), WholeAmountText(Smaller(g, m)));
    }
    PriorCreditTotal += W(s, 19, 0, at(N_));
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
            ReportError(9999);
            return "";
        }
    }
    try {
        return yearAmount(Str2Int(period));
    } catch (...) {
        ReportError(29030);
        return "";
    }
}

void Calc19(TAnswer& s) {
    Put(s, 19, 0, 0, s.Text(1, 0, 0) + " " + s.Text(1, 0, 1));
    for (int line = 3; line <= 11; ++line) Put(s, 19, 0, line, "");
    if (W(s, 19, 0, lineOf(B, kOpening)) > 0) {
        Put(s, 19, 0, lineOf(C, kOpening), "0");
        Copy(s, 19, 0, lineOf(D, kOpening), 19, 0, lineOf(B, kOpening));
        Put(s, 19, 0, lineOf(E, kOpening), "0");
        Put(s, 19, 0, lineOf(F, kOpening), WholeAmountText(s.GetTax(W(s, 19, 0, lineOf(D, kOpening)))));
        for (Column col : {G, H, I_, J, K, L, M, N_}) Put(s, 19, 0, lineOf(col, kOpening), "0");
    }

    PriorCreditTotal = 0;
    for (int k = 0; k < kRows; ++k) {
        for (Column col : {C, D, G, J, M, N_}) Put(s, 19, 0, lineOf(col, k), "");
        for (Column col : {E, F, I_, K, L}) PutGuarded(s, 19, 0, lineOf(col, k), "");
    }
    PriorGiftsTotal = 0;
    for (int k = 0; k < kRows; ++k) PriorGiftsTotal += W(s, 19, 0, lineOf(B, k));

    // A row without a period is skipped and stays empty; the next row then
    // starts again from nothing. The total is written even when a row fails.
    try {
        for (int k = 0; k < kRows; ++k)
            if (NonEmpty(s, 19, 0, lineOf(A, k))) computeRow(s, k);
    } catch (...) {
        Put(s, 19, 0, 1, WholeAmountText(PriorCreditTotal));
        throw;
    }
    Put(s, 19, 0, 1, WholeAmountText(PriorCreditTotal));
}

}  // namespace tessel

// Calc19: the prior-period credit worksheet (page 19), which recomputes the
// credit used in every prior period at today's rates; and the basic
// exclusion amount of each period.
#include "calc/CalcSupport.h"
#include "calc/LineRecord.h"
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

// The first period in kPriorBasicExclusions whose first and last years enclose the year gives the
// amount. A year outside every period gives the empty text.
std::string yearAmount(int32_t year) {
    for (const taxyear::PeriodExclusion& period : taxyear::kPriorBasicExclusions)
        if (year >= period.firstYear && year <= period.lastYear) return std::to_string(period.amount);
    return "";
}

constexpr const char* kTaxOnD = "tax on column D (Table for Computing Gift Tax)";

// A column of a row that adds a second column of the row to a first
// (`sign` +1) or takes it from the first (-1).
void twoColumns(TAnswer& s, const LineAddress& at, const char* words, const LineAddress& first,
                const LineAddress& second, double sign) {
    LineRule line(s, at);
    line.is(RuleForm::Sum, words);
    const double a = line.whole(first);
    const double b = line.whole(second, sign);
    line.put(WholeAmountText(sign < 0 ? a - b : a + b));
}

// The columns are filled left to right because each reads earlier columns of its own row: D needs
// C, G needs F and E, J needs I, and N needs G and M. C, E and L also read the row above.
void computeRow(TAnswer& s, int k) {
    auto at = [k](Column col) { return LineAddress{kWorksheet, 0, lineOf(col, k)}; };
    auto prev = [k](Column col) { return LineAddress{kWorksheet, 0, lineOf(col, k - 1)}; };

    LineRule(s, at(ws::C)).is(RuleForm::Copy, "column D of the row above").copy(prev(ws::D));
    twoColumns(s, at(ws::D), "column B plus column C", at(ws::B), at(ws::C), 1);
    {
        LineRule e(s, at(ws::E));
        e.putGuardedRule([&]() -> std::string {
            const LineAddress f = prev(ws::F);
            // When the row above has a tax in F above zero, that text is copied. Otherwise the tax
            // is computed on this row's column C.
            if (W(s, f.page, 0, f.line) > 0) {
                e.is(RuleForm::Copy, "column F of the row above");
                e.shows(f);
                return s.Text(f.page, 0, f.line);
            }
            e.is(RuleForm::Tax, "tax on column C (Table for Computing Gift Tax), as the row above has no tax");
            return WholeAmountText(TaxOn(e, e.whole(at(ws::C))));
        });
    }
    {
        LineRule f(s, at(ws::F));
        f.is(RuleForm::Tax, kTaxOnD);
        f.putGuardedRule([&] { return WholeAmountText(TaxOn(f, f.whole(at(ws::D)))); });
    }
    twoColumns(s, at(ws::G), "column F minus column E", at(ws::F), at(ws::E), -1);
    {
        LineRule i(s, at(ws::I));
        i.is(RuleForm::Lookup,
             "the basic exclusion amount for the period in column A (Table of Basic Exclusion and Credit Amounts)");
        i.putGuardedRule([&] { return BasicExclusionForPeriod(i.text(at(ws::A))); });
    }
    twoColumns(s, at(ws::J), "column H plus column I", at(ws::H), at(ws::I), 1);
    {
        LineRule kk(s, at(ws::K));
        kk.is(RuleForm::Tax, "tax on column J (Table for Computing Gift Tax)");
        kk.putGuardedRule([&] { return WholeAmountText(TaxOn(kk, kk.whole(at(ws::J)))); });
    }
    {
        LineRule l(s, at(ws::L));
        l.is(RuleForm::Sum, "column L plus column N of the row above");
        // L carries the credit used so far: the L and N of the row above added together.
        l.putGuardedRule([&] {
            const double lValue = l.whole(prev(ws::L));
            const double n = l.whole(prev(ws::N));
            return WholeAmountText(lValue + n);
        });
    }
    twoColumns(s, at(ws::M), "column K minus column L", at(ws::K), at(ws::L), -1);
    {
        LineRule n(s, at(ws::N));
        n.is(RuleForm::Smaller, "the credit allowable: the smaller of column G or column M");
        const double g = n.whole(at(ws::G));
        const double m = n.whole(at(ws::M));
        n.put(WholeAmountText(Smaller(g, m)));
    }
    // The credit total adds this row's N as it now stands in the store.
    s.WorkTotals.PriorCredit += W(s, kWorksheet, 0, lineOf(ws::N, k));
}

}  // namespace

// A period with a slash is a quarter: the number before the slash picks the first-half amount for
// 1 or 2 and the second-half amount for 3 or 4. For example, "3/1977" gives the second-half
// amount, and quarter 5 gives the empty text. A period without a slash is read whole as a year and
// looked up in yearAmount.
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

// Writes the donor name, then the opening row, then clears every row's computed columns before
// computing the rows that have a period, and last the column N total.
void Calc19(TAnswer& s) {
    {
        LineRule name(s, lines::Page19::DonorName);
        name.is(RuleForm::Join, "the donor\xE2\x80\x99s first and last names from page 1");
        const std::string first = name.text(lines::Page1::DonorFirstName);
        // The joined name is cut to field length so that it never exceeds what a typed entry can
        // hold.
        name.put(CutToFieldLength(first + " " + name.text(lines::Page1::DonorLastName)));
    }
    // The opening row: the gifts before 1977 (column B), when there are any.
    const LineAddress openingB{kWorksheet, 0, lineOf(ws::B, ws::kOpening)};
    const auto opening = [&](Column col) { return LineRule(s, {kWorksheet, 0, lineOf(col, ws::kOpening)}); };
    // With gifts before 1977 in B, the opening row zeroes most columns, copies B into D and taxes
    // D in F. Without them, every opening line is emptied and L, M and N are kept as entered.
    if (W(s, openingB.page, 0, openingB.line) > 0) {
        for (const Column col : {ws::C, ws::E, ws::G, ws::H, ws::I, ws::J, ws::K, ws::L, ws::M, ws::N})
            opening(col).is(RuleForm::Fixed, "0 in the row for gifts before 1977").put("0");
        opening(ws::D).is(RuleForm::Copy, "column B, the gifts before 1977").copy(openingB);
        LineRule f = opening(ws::F);
        f.is(RuleForm::Tax, kTaxOnD);
        f.put(WholeAmountText(TaxOn(f, f.whole({kWorksheet, 0, lineOf(ws::D, ws::kOpening)}))));
    } else {
        for (int line = ws::kOpeningFirst; line <= ws::kOpeningLast; ++line) {
            LineRule empty(s, {kWorksheet, 0, line});
            empty.is(RuleForm::Fixed, "left empty, as there are no gifts before 1977 (column B)");
            empty.shows(openingB);
            empty.put("");
        }
        for (const Column col : {ws::L, ws::M, ws::N})
            opening(col).is(RuleForm::Copy, "kept as entered, as there are no gifts before 1977 (column B)").keep();
    }

    // The credit total is reset here because computeRow adds into it once per computed row.
    s.WorkTotals.PriorCredit = 0;
    constexpr const char* kNoPeriod = "left empty, as the row has no period (column A)";
    // Every row's computed columns are emptied first, so a row without a period stays empty after
    // the pass.
    for (int k = 0; k < ws::kRows; ++k) {
        for (Column col : {ws::C, ws::D, ws::G, ws::J, ws::M, ws::N})
            LineRule(s, {kWorksheet, 0, lineOf(col, k)}).is(RuleForm::Fixed, kNoPeriod).put("");
        for (Column col : {ws::E, ws::F, ws::I, ws::K, ws::L})
            LineRule(s, {kWorksheet, 0, lineOf(col, k)}).is(RuleForm::Fixed, kNoPeriod).putGuarded("");
    }
    s.WorkTotals.PriorGifts = 0;
    // The prior-gifts total adds column B of every row, whether or not the row has a period.
    for (int k = 0; k < ws::kRows; ++k) s.WorkTotals.PriorGifts += W(s, kWorksheet, 0, lineOf(ws::B, k));

    // A row without a period is skipped and stays empty; the next row then
    // starts again from nothing. The total is written even when a row fails.
    const auto total = [&s] {
        LineRule line(s, lines::Page19::TotalN);
        line.is(RuleForm::Sum, "column N of every row added (the credit used in prior periods)").list();
        for (int k = 0; k < ws::kRows; ++k) line.showsRow({kWorksheet, 0, lineOf(ws::N, k)});
        line.rounding(s.WorkTotals.PriorCredit, line.inputSum());
        line.put(WholeAmountText(s.WorkTotals.PriorCredit));
    };
    // Rows are computed in order, and only those with a period in column A. If a row throws, the
    // total is still written before the exception goes on to the caller.
    try {
        for (int k = 0; k < ws::kRows; ++k)
            if (NonEmpty(s, kWorksheet, 0, lineOf(ws::A, k))) computeRow(s, k);
    } catch (...) {
        total();
        throw;
    }
    total();
}

}  // namespace tessel

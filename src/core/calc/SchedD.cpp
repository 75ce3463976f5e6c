/*
 * Fills Schedule D rows through LineRule, which takes each line's rule, the cells it reads and any
 * reasons before the value is put. Part 1 rows take a direct skip's item number and value, the
 * part covered by exclusions from the donee worksheet if one is given, and their difference. Part
 * 3 rows take a Part 1 row's item number and net transfer, and derive the ratios and tax from
 * those. The continuation fillers clear every row of their page first, then walk the person's
 * skips or Part 1 rows, passing over those that fit on the earlier page.
 */
#include "calc/SchedD.h"

#include "calc/CalcSupport.h"
#include "calc/ComputedLines.h"
#include "calc/LineRecord.h"
#include "calc/TaxYear.h"

namespace tessel::calc {

namespace {
// The rules' words, where a line's figure is code.
namespace words {
const char* const kNontaxableByPerson =
    "the part of the direct skip that the annual exclusion of its donee covers, by the donee worksheet (for a "
    "trust, only under the terms of section 2642(c)(2))";
}  // namespace words

using taxyear::kMaxEstateTaxRate;

// A share as the form writes it beside the percentage: 0.4 gives ".40".
std::string DecimalShare(double share) {
    // Only a leading "0." loses its zero: "0.40" becomes ".40", and a text starting otherwise is
    // returned unchanged.
    const std::string out = DecimalShareText(share);
    return out.rfind("0.", 0) == 0 ? out.substr(1) : out;
}
}  // namespace

namespace {
constexpr const char* kFewerSkips =
    "left empty: the person has fewer direct skips (Schedule A, Part 2 items with an item number and a donee) "
    "than this row";
constexpr const char* kFewerTransfers =
    "left empty: Schedule D, Part 1 has fewer transfers of the person than this row";
}  // namespace

// Column C is cleared only when a donee worksheet is given, which is the same condition under
// which PlacePart1Row writes it.
void ClearPart1Row(TAnswer& s, const Part1Row& row, const DoneeWorksheet* donees) {
    for (const int line : {row.a, row.b, row.d}) LineRule(s, {row.page, 0, line}).is(RuleForm::Fixed, kFewerSkips).put("");
    if (donees) LineRule(s, {row.page, 0, row.c}).is(RuleForm::Fixed, kFewerSkips).putGuarded("");
}

void PlacePart1Row(TAnswer& s, const Part1Row& row, const LineAddress& skipA, const LineAddress& skipH,
                   const DoneeWorksheet* donees) {
    LineRule(s, {row.page, 0, row.a})
        .is(RuleForm::Copy, "the item number of the direct skip from Schedule A, Part 2, column A")
        .copyText(skipA);
    LineRule(s, {row.page, 0, row.b})
        .is(RuleForm::Copy, "the value of the direct skip from Schedule A, Part 2, column H")
        .copy(skipH);
    if (donees) {
        // giftAt can return null for a skip the worksheet does not hold; then no reasons are
        // attached and column C is written as 0.
        const DoneeGift* gift = donees->giftAt(skipA);
        LineRule c(s, {row.page, 0, row.c});
        c.is(RuleForm::Fixed, words::kNontaxableByPerson);
        // Reasons are attached only while the rule is recording; each is passed as a lambda that
        // builds its text.
        if (gift != nullptr && c.recording()) {
            c.because([&] { return ExplainReason{ReasonKind::Worksheet, DoneePersonSteps(*donees, donees->persons[gift->person])}; });
            // This note is added for a trust gift whose exclusion covered something but whose
            // nontaxable part is zero.
            if (gift->trust && gift->nontaxable == 0 && gift->excluded > 0)
                c.because([] {
                    return ExplainReason{
                        ReasonKind::Worksheet,
                        "The gift is to a trust whose terms of section 2642(c)(2) (one beneficiary, whose estate "
                        "includes the trust) the donee worksheet does not confirm: the part its exclusion covers "
                        "is still a generation-skipping transfer."};
                });
        }
        c.putGuarded(WholeAmountText(gift ? gift->nontaxable : 0));
    }
    // D reads B and C back from the row rather than using skipH or the gift, so it matches what
    // the row shows: B 100000 and C 15000 give 85000.
    LineRule d(s, {row.page, 0, row.d});
    d.is(RuleForm::Sum, "column B minus column C");
    const double b = d.whole({row.page, 0, row.b});
    const double c = d.whole({row.page, 0, row.c}, -1);
    d.put(WholeAmountText(b - c));
}

void ClearPart3Row(TAnswer& s, int page, int aLine) {
    for (int offset : {kP3A, kP3B, kP3D, kP3E, kP3G, kP3H})
        LineRule(s, {page, 0, aLine + offset}).is(RuleForm::Fixed, kFewerTransfers).put("");
}

void FillPart3Row(TAnswer& s, int page, int aLine, const LineAddress& part1A, const LineAddress& part1D) {
    const LineAddress b{page, 0, aLine + kP3B};
    const LineAddress c{page, 0, aLine + kP3C};
    LineRule(s, {page, 0, aLine + kP3A}).is(RuleForm::Copy, "the item number from Schedule D, Part 1, column A").copyText(part1A);
    LineRule(s, b).is(RuleForm::Copy, "the net transfer from Schedule D, Part 1, column D").copy(part1D);
    LineRule columnD(s, {page, 0, aLine + kP3D});
    columnD.is(RuleForm::Ratio, "column C divided by column B, to three decimals (0 when column B is zero)");
    double ratio = 0;
    // B is tested before any rule reads it. A zero B leaves the ratio at 0 and records B and C
    // only as shown cells, with no division.
    if (W(s, b.page, 0, b.line) != 0) {
        const double cValue = columnD.whole(c);
        ratio = cValue / columnD.whole(b);
    } else {
        columnD.shows(c);
        columnD.shows(b);
    }
    columnD.put(RateText(ratio));
    // Worked row: B 100000 and C 15000 give D 0.150, E 0.850, G 0.850 × 0.40 = 0.340 and H 34000.
    const double inclusion = 1 - ratio;
    LineRule columnE(s, {page, 0, aLine + kP3E});
    columnE.is(RuleForm::Ratio, "the inclusion ratio: 1.000 minus column C divided by column B");
    columnE.shows(c, -1);
    columnE.shows(b);
    columnE.put(RateText(inclusion));
    LineRule columnG(s, {page, 0, aLine + kP3G});
    columnG.is(RuleForm::Ratio, "the applicable rate: the inclusion ratio times the maximum estate tax rate");
    columnG.shows(c, -1);
    columnG.shows(b);
    columnG.because([] {
        ExplainReason r{ReasonKind::TopRate,
                        Filled("Column F, the maximum estate tax rate, is %s (%s) on every row; the rate is the "
                               "inclusion ratio (column E) times it.",
                               {PercentText(kMaxEstateTaxRate), DecimalShare(kMaxEstateTaxRate)})};
        r.limit = kMaxEstateTaxRate;
        return r;
    });
    columnG.put(RateText(inclusion * kMaxEstateTaxRate));
    // The tax uses the applicable rate as written, to three decimals.
    LineRule columnH(s, {page, 0, aLine + kP3H});
    columnH.is(RuleForm::Product, "column B times column G (the applicable rate as written, to three decimals)");
    const double bValue = columnH.whole(b);
    // G is read back as written instead of reusing inclusion times the rate. With C/B = 1/3, H is
    // therefore B times the three-decimal rate, not times 0.2666….
    const double rate = columnH.decimal({page, 0, aLine + kP3G});
    columnH.put(WholeAmountText(bValue * rate));
}

void FillPart1Continuation(TAnswer& s, bool spouse, const DoneeWorksheet* ws) {
    const int rows = lines::ScheduleDPart1ContinuationRows(spouse).items;
    // Every row is cleared before placing, so a row past the last skip ends empty even if an
    // earlier pass filled it.
    for (int r = 0; r < rows; ++r) ClearPart1Row(s, Part1ContinuationRow(spouse, r), ws);
    // The first six are on page 4; the page holds forty more. Skips beyond
    // the forty-sixth have no row and are left out.
    const int onPage4 = lines::ScheduleDPart1Rows(spouse).items;
    int seen = 0;
    // The first onPage4 skips are passed over, and the next one goes to row 0. The callback
    // returns false once the last row is filled, so with six and forty rows the forty-sixth skip
    // fills row 39 and ends the walk.
    ForEachDirectSkip(s, spouse, [&](const LineAddress& a, const LineAddress& h) {
        ++seen;
        if (seen <= onPage4) return true;
        PlacePart1Row(s, Part1ContinuationRow(spouse, seen - onPage4 - 1), a, h, ws);
        return seen - onPage4 - 1 < rows - 1;
    });
}

void FillPart3Continuation(TAnswer& s, bool spouse) {
    const lines::GstList rows = lines::ScheduleDPart3ContinuationRows(spouse);
    const int page = rows.page;
    for (int r = 0; r < rows.items; ++r) ClearPart3Row(s, page, rows.a(r));
    // Six rows on page 4 and forty on the Part 1 continuation page give at
    // most forty rows here, which is what the page holds.
    const int onPage5 = lines::ScheduleDPart3Rows(spouse).items;
    int seen = 0;
    // Part 1 rows follow the same counting: the first onPage5 belong to the main Part 3 rows, the
    // next start at row 0, and the walk stops at the page's last row.
    ForEachPart1Row(s, spouse, [&](const LineAddress& a, const LineAddress& d) {
        ++seen;
        if (seen <= onPage5) return true;
        FillPart3Row(s, page, rows.a(seen - onPage5 - 1), a, d);
        return seen - onPage5 - 1 < rows.items - 1;
    });
    // Each total adds every row of the page, cleared rows included; c selects column C or H and
    // the matching total line.
    for (const bool c : {true, false}) {
        LineRule total(s, {page, 0, c ? lines::Continuation::ScheduleDPart3TotalC : lines::Continuation::ScheduleDPart3TotalH});
        total.is(RuleForm::Sum, c ? "column C of every row on this page added" : "column H of every row on this page added")
            .list();
        double sum = 0;
        for (int r = 0; r < rows.items; ++r) sum += total.row({page, 0, c ? rows.C(r) : rows.H(r)});
        total.put(WholeAmountText(sum));
    }
}

}  // namespace tessel::calc

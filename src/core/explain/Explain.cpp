// The explanations of the computed lines. Each line's rule is written here
// once, in the form's words, with the lines it reads; the figure is what the
// return holds. Lines the computation guards (the preparer may override
// them) say so when they are overridden.
#include "explain/Explain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <functional>
#include <limits>
#include <map>
#include <tuple>
#include <unordered_set>

#include "answers/CaseFold.h"
#include "answers/Lines.h"
#include "answers/Misc.h"
#include "calc/Calc.h"
#include "calc/CalcSupport.h"
#include "calc/ComputedLines.h"
#include "calc/Donees.h"
#include "calc/Persons.h"
#include "calc/SchedD.h"
#include "calc/TaxYear.h"
#include "errors/ErrorReport.h"

namespace tessel {

namespace {

namespace P1 = lines::Page1;
namespace P3 = lines::Page3;
namespace P4 = lines::Page4;
namespace P5 = lines::Page5;
namespace cont = lines::Continuation;
namespace ws = lines::Worksheet;
using lines::At;

// The year's amounts the rules name.
using taxyear::kAnnualExclusion;
using taxyear::kBasicExclusion;
using taxyear::kSpecificExemptionThreshold;
using taxyear::kWorksheetThreshold;
using taxyear::kMaxEstateTaxRate;
using taxyear::kSpecificExemptionShare;
constexpr double kDefaultApplicableCredit = taxyear::kBasicCredit;

// A share as the form writes it beside the percentage: 0.25 gives ".25".
std::string decimalShare(double share) {
    const std::string out = DecimalShareText(share);
    return out.rfind("0.", 0) == 0 ? out.substr(1) : out;
}

// The words of a rule with its figures filled in for each "%s", in order.
std::string filled(std::string_view words, std::initializer_list<std::string> figures) {
    std::string out;
    auto next = figures.begin();
    for (size_t i = 0; i < words.size(); ++i) {
        if (words[i] == '%' && i + 1 < words.size() && words[i + 1] == 's' && next != figures.end()) {
            out += *next++;
            ++i;
        } else {
            out.push_back(words[i]);
        }
    }
    return out;
}

// What the explanation of one line is made from.
class Explainer {
public:
    explicit Explainer(const TAnswer& store) : s_(store) {}

    AnswerText text(const LineAddress& at) const { return s_.Text(at.page, at.copy, at.line); }

    // An input as the computation reads it: whole dollars, an integer, an
    // amount with its decimals, or a text.
    enum class Read { Whole, Integer, Decimal, Text };
    ExplainInput input(const LineAddress& at, double weight = 1, Read read = Read::Whole) {
        ExplainInput in;
        in.at = at;
        in.name = LineNameOf(at);
        in.text = text(at);
        in.weight = weight;
        const int before = reports_;
        switch (read) {
            case Read::Whole:
                in.value = calc::WholeDollars(in.text);
                break;
            case Read::Integer:
                in.value = Str2Int(in.text);
                break;
            case Read::Decimal:
                in.value = Str2Float_P(in.text);
                break;
            case Read::Text:
                break;
        }
        in.unparsable = reports_ != before;
        return in;
    }

    void noteReport() { ++reports_; }

    // A person's direct skips (columns A and H) in the order Schedule D,
    // Part 1 takes them, and the Part 1 rows (columns A and D) in the order
    // Part 3 takes them; gathered once for all the lines explained.
    using Cells = std::vector<std::pair<LineAddress, LineAddress>>;
    const Cells& directSkips(bool spouse) {
        return gathered(skips_[spouse ? 1 : 0],
                        [&](const auto& visit) { calc::ForEachDirectSkip(s_, spouse, visit); });
    }
    const Cells& part1Rows(bool spouse) {
        return gathered(part1_[spouse ? 1 : 0],
                        [&](const auto& visit) { calc::ForEachPart1Row(s_, spouse, visit); });
    }

private:
    // The pairs of cells a walk visits, gathered the first time they are asked for.
    template <typename Walk>
    static const Cells& gathered(std::optional<Cells>& cells, const Walk& walk) {
        if (!cells) {
            cells.emplace();
            walk([&](const LineAddress& first, const LineAddress& second) {
                cells->emplace_back(first, second);
                return true;
            });
        }
        return *cells;
    }

    std::optional<Cells> skips_[2];
    std::optional<Cells> part1_[2];
    const TAnswer& s_;
    int reports_ = 0;
};

// ---------------------------------------------------------------------------
// What a line is, found from its address without reading the return.

enum class Kind {
    Plain,           // index into calc::PlainComputedLines()
    Donees,
    TaxOnLine3,      // page 1, line 4
    TaxOnLine2,      // page 1, line 5
    CreditLine7,
    SpecificExemption,  // page 1, line 10
    FirstItemNumber,  // page 2, the donor's first item of a Part (n = part)
    SplitG,          // a gift's column G (list, item)
    SplitH,          // a gift's column H
    PartTotal,       // page 2 (n = part)
    ContNumber,      // a Schedule A continuation copy's page number
    ContCount,
    ContTotal,
    Exclusions,      // Schedule A, Part 4, line 2
    Part4Line1,
    ScheduleB2,
    ScheduleB3,
    ScheduleB1C,
    ScheduleB1D,
    ScheduleB1E,
    ScheduleBContTotal,  // page 12 (n = column offset)
    Part1A,          // Schedule D, Part 1 row (spouse, row: index over page 4 then continuation)
    Part1B,
    Part1C,          // computed only on a return that uses the donee worksheet
    Part1D,
    ScheduleCTotalE,
    ScheduleC1,
    ScheduleC5,
    Part3A,          // Schedule D, Part 3 row (spouse, row: index over page 5 then continuation)
    Part3B,
    Part3D,
    Part3E,
    Part3G,
    Part3H,
    Part3TotalC,     // page 5 totals
    Part3TotalH,
    Part3ContTotalC,  // pages 15 and 16
    Part3ContTotalH,
    GstLine1,
    GstLine4,
    WorksheetName,
    WorksheetOpening,  // n = column
    WorksheetCell,     // n = column, row
    WorksheetTotal,
};

struct LineKind {
    Kind kind = Kind::Plain;
    int n = 0;
    int row = 0;
    bool spouse = false;
    lines::GiftList list{};
};

int keyOf(const LineAddress& at) {
    return (at.page * kMaxCopies + at.copy) * 512 + at.line;
}

class Catalogue {
public:
    Catalogue() {
        const auto plain = calc::PlainComputedLines();
        for (size_t i = 0; i < plain.size(); ++i) add(AddressOf(plain[i].line), {Kind::Plain, int(i)});
        add(AddressOf(P1::TotalDonees), {Kind::Donees});
        add(AddressOf(P1::Part2Line4), {Kind::TaxOnLine3});
        add(AddressOf(P1::Part2Line5), {Kind::TaxOnLine2});
        add(AddressOf(P1::Part2Line7), {Kind::CreditLine7});
        add(AddressOf(P1::Part2Line10), {Kind::SpecificExemption});
        for (int part = 1; part <= 3; ++part) {
            const lines::GiftList first = lines::Page2Gifts(part, false);
            add({first.page, 0, first.a(0)}, {Kind::FirstItemNumber, part});
            add(AddressOf(lines::Page2::PartTotal[part]), {Kind::PartTotal, part});
            for (const bool spouse : {false, true}) {
                gifts(lines::Page2Gifts(part, spouse), 0, part, spouse);
                for (int copy = 0; copy < cont::kScheduleACopies; ++copy) {
                    const lines::GiftList list = lines::ContinuationGifts(part, spouse);
                    gifts(list, copy, part, spouse);
                    add({list.page, copy, cont::PageNumber}, {Kind::ContNumber, part});
                    add({list.page, copy, cont::PageCount}, {Kind::ContCount, part});
                    add({list.page, copy, cont::ScheduleATotal(part)}, {Kind::ContTotal, part});
                }
            }
        }
        add(AddressOf(P3::Part4Line2), {Kind::Exclusions});
        add(AddressOf(P3::Part4Line1), {Kind::Part4Line1});
        add(AddressOf(P3::ScheduleBLine2), {Kind::ScheduleB2});
        add(AddressOf(P3::ScheduleBLine3), {Kind::ScheduleB3});
        add(AddressOf(P3::ScheduleBLine1C), {Kind::ScheduleB1C});
        add(AddressOf(P3::ScheduleBLine1D), {Kind::ScheduleB1D});
        add(AddressOf(P3::ScheduleBLine1E), {Kind::ScheduleB1E});
        for (const int c : {lines::PriorPeriodList::c, lines::PriorPeriodList::d, lines::PriorPeriodList::e})
            add({cont::kScheduleBPage, 0, cont::ScheduleBTotalC + c - lines::PriorPeriodList::c},
                {Kind::ScheduleBContTotal, c});
        for (const bool spouse : {false, true}) {
            const lines::TransferList page4 = lines::ScheduleDPart1Rows(spouse);
            const lines::TransferList more = lines::ScheduleDPart1ContinuationRows(spouse);
            for (int k = 0; k < page4.items + more.items; ++k) {
                const bool first = k < page4.items;
                const lines::TransferList& l = first ? page4 : more;
                const int r = first ? k : k - page4.items;
                add({l.page, 0, l.a(r)}, {Kind::Part1A, 0, k, spouse});
                add({l.page, 0, l.B(r)}, {Kind::Part1B, 0, k, spouse});
                add({l.page, 0, l.D(r)}, {Kind::Part1D, 0, k, spouse});
            }
            const lines::GstList page5 = lines::ScheduleDPart3Rows(spouse);
            const lines::GstList gstMore = lines::ScheduleDPart3ContinuationRows(spouse);
            for (int k = 0; k < page5.items + gstMore.items; ++k) {
                const bool first = k < page5.items;
                const lines::GstList& l = first ? page5 : gstMore;
                const int a = l.a(first ? k : k - page5.items);
                add({l.page, 0, a}, {Kind::Part3A, 0, k, spouse});
                add({l.page, 0, a + lines::GstList::b}, {Kind::Part3B, 0, k, spouse});
                add({l.page, 0, a + lines::GstList::d}, {Kind::Part3D, 0, k, spouse});
                add({l.page, 0, a + lines::GstList::e}, {Kind::Part3E, 0, k, spouse});
                add({l.page, 0, a + lines::GstList::g}, {Kind::Part3G, 0, k, spouse});
                add({l.page, 0, a + lines::GstList::h}, {Kind::Part3H, 0, k, spouse});
            }
            add({gstMore.page, 0, cont::ScheduleDPart3TotalC}, {Kind::Part3ContTotalC, 0, 0, spouse});
            add({gstMore.page, 0, cont::ScheduleDPart3TotalH}, {Kind::Part3ContTotalH, 0, 0, spouse});
        }
        add(AddressOf(P4::ScheduleCTotalE), {Kind::ScheduleCTotalE});
        add(AddressOf(P4::ScheduleCLine1), {Kind::ScheduleC1});
        add(AddressOf(P4::ScheduleCLine5), {Kind::ScheduleC5});
        add(AddressOf(P5::Part3TotalC), {Kind::Part3TotalC});
        add(AddressOf(P5::Part3TotalH), {Kind::Part3TotalH});
        add(AddressOf(P5::Part2Line1), {Kind::GstLine1});
        add(AddressOf(P5::Part2Line4), {Kind::GstLine4});
        add(AddressOf(lines::Page19::DonorName), {Kind::WorksheetName});
        add(AddressOf(lines::Page19::TotalN), {Kind::WorksheetTotal});
        for (int col = ws::C; col <= ws::K; ++col)
            add({lines::Page19::kPage, 0, ws::Line(ws::Column(col), ws::kOpening)}, {Kind::WorksheetOpening, col});
        for (const ws::Column col : {ws::L, ws::M, ws::N})
            add({lines::Page19::kPage, 0, ws::Line(col, ws::kOpening)}, {Kind::WorksheetOpening, int(col)});
        for (int k = 0; k < ws::kRows; ++k)
            for (const ws::Column col : {ws::C, ws::D, ws::E, ws::F, ws::G, ws::I, ws::J, ws::K, ws::L, ws::M, ws::N})
                add({lines::Page19::kPage, 0, ws::Line(col, k)}, {Kind::WorksheetCell, int(col), k});
        std::sort(all_.begin(), all_.end(), [](const LineAddress& a, const LineAddress& b) {
            return std::tie(a.page, a.copy, a.line) < std::tie(b.page, b.copy, b.line);
        });
    }

    const LineKind* find(const LineAddress& at) const {
        if (at.page < 0 || at.page >= kPageCount || at.copy < 0 || at.copy >= kMaxCopies || at.line < 0 ||
            at.line >= 512)
            return nullptr;
        const auto it = kinds_.find(keyOf(at));
        return it == kinds_.end() ? nullptr : &it->second;
    }
    const std::vector<LineAddress>& all() const { return all_; }

private:
    void add(const LineAddress& at, LineKind kind) {
        if (kinds_.emplace(keyOf(at), kind).second) all_.push_back(at);
    }
    void gifts(const lines::GiftList& list, int copy, int part, bool spouse) {
        for (int i = 0; i < list.items; ++i) {
            add({list.page, copy, list.G(i)}, {Kind::SplitG, part, i, spouse, list});
            add({list.page, copy, list.H(i)}, {Kind::SplitH, part, i, spouse, list});
        }
    }

    std::map<int, LineKind> kinds_;
    std::vector<LineAddress> all_;
};

const Catalogue& catalogue() {
    static const Catalogue c;
    return c;
}

// ---------------------------------------------------------------------------

std::string formatted(double value, ValueFormat format) {
    switch (format) {
        case ValueFormat::Whole:
            return WholeAmountText(value);
        case ValueFormat::Digits:
            return calc::PlainDigits(static_cast<int32_t>(value));
        case ValueFormat::General:
            return FloatToGeneral(value);
        case ValueFormat::Rate:
            return RateText(value);
        case ValueFormat::Text:
            return "";
    }
    return "";
}

// The tax table on an amount: the row used and the tax, or nothing when the
// tax is beyond what a whole number of dollars on the form holds.
struct TableTax {
    std::array<double, 4> row;
    std::optional<int32_t> tax;
};

TableTax tableTax(double amount) {
    TableTax t{GiftTaxRow(amount), std::nullopt};
    const int tax = GetTax(amount);
    const long double exact = static_cast<long double>(t.row[2]) +
                              (static_cast<long double>(amount) - static_cast<long double>(t.row[0])) *
                                  static_cast<long double>(t.row[3]);
    if (tax != -1 || (std::isfinite(exact) && std::fabs(exact + 1) < 1)) t.tax = tax;
    return t;
}

class LineExplainer {
public:
    LineExplainer(const TAnswer& store, Explainer& ex) : s_(store), ex_(ex) {}

    Explanation explain(const LineAddress& at, const LineKind& kind) {
        e_ = Explanation{};
        plain_ = nullptr;
        e_.at = at;
        e_.name = LineNameOf(at);
        e_.value = ex_.text(at);
        build(at, kind);
        finish();
        return std::move(e_);
    }

private:
    // --- building blocks
    ExplainInput& in(const LineAddress& at, double weight = 1, Explainer::Read read = Explainer::Read::Whole) {
        e_.inputs.push_back(ex_.input(at, weight, read));
        return e_.inputs.back();
    }
    ExplainInput& in(At at, double weight = 1) { return in(AddressOf(at), weight); }
    // A row of a list: only rows that add something are listed, and entries
    // that are no amount (they count as zero, and say so).
    void row(const LineAddress& at, double weight = 1) {
        if (ex_.text(at).empty()) return;
        const ExplainInput& added = in(at, weight);
        if (added.value == 0 && !added.unparsable) e_.inputs.pop_back();
    }
    void rule(RuleForm form, std::string words, ValueFormat format = ValueFormat::Whole) {
        e_.form = form;
        e_.rule = std::move(words);
        e_.format = format;
    }
    void guarded() { e_.overridden = s_.OvRide(e_.at.page, e_.at.copy, e_.at.line); }
    void reason(ExplainReason r) { e_.reasons.push_back(std::move(r)); }
    double v(size_t i) const { return e_.inputs[i].value; }

    void tax(const LineAddress& amountLine, const std::string& words, ValueFormat format) {
        rule(RuleForm::Tax, words, format);
        in(amountLine);
    }

    // --- the lines
    void build(const LineAddress& at, const LineKind& k) {
        switch (k.kind) {
            case Kind::Plain:
                return plain(calc::PlainComputedLines()[static_cast<size_t>(k.n)]);
            case Kind::Donees:
                return donees();
            case Kind::TaxOnLine3:
                return tax(AddressOf(P1::Part2Line3), calc::words::kTaxOnLine3, ValueFormat::Digits);
            case Kind::TaxOnLine2:
                return tax(AddressOf(P1::Part2Line2), calc::words::kTaxOnLine2, ValueFormat::Digits);
            case Kind::CreditLine7:
                guarded();
                if (calc::W(s_, P4::ScheduleCLine5) <= 0) {
                    rule(RuleForm::Fixed,
                         filled(calc::words::kCreditDefault,
                                {std::to_string(taxyear::kYear), DollarText(taxyear::kBasicExclusion)}),
                         ValueFormat::Text);
                    e_.fixed = WholeAmountText(kDefaultApplicableCredit);
                    in(P4::ScheduleCLine5);
                    e_.inputs.back().weight = 0;
                } else {
                    rule(RuleForm::Copy, calc::words::kCreditFromScheduleC, ValueFormat::Text);
                    in(P4::ScheduleCLine5);
                }
                return;
            case Kind::SpecificExemption:
                guarded();
                rule(RuleForm::Sum, filled(calc::words::kSpecificExemption, {PercentText(kSpecificExemptionShare)}));
                e_.list = true;
                for (int r = 0; r < lines::ScheduleBRows.items; ++r)
                    row({P3::kPage, 0, lines::ScheduleBRows.D(r)}, kSpecificExemptionShare);
                for (int r = 0; r < lines::ScheduleBContinuationRows.items; ++r)
                    for (int copy = 0; copy < lines::kScheduleBContinuationCopies; ++copy)
                        row({cont::kScheduleBPage, copy, lines::ScheduleBContinuationRows.D(r)},
                            kSpecificExemptionShare);
                return;
            case Kind::FirstItemNumber:
                rule(RuleForm::Fixed, "the first item of the donor\xE2\x80\x99s list is numbered 1", ValueFormat::Text);
                e_.fixed = "1";
                return;
            case Kind::SplitG:
            case Kind::SplitH:
                return split(at, k);
            case Kind::PartTotal:
                return partTotal(k.n);
            case Kind::ContNumber:
            case Kind::ContCount:
                return contNumbering(at, k);
            case Kind::ContTotal: {
                rule(RuleForm::Sum, "column H of every item on this page added");
                e_.list = true;
                const lines::GiftList list = lines::ContinuationGifts(k.n, at.page % 2 == 1);
                for (int i = 0; i < list.items; ++i) row({at.page, at.copy, list.H(i)});
                return;
            }
            case Kind::Exclusions:
                return exclusions();
            case Kind::Part4Line1: {
                rule(RuleForm::Sum, calc::words::kPart4Line1);
                for (int part = 1; part <= 3; ++part) in(lines::Page2::PartTotal[part]);
                e_.unrounded = columnHOfPart(1) + columnHOfPart(2) + columnHOfPart(3);
                return;
            }
            case Kind::ScheduleB2: {
                rule(RuleForm::IfMore, filled(calc::words::kScheduleBLine2,
                                              {DollarText(kSpecificExemptionThreshold),
                                               DollarText(kSpecificExemptionThreshold)}));
                e_.constant = kSpecificExemptionThreshold;
                in(P3::ScheduleBLine1D);
                const double d = priorPeriodColumn(lines::PriorPeriodList::d);
                if (d > kSpecificExemptionThreshold) e_.unrounded = d - kSpecificExemptionThreshold;
                return;
            }
            case Kind::ScheduleB3:
                rule(RuleForm::Sum, calc::words::kScheduleBLine3);
                in(P3::ScheduleBLine1E);
                in(P3::ScheduleBLine2);
                e_.unrounded = priorPeriodColumn(lines::PriorPeriodList::e) + v(1);
                return;
            case Kind::ScheduleB1C:
                return scheduleB1C();
            case Kind::ScheduleB1D:
            case Kind::ScheduleB1E: {
                const bool d = k.kind == Kind::ScheduleB1D;
                rule(RuleForm::Sum, std::string("column ") + (d ? "D" : "E") +
                                        " of the prior periods added, with the total of the continuation page");
                e_.list = true;
                for (int r = 0; r < lines::ScheduleBRows.items; ++r)
                    row({P3::kPage, 0, d ? lines::ScheduleBRows.D(r) : lines::ScheduleBRows.E(r)});
                in({cont::kScheduleBPage, 0, d ? cont::ScheduleBTotalD : cont::ScheduleBTotalE});
                e_.unrounded = priorPeriodColumn(d ? lines::PriorPeriodList::d : lines::PriorPeriodList::e);
                return;
            }
            case Kind::ScheduleBContTotal: {
                const char col = static_cast<char>('A' + k.n);
                rule(RuleForm::Sum, std::string("column ") + col + " of every prior period on this page added");
                e_.list = true;
                const lines::PriorPeriodList& rows = lines::ScheduleBContinuationRows;
                for (int r = 0; r < rows.items; ++r) row({rows.page, 0, rows.a(r) + k.n});
                return;
            }
            case Kind::Part1A:
            case Kind::Part1B:
            case Kind::Part1C:
            case Kind::Part1D:
                return part1Row(at, k);
            case Kind::ScheduleCTotalE: {
                rule(RuleForm::Sum, "column E of Parts 1 and 2 added");
                e_.list = true;
                for (int r = 0; r < lines::ScheduleCRows.items; ++r) row({P4::kPage, 0, lines::ScheduleCRows.E(r)});
                return;
            }
            case Kind::ScheduleC1:
                guarded();
                rule(RuleForm::Fixed, filled(calc::words::kScheduleCLine1, {std::to_string(taxyear::kYear)}),
                     ValueFormat::Whole);
                e_.fixed = WholeAmountText(kBasicExclusion);
                return;
            case Kind::ScheduleC5:
                guarded();
                return tax(AddressOf(P4::ScheduleCLine4),
                           calc::words::kScheduleCLine5,
                           ValueFormat::Digits);
            case Kind::Part3A:
            case Kind::Part3B:
            case Kind::Part3D:
            case Kind::Part3E:
            case Kind::Part3G:
            case Kind::Part3H:
                return part3Row(at, k);
            case Kind::Part3TotalC:
            case Kind::Part3TotalH:
                return part3Total(k.kind == Kind::Part3TotalC);
            case Kind::Part3ContTotalC:
            case Kind::Part3ContTotalH: {
                const bool c = k.kind == Kind::Part3ContTotalC;
                rule(RuleForm::Sum, std::string("column ") + (c ? "C" : "H") + " of every row on this page added");
                e_.list = true;
                const lines::GstList rows = lines::ScheduleDPart3ContinuationRows(k.spouse);
                for (int r = 0; r < rows.items; ++r) row({rows.page, 0, c ? rows.C(r) : rows.H(r)});
                return;
            }
            case Kind::GstLine1:
                guarded();
                rule(RuleForm::Fixed, filled(calc::words::kGstLine1, {std::to_string(taxyear::kYear)}),
                     ValueFormat::Whole);
                e_.fixed = WholeAmountText(taxyear::kGstExemption);
                return;
            case Kind::GstLine4:
                rule(RuleForm::AtMost, calc::words::kGstLine4, ValueFormat::Text);
                in(P5::Part3TotalC);
                in(P5::Part2Line3);
                {
                    double columnC = 0;
                    for (const bool spouse : {false, true}) {
                        const lines::GstList rows = lines::ScheduleDPart3Rows(spouse);
                        for (int r = 0; r < rows.items; ++r) columnC += calc::W(s_, rows.page, 0, rows.C(r));
                    }
                    for (const bool spouse : {false, true})
                        columnC += calc::W(s_, cont::ScheduleDPart3Page(spouse), 0, cont::ScheduleDPart3TotalC);
                    e_.unrounded = v(1) < columnC ? v(1) : columnC;
                }
                return;
            case Kind::WorksheetName:
                rule(RuleForm::Join, "the donor\xE2\x80\x99s first and last names from page 1", ValueFormat::Text);
                in(AddressOf(P1::DonorFirstName), 1, Explainer::Read::Text);
                in(AddressOf(P1::DonorLastName), 1, Explainer::Read::Text);
                return;
            case Kind::WorksheetOpening:
                return worksheetOpening(static_cast<ws::Column>(k.n));
            case Kind::WorksheetCell:
                return worksheetCell(static_cast<ws::Column>(k.n), k.row);
            case Kind::WorksheetTotal: {
                rule(RuleForm::Sum, "column N of every row added (the credit used in prior periods)");
                e_.list = true;
                for (int r = 0; r < ws::kRows; ++r) row({lines::Page19::kPage, 0, ws::Line(ws::N, r)});
                return;
            }
        }
    }

    // A line of the table of plain computed lines: its words and inputs as
    // the pass reads them; finish() takes its result from the table too.
    void plain(const calc::ComputedLine& line) {
        static constexpr RuleForm kForms[] = {RuleForm::Copy, RuleForm::Sum, RuleForm::NotBelowZero,
                                              RuleForm::Smaller, RuleForm::IfMore};
        const RuleForm form = kForms[static_cast<size_t>(line.op)];
        rule(form, line.words,
             form == RuleForm::Copy                       ? ValueFormat::Text
             : line.format == calc::LineFormat::General ? ValueFormat::General
                                                        : ValueFormat::Whole);
        e_.orEqual = line.orEqual;
        for (int i = 0; i < line.inputCount; ++i) {
            const calc::LineInput& input = line.inputs[static_cast<size_t>(i)];
            in(input.at, input.weight);
        }
        plain_ = &line;
    }

    // A person of the donee worksheet in the form's words: each gift and
    // power in date order and the exclusion it took.
    std::string personSteps(const DoneeWorksheet& w, const DoneePerson& p) const {
        std::string text = p.name.substr(0, p.name.find(',')) + " (annual exclusion up to " + DollarText(p.cap) + "):";
        if (p.steps.empty()) text += " no gifts";
        for (size_t i = 0; i < p.steps.size(); ++i) {
            const ExclusionStep& st = p.steps[i];
            const DoneeGift& g = w.gifts[st.gift];
            text += (i == 0 ? " " : "; ") + std::string(st.power ? "withdrawal power over " : "") + g.where + " " +
                    DollarText(st.offered) + ", " + DollarText(st.taken) + " excluded";
            if (!st.why.empty()) text += " (" + st.why + ")";
        }
        return text + ".";
    }

    void worksheetDonees(const DoneeWorksheet& w) {
        rule(RuleForm::Fixed, calc::words::kDoneesByPerson, ValueFormat::Digits);
        e_.fixed = std::to_string(w.line10);
        for (const DoneePerson& p : w.persons)
            reason({ReasonKind::Worksheet, p.name.substr(0, p.name.find(',')) + (p.counted ? ": counted, " : ": not counted, ") +
                                               p.countedWhy + "."});
    }

    void worksheetExclusions(const DoneeWorksheet& w) {
        rule(RuleForm::Fixed, calc::words::kExclusionsByPerson);
        const double line1 = calc::W(s_, P3::Part4Line1);
        e_.fixed = WholeAmountText(std::min(w.line2, line1));
        for (const DoneePerson& p : w.persons)
            if (!p.steps.empty()) reason({ReasonKind::Worksheet, personSteps(w, p)});
        if (w.line2 > line1) {
            ExplainReason r{ReasonKind::Cap, "The exclusions, " + DollarText(w.line2) + ", are more than line 1 (" +
                                                 DollarText(line1) + "), so they are cut to that."};
            r.amount = w.line2;
            r.limit = line1;
            reason(r);
        }
    }

    void donees() {
        guarded();
        if (DoneeWorksheetStarted(s_)) return worksheetDonees(MakeDoneeWorksheet(s_));
        rule(RuleForm::CountDistinct, calc::words::kDonees, ValueFormat::Digits);
        e_.list = true;
        for (const LineAddress& b : calc::DistinctDoneeTexts(s_)) in(b, 1, Explainer::Read::Text);
        // The review counts persons: texts that agree up to the first ";".
        std::unordered_set<std::string> persons;
        for (const ExplainInput& i : e_.inputs) persons.insert(PersonKey(i.text));
        if (persons.size() < e_.inputs.size())
            reason({ReasonKind::Review,
                    "Counted by person, as the review reads them (the donee text up to the first \";\"), "
                    "Schedule A names " +
                        std::to_string(persons.size()) + (persons.size() == 1 ? " person" : " persons") +
                        ": each person is counted once on line 10, so this line is too high."});
    }

    void split(const LineAddress& at, const LineKind& k) {
        const lines::GiftList& list = k.list;
        const int i = k.row;
        const LineAddress f{at.page, at.copy, list.F(i)};
        const LineAddress g{at.page, at.copy, list.G(i)};
        const bool marked = s_.Text(at.page, at.copy, list.mark(i)) == "X";
        if (k.kind == Kind::SplitG) {
            if (marked) {
                rule(RuleForm::Half, "one-half of column F, as the gift is split with the spouse");
                in(f);
            } else {
                const bool empty = list.page == cont::ScheduleAPage(1, false);
                rule(RuleForm::Fixed,
                     empty ? "left empty, as the gift is not split" : "0.00, as the gift is not split",
                     ValueFormat::Text);
                e_.fixed = empty ? "" : "0.00";
            }
            return;
        }
        if (marked) {
            rule(RuleForm::Sum, "column F minus column G, as the gift is split with the spouse");
            in(f);
            in(g, -1);
        } else {
            rule(RuleForm::Sum, "column F, as the gift is not split");
            in(f);
        }
    }

    void partTotal(int part) {
        rule(RuleForm::Sum,
             "column H of Part " + std::to_string(part) +
                 " added: the donor\xE2\x80\x99s and the spouse\xE2\x80\x99s items and their continuation pages");
        e_.list = true;
        for (const bool spouse : {false, true}) {
            const lines::GiftList l = lines::Page2Gifts(part, spouse);
            for (int i = 0; i < l.items; ++i) row({l.page, 0, l.H(i)});
        }
        for (const bool spouse : {false, true}) {
            const lines::GiftList l = lines::ContinuationGifts(part, spouse);
            for (int copy = 0; copy < cont::kScheduleACopies; ++copy)
                for (int i = 0; i < l.items; ++i) row({l.page, copy, l.H(i)});
        }
    }

    void contNumbering(const LineAddress& at, const LineKind& k) {
        guarded();
        const int total = cont::ScheduleATotal(k.n);
        if (k.kind == Kind::ContNumber) {
            rule(RuleForm::NumberIfInUse, "this copy\xE2\x80\x99s number, when its total of column H is not zero",
                 ValueFormat::Text);
            e_.constant = at.copy + 1;
            in({at.page, at.copy, total});
            if (v(0) == 0) e_.overridden = false;
            return;
        }
        rule(RuleForm::CountPositive,
             "the number of copies of this page whose total of column H is more than zero, when this "
             "copy\xE2\x80\x99s total is not zero",
             ValueFormat::Text);
        in({at.page, at.copy, total});
        for (int c = 0; c < cont::kScheduleACopies; ++c) in({at.page, c, total});
        // An unused copy's number is emptied even when overridden.
        if (v(0) == 0) e_.overridden = false;
    }

    void exclusions() {
        guarded();
        if (DoneeWorksheetStarted(s_)) return worksheetExclusions(MakeDoneeWorksheet(s_));
        rule(RuleForm::AtMost, filled(calc::words::kExclusions, {DollarText(kAnnualExclusion)}));
        in(AddressOf(P1::TotalDonees), kAnnualExclusion, Explainer::Read::Integer);
        in(P3::Part4Line1);
        // The review's reading: each person's own gifts, up to the annual
        // exclusion each, and none for a gift in trust without a present interest.
        std::map<std::string, double> byDonee;
        for (int part = 1; part <= 3; ++part)
            for (const bool spouse : {false, true}) {
                auto list = [&](const lines::GiftList& l, int copies) {
                    for (int copy = 0; copy < copies; ++copy)
                        for (int i = 0; i < l.items; ++i) {
                            if (s_.Text(l.page, copy, l.a(i)).empty()) continue;
                            const std::string& b = s_.Text(l.page, copy, l.B(i));
                            if (b.empty()) continue;
                            const double h = QuietAmount(s_.Text(l.page, copy, l.H(i))).value_or(0);
                            double& excludable = byDonee[PersonKey(b)];
                            if (ReadTrustTerms(b).excludable()) excludable += h;
                        }
                };
                list(lines::Page2Gifts(part, spouse), 1);
                list(lines::ContinuationGifts(part, spouse), cont::kScheduleACopies);
            }
        double perDonee = 0;
        for (const auto& [name, total] : byDonee) perDonee += std::clamp(total, 0.0, kAnnualExclusion);
        const double ruleAmount = std::min(v(0) * kAnnualExclusion, v(1));
        // An overridden line 10 is the preparer's count of persons, which
        // texts cannot tell.
        if (!calc::Overridden(s_, P1::TotalDonees) && !byDonee.empty() && std::isfinite(perDonee) &&
            perDonee != ruleAmount)
            reason({ReasonKind::Review,
                    filled("Counted person by person as the review reads them (each person\xE2\x80\x99s gifts up to "
                           "%s, and none for a gift in trust without a present interest), the exclusions would "
                           "come to %s: a person who received less than %s has an exclusion of what the person "
                           "received only.",
                           {DollarText(kAnnualExclusion), DollarText(perDonee), DollarText(kAnnualExclusion)})});
    }

    void scheduleB1C() {
        double priorGifts = 0;
        for (int r = 0; r < ws::kRows; ++r) priorGifts += calc::W(s_, lines::Page19::kPage, 0, ws::Line(ws::B, r));
        if (priorGifts > kWorksheetThreshold) {
            rule(RuleForm::Copy,
                 filled("the total of column N of the Prior Gifts Worksheet, as the worksheet\xE2\x80\x99s gifts "
                        "(column B) are more than %s (they come to %s)",
                        {DollarText(kWorksheetThreshold), DollarText(priorGifts)}),
                 ValueFormat::Text);
            in(lines::Page19::TotalN);
            return;
        }
        rule(RuleForm::Sum, "column C of the prior periods added, with the total of the continuation page");
        e_.list = true;
        for (int r = 0; r < lines::ScheduleBRows.items; ++r) row({P3::kPage, 0, lines::ScheduleBRows.C(r)});
        in({cont::kScheduleBPage, 0, cont::ScheduleBTotalC});
        e_.unrounded = priorPeriodColumn(lines::PriorPeriodList::c);
    }

    // Column H of a Schedule A Part as the computation adds it: page 2's
    // items, then the continuation pages, donor before spouse.
    double columnHOfPart(int part) const {
        double total = 0;
        for (const bool spouse : {false, true}) {
            const lines::GiftList l = lines::Page2Gifts(part, spouse);
            for (int i = 0; i < l.items; ++i) total += calc::W(s_, l.page, 0, l.H(i));
        }
        for (const bool spouse : {false, true}) {
            const lines::GiftList l = lines::ContinuationGifts(part, spouse);
            for (int copy = 0; copy < cont::kScheduleACopies; ++copy)
                for (int i = 0; i < l.items; ++i) total += calc::W(s_, l.page, copy, l.H(i));
        }
        return total;
    }

    // A Schedule B column (offset c, d or e) as the computation adds it: the
    // continuation page's rows first, then page 3's.
    double priorPeriodColumn(int offset) const {
        double more = 0;
        const lines::PriorPeriodList& rows = lines::ScheduleBContinuationRows;
        for (int k = 0; k < rows.items; ++k) more += calc::W(s_, rows.page, 0, rows.a(k) + offset);
        for (int k = 0; k < lines::ScheduleBRows.items; ++k)
            more += calc::W(s_, P3::kPage, 0, lines::ScheduleBRows.a(k) + offset);
        return more;
    }

    // Which direct skip (page, copy, columns A and H) is row k of a person's
    // Schedule D, Part 1 (page 4 rows, then the continuation page's).
    const std::pair<LineAddress, LineAddress>* skip(bool spouse, int k) const {
        const Explainer::Cells& all = ex_.directSkips(spouse);
        return static_cast<size_t>(k) < all.size() ? &all[static_cast<size_t>(k)] : nullptr;
    }
    const std::pair<LineAddress, LineAddress>* part1Source(bool spouse, int k) const {
        const Explainer::Cells& all = ex_.part1Rows(spouse);
        return static_cast<size_t>(k) < all.size() ? &all[static_cast<size_t>(k)] : nullptr;
    }

    void part1Row(const LineAddress& at, const LineKind& k) {
        const lines::TransferList page4 = lines::ScheduleDPart1Rows(k.spouse);
        const lines::TransferList& l = k.row < page4.items ? page4 : lines::ScheduleDPart1ContinuationRows(k.spouse);
        const int r = k.row < page4.items ? k.row : k.row - page4.items;
        const auto* source = skip(k.spouse, k.row);
        if (!source) {
            rule(RuleForm::Fixed,
                 "left empty: the person has fewer direct skips (Schedule A, Part 2 items with an item number and "
                 "a donee) than this row",
                 ValueFormat::Text);
            return;
        }
        switch (k.kind) {
            case Kind::Part1A:
                rule(RuleForm::Copy, "the item number of the direct skip from Schedule A, Part 2, column A",
                     ValueFormat::Text);
                in(source->first, 1, Explainer::Read::Text);
                return;
            case Kind::Part1B:
                rule(RuleForm::Copy, "the value of the direct skip from Schedule A, Part 2, column H",
                     ValueFormat::Text);
                in(source->second);
                return;
            case Kind::Part1C: {
                guarded();
                rule(RuleForm::Fixed, calc::words::kNontaxableByPerson);
                const DoneeWorksheet w = MakeDoneeWorksheet(s_);
                const DoneeGift* gift = w.giftAt(source->first);
                e_.fixed = WholeAmountText(gift ? gift->nontaxable : 0);
                if (!gift) return;
                reason({ReasonKind::Worksheet, personSteps(w, w.persons[gift->person])});
                if (gift->trust && gift->nontaxable == 0 && gift->excluded > 0)
                    reason({ReasonKind::Worksheet,
                            "The gift is to a trust whose terms of section 2642(c)(2) (one beneficiary, whose "
                            "estate includes the trust) the donee worksheet does not confirm: the part its "
                            "exclusion covers is still a generation-skipping transfer."});
                return;
            }
            default:
                rule(RuleForm::Sum, "column B minus column C");
                in({at.page, 0, l.B(r)});
                in({at.page, 0, l.C(r)}, -1);
                return;
        }
    }

    void part3Row(const LineAddress& at, const LineKind& k) {
        const int offset = [&] {
            switch (k.kind) {
                case Kind::Part3A:
                    return 0;
                case Kind::Part3B:
                    return lines::GstList::b;
                case Kind::Part3D:
                    return lines::GstList::d;
                case Kind::Part3E:
                    return lines::GstList::e;
                case Kind::Part3G:
                    return lines::GstList::g;
                default:
                    return lines::GstList::h;
            }
        }();
        const int a = at.line - offset;
        const auto* source = part1Source(k.spouse, k.row);
        if (!source) {
            rule(RuleForm::Fixed, "left empty: Schedule D, Part 1 has fewer transfers of the person than this row",
                 ValueFormat::Text);
            return;
        }
        const LineAddress b{at.page, 0, a + lines::GstList::b};
        const LineAddress c{at.page, 0, a + lines::GstList::c};
        switch (k.kind) {
            case Kind::Part3A:
                rule(RuleForm::Copy, "the item number from Schedule D, Part 1, column A", ValueFormat::Text);
                in(source->first, 1, Explainer::Read::Text);
                return;
            case Kind::Part3B:
                rule(RuleForm::Copy, "the net transfer from Schedule D, Part 1, column D", ValueFormat::Text);
                in(source->second);
                return;
            case Kind::Part3D:
                rule(RuleForm::Ratio, "column C divided by column B, to three decimals (0 when column B is zero)",
                     ValueFormat::Rate);
                break;
            case Kind::Part3E:
                rule(RuleForm::Ratio, "the inclusion ratio: 1.000 minus column C divided by column B",
                     ValueFormat::Rate);
                e_.constant = 1;
                e_.scale = 1;
                break;
            case Kind::Part3G:
                rule(RuleForm::Ratio, "the applicable rate: the inclusion ratio times the maximum estate tax rate",
                     ValueFormat::Rate);
                e_.constant = 1;
                e_.scale = kMaxEstateTaxRate;
                break;
            default:
                rule(RuleForm::Product, "column B times column G (the applicable rate as written, to three decimals)");
                in(b);
                in({at.page, 0, a + lines::GstList::g}, 1, Explainer::Read::Decimal);
                return;
        }
        in(c);
        in(b);
        if (e_.constant != 0) e_.inputs[0].weight = -1;
        if (k.kind == Kind::Part3G) {
            ExplainReason r{ReasonKind::TopRate,
                            filled("Column F, the maximum estate tax rate, is %s (%s) on every row; the rate is "
                                   "the inclusion ratio (column E) times it.",
                                   {PercentText(kMaxEstateTaxRate), decimalShare(kMaxEstateTaxRate)})};
            r.limit = kMaxEstateTaxRate;
            reason(r);
        }
    }

    void part3Total(bool c) {
        rule(RuleForm::Sum, std::string("column ") + (c ? "C" : "H") +
                                " of the rows of both persons added, with the totals of the continuation pages");
        e_.list = true;
        for (const bool spouse : {false, true}) {
            const lines::GstList rows = lines::ScheduleDPart3Rows(spouse);
            for (int r = 0; r < rows.items; ++r) row({rows.page, 0, c ? rows.C(r) : rows.H(r)});
        }
        for (const bool spouse : {false, true})
            in({cont::ScheduleDPart3Page(spouse), 0, c ? cont::ScheduleDPart3TotalC : cont::ScheduleDPart3TotalH});
    }

    void worksheetOpening(ws::Column col) {
        const LineAddress b{lines::Page19::kPage, 0, ws::Line(ws::B, ws::kOpening)};
        const bool used = calc::W(s_, lines::Page19::kPage, 0, b.line) > 0;
        if (!used) {
            if (col >= ws::L) {
                rule(RuleForm::Copy, "kept as entered, as there are no gifts before 1977 (column B)",
                     ValueFormat::Text);
                in({lines::Page19::kPage, 0, ws::Line(col, ws::kOpening)}, 1, Explainer::Read::Text);
                return;
            }
            rule(RuleForm::Fixed, "left empty, as there are no gifts before 1977 (column B)", ValueFormat::Text);
            in(b);
            return;
        }
        switch (col) {
            case ws::D:
                rule(RuleForm::Copy, "column B, the gifts before 1977", ValueFormat::Text);
                in(b);
                return;
            case ws::F:
                tax({lines::Page19::kPage, 0, ws::Line(ws::D, ws::kOpening)},
                    "tax on column D (Table for Computing Gift Tax)", ValueFormat::Whole);
                return;
            default:
                rule(RuleForm::Fixed, "0 in the row for gifts before 1977", ValueFormat::Text);
                e_.fixed = "0";
                return;
        }
    }

    void worksheetCell(ws::Column col, int k) {
        const int page = lines::Page19::kPage;
        auto at = [k](ws::Column c) { return LineAddress{lines::Page19::kPage, 0, ws::Line(c, k)}; };
        auto prev = [k](ws::Column c) { return LineAddress{lines::Page19::kPage, 0, ws::Line(c, k - 1)}; };
        const bool isGuarded = col == ws::E || col == ws::F || col == ws::I || col == ws::K || col == ws::L;
        if (s_.Text(page, 0, ws::Line(ws::A, k)).empty()) {
            rule(RuleForm::Fixed, "left empty, as the row has no period (column A)", ValueFormat::Text);
            if (isGuarded) guarded();
            return;
        }
        if (isGuarded) guarded();
        switch (col) {
            case ws::C:
                rule(RuleForm::Copy, "column D of the row above", ValueFormat::Text);
                in(prev(ws::D));
                return;
            case ws::D:
                rule(RuleForm::Sum, "column B plus column C");
                in(at(ws::B));
                in(at(ws::C));
                return;
            case ws::E:
                if (calc::W(s_, prev(ws::F).page, 0, prev(ws::F).line) > 0) {
                    rule(RuleForm::Copy, "column F of the row above", ValueFormat::Text);
                    in(prev(ws::F));
                } else {
                    tax(at(ws::C), "tax on column C (Table for Computing Gift Tax), as the row above has no tax",
                        ValueFormat::Whole);
                }
                return;
            case ws::F:
                return tax(at(ws::D), "tax on column D (Table for Computing Gift Tax)", ValueFormat::Whole);
            case ws::G:
                rule(RuleForm::Sum, "column F minus column E");
                in(at(ws::F));
                in(at(ws::E), -1);
                return;
            case ws::I:
                rule(RuleForm::Lookup, "the basic exclusion amount for the period in column A (Table of Basic Exclusion "
                                       "and Credit Amounts)",
                     ValueFormat::Text);
                in(at(ws::A), 1, Explainer::Read::Text);
                {
                    const ScopedErrorReporter quiet([this](const ErrorReport&) { ex_.noteReport(); });
                    e_.fixed = BasicExclusionForPeriod(ex_.text(at(ws::A)));
                }
                return;
            case ws::J:
                rule(RuleForm::Sum, "column H plus column I");
                in(at(ws::H));
                in(at(ws::I));
                return;
            case ws::K:
                return tax(at(ws::J), "tax on column J (Table for Computing Gift Tax)", ValueFormat::Whole);
            case ws::L:
                rule(RuleForm::Sum, "column L plus column N of the row above");
                in(prev(ws::L));
                in(prev(ws::N));
                return;
            case ws::M:
                rule(RuleForm::Sum, "column K minus column L");
                in(at(ws::K));
                in(at(ws::L), -1);
                return;
            default:
                rule(RuleForm::Smaller, "the credit allowable: the smaller of column G or column M");
                in(at(ws::G));
                in(at(ws::M));
                return;
        }
    }

    // --- the result and the reasons that follow from the data
    void finish() {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        double result = nan;
        std::string text;
        const auto sum = [this] {
            double total = 0;
            bool first = true;
            for (const ExplainInput& i : e_.inputs) {
                const double term = i.weight == 1 ? i.value : i.weight == -1 ? -i.value : i.weight * i.value;
                total = first ? term : total + term;
                first = false;
            }
            return total + e_.constant;
        };
        if (plain_ != nullptr && e_.form != RuleForm::Copy) {
            double values[3] = {};
            for (size_t i = 0; i < e_.inputs.size() && i < 3; ++i) values[i] = v(i);
            text = calc::PlainLineText(*plain_, calc::PlainLineAmount(*plain_, values));
        } else switch (e_.form) {
            case RuleForm::Copy:
                text = e_.inputs.empty() ? std::string() : e_.inputs[0].text;
                break;
            case RuleForm::Sum:
                result = sum();
                break;
            case RuleForm::NotBelowZero:
                result = sum();
                if (result < 0) result = 0;
                break;
            case RuleForm::Smaller:
                result = calc::Smaller(v(0), v(1));
                break;
            case RuleForm::AtMost: {
                const double amount = e_.inputs[0].weight * v(0) + e_.constant;
                result = amount > v(1) ? v(1) : amount;
                if (amount > v(1)) {
                    ExplainReason r{ReasonKind::Cap, "The amount, " + DollarText(amount) + ", is more than " +
                                                         std::string(e_.inputs[1].name.substr(0, e_.inputs[1].name.find(':'))) +
                                                         " (" + DollarText(v(1)) + "), so it is cut to that."};
                    r.amount = amount;
                    r.limit = v(1);
                    reason(r);
                }
                if (e_.format == ValueFormat::Text) {
                    text = amount > v(1) ? WholeAmountText(v(1)) : e_.inputs[0].text;
                    result = nan;
                }
                break;
            }
            case RuleForm::IfMore: {
                const double x = v(0);
                const double y = e_.inputs.size() > 1 ? v(1) : e_.constant;
                if (e_.orEqual ? x >= y : x > y) {
                    result = x - y;
                } else {
                    text = "";
                    e_.format = ValueFormat::Text;
                }
                break;
            }
            case RuleForm::Tax: {
                const TableTax t = tableTax(v(0));
                ExplainReason r{ReasonKind::TableRow,
                                "Table row: over " + DollarText(t.row[0]) +
                                    (t.row[0] == taxyear::kGiftTaxTable.back()[0] ? std::string()
                                                                        : " but not over " + DollarText(t.row[1])) +
                                    ", the tax is " + DollarText(t.row[2]) + " plus " + PercentText(t.row[3]) +
                                    " of the excess over " + DollarText(t.row[0]) + "."};
                r.amount = v(0);
                r.row = t.row;
                reason(r);
                if (t.tax) {
                    result = *t.tax;
                    if (e_.format == ValueFormat::Whole) text = WholeAmountText(*t.tax), result = nan;
                } else {
                    reason({ReasonKind::BeyondRange,
                            "The tax on " + DollarText(v(0)) +
                                " is beyond what the table computes, so the line reads -1. Check the amounts it "
                                "comes from."});
                    text = "-1";
                }
                break;
            }
            case RuleForm::Half:
                result = v(0) / 2;
                break;
            case RuleForm::Product:
                result = v(0) * v(1);
                break;
            case RuleForm::Ratio: {
                const double ratio = v(1) != 0 ? v(0) / v(1) : 0;
                const double w = e_.inputs[0].weight;
                const double weighted = e_.constant + (w == 1 ? ratio : w == -1 ? -ratio : w * ratio);
                result = e_.scale == 1 ? weighted : weighted * e_.scale;
                break;
            }
            case RuleForm::CountDistinct:
                result = static_cast<double>(e_.inputs.size());
                break;
            case RuleForm::CountPositive: {
                if (v(0) == 0) break;
                int n = 0;
                for (size_t i = 1; i < e_.inputs.size(); ++i) n += v(i) > 0 ? 1 : 0;
                text = std::to_string(n);
                break;
            }
            case RuleForm::NumberIfInUse:
                if (v(0) != 0) text = std::to_string(static_cast<int>(e_.constant));
                break;
            case RuleForm::Fixed:
            case RuleForm::Lookup:
                text = e_.fixed;
                break;
            case RuleForm::Join:
                text = e_.inputs[0].text + " " + e_.inputs[1].text;
                break;
        }
        e_.result = std::isnan(result) ? text : formatted(result, e_.format);
        if (e_.unrounded && WholeAmountText(*e_.unrounded) != e_.result) {
            ExplainReason r{ReasonKind::Rounding,
                            "The lines the rule reads hold 15 significant digits; the computation adds the "
                            "amounts before they are rounded, which gives " +
                                DollarText(*e_.unrounded) + "."};
            r.amount = *e_.unrounded;
            reason(r);
        }
        for (const ExplainInput& i : e_.inputs)
            if (i.unparsable) {
                ExplainReason r{ReasonKind::Unparsable,
                                std::string(i.name) + ": \"" + i.text + "\" is not an amount, so it counts as zero."};
                r.at = i.at;
                reason(r);
            }
        if (e_.overridden) {
            ExplainReason r{ReasonKind::Override,
                            "Overridden: the preparer typed " + (e_.value.empty() ? "nothing" : "\"" + e_.value + "\"") +
                                "; the computation would give " +
                                (e_.result.empty() ? "nothing" : "\"" + e_.result + "\"") + "."};
            r.computed = e_.result;
            reason(r);
        }
    }

    const TAnswer& s_;
    Explainer& ex_;
    Explanation e_;
    const calc::ComputedLine* plain_ = nullptr;
};

}  // namespace

size_t ShownInputCount(const Explanation& e) {
    return e.list ? std::min(e.inputs.size(), kExplainRowsShown) : e.inputs.size();
}

std::pair<size_t, double> RowsBeyond(const Explanation& e) {
    double sum = 0;
    for (size_t i = ShownInputCount(e); i < e.inputs.size(); ++i) sum += e.inputs[i].value;
    return {e.inputs.size() - ShownInputCount(e), sum};
}

const std::vector<LineAddress>& ComputedLines() {
    return catalogue().all();
}

namespace {
// Column C of a Schedule D, Part 1 row, which the computation writes only on
// a return that uses the donee worksheet (elsewhere it is an entry).
std::optional<LineKind> worksheetColumnC(const TAnswer& store, const LineAddress& at) {
    if (at.copy != 0 || !DoneeWorksheetStarted(store)) return std::nullopt;
    for (const bool spouse : {false, true}) {
        const lines::TransferList page4 = lines::ScheduleDPart1Rows(spouse);
        const lines::TransferList more = lines::ScheduleDPart1ContinuationRows(spouse);
        for (int k = 0; k < page4.items + more.items; ++k) {
            const bool first = k < page4.items;
            const lines::TransferList& l = first ? page4 : more;
            if (at.page == l.page && at.line == l.C(first ? k : k - page4.items))
                return LineKind{Kind::Part1C, 0, k, spouse, {}};
        }
    }
    return std::nullopt;
}
}  // namespace

std::optional<Explanation> ExplainLine(const TAnswer& store, const LineAddress& at) {
    const LineKind* kind = catalogue().find(at);
    std::optional<LineKind> columnC;
    if (kind == nullptr) {
        columnC = worksheetColumnC(store, at);
        if (!columnC) return std::nullopt;
        kind = &*columnC;
    }
    Explainer ex(store);
    const ScopedErrorReporter quiet([&ex](const ErrorReport&) { ex.noteReport(); });
    return LineExplainer(store, ex).explain(at, *kind);
}

std::vector<Explanation> ExplainAll(const TAnswer& store) {
    Explainer ex(store);
    const ScopedErrorReporter quiet([&ex](const ErrorReport&) { ex.noteReport(); });
    LineExplainer one(store, ex);
    std::vector<Explanation> all;
    all.reserve(ComputedLines().size());
    for (const LineAddress& at : ComputedLines()) all.push_back(one.explain(at, *catalogue().find(at)));
    return all;
}

}  // namespace tessel

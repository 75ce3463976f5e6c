/*
 * Holds a fixed table of form lines that are each worked out from up to three other lines by one
 * operation (copy, signed sum, sum floored at zero, smaller of two, difference when more, or tax).
 * EvaluateLine finds a line's entry and reads its inputs through a LineRule, which records them.
 * It then works the amount out with PlainLineAmount, or TaxOn for tax, formats it with
 * PlainLineText and writes it. The table keeps the order of the pass, and the steps call
 * EvaluateLine so that each input is written before a line that reads it.
 */
#include "calc/ComputedLines.h"

#include <algorithm>
#include <stdexcept>

#include "answers/Misc.h"
#include "calc/Calc.h"
#include "calc/CalcSupport.h"
#include "calc/LineRecord.h"

namespace tessel::calc {

namespace {

namespace P1 = lines::Page1;
namespace P3 = lines::Page3;
namespace P4 = lines::Page4;
namespace P5 = lines::Page5;

// A copy has one input of weight 1. EvaluateLine copies the source line through the rule instead
// of reading its value.
constexpr ComputedLine copyOf(lines::At line, lines::At from, const char* words) {
    return {line, LineOp::Copy, {{{from, 1}}}, 1, words};
}
// `count` is how many entries of `in` are used, and the unused entries stay value-initialized.
constexpr ComputedLine sum(lines::At line, LineOp op, std::array<LineInput, 3> in, int count, const char* words,
                           LineFormat format = LineFormat::Whole) {
    return {line, op, in, count, words, format};
}

// In the order of the pass: Schedule D (Calc5), Schedule C (Calc4 runs before
// Calc5, but the order only matters within a step), Schedule A, Part 4
// (Calc3), then page 1 (Calc1).
constexpr ComputedLine kPlainLines[] = {
    copyOf(P4::ScheduleCLine2, P4::ScheduleCTotalE, "the total of column E, Parts 1 and 2"),
    sum(P4::ScheduleCLine4, LineOp::Sum, {{{P4::ScheduleCLine1}, {P4::ScheduleCLine2}, {P4::ScheduleCLine3}}}, 3,
        "lines 1, 2 and 3 added"),
    sum(P5::Part2Line3, LineOp::Sum, {{{P5::Part2Line1}, {P5::Part2Line2, -1}}}, 2, "line 1 minus line 2"),
    sum(P5::Part2Line7, LineOp::Sum, {{{P5::Part2Line4}, {P5::Part2Line5}, {P5::Part2Line6}}}, 3,
        "lines 4, 5 and 6 added"),
    sum(P5::Part2Line8, LineOp::Sum, {{{P5::Part2Line3}, {P5::Part2Line7, -1}}}, 2, "line 3 minus line 7"),
    sum(P3::Part4Line3, LineOp::Sum, {{{P3::Part4Line1}, {P3::Part4Line2, -1}}}, 2, "line 1 minus line 2"),
    sum(P3::Part4Line6, LineOp::Sum, {{{P3::Part4Line4}, {P3::Part4Line5, -1}}}, 2, "line 4 minus line 5"),
    sum(P3::Part4Line8, LineOp::Sum, {{{P3::Part4Line6}, {P3::Part4Line7}}}, 2, "line 6 plus line 7"),
    sum(P3::Part4Line9, LineOp::Sum, {{{P3::Part4Line3}, {P3::Part4Line8, -1}}}, 2, "line 3 minus line 8"),
    copyOf(P3::Part4Line10, P5::Part3TotalH, "the amount from Schedule D, Part 3, column H, total"),
    sum(P3::Part4Line11, LineOp::Sum, {{{P3::Part4Line9}, {P3::Part4Line10}}}, 2, "line 9 plus line 10"),
    copyOf(P1::Part2Line1, P3::Part4Line11, "the amount from Schedule A, Part 4, line 11"),
    copyOf(P1::Part2Line2, P3::ScheduleBLine3, "the amount from Schedule B, line 3"),
    sum(P1::Part2Line3, LineOp::Sum, {{{P1::Part2Line1}, {P1::Part2Line2}}}, 2, "line 1 plus line 2"),
    // Lines 4 and 5 hold the tax in plain digits.
    sum(P1::Part2Line4, LineOp::Tax, {{{P1::Part2Line3}}}, 1, "tax on the amount on line 3 (Table for Computing Gift Tax)",
        LineFormat::Digits),
    sum(P1::Part2Line5, LineOp::Tax, {{{P1::Part2Line2}}}, 1, "tax on the amount on line 2 (Table for Computing Gift Tax)",
        LineFormat::Digits),
    sum(P1::Part2Line6, LineOp::Sum, {{{P1::Part2Line4}, {P1::Part2Line5, -1}}}, 2, "line 4 minus line 5"),
    copyOf(P1::Part2Line8, P3::ScheduleBLine1C, "the amount from Schedule B, line 1, column C"),
    sum(P1::Part2Line9, LineOp::NotBelowZero, {{{P1::Part2Line7}, {P1::Part2Line8, -1}}}, 2,
        "line 7 minus line 8, not less than zero"),
    sum(P1::Part2Line11, LineOp::NotBelowZero, {{{P1::Part2Line9}, {P1::Part2Line10, -1}}}, 2,
        "line 9 minus line 10, not less than zero"),
    // Line 12 is kept in the general float format: digits only, no separators.
    sum(P1::Part2Line12, LineOp::Smaller, {{{P1::Part2Line6}, {P1::Part2Line11}}}, 2,
        "the smaller of line 6 or line 11", LineFormat::General),
    sum(P1::Part2Line14, LineOp::Sum, {{{P1::Part2Line12}, {P1::Part2Line13}}}, 2, "line 12 plus line 13"),
    sum(P1::Part2Line15, LineOp::NotBelowZero, {{{P1::Part2Line6}, {P1::Part2Line14, -1}}}, 2,
        "line 6 minus line 14, not less than zero"),
    copyOf(P1::Part2Line16, P5::Part3TotalH, "the amount from Schedule D, Part 3, column H, total"),
    sum(P1::Part2Line17, LineOp::Sum, {{{P1::Part2Line15}, {P1::Part2Line16}}}, 2, "line 15 plus line 16"),
    // Balance due or refund: one of the two is written, the other emptied.
    sum(P1::Part2Line19, LineOp::IfMore, {{{P1::Part2Line17}, {P1::Part2Line18}}}, 2,
        "line 17 minus line 18, when line 18 is less than line 17"),
    {P1::Part2Line20, LineOp::IfMore, {{{P1::Part2Line18}, {P1::Part2Line17}}}, 2,
     "line 18 minus line 17, when line 18 is not less than line 17", LineFormat::Whole, true},
};

}  // namespace

std::span<const ComputedLine> PlainComputedLines() {
    return kPlainLines;
}

// The search is linear from the start, so only the first entry for a line is ever found.
const ComputedLine* FindPlainLine(lines::At at) {
    const auto it = std::find_if(std::begin(kPlainLines), std::end(kPlainLines),
                                 [at](const ComputedLine& l) { return l.line == at; });
    return it == std::end(kPlainLines) ? nullptr : &*it;
}

std::optional<double> PlainLineAmount(const ComputedLine& rule, const double* v) {
    switch (rule.op) {
        case LineOp::Copy:
            // Copies are handled by EvaluateLine before any amount is asked for.
            return std::nullopt;
        case LineOp::Sum:
        case LineOp::NotBelowZero: {
            double total = rule.inputs[0].weight < 0 ? -v[0] : v[0];
            for (int i = 1; i < rule.inputCount; ++i)
                total = rule.inputs[static_cast<size_t>(i)].weight < 0 ? total - v[i] : total + v[i];
            if (rule.op == LineOp::NotBelowZero && total < 0) total = 0;
            return total;
        }
        case LineOp::Smaller:
            // On a tie the second value is returned.
            return Smaller(v[0], v[1]);
        case LineOp::IfMore:
            if (rule.orEqual ? v[0] >= v[1] : v[0] > v[1]) return v[0] - v[1];
            return std::nullopt;
        case LineOp::Tax:
            // EvaluateLine does not come here for tax lines; it uses TaxOn, which also records the
            // table row used.
            return GetTax(v[0]);
    }
    return std::nullopt;
}

std::string PlainLineText(const ComputedLine& rule, std::optional<double> amount) {
    // No amount gives empty text, which is how the unused balance-due or refund line is emptied.
    if (!amount) return "";
    switch (rule.format) {
        case LineFormat::General:
            return FloatToGeneral(*amount);
        case LineFormat::Digits:
            // The cast drops any fraction toward zero.
            return PlainDigits(static_cast<int32_t>(*amount));
        case LineFormat::Whole:
            break;
    }
    return WholeAmountText(*amount);
}

std::optional<double> EvaluateLine(TAnswer& s, lines::At at) {
    const ComputedLine* found = FindPlainLine(at);
    // A step that names a line the table lacks is a fault of the program; it
    // fails the step as any other failure does.
    if (found == nullptr) throw std::logic_error("not a plain computed line");
    const ComputedLine& rule = *found;
    // The array is indexed by the numeric value of rule.op, so its forms must stay in LineOp's
    // declaration order.
    static constexpr RuleForm kForms[] = {RuleForm::Copy,    RuleForm::Sum,    RuleForm::NotBelowZero,
                                          RuleForm::Smaller, RuleForm::IfMore, RuleForm::Tax};
    LineRule line(s, rule.line);
    line.is(kForms[static_cast<size_t>(rule.op)], rule.words);
    if (rule.op == LineOp::Copy) {
        line.copy(rule.inputs[0].at);
        return std::nullopt;
    }
    // Unused slots stay zero.
    double values[3] = {};
    for (int i = 0; i < rule.inputCount; ++i) {
        const LineInput& input = rule.inputs[static_cast<size_t>(i)];
        values[i] = line.whole(input.at, input.weight);
    }
    // The tax table also gives the row it used, for the record.
    const std::optional<double> amount =
        rule.op == LineOp::Tax ? std::optional<double>(TaxOn(line, values[0])) : PlainLineAmount(rule, values);
    line.put(PlainLineText(rule, amount));
    // Returns nullopt for copies and for an IfMore line whose condition fails.
    return amount;
}

}  // namespace tessel::calc

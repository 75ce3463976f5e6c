// Why a computed line has its value: the line's name and rule in the form's
// words, the lines the rule reads with their values, what the rule gives from
// them, and the reason wherever the line's figure is not that plain result.
//
// An explanation is read from a settled return (SettleReturn has run on it)
// and never changes it. Its data are enough to check it: the rule's form, the
// input values with their weights, and for each reason what makes it
// checkable (the computed value of an override, the two operands of a cap,
// the columns of a tax table row).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "answers/Answers.h"
#include "answers/LineNames.h"
#include "answers/Lines.h"

namespace tessel {

// How the result follows from the inputs.
enum class RuleForm {
    Copy,            // input 0's text, unchanged
    Sum,             // the sum of weight x input, plus the constant
    NotBelowZero,    // the same sum, but not less than zero
    Smaller,         // the smaller of inputs 0 and 1 (input 1 when they are equal)
    AtMost,          // weight x input 0 plus the constant, but not more than input 1
    IfMore,          // input 0 minus input 1 (or minus the constant) when it is more, else empty;
                     // `orEqual` lets an equal amount through as 0
    Tax,             // the gift tax table on input 0
    Half,            // half of input 0, in whole dollars
    Product,         // input 0 x input 1 (input 1 read with its decimals)
    Ratio,           // scale x (constant + weight x input 0 / input 1); 0 / 0 counts as 0
    CountDistinct,   // how many different donee texts the inputs hold, letter case aside
    CountPositive,   // how many of inputs 1... are more than zero; empty when input 0 is zero
    NumberIfInUse,   // the constant as digits; empty when input 0 is zero
    Fixed,           // the text `fixed`
    Lookup,          // the table value for input 0's text (`fixed` holds what it gives)
    Join,            // the inputs' texts joined by blanks
};

// How the line's figure is written.
enum class ValueFormat {
    Whole,    // whole dollars with separators: '1,234,567'
    Digits,   // plain digits: '2912200'
    General,  // up to 15 digits, no separators
    Rate,     // three decimals: '0.400'
    Text,     // as it stands
};

struct ExplainInput {
    LineAddress at;
    std::string_view name;  // the line's name in the form's words (LineNameOf)
    std::string text;  // as it stands in the return
    double value = 0;  // as the computation reads it (0 for an entry that does not parse)
    double weight = 1;
    bool unparsable = false;
};

enum class ReasonKind {
    Override,     // the preparer typed the figure; `computed` is what the rule gives
    Cap,          // the rule's amount was limited: `amount` is cut to `limit`
    TopRate,      // the rate is the inclusion ratio times the maximum rate `limit`
    TableRow,     // the tax table row used: `row` = lower bound, upper bound, tax on the
                  // lower bound, rate on the excess
    Unparsable,   // the entry at `at` is no amount and counts as zero
    BeyondRange,  // the tax is beyond what the table computes; the line reads -1
    Rounding,     // the computation adds unrounded amounts (`amount`) where the rule reads
                  // the written lines, which hold 15 significant digits
    Review,       // the return review counts the figure another way (a note, not a fault)
    Worksheet,    // a person's row of the donee worksheet: the gifts and what each took
};

struct ExplainReason {
    ExplainReason() = default;
    ExplainReason(ReasonKind k, std::string t) : kind(k), text(std::move(t)) {}

    ReasonKind kind = ReasonKind::Review;
    std::string text;      // for the preparer
    std::string computed;  // Override
    double amount = 0;     // Cap: the rule's amount; TableRow: the amount taxed
    double limit = 0;      // Cap: the limit; TopRate: the maximum rate
    std::array<double, 4> row{};  // TableRow
    LineAddress at;        // Unparsable
};

struct Explanation {
    LineAddress at;
    std::string_view name;  // "Schedule A, Part 4, line 3: total included amount of gifts"
    std::string value;  // the line's text as it stands
    std::string rule;   // in the form's words: "line 1 minus line 2"
    RuleForm form = RuleForm::Sum;
    ValueFormat format = ValueFormat::Whole;
    double constant = 0;
    double scale = 1;      // Ratio
    bool orEqual = false;  // IfMore
    std::string fixed;     // Fixed, Lookup
    std::vector<ExplainInput> inputs;
    bool list = false;     // a total over the rows of a list (the inputs are its rows)
    std::string result;    // what the rule gives from the inputs, written as the line is
    bool overridden = false;
    std::optional<double> unrounded;  // the computation's own sum, where it does not read the lines
    std::vector<ExplainReason> reasons;
};

// How many of the inputs a reader is shown one by one: all of them, or the
// first rows of a long list; the rest are told as their number and sum.
inline constexpr size_t kExplainRowsShown = 12;
size_t ShownInputCount(const Explanation& e);
// The number and the sum of the values of the inputs after ShownInputCount.
std::pair<size_t, double> RowsBeyond(const Explanation& e);

// The explanation of one line, or nothing when the line is not computed.
std::optional<Explanation> ExplainLine(const TAnswer& store, const LineAddress& at);

// Every line the computation writes on every return, in the order of page,
// copy and line. Column C of Schedule D, Part 1 is not among them: it is
// written (and ExplainLine explains it) only on a return that uses the donee
// worksheet; elsewhere it is an entry.
const std::vector<LineAddress>& ComputedLines();

// The explanations of every computed line of a return.
std::vector<Explanation> ExplainAll(const TAnswer& store);

}  // namespace tessel

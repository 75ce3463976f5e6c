// The plain computed lines, declared once: for each, its place, the lines it
// reads, how it combines them and its rule in the form's words. The steps of
// the pass evaluate these lines from this table where the step computes them
// (EvaluateLine), which writes each through a LineRule: the explanation prints
// what that LineRule recorded from the entry, so the rule a preparer is shown
// is the rule that computed the figure.
//
// A line whose rule needs more than this (a guarded line, line 7's default,
// Schedule B column C, the worksheet, Schedule D, the donee count) keeps its
// code in its step, which writes the line through a LineRule
// (calc/LineRecord.h) with the rule's words and inputs beside the code.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "answers/Answers.h"
#include "answers/Lines.h"

namespace tessel::calc {

// How a plain line combines its inputs.
enum class LineOp {
    Copy,          // input 0's text, unchanged
    Sum,           // the inputs added with their weights (+1 or -1), in order
    NotBelowZero,  // the same sum, but not less than zero
    Smaller,       // the smaller of inputs 0 and 1 (input 1 when they are equal)
    IfMore,        // input 0 minus input 1 when it is more (`orEqual`: or equal), else empty
    Tax,           // the gift tax table on input 0 (GetTax)
};

// How the figure is written.
enum class LineFormat {
    Whole,    // whole dollars with separators
    General,  // up to 15 digits, no separators
    Digits,   // a whole number in plain digits, as the tax lines hold it
};

struct LineInput {
    lines::At at;
    int weight = 1;  // +1 or -1 (Sum, NotBelowZero)
};

struct ComputedLine {
    lines::At line;
    LineOp op;
    std::array<LineInput, 3> inputs;
    int inputCount;
    const char* words;  // the rule in the form's words, for the explanation
    LineFormat format = LineFormat::Whole;
    bool orEqual = false;
};

// Every plain computed line (all on copy 0), in the order of the pass.
std::span<const ComputedLine> PlainComputedLines();

// The line's entry, or null when it is not a plain computed line.
const ComputedLine* FindPlainLine(lines::At at);

// What the rule gives from the inputs' whole-dollar values (`values`, as
// many as the line reads), before it is written: nothing where the line is
// left empty. Not for a copy, whose result is input 0's text. This and
// PlainLineText are the one arithmetic of the plain lines: the pass writes
// it and the explanation shows it.
std::optional<double> PlainLineAmount(const ComputedLine& rule, const double* values);
// The amount written as the line holds it.
std::string PlainLineText(const ComputedLine& rule, std::optional<double> amount);

// Reads the line's inputs from the store (whole dollars, in order, so that
// an entry that does not parse is reported as the steps report it), writes
// the result and gives its amount before it was written. The line must be in
// the table.
std::optional<double> EvaluateLine(TAnswer& s, lines::At at);


}  // namespace tessel::calc

// Why a computed line has its value: the line's name and rule in the form's
// words, the lines the rule reads with their values, what the computation
// gave, and the reason wherever the line's figure is not that plain result.
//
// An explanation is the calculation's own record of the line
// (calc/LineRecord.h): one pass runs over a copy of the return with the
// recording on. It is read from a settled return (SettleReturn has run on
// it), so that the pass finds every line as the settle left it, and never
// changes the return. Beside the record, a line the review reads another way
// (line 10 and line 2 on a return without the donee worksheet, where the
// review works the worksheet out from the donee texts) gets a note of that
// reading.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "answers/Answers.h"
#include "answers/LineNames.h"
#include "answers/Lines.h"
#include "calc/LineRecord.h"

namespace tessel {

struct DoneeWorksheet;

// How many of the inputs a reader is shown one by one: all of them, or the
// first rows of a long list; the rest are told as their number and sum.
inline constexpr size_t kExplainRowsShown = 12;
size_t ShownInputCount(const Explanation& e);
// The number and the sum of the values of the inputs after ShownInputCount.
std::pair<size_t, double> RowsBeyond(const Explanation& e);

// The explanations of one return as it stands, from one recording pass.
class ReturnExplanations {
public:
    explicit ReturnExplanations(const TAnswer& store);
    ~ReturnExplanations();
    // The explanation of one line, or nothing when the line is not computed.
    std::optional<Explanation> line(const LineAddress& at) const;

private:
    const TAnswer& store_;
    std::unique_ptr<calc::PassRecord> record_;
    // The donee worksheet as the review works it out from the texts, for the
    // notes of its reading; made when first asked for.
    mutable std::unique_ptr<DoneeWorksheet> fromTexts_;
};

// The explanation of one line, or nothing when the line is not computed.
std::optional<Explanation> ExplainLine(const TAnswer& store, const LineAddress& at);

// Every line the computation writes on every return, in the order of page,
// copy and line. Column C of Schedule D, Part 1 is not among them: it is
// written (and ExplainLine explains it) only on a return that uses the donee
// worksheet; elsewhere it is an entry.
const std::vector<LineAddress>& ComputedLines();
// Whether the computation writes the line on this return.
bool IsComputedLine(const TAnswer& store, const LineAddress& at);

// The explanations of every computed line of a return.
std::vector<Explanation> ExplainAll(const TAnswer& store);

}  // namespace tessel

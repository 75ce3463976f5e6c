// What the review's rule files share: reading entries as the computation
// does, wording amounts and quoted texts, and the donee worksheet they read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "answers/Answers.h"
#include "answers/LineNames.h"
#include "answers/Lines.h"
#include "calc/Donees.h"
#include "calc/GiftLists.h"

namespace tessel::review {

bool isBlank(std::string_view text);

// An entry as the computation reads it, without a report: false when the
// text does not parse (the computation then counts it as zero).
bool readAmount(std::string_view text, double& value);
double amountOf(std::string_view text);

// Whether a fix may rest on an amount the preparer entered (or overrode):
// empty when it may (blank, or a plain amount of zero or more), else the
// entry quoted with why not, for a finding's text: "\"1-15-19\", which the
// computation reads as -11519", "\"abc\", which is no amount (the computation
// counts it as zero)", "\"-300\", a negative amount".
std::string amountDoubt(std::string_view text);
// The same, with the amount read from the text (as amountOf) in `value`.
std::string amountDoubt(std::string_view text, double& value);

// A finding's sentence for a fix it leaves out: the figure would rest on
// the entry `doubt` names (doubtAt) and says why not.
std::string doubtNote(const std::string& doubt);

// The donee worksheet the review reads: the return's own where it has
// started it; otherwise the worksheet worked out from what the donee texts
// say, every proposal counting as confirmed (its `started` is false, and
// the return's figures do not rest on it). Either way its gifts are the
// counted gifts of Schedule A (an item number and a donee) in the order of
// ScheduleALists, and its persons those of the return.
DoneeWorksheet ReviewWorksheet(const TAnswer& store);

// The doubt of a figure that rests on the donee worksheet while some of its
// facts are still proposals or unknown (doubtNote words it as such); empty
// when the return has not started the worksheet or every fact is confirmed.
std::string worksheetDoubt(const DoneeWorksheet& worksheet);

// What the calculation computed beneath the override of a computed line
// (TAnswer::UnderOverrides, kept by the settle); null when the line is not
// overridden or the calculation kept nothing for it.
const std::string* computedBeneath(const TAnswer& store, const LineAddress& at);

// A return's entries as the rules read them: by page, copy and line, or by
// a line's name (copy 0). A rule set derives from it.
class EntryReader {
public:
    explicit EntryReader(const TAnswer& store) : s_(store) {}

protected:
    // Views of the store, which the rules only read.
    AnswerText text(int page, int copy, int line) const { return s_.Text(page, copy, line); }
    AnswerText text(lines::At at) const { return s_.Text(at.page, 0, at.line); }
    bool marked(int page, int copy, int line) const { return text(page, copy, line) == "X"; }
    bool marked(lines::At at) const { return marked(at.page, 0, at.line); }
    double amount(int page, int copy, int line) const { return amountOf(text(page, copy, line)); }
    double amount(lines::At at) const { return amount(at.page, 0, at.line); }
    // amountDoubt of an answer, with its place in front ("Schedule A,
    // Part 2, item 1, column F: \"1-15-19\", which …"); empty when a fix may
    // rest on it.
    std::string doubtAt(int page, int copy, int line) const;
    std::string doubtAt(lines::At at) const { return doubtAt(at.page, 0, at.line); }
    // The amount of an answer, read once with its doubtAt in `doubt`.
    double amount(int page, int copy, int line, std::string& doubt) const;

    const TAnswer& s_;
};

// The item numbers of an entry such as "3, 5-7 and 9".
std::vector<std::string> itemNumbers(std::string_view text);

// "$1,234" for a finding's text.
std::string dollars(double value);
// A whole amount as the entry fields hold it: "1,234".
std::string amountText(double value);
// The text in quotes, shortened to one line of 80 characters.
std::string inQuotes(std::string_view text);

}  // namespace tessel::review

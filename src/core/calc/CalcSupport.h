// Reading and writing answers the way every step does. Each read parses the
// text again (and reports again when it does not parse): nothing is cached,
// so the number and order of reports follow the order of the reads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "answers/Answers.h"
#include "answers/Lines.h"
#include "answers/Misc.h"
#include "calc/Calc.h"
#include "errors/ErrorReport.h"

namespace tessel::calc {

// Str2Float_0 of a text, with the same value and the same reports. Whole
// amounts as they are written ('12,345', '(500)', '$7') are read directly;
// anything else goes through Str2Float_0 itself.
double WholeDollars(std::string_view text);

// Whole-dollar value of an answer (Str2Float_0).
inline double W(const TAnswer& s, int page, int copy, int line) {
    return WholeDollars(s.Text(page, copy, line));
}
// Value with its decimals (Str2Float_P).
inline double N(const TAnswer& s, int page, int copy, int line) {
    return Str2Float_P(s.Text(page, copy, line));
}
// Integer value (Str2Int).
inline int32_t I(const TAnswer& s, int page, int copy, int line) {
    return Str2Int(s.Text(page, copy, line));
}

inline bool NonEmpty(const TAnswer& s, int page, int copy, int line) {
    return !s.Text(page, copy, line).empty();
}
// The donees line 10 counts on a return without the donee worksheet: column
// B of each item with an item number, one for each text (letter case
// aside), in the order of the form (each Part's page 2 items, the donor's and
// the spouse's, then its continuation pages), which is the order of its
// lists in ScheduleALists.
std::vector<LineAddress> DistinctDoneeTexts(const TAnswer& s);
// A ticked check box.
inline bool Marked(const TAnswer& s, int page, int copy, int line) {
    return s.Text(page, copy, line) == "X";
}

// A line that is no figure (a page's note). Computed lines are written
// through a LineRule (calc/LineRecord.h), which records them.
inline void Put(TAnswer& s, int page, int copy, int line, std::string text) {
    s.SetText(page, copy, line, std::move(text));
}

// Counts, page numbers and GetTax results are written as plain digits.
inline std::string PlainDigits(int32_t value) {
    return std::to_string(value);
}

// The smaller of two values: the second when it is less than or equal to
// the first, the first otherwise.
inline double Smaller(double first, double second) {
    return second <= first ? second : first;
}

// The same by named line, on copy 0 unless another is given.
using lines::At;
inline std::string TextOf(const TAnswer& s, At at, int copy = 0) {
    return s.Text(at.page, copy, at.line);
}
inline double W(const TAnswer& s, At at, int copy = 0) {
    return W(s, at.page, copy, at.line);
}
inline int32_t I(const TAnswer& s, At at, int copy = 0) {
    return I(s, at.page, copy, at.line);
}
inline bool Overridden(const TAnswer& s, At at, int copy = 0) {
    return s.OvRide(at.page, copy, at.line);
}
inline void Put(TAnswer& s, At at, std::string text) {
    Put(s, at.page, 0, at.line, std::move(text));
}

// Splits item i of a Schedule A gift list on copy `copy`: column G is half of
// column F for a split gift, column H the net transfer. `unsplitG` is what
// column G shows for a gift that is not split.
void SplitGift(TAnswer& s, const lines::GiftList& list, int copy, int i, const char* unsplitG);

}  // namespace tessel::calc

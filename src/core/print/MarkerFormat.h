// Turning an answer into the rich text that a print template shows for it.
#pragma once

#include <string>
#include <string_view>

namespace tessel {

// Answer text made safe for rich text: "\", "{", "}" and "/" are written as
// hex escapes (\'5c, \'7b, \'7d, \'2f) and every character outside 7-bit
// ASCII as a Unicode escape \uN? (N the signed 16-bit value, a surrogate pair
// above U+FFFF; "?" is the fallback for readers without Unicode). Control
// characters (NUL, line breaks, tabs, DEL) are left out: they have no place
// on a printed line. An answer is data: what it holds prints as typed, so a
// marker or control word typed into it never acts as one.
std::string EscapeRichText(std::string_view utf8);

// The text without blanks and control characters at both ends / at its end.
std::string TrimControls(std::string_view text);
std::string TrimTrailingControls(std::string_view text);

// Whether the text reads as a date in the program's short date format
// M/d/yyyy: one or two digits of month and day, four of year, blanks around
// allowed, and a real calendar day (2/30/2019 and 13/1/2019 are not dates).
bool ReadsAsDate(std::string_view text, int& year, int& month, int& day);

// True for an empty text, a date (ReadsAsDate) or a text naming a month
// ("Jan" … "Dec", this capitalisation, anywhere); otherwise reports 21220
// with the text and gives false.
bool ConvertDate(std::string_view text);

// 'January 5, 2019' for '1/5/2019'; any text that is not a date comes back unchanged.
std::string DateInWords(std::string_view text);

}  // namespace tessel

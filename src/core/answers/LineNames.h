// The names and places of the return's lines in the form's words, and the
// one notation of an address that the command line prints and reads.
//
// A line's place says where it stands on the form ("Schedule A, Part 1,
// item 2, column F", "Form 709 page 1, Part 2, line 13", "Schedule B,
// line 1, column C"); its name adds what the form calls it ("…: value at
// date of gift"). A line the form gives no words of its own is placed by its
// page copy (PlaceName), never by its number in the client file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "answers/Lines.h"

namespace tessel {

// A page copy's place, from the page catalogue: "Schedule A, Part 1
// continuation (spouse’s gifts), page 2".
std::string PlaceName(int page, int copy);

// Where the line stands on the form.
std::string LinePlace(const LineAddress& at);
// The place and the form's words for the line: "Form 709 page 1, Part 2,
// line 7: applicable credit amount".
std::string LineName(const LineAddress& at);
// The same, made once for each line of the store and kept for the rest of the
// run (explanations refer to it); empty for an address outside the store.
std::string_view LineNameOf(const LineAddress& at);

// An amount written as bare digits ("2912200", "-1500.5") grouped in
// thousands as the form's fields show amounts ("2,912,200"); any other text
// (empty, already grouped, words) as it stands.
std::string GroupedAmount(std::string_view text);
// A line's text as its field on the form shows it: the amounts the
// computation writes as bare digits (the taxes of page 1, Part 2, lines 4
// and 5, line 12, and Schedule C, line 5) grouped; every other text as it
// stands (counts, item numbers and periods are no amounts).
std::string ShownText(const LineAddress& at, std::string_view text);

// The address notation of the command line, in its output and its
// arguments: "P1:27", or "P8[2]:12" for copy 2 of page 8.
std::string AddressText(const LineAddress& at);

// Reads a line as the command line names it: P1:27, P8[2]:12 (also without
// the P, as earlier versions printed it), or one of the form's names
// (LineArgumentNames). False when it names no line of the store.
bool ParseLineName(std::string_view text, LineAddress& at);

// The spellings ParseLineName accepts, with what each names, for the usage
// texts and the help.
struct LineNameHelp {
    const char* pattern;
    const char* meaning;
};
const std::vector<LineNameHelp>& LineArgumentNames();

}  // namespace tessel

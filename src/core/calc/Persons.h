// Who a donee text names. Line 10 asks for each person once, while the
// preparer writes one person's gifts under texts that differ after the name
// and address ("...; daughter; cash", "...; daughter; bonds"). The review,
// the explanation of lines 10 and 2 and the spouse's return read persons
// through these two functions only.
#pragma once

#include <string>
#include <string_view>

namespace tessel {

// Whether `c` ends a part of a donee text: ";", "|" or a line break.
bool IsDoneePartBreak(char c);

// Each run of blanks (and line breaks) as one blank, trimmed.
std::string CollapseBlanks(std::string_view text);

// Letter case folded, then CollapseBlanks: how donee texts are compared.
std::string NormalizedText(std::string_view text);

// The person a donee text names: the text up to the first ";", "|" or line
// break, letter case and runs of blanks aside.
std::string PersonKey(std::string_view donee);

// The name part of a person key: the text before the first comma, with a
// suffix after it (Jr., Sr., II, III, IV) kept.
std::string PersonName(std::string_view key);

}  // namespace tessel

// Who a donee text names. Line 10 asks for each person once, while the
// preparer writes one person's gifts under texts that differ after the name
// and address ("...; daughter; cash", "...; daughter; bonds"). The donee
// worksheet, the review, the explanation's notes on lines 10 and 2 and the
// couple comparison read persons through these functions only (the spouse's
// return through the worksheet), and what a text says of a trust through
// ReadTrustTerms.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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

// The words of a folded donee text: runs of letters ("step-grandson" is
// "step" and "grandson"), and with `numbers` of digits too ("2503(c)" is
// "2503" and "c").
std::vector<std::string> DoneeWords(std::string_view folded, bool numbers);

// The parts of a donee text between ";", "|" and line breaks; blank parts
// are left out after the first (the person).
std::vector<std::string_view> DoneeParts(std::string_view donee);

// What a donee text says of a gift in trust, letter case aside. A word
// preceded closely by "no", "not", "without" and the like counts as absent
// ("no withdrawal powers").
struct TrustTerms {
    bool trust = false;            // the text names a trust
    bool presentInterest = false;  // withdrawal (Crummey) powers, 2503(c), income payable, QTIP
    bool nontaxable = false;       // says the terms of section 2642(c)(2) hold
    // The annual exclusion can cover the gift: any gift but one in trust
    // without a present interest.
    bool excludable() const { return !trust || presentInterest; }
};
TrustTerms ReadTrustTerms(std::string_view donee);

}  // namespace tessel

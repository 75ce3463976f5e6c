// The review's rules of the form and the gift tax law behind the lines the
// computation takes as entered or counts plainly: donees as persons (line
// 10), one annual exclusion per person for gifts of a present interest
// (Schedule A, Part 4, lines 2, 5 and 7, Schedule D, Part 1, column C), gift
// splitting all or none, the GST exemption of direct skips and its automatic
// allocation to trusts, and the donor lines of the continuation pages.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "answers/Answers.h"
#include "review/Review.h"

namespace tessel::review {

// What a donee text says of a gift in trust, letter case aside. A word
// preceded closely by "no", "not", "without" and the like counts as absent
// ("no withdrawal powers").
struct TrustTerms {
    bool trust = false;            // the text names a trust
    bool presentInterest = false;  // withdrawal (Crummey) powers, 2503(c), income payable, QTIP
    bool nontaxable = false;       // says the terms of section 2642(c)(2) hold
};
TrustTerms ReadTrustTerms(std::string_view donee);

// Appends the findings of these rules to `findings`.
void ReviewGiftRules(const TAnswer& store, std::vector<Finding>& findings);

}  // namespace tessel::review

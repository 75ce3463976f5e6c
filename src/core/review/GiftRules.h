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

// Appends the findings of these rules to `findings`. `donees` is the review's
// donee worksheet (ReviewWorksheet), whose gifts and persons the rules walk;
// on a return that has started it, Part 4, lines 5 and 7 and Schedule D are
// checked against its figures.
void ReviewGiftRules(const TAnswer& store, const DoneeWorksheet& donees, std::vector<Finding>& findings);

}  // namespace tessel::review

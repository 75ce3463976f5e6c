// The review of the donee worksheet: facts still to confirm, facts the
// exclusions need that nobody stated, 529 contributions listed otherwise than
// elected, and on a return without the worksheet, whether its exclusions
// agree with what the texts propose.
#pragma once

#include <vector>

#include "answers/Answers.h"
#include "review/Review.h"

namespace tessel::review {

// Appends the findings of these rules to `findings`. `donees` is the review's
// donee worksheet (ReviewWorksheet): the return's own, or on a return that has
// not started it, the one worked out from the proposals.
void ReviewDonees(const TAnswer& store, const DoneeWorksheet& donees, std::vector<Finding>& findings);

}  // namespace tessel::review

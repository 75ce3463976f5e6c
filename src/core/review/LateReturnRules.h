// The review's rules of a late return: the elections that only a timely return
// can make (out of the automatic allocation of GST exemption, the deemed QTIP
// election, gift splitting on anything but the first return), the allocation
// of GST exemption that a late return makes at the filing date's values and
// its Notice of Allocation, and the quarters whose interest rate the
// penalties and interest still lack.
#pragma once

#include <vector>

#include "answers/Answers.h"
#include "calc/LateReturn.h"
#include "review/Review.h"

namespace tessel::review {

// Appends the findings of these rules to `findings`, with the dates and the
// day taken as today that the options give; the gifts are those of the
// review's donee worksheet (ReviewWorksheet).
void ReviewLateReturn(const TAnswer& store, const DoneeWorksheet& donees, const ReviewOptions& options,
                      std::vector<Finding>& findings);

}  // namespace tessel::review

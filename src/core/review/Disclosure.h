// Adequate disclosure: the review's rules that ask, gift by gift, for what
// the regulations and the form's instructions want shown or attached before
// the period for revaluing a gift starts to run (basis, CUSIP, an entity's
// or a trust's EIN, appraisals, trust terms, the statements of the
// elections and of the DSUE amount). A missing attachment's fix adds a
// skeleton of it with the facts the return holds and placeholders in
// brackets, such as "[valuation method]", for the rest; an attachment that
// still holds a placeholder is a finding of its own.
#pragma once

#include <string_view>
#include <vector>

#include "answers/Answers.h"
#include "answers/Attachments.h"
#include "review/Review.h"

namespace tessel::review {

// Whether a finding is one of the disclosure rules, whose ids all begin so
// that a firm can list them apart and a fix can wait for the settled figures.
inline bool IsDisclosureFinding(std::string_view id) { return id.starts_with("disclosure-"); }

// Whether an attachment's items read back from the client file as they are
// written: an item number with a comma or a semicolon would read as other
// items, and an attachment for them would never cover its finding.
inline bool ItemsReadBack(const std::vector<AttachmentItem>& items) {
    return ParseAttachmentItems(AttachmentItemsText(items)) == items;
}

// Appends the findings of the disclosure rules to `findings`; the facts of
// 529 contributions are those of the review's donee worksheet (ReviewWorksheet).
void ReviewDisclosure(const TAnswer& store, const DoneeWorksheet& donees, std::vector<Finding>& findings);

// A contribution to a qualified tuition program under the 529(c)(2)(B)
// election: the part (up to five annual exclusions) treated as made ratably
// over 2019 to 2023, the fifth of it that belongs to 2019, and the excess,
// a gift of 2019 in full.
struct Ratable529 {
    double contribution = 0;
    double ratable = 0;
    double fifth = 0;
    double excess = 0;
};
Ratable529 Compute529(double contribution);

// Whether the text holds a placeholder of a skeleton: "[" a letter … "]".
bool HoldsPlaceholder(std::string_view text);

}  // namespace tessel::review

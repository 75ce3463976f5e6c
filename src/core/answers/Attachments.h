// Attachments: the statements the form asks the donor to attach (appraisals,
// trust instruments, election statements, the DSUE support, explanations),
// held in the return itself. They live in pages 17 and 18 of the store,
// which the form never uses, so a client file keeps its format and its
// count of lines; a file whose page 17 is empty has no attachments.
//
// Page 17, copy 0:
//   line 0            the mark "Tessel attachments 1" (the layout's version)
//   lines 1+5k..5+5k  attachment k (0 to 59): its kind (a key word), its
//                     title, its gift items ("1:3, 3S:1"), the place of its
//                     first text line in page 18 and its number of text lines
// Page 18, copies 0 to 24, 301 lines each: the text lines of all the
//   attachments, one line a text line, in order; line i of the pool is copy
//   i / 301, line i % 301.
#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "answers/Answers.h"

namespace tessel {

enum class AttachmentKind {
    Valuation,    // valuation or appraisal
    Trust,        // trust instrument and terms
    Election529,  // the 529(c)(2)(B) election of line B
    Discount,     // explanation of a valuation discount (line A)
    Election2632c,
    Election2632bOut,
    DsueSupport,
    Qtip,
    NoticeOfAllocation,  // Schedule D, Part 2, line 6: exemption allocated to earlier transfers
    Other,
};

// Every kind, in the order the window offers them.
std::span<const AttachmentKind> AttachmentKinds();
// The word the client file keeps for a kind ("valuation", "2632c", …).
const char* AttachmentKindKey(AttachmentKind kind);
std::optional<AttachmentKind> AttachmentKindFromKey(std::string_view key);
// The kind in a preparer's words ("Valuation or appraisal").
const char* AttachmentKindName(AttachmentKind kind);

// A gift of Schedule A an attachment concerns: its Part, whose list (the
// donor's or the consenting spouse's) and its item number (column A).
struct AttachmentItem {
    int part = 1;
    bool spouse = false;
    std::string number;

    bool operator==(const AttachmentItem&) const = default;
};

struct Attachment {
    AttachmentKind kind = AttachmentKind::Other;
    std::string title;
    std::vector<AttachmentItem> items;
    std::string text;  // lines separated by '\n'

    bool operator==(const Attachment&) const = default;
};

// The item as the form names it: "Schedule A, Part 1, item 3", with
// ", gifts made by spouse" for the spouse's list.
std::string AttachmentItemName(const AttachmentItem& item);

// Items as the file keeps them and the window edits them: "1:3, 3S:1"
// (Part, S for the spouse's list, item number), separated by commas or
// semicolons.
std::string AttachmentItemsText(const std::vector<AttachmentItem>& items);
// The items of such a text; nullopt when a part of it is not "P:N" or "PS:N"
// with P 1 to 3 and N not empty.
std::optional<std::vector<AttachmentItem>> ParseAttachmentItems(std::string_view text);

inline constexpr int kAttachmentPage = 17;
inline constexpr int kAttachmentTextPage = 18;
inline constexpr int kAttachmentSlotLines = 5;
// As many as page 17 holds after its mark.
inline constexpr int kMaxAttachments = 60;
inline constexpr const char* kAttachmentMark = "Tessel attachments 1";

// The line of page 17 where attachment `index` begins (its kind).
constexpr int AttachmentLine(int index) {
    return 1 + index * kAttachmentSlotLines;
}

// The attachments do not fit pages 17 and 18; says which limit and by how much.
class AttachmentRoomError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The return's attachments, in their order. None when page 17 does not
// begin with the mark (an older file); a slot that is damaged (an unknown
// kind, text lines outside page 18) is read as far as it goes.
std::vector<Attachment> ReadAttachments(const TAnswer& store);

// Puts the attachments in place of those the return holds. Throws
// AttachmentRoomError, leaving the store as it was, when they do not fit.
void WriteAttachments(TAnswer& store, const std::vector<Attachment>& attachments);

// Why the attachments would not fit; empty when they do.
std::string AttachmentRoomProblem(const std::vector<Attachment>& attachments);

}  // namespace tessel

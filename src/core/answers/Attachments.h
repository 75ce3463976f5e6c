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
// The kind of such a word, in any letter case ("Trust" is a trust).
std::optional<AttachmentKind> AttachmentKindFromKey(std::string_view key);
// The kind in a preparer's words ("Valuation or appraisal").
const char* AttachmentKindName(AttachmentKind kind);

// A gift of Schedule A an attachment concerns: its Part, whose list (the
// donor's or the consenting spouse's) and its item number (column A). An
// items token that is no such reference ("4:1", "1-3") is kept as it stands,
// with part 0 and the token as its number, so that nothing of what the file
// or the preparer wrote is lost; the review says it names no gift.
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
    // The kind's word as the file holds it when it is none this program
    // knows (the kind is then Other): written back as it stands until
    // another kind is chosen.
    std::string kindWord{};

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
// The items of such a text as the file and the window keep them: every token,
// one that is no "P:N" or "PS:N" with part 0 and its text.
std::vector<AttachmentItem> ReadAttachmentItems(std::string_view text);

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

// A slot of page 17 that is no attachment: its place in page 18 is not a
// number, or its text lines run past page 18 or into those of an earlier
// slot. A file with such a slot is damaged (the client file reader says so,
// naming the line); the sound slots still read.
struct AttachmentDamage {
    int slot = 0;  // 0 to 59
    int line = 0;  // the line of page 17 at fault
    std::string what;
};
std::vector<AttachmentDamage> DamagedAttachments(const TAnswer& store);

// The return's attachments, in their order. None when page 17 does not
// begin with the mark (an older file); a damaged slot is left out, so that
// no text line is read twice and reading costs no more than the store holds.
// A kind word in another letter case reads as its kind; one that names no
// kind is kept (`kindWord`), as is every items token.
std::vector<Attachment> ReadAttachments(const TAnswer& store);

// Puts the attachments in place of those the return holds: what is written
// reads back as it was given, every blank and CR included. Throws
// AttachmentRoomError, leaving the store as it was, when they do not fit or
// hold what would not read back (AttachmentRoomProblem).
void WriteAttachments(TAnswer& store, const std::vector<Attachment>& attachments);

// Why the attachments could not be written: they would not fit, or a title,
// kind word or item holds what would not read back the same (a line break,
// a separator inside an item); empty when they can.
std::string AttachmentRoomProblem(const std::vector<Attachment>& attachments);

}  // namespace tessel

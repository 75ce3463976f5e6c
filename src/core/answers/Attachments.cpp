#include "answers/Attachments.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "answers/Misc.h"

namespace tessel {

namespace {

// One kind's key, which is the word stored in its slot's first line, and its name as shown to the
// preparer.
struct KindWords {
    AttachmentKind kind;
    const char* key;
    const char* name;
};

constexpr std::array<KindWords, 10> kKinds = {{
    {AttachmentKind::Valuation, "valuation", "Valuation or appraisal"},
    {AttachmentKind::Trust, "trust", "Trust instrument and terms"},
    {AttachmentKind::Election529, "529", "529(c)(2)(B) election"},
    {AttachmentKind::Discount, "discount", "Valuation discount explanation"},
    {AttachmentKind::Election2632c, "2632c", "2632(c) election"},
    {AttachmentKind::Election2632bOut, "2632b", "2632(b) election out"},
    {AttachmentKind::DsueSupport, "dsue", "DSUE support"},
    {AttachmentKind::Qtip, "qtip", "QTIP"},
    {AttachmentKind::NoticeOfAllocation, "allocation", "Notice of Allocation"},
    {AttachmentKind::Other, "other", "Other"},
}};

constexpr std::array<AttachmentKind, 10> kKindOrder = {
    AttachmentKind::Valuation,     AttachmentKind::Trust,           AttachmentKind::Election529,
    AttachmentKind::Discount,      AttachmentKind::Election2632c,   AttachmentKind::Election2632bOut,
    AttachmentKind::DsueSupport,   AttachmentKind::Qtip,            AttachmentKind::NoticeOfAllocation,
    AttachmentKind::Other,
};

// A kind missing from kKinds gets the last entry, that of Other.
const KindWords& wordsOf(AttachmentKind kind) {
    for (const KindWords& k : kKinds)
        if (k.kind == kind) return k;
    return kKinds.back();
}

constexpr int kTextLinesPerCopy = 301;

// Pool size: every line of every copy of the text page, taken from the PageLastCopy and
// PageLastLine tables.
int textPoolSize() {
    return (PageLastCopy[kAttachmentTextPage] + 1) * (PageLastLine[kAttachmentTextPage] + 1);
}

std::string trimmed(std::string_view text) {
    return TrimTrailing(TrimLeading(text));
}

// The text's lines, as they stand: a CR a pasted text brings stays, as the
// client file keeps it.
std::vector<std::string_view> textLines(std::string_view text) {
    // Splits at each '\n' only: "a\nb" gives two lines, "a\n" gives "a" and an empty line, and ""
    // gives none. This matches lineCount, so the room check counts the lines WriteAttachments will
    // write.
    std::vector<std::string_view> out;
    if (text.empty()) return out;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        out.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

size_t lineCount(std::string_view text) {
    return text.empty() ? 0 : static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

bool readInt(std::string_view text, int& value) {
    // Blanks around the number are allowed: " 12 " reads as 12, while "12x", an empty text and a
    // value outside int fail.
    const std::string t = trimmed(text);
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    return ec == std::errc() && end == t.data() + t.size();
}

}  // namespace

std::span<const AttachmentKind> AttachmentKinds() {
    return kKindOrder;
}

const char* AttachmentKindKey(AttachmentKind kind) {
    return wordsOf(kind).key;
}

std::optional<AttachmentKind> AttachmentKindFromKey(std::string_view key) {
    // Only the given key is folded to lower case, since the stored keys already are; "QTIP" finds
    // Qtip.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (const KindWords& k : kKinds) {
        const std::string_view want = k.key;
        if (key.size() == want.size() &&
            std::equal(key.begin(), key.end(), want.begin(), [&](char a, char b) { return lower(a) == b; }))
            return k.kind;
    }
    return std::nullopt;
}

const char* AttachmentKindName(AttachmentKind kind) {
    return wordsOf(kind).name;
}

std::string AttachmentItemName(const AttachmentItem& item) {
    if (item.part == 0) return "\"" + item.number + "\"";
    return "Schedule A, Part " + std::to_string(item.part) + (item.spouse ? ", gifts made by spouse" : "") +
           ", item " + item.number;
}

std::string AttachmentItemsText(const std::vector<AttachmentItem>& items) {
    std::string out;
    for (const AttachmentItem& i : items) {
        if (!out.empty()) out += ", ";
        // A free-form item is written bare. A schedule item is written as part, S for the spouse,
        // a colon and the number, so {2, spouse, "4"} gives "2S:4".
        if (i.part == 0)
            out += i.number;
        else
            out += std::to_string(i.part) + (i.spouse ? "S" : "") + ":" + i.number;
    }
    return out;
}

namespace {

// One token of an items text, "P:N" or "PS:N"; nothing when it is not one.
std::optional<AttachmentItem> itemOf(std::string_view token) {
    const size_t colon = token.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    std::string head = trimmed(token.substr(0, colon));
    AttachmentItem item;
    // A trailing S or s marks the spouse's list, so "1s:7" gives part 1, spouse.
    if (!head.empty() && (head.back() == 'S' || head.back() == 's')) {
        item.spouse = true;
        head.pop_back();
    }
    // Exactly one digit from 1 to 3 must remain, so "4:2", "12:2" and ":2" are no items.
    if (head.size() != 1 || head[0] < '1' || head[0] > '3') return std::nullopt;
    item.part = head[0] - '0';
    item.number = trimmed(token.substr(colon + 1));
    if (item.number.empty()) return std::nullopt;
    return item;
}

// Calls `each` with every token of an items text, trimmed, empty ones left out.
template <class Each>
void forEachToken(std::string_view text, Each each) {
    size_t start = 0;
    // The <= gives an empty text, or one ending in a separator, a last empty token, which is
    // dropped; "1:2,,3:4" yields two tokens.
    while (start <= text.size()) {
        size_t end = text.find_first_of(",;", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string token = trimmed(text.substr(start, end - start));
        start = end + 1;
        if (!token.empty()) each(token);
    }
}

// What about one item would not read back the same from the file.
std::string itemProblem(const AttachmentItem& item) {
    const std::string_view n = item.number;
    const std::string shown = "\"" + AttachmentItemsText({item}) + "\"";
    if (n.empty()) return "the item " + shown + " has no number.";
    // A separator or line break would split the number on reading, and surrounding blanks would be
    // trimmed away.
    if (n.find_first_of(",;\n") != std::string_view::npos || trimmed(n) != n)
        return "the item " + shown + " holds a comma, a semicolon, a line break or blanks around it.";
    // A free-form item whose text reads as "P:N" would come back as a schedule item.
    if (item.part == 0 ? itemOf(n).has_value() : (item.part < 1 || item.part > 3))
        return "the item " + shown + " would not read back as it is.";
    return {};
}

}  // namespace

std::optional<std::vector<AttachmentItem>> ParseAttachmentItems(std::string_view text) {
    std::vector<AttachmentItem> items;
    // One bad token fails the whole text, whereas ReadAttachmentItems keeps such tokens as
    // free-form items.
    bool all = true;
    forEachToken(text, [&](const std::string& token) {
        if (auto item = itemOf(token))
            items.push_back(std::move(*item));
        else
            all = false;
    });
    if (!all) return std::nullopt;
    return items;
}

std::vector<AttachmentItem> ReadAttachmentItems(std::string_view text) {
    std::vector<AttachmentItem> items;
    forEachToken(text, [&](const std::string& token) {
        items.push_back(itemOf(token).value_or(AttachmentItem{0, false, token}));
    });
    return items;
}

namespace {

// Where a slot says its text lines are, and what is wrong with it.
struct Slot {
    int line = 0;  // its first line in page 17
    int first = 0, count = 0;
    std::string damage;
    int damageLine = 0;  // the line of page 17 at fault
};

// The slots of page 17 up to the first empty one, each checked against the
// pool and the sound slots before it.
std::vector<Slot> slotsOf(const TAnswer& store) {
    std::vector<Slot> slots;
    if (trimmed(store.Text(kAttachmentPage, 0, 0)) != kAttachmentMark) return slots;
    const int pool = textPoolSize();
    for (int k = 0; k < kMaxAttachments; ++k) {
        Slot slot;
        slot.line = AttachmentLine(k);
        // An empty kind line ends the list; later slots are never looked at.
        if (trimmed(store.Text(kAttachmentPage, 0, slot.line)).empty()) break;
        const std::string firstText = store.Text(kAttachmentPage, 0, slot.line + 3);
        const std::string countText = store.Text(kAttachmentPage, 0, slot.line + 4);
        const std::string name = "attachment " + std::to_string(k + 1);
        // The first-line entry is blamed unless the count turns out to be at fault.
        slot.damageLine = slot.line + 3;
        if (!readInt(firstText, slot.first) || slot.first < 0) {
            slot.damage = name + ": the place of its text is not a number from 0: \"" + firstText.substr(0, 40) + "\"";
        } else if (!readInt(countText, slot.count) || slot.count < 0) {
            slot.damage = name + ": the number of its text lines is not a number from 0: \"" +
                          countText.substr(0, 40) + "\"";
            slot.damageLine = slot.line + 4;
        } else if (slot.count > 0 && static_cast<long long>(slot.first) + slot.count > pool) {
            // The count is at fault when the first line is within the pool.
            if (slot.first < pool) slot.damageLine = slot.line + 4;
            slot.damage = name + ": its text lines " + std::to_string(slot.first + 1) + " to " +
                          std::to_string(static_cast<long long>(slot.first) + slot.count) + " run past the " +
                          std::to_string(pool) + " lines that the attachments' texts hold";
        } else {
            // Only earlier slots that are sound and hold text are compared, and a slot without
            // text overlaps nothing.
            for (size_t j = 0; j < slots.size() && slot.count > 0; ++j) {
                const Slot& other = slots[j];
                if (!other.damage.empty() || other.count == 0) continue;
                if (slot.first < other.first + other.count && other.first < slot.first + slot.count) {
                    slot.damage = name + ": its text lines " + std::to_string(slot.first + 1) + " to " +
                                  std::to_string(slot.first + slot.count) + " overlap those of attachment " +
                                  std::to_string(j + 1) + " (" + std::to_string(other.first + 1) + " to " +
                                  std::to_string(other.first + other.count) + ")";
                    break;
                }
            }
        }
        // Damaged slots are kept too, so a slot's index stays its attachment's number.
        slots.push_back(std::move(slot));
    }
    return slots;
}

}  // namespace

std::vector<AttachmentDamage> DamagedAttachments(const TAnswer& store) {
    std::vector<AttachmentDamage> out;
    const std::vector<Slot> slots = slotsOf(store);
    for (size_t k = 0; k < slots.size(); ++k)
        if (!slots[k].damage.empty()) out.push_back({static_cast<int>(k), slots[k].damageLine, slots[k].damage});
    return out;
}

std::vector<Attachment> ReadAttachments(const TAnswer& store) {
    std::vector<Attachment> out;
    for (const Slot& slot : slotsOf(store)) {
        // A damaged slot is skipped, so the result's indexes can fall behind the slot numbers.
        if (!slot.damage.empty()) continue;
        const int line = slot.line;
        Attachment a;
        // An unknown word is kept as kindWord, and the kind keeps Attachment's default.
        const std::string key = trimmed(store.Text(kAttachmentPage, 0, line));
        if (const auto kind = AttachmentKindFromKey(key))
            a.kind = *kind;
        else
            a.kindWord = key;
        a.title = store.Text(kAttachmentPage, 0, line + 1);
        a.items = ReadAttachmentItems(store.Text(kAttachmentPage, 0, line + 2));
        // One byte per line is counted for its break, so the joined text needs a single
        // allocation.
        size_t size = 0;
        for (int i = slot.first; i < slot.first + slot.count; ++i)
            size += store.Text(kAttachmentTextPage, i / kTextLinesPerCopy, i % kTextLinesPerCopy).size() + 1;
        a.text.reserve(size);
        for (int i = slot.first; i < slot.first + slot.count; ++i) {
            // Lines are joined with '\n' and no break follows the last, which undoes textLines.
            if (i > slot.first) a.text += '\n';
            a.text += store.Text(kAttachmentTextPage, i / kTextLinesPerCopy, i % kTextLinesPerCopy);
        }
        out.push_back(std::move(a));
    }
    return out;
}

std::string AttachmentRoomProblem(const std::vector<Attachment>& attachments) {
    if (static_cast<int>(attachments.size()) > kMaxAttachments)
        return "A return holds at most " + std::to_string(kMaxAttachments) + " attachments; this one would have " +
               std::to_string(attachments.size()) + ". Join some of them into one.";
    size_t lines = 0;
    for (size_t k = 0; k < attachments.size(); ++k) {
        const Attachment& a = attachments[k];
        lines += lineCount(a.text);
        const std::string which = "Attachment " + std::to_string(k + 1) + ": ";
        if (a.title.find('\n') != std::string::npos) return which + "its title holds a line break.";
        // A kind word may only come with kind Other, and it must not read back differently. The
        // reader trims it and turns a known key, in any case, into that kind.
        if (!a.kindWord.empty() && (a.kind != AttachmentKind::Other || a.kindWord.find('\n') != std::string::npos ||
                                    trimmed(a.kindWord) != a.kindWord || AttachmentKindFromKey(a.kindWord)))
            return which + "its kind \"" + a.kindWord + "\" would not read back as it is.";
        for (const AttachmentItem& item : a.items)
            if (std::string why = itemProblem(item); !why.empty()) return which + why;
    }
    // The pool total is checked after each attachment's own checks, so a malformed attachment is
    // reported first.
    if (lines > static_cast<size_t>(textPoolSize()))
        return "The attachments' texts have " + std::to_string(lines) + " lines together; a return holds at most " +
               std::to_string(textPoolSize()) + ". Shorten them, or attach the longest as a document of its own.";
    return {};
}

void WriteAttachments(TAnswer& store, const std::vector<Attachment>& attachments) {
    // Everything is checked before the first write, so a list that cannot be stored throws with
    // the store unchanged.
    if (std::string why = AttachmentRoomProblem(attachments); !why.empty()) throw AttachmentRoomError(why);
    // Nothing of the old attachments may stay behind: a shorter list leaves
    // no slot or text line that a later read would take for one.
    for (int line = 0; line <= PageLastLine[kAttachmentPage]; ++line) store.SetText(kAttachmentPage, 0, line, {});
    for (int c = 0; c <= PageLastCopy[kAttachmentTextPage]; ++c)
        for (int line = 0; line <= PageLastLine[kAttachmentTextPage]; ++line)
            if (!store.Text(kAttachmentTextPage, c, line).empty()) store.SetText(kAttachmentTextPage, c, line, {});
    if (attachments.empty()) return;
    store.SetText(kAttachmentPage, 0, 0, kAttachmentMark);
    int next = 0;
    for (size_t k = 0; k < attachments.size(); ++k) {
        const Attachment& a = attachments[k];
        const int line = AttachmentLine(static_cast<int>(k));
        const std::vector<std::string_view> text = textLines(a.text);
        // A kept kind word goes back as written; otherwise the kind's key is written.
        store.SetText(kAttachmentPage, 0, line, a.kindWord.empty() ? AttachmentKindKey(a.kind) : a.kindWord);
        store.SetText(kAttachmentPage, 0, line + 1, a.title);
        store.SetText(kAttachmentPage, 0, line + 2, AttachmentItemsText(a.items));
        store.SetText(kAttachmentPage, 0, line + 3, std::to_string(next));
        store.SetText(kAttachmentPage, 0, line + 4, std::to_string(text.size()));
        for (const std::string_view t : text) {
            // The pool index maps to copy and line as the reader maps it back, and the room check
            // has kept next inside the pool.
            store.SetText(kAttachmentTextPage, next / kTextLinesPerCopy, next % kTextLinesPerCopy, std::string(t));
            ++next;
        }
    }
}

}  // namespace tessel

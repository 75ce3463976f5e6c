#include "answers/Attachments.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "answers/Misc.h"

namespace tessel {

namespace {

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

const KindWords& wordsOf(AttachmentKind kind) {
    for (const KindWords& k : kKinds)
        if (k.kind == kind) return k;
    return kKinds.back();
}

constexpr int kTextLinesPerCopy = 301;

int textPoolSize() {
    return (PageLastCopy[kAttachmentTextPage] + 1) * (PageLastLine[kAttachmentTextPage] + 1);
}

std::string trimmed(std::string_view text) {
    return TrimTrailing(TrimLeading(text));
}

// The text's lines, without the CRs a pasted text may bring.
std::vector<std::string> textLines(std::string_view text) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        std::string line(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        out.push_back(std::move(line));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

// A line of the file holds no line break: a title or an item list typed
// with one keeps it as a blank.
std::string oneLine(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '\n' || c == '\r') c = ' ';
    return out;
}

bool readInt(std::string_view text, int& value) {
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
    for (const KindWords& k : kKinds)
        if (key == k.key) return k.kind;
    return std::nullopt;
}

const char* AttachmentKindName(AttachmentKind kind) {
    return wordsOf(kind).name;
}

std::string AttachmentItemName(const AttachmentItem& item) {
    return "Schedule A, Part " + std::to_string(item.part) + (item.spouse ? ", gifts made by spouse" : "") +
           ", item " + item.number;
}

std::string AttachmentItemsText(const std::vector<AttachmentItem>& items) {
    std::string out;
    for (const AttachmentItem& i : items) {
        if (!out.empty()) out += ", ";
        out += std::to_string(i.part) + (i.spouse ? "S" : "") + ":" + i.number;
    }
    return out;
}

std::optional<std::vector<AttachmentItem>> ParseAttachmentItems(std::string_view text) {
    std::vector<AttachmentItem> items;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of(",;", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string part = trimmed(text.substr(start, end - start));
        start = end + 1;
        if (part.empty()) continue;
        const size_t colon = part.find(':');
        if (colon == std::string::npos) return std::nullopt;
        std::string head = trimmed(std::string_view(part).substr(0, colon));
        AttachmentItem item;
        if (!head.empty() && (head.back() == 'S' || head.back() == 's')) {
            item.spouse = true;
            head.pop_back();
        }
        if (head.size() != 1 || head[0] < '1' || head[0] > '3') return std::nullopt;
        item.part = head[0] - '0';
        item.number = trimmed(std::string_view(part).substr(colon + 1));
        if (item.number.empty()) return std::nullopt;
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<Attachment> ReadAttachments(const TAnswer& store) {
    std::vector<Attachment> out;
    if (trimmed(store.Text(kAttachmentPage, 0, 0)) != kAttachmentMark) return out;
    const int pool = textPoolSize();
    for (int k = 0; k < kMaxAttachments; ++k) {
        const int line = AttachmentLine(k);
        const std::string key = trimmed(store.Text(kAttachmentPage, 0, line));
        if (key.empty()) break;
        Attachment a;
        a.kind = AttachmentKindFromKey(key).value_or(AttachmentKind::Other);
        // Read as they would be written, so that a damaged line reads the same
        // after a save.
        a.title = oneLine(store.Text(kAttachmentPage, 0, line + 1));
        a.items = ParseAttachmentItems(store.Text(kAttachmentPage, 0, line + 2)).value_or(std::vector<AttachmentItem>{});
        int first = 0, count = 0;
        if (readInt(store.Text(kAttachmentPage, 0, line + 3), first) &&
            readInt(store.Text(kAttachmentPage, 0, line + 4), count) && first >= 0 && count > 0) {
            const int last = static_cast<int>(std::min<long long>(static_cast<long long>(first) + count, pool));
            for (int i = first; i < last; ++i) {
                if (i > first) a.text += '\n';
                a.text += store.Text(kAttachmentTextPage, i / kTextLinesPerCopy, i % kTextLinesPerCopy);
            }
            a.text.erase(std::remove(a.text.begin(), a.text.end(), '\r'), a.text.end());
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
    for (const Attachment& a : attachments) lines += textLines(a.text).size();
    if (lines > static_cast<size_t>(textPoolSize()))
        return "The attachments' texts have " + std::to_string(lines) + " lines together; a return holds at most " +
               std::to_string(textPoolSize()) + ". Shorten them, or attach the longest as a document of its own.";
    return {};
}

void WriteAttachments(TAnswer& store, const std::vector<Attachment>& attachments) {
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
        const std::vector<std::string> text = textLines(a.text);
        store.SetText(kAttachmentPage, 0, line, AttachmentKindKey(a.kind));
        store.SetText(kAttachmentPage, 0, line + 1, oneLine(a.title));
        store.SetText(kAttachmentPage, 0, line + 2, oneLine(AttachmentItemsText(a.items)));
        store.SetText(kAttachmentPage, 0, line + 3, std::to_string(next));
        store.SetText(kAttachmentPage, 0, line + 4, std::to_string(text.size()));
        for (const std::string& t : text) {
            store.SetText(kAttachmentTextPage, next / kTextLinesPerCopy, next % kTextLinesPerCopy, t);
            ++next;
        }
    }
}

}  // namespace tessel

#include "files/ClientFile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
#include <emmintrin.h>
#endif
#include <vector>

#include "answers/Ansi.h"
#include "answers/Attachments.h"
#include "answers/Misc.h"
#include "errors/Codes.h"
#include "errors/ErrorReport.h"
#include "files/PositionalReader.h"

namespace tessel {

namespace {

bool isAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// A line as the message quotes it: the start of it, on one line.
std::string shown(std::string_view line) {
    if (line.empty()) return "an empty line";
    constexpr size_t kShown = 40;
    std::string text = AnsiToUtf8(line.substr(0, kShown));
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return "\"" + text + (line.size() > kShown ? "...\"" : "\"");
}

std::string copyName(int p, int c) {
    return "page " + std::to_string(p) + ", copy " + std::to_string(c);
}

std::string entryName(int p, int c, int k) {
    return "line " + std::to_string(k) + " of " + copyName(p, c);
}

// Reports a damaged file: the name, the line at fault and what was expected there.
bool damaged(const std::string& name, int line, const std::string& what) {
    ReportError(codes::kClientFileUnreadable, name + ": line " + std::to_string(line) + ": " + what);
    return false;
}

// An override line: a whole number after any blanks; the rest of the line
// is not looked at. False when there is no whole number.
bool parseFlag(std::string_view line, int32_t& value) {
    size_t b = 0;
    while (b < line.size() && (line[b] == ' ' || line[b] == '\t')) ++b;
    size_t e = b;
    while (e < line.size() && line[e] != ' ' && line[e] != '\t') ++e;
    return e > b && TryParseInt(line.substr(b, e - b), value);
}

// Entries per copy of a page in the layout being read.
int entriesOf(int p, bool shortPages) {
    const int count = PageLastLine[p] + 1;
    return (p == 13 || p == 14) && shortPages ? std::min(count, 201) : count;
}

// The lines of a client file by number: the position of each line feed,
// gathered 64 bytes at a time a little ahead of the reader (a page copy at a
// time, while its bytes are still at hand in the cache). The reader then takes
// a line by its number instead of searching for its end, and no line waits
// for the one before it to be found. No more than about `maxLines` lines are
// numbered (a file's layout holds no more); the bytes after them are read
// line by line.
class LineIndex {
public:
    LineIndex(std::string_view bytes, size_t maxLines)
        : s_(bytes),
          max_(std::min(maxLines, bytes.size() + 1)),
          ends_(new uint32_t[max_ + kBlock + 2]) {  // not cleared: written before read
        // ends_[i + 1] is where line i ends (its line feed, or the end of the
        // file for a last line without one); ends_[0] + 1 wraps round to 0,
        // where line 0 starts. There is room for a block's line feeds past
        // the most lines, and for a last line.
        ends_[0] = ~uint32_t{0};
    }

    // Numbers lines until `lines` are known (or all there are, or the most).
    void extend(size_t lines) {
        const char* const p = s_.data();
        size_t n = count_ + 1;
        size_t at = scanned_;
        while (n <= lines && !done_) {
            if (n > max_) {
                done_ = true;
            } else if (s_.size() - at >= kBlock) {
                uint64_t feeds = lineFeedsOf(p + at);
                const int found = bitCount(feeds);
                uint32_t* out = ends_.get() + n;
                // Most blocks hold a few lines: eight are written whatever
                // the count, so that no branch depends on it.
                for (int j = 0; j < 8; ++j) {
                    out[j] = static_cast<uint32_t>(at) + static_cast<uint32_t>(std::countr_zero(feeds));
                    feeds &= feeds - 1;
                }
                for (int j = 8; j < found; ++j) {
                    out[j] = static_cast<uint32_t>(at) + static_cast<uint32_t>(std::countr_zero(feeds));
                    feeds &= feeds - 1;
                }
                n += static_cast<size_t>(found);
                at += kBlock;
            } else {
                for (; at < s_.size() && n <= max_; ++at)
                    if (p[at] == '\n') ends_[n++] = static_cast<uint32_t>(at);
                if (at >= s_.size() && !s_.empty() && s_.back() != '\n') ends_[n++] = static_cast<uint32_t>(s_.size());
                done_ = true;
            }
        }
        count_ = n - 1;
        scanned_ = at;
    }

    // The number of lines numbered.
    size_t count() const { return count_; }
    // Line i (below count()), without its line end.
    std::string_view operator[](size_t i) const {
        const size_t start = static_cast<uint32_t>(ends_[i] + 1);
        size_t end = ends_[i + 1];
        if (end > start && s_[end - 1] == '\r') --end;
        return {s_.data() + start, end - start};
    }
    // Where line i ends (its line feed or the end of the file).
    size_t endOf(size_t i) const { return ends_[i + 1]; }
    // Where line i starts.
    size_t startOf(size_t i) const { return static_cast<uint32_t>(ends_[i] + 1); }
    // The line ends as they are kept (see the constructor).
    const uint32_t* ends() const { return ends_.get(); }
    // The bytes after the first `lines` lines (at most count()).
    std::string_view after(size_t lines) const {
        const size_t start = lines == 0 ? 0 : std::min<size_t>(size_t{ends_[lines]} + 1, s_.size());
        return s_.substr(start);
    }

private:
    static constexpr size_t kBlock = 64;

    // std::popcount without the instruction (not in the baseline x86-64)
    // is a library call; this is a few operations.
    static int bitCount(uint64_t x) {
        x -= (x >> 1) & 0x5555555555555555ULL;
        x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
        x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
        return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
    }

    static uint64_t lineFeedsOf(const char* p) {
        uint64_t feeds = 0;
#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
        const __m128i lf = _mm_set1_epi8('\n');
        for (size_t i = 0; i < kBlock; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            feeds |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)))) << i;
        }
#else
        for (size_t i = 0; i < kBlock; ++i) feeds |= static_cast<uint64_t>(p[i] == '\n') << i;
#endif
        return feeds;
    }

    std::string_view s_;
    size_t max_;
    std::unique_ptr<uint32_t[]> ends_;
    size_t count_ = 0;    // lines numbered
    size_t scanned_ = 0;  // bytes looked at
    bool done_ = false;   // no more to number
};

// An override line: true, with the flag, for "0", "1" or any whole number
// after blanks; otherwise reports the line at fault (`lineNo`) and gives false.
bool takeFlag(std::string_view line, TAObj& obj, const std::string& name, int lineNo, int p, int c, int k) {
    if (line.size() == 1 && (line[0] == '0' || line[0] == '1')) {
        obj.OvRide = line[0] == '1';
        return true;
    }
    int32_t flag = 0;
    if (!parseFlag(line, flag))
        return damaged(name, lineNo,
                       "expected the override flag (0 or 1) of " + entryName(p, c, k) + ", found " + shown(line));
    obj.OvRide = flag != 0;
    return true;
}

// Reads the entries of one page copy from line `next` on: each a text line
// and an override flag line. The texts go straight from the file's bytes into
// the copy's one buffer (as they are when they are ASCII or the file is
// UTF-8); an empty text costs only its line, and a flag line "0" or "1" is
// taken as it stands. The cursor of the buffer is a local the compiler can
// keep in registers, though the copies of the texts could, for all it knows,
// write anywhere.
bool readEntries(LineIndex& lines, size_t& next, size_t firstHigh, AnswerList& list, std::string& scratch,
                 int count, const std::string& name, int p, int c, bool utf8) {
    constexpr size_t kShortText = 16;
    const std::string_view bytes = lines.after(0);
    const char* const base = bytes.data();
    lines.extend(next + 2 * static_cast<size_t>(count) + 1);  // and the next header
    const size_t n = lines.count();
    size_t i = next;  // the number of lines read, so the line at fault is i + 1
    AnswerList::Refill fill(list, scratch);
    AnswerList::Refill::Cursor at = fill.start();
    TAObj* const flags = fill.flags();
    bool ok = true;
    int k = 0;
    // Nearly always the whole copy is in the file, needs no conversion and
    // is not at the very end of the file: then its texts take one look at the
    // room left and no other test than their length.
    const size_t last = i + 2 * static_cast<size_t>(count);
    if (count > 0 && last <= n && (utf8 || lines.endOf(last - 1) <= firstHigh) &&
        bytes.size() - lines.endOf(last - 1) >= kShortText) {
        const uint32_t* const first = lines.ends() + i;  // line i runs from first[0] + 1 to first[1]
        const auto textLength = [&](const uint32_t* e) {
            const size_t start = static_cast<uint32_t>(e[0] + 1);
            const size_t end = e[1];
            return end - start - (end > start && base[end - 1] == '\r' ? 1 : 0);
        };
        // The room the texts take, so that a copy of empty answers takes none.
        size_t room = 0;
        for (int j = 0; j < count; ++j) room += textLength(first + 2 * j);
        if (room != 0) at = fill.reserve(at, room + kShortText);
        const uint32_t* e = first;
        for (; k < count; ++k, e += 2) {
            const size_t length = textLength(e);
            if (length != 0) {
                // A short text is copied as a whole block of the file, which
                // the compiler does in one move; the bytes past the text are
                // not counted and are written over by the next.
                const char* const text = base + static_cast<uint32_t>(e[0] + 1);
                std::memcpy(at.out, text, kShortText);
                if (length > kShortText) std::memcpy(at.out, text, length);
            }
            at.commit(length);
            const size_t flagStart = size_t{e[1]} + 1;
            size_t flagEnd = e[2];
            if (flagEnd > flagStart && base[flagEnd - 1] == '\r') --flagEnd;
            const char bit = base[flagStart];
            if (flagEnd - flagStart == 1 && (bit == '0' || bit == '1')) {
                flags[k].OvRide = bit == '1';
                continue;
            }
            if (!takeFlag({base + flagStart, flagEnd - flagStart}, flags[k], name, static_cast<int>(i) + 2 * k + 2,
                          p, c, k)) {
                ok = false;
                break;
            }
        }
        i += 2 * static_cast<size_t>(k) + (ok ? 0 : 2);
        if (ok) k = count;
    }
    for (; ok && k < count; ++k) {
        if (i >= n) {
            ok = damaged(name, static_cast<int>(i) + 1, "file ends before " + entryName(p, c, k));
            break;
        }
        const std::string_view text = lines[i];
        const bool plain = utf8 || lines.endOf(i) <= firstHigh || isAscii(text);
        ++i;
        const std::string converted = plain ? std::string() : AnsiToUtf8(text);
        const std::string_view stored = plain ? text : std::string_view(converted);
        at = fill.reserve(at, stored.size());
        if (!stored.empty()) std::memcpy(at.out, stored.data(), stored.size());
        at.commit(stored.size());
        if (i >= n) {
            ok = damaged(name, static_cast<int>(i) + 1, "file ends before the override flag of " + entryName(p, c, k));
            break;
        }
        ++i;
        ok = takeFlag(lines[i - 1], flags[k], name, static_cast<int>(i), p, c, k);
    }
    fill.finish(at);
    next = i;
    return ok;
}

// The line of the file (from 1) that holds the text of an entry.
int fileLineOf(int page, int copy, int line, bool shortPages) {
    int at = 2;
    for (int p = 0; p <= page; ++p)
        for (int c = 0; c <= (p == page ? copy - 1 : PageLastCopy[p]); ++c) at += 1 + 2 * entriesOf(p, shortPages);
    return at + 1 + 1 + 2 * line;
}

// A slot of the attachments whose text lines run past their pages or into
// another's is damage, as an entry out of place is: every reader refuses
// the file alike, and a recovery keeps the sound slots (rewritten, so that a
// save of the recovered return reads again).
bool attachmentsSound(TAnswer& store, const std::string& name, bool shortPages) {
    const std::vector<AttachmentDamage> damage = DamagedAttachments(store);
    if (damage.empty()) return true;
    for (const AttachmentDamage& d : damage) damaged(name, fileLineOf(kAttachmentPage, 0, d.line, shortPages), d.what);
    WriteAttachments(store, ReadAttachments(store));
    return false;
}

bool readClient(std::string_view bytes, TAnswer& store, const std::string& name, bool lastYear) {
    // Another program may have written the file as UTF-8; read as
    // Windows-1252 its letters would turn into pairs ("RenÃ©e").
    // Lines ending before the first byte above 0x7F need no conversion (and
    // the bytes before it no UTF-8 check).
    const size_t firstHigh = FirstNonAsciiByte(bytes);
    const bool utf8 = ReadsAsUtf8(bytes.substr(firstHigh));
    if (utf8) ReportError(codes::kClientFileReadAsUtf8, name);
    // Lines are numbered by 32-bit positions; ReadClientFileAt reads far less.
    if (bytes.size() >= std::numeric_limits<uint32_t>::max())
        return damaged(name, 1, "the file is larger than a client file can be");
    LineIndex lines(bytes, static_cast<size_t>(kClientFileLines));
    std::string scratch;  // the text buffer being filled, passed from copy to copy
    size_t read = 0;      // the number of lines read
    const auto lineNo = [&] { return static_cast<int>(read); };
    std::string_view line;
    const auto next = [&](std::string_view& out) {
        lines.extend(read + 1);
        if (read >= lines.count()) return false;
        out = lines[read++];
        return true;
    };

    if (!next(line)) return damaged(name, 1, "the file is empty");
    store.ProgramName = utf8 ? std::string(line) : AnsiToUtf8(line);
    if (!next(line)) return damaged(name, 2, "file ends before the version number");
    // The version is a real number, blanks around it allowed.
    const size_t b = line.find_first_not_of(" \t");
    const size_t e = line.find_last_not_of(" \t");
    double version = 0;
    if (b == std::string_view::npos || !TryParseReal(line.substr(b, e - b + 1), version))
        return damaged(name, 2, "expected the version number, found " + shown(line));
    // Files before version 23.03 hold 201 entries per copy of pages 13 and 14.
    const bool oldFile = std::trunc(static_cast<long double>(version) * 100.0L) < 2303.0L;
    const bool shortPages = lastYear || oldFile;

    for (int p = 0; p < kPageCount; ++p) {
        for (int c = 0; c <= PageLastCopy[p]; ++c) {
            if (!next(line)) return damaged(name, lineNo() + 1, "file ends before " + copyName(p, c));
            // Only the position of a header counts, and that it is one.
            if (line.substr(0, 5) != "*****")
                return damaged(name, lineNo(),
                               "expected the header of " + copyName(p, c) +
                                   " (a line beginning with \"*****\"), found " + shown(line));
            AnswerList& list = store.List(p, c);
            const int count = std::min(entriesOf(p, shortPages), list.Count());
            if (!readEntries(lines, read, firstHigh, list, scratch, count, name, p, c, utf8)) return false;
        }
    }
    // The layout is read. Empty lines may follow; anything else means the
    // file is not what its version says. (They are past the lines numbered,
    // or among them when the layout is the short one.)
    PositionalReader rest(lines.after(read));
    for (int restLine = lineNo() + 1; !rest.atEnd(); ++restLine) {
        line = rest.readLine();
        if (!line.empty())
            return damaged(name, restLine,
                           "expected the end of the file after " + std::to_string(ClientFileLineCount(shortPages)) +
                               " lines, found " + shown(line));
    }
    store.VersionNo = version;
    return attachmentsSound(store, name, shortPages);
}

}  // namespace

namespace {

void appendClientFile(std::string& out, const TAnswer& store) {
    out.reserve(out.size() + 512 * 1024);
    out.append(kClientProgramName);
    out.append("\r\n");
    out.append(FloatToSci23(kProgramVersion));
    out.append("\r\n");
    for (int p = 0; p < kPageCount; ++p) {
        for (int c = 0; c <= PageLastCopy[p]; ++c) {
            out.append("***** Page ");
            out.append(std::to_string(p));
            out.append("; Cont ");
            out.append(std::to_string(c));
            out.append("\r\n");
            const AnswerList& list = store.List(p, c);
            const int n = list.Count();
            for (int k = 0; k < n; ++k) {
                AppendUtf8AsAnsi(out, list.Text(k));
                out.append(list.OvRide(k) ? "\r\n1\r\n" : "\r\n0\r\n");
            }
        }
    }
}

}  // namespace

bool WriteClientFile(std::string& out, TAnswer& store) {
    store.ErrFlag = false;
    appendClientFile(out, store);
    return !store.ErrFlag;
}

std::string ClientFileBytesOf(const TAnswer& store) {
    std::string out;
    appendClientFile(out, store);
    return out;
}

std::string ProgramVersionText() {
    return TrimTrailing(FormatNumber("%4.2n", kProgramVersion));
}

std::string ClientFileBytes(TAnswer& store) {
    std::string out;
    WriteClientFile(out, store);
    return out;
}

bool ReadClientFile(std::string_view bytes, TAnswer& store, const std::string& name) {
    return readClient(bytes, store, name, false);
}

bool ReadLastYearFile(std::string_view bytes, TAnswer& store, const std::string& name) {
    return readClient(bytes, store, name, true);
}

int ClientFileLineCount(bool shortPages13And14) {
    int lines = 2;
    for (int p = 0; p < kPageCount; ++p)
        for (int c = 0; c <= PageLastCopy[p]; ++c)
            lines += 1 + 2 * entriesOf(p, shortPages13And14);
    return lines;
}

bool ReadClientFileAt(const std::filesystem::path& path, TAnswer& store, const std::string& name,
                      bool lastYear) {
    const std::string bytes = ReadFileBytes(path, kClientFileMaxBytes);
    return readClient(bytes, store, name, lastYear);
}

std::string EntryName(int page, int copy, int line) {
    return "page " + std::to_string(page) + ", copy " + std::to_string(copy) + ", line " + std::to_string(line);
}

namespace {

// An entry's size: exact bytes, or MB to one decimal from one MB on.
std::string sizeText(std::size_t bytes) {
    if (bytes < (1u << 20)) return ByteSizeText(bytes);
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1u << 20));
    return text;
}

struct Entry {
    int page, copy, line;
    std::size_t size;
};

// Every entry of the store whose text meets `test`, in file order.
template <class Test>
std::vector<Entry> entriesWhere(const TAnswer& store, Test test) {
    std::vector<Entry> found;
    for (int p = 0; p < kPageCount; ++p)
        for (int c = 0; c <= PageLastCopy[p]; ++c) {
            const AnswerList& list = store.List(p, c);
            for (int k = 0; k < list.Count(); ++k) {
                const std::string_view text = list.Text(k);
                if (test(text)) found.push_back({p, c, k, text.size()});
            }
        }
    return found;
}

// "page 1, copy 0, line 3; page 2, ..." for the first few entries.
std::string named(const std::vector<Entry>& entries, bool sizes) {
    constexpr size_t kNamed = 5;
    std::string text;
    for (size_t i = 0; i < entries.size() && i < kNamed; ++i) {
        if (i > 0) text += "; ";
        text += EntryName(entries[i].page, entries[i].copy, entries[i].line);
        if (sizes) text += " (" + sizeText(entries[i].size) + ")";
    }
    if (entries.size() > kNamed) text += "; and " + std::to_string(entries.size() - kNamed) + " more";
    return text;
}

}  // namespace

std::string ClientFileUnreadableReason(std::string_view bytes, const TAnswer& store) {
    if (bytes.size() > kClientFileMaxBytes) {
        std::vector<Entry> longest = entriesWhere(store, [](std::string_view t) { return t.size() >= 1024; });
        std::stable_sort(longest.begin(), longest.end(), [](const Entry& a, const Entry& b) { return a.size > b.size; });
        if (longest.size() > 3) longest.resize(3);
        return "the client file would be " + ByteSizeText(bytes.size()) + ", more than the " +
               ByteSizeText(kClientFileMaxBytes) + " a client file may hold, so it could not be opened again. " +
               "Shorten the longest entries: " + named(longest, true) + ".";
    }
    const std::vector<Entry> broken =
        entriesWhere(store, [](std::string_view t) { return t.find('\n') != std::string::npos; });
    if (!broken.empty())
        return "an entry holds a line break, which would move every later entry of the file: " +
               named(broken, false) + ".";
    // Windows-1252 letter pairs that happen to be UTF-8 would be read back
    // as other letters.
    if (ReadsAsUtf8(bytes))
        return "the letters of these entries would be read back as other letters (they form UTF-8 text): " +
               named(entriesWhere(store, [](std::string_view t) { return !isAscii(t); }), false) + ".";
    return {};
}

void ReportUnsavableCharacters(const TAnswer& store) {
    const std::vector<Entry> entries = entriesWhere(store, [](std::string_view t) { return !FitsAnsi(t); });
    if (!entries.empty()) ReportError(codes::kUnsavableCharacters, named(entries, false));
}

bool SaveClientFileAtomically(const std::filesystem::path& path, TAnswer& store) {
    std::string bytes;
    const bool clean = WriteClientFile(bytes, store);
    const std::string unreadable = ClientFileUnreadableReason(bytes, store);
    if (!unreadable.empty())
        throw FileError("Cannot save \"" + path.string() + "\": " + unreadable + " Nothing was written.");
    ReportUnsavableCharacters(store);
    WriteFileAtomically(path, bytes);
    return clean;
}

}  // namespace tessel

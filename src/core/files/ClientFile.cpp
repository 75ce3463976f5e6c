#include "files/ClientFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "answers/Misc.h"
#include "errors/ErrorReport.h"
#include "files/Ansi.h"
#include "files/PositionalReader.h"
#include "errors/Codes.h"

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

// Reads the entries of one page copy: each a text line and an override flag
// line. The texts go straight from the file's bytes into the copy's one
// buffer (as they are when the file is ASCII or UTF-8); an empty text costs
// only its line end, and a flag line "0" or "1" is taken without a search for
// its end. The reader and the line count are worked on as locals and handed
// back at the end: the texts are copied through pointers that could, for all
// the compiler knows, reach anything in memory, which would have it reload
// them after every copy.
bool readEntries(PositionalReader& reader, int& lineCount, AnswerList& list, std::string& scratch, int count,
                 const std::string& name, int p, int c, bool utf8) {
    constexpr size_t kShortText = 16;
    PositionalReader in = reader;
    int lineNo = lineCount;
    const char* const fileEnd = in.bytes().data() + in.bytes().size();
    AnswerList::Refill fill(list, scratch);
    AnswerList::Refill::Cursor at = fill.start();
    TAObj* const flags = list.Obj.data();
    const auto handBack = [&](bool ok) {
        fill.finish(at);
        reader = in;
        lineCount = lineNo;
        return ok;
    };
    for (int k = 0; k < count; ++k) {
        if (in.atEnd()) return handBack(damaged(name, lineNo + 1, "file ends before " + entryName(p, c, k)));
        bool ascii = true;
        const std::string_view text = in.readLine(ascii);
        ++lineNo;
        if ((ascii || utf8) && text.size() <= kShortText &&
            static_cast<size_t>(fileEnd - text.data()) >= kShortText) {
            // A short text is copied as a whole block of the file, which the
            // compiler does in one move; the bytes past the text are not
            // counted and are written over by the next.
            at = fill.reserve(at, kShortText);
            std::memcpy(at.out, text.data(), kShortText);
            at.commit(text.size());
        } else {
            const std::string converted = ascii || utf8 ? std::string() : AnsiToUtf8(text);
            const std::string_view stored = ascii || utf8 ? text : std::string_view(converted);
            at = fill.reserve(at, stored.size());
            if (!stored.empty()) std::memcpy(at.out, stored.data(), stored.size());
            at.commit(stored.size());
        }
        char bit = 0;
        if (in.takeBitLine(bit)) {
            ++lineNo;
            flags[k].OvRide = bit == '1';
            continue;
        }
        if (in.atEnd())
            return handBack(damaged(name, lineNo + 1, "file ends before the override flag of " + entryName(p, c, k)));
        const std::string_view line = in.readLine();
        ++lineNo;
        int32_t flag = 0;
        if (!parseFlag(line, flag))
            return handBack(damaged(name, lineNo,
                                    "expected the override flag (0 or 1) of " + entryName(p, c, k) + ", found " +
                                        shown(line)));
        flags[k].OvRide = flag != 0;
    }
    return handBack(true);
}

bool readClient(std::string_view bytes, TAnswer& store, const std::string& name, bool lastYear) {
    // Another program may have written the file as UTF-8; read as
    // Windows-1252 its letters would turn into pairs ("RenÃ©e").
    const bool utf8 = ReadsAsUtf8(bytes);
    if (utf8) ReportError(codes::kClientFileReadAsUtf8, name);
    PositionalReader in(bytes);
    std::string scratch;  // the text buffer being filled, passed from copy to copy
    int lineNo = 0;  // the number of the line last read
    std::string_view line;
    const auto next = [&](std::string_view& out) {
        if (in.atEnd()) return false;
        out = in.readLine();
        ++lineNo;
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
            if (!next(line)) return damaged(name, lineNo + 1, "file ends before " + copyName(p, c));
            // Only the position of a header counts, and that it is one.
            if (line.substr(0, 5) != "*****")
                return damaged(name, lineNo,
                               "expected the header of " + copyName(p, c) +
                                   " (a line beginning with \"*****\"), found " + shown(line));
            AnswerList& list = store.List(p, c);
            const int count = std::min(entriesOf(p, shortPages), list.Count());
            if (!readEntries(in, lineNo, list, scratch, count, name, p, c, utf8)) return false;
        }
    }
    // Empty lines may follow; anything else means the file is not what its
    // version says.
    while (next(line))
        if (!line.empty())
            return damaged(name, lineNo,
                           "expected the end of the file after " + std::to_string(ClientFileLineCount(shortPages)) +
                               " lines, found " + shown(line));
    store.VersionNo = version;
    return true;
}

}  // namespace

bool WriteClientFile(std::string& out, TAnswer& store) {
    store.ErrFlag = false;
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
                out.append(list.Obj[static_cast<size_t>(k)].OvRide ? "\r\n1\r\n" : "\r\n0\r\n");
            }
        }
    }
    return !store.ErrFlag;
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
    return lastYear ? ReadLastYearFile(bytes, store, name) : ReadClientFile(bytes, store, name);
}

std::string EntryName(int page, int copy, int line) {
    return "page " + std::to_string(page) + ", copy " + std::to_string(copy) + ", line " + std::to_string(line);
}

namespace {

std::string sizeText(std::size_t bytes) {
    if (bytes >= (10u << 20)) return std::to_string(bytes >> 20) + " MB";
    if (bytes >= 1024) return std::to_string((bytes + 1023) / 1024) + " KB";
    return std::to_string(bytes) + " bytes";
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
        return "the client file would be " + sizeText(bytes.size()) + ", more than the " +
               sizeText(kClientFileMaxBytes) + " a client file may hold, so it could not be opened again. " +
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

// The rich-text template engine: reading a page's tab file and walking its
// template once, replacing every marker by the value of its answer.
#include <cctype>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "answers/Misc.h"
#include "errors/ErrorReport.h"
#include "files/ClientFile.h"
#include "print/FileNoCase.h"
#include "print/GapText.h"
#include "print/PrtSend.h"
#include "errors/Codes.h"

namespace tessel {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isLineBreak(char c) {
    return c == '\r' || c == '\n';
}

// Lines end at CR LF, CR or LF; a final line break adds no empty line.
// The breaks are found with memchr (every template is read this way, each
// time a page is printed or the review learns what the pages print); the
// next LF is kept, so that a file of CRs alone is not searched to its end
// for each line.
std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    const char* at = text.data();
    const char* const end = at + text.size();
    const auto nextLf = [end](const char* from) {
        const void* found = std::memchr(from, '\n', static_cast<size_t>(end - from));
        return found ? static_cast<const char*>(found) : end;
    };
    const char* lf = nextLf(at);  // the first LF at or after `at`, or end
    while (at < end) {
        if (lf < at) lf = nextLf(at);
        const void* cr = std::memchr(at, '\r', static_cast<size_t>(lf - at));
        const char* stop = cr ? static_cast<const char*>(cr) : lf;
        lines.emplace_back(at, static_cast<size_t>(stop - at));
        if (stop + 1 < end && *stop == '\r' && stop[1] == '\n') ++stop;
        at = stop + 1;
    }
    return lines;
}

std::string markerText(char kind, int line) {
    return "/" + std::string(1, kind) + std::to_string(line) + "/";
}

}  // namespace

bool IsMarkerKind(char c) {
    switch (c) {
        case '*':
        case '<':
        case '$':
        case '#':
        case '+':
        case '%':
        case '&':
        case '@':
        case '^':
            return true;
        default:
            return false;
    }
}

std::string FindWingdingsFont(std::string_view text) {
    if (text.find("Wingdings") == std::string_view::npos) return {};
    // Positions here count from 1, as the font table scan was laid out.
    const size_t length = text.size();
    auto at = [&](size_t pos) { return text[pos - 1]; };
    const size_t table = text.find("fonttbl");
    size_t p = (table == std::string_view::npos ? 0 : table + 1) + 7;
    while (p + 3 < length) {
        if (at(p) != '\\' || at(p + 1) != 'f' || !isDigit(at(p + 2))) {
            ++p;
            continue;
        }
        // p + 3 < length, so the three places of a number all exist.
        int number = at(p + 2) - '0';
        int digits = 1;
        if (isDigit(at(p + 3))) {
            number = number * 10 + (at(p + 3) - '0');
            digits = 2;
            if (isDigit(at(p + 4))) {
                number = number * 10 + (at(p + 4) - '0');
                digits = 3;
            }
        }
        // After a one- or two-digit number comes its delimiter, which is skipped.
        const size_t start = p + 2 + digits + (digits < 3 ? 1 : 0);
        std::string entry;
        for (size_t q = start; q <= length && entry.size() < 100; ++q) {
            entry.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(at(q)))));
            if (at(q) == ';') break;
        }
        if (entry.find("WINGDINGS") != std::string::npos) return "\\f" + std::to_string(number) + " ";
        p = start + entry.size() + 1;
    }
    return {};
}

PrintEngine::PrintEngine() = default;
PrintEngine::~PrintEngine() = default;

void PrintEngine::LoadTemplate(const std::filesystem::path& file) {
    std::string bytes;
    try {
        bytes = ReadFileBytes(file, kPageDataFileMaxBytes);
    } catch (const FileError& e) {
        throw PrintJobError(std::string("Cannot read the print template: ") + e.what());
    }
    const bool bom = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
    TemplateBuffer = splitLines(std::string_view(bytes).substr(bom ? 3 : 0));
}

std::string PrintEngine::TemplateText() const {
    size_t n = 0;
    for (const auto& line : TemplateBuffer) n += line.size() + 2;
    std::string text;
    text.reserve(n);
    for (const auto& line : TemplateBuffer) {
        text += line;
        text += "\r\n";
    }
    return text;
}

bool PrintEngine::ReadTabFile(std::string_view bytes) {
    TabWidths.fill(0);
    TabRecordCount = 0;
    size_t i = 0;
    auto skipBlanks = [&] {
        while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) <= 0x20) ++i;
    };
    auto nextToken = [&]() -> std::string_view {
        skipBlanks();
        const size_t start = i;
        while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) > 0x20) ++i;
        return bytes.substr(start, i - start);
    };
    for (;;) {
        skipBlanks();
        if (i >= bytes.size()) break;
        // Three integers, three reals, one integer; a record may run on to the
        // next line, and numbers missing at the end of the file count as 0.
        double width = 0;
        for (int field = 0; field < 7; ++field) {
            const std::string_view token = nextToken();
            if (token.empty()) break;
            bool ok;
            if (field < 3 || field == 6) {
                int32_t v;
                ok = TryParseInt(token, v);
            } else {
                double v;
                ok = TryParseReal(token, v);
                if (field == 5) width = v;
            }
            if (!ok) {
                ReportError(codes::kTemplateSizeField);
                return false;
            }
        }
        // The rest of the line is not read.
        while (i < bytes.size() && bytes[i] != '\n' && bytes[i] != '\r') ++i;
        if (TabRecordCount < kTabWidthCount) TabWidths[TabRecordCount] = width;
        ++TabRecordCount;
    }
    return true;
}

void PrintEngine::FillTemplatePage(int page, int copy) {
    const std::string name = "PAGE" + std::to_string(page) + ".DAT";
    const std::filesystem::path tabFile = FindFileNoCase(DatFolder, name);
    std::string bytes;
    try {
        bytes = ReadFileBytes(tabFile, kPageDataFileMaxBytes);
    } catch (const FileError& e) {
        throw PrintJobError(std::string("Cannot read the tab file of page ") + std::to_string(page) + ": " +
                            e.what());
    }
    if (!ReadTabFile(bytes)) {
        // The page prints with its markers showing, but never with the
        // review copy's marks on the copy to file.
        WorkText = TemplateText();
        KeepReviewMarks(WorkText, Copy);
        TemplateBuffer = splitLines(WorkText);
        return;
    }
    WorkText = TemplateText();
    KeepReviewMarks(WorkText, Copy);
    DropGroupsOfEmptyLines(page, copy);
    SubstituteMarkers(page, copy, TabWidths);
    TemplateBuffer = splitLines(WorkText);
}

void PrintEngine::SubstituteMarkers(int page, int copy, const TabWidthArray& widths) {
    if (Store == nullptr) throw std::logic_error("print engine has no answer store");
    if (page < 0 || page >= kPageCount)
        throw PrintJobError("There is no page " + std::to_string(page) + " to print.");
    WingdingsFontRef = FindWingdingsFont(WorkText);
    walk_ = std::make_unique<GapText>(std::move(WorkText));
    WorkText.clear();
    // Put WorkText back however the walk ends.
    struct Restore {
        PrintEngine& engine;
        ~Restore() {
            engine.WorkText = engine.walk_->str();
            engine.walk_.reset();
        }
    } restore{*this};

    GapText& text = *walk_;
    size_t p = 0;
    // The last four characters are never looked at: the shortest marker is four long.
    while (p + 4 < text.size()) {
        // Only a backslash (a font size) or a slash (a marker) needs a look.
        p = text.findEither(p, '\\', '/');
        if (p + 4 >= text.size()) break;
        if (text[p] == '\\') {
            TrackFontSize(p);
            ++p;
            continue;
        }
        // A word processor may break a line anywhere, also inside a marker:
        // line breaks after every "/" and between a marker's characters go.
        // The character `offset` after the slash once they are gone; none
        // when the text ends first.
        const auto markerChar = [&](size_t offset) -> std::optional<char> {
            if (p + offset >= text.size()) return std::nullopt;
            RemoveLineBreaksAt(p + offset);
            if (p + offset >= text.size()) return std::nullopt;
            return text[p + offset];
        };
        const std::optional<char> first = markerChar(1);
        if (!first) break;
        const char kind = *first;
        if (!IsMarkerKind(kind)) {
            ++p;
            continue;
        }
        // The line number: one to three digits. A "/" closes a shorter one;
        // after three digits the next character closes the marker, whatever
        // it is. A number that does not start with a digit, or a stray
        // character before the closing "/", makes no marker.
        int line = 0;
        bool ended = false, marker = true;
        for (size_t offset = 2; offset <= 4; ++offset) {
            const std::optional<char> c = markerChar(offset);
            if (!c) {
                ended = true;
                break;
            }
            if (offset > 2 && *c == '/') break;
            if (!isDigit(*c)) {
                marker = false;
                break;
            }
            line = line * 10 + (*c - '0');
        }
        if (ended) break;
        if (!marker) {
            ++p;
            continue;
        }
        if (line > PageLastLine[page])
            throw PrintJobError("The print template of page " + std::to_string(page) + " has the marker " +
                                markerText(kind, line) + " for line " + std::to_string(line) + ", but page " +
                                std::to_string(page) + " has lines 0 to " +
                                std::to_string(PageLastLine[page]) + " only.");
        const double width = (line < kTabWidthCount && line < TabRecordCount) ? widths[line] : 0.0;
        if (FieldsSeen != nullptr) FieldsSeen->push_back({line, kind, width, CurrentFontSize});
        const size_t before = text.size();
        FormatMarkerValue(page, copy, line, width, kind, p);
        // The walk goes on after the value: an answer is data, so text in it
        // that looks like a marker or a control word prints as typed, and the
        // page grows by its answers only once each.
        const size_t removed = std::min<size_t>(line < 10 ? 4 : line < 100 ? 5 : 6, before - p);
        p += text.size() - (before - removed);
        if (text.size() + PrintDocument.size() > kPrintDocumentMaxBytes)
            throw PrintJobError("The printed pages would be more than the " + ByteSizeText(kPrintDocumentMaxBytes) +
                                " a print document may hold: the answers of page " +
                                std::to_string(page) + ", copy " + std::to_string(copy) +
                                " are too long to print. Shorten them; nothing was printed.");
    }
}

void PrintEngine::TrackFontSize(size_t p) {
    const GapText& text = *walk_;
    if (p + 7 <= text.size() && text[p] == '\\' && text[p + 1] == 'f' && text[p + 2] == 's' &&
        isDigit(text[p + 3]))
        CurrentFontSize = GetNumFromText(p + 3);
}

int PrintEngine::GetNumFromText(size_t s) {
    const GapText& text = *walk_;
    if (s + 4 >= text.size()) {
        ReportError(codes::kTemplateNumberCut);
        return -1;
    }
    // Each character up to a delimiter extends the number; once the digits
    // stop being a number (a stray character, or too many digits) every
    // further character is reported too, and the last good value stands.
    int result = -1;
    long long value = 0;
    bool valid = true;
    for (size_t i = s; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' || c == ' ' || c == '{' || c == '}') break;
        if (valid && isDigit(c)) {
            value = value * 10 + (c - '0');
            if (value > INT32_MAX) valid = false;
        } else {
            valid = false;
        }
        if (valid)
            result = static_cast<int>(value);
        else
            ReportError(codes::kTemplateNumberMissing);
    }
    return result;
}

void PrintEngine::RemoveLineBreaksAt(size_t p) {
    GapText& text = *walk_;
    size_t n = 0;
    while (p + n < text.size() && isLineBreak(text[p + n])) ++n;
    if (n > 0) text.erase(p, n);
}

void PrintEngine::FormatMarkerValue(int page, int copy, int line, double width, char kind, size_t position) {
    GapText& text = *walk_;
    std::string value;
    try {
        value = MarkerValueText(page, copy, line, width, kind);
    } catch (const AnswerAddressError& e) {
        throw PrintJobError("Page " + std::to_string(page) + ", copy " + std::to_string(copy) +
                            ": the marker " + markerText(kind, line) + " names no answer (" + e.what() +
                            ").");
    }
    // The marker's length follows from its number, which has no leading zeros.
    text.erase(position, line < 10 ? 4 : line < 100 ? 5 : 6);
    text.insert(position, value);
}

}  // namespace tessel

/*
 * Converts the page facts table between text and a PageFacts map keyed by page number.
 * ParsePageFacts splits the text into lines, skips empty and '#' lines, reads three whole numbers
 * per line with nextInt, checks them and adds them. WritePageFacts walks pages 0 to 99 and prints
 * each listed one, so its output parses back to the same facts. The lookups give the caller's
 * fallback, or -1, for a page with no line.
 */
#include "files/PageFacts.h"

#include <charconv>

#include "files/Layout.h"

namespace tessel {

int PageFacts::height(int page, int fallback) const {
    const auto it = facts_.find(page);
    return it == facts_.end() ? fallback : it->second.height;
}

int PageFacts::firstFocusTag(int page) const {
    const auto it = facts_.find(page);
    return it == facts_.end() ? -1 : it->second.firstFocusTag;
}

std::string WritePageFacts(const PageFacts& facts) {
    std::string out = "# page height first-focus-tag\n";
    // Pages 0 to 99 are the range ParsePageFacts accepts; walking them in order gives the
    // ascending lines.
    for (int page = 0; page < 100; ++page) {
        if (!facts.contains(page)) continue;
        out += std::to_string(page) + " " + std::to_string(facts.height(page, 0)) + " " +
               std::to_string(facts.firstFocusTag(page)) + "\n";
    }
    return out;
}

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The next whole number of `line` from `pos`, skipping blanks before it.
bool nextInt(std::string_view line, size_t& pos, int& value) {
    while (pos < line.size() && isBlank(line[pos])) ++pos;
    const char* begin = line.data() + pos;
    const char* end = line.data() + line.size();
    // from_chars takes an optional '-' then digits; a value beyond int range sets ec, so
    // "99999999999" fails instead of wrapping.
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr == begin) return false;
    pos += static_cast<size_t>(ptr - begin);
    // The number must end at a blank or at the line's end: "12x" reads 12 but fails here.
    return pos == line.size() || isBlank(line[pos]);
}

}  // namespace

PageFacts ParsePageFacts(std::string_view text, const std::string& fileName) {
    PageFacts facts;
    int lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t stop = text.find('\n', start);
        if (stop == std::string_view::npos) stop = text.size();
        const std::string_view line = text.substr(start, stop - start);
        // A final '\n' leaves start equal to the size, so no empty last line is counted.
        start = stop + 1;
        ++lineNumber;
        size_t pos = 0;
        while (pos < line.size() && isBlank(line[pos])) ++pos;
        if (pos == line.size() || line[pos] == '#') continue;
        int page = 0, height = 0, focus = 0;
        if (!nextInt(line, pos, page) || !nextInt(line, pos, height) || !nextInt(line, pos, focus))
            throw LayoutError(fileName, lineNumber, "expected a page, its height and its first field's tag");
        while (pos < line.size() && isBlank(line[pos])) ++pos;
        if (pos != line.size()) throw LayoutError(fileName, lineNumber, "more than three numbers");
        if (page < 0 || page >= 100) throw LayoutError(fileName, lineNumber, "no such page");
        if (height <= 0) throw LayoutError(fileName, lineNumber, "the height of a page must be positive");
        if (facts.contains(page))
            throw LayoutError(fileName, lineNumber, "page " + std::to_string(page) + " is listed twice");
        facts.add(page, {height, focus});
    }
    // lineNumber is then the count of lines read, 0 for empty text.
    if (facts.empty()) throw LayoutError(fileName, lineNumber, "no pages listed");
    return facts;
}

PageFacts ReadPageFacts(const std::filesystem::path& path) {
    return ParsePageFacts(ReadPageDataFile(path), path.string());
}

}  // namespace tessel

/*
 * Generates the C++ source of the line-words table from the page definitions. For each PageDef it
 * adds one kLinePageHeads initializer (page number, place, numbered-copies flag) and one
 * kLineWords initializer for each entry PageLineWords gives. All text passes through literal(), so
 * quotes, backslashes and non-ASCII bytes survive compilation unchanged.
 */
#include "LineWordsWriter.h"

#include <cstdio>

namespace tessel::pagegen {

namespace {

// A C++ string literal of UTF-8 text. Bytes beyond ASCII are written as
// octal escapes, which end after three digits whatever follows.
std::string literal(const std::string& text) {
    // Quotes and backslashes get a backslash before them. Control bytes, DEL and every byte of a
    // multi-byte UTF-8 sequence become octal escapes. Any other byte is copied as it is.
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte >= 0x7F) {
            // Five bytes hold the backslash, three octal digits and the terminating NUL. A byte is
            // at most 0377, so three digits always suffice.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\%03o", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace

std::string WriteLineWordsTable(const std::vector<PageDef>& pages) {
    std::string heads, words;
    for (const PageDef& page : pages) {
        const std::string n = std::to_string(page.page);
        heads += "    {" + n + ", " + literal(page.place) + ", " + (page.numberedCopies ? "true" : "false") + "},\n";
        for (const LineWords& w : PageLineWords(page))
            words += "    {" + n + ", " + std::to_string(w.line) + ", " + literal(w.place) + ", " + literal(w.words) +
                     "},\n";
    }
    // The result is only the two arrays' definitions, headed by a two-line comment for the
    // generated file; the includer declares LinePageHead and LineWordsEntry.
    return "// Written by tessel19-pagegen from the page definitions (data/pages); change\n"
           "// those, not this file.\n"
           "constexpr LinePageHead kLinePageHeads[] = {\n" +
           heads +
           "};\n"
           "constexpr LineWordsEntry kLineWords[] = {\n" +
           words + "};\n";
}

}  // namespace tessel::pagegen

/*
 * Converts UTF-8 to code points and estimates how wide a text is by adding fixed em widths per
 * character, with bold scaled by 1.07. WrapLines uses the same widths to wrap words greedily and
 * count the lines.
 */
#include "TextMetrics.h"

#include "answers/Ansi.h"

namespace tessel::pagegen {

namespace {

// Advance widths of Arial in ems, grouped; anything unlisted counts as a
// lower-case letter.
double charEm(char32_t c) {
    switch (c) {
        case ' ':
        case '.':
        case ',':
        case ':':
        case ';':
        case '\'':
        case '!':
        case '|':
        case 'i':
        case 'j':
        case 'l':
        case 'I':
        case 0x2019:
            return 0.278;
        case 'f':
        case 't':
        case 'r':
        case '(':
        case ')':
        case '[':
        case ']':
        case '/':
        case '-':
            return 0.333;
        case 'm':
        case 'M':
        case 'W':
            return 0.833;
        case 'w':
            return 0.722;
        case '%':
            return 0.889;
        case 0x2014:
            return 1.0;
        case 0x2022:
            return 0.35;
        case 0x25B6:
            return 0.8;
        default:
            break;
    }
    // Capitals and digits not listed in the switch get a shared width; every other code point,
    // non-Latin ones included, counts as 0.53 em.
    if (c >= 'A' && c <= 'Z') return 0.68;
    if (c >= '0' && c <= '9') return 0.556;
    return 0.53;
}

}  // namespace

std::u32string Utf32(std::string_view utf8) {
    std::u32string out;
    size_t i = 0;
    while (i < utf8.size()) out.push_back(DecodeUtf8(utf8, i));
    return out;
}

double TextEm(std::string_view utf8, bool bold) {
    double w = 0;
    for (char32_t c : Utf32(utf8)) w += charEm(c);
    // Example: "Hi" is 0.68 + 0.278 = 0.958 em, or about 1.025 em in bold.
    return bold ? w * 1.07 : w;
}

int WrapLines(std::string_view utf8, double width, double emSize, bool bold) {
    const std::u32string text = Utf32(utf8);
    // The space is scaled like the words, so `x`, `word` and `width` all share the caller's unit.
    const double space = charEm(' ') * emSize * (bold ? 1.07 : 1.0);
    int lines = 1;
    double x = 0;
    size_t i = 0;
    while (i < text.size()) {
        // A run of spaces counts as one gap, and leading or trailing spaces add no width.
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        double word = 0;
        while (i < text.size() && text[i] != ' ') word += charEm(text[i++]) * emSize * (bold ? 1.07 : 1.0);
        // The first word on a line has no space before it.
        const double need = x > 0 ? x + space + word : word;
        // When `x` is 0, a word that does not fit is still placed on the empty line, so the loop
        // always moves forward.
        if (need <= width || x == 0) {
            x = need;
            // A single word wider than the line still takes whole lines.
            while (x > width && width > 0) {
                ++lines;
                // Example: width 10 and a 25-unit word give x = 25, two extra lines, and x = 5
                // left on the last one.
                x -= width;
            }
        } else {
            ++lines;
            x = word;
        }
    }
    // Empty or all-space text never enters the word loop, so it returns 1.
    return lines;
}

}  // namespace tessel::pagegen

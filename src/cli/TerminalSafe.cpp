#include "TerminalSafe.h"

#include <cstdio>

#include "answers/Ansi.h"

namespace tessel::cli {

namespace {

void appendEscape(std::string& out, const char* format, unsigned value) {
    char buffer[12];
    std::snprintf(buffer, sizeof buffer, format, value);
    out += buffer;
}

}  // namespace

std::string TerminalSafe(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7F)
                appendEscape(out, "\\x%02x", c);
            else
                out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        const size_t at = i;
        const char32_t cp = DecodeUtf8(text, i);
        if (cp == 0xFFFD && i - at != 3) {
            appendEscape(out, "\\x%02x", c);  // not UTF-8: the byte itself
        } else if (cp >= 0x80 && cp <= 0x9F) {
            appendEscape(out, "\\u%04x", static_cast<unsigned>(cp));
        } else {
            out.append(text.substr(at, i - at));
        }
    }
    return out;
}

}  // namespace tessel::cli

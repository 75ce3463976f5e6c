#include "TerminalSafe.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <streambuf>

#include "answers/Ansi.h"

namespace tessel::cli {

namespace {

void appendEscape(std::string& out, const char* format, unsigned value) {
    char buffer[12];
    std::snprintf(buffer, sizeof buffer, format, value);
    out += buffer;
}

// Walks the text a character at a time: `plain` for the bytes of a character
// that may be written as it is, `control` for one that may not, `invalid` for
// a byte that is not part of valid UTF-8.
template <typename Plain, typename Control, typename Invalid>
void walk(std::string_view text, Plain plain, Control control, Invalid invalid) {
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (IsTerminalControl(c))
                control(static_cast<char32_t>(c));
            else
                plain(text.substr(i, 1));
            ++i;
            continue;
        }
        const size_t at = i;
        const char32_t cp = DecodeUtf8(text, i);
        if (cp == 0xFFFD && i - at != 3)
            invalid(c);
        else if (IsTerminalControl(cp))
            control(cp);
        else
            plain(text.substr(at, i - at));
    }
}

// How many bytes at the end of `text` begin a UTF-8 sequence that is not
// complete yet.
size_t incompleteTail(const char* text, size_t size) {
    for (size_t k = 1; k <= 3 && k <= size; ++k) {
        const auto b = static_cast<unsigned char>(text[size - k]);
        if ((b & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        if (b < 0xC0) return 0;
        const size_t needed = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        return needed > k ? k : 0;
    }
    return 0;
}

}  // namespace

// The C0 controls but tab and newline, DEL, the C1 controls, and every
// character of Unicode's Bidi_Control property: the marks (U+061C, U+200E,
// U+200F), the embeddings and overrides (U+202A to U+202E) and the isolates
// (U+2066 to U+2069), any of which can make a terminal show text in another
// order than it stands in.
bool IsTerminalControl(char32_t c) {
    return (c < 0x20 && c != '\t' && c != '\n') || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E ||
           c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

std::string TerminalSafe(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    walk(
        text, [&](std::string_view bytes) { out.append(bytes); },
        [&](char32_t c) { appendEscape(out, c < 0x80 ? "\\x%02x" : "\\u%04x", static_cast<unsigned>(c)); },
        [&](unsigned char byte) { appendEscape(out, "\\x%02x", byte); });
    return out;
}

std::string JsonString(std::string_view s) {
    std::string out = "\"";
    out.reserve(s.size() + 2);
    walk(
        s,
        [&](std::string_view bytes) {
            switch (bytes[0]) {
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\n': out += "\\n"; break;  // no terminal control, but no JSON string holds it
                case '\t': out += "\\t"; break;
                default: out.append(bytes);
            }
        },
        [&](char32_t c) {
            switch (c) {
                case '\b': out += "\\b"; break;
                case '\f': out += "\\f"; break;
                case '\r': out += "\\r"; break;
                default: appendEscape(out, "\\u%04x", static_cast<unsigned>(c));
            }
        },
        [&](unsigned char) { out += "\\ufffd"; });
    return out + "\"";
}

// The stream buffer in front of standard output or standard error: what is
// written collects here and goes on through TerminalSafe.
class TerminalSafeStreams::Buffer : public std::streambuf {
public:
    explicit Buffer(std::streambuf* target) : target_(target) { setp(bytes_, bytes_ + sizeof bytes_); }

protected:
    int_type overflow(int_type c) override {
        if (!drain(false)) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return drain(true) && target_->pubsync() == 0 ? 0 : -1; }

private:
    // Writes what has collected, but for a character begun at its end
    // unless `all`.
    bool drain(bool all) {
        const auto size = static_cast<size_t>(pptr() - pbase());
        const size_t keep = all ? 0 : incompleteTail(pbase(), size);
        const std::string safe = TerminalSafe(std::string_view(pbase(), size - keep));
        const bool written =
            target_->sputn(safe.data(), static_cast<std::streamsize>(safe.size())) ==
            static_cast<std::streamsize>(safe.size());
        std::memmove(bytes_, pbase() + (size - keep), keep);
        setp(bytes_, bytes_ + sizeof bytes_);
        pbump(static_cast<int>(keep));
        return written;
    }

    std::streambuf* target_;
    char bytes_[8192];
};

TerminalSafeStreams::TerminalSafeStreams()
    : out_(std::make_unique<Buffer>(std::cout.rdbuf())), err_(std::make_unique<Buffer>(std::cerr.rdbuf())) {
    oldOut_ = std::cout.rdbuf(out_.get());
    oldErr_ = std::cerr.rdbuf(err_.get());
}

TerminalSafeStreams::~TerminalSafeStreams() {
    std::cout.flush();
    std::cerr.flush();
    std::cout.rdbuf(oldOut_);
    std::cerr.rdbuf(oldErr_);
}

}  // namespace tessel::cli

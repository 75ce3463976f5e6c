// The one writer of tessel19-cli's text. Answers, file names and arguments
// are the user's (or another program's) text; written raw, an escape sequence
// in one could retitle, clear or reprogram the terminal of whoever reads the
// output, and a bidi control could show a line in another order than it is.
// The program's standard output and standard error are written through
// TerminalSafe from start to end (TerminalSafeStreams), whatever a command
// writes; JSON strings escape the same characters their own way (JsonString).
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace tessel::cli {

// Whether a character is one a terminal acts on or one that reorders the text
// shown: the C0 controls (tab and line feed aside), DEL, the C1 controls
// (U+0080 to U+009F) and the bidi controls (U+202A to U+202E, U+2066 to U+2069).
bool IsTerminalControl(char32_t c);

// The text with every such character written as a visible escape: C0
// controls and DEL as "\x1b", the others as "\u009b" or "\u202e"; and a byte
// that is not part of valid UTF-8 as "\xNN".
std::string TerminalSafe(std::string_view text);

// A text as a JSON string, quotes included: those characters as "\u001b",
// "\u202e" and so on, a byte that is not part of valid UTF-8 as "\ufffd".
std::string JsonString(std::string_view s);

// While it lives, everything written to std::cout and std::cerr goes through
// TerminalSafe (a UTF-8 sequence that a full buffer splits is kept whole).
// Flushes both and puts their own buffers back when it goes. The streams are
// written from one thread at a time.
class TerminalSafeStreams {
public:
    TerminalSafeStreams();
    ~TerminalSafeStreams();
    TerminalSafeStreams(const TerminalSafeStreams&) = delete;
    TerminalSafeStreams& operator=(const TerminalSafeStreams&) = delete;

private:
    class Buffer;
    std::unique_ptr<Buffer> out_, err_;
    std::streambuf* oldOut_ = nullptr;
    std::streambuf* oldErr_ = nullptr;
};

}  // namespace tessel::cli

// The one terminal-safe writer of tessel19-cli, on its own: what it escapes in
// text and in JSON, and that the streams it stands in front of get every
// character whole, also one that a full buffer splits.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

#include "TerminalSafe.h"

namespace tessel::cli {
namespace {

TEST(TerminalSafe, ControlsAndBidiControlsAreShownAsEscapes) {
    EXPECT_EQ(TerminalSafe("a\tb\nc"), "a\tb\nc");
    EXPECT_EQ(TerminalSafe("\x1b]0;t\x07\r\x7f"), "\\x1b]0;t\\x07\\x0d\\x7f");
    EXPECT_EQ(TerminalSafe("\xc2\x80\xc2\x9b\xc2\x9f\xc2\xa0"), "\\u0080\\u009b\\u009f\xc2\xa0");
    EXPECT_EQ(TerminalSafe("\xe2\x80\xa9\xe2\x80\xaa\xe2\x80\xae\xe2\x80\xaf"), "\xe2\x80\xa9\\u202a\\u202e\xe2\x80\xaf");
    EXPECT_EQ(TerminalSafe("\xe2\x81\xa5\xe2\x81\xa6\xe2\x81\xa9\xe2\x81\xaa"), "\xe2\x81\xa5\\u2066\\u2069\xe2\x81\xaa");
    // The marks, and the characters beside them that are no controls.
    EXPECT_EQ(TerminalSafe("\xd8\x9b\xd8\x9c\xd8\x9d"), "\xd8\x9b\\u061c\xd8\x9d");
    EXPECT_EQ(TerminalSafe("\xe2\x80\x8d\xe2\x80\x8e\xe2\x80\x8f\xe2\x80\x90"), "\xe2\x80\x8d\\u200e\\u200f\xe2\x80\x90");
    EXPECT_EQ(TerminalSafe("Spouse\xe2\x80\x99s \xc3\xa9"), "Spouse\xe2\x80\x99s \xc3\xa9");
    EXPECT_EQ(TerminalSafe("M\xfcller\xc2"), "M\\xfcller\\xc2");
    EXPECT_EQ(TerminalSafe(std::string("a\0b", 3)), "a\\x00b");
}

TEST(TerminalSafe, JsonWritesThemAsUnicodeEscapes) {
    EXPECT_EQ(JsonString("a\"b\\c\n\t\r\b\f"), "\"a\\\"b\\\\c\\n\\t\\r\\b\\f\"");
    EXPECT_EQ(JsonString("\x1b\x07\x7f"), "\"\\u001b\\u0007\\u007f\"");
    EXPECT_EQ(JsonString("\xc2\x85\xe2\x80\xae\xe2\x81\xa8"), "\"\\u0085\\u202e\\u2068\"");
    EXPECT_EQ(JsonString("\xd8\x9c\xe2\x80\x8e\xe2\x80\x8f"), "\"\\u061c\\u200e\\u200f\"");
    EXPECT_EQ(JsonString("Spouse\xe2\x80\x99s"), "\"Spouse\xe2\x80\x99s\"");
    EXPECT_EQ(JsonString("M\xfcller"), "\"M\\ufffdller\"");
}

// Standard output and standard error go to strings while the test runs.
class Captured {
public:
    Captured() : oldOut_(std::cout.rdbuf(out.rdbuf())), oldErr_(std::cerr.rdbuf(err.rdbuf())) {}
    ~Captured() {
        std::cout.rdbuf(oldOut_);
        std::cerr.rdbuf(oldErr_);
    }
    std::ostringstream out, err;

private:
    std::streambuf* oldOut_;
    std::streambuf* oldErr_;
};

TEST(TerminalSafeStreams, EverythingWrittenGoesThroughTheWriter) {
    Captured captured;
    {
        const TerminalSafeStreams safe;
        std::cout << "out \x1b[2J " << 42 << '\n';
        std::cerr << "err \xe2\x80\xae" << std::endl;
        std::cout.put('\x07');
    }
    EXPECT_EQ(captured.out.str(), "out \\x1b[2J 42\n\\x07");
    EXPECT_EQ(captured.err.str(), "err \\u202e\n");
    // The streams' own buffers are back.
    std::cout << "\x1b";
    EXPECT_EQ(captured.out.str().back(), '\x1b');
}

TEST(TerminalSafeStreams, ACharacterSplitByAFullBufferStaysWhole) {
    Captured captured;
    std::string expected;
    {
        const TerminalSafeStreams safe;
        // Every place a three-byte letter and a two-byte control can fall
        // against the end of the buffer.
        for (int shift = 0; shift < 8; ++shift) {
            const std::string text = std::string(8192 - 2 + static_cast<size_t>(shift) % 4, 'a') + "\xe2\x80\x99" +
                                     "\xc2\x9b" + std::string(static_cast<size_t>(shift), 'b');
            for (char c : text) std::cout.put(c);
            expected += std::string(8192 - 2 + static_cast<size_t>(shift) % 4, 'a') + "\xe2\x80\x99" + "\\u009b" +
                        std::string(static_cast<size_t>(shift), 'b');
        }
    }
    EXPECT_EQ(captured.out.str().size(), expected.size());
    EXPECT_TRUE(captured.out.str() == expected);
}

}  // namespace
}  // namespace tessel::cli

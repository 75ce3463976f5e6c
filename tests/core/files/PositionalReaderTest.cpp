// The line reader that also says whether a line is plain ASCII: the same
// lines as the plain one, wherever the line end and a high byte fall against
// the eight-byte steps it reads in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/PositionalReader.h"

namespace tessel {
namespace {

bool plainAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Reads the bytes to the end with both readers and compares line by line.
void expectSameLines(const std::string& bytes) {
    PositionalReader plain(bytes);
    PositionalReader flagged(bytes);
    int n = 0;
    while (!plain.atEnd()) {
        SCOPED_TRACE(n);
        ASSERT_FALSE(flagged.atEnd());
        const std::string_view expected = plain.readLine();
        bool ascii = false;
        EXPECT_EQ(flagged.readLine(ascii), expected);
        EXPECT_EQ(ascii, plainAscii(expected));
        ++n;
    }
    EXPECT_TRUE(flagged.atEnd());
    bool ascii = false;
    EXPECT_EQ(flagged.readLine(ascii), "");  // past the end, lines are empty
    EXPECT_TRUE(ascii);
}

TEST(PositionalReader, LinesAndTheirAsciiFlagWhereverTheLineEndFalls) {
    const std::string high = "\xE9";  // é in the ANSI code page
    std::vector<std::string> files = {"", "\n", "\r\n", "x", "\r\r\n", "a\nb", "\n\n\nx\r\n"};
    // Every length of line from 0 to 20, with and without CR, with a high
    // byte at every place in it, one line or followed by another.
    for (int length = 0; length <= 20; ++length) {
        const std::string line(static_cast<size_t>(length), 'a');
        for (const char* end : {"\n", "\r\n", ""}) {
            files.push_back(line + end + "next\r\n");
            files.push_back(line + end);
            for (int at = 0; at < length; ++at) {
                std::string marked = line;
                marked[static_cast<size_t>(at)] = high[0];
                files.push_back(marked + end + "plain\r\n");
                files.push_back("ascii line\r\n" + marked + end);
            }
        }
    }
    // A high byte right after the line end must not mark the line before it.
    files.push_back("abc\n" + high + "defghijk\n");
    files.push_back("abcdefg\n" + high);
    for (const std::string& f : files) {
        SCOPED_TRACE(testing::PrintToString(f));
        expectSameLines(f);
    }
}

}  // namespace
}  // namespace tessel

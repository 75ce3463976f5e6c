// Reading the program's positional text files (client files, the settings
// file) the way the original text-file reader did: texts line by line (past
// the end every line is empty; CR LF or LF ends a line), numbers as a token
// after any blanks and line ends.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tessel {

class PositionalReader {
public:
    explicit PositionalReader(std::string_view bytes) : s_(bytes) {}

    bool atEnd() const { return pos_ >= s_.size(); }

    // The next line without its line end; empty past the end.
    std::string_view readLine() {
        if (atEnd()) return {};
        const size_t lf = s_.find('\n', pos_);
        const size_t end = lf == std::string_view::npos ? s_.size() : lf;
        std::string_view line = s_.substr(pos_, end - pos_);
        pos_ = lf == std::string_view::npos ? s_.size() : lf + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return line;
    }

    // The next line as readLine() gives it, and whether every byte of it is
    // ASCII. The line end and the bytes above 0x7F are found in the same look
    // at each byte, eight bytes at a time: a client file is mostly short
    // lines, where a search for the line end and a second walk over the text
    // would cost more than the copy of the text itself.
    std::string_view readLine(bool& ascii) {
        if (atEnd()) {
            ascii = true;
            return {};
        }
        const char* const start = s_.data() + pos_;
        const char* const end = s_.data() + s_.size();
        const char* p = start;
        uint64_t high = 0;
        if constexpr (std::endian::native == std::endian::little) {
            constexpr uint64_t kOnes = 0x0101010101010101ULL;
            constexpr uint64_t kHigh = 0x8080808080808080ULL;
            constexpr uint64_t kLineFeeds = kOnes * '\n';
            while (end - p >= 8) {
                uint64_t word;
                std::memcpy(&word, p, 8);
                const uint64_t x = word ^ kLineFeeds;
                // The lowest byte flagged here is the first line feed; the
                // flags above it may be false, and are not looked at.
                const uint64_t feeds = (x - kOnes) & ~x & kHigh;
                if (feeds != 0) {
                    const int before = std::countr_zero(feeds) / 8;
                    if (before > 0) high |= word & kHigh & (~uint64_t{0} >> (64 - 8 * before));
                    p += before;
                    break;
                }
                high |= word & kHigh;
                p += 8;
            }
        }
        if (p == end || *p != '\n')
            while (p < end && *p != '\n') high |= static_cast<unsigned char>(*p++) & 0x80u;
        std::string_view line(start, static_cast<size_t>(p - start));
        pos_ = p < end ? static_cast<size_t>(p + 1 - s_.data()) : s_.size();
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ascii = high == 0;
        return line;
    }

    // Takes the next line when it is exactly one of the characters '0' or '1'
    // (CR LF or LF after it) and gives that character; false, with nothing
    // taken, for any other line. The override flags of a client file are
    // nearly all such lines, and this reads them without looking for the
    // line end.
    bool takeBitLine(char& bit) {
        const size_t left = s_.size() - pos_;
        if (left < 2 || (s_[pos_] != '0' && s_[pos_] != '1')) return false;
        if (s_[pos_ + 1] == '\n') {
            bit = s_[pos_];
            pos_ += 2;
            return true;
        }
        if (left >= 3 && s_[pos_ + 1] == '\r' && s_[pos_ + 2] == '\n') {
            bit = s_[pos_];
            pos_ += 3;
            return true;
        }
        return false;
    }

    // Skips blanks and line ends, then takes the characters up to the next
    // blank or line end; empty at the end of the file. The rest of the
    // token's line is not consumed (readLine() does that).
    std::string_view readToken() {
        while (pos_ < s_.size() && isSpace(s_[pos_])) ++pos_;
        const size_t start = pos_;
        while (pos_ < s_.size() && !isSpace(s_[pos_])) ++pos_;
        return s_.substr(start, pos_ - start);
    }

    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

private:
    std::string_view s_;
    size_t pos_ = 0;
};

}  // namespace tessel

// Reading the program's positional text files (client files, the settings
// file) the way the original text-file reader did: texts line by line (past
// the end every line is empty; CR LF or LF ends a line), numbers as a token
// after any blanks and line ends.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
#include <emmintrin.h>
#endif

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
    // ASCII. A client file is mostly short lines, where a search for each
    // line end and a second walk over the text would cost more than the copy
    // of the text itself; so the bytes are looked at 64 at a time, once, for
    // two masks: their line feeds and their bytes above 0x7F. A line is then
    // the span to the next line feed bit at or after the read position, and
    // the high bits inside it say whether it is ASCII. The masks are of a
    // fixed block of the file, whatever the other calls read in between.
    std::string_view readLine(bool& ascii);

    // The bytes being read.
    std::string_view bytes() const { return s_; }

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
    static constexpr size_t kBlock = 64;

    // readLine(bool&) where the line starts in another block than the one
    // at hand or goes on past it.
    std::string_view readLineAcrossBlocks(bool& ascii);

    static std::string_view trimCr(std::string_view line) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return line;
    }

    // The masks of the block at `at` (a multiple of kBlock): bit i stands
    // for byte at + i.
    void loadBlock(size_t at) {
        block_ = at;
        const char* p = s_.data() + at;
        const size_t n = s_.size() - at < kBlock ? s_.size() - at : kBlock;
        uint64_t feeds = 0;
        uint64_t high = 0;
        size_t i = 0;
#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
        if (n == kBlock) {
            const __m128i lf = _mm_set1_epi8('\n');
            for (; i < kBlock; i += 16) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
                feeds |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)))) << i;
                high |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(v))) << i;
            }
        }
#endif
        for (; i < n; ++i) {
            feeds |= static_cast<uint64_t>(p[i] == '\n') << i;
            high |= static_cast<uint64_t>(static_cast<unsigned char>(p[i]) >> 7) << i;
        }
        feeds_ = feeds;
        high_ = high;
    }

    std::string_view s_;
    size_t pos_ = 0;
    // The block readLine(bool&) last looked at and its masks; none yet.
    size_t block_ = ~size_t{0} - kBlock;
    uint64_t feeds_ = 0;
    uint64_t high_ = 0;
};

inline std::string_view PositionalReader::readLine(bool& ascii) {
    // Nearly always the line ends in the block at hand: shifted to the
    // read position, the distance to the first line feed bit is the
    // line's length.
    const size_t rel = pos_ - block_;
    if (rel < kBlock) {
        const uint64_t feeds = feeds_ >> rel;
        if (feeds != 0) {
            const int length = std::countr_zero(feeds);
            ascii = ((high_ >> rel) & ((uint64_t{1} << length) - 1)) == 0;
            const size_t start = pos_;
            pos_ += static_cast<size_t>(length) + 1;
            return trimCr(std::string_view(s_.data() + start, static_cast<size_t>(length)));
        }
    }
    return readLineAcrossBlocks(ascii);
}

inline std::string_view PositionalReader::readLineAcrossBlocks(bool& ascii) {
    if (atEnd()) {
        ascii = true;
        return {};
    }
    const size_t start = pos_;
    if (pos_ - block_ >= kBlock) loadBlock(pos_ - pos_ % kBlock);
    const uint64_t from = ~uint64_t{0} << (pos_ - block_);
    uint64_t feeds = feeds_ & from;
    uint64_t high = high_ & from;
    uint64_t earlier = 0;  // high bytes of the blocks before, all in the line
    while (feeds == 0) {
        earlier |= high;
        if (block_ + kBlock >= s_.size()) {  // no line feed to the end
            pos_ = s_.size();
            ascii = earlier == 0;
            return trimCr(s_.substr(start));
        }
        loadBlock(block_ + kBlock);
        feeds = feeds_;
        high = high_;
    }
    const int at = std::countr_zero(feeds);
    high &= ~(~uint64_t{0} << at);  // the bytes before the line feed
    const size_t lf = block_ + static_cast<size_t>(at);
    pos_ = lf + 1;
    ascii = (high | earlier) == 0;
    return trimCr(s_.substr(start, lf - start));
}

}  // namespace tessel

// Reading the program's positional text files (client files, the settings
// file) the way the original text-file reader did: texts line by line (past
// the end every line is empty; CR LF or LF ends a line), numbers as a token
// after any blanks and line ends.
#pragma once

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

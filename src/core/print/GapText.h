// A text with a movable gap, for the template walk: the walk only moves
// forward and edits at or just after its position, so every edit costs the
// size of the edit rather than the size of the page.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace tessel {

class GapText {
public:
    explicit GapText(std::string text) : buf_(std::move(text)) {}

    size_t size() const { return buf_.size() - gapLength(); }
    char operator[](size_t i) const { return i < gapStart_ ? buf_[i] : buf_[i + gapLength()]; }

    // The first index from `from` on holding a or b, or size() when none does.
    size_t findEither(size_t from, char a, char b) const {
        size_t i = from;
        const char* front = buf_.data();
        for (; i < gapStart_; ++i)
            if (front[i] == a || front[i] == b) return i;
        const char* back = buf_.data() + gapLength();  // index i lives at back[i]
        const size_t n = size();
        for (; i < n; ++i)
            if (back[i] == a || back[i] == b) return i;
        return n;
    }

    // Erases up to n characters from pos (fewer when the text ends first).
    void erase(size_t pos, size_t n) {
        n = std::min(n, size() - pos);
        moveGap(pos);
        gapEnd_ += n;
    }

    void insert(size_t pos, std::string_view s) {
        moveGap(pos);
        reserveGap(s.size());
        if (!s.empty()) std::memcpy(&buf_[gapStart_], s.data(), s.size());
        gapStart_ += s.size();
    }

    std::string str() const {
        std::string out;
        out.reserve(size());
        out.append(buf_, 0, gapStart_);
        out.append(buf_, gapEnd_, std::string::npos);
        return out;
    }

private:
    size_t gapLength() const { return gapEnd_ - gapStart_; }

    void moveGap(size_t pos) {
        if (pos < gapStart_) {
            const size_t n = gapStart_ - pos;
            std::memmove(&buf_[gapEnd_ - n], &buf_[pos], n);
            gapStart_ -= n;
            gapEnd_ -= n;
        } else if (pos > gapStart_) {
            const size_t n = pos - gapStart_;
            std::memmove(&buf_[gapStart_], &buf_[gapEnd_], n);
            gapStart_ += n;
            gapEnd_ += n;
        }
    }

    void reserveGap(size_t need) {
        if (gapLength() >= need) return;
        const size_t grow = std::max(need, buf_.size() / 2 + 256);
        const size_t tail = buf_.size() - gapEnd_;
        buf_.resize(buf_.size() + grow);
        if (tail > 0) std::memmove(&buf_[gapEnd_ + grow], &buf_[gapEnd_], tail);
        gapEnd_ += grow;
    }

    std::string buf_;
    size_t gapStart_ = 0;
    size_t gapEnd_ = 0;
};

}  // namespace tessel

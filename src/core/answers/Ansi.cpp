/*
 * Converts text between Windows-1252 bytes and UTF-8, and tests which of the two a byte string
 * reads as. DecodeUtf8 is the single validator used by the conversions and tests: invalid input
 * comes back as U+FFFD with a one-byte step. Callers tell that apart from a real U+FFFD, which is
 * three bytes long, by how far the index moved. firstHighByte skips ASCII runs in wide steps, so
 * ReadsAsUtf8 spends byte-by-byte work only on the rare non-ASCII parts.
 */
#include "answers/Ansi.h"

#include <cstdint>
#include <cstring>
#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
#include <emmintrin.h>
#endif

namespace tessel {

namespace {
// Code points of bytes 0x80..0x9F; the five undefined bytes map to themselves.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Inverse of the byte-to-character mapping. ASCII and U+00A0..U+00FF have the same number in both
// encodings. Only 0x80..0x9F need a linear search of kHigh, so a code point equal to kHigh[5]
// gives byte 0x85. Anything else, U+FFFD included, gives -1.
int ansiByteOf(char32_t cp) {
    if (cp < 0x80) return static_cast<int>(cp);
    if (cp >= 0xA0 && cp <= 0xFF) return static_cast<int>(cp);
    for (int k = 0; k < 32; ++k)
        if (kHigh[k] == cp) return 0x80 + k;
    return -1;
}
}  // namespace

// The byte count follows from the code point's range. For example, U+00E9 takes two bytes: 0xC0 |
// (0xE9 >> 6) = 0xC3, then 0x80 | (0xE9 & 0x3F) = 0xA9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// The caller must keep i below s.size(). A rejected sequence moves i by exactly one byte, so the
// next byte is tried as a fresh start and no valid character after it is swallowed.
char32_t DecodeUtf8(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // A lead byte whose sequence would run past the end of the view, such as a lone 0xE2 as the
    // last byte, is rejected before any continuation byte is read.
    if (i + static_cast<size_t>(len) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms are rejected, for example C0 80, which decodes to 0 with len 2. Surrogates
    // and values above U+10FFFF are rejected too, so every accepted code point has exactly one
    // valid encoding.
    const bool overlong = (len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += static_cast<size_t>(len);
    return cp;
}

// Each input byte yields exactly one character. Bytes 0xA0..0xFF are the same numbers as their
// code points, so only 0x80..0x9F go through kHigh.
std::string AnsiToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            out.push_back(c);
        else if (b < 0xA0)
            AppendUtf8(out, kHigh[b - 0x80]);
        else
            AppendUtf8(out, b);
    }
    return out;
}

// Each non-ASCII character becomes one output byte. Invalid UTF-8 decodes as U+FFFD, which
// ansiByteOf cannot map, so it becomes '?' like any other unmappable character.
void AppendUtf8AsAnsi(std::string& out, std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        // Copy an ASCII run in one go.
        size_t j = i;
        while (j < text.size() && static_cast<unsigned char>(text[j]) < 0x80) ++j;
        out.append(text.data() + i, j - i);
        i = j;
        if (i >= text.size()) break;
        const char32_t cp = DecodeUtf8(text, i);
        const int b = ansiByteOf(cp);
        out.push_back(b < 0 ? '?' : static_cast<char>(b));
    }
}

std::string Utf8ToAnsi(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendUtf8AsAnsi(out, text);
    return out;
}

// Empty and pure-ASCII text fit. A genuine U+FFFD passes the validity test but then fails
// ansiByteOf, so it also returns false.
bool FitsAnsi(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const size_t at = i;
        const char32_t cp = DecodeUtf8(text, i);
        if (cp == 0xFFFD && i - at != 3) return false;  // not UTF-8 at all
        if (ansiByteOf(cp) < 0) return false;
    }
    return true;
}

namespace {
// The first byte above 0x7F at or after i, or the size. Files are nearly all
// ASCII, so it looks at 64 bytes a step.
size_t firstHighByte(std::string_view s, size_t i) {
#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
    // Four unaligned 16-byte loads are ORed together; movemask is nonzero if any of the 64 bytes
    // has its top bit set. The step then stops, and the byte loop below finds the exact position.
    while (s.size() - i >= 64) {
        const auto* p = reinterpret_cast<const __m128i*>(s.data() + i);
        const __m128i any = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(p), _mm_loadu_si128(p + 1)),
                                         _mm_or_si128(_mm_loadu_si128(p + 2), _mm_loadu_si128(p + 3)));
        if (_mm_movemask_epi8(any) != 0) break;
        i += 64;
    }
#else
    // Without SSE2, four 64-bit words are tested per step. They are filled by memcpy, which makes
    // the read independent of the string's alignment.
    constexpr uint64_t kHighBits = 0x8080808080808080ULL;
    while (s.size() - i >= 32) {
        uint64_t w[4];
        std::memcpy(w, s.data() + i, sizeof w);
        if (((w[0] | w[1] | w[2] | w[3]) & kHighBits) != 0) break;
        i += 32;
    }
#endif
    while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) ++i;
    return i;
}
}  // namespace

size_t FirstNonAsciiByte(std::string_view bytes) {
    return firstHighByte(bytes, 0);
}

// Empty or pure-ASCII input returns false, because multibyte never becomes true. A genuine
// three-byte U+FFFD counts as a valid multibyte sequence.
bool ReadsAsUtf8(std::string_view bytes) {
    bool multibyte = false;
    for (size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            i = firstHighByte(bytes, i);
            continue;
        }
        const size_t at = i;
        // An invalid sequence decodes as U+FFFD one byte on; a real U+FFFD is three bytes.
        if (DecodeUtf8(bytes, i) == 0xFFFD && i - at != 3) return false;
        multibyte = true;
    }
    return multibyte;
}

}  // namespace tessel

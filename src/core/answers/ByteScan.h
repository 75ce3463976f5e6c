// Finding bytes 64 or 16 at a time, for the client file reader and for a page
// copy that reads its lines from the file's bytes.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
#include <emmintrin.h>
#define TESSEL_BYTE_SCAN_SSE2 1
#endif

namespace tessel::bytescan {

inline constexpr size_t kBlock = 64;

// std::popcount without the instruction (not in the baseline x86-64) is a
// library call; this is a few operations.
inline int BitCount(uint64_t x) {
    x -= (x >> 1) & 0x5555555555555555ULL;
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
}

// Bit i is the parity of the bits 0..i of x.
inline uint64_t PrefixParity(uint64_t x) {
    x ^= x << 1;
    x ^= x << 2;
    x ^= x << 4;
    x ^= x << 8;
    x ^= x << 16;
    x ^= x << 32;
    return x;
}

// The place of the k-th set bit of x (k from 0; x has more than k).
inline int NthBit(uint64_t x, int k) {
    for (; k > 0; --k) x &= x - 1;
    return std::countr_zero(x);
}

// Bit i set where p[i] == c, for the 64 bytes at p.
inline uint64_t Mask64(const char* p, char c) {
    uint64_t mask = 0;
#ifdef TESSEL_BYTE_SCAN_SSE2
    const __m128i want = _mm_set1_epi8(c);
    for (size_t i = 0; i < kBlock; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        mask |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, want)))) << i;
    }
#else
    for (size_t i = 0; i < kBlock; ++i) mask |= static_cast<uint64_t>(p[i] == c) << i;
#endif
    return mask;
}

// The masks of the line feeds, carriage returns and flag digits ('0', '1') of
// the 64 bytes at p, in one look at them, and whether any of them is above
// 0x7F (not ASCII).
struct LineMasks {
    uint64_t feeds = 0;
    uint64_t returns = 0;
    uint64_t digits = 0;
    bool high = false;
};
inline LineMasks LineMasks64(const char* p) {
    LineMasks m;
#ifdef TESSEL_BYTE_SCAN_SSE2
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i one = _mm_set1_epi8('1');
    const __m128i low = _mm_set1_epi8(1);
    __m128i any = _mm_setzero_si128();
    for (size_t i = 0; i < kBlock; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        any = _mm_or_si128(any, v);
        m.feeds |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)))) << i;
        m.returns |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)))) << i;
        m.digits |= static_cast<uint64_t>(static_cast<uint16_t>(
                        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(v, low), one))))
                    << i;
    }
    m.high = _mm_movemask_epi8(any) != 0;
#else
    for (size_t i = 0; i < kBlock; ++i) {
        m.feeds |= static_cast<uint64_t>(p[i] == '\n') << i;
        m.returns |= static_cast<uint64_t>(p[i] == '\r') << i;
        m.digits |= static_cast<uint64_t>(p[i] == '0' || p[i] == '1') << i;
        m.high |= static_cast<unsigned char>(p[i]) >= 0x80;
    }
#endif
    return m;
}

// The first line feed at or after p. There must be one, and the buffer must
// hold 15 bytes past it (they are looked at, not used).
inline const char* NextLineFeed(const char* p) {
#ifdef TESSEL_BYTE_SCAN_SSE2
    const __m128i lf = _mm_set1_epi8('\n');
    for (;; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        if (const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)))
            return p + std::countr_zero(static_cast<unsigned>(mask));
    }
#else
    while (*p != '\n') ++p;
    return p;
#endif
}

}  // namespace tessel::bytescan

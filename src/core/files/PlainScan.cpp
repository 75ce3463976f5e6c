/*
 * Locates the page copies of a plain client file with one of two builds of the same scan body: the
 * portable one and, on x86-64 with GCC or Clang, one compiled for AVX2, POPCNT and PCLMUL that is
 * chosen at run time when the processor reports all three. Both builds are given the header line
 * numbers that ThisYearsLayout computes once.
 */
#include "files/PlainScan.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "answers/ByteScan.h"

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define TESSEL_PLAIN_SCAN_DISPATCH 1
#endif

namespace tessel {

const PlainLayout& ThisYearsLayout() {
    static const PlainLayout layout = [] {
        PlainLayout l;
        size_t line = 2;
        size_t j = 0;
        for (int p = 0; p < kPageCount; ++p)
            for (int c = 0; c <= PageLastCopy[p]; ++c) {
                l.headerLines[j++] = line;
                // Each copy is its header line plus two lines for each line of the page; a page
                // with PageLastLine 3 takes 1 + 2 * 4 = 9 lines.
                line += 1 + 2 * static_cast<size_t>(PageLastLine[p] + 1);
            }
        l.lines = line;
        return l;
    }();
    return layout;
}

namespace {
namespace baseline {
#include "files/PlainScanBody.inc"
}  // namespace baseline

#ifdef TESSEL_PLAIN_SCAN_DISPATCH
#ifdef __clang__
#pragma clang attribute push(__attribute__((target("avx2,popcnt,pclmul"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,popcnt,pclmul")
#endif
namespace avx2 {
#define TESSEL_PLAIN_SCAN_AVX2 1
#include "files/PlainScanBody.inc"
#undef TESSEL_PLAIN_SCAN_AVX2
}  // namespace avx2
#ifdef __clang__
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

bool haveAvx2() {
    static const bool have = [] {
        // Fills the processor feature data before the queries read it; the answer is cached in the
        // static.
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") &&
               __builtin_cpu_supports("pclmul");
    }();
    return have;
}
#endif
}  // namespace

bool FindPlainCopies(std::string_view bytes, size_t from, std::array<CopyBytes, kListCount>& copies,
                     bool anyProcessor) {
    // Places are 32-bit.
    if (from == 0 || from > bytes.size() || bytes.size() >= UINT32_MAX) return false;
#ifdef TESSEL_PLAIN_SCAN_DISPATCH
    if (!anyProcessor && haveAvx2()) return avx2::findPlainCopies(bytes, from, copies, ThisYearsLayout());
#endif
    return baseline::findPlainCopies(bytes, from, copies, ThisYearsLayout());
}

}  // namespace tessel

// Finding the page copies of a client file in the plain form without reading
// its lines one by one (see FindPlainCopies).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "answers/Answers.h"

namespace tessel {

// Where the entries of one page copy stand in the file: after its header
// line, up to the next header (or the end of the file).
struct CopyBytes {
    uint32_t begin = 0;
    uint32_t end = 0;
};

// The line numbers of the copies' header lines in this year's layout, and the
// number of lines of that layout.
struct PlainLayout {
    std::array<size_t, kListCount> headerLines{};
    size_t lines = 0;
};
const PlainLayout& ThisYearsLayout();

// Finds the copies of a file in the plain form, the one this program writes:
// ASCII only, this year's layout with nothing after it, a header beginning
// "*****" at each header line, every flag line "0" or "1" ended by CR LF, the
// file ended by a line feed. `from` is where line 2, the first header, starts
// (the file is less than 4 GB). False for anything else; the careful reader
// then reads the file, and says what is wrong if something is.
// The scan uses AVX2 where the processor has it; the tests ask for the one
// any processor runs as well (`anyProcessor`).
bool FindPlainCopies(std::string_view bytes, size_t from, std::array<CopyBytes, kListCount>& copies,
                     bool anyProcessor = false);

}  // namespace tessel

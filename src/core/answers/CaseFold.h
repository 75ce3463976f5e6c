// Folding letter case for case-insensitive comparison of UTF-8 text.
#pragma once

#include <string>
#include <string_view>

namespace tessel {

char32_t FoldCase(char32_t cp);
// The text with every character folded; texts that differ only in letter
// case fold to the same text.
std::string FoldCase(std::string_view utf8);

}  // namespace tessel

// Rough text measures for laying out captions: the width of a text in ems of
// a proportional sans font (Arial and its metric twins), and how many lines a
// text takes when wrapped at word boundaries. The layouts leave some slack, so
// estimates within a few per cent are enough.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessel::pagegen {

// Width of a UTF-8 text in ems.
double TextEm(std::string_view utf8, bool bold);

// Number of lines the text takes when wrapped into `width` at `emSize`
// (both in the same unit). An empty text takes one line.
int WrapLines(std::string_view utf8, double width, double emSize, bool bold);

// Code points of a UTF-8 text.
std::u32string Utf32(std::string_view utf8);

}  // namespace tessel::pagegen

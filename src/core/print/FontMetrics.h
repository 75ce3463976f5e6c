// Advance widths of the font the print templates use (Arial; its metric twin
// Liberation Sans is what Linux machines have), built into the program so
// that the window and the command line fit texts identically on every machine.
#pragma once

#include <array>

namespace tessel {

extern const int kPrintFontUnitsPerEm;
// Used for every character outside U+0020..U+00FF.
extern const int kPrintFontDefaultAdvance;
// Advance widths of U+0020..U+00FF, in font units (index = code point - 0x20).
extern const std::array<unsigned short, 224> kPrintFontAdvance;

}  // namespace tessel

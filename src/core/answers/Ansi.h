// Windows-1252 <-> UTF-8 for the program's own text files.
#pragma once

#include <string>
#include <string_view>

namespace tessel {

// Every byte maps to one character; 0x81, 0x8D, 0x8F, 0x90, 0x9D map to the
// C1 controls of the same number so that any byte survives a round trip.
std::string AnsiToUtf8(std::string_view bytes);
// A character Windows-1252 cannot hold (or invalid UTF-8) becomes '?'.
std::string Utf8ToAnsi(std::string_view text);
// Appends the Windows-1252 form of text to out (no allocation for ASCII runs).
void AppendUtf8AsAnsi(std::string& out, std::string_view text);

// Whether Windows-1252 holds every character of the UTF-8 text (so that
// Utf8ToAnsi writes no '?' for it).
bool FitsAnsi(std::string_view text);

// Whether the bytes are UTF-8 text rather than Windows-1252: at least one
// multibyte sequence, and every byte above 0x7F part of a valid one. A
// Windows-1252 file almost never passes: its accented letters stand alone.
bool ReadsAsUtf8(std::string_view bytes);

// The position of the first byte above 0x7F, or the size when there is none.
size_t FirstNonAsciiByte(std::string_view bytes);

// Decodes one UTF-8 code point at text[i], advancing i; returns U+FFFD and
// advances one byte for invalid input.
char32_t DecodeUtf8(std::string_view text, size_t& i);
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace tessel

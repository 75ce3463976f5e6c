// Value text helpers: entry text to numbers and back, and the small text
// transformations shared by the file, page and print code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessel {

// The running platform's path delimiter and line break.
#ifdef _WIN32
inline constexpr char PathDelimiter = '\\';
inline constexpr std::string_view LineBreak = "\r\n";
#else
inline constexpr char PathDelimiter = '/';
inline constexpr std::string_view LineBreak = "\n";
#endif

std::string RemoveCommasAndSigns(std::string_view text);

// The four parsers never fail towards their caller: an unparsable text is
// reported (21182, 21192, 21202, 21212) with the cleaned text and gives 0.
double Str2Float_P(std::string_view text);
double Str2Float_0(std::string_view text);
double Str2Float_2(std::string_view text);
int32_t Str2Int(std::string_view text);

// Silent parsers of the program's number grammar (no punctuation clean-up):
// reals [+-]?(d+(.d*)?|.d+)([eE][+-]?d+)?, integers [+-]?d+ in 32-bit range.
bool TryParseReal(std::string_view text, double& value);
bool TryParseInt(std::string_view text, int32_t& value);

// The amount an entry holds as the parsers above read it (blanks, "$", "%",
// parentheses, commas and minus signs cleaned up first), without a report and
// before any rounding: 0 for an empty text, nothing for a text that is no
// number. The one quiet reading of an amount: the review, the summaries and
// the explanation's notes read entries through it.
std::optional<double> QuietAmount(std::string_view text);

// A whole amount as it is nearly always written ('12,345', '(500)', '$7'):
// digits with separators, blanks, "$", "%", parentheses and minus signs, at
// most 15 significant digits. Such a text is exactly the integer it shows,
// which is what the parsers above give for it too; anything else (a decimal
// point, a letter, more digits) gives nothing and needs the parsers.
std::optional<double> PlainWholeAmount(std::string_view text);

// Whether the parsers above read the text without a report: it is empty, or
// a number once blanks, "$", "%", parentheses, commas and minus signs are
// dropped. "12/10/2019", "n/a" or blanks alone are no number.
bool ReadsAsNumber(std::string_view text);

std::string AddTrailingDelimiter(std::string_view path);
std::string RemoveExtension(std::string_view name);
std::string LineBreaksToBars(std::string_view text);
std::string BarsToLineBreaks(std::string_view text);
std::string TrimLeading(std::string_view text);
// The most characters a one-line field of the window holds (as Qt's line
// edits do). A text the program joins from entries is cut to it, so that the
// calculation never makes an entry longer than an entry can be typed.
inline constexpr size_t kFieldMaxChars = 32767;
// The text (UTF-8) cut after its first kFieldMaxChars characters.
std::string CutToFieldLength(std::string text);
std::string TrimTrailing(std::string_view text);
// The digits of a text and nothing else: an SSN as "123-45-6789" or "123 45 6789" gives "123456789".
std::string DigitsOf(std::string_view text);
void RemoveThroughBullet(std::string& rtf);

// The one number formatting routine. `format` is a printf-like format of the
// form "%W.Dn" (thousands separators) or "%W.Df" (none): W is the minimum
// width filled with leading blanks, D the number of decimals. Rounding is
// half away from zero on the value's 15-significant-digit decimal form; a
// value that rounds to zero has no sign; non-finite values give INF, -INF, NAN.
std::string FormatNumber(std::string_view format, double value);
std::string FormatNumber(double value, int width, int decimals, bool separators);

// The general float format: up to 15 significant digits, no separators,
// '-' when negative, scientific ("1.5E-6", "1E15") only for very small or
// very large magnitudes.
std::string FloatToGeneral(double value);

// The 23-character scientific form of the file formats: ' 2.30900000000000E+0001'.
std::string FloatToSci23(double value);

}  // namespace tessel

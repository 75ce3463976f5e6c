// Fitting a text answer to the width of its box on the printed form: the
// largest font size, no larger than the template's, at which the text fits.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tessel {

// Measures text the way the toolkit's canvas does: `size` is a font size in
// device-independent units (1/96 inch), and so is the width returned.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual double TextWidth(std::string_view utf8, double size) const = 0;
};

// Measures with the built-in advance widths of the print font (Liberation
// Sans, metric-compatible with Arial). Kerning is not applied.
class PrintFontMeasurer : public TextMeasurer {
public:
    double TextWidth(std::string_view utf8, double size) const override;
};

// The program-wide measurer used by printing in the window and the command line.
const TextMeasurer& DefaultTextMeasurer();

struct FitSize {
    int halfPoints;      // smallest template size (\fs) at which the row is tried
    double points;       // size the text is measured at
    const char* prefix;  // control word put before the text
};
inline constexpr std::array<FitSize, 11> kFitSizes{{
    {28, 14, "\\fs28 "},
    {26, 13, "\\fs26 "},
    {24, 12, "\\fs24 "},
    {22, 11, "\\fs22 "},
    {21, 10.5, "\\fs21 "},
    {20, 10, "\\fs20 "},
    {19, 9.5, "\\fs19 "},
    {18, 9, "\\fs18 "},
    {16, 8, "\\fs16 "},
    {14, 7, "\\fs14 "},
    {12, 6, "\\fs12 "},
}};

inline constexpr std::string_view kReduceText = "REDUCE TEXT";

// The outcome of fitting: an index into kFitSizes, or one of these two.
inline constexpr int kFitUnchanged = -1;  // no width limit: the text as it is
inline constexpr int kFitReduce = -2;     // too wide even at the smallest size

// `size` is the template's size in half-points, `width` the box in inches
// (0 = no limit).
int ChooseFitSize(std::string_view text, int size, double width, const TextMeasurer& measurer);

// How many characters (code points) must go from the end of the text for the
// rest to fit at the smallest size; 0 when it fits as it is.
int CharactersOverWidth(std::string_view text, int size, double width,
                        const TextMeasurer& measurer = DefaultTextMeasurer());

// The size prefix followed by the text, the text unchanged, or "REDUCE TEXT".
std::string FitTextToWidth(std::string_view text, int size, double width,
                           const TextMeasurer& measurer = DefaultTextMeasurer());

}  // namespace tessel

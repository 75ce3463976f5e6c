#include "print/FitText.h"

#include <vector>

#include "answers/Ansi.h"
#include "print/FontMetrics.h"

namespace tessel {

namespace {

// The canvas measures in device-independent units at a size given in the same
// units; dividing by 0.75 turns that into the width at the size in points.
constexpr double kUnitsPerInch = 96;
constexpr double kPointCorrection = 0.75;

int advanceOf(char32_t cp) {
    if (cp < 0x20) return 0;  // control characters take no room
    if (cp <= 0xFF) return kPrintFontAdvance[cp - 0x20];
    return kPrintFontDefaultAdvance;
}

}  // namespace

double PrintFontMeasurer::TextWidth(std::string_view utf8, double size) const {
    long long units = 0;
    for (size_t i = 0; i < utf8.size();) units += advanceOf(DecodeUtf8(utf8, i));
    return static_cast<double>(units) * size / kPrintFontUnitsPerEm;
}

const TextMeasurer& DefaultTextMeasurer() {
    static const PrintFontMeasurer measurer;
    return measurer;
}

int ChooseFitSize(std::string_view text, int size, double width, const TextMeasurer& measurer) {
    if (width == 0) return kFitUnchanged;
    for (size_t row = 0; row < kFitSizes.size(); ++row) {
        if (kFitSizes[row].halfPoints > size) continue;
        const double measured = measurer.TextWidth(text, kFitSizes[row].points);
        if (kUnitsPerInch * width > measured / kPointCorrection) return static_cast<int>(row);
    }
    return kFitReduce;
}

int CharactersOverWidth(std::string_view text, int size, double width, const TextMeasurer& measurer) {
    if (ChooseFitSize(text, size, width, measurer) != kFitReduce) return 0;
    std::vector<size_t> ends;  // byte length of each prefix of 1, 2, … code points
    for (size_t i = 0; i < text.size();) {
        DecodeUtf8(text, i);
        ends.push_back(i);
    }
    // The longest prefix that fits; widths only grow with the prefix.
    size_t lo = 0, hi = ends.size();  // prefixes of lo code points fit, of hi do not
    while (hi - lo > 1) {
        const size_t mid = (lo + hi) / 2;
        if (ChooseFitSize(text.substr(0, ends[mid - 1]), size, width, measurer) == kFitReduce)
            hi = mid;
        else
            lo = mid;
    }
    return static_cast<int>(ends.size() - lo);
}

std::string FitTextToWidth(std::string_view text, int size, double width, const TextMeasurer& measurer) {
    const int row = ChooseFitSize(text, size, width, measurer);
    if (row == kFitUnchanged) return std::string(text);
    if (row == kFitReduce) return std::string(kReduceText);
    return kFitSizes[row].prefix + std::string(text);
}

}  // namespace tessel

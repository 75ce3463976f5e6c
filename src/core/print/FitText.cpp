#include "print/FitText.h"

#include "files/Ansi.h"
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

std::string FitTextToWidth(std::string_view text, int size, double width, const TextMeasurer& measurer) {
    const int row = ChooseFitSize(text, size, width, measurer);
    if (row == kFitUnchanged) return std::string(text);
    if (row == kFitReduce) return std::string(kReduceText);
    return kFitSizes[row].prefix + std::string(text);
}

}  // namespace tessel

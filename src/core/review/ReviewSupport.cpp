#include "review/ReviewSupport.h"

#include <algorithm>
#include <cmath>

#include "answers/Misc.h"

namespace tessel::review {

bool isBlank(std::string_view text) {
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

bool readAmount(std::string_view text, double& value) {
    value = 0;
    if (text.empty()) return true;
    // As the computation reads it: "$" or a blank alone is no number either.
    if (TryParseReal(RemoveCommasAndSigns(text), value)) return true;
    value = 0;
    return false;
}

double amountOf(std::string_view text) {
    double v;
    readAmount(text, v);
    return v;
}

std::string dollars(double value) {
    return "$" + amountText(value);
}

std::string inQuotes(std::string_view text) {
    constexpr size_t kShown = 80;
    const std::string whole = BarsToLineBreaks(text);
    size_t cut = std::min(whole.size(), kShown);
    // Never between the bytes of one character.
    while (cut < whole.size() && cut > 0 && (static_cast<unsigned char>(whole[cut]) & 0xC0) == 0x80) --cut;
    std::string flat;
    for (size_t i = 0; i < cut; ++i) flat.push_back(whole[i] == '\n' || whole[i] == '\r' ? ' ' : whole[i]);
    return "\"" + flat + (cut < whole.size() ? "\xE2\x80\xA6" : "") + "\"";
}

std::string amountText(double value) {
    // Whole dollars are written directly: the review words hundreds of
    // amounts on a full return, and the general formatter is slow.
    constexpr double kDirect = 1e15;
    if (value != std::floor(value) || std::fabs(value) >= kDirect) return TrimLeading(FormatNumber("%12.0n", value));
    auto whole = static_cast<long long>(std::fabs(value));
    std::string digits;
    int n = 0;
    do {
        if (n > 0 && n % 3 == 0) digits.push_back(',');
        digits.push_back(static_cast<char>('0' + whole % 10));
        whole /= 10;
        ++n;
    } while (whole > 0);
    if (value < 0) digits.push_back('-');
    return {digits.rbegin(), digits.rend()};
}

}  // namespace tessel::review

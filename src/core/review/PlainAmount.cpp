// Whether an amount entry says plainly what the computation reads from it.
// The computation's reading is lenient (commas, "$", parentheses and minus
// signs anywhere are dropped or taken for a sign), so "1,2,3,4" counts as
// 1,234 and "(5,000)" as a negative amount without a word.
#include <cctype>

#include "answers/Misc.h"
#include "review/Review.h"

namespace tessel {

namespace {

bool digit(char c) {
    return c >= '0' && c <= '9';
}

// [$][-] digits (all together, or in groups of three after the first one to
// three) [. up to two digits], blanks around; or "-" before the "$".
bool isPlainAmount(std::string_view t) {
    size_t b = t.find_first_not_of(' ');
    if (b == std::string_view::npos) return true;
    const size_t e = t.find_last_not_of(' ');
    t = t.substr(b, e - b + 1);
    size_t i = 0;
    if (i < t.size() && t[i] == '-') ++i;
    if (i < t.size() && t[i] == '$') ++i;
    if (i < t.size() && t[i] == '-' && t[0] != '-') ++i;
    const size_t start = i;
    while (i < t.size() && digit(t[i])) ++i;
    const size_t lead = i - start;
    if (i < t.size() && t[i] == ',') {
        if (lead < 1 || lead > 3) return false;
        while (i < t.size() && t[i] == ',') {
            for (int k = 1; k <= 3; ++k)
                if (i + k >= t.size() || !digit(t[i + k])) return false;
            i += 4;
        }
        if (i < t.size() && digit(t[i])) return false;
    }
    bool digits = i > start;
    if (i < t.size() && t[i] == '.') {
        ++i;
        const size_t decimals = i;
        while (i < t.size() && digit(t[i])) ++i;
        if (i - decimals > 2) return false;
        digits = digits || i > decimals;
    }
    return digits && i == t.size();
}

}  // namespace

std::string UnplainAmountReading(std::string_view text) {
    if (isPlainAmount(text)) return {};
    double value = 0;
    // Only entries that the computation does read; the others are errors of their own.
    if (!TryParseReal(RemoveCommasAndSigns(text), value)) return {};
    return FloatToGeneral(value);
}

}  // namespace tessel

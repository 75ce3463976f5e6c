/*
 * Turns answer text into numbers and numbers back into text, with a few small string and path
 * helpers. Amount text is first stripped of commas, spaces, '$', '%' and sign marks by
 * RemoveCommasAndSigns, then read by strict parsers. QuietAmount and ReadsAsNumber never report;
 * the Str2* readers call ReportError and return 0 on bad text. Str2Float_0 and Str2Float_2 round
 * by formatting the value with FormatNumber and parsing the result back. FormatNumber and
 * FloatToGeneral both work from the same 15 significant decimal digits given by toDecimal15.
 */
#include "answers/Misc.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "errors/ErrorReport.h"
#include "errors/Codes.h"

namespace tessel {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The value's decimal digits to 15 significant places: digits "ddd…" (15 of
// them) and the power of ten of the first digit.
struct Decimal15 {
    // Fifteen digit characters plus the terminating null.
    char digits[16];
    int exp10;
};

// Precision 14 in scientific form gives one digit before the point and 14 after, 15 significant
// digits in all; for 2912200 the buffer reads "2.91220000000000e+06", so digits become
// "291220000000000" and exp10 becomes 6.
Decimal15 toDecimal15(double magnitude) {
    Decimal15 d{};
    // Correctly rounded like printf's %.14e, without the locale machinery:
    // the calculation pass formats thousands of values.
    char buf[40];
    // to_chars writes no terminator, so the last byte of the buffer is held back for the null
    // written next.
    const auto r = std::to_chars(buf, buf + sizeof buf - 1, magnitude, std::chars_format::scientific, 14);
    *r.ptr = '\0';
    // buf is "d.dddddddddddddde±XX…"
    int n = 0;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (isDigit(*p)) d.digits[n++] = *p;
    d.digits[n] = '\0';
    d.exp10 = (*p == 'e') ? std::atoi(p + 1) : 0;
    return d;
}

// Expects bare digits with no sign; a comma goes before digit i whenever the count of digits left
// (n - i) is a multiple of three, so "2912200" (n = 7) gets commas before i = 1 and i = 4 and
// becomes "2,912,200".
std::string groupThousands(const std::string& intPart) {
    std::string out;
    const size_t n = intPart.size();
    out.reserve(n + n / 3);
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
        out.push_back(intPart[i]);
    }
    return out;
}

// Empty text reads as zero. Bad text reports errorCode with the cleaned text and yields 0. A
// negative decimals returns the parsed value unrounded; otherwise the value is rounded by
// FormatNumber, stripped of its padding, and parsed back.
double roundedParse(std::string_view text, int decimals, int errorCode) {
    const std::string source = text.empty() ? std::string("0.00") : std::string(text);
    const std::string cleaned = RemoveCommasAndSigns(source);
    double v = 0;
    if (!TryParseReal(cleaned, v)) {
        ReportError(errorCode, cleaned);
        return 0;
    }
    if (decimals < 0) return v;
    const std::string formatted = TrimLeading(FormatNumber(v, 14, decimals, false));
    double r = 0;
    if (!TryParseReal(formatted, r)) {
        ReportError(errorCode, cleaned);
        return 0;
    }
    return r;
}

}  // namespace

// Any '(' or '-' anywhere makes the whole result negative with a single leading '-', and all the
// listed marks are dropped wherever they stand, so "(1,500)" becomes "-1500". A '+', letters and
// other characters are kept for the parser to reject.
std::string RemoveCommasAndSigns(std::string_view text) {
    if (text.empty()) return {};
    const bool negative =
        text.find('(') != std::string_view::npos || text.find('-') != std::string_view::npos;
    std::string out;
    out.reserve(text.size() + 1);
    if (negative) out.push_back('-');
    for (char c : text) {
        switch (c) {
            case ' ':
            case '$':
            case '%':
            case '(':
            case ')':
            case ',':
            case '-':
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

// Checks the whole text against [sign] digits [. digits] [e [sign] digits] before converting. At
// least one mantissa digit is required ("5." and ".5" pass), and any leading or trailing space,
// "inf", "nan" or hex text fails; value is written only on success.
bool TryParseReal(std::string_view s, double& value) {
    size_t i = 0;
    const size_t n = s.size();
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    size_t intDigits = 0, fracDigits = 0;
    while (i < n && isDigit(s[i])) ++i, ++intDigits;
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && isDigit(s[i])) ++i, ++fracDigits;
    }
    if (intDigits == 0 && fracDigits == 0) return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < n && isDigit(s[i])) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    if (i != n) return false;
    // from_chars takes no leading '+'; the grammar was checked above. A value
    // outside the range of a double (either way) is a parse failure.
    const char* first = s.data() + (s[0] == '+' ? 1 : 0);
    double v = 0;
    auto [ptr, ec] = std::from_chars(first, s.data() + n, v, std::chars_format::general);
    if (ec != std::errc() || ptr != s.data() + n) return false;
    if (!std::isfinite(v)) return false;
    value = v;
    return true;
}

// Builds the value in 64 bits and stops as soon as it passes INT32_MAX + 1, so the accumulator
// cannot overflow. The extra one lets "-2147483648" through, while the final range check turns
// away "+2147483648". Empty text or a lone sign fails.
bool TryParseInt(std::string_view s, int32_t& value) {
    if (s.empty()) return false;
    size_t i = 0;
    bool negative = false;
    if (s[0] == '+' || s[0] == '-') {
        negative = s[0] == '-';
        i = 1;
    }
    if (i >= s.size()) return false;
    int64_t acc = 0;
    for (; i < s.size(); ++i) {
        if (!isDigit(s[i])) return false;
        acc = acc * 10 + (s[i] - '0');
        if (acc > static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1) return false;
    }
    if (negative) acc = -acc;
    if (acc < std::numeric_limits<int32_t>::min() || acc > std::numeric_limits<int32_t>::max())
        return false;
    value = static_cast<int32_t>(acc);
    return true;
}

// Fast path for whole amounts with separators, such as "$(1,200)", which gives -1200. Leading
// zeros are skipped, and more than 15 significant digits give nullopt, so every accepted value
// fits a double exactly. A '.', an exponent, a letter or text with no digit gives nullopt and is
// left to the full parser.
std::optional<double> PlainWholeAmount(std::string_view text) {
    uint64_t magnitude = 0;
    int significant = 0;
    bool negative = false;
    bool anyDigit = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            anyDigit = true;
            if (magnitude == 0 && c == '0') continue;
            if (++significant > 15) return std::nullopt;
            magnitude = magnitude * 10 + static_cast<uint64_t>(c - '0');
        } else if (c == '(' || c == '-') {
            negative = true;  // anywhere in the text, as RemoveCommasAndSigns decides
        } else if (c != ',' && c != ' ' && c != '$' && c != '%' && c != ')') {
            return std::nullopt;
        }
    }
    if (!anyDigit) return std::nullopt;  // '$', '-' and the like: the parsers say what they are
    const double value = static_cast<double>(magnitude);
    return negative ? -value : value;
}

// Empty text counts as 0 here, and nothing is ever reported, so this serves as a silent test of
// whether text reads as an amount.
std::optional<double> QuietAmount(std::string_view text) {
    if (text.empty()) return 0.0;
    if (const std::optional<double> plain = PlainWholeAmount(text)) return plain;
    double value = 0;
    if (!TryParseReal(RemoveCommasAndSigns(text), value)) return std::nullopt;
    return value;
}

bool ReadsAsNumber(std::string_view text) {
    return QuietAmount(text).has_value();
}

// _P keeps the value as parsed; _0 rounds to whole units and _2 to cents. For example, "1,234.565"
// has the 15 digits "123456500000000" with exp10 3, so keep = 6 and the '5' at index 6 rounds up
// to 1234.57.
double Str2Float_P(std::string_view text) { return roundedParse(text, -1, codes::kNotARealNumber); }
double Str2Float_0(std::string_view text) { return roundedParse(text, 0, codes::kNotAWholeAmount); }
double Str2Float_2(std::string_view text) { return roundedParse(text, 2, codes::kNotACentsAmount); }

// Empty text reads as 0; text with a decimal point, such as "1.5", fails TryParseInt, so it is
// reported and gives 0.
int32_t Str2Int(std::string_view text) {
    const std::string source = text.empty() ? std::string("0") : std::string(text);
    const std::string cleaned = RemoveCommasAndSigns(source);
    int32_t v = 0;
    if (!TryParseInt(cleaned, v)) {
        ReportError(codes::kNotAnInteger, cleaned);
        return 0;
    }
    return v;
}

std::string AddTrailingDelimiter(std::string_view path) {
    std::string out(path);
    if (out.empty() || out.back() != PathDelimiter) out.push_back(PathDelimiter);
    return out;
}

// Cuts from the last '.' anywhere in the text; a name with no dot is returned whole.
std::string RemoveExtension(std::string_view name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return std::string(name);
    return std::string(name.substr(0, dot));
}

namespace {
// Scans left to right and replaces matches that do not overlap, copying the text between them
// unchanged.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (true) {
        const size_t hit = text.find(from, pos);
        if (hit == std::string_view::npos) break;
        out.append(text.substr(pos, hit - pos));
        out.append(to);
        pos = hit + from.size();
    }
    out.append(text.substr(pos));
    return out;
}
}  // namespace

// Replacing occurrences left to right is the same as replacing the first one
// repeatedly, because neither replacement can create a new match before it.
std::string LineBreaksToBars(std::string_view text) { return replaceAll(text, LineBreak, " | "); }
std::string BarsToLineBreaks(std::string_view text) { return replaceAll(text, " | ", LineBreak); }

// Drops spaces and every control byte (values up to 0x20), unlike TrimTrailing, which drops only
// spaces.
std::string TrimLeading(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= 0x20) ++i;
    return std::string(text.substr(i));
}

std::string DigitsOf(std::string_view text) {
    std::string out;
    for (const char c : text)
        if (c >= '0' && c <= '9') out.push_back(c);
    return out;
}

std::string TrimTrailing(std::string_view text) {
    size_t n = text.size();
    while (n > 0 && text[n - 1] == ' ') --n;
    return std::string(text.substr(0, n));
}

// Erases through the first escaped RTF bullet; with no bullet, the first three characters go
// instead, or the whole text if it is shorter.
void RemoveThroughBullet(std::string& rtf) {
    static constexpr std::string_view kBullet = "\\'b7";
    const size_t hit = rtf.find(kBullet);
    if (hit == std::string::npos)
        rtf.erase(0, std::min<size_t>(3, rtf.size()));
    else
        rtf.erase(0, hit + kBullet.size());
}

// NaN and infinities print as words. Other values are rounded half away from zero on their
// 15-digit decimal form, not on the binary value. Width is a minimum: shorter text is padded with
// spaces on the left and longer text is never cut.
std::string FormatNumber(double value, int width, int decimals, bool separators) {
    std::string body;
    if (std::isnan(value)) {
        body = "NAN";
    } else if (std::isinf(value)) {
        body = value < 0 ? "-INF" : "INF";
    } else {
        if (decimals < 0) decimals = 0;
        const bool negative = std::signbit(value);
        std::string digits;  // significant digits after rounding
        int intCount = 0;    // how many of them are before the decimal point
        if (value != 0) {
            Decimal15 d = toDecimal15(std::fabs(value));
            digits = d.digits;
            intCount = d.exp10 + 1;
            const int keep = intCount + decimals;
            // With keep < 0 even the first digit falls below the last kept place and the value
            // prints as zero: 0.0004 with 2 decimals has intCount -3 and keep -1, giving "0.00".
            // With keep == 0, 0.006 rounds up to a lone '1', intCount becomes -1, and it prints
            // "0.01".
            if (keep < 0) {
                digits.clear();
            } else if (keep < static_cast<int>(digits.size())) {
                const bool up = digits[static_cast<size_t>(keep)] >= '5';
                digits.resize(static_cast<size_t>(keep));
                if (up) {
                    int i = keep - 1;
                    for (; i >= 0; --i) {
                        if (digits[static_cast<size_t>(i)] == '9') {
                            digits[static_cast<size_t>(i)] = '0';
                        } else {
                            ++digits[static_cast<size_t>(i)];
                            break;
                        }
                    }
                    // The carry ran out of all-nine digits: 999.96 with one decimal becomes "0000"
                    // after the carry, then "10000" with intCount 4, which prints "1000.0".
                    if (i < 0) {
                        digits.insert(digits.begin(), '1');
                        ++intCount;
                    }
                }
            }
        }
        // Lay the digits out around the decimal point.
        std::string intPart, fracPart;
        // Integer places beyond the 15 kept digits are filled with '0', as for 1e20.
        for (int pos = 0; pos < intCount; ++pos)
            intPart.push_back(pos < static_cast<int>(digits.size()) ? digits[static_cast<size_t>(pos)]
                                                                    : '0');
        if (intPart.empty()) intPart = "0";
        for (int k = 0; k < decimals; ++k) {
            const int pos = intCount + k;
            fracPart.push_back(pos >= 0 && pos < static_cast<int>(digits.size())
                                   ? digits[static_cast<size_t>(pos)]
                                   : '0');
        }
        // A value that rounds to all zeros loses its sign, so -0.004 with 2 decimals prints
        // "0.00".
        const bool isZero = digits.find_first_not_of('0') == std::string::npos;
        if (negative && !isZero) body.push_back('-');
        body += separators ? groupThousands(intPart) : intPart;
        if (decimals > 0) {
            body.push_back('.');
            body += fracPart;
        }
    }
    if (static_cast<int>(body.size()) < width)
        body.insert(0, static_cast<size_t>(width) - body.size(), ' ');
    return body;
}

// Reads an optional '%', the width digits, then '.' and the decimals. Only a following 'n' turns
// on thousands separators, so "%14.2n" means width 14, 2 decimals, grouped.
std::string FormatNumber(std::string_view format, double value) {
    // "%W.Dn" / "%W.Df"
    int width = 0, decimals = 0;
    size_t i = 0;
    if (i < format.size() && format[i] == '%') ++i;
    while (i < format.size() && isDigit(format[i])) width = width * 10 + (format[i++] - '0');
    if (i < format.size() && format[i] == '.') {
        ++i;
        while (i < format.size() && isDigit(format[i])) decimals = decimals * 10 + (format[i++] - '0');
    }
    const bool separators = i < format.size() && format[i] == 'n';
    return FormatNumber(value, width, decimals, separators);
}

// Uses the 15 significant digits without their trailing zeros, with scientific form when the
// exponent is 15 or above, or below -5. So 1200 prints "1200", 0.00012 prints "0.00012", and
// 1.5e-6 prints "1.5E-6".
std::string FloatToGeneral(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0) return "0";
    const Decimal15 d = toDecimal15(std::fabs(value));
    std::string digits = d.digits;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int e = d.exp10;
    std::string out = value < 0 ? "-" : "";
    if (e >= 15 || e < -5) {
        out.push_back(digits[0]);
        if (digits.size() > 1) {
            out.push_back('.');
            out.append(digits, 1, std::string::npos);
        }
        out += "E" + std::to_string(e);
        return out;
    }
    if (e < 0) {
        out += "0.";
        out.append(static_cast<size_t>(-e - 1), '0');
        out += digits;
        return out;
    }
    const auto intCount = static_cast<size_t>(e + 1);
    if (digits.size() <= intCount) {
        out += digits;
        out.append(intCount - digits.size(), '0');
    } else {
        out.append(digits, 0, intCount);
        out.push_back('.');
        out.append(digits, intCount, std::string::npos);
    }
    return out;
}

// Non-finite values are written as 0. The text is a sign character (a space or '-'), a 15-digit
// mantissa, 'E', the exponent's sign and four exponent digits: -1500 becomes
// "-1.50000000000000E+0003".
std::string FloatToSci23(double value) {
    if (!std::isfinite(value)) value = 0;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.14E", std::fabs(value));
    // buf: "d.ddddddddddddddE±XX[X]"
    std::string s = buf;
    const size_t e = s.find('E');
    const char sign = s[e + 1];
    const int exponent = std::abs(std::atoi(s.c_str() + e + 2));
    char exp4[16];
    std::snprintf(exp4, sizeof exp4, "%04d", exponent);
    return std::string(1, value < 0 ? '-' : ' ') + s.substr(0, e) + "E" + sign + exp4;
}

// Counts UTF-8 characters by their lead bytes and cuts just before the lead byte of character
// number kFieldMaxChars + 1, so no character is split.
std::string CutToFieldLength(std::string text) {
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Count lead bytes only; continuation bytes belong to the character before.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (chars++ == kFieldMaxChars) {
            text.resize(i);
            break;
        }
    }
    return text;
}

}  // namespace tessel

/*
 * Turns stored answers into rich text for print templates: escaping, trimming, reading M/d/yyyy
 * dates and writing them in words. PrintEngine::MarkerValueText takes the stored answer, or the
 * continuation donor text when that is empty. It then switches on the marker character: '*' and
 * '<' fit text to the field width, '$', '#', '+' and '@' print whole amounts, '%' a percentage,
 * '&' a check box and '^' a date. Overridden answers on the review copy are coloured.
 */
#include "print/MarkerFormat.h"

#include <array>
#include <cstdint>

#include "answers/Ansi.h"
#include "answers/Misc.h"
#include "errors/Codes.h"
#include "errors/ErrorReport.h"
#include "print/PrtSend.h"

namespace tessel {

namespace {

constexpr std::array<const char*, 12> kMonthAbbreviations = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<const char*, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                     "May",       "June",     "July",     "August",
                                                     "September", "October",  "November", "December"};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

void appendUnicodeEscape(std::string& out, unsigned unit) {
    out += "\\u";
    out += std::to_string(static_cast<int16_t>(static_cast<uint16_t>(unit)));
    out += '?';
}

// Reads 1..maxDigits digits at text[i]; false when there are none or more.
bool readNumber(std::string_view text, size_t& i, size_t minDigits, size_t maxDigits, int& value) {
    const size_t start = i;
    value = 0;
    // Stops after maxDigits digits. It then fails if fewer than minDigits were read or another
    // digit follows, so a five-digit year such as "20190" is refused.
    while (i < text.size() && isDigit(text[i]) && i - start < maxDigits)
        value = value * 10 + (text[i++] - '0');
    const size_t n = i - start;
    return n >= minDigits && (i >= text.size() || !isDigit(text[i]));
}

// Gregorian rule: 1900 is not a leap year, 2000 is.
bool leapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// m must be 1..12. ReadsAsDate checks the month before calling this.
int daysInMonth(int y, int m) {
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return (m == 2 && leapYear(y)) ? 29 : kDays[m - 1];
}

// The same set that EscapeRichText drops: bytes below 0x20 and DEL.
bool holdsControlCharacter(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    return false;
}

std::string overrideColour(std::string v) {
    return "\\cf1 " + v + "\\cf0 ";
}

}  // namespace

// Leading and trailing characters up to the blank (blanks and control characters).
std::string TrimControls(std::string_view text) {
    // Every byte up to 0x20 counts as blank. UTF-8 bytes and DEL are kept.
    size_t b = 0, e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= 0x20) ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= 0x20) --e;
    return std::string(text.substr(b, e - b));
}

std::string TrimTrailingControls(std::string_view text) {
    size_t e = text.size();
    while (e > 0 && static_cast<unsigned char>(text[e - 1]) <= 0x20) --e;
    return std::string(text.substr(0, e));
}

std::string EscapeRichText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    // ASCII is handled byte by byte. The loop relies on DecodeUtf8 to move i past a longer
    // sequence.
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            ++i;
            switch (c) {
                case '\\':
                    out += "\\'5c";
                    break;
                case '{':
                    out += "\\'7b";
                    break;
                case '}':
                    out += "\\'7d";
                    break;
                case '/':
                    out += "\\'2f";
                    break;
                case 0x7F:
                    break;
                default:
                    if (c < 0x20) break;
                    out += static_cast<char>(c);
            }
            continue;
        }
        const char32_t cp = DecodeUtf8(utf8, i);
        if (cp <= 0xFFFF) {
            appendUnicodeEscape(out, cp);
        } else {
            const char32_t v = cp - 0x10000;
            appendUnicodeEscape(out, 0xD800 + (v >> 10));
            appendUnicodeEscape(out, 0xDC00 + (v & 0x3FF));
        }
    }
    return out;
}

bool ReadsAsDate(std::string_view text, int& year, int& month, int& day) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    // For "1/5/2019", month is 1 and day is 5. "01/05/2019" reads the same. The year must have
    // exactly four digits.
    if (!readNumber(text, i, 1, 2, month) || i >= text.size() || text[i++] != '/') return false;
    if (!readNumber(text, i, 1, 2, day) || i >= text.size() || text[i++] != '/') return false;
    if (!readNumber(text, i, 4, 4, year)) return false;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i != text.size()) return false;
    // The range checks stop before daysInMonth for a bad month. 2/29/2019 fails, while 2/29/2020
    // passes.
    return year >= 1 && month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

bool ConvertDate(std::string_view text) {
    if (text.empty()) return true;
    int y, m, d;
    if (ReadsAsDate(text, y, m, d)) return true;
    // The case-sensitive substring test lets text already in words, such as "January 5, 2019",
    // pass without a report.
    for (const char* month : kMonthAbbreviations)
        if (text.find(month) != std::string_view::npos) return true;
    ReportError(codes::kNotADate, std::string(text));
    return false;
}

std::string DateInWords(std::string_view text) {
    int y, m, d;
    if (text.empty() || !ReadsAsDate(text, y, m, d)) return std::string(text);
    // Pads to four digits, so "1/5/0005" becomes "January 5, 0005". The day is not padded.
    std::string year = std::to_string(y);
    year.insert(0, 4 - year.size(), '0');
    return std::string(kMonthNames[m - 1]) + " " + std::to_string(d) + ", " + year;
}

std::string PrintEngine::PrintedText(int page, int copy, int line) const {
    const std::string& answer = Store->Text(page, copy, line);
    // An empty stored answer falls back to the continuation donor text, such as the name or number
    // carried from page 1.
    return answer.empty() ? ContinuationDonorText(*Store, page, line) : answer;
}

std::string PrintEngine::MarkerValueText(int page, int copy, int line, double width, char kind) const {
    const std::string& stored = Store->Text(page, copy, line);
    // The donor text is kept in a local so that the answer reference below stays valid.
    const std::string donor = stored.empty() ? ContinuationDonorText(*Store, page, line) : std::string();
    const std::string& answer = stored.empty() ? donor : stored;
    // The copy to file prints an overridden figure like any other: colour on
    // a filed return looks like an alteration. The review copy marks it.
    const bool overridden = Copy == PrintCopy::Review && Store->OvRide(page, copy, line);
    // Text and dates print the answer's characters; the escape leaves control
    // characters out, and the user learns which entry lost them.
    if ((kind == '*' || kind == '<' || kind == '^') && holdsControlCharacter(answer))
        ReportError(codes::kPrintedControlCharacter,
                    "page " + std::to_string(page) + ", copy " + std::to_string(copy) + ", line " +
                        std::to_string(line));
    // Empty amounts print as nothing except on page 1 (and the unused 0 and 17).
    const bool zeroBlankPage = page != 0 && page != 1 && page != 17;
    std::string v;
    switch (kind) {
        case '*':
        case '<': {
            const int size = CurrentFontSize;
            // The result is a row of kFitSizes, or kFitReduce or kFitUnchanged.
            const int row = ChooseFitSize(answer, size, width, *Measurer);
            // Too long to fit: a registered statement for this entry gives its reference text,
            // otherwise kReduceText.
            if (row == kFitReduce) {
                const Statement* statement =
                    StatementList ? FindStatement(*StatementList, page, copy, line) : nullptr;
                v = statement ? StatementReferenceText(answer, statement->number, width, *Measurer)
                              : std::string(kReduceText);
            } else if (row == kFitUnchanged) {
                v = EscapeRichText(TrimControls(answer));
            } else {
                // Only the answer is escaped; the trim of the whole "prefix + answer"
                // reaches into the prefix only when the answer is all blanks.
                const std::string text = TrimTrailingControls(answer);
                v = text.empty() ? TrimTrailingControls(kFitSizes[row].prefix)
                                 : kFitSizes[row].prefix + EscapeRichText(text);
            }
            // Ends with the current font size, so a size set by a fit prefix does not carry on
            // into the template.
            v += "\\fs" + std::to_string(size) + " ";
            if (overridden) v = overrideColour(v);
            break;
        }
        case '$':
        case '#':
        case '+': {
            // Commas and signs are removed before parsing. On a zero-blank page an empty or zero
            // amount prints nothing, but on page 1 it prints the formatted zero.
            const std::string a = RemoveCommasAndSigns(answer);
            // Page 3 prints the zero from line 78 on.
            const bool blank = zeroBlankPage && !(page == 3 && line >= 78);
            if (!(blank && (a.empty() || Str2Float_0(a) == 0)))
                v = TrimTrailing(TrimLeading(FormatNumber("%12.0n", Str2Float_2(a))));
            if (overridden) v = overrideColour(v);
            break;
        }
        case '%':
            // The parsed value times 100, with three decimals, then a percent sign. Colour is
            // added only when not printing.
            if (!answer.empty()) v = TrimLeading(FormatNumber("%11.3n", Str2Float_P(answer) * 100)) + "%";
            if (overridden && !PrintingFlag) v = overrideColour(v);
            break;
        case '&':
            // The Wingdings letter is the fallback of a Unicode ballot box, so a
            // word processor without Wingdings still prints a box.
            v = WingdingsFontRef + "\\fs20 " + (answer == "X" ? "\\u9746x" : "\\u9744o") + "\\fs" +
                std::to_string(CurrentFontSize) + "\\f0 ";
            break;
        case '@': {
            const std::string a = RemoveCommasAndSigns(answer);
            // Unlike '$', a zero still prints here; only an empty answer on a zero-blank page is
            // left blank. The width-8 result is not trimmed.
            if (!(a.empty() && zeroBlankPage)) v = FormatNumber("%8.0n", Str2Float_2(a));
            break;
        }
        case '^':
            // A text that is not a date is reported by ConvertDate and printed as typed.
            v = EscapeRichText(ConvertDate(answer) ? DateInWords(answer) : answer);
            if (overridden) v = overrideColour(v);
            break;
        // An unknown marker kind prints nothing.
        default:
            break;
    }
    return v;
}

}  // namespace tessel

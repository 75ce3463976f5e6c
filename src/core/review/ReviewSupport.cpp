/*
 * Reads answers the way the computation reads them and words what the review's rules find doubtful
 * about them. amountDoubt builds on readAmount and UnplainAmountReading, and EntryReader puts the
 * answer's place in front of it. doubtNote turns that doubt, or worksheetDoubt's, into the
 * sentence a finding adds when it holds back its fix. dollars, amountText and inQuotes shape
 * amounts and entries for finding texts, and itemNumbers expands item lists.
 */
#include "review/ReviewSupport.h"

#include <algorithm>
#include <cmath>

#include "answers/Misc.h"
#include "review/Review.h"

namespace tessel::review {

bool isBlank(std::string_view text) {
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

bool readAmount(std::string_view text, double& value) {
    // As the computation reads it: "$" or a blank alone is no number either.
    const std::optional<double> amount = QuietAmount(text);
    // value is zero whenever the text does not parse, so a caller that ignores the result still
    // gets what the computation counts.
    value = amount.value_or(0);
    return amount.has_value();
}

double amountOf(std::string_view text) {
    double v;
    readAmount(text, v);
    return v;
}

std::string amountDoubt(std::string_view text) {
    double value = 0;
    return amountDoubt(text, value);
}

// The checks run in order and the first that holds gives the wording: "(5,000)" parses, so it is
// reported as read as -5000 and not as a negative amount; only a plain amount reaches the sign
// test.
std::string amountDoubt(std::string_view text, double& value) {
    if (!readAmount(text, value))
        return inQuotes(text) + ", which is no amount (the computation counts it as zero)";
    if (const std::string reading = UnplainAmountReading(text); !reading.empty())
        return inQuotes(text) + ", which the computation reads as " + reading;
    if (value < 0) return inQuotes(text) + ", a negative amount";
    return {};
}

namespace {
// doubtNote compares its argument with this text to choose its wording, so worksheetDoubt must
// hand it over unchanged.
constexpr std::string_view kUnconfirmedFacts = "facts of the donee worksheet that are not confirmed yet";
}

DoneeWorksheet ReviewWorksheet(const TAnswer& store) {
    return MakeDoneeWorksheet(store, !DoneeWorksheetStarted(store));
}

std::string worksheetDoubt(const DoneeWorksheet& worksheet) {
    if (!worksheet.started || worksheet.unconfirmed() == 0) return {};
    return std::string(kUnconfirmedFacts);
}

// The pointer points into the store's UnderOverrides and holds only while that list is not
// changed.
const std::string* computedBeneath(const TAnswer& store, const LineAddress& at) {
    if (!store.OvRide(at.page, at.copy, at.line)) return nullptr;
    for (const ComputedUnderOverride& under : store.UnderOverrides)
        if (under.page == at.page && under.copy == at.copy && under.line == at.line) return &under.text;
    return nullptr;
}

std::string doubtNote(const std::string& doubt) {
    if (doubt == kUnconfirmedFacts)
        return " The figure rests on " + doubt +
               ". Confirm them first (the findings of the Donee Worksheet name them); the review offers no change "
               "here until then.";
    return " The figure rests on " + doubt +
           ". Mend that entry first; the review offers no change here until then.";
}

std::string EntryReader::doubtAt(int page, int copy, int line) const {
    std::string doubt;
    amount(page, copy, line, doubt);
    return doubt;
}

double EntryReader::amount(int page, int copy, int line, std::string& doubt) const {
    double value = 0;
    doubt = amountDoubt(text(page, copy, line), value);
    // The amount is returned whether or not there is a doubt, zero for an entry that does not
    // parse.
    if (!doubt.empty()) doubt = LinePlace({page, copy, line}) + ": " + doubt;
    return value;
}

std::string dollars(double value) {
    return "$" + amountText(value);
}

std::string inQuotes(std::string_view text) {
    constexpr size_t kShown = 80;
    const std::string whole = BarsToLineBreaks(text);
    // The limit counts bytes, so a text of many-byte characters shows fewer than 80 of them.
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
    // Digits are gathered from the lowest up with a comma before every fourth, then reversed:
    // -1234567 collects "765,432,1-" and returns "-1,234,567".
    do {
        if (n > 0 && n % 3 == 0) digits.push_back(',');
        digits.push_back(static_cast<char>('0' + whole % 10));
        whole /= 10;
        ++n;
    } while (whole > 0);
    if (value < 0) digits.push_back('-');
    return {digits.rbegin(), digits.rend()};
}

// A run of digits after "-" or "through" fills in the numbers between it and the previous one: "3,
// 5-7 and 9" gives 3, 5, 6, 7, 9. Other characters are skipped.
std::vector<std::string> itemNumbers(std::string_view text) {
    std::vector<std::string> out;
    size_t i = 0;
    long previous = -1;
    bool range = false;
    while (i < text.size()) {
        if (text[i] >= '0' && text[i] <= '9') {
            size_t end = i;
            while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
            const std::string digits(text.substr(i, end - i));
            // A run longer than six digits is kept as written and can neither start nor end a
            // range.
            const long n = digits.size() > 6 ? -1 : std::stol(digits);
            // Ranges are filled only upward and across at most 200 numbers, so "7-5" gives just 7
            // and 5.
            if (range && previous >= 0 && n > previous && n - previous <= 200)
                for (long k = previous + 1; k < n; ++k) out.push_back(std::to_string(k));
            out.push_back(n >= 0 ? std::to_string(n) : digits);
            previous = n;
            range = false;
            i = end;
            continue;
        }
        if (text[i] == '-' || text.substr(i, 7) == "through") range = previous >= 0;
        ++i;
    }
    return out;
}

}  // namespace tessel::review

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

std::string amountDoubt(std::string_view text) {
    double value = 0;
    if (!readAmount(text, value))
        return inQuotes(text) + ", which is no amount (the computation counts it as zero)";
    if (const std::string reading = UnplainAmountReading(text); !reading.empty())
        return inQuotes(text) + ", which the computation reads as " + reading;
    if (value < 0) return inQuotes(text) + ", a negative amount";
    return {};
}

std::string doubtNote(const std::string& doubt) {
    return " The figure rests on " + doubt +
           ". Mend that entry first; the review offers no change here until then.";
}

std::string EntryReader::doubtAt(int page, int copy, int line) const {
    const std::string doubt = amountDoubt(text(page, copy, line));
    return doubt.empty() ? doubt : LinePlace({page, copy, line}) + ": " + doubt;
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

namespace {

// Every Schedule A list: page 2's, then each continuation copy, by Part and
// person; a person's lists of one Part come in the order Schedule D takes them.
std::vector<GiftList> makeGiftLists() {
    std::vector<GiftList> lists;
    const auto add = [&lists](const lines::GiftList& layout, int copy, int part, bool spouse) {
        lists.push_back({layout, copy, part, spouse, layout.page, layout.items});
    };
    for (int part = 1; part <= 3; ++part)
        for (const bool spouse : {false, true}) add(lines::Page2Gifts(part, spouse), 0, part, spouse);
    for (int part = 1; part <= 3; ++part)
        for (const bool spouse : {false, true})
            for (int copy = 0; copy < lines::Continuation::kScheduleACopies; ++copy)
                add(lines::ContinuationGifts(part, spouse), copy, part, spouse);
    return lists;
}

}  // namespace

const std::vector<GiftList>& giftLists() {
    static const std::vector<GiftList> lists = makeGiftLists();
    return lists;
}

std::string itemName(const GiftList& list, int row, const TAnswer& s) {
    std::string where = "Schedule A, Part " + std::to_string(list.part);
    if (list.spouse) where += " (spouse\xE2\x80\x99s gifts)";
    if (list.page != 2)
        where +=
            ", continuation page " + std::to_string(list.copy + 1) + ", row " + std::to_string(row + 1);
    const AnswerText number = s.Text(list.page, list.copy, list.a(row));
    if (!isBlank(number)) return where + ", item " + TrimTrailing(TrimLeading(number));
    if (list.page == 2) where += ", item " + std::to_string(row + 1);
    return where;
}

}  // namespace tessel::review

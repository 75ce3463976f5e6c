/*
 * Splits typed text into runs of digits or letters and the separators between them, recognises
 * three-run date shapes, checks the result against the calendar and writes it as month/day/year.
 * DateKey reads that written form back into a yyyymmdd number. DateLines builds its list of date
 * lines once, on first use, and IsDateLine searches that list.
 */
#include "answers/Dates.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <vector>


namespace tessel {

namespace {

// Lower case, because ShortDateText lowers every letter run before comparing; index m is month m +
// 1.
constexpr std::array<const char*, 12> kMonths = {"january", "february", "march",     "april",   "may",      "june",
                                                 "july",    "august",   "september", "october", "november", "december"};

// A piece of the text: a run of digits or a run of letters.
struct Piece {
    std::string text;
    bool digits;
};

// Gregorian leap rule: 2000 is a leap year, 1900 is not. The month must be 1 to 12, which written
// checks before calling.
int daysIn(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// A month's name, its first three letters, or "sept".
int monthNamed(const std::string& word) {
    // A three-letter word matches the start of every name, so "jun" gives 6; "sept" is accepted
    // only for September (m == 8). No match gives 0.
    for (size_t m = 0; m < kMonths.size(); ++m) {
        const std::string name = kMonths[m];
        if (word == name || (word.size() == 3 && name.compare(0, 3, word) == 0) || (m == 8 && word == "sept"))
            return static_cast<int>(m) + 1;
    }
    return 0;
}

std::optional<int> yearOf(const Piece& p) {
    if (!p.digits) return std::nullopt;
    // stoi stays in range because ShortDateText rejects digit runs longer than four.
    const int n = std::stoi(p.text);
    if (p.text.size() == 4) return n;
    // "19" gives 2019 and "31" gives 1931; a one- or three-digit run is no year.
    if (p.text.size() == 2) return n <= 30 ? 2000 + n : 1900 + n;
    return std::nullopt;
}

std::optional<std::string> written(int year, int month, int day) {
    // Rejects days past the month's end, such as 2/29/2019, where daysIn gives 28. The output has
    // no leading zeros, so "01" becomes 1.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysIn(year, month)) return std::nullopt;
    return std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(year);
}

}  // namespace

bool SaysVarious(std::string_view text) {
    // Only spaces are trimmed, not tabs; an empty or all-blank text is not "various".
    const size_t b = text.find_first_not_of(' ');
    if (b == std::string_view::npos) return false;
    const std::string_view word = text.substr(b, text.find_last_not_of(' ') - b + 1);
    constexpr std::string_view kVarious = "various";
    if (word.size() != kVarious.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(word[i])) != kVarious[i]) return false;
    return true;
}

std::optional<std::string> ShortDateText(std::string_view typed) {
    // The pieces, and what stands between them: only blanks and the usual
    // separators may, so that "3/1 and 4/1/2019" is no date.
    std::vector<Piece> pieces;
    std::vector<char> seps;  // the separator before each piece after the first
    // sep holds what stood since the last run: 0 for nothing, ' ' for blanks, or one punctuation
    // mark. A mark replaces blanks, so ", " is recorded as ','.
    char sep = 0;
    for (size_t i = 0; i < typed.size();) {
        const auto c = static_cast<unsigned char>(typed[i]);
        if (std::isdigit(c) || std::isalpha(c)) {
            const bool digits = std::isdigit(c) != 0;
            size_t end = i;
            std::string text;
            while (end < typed.size() &&
                   (digits ? std::isdigit(static_cast<unsigned char>(typed[end]))
                           : std::isalpha(static_cast<unsigned char>(typed[end])))) {
                text.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(typed[end]))));
                ++end;
            }
            // Digit runs over four characters are rejected, which also keeps every later stoi in
            // range.
            if (digits && text.size() > 4) return std::nullopt;
            // Runs with nothing between them ("15jan") are recorded as separated by a blank.
            if (!pieces.empty()) seps.push_back(sep == 0 ? ' ' : sep);
            pieces.push_back({text, digits});
            sep = 0;
            i = end;
            continue;
        }
        if (c == '/' || c == '-' || c == '.' || c == ',') {
            // A second punctuation mark with no run in between, as in "1//15", is not a date.
            if (sep != 0 && sep != ' ') return std::nullopt;
            sep = static_cast<char>(c);
        } else if (c == ' ' || c == '\t') {
            if (sep == 0) sep = ' ';
        } else {
            return std::nullopt;
        }
        ++i;
    }
    // Exactly three runs are needed: a date without a year, or with extra words, gives nothing.
    if (pieces.size() != 3) return std::nullopt;
    const Piece& a = pieces[0];
    const Piece& b = pieces[1];
    const Piece& c = pieces[2];
    if (a.digits && b.digits && c.digits) {
        // One separator throughout: 1/15/19, 1-15-2019, 2019-01-15.
        if (seps[0] != seps[1] || seps[0] == ' ' || seps[0] == ',') return std::nullopt;
        // A four-digit first run means year first, as in 2019-01-15.
        if (a.text.size() == 4) {
            if (b.text.size() > 2 || c.text.size() > 2) return std::nullopt;
            return written(std::stoi(a.text), std::stoi(b.text), std::stoi(c.text));
        }
        // Month and day come first here, and the last run is the year (two or four digits).
        if (a.text.size() > 2 || b.text.size() > 2) return std::nullopt;
        const auto year = yearOf(c);
        if (!year) return std::nullopt;
        return written(*year, std::stoi(a.text), std::stoi(b.text));
    }
    // Jan 15, 2019 / January 15 2019 / 15 Jan 2019 / 15-Jan-2019.
    if (!a.digits && b.digits && c.digits && b.text.size() <= 2) {
        // "Jan 15, 2019": "jan" gives 1, the day is 15 and the year 2019, written as "1/15/2019".
        // Separators are not checked in the named-month forms.
        const int month = monthNamed(a.text);
        const auto year = yearOf(c);
        if (month == 0 || !year) return std::nullopt;
        return written(*year, month, std::stoi(b.text));
    }
    if (a.digits && !b.digits && c.digits && a.text.size() <= 2) {
        // Day first: "15 Jan 2019" gives the same "1/15/2019".
        const int month = monthNamed(b.text);
        const auto year = yearOf(c);
        if (month == 0 || !year) return std::nullopt;
        return written(*year, month, std::stoi(a.text));
    }
    return std::nullopt;
}

int DateKey(std::string_view typed) {
    const std::optional<std::string> text = ShortDateText(typed);
    if (!text) return 0;
    int month = 0, day = 0, year = 0;
    // Parses the m/d/yyyy text back: "1/15/2019" gives 2019 * 10000 + 1 * 100 + 15 = 20190115.
    if (std::sscanf(text->c_str(), "%d/%d/%d", &month, &day, &year) != 3) return 0;
    return year * 10000 + month * 100 + day;
}

const std::vector<lines::At>& DateLines() {
    // A function-local static, built once on the first call; C++ makes that first initialisation
    // thread-safe.
    static const std::vector<lines::At> dates = [] {
        namespace P1 = lines::Page1;
        std::vector<lines::At> out = {P1::DateOfDeath, P1::Line16Date, P1::Line18ConsentDate, P1::SignatureDate,
                                      P1::PreparerDate};
        for (int part = 1; part <= 3; ++part)
            for (const bool spouse : {false, true}) {
                const lines::GiftList page2 = lines::Page2Gifts(part, spouse);
                // Column E's line is its offset added to the line where the item's column A
                // begins.
                for (int i = 0; i < page2.items; ++i) out.push_back({page2.page, page2.a(i) + page2.e});
            }
        const lines::DsueList& c = lines::ScheduleCRows;
        for (int r = 0; r < c.items; ++r) out.push_back({c.page, c.a(r) + lines::DsueList::dateOfDeath});
        for (int part = 1; part <= 3; ++part)
            for (const bool spouse : {false, true}) {
                const lines::GiftList cont = lines::ContinuationGifts(part, spouse);
                for (int i = 0; i < cont.items; ++i) out.push_back({cont.page, cont.a(i) + cont.e});
            }
        return out;
    }();
    return dates;
}

bool IsDateLine(int page, int line) {
    const std::vector<lines::At>& dates = DateLines();
    // A linear search over the whole list on each call.
    return std::find(dates.begin(), dates.end(), lines::At{page, line}) != dates.end();
}

}  // namespace tessel

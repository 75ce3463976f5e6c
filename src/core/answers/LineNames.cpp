// The names of the lines in the form's words, and the places the command line
// accepts.
#include "answers/LineNames.h"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

#include "answers/Answers.h"
#include "answers/PageCatalogue.h"

namespace tessel {

namespace {

// The table of line words, written at build time by tessel19-pagegen from the
// page definitions (data/pages), where each line's words stand beside its
// caption: kLinePageHeads, the head of each page's line names, and kLineWords,
// the place and words of each named line, in page and line order.
struct LinePageHead {
    int page;
    const char* head;     // empty where the lines' places say it all
    bool numberedCopies;  // each copy adds ", page N" after the head
};
struct LineWordsEntry {
    int page;
    int line;
    const char* place;  // after the head
    const char* words;  // empty: the place alone names the line
};
#include "LineWords.inc"

const LinePageHead* pageHead(int page) {
    for (const LinePageHead& h : kLinePageHeads)
        if (h.page == page) return &h;
    return nullptr;
}

const LineWordsEntry* lineWords(int page, int line) {
    const auto* end = std::end(kLineWords);
    const auto* it = std::lower_bound(std::begin(kLineWords), end, std::pair{page, line},
                                      [](const LineWordsEntry& e, const std::pair<int, int>& at) {
                                          return std::pair{e.page, e.line} < at;
                                      });
    return it != end && it->page == page && it->line == line ? it : nullptr;
}

// The place of a named line on a copy of its page.
std::string placeOf(const LinePageHead& head, const LineWordsEntry& e, int copy) {
    std::string place = head.head;
    auto add = [&place](const std::string& part) {
        if (!place.empty()) place += ", ";
        place += part;
    };
    if (head.numberedCopies) add("page " + std::to_string(copy + 1));
    if (*e.place != '\0') add(e.place);
    return place;
}

// The name the page definitions give the line, or the empty text.
std::string definedName(const LineAddress& at) {
    const LinePageHead* head = pageHead(at.page);
    const LineWordsEntry* e = head ? lineWords(at.page, at.line) : nullptr;
    if (!e) return "";
    std::string name = placeOf(*head, *e, at.copy);
    if (*e->words != '\0') name.append(": ").append(e->words);
    return name;
}

// The line of the first copy of a page that stands at `place`, or -1.
int lineAt(int page, const std::string& place) {
    const LinePageHead* head = pageHead(page);
    if (!head) return -1;
    for (const LineWordsEntry& e : kLineWords)
        if (e.page == page && placeOf(*head, e, 0) == place) return e.line;
    return -1;
}

// The Late Return page's facts, kept in their copy of page 19: a view of the
// program's own, with no page definition (the form has no such page).
std::string lateReturnName(int line) {
    namespace LR = lines::LateReturn;
    switch (line) {
        case LR::FilingDate:
            return "Late return, date filed";
        case LR::PaymentDate:
            return "Late return, date paid";
        case LR::Extension:
            return "Late return, extension of time to file";
        default:
            break;
    }
    if (line >= LR::kFirstRate && line < LR::kFirstRate + LR::kRates)
        return "Late return, underpayment rate of quarter " + std::to_string(line - LR::kFirstRate + 1) +
               " after the last one the program knows";
    return "Late return";
}

bool readInt(std::string_view text, int& value) {
    if (text.empty() || text.size() > 6) return false;
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The form's names the command line reads, WORDS:REST, each for the line at
// a place of the line names; a REST of "#" is a number from `first` to `last`,
// which stands for the # of the place.
struct FormName {
    const char* words;
    const char* rest;
    int page;
    const char* place;
    int first = 0, last = 0;
};
const FormName kFormNames[] = {
    {"page1", "#", 1, "Form 709 page 1, Part 2, line #", 1, 20},
    {"page1", "donees", 1, "Form 709 page 1, Part 1, line 10"},
    {"parta4", "#", 3, "Schedule A, Part 4, line #", 1, 11},
    {"parta1", "total", 2, "Schedule A, Part 1, column H, total"},
    {"parta2", "total", 2, "Schedule A, Part 2, column H, total"},
    {"parta3", "total", 2, "Schedule A, Part 3, column H, total"},
    {"schedb", "1c", 3, "Schedule B, line 1, column C"},
    {"schedb", "1d", 3, "Schedule B, line 1, column D"},
    {"schedb", "1e", 3, "Schedule B, line 1, column E"},
    {"schedb", "2", 3, "Schedule B, line 2"},
    {"schedb", "3", 3, "Schedule B, line 3"},
    {"schedc", "#", 4, "Schedule C, line #", 1, 5},
    {"partd2", "#", 5, "Schedule D, Part 2, line #", 1, 8},
    {"partd", "total", 5, "Schedule D, Part 3, column H, total"},
    {"partd", "totalc", 5, "Schedule D, Part 3, column C, total"},
    {"worksheet", "total", 19, "Prior Gifts Worksheet, column N, total"},
};

bool formName(const std::string& words, const std::string& rest, LineAddress& at) {
    int n = 0;
    const bool number = readInt(rest, n);
    for (const FormName& f : kFormNames) {
        if (words != f.words) continue;
        std::string place = f.place;
        if (std::string_view(f.rest) == "#") {
            if (!number || n < f.first || n > f.last) continue;
            place.replace(place.find('#'), 1, std::to_string(n));
        } else if (rest != f.rest) {
            continue;
        }
        const int line = lineAt(f.page, place);
        if (line < 0) return false;
        at = {f.page, 0, line};
        return true;
    }
    return false;
}

}  // namespace

std::string PlaceName(int page, int copy) {
    const PageEntry& e = PageEntryOf(page);
    std::string place = e.place;
    if (e.owner == PageOwner::Spouse) place += " (spouse\xE2\x80\x99s gifts)";
    if (e.screenCopies > 1) place += ", page " + std::to_string(copy + 1);
    return place;
}

std::string GroupedAmount(std::string_view text) {
    size_t digits = text.size();
    const size_t point = text.find('.');
    if (point != std::string_view::npos) digits = point;
    const size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
    if (digits <= first) return std::string(text);
    for (size_t i = 0; i < text.size(); ++i)
        if (i >= first && i != point && (text[i] < '0' || text[i] > '9')) return std::string(text);
    std::string out(text.substr(0, first));
    for (size_t i = first; i < digits; ++i) {
        if (i > first && (digits - i) % 3 == 0) out.push_back(',');
        out.push_back(text[i]);
    }
    return out.append(text.substr(digits));
}

std::string ShownText(const LineAddress& at, std::string_view text) {
    static constexpr lines::At kBareAmounts[] = {lines::Page1::Part2Line4, lines::Page1::Part2Line5,
                                                 lines::Page1::Part2Line12, lines::Page4::ScheduleCLine5};
    for (const lines::At bare : kBareAmounts)
        if (at.copy == 0 && bare == lines::At{at.page, at.line}) return GroupedAmount(text);
    return std::string(text);
}

std::string AddressText(const LineAddress& at) {
    std::string out = "P" + std::to_string(at.page);
    if (at.copy != 0) out += "[" + std::to_string(at.copy) + "]";
    return out + ":" + std::to_string(at.line);
}

std::string LineName(const LineAddress& at) {
    // Copies 1 to 23 of page 19 keep the donee worksheet's facts, copy 24
    // the late return's.
    if (at.page == lines::Page19::kPage && at.copy >= 1 && at.copy <= 23)
        return "Donee worksheet, line " + std::to_string((at.copy - 1) * 401 + at.line);
    if (at.page == lines::LateReturn::kPage && at.copy == lines::LateReturn::kCopy)
        return lateReturnName(at.line);
    std::string name = definedName(at);
    if (!name.empty()) return name;
    if (at.page < 0 || at.page >= kPageCount) return {};
    return PlaceName(at.page, at.copy);
}

std::string LinePlace(const LineAddress& at) {
    std::string name = LineName(at);
    const size_t words = name.find(": ");
    if (words != std::string::npos) name.resize(words);
    return name;
}
std::string_view LineNameOf(const LineAddress& at) {
    if (!TAnswer::ValidAddress(at.page, at.copy, at.line)) return {};
    static std::mutex guard;
    // Elements of an unordered map stay where they are when it grows.
    static std::unordered_map<int, std::string> names;
    const int key = (at.page * kMaxCopies + at.copy) * 512 + at.line;
    const std::lock_guard lock(guard);
    auto it = names.find(key);
    if (it == names.end()) it = names.emplace(key, LineName(at)).first;
    return it->second;
}

bool ParseLineName(std::string_view text, LineAddress& at) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) return false;
    std::string head = lower(text.substr(0, colon));
    // The address notation's P is optional: earlier versions printed 1:27.
    if (head.size() > 1 && head[0] == 'p' && head[1] >= '0' && head[1] <= '9') head.erase(0, 1);
    const std::string rest = lower(text.substr(colon + 1));
    if (formName(head, rest, at)) return true;
    int page = 0, copy = 0, line = 0;
    const size_t bracket = head.find('[');
    if (bracket == std::string::npos) {
        if (!readInt(head, page)) return false;
    } else {
        if (head.back() != ']' || !readInt(std::string_view(head).substr(0, bracket), page) ||
            !readInt(std::string_view(head).substr(bracket + 1, head.size() - bracket - 2), copy))
            return false;
    }
    if (!readInt(rest, line)) return false;
    if (!TAnswer::ValidAddress(page, copy, line)) return false;
    at = {page, copy, line};
    return true;
}

const std::vector<LineNameHelp>& LineArgumentNames() {
    static const std::vector<LineNameHelp> names = {
        {"P<page>:<line>, P<page>[<copy>]:<line>",
         "a line by its address, as check and summary print it (P1:27, P3:78, P8[2]:12)"},
        {"page1:N", "Form 709 page 1, Part 2 (Tax Computation), line N (1 to 20)"},
        {"page1:donees", "Form 709 page 1, Part 1, line 10 (number of donees)"},
        {"parta1:total, parta2:total, parta3:total", "Schedule A, total of column H of Part 1, 2 or 3"},
        {"parta4:N", "Schedule A, Part 4, line N (1 to 11)"},
        {"schedb:1c, schedb:1d, schedb:1e, schedb:2, schedb:3",
         "Schedule B, line 1 (columns C, D, E), 2 or 3"},
        {"schedc:N", "Schedule C, line N (1 to 5)"},
        {"partd2:N", "Schedule D, Part 2, line N (1 to 8)"},
        {"partd:total, partd:totalc", "Schedule D, Part 3, total of column H or of column C"},
        {"worksheet:total", "Prior Gifts Worksheet, total of column N"},
    };
    return names;
}

}  // namespace tessel

#include "app/PageRules.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "answers/Dates.h"
#include "answers/LineNames.h"
#include "answers/Misc.h"
#include "app/Document.h"
#include "explain/Explain.h"

namespace tessel::app {

bool IsZeroBlankPage(int page) {
    return (page >= 2 && page <= 16) || page == 18 || page == 19;
}

namespace {

// The nearest line below `line` whose remainder by `rowLength` is `keyRemainder`.
int nearestBelow(int line, int rowLength, int keyRemainder) {
    int key = line - 1;
    while (key >= 0 && key % rowLength != keyRemainder) --key;
    return key;  // -1 when the row would start before line 0
}

bool isBlank(std::string_view text) {
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

bool isAnyOf(int value, std::initializer_list<int> set) {
    return std::find(set.begin(), set.end(), value) != set.end();
}

}  // namespace

int KeyLine(int page, int line) {
    if (line < 0) return -1;
    switch (page) {
        case 3:
            if (line >= 4 && line <= 61 && (line - 4) % 5 <= 2) return 5 * ((line - 4) / 5) + 2;
            return -1;
        case 4:
            if (line >= 1 && line <= 47 && line % 4 != 0) return 4 * (line / 4);
            return -1;
        case 5:
            if ((line >= 59 && line <= 136 && line % 7 == 3) || (line >= 64 && line <= 141 && line % 7 == 1))
                return nearestBelow(line, 7, 2);
            return -1;
        case 12:
            return isAnyOf(line % 5, {4, 0, 1}) ? nearestBelow(line, 5, 2) : -1;
        case 13:
        case 14:
            return isAnyOf(line % 4, {3, 0, 1}) ? nearestBelow(line, 4, 2) : -1;
        case 15:
        case 16:
            return isAnyOf(line % 7, {3, 1}) ? nearestBelow(line, 7, 2) : -1;
        default:
            return -1;
    }
}

std::optional<std::string> ShowEditText(const TAnswer& store, int page, int copy, int tag) {
    const int kind = FieldKind(tag);
    const int line = FieldLine(tag);
    if (kind < 1 || kind > 6) return std::nullopt;
    const std::string& answer = store.Text(page, copy, line);
    if (kind == 1 || kind == 5) return answer;
    // An entry that is no number shows as it was typed; its field is marked
    // (EntryProblem) rather than the text reported at every showing.
    if (!ReadsAsNumber(answer)) return answer;

    bool blank = IsZeroBlankPage(page);
    if (kind == 4) {
        const int key = KeyLine(page, line);
        if (key >= 0 && !store.Text(page, copy, key).empty()) blank = false;
    }
    const double z = Str2Float_2(answer);
    if (z == 0 && blank) return std::string();
    switch (kind) {
        case 2:
            return TrimLeading(FormatNumber("%12.2n", Str2Float_2(answer)));
        case 3:
            return TrimLeading(FormatNumber("%5.2f", Str2Float_P(answer) * 100)) + "%";
        case 4:
            return TrimLeading(FormatNumber("%12.0n", Str2Float_0(answer)));
        default:  // 6
            return TrimLeading(FormatNumber("%6.0n", Str2Float_0(answer)));
    }
}

std::optional<std::string> ReformatOnExit(int kind, const std::string& typed) {
    // Blanks alone are no entry, as an empty field; text that is no number
    // stays as typed (its field is marked).
    const std::string text = isBlank(typed) ? std::string() : typed;
    if (kind >= 2 && kind <= 5 && !ReadsAsNumber(text)) return std::nullopt;
    switch (kind) {
        case 2:
            return TrimLeading(FormatNumber("%12.2n", Str2Float_2(text)));
        case 3:
            return TrimLeading(FormatNumber("%5.2f", Str2Float_P(text))) + "%";
        case 4:
            return TrimLeading(FormatNumber("%12.0n", Str2Float_0(text)));
        case 5:
            return TrimLeading(FormatNumber("%4.0n", Str2Float_0(text)));
        default:
            return std::nullopt;
    }
}

std::optional<std::string> StoreEditText(int kind, const std::string& text) {
    switch (kind) {
        case 1:
        case 2:
        case 4:
        case 5:
            return text;
        case 3: {
            // Showing and reformatting end the text with '%'. A text stored
            // before the field was left has none; its last digit is kept.
            std::string_view number = text;
            if (!number.empty() && number.back() == '%') number.remove_suffix(1);
            // Kept as typed, as an amount that is no number is.
            if (!ReadsAsNumber(number)) return text;
            return FloatToGeneral(Str2Float_P(number) / 100);
        }
        default:
            return std::nullopt;
    }
}

const std::vector<int>& PageOrder() {
    static const std::vector<int> order = [] {
        std::vector<int> tags;
        for (const PageEntry& e : PageCatalogue())
            if (e.stepped)
                for (int copy = 0; copy < e.screenCopies; ++copy) tags.push_back(PageCopyTag(e.page, copy));
        return tags;
    }();
    return order;
}

namespace {

// The place of a page copy in the order; -1 when it has none.
int orderIndex(int page, int copy) {
    if (page >= 12 && page <= 16) copy = 0;
    // Copies the tree does not reach stand with the last one it does.
    if (page >= 6 && page <= 11 && copy > 3) copy = 3;
    const auto& order = PageOrder();
    const auto it = std::find(order.begin(), order.end(), PageCopyTag(page, copy));
    return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

}  // namespace

int NextPageTag(int page, int copy) {
    const int i = orderIndex(page, copy);
    const auto& order = PageOrder();
    return i >= 0 && i + 1 < static_cast<int>(order.size()) ? order[i + 1] : -1;
}

int PriorPageTag(int page, int copy) {
    const int i = orderIndex(page, copy);
    return i > 0 ? PageOrder()[i - 1] : -1;
}

ScreenFit ScreenWidthRule(double screenWidth) {
    const double w = std::round(screenWidth);
    ScreenFit f;
    if (w < 1024) {
        f.windowWidth = 800;
        f.magnification = 0.9;
        f.tooNarrow = true;
    } else if (w < 1152) {
        f = {0, 0.7, 1024, 1.0, false};
    } else if (w < 1176) {
        f = {116, 0.7, 1100, 1.0, false};
    } else if (w < 1280) {
        f = {140, 0.7, 1100, 1.0, false};
    } else if (w < 1366) {
        f = {244, 0.7, 1280, 1.0, false};
    } else if (w < 1400) {
        f = {330, 1.0, 1366, 1.0, false};
    } else if (w < 1920) {
        f = {376, 1.0, 1400, 1.0, false};
    } else if (w < 10000) {
        f = {400, 1.0, 1435, 1.0, false};
    }  // 10000 and above: the defaults, magnification kept
    return f;
}

std::string FileNamePart(const std::string& path) {
    // Windows also takes '/' and the drive's ':' as delimiters.
    const std::string_view delimiters =
        PathDelimiter == '\\' ? std::string_view("\\/:") : std::string_view("/");
    const auto cut = path.find_last_of(delimiters);
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string FieldAccessibleName(int page, int copy, int line, std::string_view words) {
    std::string place = LinePlace(LineAddress{page, copy, line});
    // Page 1 is the form itself; its Parts need no page before them.
    constexpr std::string_view kPage1 = "Form 709 page 1";
    if (page == 1 && place.rfind(kPage1, 0) == 0)
        place.erase(0, std::min(place.size(), kPage1.size() + (place.size() > kPage1.size() ? 2 : 0)));
    std::string name = place;
    if (!words.empty()) name += (name.empty() ? "" : ", ") + std::string(words);
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

std::optional<std::string> EntryProblem(int page, int copy, int tag, std::string_view text) {
    if (isBlank(text)) return std::nullopt;
    const int kind = FieldKind(tag);
    const int line = FieldLine(tag);
    const char* what = nullptr;
    if (kind >= 2 && kind <= 6 && !ReadsAsNumber(text))
        what = kind == 5 || kind == 6 ? "is not a number; it counts as 0" : "is not an amount; it counts as 0";
    else if (kind == 1 && IsDateLine(page, line) && !ShortDateText(text) && !SaysVarious(text))
        what = "is not a date; it prints as typed";
    if (!what) return std::nullopt;
    // What a message quotes of a long entry, never cut inside a character.
    constexpr size_t kQuoted = 60;
    std::string quoted(text.substr(0, kQuoted));
    while (quoted.size() < text.size() && !quoted.empty() &&
           (static_cast<unsigned char>(text[quoted.size()]) & 0xC0) == 0x80)
        quoted.pop_back();
    if (quoted.size() < text.size()) quoted += "\u2026";
    return LinePlace(LineAddress{page, copy, line}) + ": '" + quoted + "' " + what;
}

std::string LineWords(int page, int copy, int line) {
    return LineName(LineAddress{page, copy, line});
}

std::string WindowCaption(const std::string& currentFile, int page, const std::string& mark) {
    const std::string title = PageTitle(page);
    // A return without a file reads like one started from the default file.
    const std::string name = FileNamePart(currentFile);
    return "Tessel_19: " + (name.empty() ? std::string(kUntitledFile) : name) + mark + " - " + title;
}


}  // namespace tessel::app

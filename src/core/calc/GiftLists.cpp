/*
 * Builds, once, the fixed set of Schedule A gift lists and names a gift's place for the preparer.
 * makeLists adds page 2's list for each Part and person as copy 0, then every continuation copy,
 * and ScheduleALists keeps the result in a function-local static. ScheduleAItemName takes a list
 * and row from that set and reads the row's item number from its column a.
 */
#include "calc/GiftLists.h"

#include "answers/Misc.h"

namespace tessel {

namespace {

std::vector<ScheduleAList> makeLists() {
    std::vector<ScheduleAList> lists;
    const auto add = [&lists](const lines::GiftList& layout, int copy, int part, bool spouse) {
        lists.push_back({layout, copy, part, spouse, layout.page, layout.items});
    };
    // All six page 2 lists come first, Parts 1 to 3, the filer before the spouse. The continuation
    // copies follow, grouped by Part, then person, then copy.
    for (int part = 1; part <= 3; ++part)
        for (const bool spouse : {false, true}) add(lines::Page2Gifts(part, spouse), 0, part, spouse);
    for (int part = 1; part <= 3; ++part)
        for (const bool spouse : {false, true})
            for (int copy = 0; copy < lines::Continuation::kScheduleACopies; ++copy)
                add(lines::ContinuationGifts(part, spouse), copy, part, spouse);
    return lists;
}

bool blank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// TrimTrailing(TrimLeading(text)), as a view of the text.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

}  // namespace

const std::vector<ScheduleAList>& ScheduleALists() {
    // Built on the first call, which C++ makes thread-safe; every later call returns the same
    // vector.
    static const std::vector<ScheduleAList> lists = makeLists();
    return lists;
}

std::string ScheduleAItemName(const ScheduleAList& list, int row, const TAnswer& s) {
    // Made for every gift of a return each time its gifts are listed: one
    // buffer, appended to.
    std::string where;
    where.reserve(96);
    where.append("Schedule A, Part ").append(std::to_string(list.part));
    if (list.spouse) where.append(" (spouse\xE2\x80\x99s gifts)");
    // Only continuation lists give a page and row; a page 2 gift is named by its item alone.
    if (list.page != 2)
        where.append(", continuation page ")
            .append(std::to_string(list.copy + 1))
            .append(", row ")
            .append(std::to_string(row + 1));
    const AnswerText number = s.Text(list.page, list.copy, list.a(row));
    // A blank item number on page 2 falls back to the row, so row 2 reads "item 3". On a
    // continuation page the item part is left out.
    if (!blank(number))
        where.append(", item ").append(trimmed(number));
    else if (list.page == 2)
        where.append(", item ").append(std::to_string(row + 1));
    return where;
}

}  // namespace tessel

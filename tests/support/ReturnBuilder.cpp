/*
 * Records answers as (page, copy, line, text) entries and writes them into a TAnswer only when
 * fill is called. The gift calls find the next free Schedule A item by counting earlier gifts with
 * the same list key. Each gift remembers its item in gifts_, so a following split() or item() adds
 * its entry to that gift's row.
 */
#include "ReturnBuilder.h"

#include <stdexcept>
#include <utility>

#include "calc/Calc.h"

namespace tessel::test {

namespace P1 = lines::Page1;

ReturnBuilder& ReturnBuilder::donor(std::string firstName, std::string lastName, std::string ssn) {
    set(P1::DonorFirstName, std::move(firstName));
    set(P1::DonorLastName, std::move(lastName));
    // An empty SSN leaves the SSN line untouched rather than writing an empty text over it.
    if (!ssn.empty()) set(P1::DonorSsn, std::move(ssn));
    return *this;
}

ReturnBuilder& ReturnBuilder::address(std::string street, std::string cityStateZip) {
    set(P1::DonorAddress, std::move(street));
    return set(P1::CityStateZip, std::move(cityStateZip));
}

ReturnBuilder& ReturnBuilder::answeredNo() {
    set(P1::Line11aNo, "X");
    set(P1::Line12ConsentNo, "X");
    return set(P1::Line19No, "X");
}

ReturnBuilder& ReturnBuilder::consent(std::string spouseName, std::string spouseSsn) {
    set(P1::Line12ConsentYes, "X");
    set(P1::Line12ConsentNo, "");
    set(P1::SpouseName, std::move(spouseName));
    return set(P1::SpouseSsn, std::move(spouseSsn));
}

ReturnBuilder::Item ReturnBuilder::nextItem(int part, Giver giver) const {
    if (part < Part1 || part > Part3) throw std::invalid_argument("no Schedule A, Part " + std::to_string(part));
    // Each part and giver pair gets a key of its own, with Donor as 0 and Spouse as 1: Part 1
    // donor is 2, Part 1 spouse 3, Part 3 spouse 7.
    const int key = part * 2 + giver;
    int used = 0;
    for (const auto& g : gifts_)
        if (g.second == key) ++used;
    const lines::GiftList page2 = lines::Page2Gifts(part, giver == Spouse);
    // Worked case: with page2.items 4 and cont.items 10, the 15th gift of a list has used 14. That
    // is 10 after page 2, so it lands on continuation copy 1, row 0.
    if (used < page2.items) return {page2, 0, used};
    used -= page2.items;
    const lines::GiftList cont = lines::ContinuationGifts(part, giver == Spouse);
    if (used >= cont.items * lines::Continuation::kScheduleACopies)
        throw std::length_error("no free item left on Schedule A, Part " + std::to_string(part));
    return {cont, used / cont.items, used % cont.items};
}

ReturnBuilder& ReturnBuilder::gift(int part, Giver giver, std::string description, double value, std::string date) {
    const Item item = nextItem(part, giver);
    // Recorded before the entries so that the next nextItem call counts this item as taken, and
    // split() or item() can find it.
    gifts_.emplace_back(item, part * 2 + giver);
    const int page = item.list.page;
    entries_.push_back({page, item.copy, item.list.B(item.row), std::move(description)});
    // The date's line is the row's column A line shifted by the list's offset e.
    if (!date.empty()) entries_.push_back({page, item.copy, item.list.a(item.row) + item.list.e, std::move(date)});
    entries_.push_back({page, item.copy, item.list.F(item.row), WholeAmountText(value)});
    return *this;
}

ReturnBuilder& ReturnBuilder::split() {
    // Both split() and item() act on the most recent gift, whichever part and giver it went to.
    if (gifts_.empty()) throw std::logic_error("split() needs a gift before it");
    const Item& item = gifts_.back().first;
    entries_.push_back({item.list.page, item.copy, item.list.mark(item.row), "X"});
    return *this;
}

ReturnBuilder& ReturnBuilder::item(std::string number) {
    if (gifts_.empty()) throw std::logic_error("item() needs a gift before it");
    const Item& item = gifts_.back().first;
    entries_.push_back({item.list.page, item.copy, item.list.a(item.row), std::move(number)});
    return *this;
}

ReturnBuilder& ReturnBuilder::set(lines::At at, std::string text, int copy) {
    entries_.push_back({at.page, copy, at.line, std::move(text)});
    return *this;
}

ReturnBuilder& ReturnBuilder::filed(std::string date) {
    namespace L = lines::LateReturn;
    entries_.push_back({L::kPage, L::kCopy, L::Mark, L::kMark});
    entries_.push_back({L::kPage, L::kCopy, L::FilingDate, std::move(date)});
    return *this;
}

// Entries go to the store in the order they were added, so when a line is set twice both SetText
// calls happen, the later one last.
void ReturnBuilder::fill(TAnswer& store) const {
    for (const Entry& e : entries_) store.SetText(e.page, e.copy, e.line, e.text);
}

}  // namespace tessel::test

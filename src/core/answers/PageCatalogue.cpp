#include "answers/PageCatalogue.h"

#include <stdexcept>

namespace tessel {

namespace {

// The entry whose tree and menu item stands for a page copy, or none. A page
// shown with one copy has one item for all its copies (the others are reached
// only by the computation and printing); a page with several has one per copy
// reached.
const PageEntry* screenEntry(int page, int copy) {
    if (page < 0 || page >= kShownPageCount || copy < 0) return nullptr;
    const PageEntry& e = kPageCatalogue[static_cast<size_t>(page)];
    return copy < e.screenCopies || e.screenCopies == 1 ? &e : nullptr;
}

// A caption or name of a page copy's item: a page with several copies adds
// the copy's number after `separator`.
std::string itemText(int page, int copy, const char* PageEntry::*text, const char* separator) {
    const PageEntry* e = screenEntry(page, copy);
    if (!e) return {};
    return e->screenCopies > 1 ? e->*text + (separator + std::to_string(copy + 1)) : std::string(e->*text);
}

}  // namespace

const std::array<PageEntry, kShownPageCount>& PageCatalogue() {
    return kPageCatalogue;
}

const PageEntry& PageEntryOf(int page) {
    if (page < 0 || page >= kShownPageCount) throw std::out_of_range("no page " + std::to_string(page));
    return kPageCatalogue[static_cast<size_t>(page)];
}

std::string PageTitle(int page) {
    return page >= 0 && page < kShownPageCount ? kPageCatalogue[static_cast<size_t>(page)].title : "";
}

std::string TreeCaption(int page, int copy) {
    return itemText(page, copy, &PageEntry::treeCaption, " ");
}

std::string TreeItemName(int page, int copy) {
    return itemText(page, copy, &PageEntry::treeName, "_");
}

std::string MenuCaption(int page, int copy) {
    return itemText(page, copy, &PageEntry::menuCaption, " &");
}

std::string MenuItemName(int page, int copy) {
    return itemText(page, copy, &PageEntry::menuName, "_");
}

}  // namespace tessel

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

}  // namespace

std::string PageCopyItemText(int page, int copy, const std::string& text, const char* separator) {
    const PageEntry* e = screenEntry(page, copy);
    if (!e) return {};
    return e->screenCopies > 1 ? text + separator + std::to_string(copy + 1) : text;
}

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
    return page >= 0 && page < kShownPageCount
               ? PageCopyItemText(page, copy, kPageCatalogue[static_cast<size_t>(page)].treeCaption, " ")
               : std::string();
}

std::string MenuCaption(int page, int copy) {
    return page >= 0 && page < kShownPageCount
               ? PageCopyItemText(page, copy, kPageCatalogue[static_cast<size_t>(page)].menuCaption, " &")
               : std::string();
}

}  // namespace tessel

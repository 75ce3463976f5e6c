/*
 * Gives the names of a page copy's tree item, menu item and print check box, each from that page's
 * row of kPageWidgetNames; a page outside 0 to kShownPageCount - 1, or an empty entry, gives an
 * empty name.
 */
#include "app/PageWidgets.h"

namespace tessel::app {

namespace {

// `name` picks the row's column, so the three lookups share this range check and empty-entry rule.
std::string nameOf(int page, int copy, const char* PageWidgetNames::*name) {
    if (page < 0 || page >= kShownPageCount) return {};
    const char* text = kPageWidgetNames[static_cast<size_t>(page)].*name;
    return *text ? PageCopyItemText(page, copy, text, "_") : std::string();
}

}  // namespace

std::string TreeItemName(int page, int copy) {
    return nameOf(page, copy, &PageWidgetNames::tree);
}

std::string MenuItemName(int page, int copy) {
    return nameOf(page, copy, &PageWidgetNames::menu);
}

std::string PrintBoxName(int page, int copy) {
    // Only the copies the print selection offers have a check box.
    if (page < 0 || page >= kShownPageCount || copy >= PageEntryOf(page).screenCopies) return {};
    return nameOf(page, copy, &PageWidgetNames::printBox);
}

}  // namespace tessel::app

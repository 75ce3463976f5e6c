// The catalogue of pages: one entry per page of the store, with every name
// the program gives it (the window caption, the navigation tree, the Display
// menu, the review's and statements' place names), the copies the user can
// reach, and where Next and Prior step. The tree, the menu, the window
// caption and the review all read it; adding a page means one entry here
// plus its page definition.
#pragma once

#include <array>
#include <string>

#include "answers/Answers.h"

namespace tessel {

// A page copy's Tag, as the tree items, the Display menu items and internal
// page changes carry it: page * 100 + copy.
inline constexpr int kPageTagFactor = 100;
constexpr int PageCopyTag(int page, int copy) {
    return page * kPageTagFactor + copy;
}
constexpr int TagPage(int tag) {
    return tag / kPageTagFactor;
}
constexpr int TagCopy(int tag) {
    return tag % kPageTagFactor;
}

// A field's Tag in a page layout: kind * 1000 + line for an edit field; the
// line itself for labels, multi-line fields and check boxes, and line + 1000
// for the check boxes whose caption shows "EST" when ticked.
inline constexpr int kFieldTagFactor = 1000;
constexpr int FieldKind(int tag) {
    return tag / kFieldTagFactor;
}
constexpr int FieldLine(int tag) {
    return tag % kFieldTagFactor;
}
constexpr int CheckBoxLine(int tag) {
    return tag < kFieldTagFactor ? tag : tag - kFieldTagFactor;
}

// Whose gifts a page lists, where a page has a donor's and a spouse's kind.
enum class PageOwner { Return, Donor, Spouse };

struct PageEntry {
    int page = 0;
    // The window caption's title of the page.
    const char* title = "";
    // The copies the tree and the Display menu reach: Tags page * 100 to
    // page * 100 + screenCopies - 1. None for the pages never shown.
    int screenCopies = 0;
    // Next and Prior step through the page (in page order).
    bool stepped = false;
    PageOwner owner = PageOwner::Return;
    // The tree item's caption and object name; a page with several copies
    // has one item per copy, "Continuation Page N" and name + "_N".
    const char* treeCaption = "";
    const char* treeName = "";
    // The Display menu item's caption (with its key after '&') and object
    // name; copies as in the tree, "Page &N" and name + "_N".
    const char* menuCaption = "";
    const char* menuName = "";
    // The page as the review and statements name it; a page with several
    // copies adds ", page N".
    const char* place = "";
};

// Every page of the store, in page order.
const std::array<PageEntry, kPageCount>& PageCatalogue();
// The entry of a page; throws std::out_of_range for a page outside the store.
const PageEntry& PageEntryOf(int page);

// The window caption's title of a page ("" outside the store).
std::string PageTitle(int page);

// The tree item's and the Display menu item's caption and object name of a
// page copy; empty when the page copy has none. Every copy of a page shown
// with one copy stands at that copy's item.
std::string TreeCaption(int page, int copy);
std::string TreeItemName(int page, int copy);
std::string MenuCaption(int page, int copy);
std::string MenuItemName(int page, int copy);

// The page copy as the preparer knows it, e.g. "Schedule A, Part 2
// continuation (spouse’s gifts), page 3" or "Form 709 page 1".
std::string PlaceName(int page, int copy);

}  // namespace tessel

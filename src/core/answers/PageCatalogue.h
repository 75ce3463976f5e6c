// The catalogue of pages: one entry per page of the store, with every name
// the program gives it in words (the window caption, the captions of the
// navigation tree and the Display menu, the review's and statements' place
// names), the copies the user can reach, where Next and Prior step, and where
// the page goes in a print job. The tree, the menu, the window caption and
// the review all read it; adding a page means one entry here, the names of
// its controls in the window (app/PageWidgets.h) and its page definition.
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
    // The tree item's caption; a page with several copies has one item per
    // copy, "Continuation Page N". (The window's names of its controls are
    // the window's own: app/PageWidgets.h.)
    const char* treeCaption = "";
    // The Display menu item's caption (with its key after '&'); copies as in
    // the tree, "Page &N".
    const char* menuCaption = "";
    // The page as the review and statements name it; a page with several
    // copies adds ", page N".
    const char* place = "";
    // The page's place in a print job: the pages print by increasing
    // printOrder, each with the copies the tree reaches in copy order; 0 for
    // a page never printed. Numbered in tens, so that a new page can go
    // between two.
    int printOrder = 0;
    // The page has a layout (PSF) of the form's fields; a page without one
    // (the attachments) is a view of the window's own.
    bool laidOut = true;
};

// Pages the window shows beside the store's: views of the program's own over
// answers kept in copies of page 19 that the form never uses (the donees and
// their facts in copies 1 to 23, the late filing in copy 24). They have no
// store lists of their own and are never printed as form pages.
inline constexpr int kDoneeWorksheetPage = 20;
inline constexpr int kLateReturnPage = 21;
inline constexpr int kShownPageCount = 22;

// Every page of the store, in page order, then the views above. Pages 0 and 18 are kept in the
// store and the client file but never shown or printed; page 17 (with page
// 18, which holds its texts) keeps the attachments, which the window shows
// on a page of its own and which print as statements.
inline constexpr std::array<PageEntry, kShownPageCount> kPageCatalogue = [] {
    constexpr PageOwner R = PageOwner::Return;
    constexpr PageOwner D = PageOwner::Donor;
    constexpr PageOwner S = PageOwner::Spouse;
    return std::array<PageEntry, kShownPageCount>{{
        {0, "Unused Window", 0, false, R, "", "", "Unused Window"},
        {1, "Form 709 Page 1", 1, true, R, "Page 1", "Page &1", "Form 709 page 1",
         10},
        {2, "Form 709 Schedule A", 1, true, R, "Page 2", "Page &2", "Schedule A",
         20},
        {3, "Form 709 Schedules A & B", 1, true, R, "Page 3", "Page &3",
         "Schedule A, Part 4 and Schedule B", 90},
        {4, "Form 709 Schedule C", 1, true, R, "Page 4", "Page &4",
         "Schedule C and Schedule D, Part 1", 120},
        {5, "Form 709 Schedule D", 1, true, R, "Page 5", "Page &5",
         "Schedule D, Parts 2 and 3", 150},
        {6, "Sched A, Part 1 Continuation", 4, true, D, "Continuation Page", "Page", "Schedule A, Part 1 continuation", 30},
        {7, "Sched A, Part 1 Cont - Split", 4, true, S, "Continuation Page", "Page", "Schedule A, Part 1 continuation", 40},
        {8, "Sched A, Part 2 Continuation", 4, true, D, "Continuation Page", "Page", "Schedule A, Part 2 continuation", 50},
        {9, "Sched A, Part 2 Cont - Split", 4, true, S, "Continuation Page", "Page", "Schedule A, Part 2 continuation", 60},
        {10, "Sched A, Part 3 Continuation", 4, true, D, "Continuation Page", "Page", "Schedule A, Part 3 continuation", 70},
        {11, "Sched A, Part 3 Cont - Split", 4, true, S, "Continuation Page", "Page", "Schedule A, Part 3 continuation", 80},
        {12, "Sched B Continuation", 1, true, R, "Schedule B Continuation Page",
         "Schedule B &Continuation Page", "Schedule B continuation", 100},
        {13, "Sched D, Part 1 Continuation", 1, true, D, "Gifts By Donor (Continuation)",
         "Gifts By &Donor", "Schedule D, Part 1 continuation", 130},
        {14, "Sched D, Part 1 Cont - Split", 1, true, S, "Gifts By Spouse (Continuation)",
         "Gifts By &Spouse", "Schedule D, Part 1 continuation", 140},
        {15, "Sched D, Part 3 Continuation", 1, true, D, "Gifts By Donor (Continuation)",
         "Gifts By &Donor", "Schedule D, Part 3 continuation", 160},
        {16, "Sched D, Part 3 Cont - Split", 1, true, S, "Gifts By Spouse (Continuation)",
         "Gifts By &Spouse", "Schedule D, Part 3 continuation", 170},
        {17, "Attachments", 1, false, R, "Attachments", "A&ttachments",
         "Attachments", 0, false},
        {18, "Prior Gifts Worksheet", 0, false, R, "", "", "Prior Gifts Worksheet"},
        {19, "Prior Gifts Worksheet", 1, false, R, "Prior Gifts Worksheet",
         "Prior Gifts &Worksheet", "Prior Gifts Worksheet", 110},
        {20, "Donee Worksheet", 1, false, R, "Donee Worksheet", "Do&nee Worksheet", "Donee worksheet", 0, false},
        {21, "Late Return", 1, false, R, "Late Return", "&Late Return",
         "Late return", 0, false},
    }};
}();

// The page copies a print job can take: every copy the tree reaches of every
// page printed.
constexpr int PrintedCopyCount() {
    int count = 0;
    for (const PageEntry& e : kPageCatalogue)
        if (e.printOrder > 0) count += e.screenCopies;
    return count;
}

// Every page the window can show, in page order (kPageCatalogue).
const std::array<PageEntry, kShownPageCount>& PageCatalogue();
// Whether a page is one of the store's (0 to 19), not a view of the window's.
constexpr bool IsStorePage(int page) {
    return page >= 0 && page < kPageCount;
}
// The entry of a page; throws std::out_of_range for a page the window cannot show.
const PageEntry& PageEntryOf(int page);

// The window caption's title of a page ("" for no page).
std::string PageTitle(int page);

// The text of a page copy's item (in the tree, the Display menu, the print
// selection) made from the page's `text`: a page with several copies adds the
// copy's number after `separator`; empty when the page copy has no item.
// Every copy of a page shown with one copy stands at that copy's item.
std::string PageCopyItemText(int page, int copy, const std::string& text, const char* separator);

// The tree item's and the Display menu item's caption of a page copy.
std::string TreeCaption(int page, int copy);
std::string MenuCaption(int page, int copy);

}  // namespace tessel

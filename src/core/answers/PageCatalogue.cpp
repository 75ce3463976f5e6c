#include "answers/PageCatalogue.h"

#include <stdexcept>

namespace tessel {

namespace {

constexpr PageOwner R = PageOwner::Return;
constexpr PageOwner D = PageOwner::Donor;
constexpr PageOwner S = PageOwner::Spouse;

// Every page, in page order. Pages 0, 17 and 18 are kept in the store and the
// client file but never shown.
constexpr std::array<PageEntry, kPageCount> kPages = {{
    {0, "Unused Window", 0, false, R, "", "", "", "", "Unused Window"},
    {1, "Form 709 Page 1", 1, true, R, "Page 1", "tvwPage1", "Page &1", "mnuDspPage1", "Form 709 page 1"},
    {2, "Form 709 Schedule A", 1, true, R, "Page 2", "tvwPage2", "Page &2", "mnuDspPage2", "Schedule A"},
    {3, "Form 709 Schedules A & B", 1, true, R, "Page 3", "tvwPage3", "Page &3", "mnuDspPage3",
     "Schedule A, Part 4 and Schedule B"},
    {4, "Form 709 Schedule C", 1, true, R, "Page 4", "tvwPage4", "Page &4", "mnuDspPage4",
     "Schedule C and Schedule D, Part 1"},
    {5, "Form 709 Schedule D", 1, true, R, "Page 5", "tvwPage5", "Page &5", "mnuDspPage5",
     "Schedule D, Parts 2 and 3"},
    {6, "Sched A, Part 1 Continuation", 4, true, D, "Continuation Page", "tvwScheduleA_1_Donor", "Page",
     "mnuDspScheduleA_1_Donor", "Schedule A, Part 1 continuation"},
    {7, "Sched A, Part 1 Cont - Split", 4, true, S, "Continuation Page", "tvwScheduleA_1_Spouse", "Page",
     "mnuDspScheduleA_1_Spouse", "Schedule A, Part 1 continuation"},
    {8, "Sched A, Part 2 Continuation", 4, true, D, "Continuation Page", "tvwScheduleA_2_Donor", "Page",
     "mnuDspScheduleA_2_Donor", "Schedule A, Part 2 continuation"},
    {9, "Sched A, Part 2 Cont - Split", 4, true, S, "Continuation Page", "tvwScheduleA_2_Spouse", "Page",
     "mnuDspScheduleA_2_Spouse", "Schedule A, Part 2 continuation"},
    {10, "Sched A, Part 3 Continuation", 4, true, D, "Continuation Page", "tvwScheduleA_3_Donor", "Page",
     "mnuDspScheduleA_3_Donor", "Schedule A, Part 3 continuation"},
    {11, "Sched A, Part 3 Cont - Split", 4, true, S, "Continuation Page", "tvwScheduleA_3_Spouse", "Page",
     "mnuDspScheduleA_3_Spouse", "Schedule A, Part 3 continuation"},
    {12, "Sched B Continuation", 1, true, R, "Schedule B Continuation Page", "tvwSchedB_Continuation",
     "Schedule B &Continuation Page", "mnuDspSchedB_Continuation", "Schedule B continuation"},
    {13, "Sched D, Part 1 Continuation", 1, true, D, "Gifts By Donor (Continuation)", "tvwScheduleD_GST_Donor",
     "Gifts By &Donor", "mnuDspScheduleD_GST_Donor", "Schedule D, Part 1 continuation"},
    {14, "Sched D, Part 1 Cont - Split", 1, true, S, "Gifts By Spouse (Continuation)", "tvwScheduleD_GST_Spouse",
     "Gifts By &Spouse", "mnuDspScheduleD_GST_Spouse", "Schedule D, Part 1 continuation"},
    {15, "Sched D, Part 3 Continuation", 1, true, D, "Gifts By Donor (Continuation)", "tvwScheduleD_3_Donor",
     "Gifts By &Donor", "mnuDspScheduleD_3_Donor", "Schedule D, Part 3 continuation"},
    {16, "Sched D, Part 3 Cont - Split", 1, true, S, "Gifts By Spouse (Continuation)", "tvwScheduleD_3_Spouse",
     "Gifts By &Spouse", "mnuDspScheduleD_3_Spouse", "Schedule D, Part 3 continuation"},
    {17, "RESERVED", 0, false, R, "", "", "", "", "RESERVED"},
    {18, "Prior Years UC Recalculation", 0, false, R, "", "", "", "", "Prior Years UC Recalculation"},
    {19, "Prior Years UC Recalculation", 1, false, R, "Sch B - Prior Gifts Worksheet", "tvwScheduleB_Worksheet",
     "Schedule B Prior Gifts &Worksheet", "mnuDspScheduleB_Worksheet", "Worksheet for Schedule B"},
}};

// The entry whose tree and menu item stands for a page copy, or none. A page
// shown with one copy has one item for all its copies (the others are reached
// only by the computation and printing); a page with several has one per copy
// reached.
const PageEntry* screenEntry(int page, int copy) {
    if (page < 0 || page >= kPageCount || copy < 0) return nullptr;
    const PageEntry& e = kPages[static_cast<size_t>(page)];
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

const std::array<PageEntry, kPageCount>& PageCatalogue() {
    return kPages;
}

const PageEntry& PageEntryOf(int page) {
    if (page < 0 || page >= kPageCount) throw std::out_of_range("no page " + std::to_string(page));
    return kPages[static_cast<size_t>(page)];
}

std::string PageTitle(int page) {
    return page >= 0 && page < kPageCount ? kPages[static_cast<size_t>(page)].title : "";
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

std::string PlaceName(int page, int copy) {
    const PageEntry& e = PageEntryOf(page);
    std::string place = e.place;
    if (e.owner == PageOwner::Spouse) place += " (spouse\xE2\x80\x99s gifts)";
    if (e.screenCopies > 1) place += ", page " + std::to_string(copy + 1);
    return place;
}

}  // namespace tessel

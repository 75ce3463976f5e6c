// The names of the window's controls for each page of the page catalogue:
// its navigation tree item, its Display menu item and its check box in the
// print selection dialog. They are how the window, its layouts
// (layouts/FormSelect.ui) and the tests find those controls; the core knows
// the pages by number and never by these names.
#pragma once

#include <array>
#include <string>

#include "answers/PageCatalogue.h"

namespace tessel::app {

struct PageWidgetNames {
    // The tree item's and the Display menu item's object names; a page with
    // several copies has one item per copy, name + "_N".
    const char* tree = "";
    const char* menu = "";
    // The print selection dialog's check box; copies as in the tree. None
    // for a page never printed.
    const char* printBox = "";
};

// One entry per page of kPageCatalogue, in page order.
inline constexpr std::array<PageWidgetNames, kShownPageCount> kPageWidgetNames{{
    {},
    {"tvwPage1", "mnuDspPage1", "cbxForm709_1"},
    {"tvwPage2", "mnuDspPage2", "cbxForm709_2"},
    {"tvwPage3", "mnuDspPage3", "cbxForm709_3"},
    {"tvwPage4", "mnuDspPage4", "cbxForm709_4"},
    {"tvwPage5", "mnuDspPage5", "cbxForm709_5"},
    {"tvwScheduleA_1_Donor", "mnuDspScheduleA_1_Donor", "cbxScheduleA_1_Donor"},
    {"tvwScheduleA_1_Spouse", "mnuDspScheduleA_1_Spouse", "cbxScheduleA_1_Spouse"},
    {"tvwScheduleA_2_Donor", "mnuDspScheduleA_2_Donor", "cbxScheduleA_2_Donor"},
    {"tvwScheduleA_2_Spouse", "mnuDspScheduleA_2_Spouse", "cbxScheduleA_2_Spouse"},
    {"tvwScheduleA_3_Donor", "mnuDspScheduleA_3_Donor", "cbxScheduleA_3_Donor"},
    {"tvwScheduleA_3_Spouse", "mnuDspScheduleA_3_Spouse", "cbxScheduleA_3_Spouse"},
    {"tvwSchedB_Continuation", "mnuDspSchedB_Continuation", "cbxScheduleB_Continuation"},
    {"tvwScheduleD_GST_Donor", "mnuDspScheduleD_GST_Donor", "cbxScheduleD_Donor"},
    {"tvwScheduleD_GST_Spouse", "mnuDspScheduleD_GST_Spouse", "cbxScheduleD_Spouse"},
    {"tvwScheduleD_3_Donor", "mnuDspScheduleD_3_Donor", "cbxScheduleD_3_Donor"},
    {"tvwScheduleD_3_Spouse", "mnuDspScheduleD_3_Spouse", "cbxScheduleD_3_Spouse"},
    {"tvwAttachments", "mnuDspAttachments", ""},
    {},
    {"tvwScheduleB_Worksheet", "mnuDspScheduleB_Worksheet", "cbxScheduleB_Worksheet"},
    {"tvwDoneeWorksheet", "mnuDspDoneeWorksheet", ""},
    {"tvwLateReturn", "mnuDspLateReturn", ""},
}};

// The object names of a page copy's tree item, Display menu item and print
// check box; empty when the page copy has none.
std::string TreeItemName(int page, int copy);
std::string MenuItemName(int page, int copy);
std::string PrintBoxName(int page, int copy);

}  // namespace tessel::app

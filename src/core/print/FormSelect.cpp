#include "print/FormSelect.h"

#include <algorithm>

#include "answers/Lines.h"
#include "answers/Misc.h"

namespace tessel {

namespace {

using Rows = std::array<PrintSelectionRow, kPrintRowCount>;

constexpr Rows kRows{{
    {"cbxForm709_1", 1, 0},
    {"cbxForm709_2", 2, 0},
    {"cbxScheduleA_1_Donor_1", 6, 0},
    {"cbxScheduleA_1_Donor_2", 6, 1},
    {"cbxScheduleA_1_Donor_3", 6, 2},
    {"cbxScheduleA_1_Donor_4", 6, 3},
    {"cbxScheduleA_1_Spouse_1", 7, 0},
    {"cbxScheduleA_1_Spouse_2", 7, 1},
    {"cbxScheduleA_1_Spouse_3", 7, 2},
    {"cbxScheduleA_1_Spouse_4", 7, 3},
    {"cbxScheduleA_2_Donor_1", 8, 0},
    {"cbxScheduleA_2_Donor_2", 8, 1},
    {"cbxScheduleA_2_Donor_3", 8, 2},
    {"cbxScheduleA_2_Donor_4", 8, 3},
    {"cbxScheduleA_2_Spouse_1", 9, 0},
    {"cbxScheduleA_2_Spouse_2", 9, 1},
    {"cbxScheduleA_2_Spouse_3", 9, 2},
    {"cbxScheduleA_2_Spouse_4", 9, 3},
    {"cbxScheduleA_3_Donor_1", 10, 0},
    {"cbxScheduleA_3_Donor_2", 10, 1},
    {"cbxScheduleA_3_Donor_3", 10, 2},
    {"cbxScheduleA_3_Donor_4", 10, 3},
    {"cbxScheduleA_3_Spouse_1", 11, 0},
    {"cbxScheduleA_3_Spouse_2", 11, 1},
    {"cbxScheduleA_3_Spouse_3", 11, 2},
    {"cbxScheduleA_3_Spouse_4", 11, 3},
    {"cbxForm709_3", 3, 0},
    {"cbxScheduleB_Continuation", 12, 0},
    {"cbxScheduleB_Worksheet", 19, 0},
    {"cbxForm709_4", 4, 0},
    {"cbxScheduleD_Donor", 13, 0},
    {"cbxScheduleD_Spouse", 14, 0},
    {"cbxForm709_5", 5, 0},
    {"cbxScheduleD_3_Donor", 15, 0},
    {"cbxScheduleD_3_Spouse", 16, 0},
}};

bool positive(const TAnswer& store, int page, int copy, int line) {
    return Str2Float_2(store.Text(page, copy, line)) > 0;
}

// Whether a row starts checked. The rows are visited in document order, which
// is also the order in which the dialog reads its amounts, so any parse
// reports come out in the same order.
bool startsChecked(const TAnswer& store, const PrintSelectionRow& row) {
    switch (row.page) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
            return true;
        case 6:
        case 7:
            return positive(store, row.page, row.copy, lines::Continuation::ScheduleATotal(1));
        case 8:
        case 9:
        case 10:
        case 11:
            return positive(store, row.page, row.copy, lines::Continuation::ScheduleATotal(2));
        case lines::Continuation::kScheduleBPage:
            return positive(store, row.page, 0, lines::Continuation::ScheduleBTotalE);
        case lines::Page19::kPage:
            return positive(store, row.page, 0, lines::Page19::TotalN.line);
        case 13:
        case 14: {
            // The first row's item number: the page lists a transfer.
            const int firstItem = lines::ScheduleDPart1ContinuationRows(row.page == 14).a(0);
            return !store.Text(row.page, 0, firstItem).empty();
        }
        case 15:
        case 16: {
            // Column C's total is read before column H's (any parse reports
            // come out in that order).
            const double c = Str2Float_2(store.Text(row.page, 0, lines::Continuation::ScheduleDPart3TotalC));
            const double h = Str2Float_2(store.Text(row.page, 0, lines::Continuation::ScheduleDPart3TotalH));
            return c + h > 0;
        }
        default:
            return false;
    }
}

}  // namespace

const std::array<PrintSelectionRow, kPrintRowCount>& PrintSelectionRows() {
    return kRows;
}

int PrintRowOf(int page, int copy) {
    for (int i = 0; i < kPrintRowCount; ++i)
        if (kRows[i].page == page && kRows[i].copy == copy) return i;
    return -1;
}

PrintSelection DefaultPrintSelection(const TAnswer& store) {
    PrintSelection selection{};
    for (int i = 0; i < kPrintRowCount; ++i) selection[i] = startsChecked(store, kRows[i]);
    return selection;
}

PrintSelection AllPrintSelection() {
    PrintSelection selection;
    selection.fill(true);
    return selection;
}

bool AnySelected(const PrintSelection& selection) {
    return std::any_of(selection.begin(), selection.end(), [](bool b) { return b; });
}

}  // namespace tessel

#include "print/FormSelect.h"

#include <algorithm>
#include <string>
#include <vector>

#include "answers/Lines.h"
#include "answers/Misc.h"

namespace tessel {

namespace {

using Rows = std::array<PrintSelectionRow, kPrintRowCount>;

Rows makeRows() {
    std::vector<const PageEntry*> printed;
    for (const PageEntry& e : PageCatalogue())
        if (e.printOrder > 0) printed.push_back(&e);
    std::stable_sort(printed.begin(), printed.end(),
                     [](const PageEntry* a, const PageEntry* b) { return a->printOrder < b->printOrder; });
    Rows rows;
    size_t i = 0;
    for (const PageEntry* e : printed)
        for (int copy = 0; copy < e->screenCopies; ++copy) rows[i++] = {e->page, copy};
    return rows;
}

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
    static const Rows rows = makeRows();
    return rows;
}

int PrintRowOf(int page, int copy) {
    const Rows& rows = PrintSelectionRows();
    for (int i = 0; i < kPrintRowCount; ++i)
        if (rows[i].page == page && rows[i].copy == copy) return i;
    return -1;
}

PrintSelection DefaultPrintSelection(const TAnswer& store) {
    PrintSelection selection{};
    const Rows& rows = PrintSelectionRows();
    for (int i = 0; i < kPrintRowCount; ++i) selection[i] = startsChecked(store, rows[i]);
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

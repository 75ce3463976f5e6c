// The pages a print job can take, in the order they go into the document
// (the page catalogue's print order), and which of them the selection dialog
// offers checked.
#pragma once

#include <array>
#include <string>

#include "answers/Answers.h"
#include "answers/PageCatalogue.h"

namespace tessel {

// One row of the selection: the answer page copy it prints (the dialog has
// a check box for each).
struct PrintSelectionRow {
    int page;
    int copy;
};

inline constexpr int kPrintRowCount = PrintedCopyCount();

// One flag per row of PrintSelectionRows(), in the same order.
using PrintSelection = std::array<bool, kPrintRowCount>;

// The rows in document order, the catalogue's printOrder: each continuation
// page follows the form page it continues.
const std::array<PrintSelectionRow, kPrintRowCount>& PrintSelectionRows();

// Row index of a page copy, or -1 when the page copy is never printed.
int PrintRowOf(int page, int copy);

// The dialog's initial state: the five form pages, and each continuation page
// that has something on it. Amounts are parsed with Str2Float_2 (an unparsable
// one is reported and counts as 0).
PrintSelection DefaultPrintSelection(const TAnswer& store);

// Every box checked / none checked.
PrintSelection AllPrintSelection();
bool AnySelected(const PrintSelection& selection);

}  // namespace tessel

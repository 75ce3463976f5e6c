// What the Schedule D steps share: the direct skips of Schedule A, Part 2 that
// feed Schedule D, Part 1, and the rows of Part 1 that feed Part 3.
#pragma once

#include "answers/Answers.h"
#include "answers/Lines.h"
#include "calc/Donees.h"

namespace tessel::calc {

// Walks a person's direct skips in their fixed order — the four page 2 items,
// then copies 0 and 1 of the person's continuation page (8 for the donor, 9
// for the spouse) — and calls visit(columnA, columnH) for each that has both
// an item number and a description. visit returns false to stop the walk.
template <class Visit>
void ForEachDirectSkip(const TAnswer& s, bool spouse, Visit&& visit) {
    constexpr int kDirectSkipPart = 2;
    constexpr int kContinuationCopies = 2;
    auto walk = [&](const lines::GiftList& list, int copy) {
        for (int i = 0; i < list.items; ++i) {
            const int a = list.a(i);
            if (!s.Text(list.page, copy, a).empty() && !s.Text(list.page, copy, list.B(i)).empty())
                if (!visit(LineAddress{list.page, copy, a}, LineAddress{list.page, copy, list.H(i)})) return false;
        }
        return true;
    };
    if (!walk(lines::Page2Gifts(kDirectSkipPart, spouse), 0)) return;
    for (int copy = 0; copy < kContinuationCopies; ++copy)
        if (!walk(lines::ContinuationGifts(kDirectSkipPart, spouse), copy)) return;
}

// A row of Schedule D, Part 1 (page 4 or a continuation page, copy 0).
struct Part1Row {
    int page;
    int a, b, c, d;  // lines of columns A to D
};

inline Part1Row RowOf(const lines::TransferList& list, int k) {
    return {list.page, list.a(k), list.B(k), list.C(k), list.D(k)};
}
inline Part1Row Page4Row(bool spouse, int k) {
    return RowOf(lines::ScheduleDPart1Rows(spouse), k);
}
inline Part1Row Part1ContinuationRow(bool spouse, int r) {
    return RowOf(lines::ScheduleDPart1ContinuationRows(spouse), r);
}

// Empties the computed columns A, B and D of a Part 1 row (and C, where the
// worksheet computes it).
void ClearPart1Row(TAnswer& s, const Part1Row& row, const DoneeWorksheet* donees = nullptr);
// Places a direct skip in a Part 1 row: A and B from the skip's columns A
// and H, C the part the annual exclusions cover where the donee worksheet
// gives it, D the row's net transfer.
void PlacePart1Row(TAnswer& s, const Part1Row& row, const LineAddress& skipA, const LineAddress& skipH,
                   const DoneeWorksheet* donees = nullptr);

// Walks a person's Part 1 rows that take part (column A not empty) — the six
// page 4 rows, then the forty rows of the continuation page (13 donor, 14
// spouse) — calling visit(columnA, columnD); visit returns false to stop.
template <class Visit>
void ForEachPart1Row(const TAnswer& s, bool spouse, Visit&& visit) {
    for (int k = 0; k < lines::ScheduleDPart1Rows(spouse).items; ++k) {
        const Part1Row row = Page4Row(spouse, k);
        if (!s.Text(row.page, 0, row.a).empty())
            if (!visit(LineAddress{row.page, 0, row.a}, LineAddress{row.page, 0, row.d})) return;
    }
    for (int r = 0; r < lines::ScheduleDPart1ContinuationRows(spouse).items; ++r) {
        const Part1Row row = Part1ContinuationRow(spouse, r);
        if (!s.Text(row.page, 0, row.a).empty())
            if (!visit(LineAddress{row.page, 0, row.a}, LineAddress{row.page, 0, row.d})) return;
    }
}

// Lines of a Schedule D, Part 3 row relative to its column A line.
enum Part3Offset {
    kP3A = 0,
    kP3B = lines::GstList::b,
    kP3C = lines::GstList::c,
    kP3D = lines::GstList::d,
    kP3E = lines::GstList::e,
    kP3G = lines::GstList::g,
    kP3H = lines::GstList::h
};

// Empties the computed columns of a Part 3 row (all but C).
void ClearPart3Row(TAnswer& s, int page, int aLine);
// Fills a Part 3 row from a Part 1 row: item number, net transfer, ratios
// and the tax.
void FillPart3Row(TAnswer& s, int page, int aLine, const LineAddress& part1A, const LineAddress& part1D);

// The Schedule D, Part 1 continuation page of a person (13 donor, 14
// spouse): every direct skip after the sixth, as far as its forty rows go.
// Column C comes from `donees` where the return uses the worksheet.
void FillPart1Continuation(TAnswer& s, bool spouse, const DoneeWorksheet* donees);
// The Schedule D, Part 3 continuation page of a person (15 donor, 16
// spouse): every Part 1 transfer after the sixth, and the page's column C
// and column H totals.
void FillPart3Continuation(TAnswer& s, bool spouse);

}  // namespace tessel::calc

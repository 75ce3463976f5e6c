// What the Schedule D steps share: the direct skips of Schedule A, Part 2 that
// feed Schedule D, Part 1, and the rows of Part 1 that feed Part 3.
#pragma once

#include "answers/Answers.h"

namespace tessel::calc {

// An answer's place on copy `copy` of page `page`.
struct Cell {
    int page;
    int copy;
    int line;
};

// Walks a person's direct skips in their fixed order — the four page 2 items,
// then copies 0 and 1 of the person's continuation page (8 for the donor, 9
// for the spouse) — and calls visit(columnA, columnH) for each that has both
// an item number and a description. visit returns false to stop the walk.
template <class Visit>
void ForEachDirectSkip(const TAnswer& s, bool spouse, Visit&& visit) {
    const int firstA = spouse ? 115 : 75;
    for (int i = 0; i < 4; ++i) {
        const int a = firstA + 8 * i;
        if (!s.Text(2, 0, a).empty() && !s.Text(2, 0, a + 1).empty())
            if (!visit(Cell{2, 0, a}, Cell{2, 0, a + 7})) return;
    }
    const int page = spouse ? 9 : 8;
    for (int copy = 0; copy < 2; ++copy) {
        for (int j = 0; j < 40; ++j) {
            const int a = 2 + 8 * j;
            if (!s.Text(page, copy, a).empty() && !s.Text(page, copy, a + 1).empty())
                if (!visit(Cell{page, copy, a}, Cell{page, copy, a + 7})) return;
        }
    }
}

// A row of Schedule D, Part 1 (page 4 or a continuation page, copy 0).
struct Part1Row {
    int page;
    int a, b, c, d;  // lines of columns A to D
};

inline Part1Row Page4Row(bool spouse, int k) {
    const int a = (spouse ? 24 : 0) + 4 * k;
    return {4, a, a + 1, a + 2, a + 3};
}
inline Part1Row Part1ContinuationRow(bool spouse, int r) {
    const int a = 2 + 5 * r;
    return {spouse ? 14 : 13, a, a + 2, a + 3, a + 4};
}

// Empties the computed columns A, B and D of a Part 1 row.
void ClearPart1Row(TAnswer& s, const Part1Row& row);
// Places a direct skip in a Part 1 row: A and B from the skip's columns A
// and H, D the row's net transfer.
void PlacePart1Row(TAnswer& s, const Part1Row& row, const Cell& skipA, const Cell& skipH);

// Walks a person's Part 1 rows that take part (column A not empty) — the six
// page 4 rows, then the forty rows of the continuation page (13 donor, 14
// spouse) — calling visit(columnA, columnD); visit returns false to stop.
template <class Visit>
void ForEachPart1Row(const TAnswer& s, bool spouse, Visit&& visit) {
    for (int k = 0; k < 6; ++k) {
        const Part1Row row = Page4Row(spouse, k);
        if (!s.Text(row.page, 0, row.a).empty())
            if (!visit(Cell{row.page, 0, row.a}, Cell{row.page, 0, row.d})) return;
    }
    for (int r = 0; r < 40; ++r) {
        const Part1Row row = Part1ContinuationRow(spouse, r);
        if (!s.Text(row.page, 0, row.a).empty())
            if (!visit(Cell{row.page, 0, row.a}, Cell{row.page, 0, row.d})) return;
    }
}

// Lines of a Schedule D, Part 3 row relative to its column A line.
enum Part3Offset { kP3A = 0, kP3B = 1, kP3C = 2, kP3D = 3, kP3E = 4, kP3G = 5, kP3H = 6 };

// Empties the computed columns of a Part 3 row (all but C).
void ClearPart3Row(TAnswer& s, int page, int aLine);
// Fills a Part 3 row from a Part 1 row: item number, net transfer, ratios
// and the tax.
void FillPart3Row(TAnswer& s, int page, int aLine, const Cell& part1A, const Cell& part1D);

// The Schedule D, Part 1 continuation page of a person (13 donor, 14
// spouse): every direct skip after the sixth, as far as its forty rows go.
void FillPart1Continuation(TAnswer& s, bool spouse);
// The Schedule D, Part 3 continuation page of a person (15 donor, 16
// spouse): every Part 1 transfer after the sixth, and the page's column C
// and column H totals.
void FillPart3Continuation(TAnswer& s, bool spouse);

}  // namespace tessel::calc

// The Schedule A gift lists as one walk: page 2's four items of each Part and
// person, then each continuation copy. The calculation's donee worksheet, the
// review and the couple comparison read the gifts through this one list.
#pragma once

#include <string>
#include <vector>

#include "answers/Answers.h"
#include "answers/Lines.h"

namespace tessel {

// A Schedule A gift list: the four items of page 2 or the forty rows of one
// continuation copy.
struct ScheduleAList {
    lines::GiftList layout;
    int copy;
    int part;  // Schedule A Part 1, 2 or 3
    bool spouse;
    int page;
    int rows;
    int a(int row) const { return layout.a(row); }
    int b(int row) const { return layout.B(row); }
    int c(int row) const { return layout.a(row) + layout.c; }  // Parts 2 and 3 only
    int date(int row) const { return layout.a(row) + layout.e; }
    int value(int row) const { return layout.F(row); }
    int net(int row) const { return layout.H(row); }
    int split(int row) const { return layout.mark(row); }
};

// Every Schedule A list: page 2's, then each continuation copy, by Part and
// person; a person's lists of one Part come in the order Schedule D takes them.
const std::vector<ScheduleAList>& ScheduleALists();

// The gift as the preparer finds it, e.g. "Schedule A, Part 2 (spouse's
// gifts), continuation page 1, row 3, item 15".
std::string ScheduleAItemName(const ScheduleAList& list, int row, const TAnswer& s);

}  // namespace tessel

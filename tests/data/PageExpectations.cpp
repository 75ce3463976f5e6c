/*
 * Builds, once, the per-page expectations that the template checks compare against. Each builder
 * starts from make and then fills the line sets, often by stamping one offset pattern across
 * repeated rows. The continuation builders take the page number, so one function serves several
 * pages. PageExpectations caches the table in a function-local static, and ExpectationFor looks a
 * page up in it.
 */
#include "PageExpectations.h"

#include <stdexcept>

namespace tessel::test {

namespace {

// Only the scalar fields are set here; every set starts empty, and help stays false until a
// builder sets it.
PageExpectation make(int page, int screenHeight, int firstFocusTag) {
    PageExpectation e;
    e.page = page;
    e.screenHeight = screenHeight;
    e.firstFocusTag = firstFocusTag;
    return e;
}

// Both ends are inclusive: range(s, 27, 46) adds twenty lines, and a from greater than to adds
// none.
void range(std::set<int>& s, int from, int to) {
    for (int i = from; i <= to; ++i) s.insert(i);
}

PageExpectation page1() {
    PageExpectation e = make(1, 2350, 1061);
    e.guarded = {10, 33, 36};
    range(e.computed, 27, 46);
    for (int l : {33, 36, 39, 44}) e.computed.erase(l);
    e.entered = {0, 1, 39, 44};
    return e;
}

// Page 2: four donor and four spouse gifts in each Part.
PageExpectation page2() {
    PageExpectation e = make(2, 2000, 0);
    e.help = true;
    struct List {
        int a, split, step;
        bool donor;
    };
    const List lists[] = {{3, 31, 7, true},     {38, 66, 7, false},  {75, 107, 8, true},
                          {115, 147, 8, false}, {157, 189, 8, true}, {197, 229, 8, false}};
    for (const List& l : lists) {
        const int f = l.step == 7 ? 4 : 5;  // column F offset
        for (int i = 0; i < 4; ++i) {
            const int a = l.a + l.step * i;
            if (l.donor && i == 0)
                e.computed.insert(a);  // the first donor item is numbered 1
            else
                e.entered.insert(a);
            e.entered.insert(a + 1);
            e.entered.insert(a + f);
            e.computed.insert(a + f + 1);
            e.computed.insert(a + f + 2);
            e.entered.insert(l.split + i);
            e.screenOnly.insert(l.split + i);
        }
    }
    for (int l : {73, 74, 155, 156, 237, 238}) e.computed.insert(l);
    return e;
}

PageExpectation page3() {
    PageExpectation e = make(3, 1900, 4079);
    e.help = true;
    e.guarded = {79};
    range(e.computed, 72, 78);
    for (int l : {80, 84, 87, 88, 89, 90}) e.computed.insert(l);
    // Twelve groups of five lines cover 2 to 61; the last three lines of each group, such as 4 to
    // 6, are also whole amounts.
    for (int k = 0; k < 12; ++k) {
        range(e.entered, 2 + 5 * k, 6 + 5 * k);
        range(e.wholeAmounts, 4 + 5 * k, 6 + 5 * k);
    }
    for (int l : {82, 83, 86}) e.entered.insert(l);
    return e;
}

PageExpectation page4() {
    PageExpectation e = make(4, 1700, 1050);
    e.help = true;
    e.guarded = {109, 113};
    // Each group of four lines from 0 to 47 has one entered line, the third. For k = 1 that gives
    // computed 4, 5, 7, entered 6, and whole amounts 5 to 7.
    for (int k = 0; k < 12; ++k) {
        e.computed.insert(4 * k);
        e.computed.insert(4 * k + 1);
        e.entered.insert(4 * k + 2);
        e.computed.insert(4 * k + 3);
        range(e.wholeAmounts, 4 * k + 1, 4 * k + 3);
    }
    for (int r = 0; r < 7; ++r) e.entered.insert(55 + 8 * r);
    for (int l : {106, 110, 112}) e.computed.insert(l);
    return e;
}

// A Schedule D, Part 3 row from its column A line: C entered, the rest computed.
void part3Row(PageExpectation& e, int a) {
    for (int o : {0, 1, 3, 4, 5, 6}) e.computed.insert(a + o);
    e.entered.insert(a + 2);
}

PageExpectation page5() {
    PageExpectation e = make(5, 1500, 48);
    e.help = true;
    e.guarded = {50};
    for (int r = 0; r < 6; ++r) {
        part3Row(e, 58 + 7 * r);
        part3Row(e, 100 + 7 * r);
    }
    for (int l : {52, 53, 56, 57, 142, 143, 144}) e.computed.insert(l);
    for (int l : {51, 54, 55}) e.entered.insert(l);
    // Because the second block starts exactly six rows after the first, these strides pick offsets
    // 1 and 6 of every row in both blocks: 59 to 136 and 64 to 141.
    for (int l = 59; l <= 136; l += 7) e.wholeAmounts.insert(l);
    for (int l = 64; l <= 141; l += 7) e.wholeAmounts.insert(l);
    return e;
}

PageExpectation scheduleAContinuation(int page) {
    PageExpectation e = make(page, 1800, 1000);
    e.help = true;
    e.guarded = {0, 1};
    // Pages 6 and 7 use seven-line rows with split marks from 301; later pages use eight-line rows
    // with split marks from 350. For page 8 the last row (j = 39) starts at 314, and its split
    // line is 389.
    const bool part1 = page <= 7;
    const int step = part1 ? 7 : 8;
    const int f = part1 ? 4 : 5;
    for (int j = 0; j < 40; ++j) {
        const int a = 2 + step * j;
        e.entered.insert(a);
        e.entered.insert(a + 1);
        e.entered.insert(a + f);
        e.computed.insert(a + f + 1);
        e.computed.insert(a + f + 2);
        const int split = (part1 ? 301 : 350) + j;
        e.entered.insert(split);
        e.screenOnly.insert(split);
    }
    e.computed.insert(part1 ? 296 : 325);
    return e;
}

PageExpectation page12() {
    PageExpectation e = make(12, 1700, 1002);
    for (int k = 0; k < 40; ++k) {
        range(e.entered, 2 + 5 * k, 6 + 5 * k);
        range(e.wholeAmounts, 4 + 5 * k, 6 + 5 * k);
    }
    // This is an assignment, not an insert: computed holds only these three lines.
    e.computed = {202, 203, 204};
    e.wholeAmounts.insert(204);
    return e;
}

PageExpectation scheduleDPart1Continuation(int page) {
    PageExpectation e = make(page, 1800, 1004);
    for (int r = 0; r < 40; ++r) {
        const int a = 5 * r + 2;
        e.computed.insert(a);
        e.computed.insert(a + 2);
        e.entered.insert(a + 3);
        e.computed.insert(a + 4);
        // The display rule counts rows of four lines here: remainders 3, 0
        // and 1 have a key line. Line 4 is the page's first field, a text
        // field that can take the focus, so it is left out.
        for (int l : {a + 2, a + 3, a + 4})
            if (l % 4 != 2 && l != 4) e.wholeAmounts.insert(l);
    }
    return e;
}

PageExpectation scheduleDPart3Continuation(int page) {
    PageExpectation e = make(page, 2100, 4004);
    e.help = true;
    for (int r = 0; r < 40; ++r) {
        // Offsets 1 and 6 of each seven-line row are whole amounts, as on page 5.
        part3Row(e, 2 + 7 * r);
        e.wholeAmounts.insert(3 + 7 * r);
        e.wholeAmounts.insert(8 + 7 * r);
    }
    e.computed.insert(282);
    e.computed.insert(283);
    e.wholeAmounts.insert(283);
    return e;
}

PageExpectation page19() {
    PageExpectation e = make(19, 1500, 4003);
    e.help = true;
    e.computed = {0, 1, 300, 325, 350};
    range(e.computed, 3, 11);
    e.entered = {2};
    // Twenty-four rows of twelve lines run from 13 to 300. Row k also guards 301 + k and computes
    // 326 + k and 351 + k, so those runs end at 324, 349 and 374.
    for (int k = 0; k < 24; ++k) {
        const int a = 13 + 12 * k;
        e.entered.insert(a);
        e.entered.insert(a + 1);
        e.entered.insert(a + 7);
        for (int o : {2, 3, 6, 9}) e.computed.insert(a + o);
        for (int o : {4, 5, 8, 10}) e.guarded.insert(a + o);
        e.guarded.insert(301 + k);
        e.computed.insert(326 + k);
        e.computed.insert(351 + k);
    }
    return e;
}

}  // namespace

const std::vector<PageExpectation>& PageExpectations() {
    // The lambda runs only on the first call, and later calls return the same vector, so
    // references into it stay valid for the rest of the program.
    static const std::vector<PageExpectation> pages = [] {
        std::vector<PageExpectation> v{page1(), page2(), page3(), page4(), page5()};
        for (int p = 6; p <= 11; ++p) v.push_back(scheduleAContinuation(p));
        v.push_back(page12());
        v.push_back(scheduleDPart1Continuation(13));
        v.push_back(scheduleDPart1Continuation(14));
        v.push_back(scheduleDPart3Continuation(15));
        v.push_back(scheduleDPart3Continuation(16));
        v.push_back(page19());
        return v;
    }();
    return pages;
}

const PageExpectation& ExpectationFor(int page) {
    // The search is linear in table order. A page with no entry, such as 17, throws
    // std::out_of_range.
    for (const PageExpectation& e : PageExpectations())
        if (e.page == page) return e;
    throw std::out_of_range("no expectation for page " + std::to_string(page));
}

}  // namespace tessel::test

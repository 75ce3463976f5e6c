// A return with every row of every copy filled, shared by the benchmarks.
#include "FullReturn.h"

#include <string>

#include "answers/Lines.h"
#include "calc/Calc.h"

namespace tessel::bench {

namespace {

// Each serial gives its own amount, 1000 + 37 × n, as WholeAmountText writes it. For example, n =
// 1 gives 1037 and n = 3 gives 1111.
std::string amount(int n) {
    return tessel::WholeAmountText(1000.0 + 37.0 * n);
}

namespace lines = tessel::lines;

// Writes copy 0 of the page that `at` names.
void set(TAnswer& s, lines::At at, std::string text) {
    s.SetText(at.page, 0, at.line, std::move(text));
}

// Fills item i of the list in the given copy: the serial, a donee name and an amount. Names repeat
// every 97 serials, so serial 98 is "Donee 1" again. Only serials divisible by 3 get the mark "X".
void fillGift(TAnswer& s, const lines::GiftList& list, int copy, int i, int n) {
    s.SetText(list.page, copy, list.a(i), std::to_string(n));
    s.SetText(list.page, copy, list.B(i), "Donee " + std::to_string(n % 97));
    s.SetText(list.page, copy, list.F(i), amount(n));
    if (n % 3 == 0) s.SetText(list.page, copy, list.mark(i), "X");
}

}  // namespace

void FillEverything(TAnswer& s) {
    // n is a running serial that every filled amount or gift advances. The loop order therefore
    // fixes which value lands on which line, and reordering shifts every value after it.
    int n = 1;
    set(s, lines::Page1::DonorFirstName, "Pat");
    set(s, lines::Page1::DonorLastName, "Doe");
    set(s, lines::Page1::Part2Line13, "1,000");
    set(s, lines::Page1::Part2Line18, "2,000");
    // Page 2 gets 4 rows × 3 parts × 2 (donor and spouse) = 24 gifts, serials 1 to 24.
    for (int i = 0; i < 4; ++i)
        for (int part = 1; part <= 3; ++part)
            for (const bool spouse : {false, true}) fillGift(s, lines::Page2Gifts(part, spouse), 0, i, n++);
    for (int part = 1; part <= 3; ++part)
        for (const bool spouse : {false, true}) {
            const lines::GiftList list = lines::ContinuationGifts(part, spouse);
            // Every copy of each continuation list is filled, up to kScheduleACopies copies.
            for (int copy = 0; copy < lines::Continuation::kScheduleACopies; ++copy)
                for (int j = 0; j < list.items; ++j) fillGift(s, list, copy, j, n++);
        }
    // Captures n by reference, so the serials carry on through Schedule B. Column b is an offset
    // added to the line of column a, not a line of its own.
    auto fillPriorPeriods = [&](const lines::PriorPeriodList& rows, int copy, const char* period) {
        for (int k = 0; k < rows.items; ++k) {
            s.SetText(rows.page, copy, rows.a(k), period);
            for (int line : {rows.a(k) + rows.b, rows.C(k), rows.D(k), rows.E(k)})
                s.SetText(rows.page, copy, line, amount(n++));
        }
    };
    fillPriorPeriods(lines::ScheduleBRows, 0, "1990");
    // The continuation copies get the period "1991", and the main Schedule B copy gets "1990".
    for (int copy = 0; copy < lines::kScheduleBContinuationCopies; ++copy)
        fillPriorPeriods(lines::ScheduleBContinuationRows, copy, "1991");
    for (lines::At at : {lines::Page3::Part4Line4, lines::Page3::Part4Line5, lines::Page3::Part4Line7})
        set(s, at, amount(n++));
    for (int r = 0; r < lines::ScheduleCRows.items; ++r)
        s.SetText(lines::ScheduleCRows.page, 0, lines::ScheduleCRows.E(r), amount(n++));
    set(s, lines::Page4::ScheduleCLine3, amount(n++));
    // Schedule D Part 1 rows all get the fixed text "100", so n does not advance here.
    for (const bool spouse : {false, true}) {
        const lines::TransferList rows = lines::ScheduleDPart1Rows(spouse);
        for (int k = 0; k < rows.items; ++k) s.SetText(rows.page, 0, rows.C(k), "100");
    }
    for (const bool spouse : {false, true}) {
        const lines::TransferList rows = lines::ScheduleDPart1ContinuationRows(spouse);
        for (int r = 0; r < rows.items; ++r) s.SetText(rows.page, 0, rows.C(r), "100");
    }
    for (const bool spouse : {false, true}) {
        const lines::GstList rows = lines::ScheduleDPart3Rows(spouse);
        for (int r = 0; r < rows.items; ++r) s.SetText(rows.page, 0, rows.C(r), amount(n++));
    }
    for (lines::At at : {lines::Page5::Part2Line2, lines::Page5::Part2Line5, lines::Page5::Part2Line6})
        set(s, at, amount(n++));
    for (const bool spouse : {false, true}) {
        const lines::GstList rows = lines::ScheduleDPart3ContinuationRows(spouse);
        for (int r = 0; r < rows.items; ++r) s.SetText(rows.page, 0, rows.C(r), amount(n++));
    }
    set(s, lines::Page19::OpeningGifts, amount(n++));
    namespace ws = lines::Worksheet;
    // Column A alternates between "3/1977" on even rows and a year on odd rows (k = 1 gives 1981).
    // Columns B and H each take the next serial's amount.
    for (int k = 0; k < ws::kRows; ++k) {
        s.SetText(lines::Page19::kPage, 0, ws::Line(ws::A, k), k % 2 ? std::to_string(1980 + k) : "3/1977");
        s.SetText(lines::Page19::kPage, 0, ws::Line(ws::B, k), amount(n++));
        s.SetText(lines::Page19::kPage, 0, ws::Line(ws::H, k), amount(n++));
    }
}

}  // namespace tessel::bench

// The lines of the return by meaning. Every answer lives at (page, copy,
// line) in the answer store; this header names the pages and lines that the
// calculation, the page definitions, the command-line program and the
// benchmarks read or write, and describes the repeating lists (gifts,
// prior periods, transfers) by one table of layouts.
//
// Line numbers are the client file's: changing one here changes what old
// files mean. Tests and the independent models in tools/ keep their own bare
// numbers on purpose, so that they check these names.
#pragma once

#include <optional>

namespace tessel::lines {

// One line of a page; the copy is given where the line is used.
struct At {
    int page;
    int line;
};

constexpr bool operator==(At a, At b) {
    return a.page == b.page && a.line == b.line;
}

// ---------------------------------------------------------------------------
// Form 709, page 1: general information, tax computation, signatures.
namespace Page1 {
constexpr int kPage = 1;
// Part 1, lines 1 to 7.
constexpr At DonorFirstName{kPage, 0};
constexpr At DonorLastName{kPage, 1};
constexpr At DonorSsn{kPage, 2};
constexpr At DonorAddress{kPage, 3};
constexpr At LegalResidence{kPage, 4};
constexpr At CityStateZip{kPage, 5};
constexpr At Citizenship{kPage, 6};
// Lines 8 and 9.
constexpr At DonorDiedBox{kPage, 7};
constexpr At DateOfDeath{kPage, 8};
constexpr At ExtensionBox{kPage, 9};
// Line 10, computed (the user may override it).
constexpr At TotalDonees{kPage, 10};
// The program's own strip above the form (screen only).
constexpr At ProposedFileName{kPage, 11};
constexpr At ClientName{kPage, 61};
// Yes/No pairs: the No box is the line after the Yes box.
constexpr At Line11aYes{kPage, 12};
constexpr At Line11aNo{kPage, 13};
constexpr At Line11bYes{kPage, 14};
constexpr At Line11bNo{kPage, 15};
// Lines 12 to 18: gift splitting with the spouse's consent.
constexpr At Line12ConsentYes{kPage, 16};
constexpr At Line12ConsentNo{kPage, 17};
constexpr At SpouseName{kPage, 18};  // line 13
constexpr At SpouseSsn{kPage, 19};   // line 14
constexpr At Line15Yes{kPage, 20};
constexpr At Line15No{kPage, 21};
constexpr At Line16Married{kPage, 22};
constexpr At Line16Divorced{kPage, 23};
constexpr At Line16Widowed{kPage, 24};
constexpr At Line16Date{kPage, 25};
constexpr At Line18ConsentDate{kPage, 26};
constexpr At Line17Yes{kPage, 47};
constexpr At Line17No{kPage, 48};
constexpr At Line19Yes{kPage, 49};
constexpr At Line19No{kPage, 50};
// Part 2, Tax Computation: line n (1 to 20) is Part2Line(n).
constexpr At Part2Line(int n) {
    return {kPage, 26 + n};
}
constexpr At Part2Line1 = Part2Line(1);    // taxable gifts (Schedule A, Part 4, line 11)
constexpr At Part2Line2 = Part2Line(2);    // prior taxable gifts (Schedule B, line 3)
constexpr At Part2Line3 = Part2Line(3);    // total taxable gifts
constexpr At Part2Line4 = Part2Line(4);    // tax on line 3
constexpr At Part2Line5 = Part2Line(5);    // tax on line 2
constexpr At Part2Line6 = Part2Line(6);    // balance
constexpr At Part2Line7 = Part2Line(7);    // applicable credit amount (guarded)
constexpr At Part2Line8 = Part2Line(8);    // credit for prior periods
constexpr At Part2Line9 = Part2Line(9);    // balance
constexpr At Part2Line10 = Part2Line(10);  // 20% of the specific exemption (guarded)
constexpr At Part2Line11 = Part2Line(11);  // balance
constexpr At Part2Line12 = Part2Line(12);  // applicable credit
constexpr At Part2Line13 = Part2Line(13);  // credit for foreign gift taxes (entered)
constexpr At Part2Line14 = Part2Line(14);  // total credits
constexpr At Part2Line15 = Part2Line(15);  // balance
constexpr At Part2Line16 = Part2Line(16);  // GST taxes (Schedule D)
constexpr At Part2Line17 = Part2Line(17);  // total tax
constexpr At Part2Line18 = Part2Line(18);  // prepaid with extension (entered)
constexpr At Part2Line19 = Part2Line(19);  // balance due
constexpr At Part2Line20 = Part2Line(20);  // refund
// Signatures and the paid preparer.
constexpr At DiscussYes{kPage, 51};
constexpr At DiscussNo{kPage, 52};
constexpr At SignatureDate{kPage, 53};
constexpr At PreparerName{kPage, 54};
constexpr At PreparerDate{kPage, 55};
constexpr At SelfEmployedBox{kPage, 56};
constexpr At Ptin{kPage, 57};
constexpr At FirmName{kPage, 58};
constexpr At FirmEin{kPage, 59};
constexpr At FirmAddress{kPage, 60};
constexpr At FirmPhone{kPage, 62};
}  // namespace Page1

// ---------------------------------------------------------------------------
// Page 2: Schedule A, Parts 1 to 3 (the gift lists are in the table below).
namespace Page2 {
constexpr int kPage = 2;
constexpr At QuestionAYes{kPage, 0};
constexpr At QuestionANo{kPage, 1};
constexpr At Section529Box{kPage, 2};
// Each Part's total of column H, and the note beside it that says the
// continuation pages are included. Index by Part (1 to 3).
constexpr At PartTotal[4] = {{}, {kPage, 74}, {kPage, 156}, {kPage, 238}};
constexpr At PartTotalNote[4] = {{}, {kPage, 73}, {kPage, 155}, {kPage, 237}};
}  // namespace Page2

// ---------------------------------------------------------------------------
// Page 3: Schedule A, Part 4, the QTIP election, and Schedule B.
namespace Page3 {
constexpr int kPage = 3;
// Part 4, Taxable Gift Reconciliation.
constexpr At Part4Line1{kPage, 78};  // total value of gifts
constexpr At Part4Line2{kPage, 79};  // annual exclusions (guarded)
constexpr At Part4Line3{kPage, 80};  // total included amount
constexpr At Part4Line4Items{kPage, 81};
constexpr At Part4Line4{kPage, 82};  // marital deduction gifts (entered)
constexpr At Part4Line5{kPage, 83};  // their exclusions (entered)
constexpr At Part4Line6{kPage, 84};  // marital deduction
constexpr At Part4Line7Items{kPage, 85};
constexpr At Part4Line7{kPage, 86};  // charitable deduction (entered)
constexpr At Part4Line8{kPage, 87};  // total deductions
constexpr At Part4Line9{kPage, 88};
constexpr At Part4Line10{kPage, 89};  // GST taxes (Schedule D)
constexpr At Part4Line11{kPage, 90};  // taxable gifts
constexpr At Part4Line12Box{kPage, 91};
constexpr At Part4Line12Items{kPage, 92};
// Schedule B totals (the rows are in the table below).
constexpr At ScheduleBNote{kPage, 72};
constexpr At ScheduleBLine1C{kPage, 73};
constexpr At ScheduleBLine1D{kPage, 74};
constexpr At ScheduleBLine1E{kPage, 75};
constexpr At ScheduleBLine2{kPage, 76};
constexpr At ScheduleBLine3{kPage, 77};
}  // namespace Page3

// ---------------------------------------------------------------------------
// Page 4: Schedule C and Schedule D, Part 1 (rows in the table below).
namespace Page4 {
constexpr int kPage = 4;
constexpr At ScheduleCTotalE{kPage, 106};
constexpr At ScheduleCLine1{kPage, 109};  // basic exclusion (guarded)
constexpr At ScheduleCLine2{kPage, 110};
constexpr At ScheduleCLine3{kPage, 111};  // restored exclusion (entered)
constexpr At ScheduleCLine4{kPage, 112};
constexpr At ScheduleCLine5{kPage, 113};  // applicable credit (guarded)
}  // namespace Page4

// ---------------------------------------------------------------------------
// Page 5: Schedule D, Parts 2 and 3 (Part 3 rows in the table below).
namespace Page5 {
constexpr int kPage = 5;
constexpr At SpecialQtipBox{kPage, 48};
constexpr At SpecialQtipItems{kPage, 49};
// Part 2, line n (1 to 8) is Part2Line(n).
constexpr At Part2Line(int n) {
    return {kPage, 49 + n};
}
constexpr At Part2Line1 = Part2Line(1);  // maximum exemption (guarded)
constexpr At Part2Line2 = Part2Line(2);  // used before (entered)
constexpr At Part2Line3 = Part2Line(3);
constexpr At Part2Line4 = Part2Line(4);
constexpr At Part2Line5 = Part2Line(5);  // automatic allocation (entered)
constexpr At Part2Line6 = Part2Line(6);  // other allocation (entered)
constexpr At Part2Line7 = Part2Line(7);
constexpr At Part2Line8 = Part2Line(8);
constexpr At Part3Note{kPage, 142};
constexpr At Part3TotalC{kPage, 143};
constexpr At Part3TotalH{kPage, 144};
}  // namespace Page5

// ---------------------------------------------------------------------------
// Continuation pages. Schedule A: 6/7 continue Part 1 (donor/spouse), 8/9
// Part 2, 10/11 Part 3, four copies each. Schedule B: 12. Schedule D, Part 1:
// 13/14; Part 3: 15/16.
namespace Continuation {
// Every continuation page of Schedule A numbers its copies in use.
constexpr int PageNumber = 0;  // guarded
constexpr int PageCount = 1;   // guarded
constexpr int kScheduleACopies = 4;

constexpr int ScheduleAPage(int part, bool spouse) {
    return 4 + 2 * part + (spouse ? 1 : 0);
}
// The copy's total of column H.
constexpr int ScheduleATotal(int part) {
    return part == 1 ? 296 : 325;
}
// The donor's name and SSN at the head of the page.
constexpr int ScheduleADonorName(int part) {
    return part == 1 ? 282 : 322;
}
constexpr int ScheduleADonorSsn(int part) {
    return ScheduleADonorName(part) + 1;
}

constexpr int kScheduleBPage = 12;
constexpr int ScheduleBTotalC = 202;
constexpr int ScheduleBTotalD = 203;
constexpr int ScheduleBTotalE = 204;
constexpr int ScheduleBDonorName = 205;
constexpr int ScheduleBDonorSsn = 206;

constexpr int ScheduleDPart1Page(bool spouse) {
    return spouse ? 14 : 13;
}
constexpr int ScheduleDPart1DonorName = 205;
constexpr int ScheduleDPart1DonorSsn = 206;

constexpr int ScheduleDPart3Page(bool spouse) {
    return spouse ? 16 : 15;
}
constexpr int ScheduleDPart3TotalC = 282;
constexpr int ScheduleDPart3TotalH = 283;
constexpr int ScheduleDPart3DonorName = 284;
constexpr int ScheduleDPart3DonorSsn = 285;
}  // namespace Continuation

// ---------------------------------------------------------------------------
// Page 19: Worksheet for Schedule B, column C (rows in Worksheet below).
namespace Page19 {
constexpr int kPage = 19;
constexpr At DonorName{kPage, 0};     // computed from page 1
constexpr At TotalN{kPage, 1};        // credit allowable for all prior periods
constexpr At OpeningGifts{kPage, 2};  // gifts before 1977 (entered)
}  // namespace Page19

// ---------------------------------------------------------------------------
// The late return's facts, which the Late Return page edits: kept in copy 24
// of page 19, which the form never uses. An empty copy (every older file) has
// no facts: the return is taken as filed today. The lines are numbers of that
// copy; the copy's first line is the layout's version mark.
namespace LateReturn {
constexpr int kPage = 19;
constexpr int kCopy = 24;
constexpr const char* kMark = "Tessel late return 1";
constexpr int Mark = 0;
constexpr int FilingDate = 1;  // month/day/year; empty: today
constexpr int PaymentDate = 2; // month/day/year; empty: the filing date
constexpr int Extension = 3;   // "X": an extension of time to file was filed
// The underpayment rate (percent a year) the preparer entered for the k-th
// quarter after the last one the program knows (k from 0).
constexpr int kFirstRate = 10;
constexpr int kRates = 100;
constexpr int RateLine(int k) {
    return kFirstRate + k;
}
}  // namespace LateReturn

// ---------------------------------------------------------------------------
// The repeating lists. Item i (from 0) of a list starts at line
// firstA + stride * i; a column is at a fixed offset from the item's first
// line. A column the list does not have is at offset -1.
struct ListLayout {
    int page;
    int firstA;  // first line of item 0
    int stride;  // lines per item
    int items;   // items on one copy of the page
    constexpr int a(int i) const { return firstA + stride * i; }
};

// A Schedule A gift list. Columns: A item number, B donee and description,
// C election box (Parts 2 and 3), D adjusted basis, E date, F value, G half of
// F for a split gift, H net transfer (G and H computed). The split mark, a
// screen-only check box, has a line of its own outside the items: item i's
// mark is firstMark + i.
struct GiftList : ListLayout {
    int b, c, d, e, f, g, h;  // offsets from column A
    int firstMark;
    constexpr int B(int i) const { return a(i) + b; }
    constexpr int F(int i) const { return a(i) + f; }
    constexpr int G(int i) const { return a(i) + g; }
    constexpr int H(int i) const { return a(i) + h; }
    constexpr int mark(int i) const { return firstMark + i; }
};

namespace detail {
constexpr GiftList Part1Gifts(int page, int firstA, int items, int firstMark) {
    return {{page, firstA, 7, items}, 1, -1, 2, 3, 4, 5, 6, firstMark};
}
constexpr GiftList Part23Gifts(int page, int firstA, int items, int firstMark) {
    return {{page, firstA, 8, items}, 1, 2, 3, 4, 5, 6, 7, firstMark};
}
}  // namespace detail

// The gift list of Schedule A, Part `part` (1 to 3) of the donor or the
// spouse on page 2 (four items).
constexpr GiftList Page2Gifts(int part, bool spouse) {
    switch (part) {
        case 1:
            return spouse ? detail::Part1Gifts(2, 38, 4, 66) : detail::Part1Gifts(2, 3, 4, 31);
        case 2:
            return spouse ? detail::Part23Gifts(2, 115, 4, 147) : detail::Part23Gifts(2, 75, 4, 107);
        default:
            return spouse ? detail::Part23Gifts(2, 197, 4, 229) : detail::Part23Gifts(2, 157, 4, 189);
    }
}

// The gift list of the continuation page of Part `part` (forty items a copy).
constexpr GiftList ContinuationGifts(int part, bool spouse) {
    const int page = Continuation::ScheduleAPage(part, spouse);
    return part == 1 ? detail::Part1Gifts(page, 2, 40, 301) : detail::Part23Gifts(page, 2, 40, 350);
}

// Schedule B rows: A period, B IRS office, C credit, D specific exemption,
// E taxable gifts (all entered). Page 3 holds twelve, page 12 forty a copy.
struct PriorPeriodList : ListLayout {
    static constexpr int b = 1, c = 2, d = 3, e = 4;
    constexpr int C(int k) const { return a(k) + c; }
    constexpr int D(int k) const { return a(k) + d; }
    constexpr int E(int k) const { return a(k) + e; }
};
constexpr PriorPeriodList ScheduleBRows{{Page3::kPage, 2, 5, 12}};
constexpr PriorPeriodList ScheduleBContinuationRows{{Continuation::kScheduleBPage, 2, 5, 40}};
// Copies of page 12 that enter the specific exemption total.
constexpr int kScheduleBContinuationCopies = 2;

// Schedule C rows on page 4 (row 0 is Part 1, rows 1 to 6 Part 2):
// D DSUE received +0, F date of gifts +1, A name +2, B date of death +3,
// C portability Yes +4 / No +5, E DSUE applied +7 (all entered).
struct DsueList : ListLayout {
    static constexpr int d = 0, f = 1, name = 2, dateOfDeath = 3, yes = 4, no = 5, e = 7;
    constexpr int E(int r) const { return a(r) + e; }
};
constexpr DsueList ScheduleCRows{{Page4::kPage, 48, 8, 7}};

// Schedule D, Part 1 rows: A item number, B value, C nontaxable portion
// (entered), D net transfer (A, B and D computed). Six a person on page 4,
// forty on the continuation page (13 donor, 14 spouse; its line +1 unused).
struct TransferList : ListLayout {
    int b, c, d;
    constexpr int B(int k) const { return a(k) + b; }
    constexpr int C(int k) const { return a(k) + c; }
    constexpr int D(int k) const { return a(k) + d; }
};
constexpr TransferList ScheduleDPart1Rows(bool spouse) {
    return {{Page4::kPage, spouse ? 24 : 0, 4, 6}, 1, 2, 3};
}
constexpr TransferList ScheduleDPart1ContinuationRows(bool spouse) {
    return {{Continuation::ScheduleDPart1Page(spouse), 2, 5, 40}, 2, 3, 4};
}

// Schedule D, Part 3 rows: A item number, B net transfer, C exemption
// allocated (entered), D C/B, E inclusion ratio, G applicable rate, H tax
// (column F, the maximum rate, is printed text with no line). Six a person
// on page 5, forty on the continuation page (15 donor, 16 spouse).
struct GstList : ListLayout {
    static constexpr int b = 1, c = 2, d = 3, e = 4, g = 5, h = 6;
    constexpr int C(int k) const { return a(k) + c; }
    constexpr int H(int k) const { return a(k) + h; }
};
constexpr GstList ScheduleDPart3Rows(bool spouse) {
    return {{Page5::kPage, spouse ? 100 : 58, 7, 6}};
}
constexpr GstList ScheduleDPart3ContinuationRows(bool spouse) {
    return {{Continuation::ScheduleDPart3Page(spouse), 2, 7, 40}};
}

// A person's k-th row of Schedule D, Part 1 or Part 3, counted over the page
// and then its continuation page: the list that holds it and the row on that
// list; nothing past the last row.
template <class List>
struct ListRow {
    List list;
    int row;
};
template <class List>
constexpr std::optional<ListRow<List>> RowOver(const List& page, const List& more, int k) {
    if (k < page.items) return ListRow<List>{page, k};
    if (k < page.items + more.items) return ListRow<List>{more, k - page.items};
    return std::nullopt;
}
constexpr std::optional<ListRow<TransferList>> ScheduleDPart1Row(bool spouse, int k) {
    return RowOver(ScheduleDPart1Rows(spouse), ScheduleDPart1ContinuationRows(spouse), k);
}
constexpr std::optional<ListRow<GstList>> ScheduleDPart3Row(bool spouse, int k) {
    return RowOver(ScheduleDPart3Rows(spouse), ScheduleDPart3ContinuationRows(spouse), k);
}

// The worksheet on page 19: row k (0 to 23) has columns A to K at
// 13 + 12k + column (A = 0 ... K = 10) and L, M, N in blocks of their own
// (301 + k, 326 + k, 351 + k). The opening row (k = -1, gifts before 1977)
// follows the same rule: its B is line 2, its L, M, N lines 300, 325, 350.
namespace Worksheet {
constexpr int kRows = 24;
constexpr int kOpening = -1;
enum Column { A, B, C, D, E, F, G, H, I, J, K, L, M, N };
constexpr int Line(Column col, int k) {
    switch (col) {
        case L:
            return 301 + k;
        case M:
            return 326 + k;
        case N:
            return 351 + k;
        default:
            return 13 + 12 * k + static_cast<int>(col);
    }
}
// Lines 3 to 11 are the opening row's C to K, emptied by every pass.
constexpr int kOpeningFirst = Line(C, kOpening);
constexpr int kOpeningLast = Line(K, kOpening);
}  // namespace Worksheet

}  // namespace tessel::lines

namespace tessel {

// One answer's place: page, copy and line as the store numbers them. The one
// address of a line with its copy, for the calculation's walks, the
// explanation, the review and the command line.
struct LineAddress {
    int page = 0;
    int copy = 0;
    int line = 0;
    friend bool operator==(const LineAddress&, const LineAddress&) = default;
};

// A named line on a copy.
constexpr LineAddress AddressOf(lines::At at, int copy = 0) {
    return {at.page, copy, at.line};
}

}  // namespace tessel

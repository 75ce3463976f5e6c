// Schedule A, Parts 1 to 3: page 2 and the continuation pages 6 to 11. The
// gift lists' layout (column offsets, split marks) is lines::GiftList.
#include "Pages.h"

namespace tessel::pagegen {

namespace {

// Column B's heading, the same for all three Parts' tables.
const char* const kColumnB =
    "\u2022 Donee\u2019s name and address \u2022 Relationship to donor (if any) \u2022 Description of gift "
    "\u2022 If the gift was of securities, give CUSIP no. \u2022 If closely held entity, give EIN";

// The texts that differ between Parts: the heading's title and note, and the heading of column C.
struct PartText {
    const char* title;
    const char* note;
    const char* columnC;
};

// Indexed by the Part number 1 to 3, as Page2 and ScheduleAContinuation do. Entry 0 is an empty
// placeholder, so the index needs no offset. Part 1's column C heading is empty.
const PartText kParts[4] = {
    {"", "", ""},
    {"Gifts Subject Only to Gift Tax.",
     "Gifts less political organization, medical, and educational exclusions. (see instructions)", ""},
    {"Direct Skips.",
     "Gifts that are direct skips and are subject to both gift tax and generation-skipping transfer tax. You "
     "must list the gifts in chronological order.",
     "2632(b) election out"},
    {"Indirect Skips and Other Transfers in Trust.",
     "Gifts to trusts that are currently subject to gift tax and may later be subject to generation-skipping "
     "transfer tax. You must list these gifts in chronological order.",
     "2632(c) election"},
};

// Used twice: as the subheading between donor and spouse items on page 2, and as the subtitle of
// the spouse continuation pages.
const char* const kSpouse =
    "Gifts made by spouse\u2014complete only if you elected gift splitting and your spouse also made gifts.";

// Nine columns: A to H plus the unlettered Split gift column at index 6. Their order matches the
// cell indices 0 to 8 that gift() fills, so the two must change together.
std::vector<Column> columns(int part) {
    return {
        Words({"A", "Item number", 46}, "item number"),
        Words({"B", kColumnB, 308}, "donee and description"),
        Words({"C", kParts[part].columnC, 50, false, false, part == 1}, "election"),
        Words({"D", "Donor\u2019s adjusted basis of gift", 114, true}, "donor\u2019s adjusted basis"),
        Words({"E", "Date of gift", 95}, "date of gift"),
        Words({"F", "Value at date of gift", 114, true}, "value at date of gift"),
        {"", "Split gift", 45, false, true},
        Words({"G", "For split gifts, enter 1/2 of column F", 114, true},
              "one-half of column F for a split gift"),
        Words({"H", "Net transfer (subtract col. G from col. F)", 114, true}, "net transfer"),
    };
}

// Item i of a gift list, whose line names stand at `where` ("Part 1" on
// page 2). The first donor item of each Part on page 2 is numbered by the
// computation.
Row gift(const lines::GiftList& l, int i, bool firstItem, const std::string& where) {
    // The line of column A for item i. Every other cell except the split mark is an offset from
    // it.
    const int a = l.a(i);
    Row r;
    // The line-name prefix; for example, where "Part 2" and i 0 give "Part 2, item 1".
    // Continuation pages pass an empty where and get plain "item 1".
    r.place = (where.empty() ? "" : where + ", ") + "item " + std::to_string(i + 1);
    // Sized to all nine columns up front, so cell 2 stays empty when the list has no column C.
    r.cells.resize(9);
    // Only the first donor item on page 2 shows a computed number. Every other item's column A is
    // text the user types.
    r.cells[0] = {F(firstItem ? CalcText(a) : Text(a))};
    r.cells[1] = {F(Text(a + l.b))};
    // A negative offset means the list has no column C; the cell is left empty.
    if (l.c >= 0) r.cells[2] = {F(Check(a + l.c))};
    r.cells[3] = {F(Amount(a + l.d))};
    r.cells[4] = {F(Marker(Date(a + l.e), '*'))};
    r.cells[5] = {F(Amount(a + l.f))};
    // The split mark's line comes from l.mark(i) rather than an offset from a. It gets its own
    // name, such as "Part 1, item 2, split gift mark".
    r.cells[6] = {F(Placed(ScreenOnly(Check(l.mark(i))), r.place + ", split gift mark"))};
    // Columns G and H are computed, not entered: G is half of F for a split gift, and H is the net
    // transfer.
    r.cells[7] = {F(Calc(a + l.g))};
    r.cells[8] = {F(Calc(a + l.h))};
    return r;
}

// A row holding only text, such as the spouse's subheading; it has no cells.
Row sub(const char* text) {
    Row r;
    r.kind = Row::Kind::Sub;
    r.text = {T(text)};
    return r;
}

// The caption spans the first eight columns, so the single cell lands under column H, the ninth.
Row total(Flow caption, Field h) {
    Row r;
    r.kind = Row::Kind::Total;
    r.text = std::move(caption);
    r.span = 8;
    r.cells = {{F(std::move(h))}};
    return r;
}

// Attached to Part 1's heading on page 2 and to every continuation page's header, so it appears
// once per page.
Help splitHelp() {
    return {
        "Split",
        {"Gift splitting: when you and your spouse consent on page 1, line 12, each gift to a third party "
         "counts as made half by each of you.",
         "Tick the box in the Split gift column of such a gift. Column G then shows half of column F and "
         "column H the other half, which is the part you report.",
         "List the gifts your spouse made, and split with you, under \u201CGifts made by spouse\u201D; their "
         "column H is added to the total of the Part."}};
}

}  // namespace

// Page 2 holds questions A and B, then one table per Part. Each table lists the donor's items, a
// spouse subheading, the spouse's items and a total.
PageDef Page2() {
    PageDef p;
    p.page = 2;
    p.screenHeight = 2000;
    p.firstFocusTag = 0;
    p.printSize = 14;
    p.valueSize = 14;
    p.place = "Schedule A";

    p.add(RunningHead{2});
    p.add(Heading{"SCHEDULE A", "Computation of Taxable Gifts (Including transfers in trust)",
                  "(see instructions)", true});
    p.add(YesNoHead{});
    Line a;
    a.num = "A";
    a.flow = {T(
        "Does the value of any item listed on Schedule A reflect any valuation discount? If \u201CYes,\u201D "
        "attach explanation")};
    a.col = Col::YesNo;
    a.yes = Placed(Check(lines::Page2::QuestionAYes), "line A", "valuation discount, Yes");
    a.no = Placed(Check(lines::Page2::QuestionANo), "line A", "valuation discount, No");
    p.add(a);
    Line b;
    b.num = "B";
    b.flow = {
        F(Placed(Check(lines::Page2::Section529Box), "line B", "election under section 529(c)(2)(B)")),
        T("Check here if you elect under section 529(c)(2)(B) to treat any transfers made this year to a "
          "qualified tuition program as made ratably over a 5-year period beginning this year. See "
          "instructions. Attach explanation.")};
    b.col = Col::YesNo;
    p.add(b);

    // Each Part lists the donor's gifts, then the spouse's.
    for (int part = 1; part <= 3; ++part) {
        const lines::GiftList donor = lines::Page2Gifts(part, false);
        const lines::GiftList spouse = lines::Page2Gifts(part, true);
        Heading h{"Part " + std::to_string(part), kParts[part].title, kParts[part].note, false};
        // Only Part 1's heading carries the split-gift help; Parts 2 and 3 get the heading alone.
        if (part == 1)
            p.add(h, splitHelp());
        else
            p.add(h);
        Table t;
        t.cols = columns(part);
        // An 11-unit font lets the amount columns show the largest amount
        // and leaves column B its room for the descriptions.
        t.screenFont = 11;
        t.printLines = 2;
        t.printSize = 14;
        t.printHeadSize = 12;
        const std::string p_ = std::to_string(part);
        // Only i == 0 is numbered by the computation. The spouse items below pass false.
        for (int i = 0; i < donor.items; ++i) t.rows.push_back(gift(donor, i, i == 0, "Part " + p_));
        t.rows.push_back(sub(kSpouse));
        for (int i = 0; i < spouse.items; ++i)
            t.rows.push_back(gift(spouse, i, false, "Part " + p_ + kSpouseGifts));
        // PartTotalNote and PartTotal are indexed by the Part number, like kParts.
        t.rows.push_back(
            total({B("Total of Part " + p_ + "."), T(" Add amounts from Part " + p_ + ", column H"),
                   F(Note(lines::Page2::PartTotalNote[part]), 260)},
                  Placed(Calc(lines::Page2::PartTotal[part]), "Part " + p_ + ", column H, total")));
        p.add(t);
    }
    Line more;
    more.flow = {T("(If more space is needed, attach additional statements.)")};
    more.size = 12;
    p.add(more);
    return p;
}

PageDef ScheduleAContinuation(int page) {
    // The page must be 6 to 11, so that part stays 1 to 3, the range kParts is indexed with.
    const int part = (page - 4) / 2;  // 6, 7 -> 1; 8, 9 -> 2; 10, 11 -> 3
    // Odd pages hold the spouse's gifts. For example, page 8 gives Part 2, donor; page 9 gives
    // Part 2, spouse.
    const bool spouse = page % 2 == 1;
    const lines::GiftList gifts = lines::ContinuationGifts(part, spouse);
    namespace cont = lines::Continuation;

    PageDef p;
    p.page = page;
    p.screenHeight = 1800;
    p.firstFocusTag = 1000;
    p.printSize = 14;
    p.valueSize = 14;
    p.place = "Schedule A, Part " + std::to_string(part) + " continuation" + (spouse ? kSpouseGifts : "");
    p.numberedCopies = true;

    ContHead head;
    // The trailing period is dropped before " (continued)" is appended. For example, "Direct
    // Skips." gives "SCHEDULE A, Part 2—Direct Skips (continued)".
    std::string title = kParts[part].title;
    if (!title.empty() && title.back() == '.') title.pop_back();
    head.title = "SCHEDULE A, Part " + std::to_string(part) + "\u2014" + title + " (continued)";
    head.subtitle = spouse ? kSpouse : "Gifts made by donor.";
    head.pageNo = Placed(GuardText(cont::PageNumber), "page number");
    head.pageCount = Placed(GuardText(cont::PageCount), "number of pages");
    p.add(head, splitHelp());
    // Each Part has its own name and SSN lines on the continuation pages.
    p.add(DonorNameBoxes(cont::ScheduleADonorName(part), cont::ScheduleADonorSsn(part)));

    // Two lines of 6-point text per gift, so that a full description fits.
    Table t;
    t.cols = columns(part);
    t.printLines = 2;
    t.printSize = 12;
    t.printAmountSize = 14;
    t.printHeadSize = 12;
    t.screenRow = 30;
    t.screenFont = 11;
    t.printRowMin = 300;
    // With firstItem false and an empty where, every column A here is typed text and names read
    // "item 1", "item 2", and so on.
    for (int j = 0; j < gifts.items; ++j) t.rows.push_back(gift(gifts, j, false, ""));
    // The caption names the Part whose total this page's column H is carried to.
    t.rows.push_back(
        total({B("Total of this page."), T(" Add amounts from column H (carried to the total of Part " +
                                           std::to_string(part) + " on Schedule A)")},
              Placed(Calc(cont::ScheduleATotal(part)), "column H, total")));
    p.add(t);
    return p;
}

// Two boxes, donor's name and SSN. They are shared by the continuation pages of Schedule A and
// Schedule D.
Boxes DonorNameBoxes(int nameLine, int ssnLine) {
    Boxes b;
    b.boxes = {{"", "Name of donor", {F(Placed(Text(nameLine), "donor\u2019s name"))}, 700},
               {"",
                "Donor\u2019s social security number",
                {F(Placed(Text(ssnLine), "donor\u2019s social security number"))},
                300}};
    return b;
}

}  // namespace tessel::pagegen

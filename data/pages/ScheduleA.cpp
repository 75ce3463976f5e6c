// Schedule A, Parts 1 to 3: page 2 and the continuation pages 6 to 11.
//
// A gift takes 7 lines in Part 1 and 8 in Parts 2 and 3, from its column A line:
//   Part 1:      A +0, B +1, D +2, E +3, F +4, G +5, H +6
//   Parts 2, 3:  A +0, B +1, C +2 (election box), D +3, E +4, F +5, G +6, H +7
// G and H are computed; the split mark (a screen-only box) has a line of its own.
//
// Page 2, entered lines besides the gifts: 0/1 question A Yes/No, 2 box B.
// Continuation pages: 0 page number and 1 number of pages (guarded),
// rows from line 2, the total of the copy, the donor's name and SSN.
#include "Pages.h"

namespace tessel::pagegen {

namespace {

const char* const kColumnB =
    "\u2022 Donee\u2019s name and address \u2022 Relationship to donor (if any) \u2022 Description of gift "
    "\u2022 If the gift was of securities, give CUSIP no. \u2022 If closely held entity, give EIN";

struct PartText {
    const char* title;
    const char* note;
    const char* columnC;
};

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

const char* const kSpouse =
    "Gifts made by spouse\u2014complete only if you elected gift splitting and your spouse also made gifts.";

std::vector<Column> columns(int part) {
    return {
        {"A", "Item number", 46},
        {"B", kColumnB, 308},
        {"C", kParts[part].columnC, 50, false, false, part == 1},
        {"D", "Donor\u2019s adjusted basis of gift", 114, true},
        {"E", "Date of gift", 95},
        {"F", "Value at date of gift", 114, true},
        {"", "Split gift", 45, false, true},
        {"G", "For split gifts, enter 1/2 of column F", 114, true},
        {"H", "Net transfer (subtract col. G from col. F)", 114, true},
    };
}

// One gift: its column A line is `a`, its split mark `split`.
Row gift(int part, int a, int split, bool firstItem) {
    const int o = part == 1 ? 0 : 1;  // Parts 2 and 3 have column C at +2
    Row r;
    r.cells.resize(9);
    r.cells[0] = {F(firstItem ? CalcText(a) : Text(a))};
    r.cells[1] = {F(Text(a + 1))};
    if (part != 1) r.cells[2] = {F(Check(a + 2))};
    r.cells[3] = {F(Amount(a + 2 + o))};
    r.cells[4] = {F(Marker(Date(a + 3 + o), '*'))};
    r.cells[5] = {F(Amount(a + 4 + o))};
    r.cells[6] = {F(ScreenOnly(Check(split)))};
    r.cells[7] = {F(Calc(a + 5 + o))};
    r.cells[8] = {F(Calc(a + 6 + o))};
    return r;
}

Row sub(const char* text) {
    Row r;
    r.kind = Row::Kind::Sub;
    r.text = {T(text)};
    return r;
}

Row total(Flow caption, Field h) {
    Row r;
    r.kind = Row::Kind::Total;
    r.text = std::move(caption);
    r.span = 8;
    r.cells = {{F(std::move(h))}};
    return r;
}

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

PageDef Page2() {
    PageDef p;
    p.page = 2;
    p.screenHeight = 2000;
    p.firstFocusTag = 0;
    p.printSize = 14;
    p.valueSize = 14;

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
    a.yes = Check(0);
    a.no = Check(1);
    p.add(a);
    Line b;
    b.num = "B";
    b.flow = {
        F(Check(2)),
        T("Check here if you elect under section 529(c)(2)(B) to treat any transfers made this year to a "
          "qualified tuition program as made ratably over a 5-year period beginning this year. See "
          "instructions. Attach explanation.")};
    b.col = Col::YesNo;
    p.add(b);

    // Column A of each list, in the order of the form: donor, then spouse.
    struct List {
        int donorA, donorSplit, spouseA, spouseSplit, label, total, step;
    };
    const List lists[4] = {
        {}, {3, 31, 38, 66, 73, 74, 7}, {75, 107, 115, 147, 155, 156, 8}, {157, 189, 197, 229, 237, 238, 8}};
    for (int part = 1; part <= 3; ++part) {
        const List& l = lists[part];
        Heading h{"Part " + std::to_string(part), kParts[part].title, kParts[part].note, false};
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
        for (int i = 0; i < 4; ++i)
            t.rows.push_back(gift(part, l.donorA + l.step * i, l.donorSplit + i, i == 0));
        t.rows.push_back(sub(kSpouse));
        for (int i = 0; i < 4; ++i)
            t.rows.push_back(gift(part, l.spouseA + l.step * i, l.spouseSplit + i, false));
        const std::string p_ = std::to_string(part);
        t.rows.push_back(total({B("Total of Part " + p_ + "."),
                                T(" Add amounts from Part " + p_ + ", column H"), F(Note(l.label), 260)},
                               Calc(l.total)));
        p.add(t);
    }
    Line more;
    more.flow = {T("(If more space is needed, attach additional statements.)")};
    more.size = 12;
    p.add(more);
    return p;
}

PageDef ScheduleAContinuation(int page) {
    const int part = (page - 4) / 2;  // 6, 7 -> 1; 8, 9 -> 2; 10, 11 -> 3
    const bool spouse = page % 2 == 1;
    const int step = part == 1 ? 7 : 8;
    const int split = part == 1 ? 301 : 350;
    const int totalLine = part == 1 ? 296 : 325;
    const int nameLine = part == 1 ? 282 : 322;

    PageDef p;
    p.page = page;
    p.screenHeight = 1800;
    p.firstFocusTag = 1000;
    p.printSize = 14;
    p.valueSize = 14;

    ContHead head;
    std::string title = kParts[part].title;
    if (!title.empty() && title.back() == '.') title.pop_back();
    head.title = "SCHEDULE A, Part " + std::to_string(part) + "\u2014" + title + " (continued)";
    head.subtitle = spouse ? kSpouse : "Gifts made by donor.";
    head.pageNo = GuardText(0);
    head.pageCount = GuardText(1);
    p.add(head, splitHelp());
    p.add(DonorNameBoxes(nameLine, nameLine + 1));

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
    for (int j = 0; j < 40; ++j) t.rows.push_back(gift(part, 2 + step * j, split + j, false));
    t.rows.push_back(
        total({B("Total of this page."), T(" Add amounts from column H (carried to the total of Part " +
                                           std::to_string(part) + " on Schedule A)")},
              Calc(totalLine)));
    p.add(t);
    return p;
}

Boxes DonorNameBoxes(int nameLine, int ssnLine) {
    Boxes b;
    b.boxes = {{"", "Name of donor", {F(Text(nameLine))}, 700},
               {"", "Donor\u2019s social security number", {F(Text(ssnLine))}, 300}};
    return b;
}

}  // namespace tessel::pagegen

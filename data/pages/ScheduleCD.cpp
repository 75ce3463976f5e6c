// Form 709 pages 4 and 5 (Schedules C and D) and the Schedule D continuation
// pages 13 to 16. Lines are named in answers/Lines.h (Page4, Page5, the row
// layouts ScheduleCRows, ScheduleDPart1Rows and ScheduleDPart3Rows, and
// Continuation).
#include "Pages.h"

namespace tessel::pagegen {

namespace {

// A numbered line: its caption on the form and, for line names, where it
// stands ("Schedule C", "Part 2") and its words.
Line amountLine(std::string num, std::string caption, Field f, const std::string& where, std::string words) {
    Line l;
    l.amount = Placed(std::move(f), where + ", line " + num, std::move(words));
    l.num = std::move(num);
    l.flow = {T(std::move(caption))};
    l.col = Col::Outer;
    return l;
}

// A numbered-less text line, used for notes and the "more space" remark; its size defaults to 12.
Line paragraph(Flow flow, int size = 12) {
    Line l;
    l.flow = std::move(flow);
    l.size = size;
    return l;
}

Row sub(std::string text) {
    Row r;
    r.kind = Row::Kind::Sub;
    r.text = {T(std::move(text))};
    return r;
}

// span is the number of columns the caption covers; the cells fill the columns after it. For
// example, Schedule C's six columns with span 4 take two cells (E and F). Part 3's eight columns
// with span 2 take six cells (C to H).
Row total(Flow caption, int span, std::vector<Flow> cells) {
    Row r;
    r.kind = Row::Kind::Total;
    r.text = std::move(caption);
    r.span = span;
    r.cells = std::move(cells);
    return r;
}

// The subheading before the spouse's rows on pages 4 and 5, and the subtitle of the spouse
// continuation pages 14 and 16.
const char* const kSpouseD = "Gifts made by spouse (for gift splitting only)";

// Four columns shared by page 4 and continuation pages 13 and 14. part1Row fills its cells in this
// order.
std::vector<Column> part1Columns() {
    return {
        Words({"A", "Item No. (from Schedule A, Part 2, col. A)", 250}, "item number"),
        Words({"B", "Value (from Schedule A, Part 2, col. H)", 250, true}, "value"),
        Words({"C", "Nontaxable Portion of Transfer", 250, true}, "nontaxable portion"),
        Words({"D", "Net Transfer (subtract col. C from col. B)", 250, true}, "net transfer"),
    };
}

// Row k (from 0) of a list of transfers; `where` is the place of the list
// in line names.
Row part1Row(const lines::TransferList& l, int k, const std::string& where) {
    Row r;
    // For example, where "Schedule D, Part 1 (spouse’s gifts)" and k 1 give "Schedule D, Part 1
    // (spouse’s gifts), row 2".
    r.place = (where.empty() ? "" : where + ", ") + "row " + std::to_string(k + 1);
    // Only column C (the nontaxable portion) is entered. Columns A, B and D come from the
    // computation.
    r.cells = {{F(CalcText(l.a(k)))}, {F(Calc(l.B(k)))}, {F(Amount(l.C(k)))}, {F(Calc(l.D(k)))}};
    return r;
}

// Eight columns shared by page 5 and continuation pages 15 and 16. Column F carries no Words name
// because part3Row fills it with fixed text, not a field.
std::vector<Column> part3Columns() {
    return {
        Words({"A", "Item No. (from Schedule D, Part 1)", 80}, "item number"),
        Words({"B", "Net transfer (from Schedule D, Part 1, col. D)", 150, true}, "net transfer"),
        Words({"C", "GST Exemption Allocated", 150, true}, "GST exemption allocated"),
        Words({"D", "Divide col. C by col. B", 100, true}, "column C divided by column B"),
        Words({"E", "Inclusion Ratio (Subtract col. D from 1.000)", 110, true}, "inclusion ratio"),
        {"F", "Maximum Estate Tax Rate", 100},
        Words({"G", "Applicable Rate (multiply col. E by col. F)", 130, true}, "applicable rate"),
        Words({"H", "Generation-Skipping Transfer Tax (multiply col. B by col. G)", 180, true},
              "generation-skipping transfer tax"),
    };
}

// The three rates are written as decimals ('0.333'), so they print as text;
// a row without a net transfer (column B) prints none, as it bears no tax.
Field rate(int line, int netTransfer) {
    return WithAmountOn(Amountish(CalcText(line)), netTransfer);
}

// A row of a list of GST transfers, at `place` in line names.
Row part3Row(int a, Field c, std::string place) {
    using L = lines::GstList;
    // Column B's line, which the three rate cells and column F are tied to through WithAmountOn.
    const int b = a + L::b;
    Row r;
    r.place = std::move(place);
    // Cell order matches part3Columns. Column C is the one field the caller supplies; column F is
    // the fixed 40% text, shown only with an amount in column B.
    r.cells = {{F(CalcText(a))},       {F(Calc(b))},           {F(std::move(c))},
               {F(rate(a + L::d, b))}, {F(rate(a + L::e, b))}, {WithAmountOn(T("40% (.40)"), b)},
               {F(rate(a + L::g, b))}, {F(Calc(a + L::h))}};
    return r;
}

// Attached to page 5's Part 3 table at column C, and to the heading of the Part 3 continuation
// pages.
Help allocationHelp() {
    return {
        "Allocation",
        {"Column C: enter the part of the GST exemption you allocate to each transfer. Allocating the whole "
         "net transfer of column B makes the inclusion ratio zero, so the transfer bears no GST tax.",
         "The column C total becomes Part 2, line 4, capped at the exemption still available on line 3. "
         "Leave "
         "column C empty to pay the tax at the full 40% rate.",
         "The transfers themselves come from Schedule A, Part 2 through Schedule D, Part 1; change them "
         "there."}};
}

}  // namespace

PageDef Page4() {
    PageDef p;
    p.page = 4;
    p.screenHeight = 1700;
    p.firstFocusTag = 1050;
    p.printSize = 14;
    p.valueSize = 16;
    p.printLineMin = 340;

    p.add(RunningHead{4});
    p.add(
        Heading{"SCHEDULE C", "Deceased Spousal Unused Exclusion (DSUE) Amount and Restored Exclusion Amount",
                "", true},
        Help{"ScheduleC",
             {"Schedule C: a surviving spouse may use the unused exclusion (DSUE) of a spouse who died after "
              "2010, when the estate elected portability.",
              "Part 1 is the last deceased spouse; Part 2 lists earlier spouses whose DSUE you applied "
              "before. "
              "Enter in column E the DSUE you apply to gifts, this year\u2019s and earlier ones.",
              "Line 1 is the basic exclusion for 2019; line 5, the credit on line 4, goes to page 1, Part 2, "
              "line 7. Override line 1 or line 5 only when the instructions call for a different figure."}});
    p.add(
        paragraph({T("Provide the following information to determine the DSUE amount and applicable credit "
                     "received from prior spouses. Complete Schedule A before beginning Schedule C.")}));
    Table c;
    c.cols = {
        Words({"A", "Name of Deceased Spouse (dates of death after December 31, 2010 only)", 250},
              "name of deceased spouse"),
        Words({"B", "Date of Death", 100}, "date of death"),
        {"C", "Portability Election Made?", 120},
        Words({"D", "If \u201CYes,\u201D DSUE Amount Received From Spouse", 160, true},
              "DSUE amount received from the spouse"),
        Words(
            {"E", "DSUE Amount Applied by Donor to Lifetime Gifts (list current and prior gifts)", 160, true},
            "DSUE amount applied"),
        Words({"F", "Date of Gift(s) (enter as mm/dd/yy for Part 1 and as yyyy for Part 2)", 210},
              "dates of the gifts"),
    };
    c.printSize = 14;
    c.printHeadSize = 12;
    c.printRowMin = 400;
    // Row r of Schedule C's list. Its first line comes from ScheduleCRows.a(r), and every cell is
    // an offset from it through DsueList.
    auto spouseRow = [](int r) {
        using L = lines::DsueList;
        const int b = lines::ScheduleCRows.a(r);
        Row row;
        // Part 1 is the last deceased spouse; Part 2 numbers the others from 1.
        row.place = r == 0 ? std::string("Schedule C, Part 1, row 1")
                           : "Schedule C, Part 2, row " + std::to_string(r);
        // Column C holds two check boxes in one cell, Yes and No, each with its own name.
        row.cells = {{F(Text(b + L::name))},
                     {F(Marker(Date(b + L::dateOfDeath), '*'))},
                     {F(Words(Check(b + L::yes, "Yes"), "portability election made, Yes")),
                      F(Words(Check(b + L::no, "No"), "portability election made, No"))},
                     {F(Amount(b + L::d))},
                     {F(Amount(b + L::e))},
                     {F(Text(b + L::f))}};
        return row;
    };
    c.rows.push_back(sub("Part 1\u2014DSUE RECEIVED FROM LAST DECEASED SPOUSE"));
    c.rows.push_back(spouseRow(0));
    c.rows.push_back(sub("Part 2\u2014DSUE RECEIVED FROM OTHER PREDECEASED SPOUSE(S)"));
    // Rows 1 onward go under Part 2. If the list has a single row, Part 2 shows only its
    // subheading.
    for (int r = 1; r < lines::ScheduleCRows.items; ++r) c.rows.push_back(spouseRow(r));
    // The caption covers columns A to D. The column E total follows, and an empty cell fills
    // column F.
    c.rows.push_back(
        total({T("Total (for all DSUE amounts applied from column E for Part 1 and Part 2)")}, 4,
              {{F(Placed(Calc(lines::Page4::ScheduleCTotalE), "Schedule C, column E, total"))}, {}}));
    p.add(c);
    const std::string c_ = "Schedule C";
    p.add(amountLine("1", "Donor\u2019s basic exclusion amount (see instructions)",
                     Guard(lines::Page4::ScheduleCLine1), c_, "donor's basic exclusion amount"));
    p.add(amountLine("2", "Total from column E, Parts 1 and 2", Calc(lines::Page4::ScheduleCLine2), c_,
                     "total from column E, Parts 1 and 2"));
    p.add(amountLine("3", "Restored Exclusion Amount (see instructions)",
                     Amount(lines::Page4::ScheduleCLine3), c_, "Restored Exclusion Amount"));
    p.add(amountLine("4", "Add lines 1, 2, and 3", Calc(lines::Page4::ScheduleCLine4), c_,
                     "lines 1, 2 and 3 added"));
    p.add(amountLine(
        "5",
        "Applicable credit on amount in line 4 (see Table for Computing Gift Tax in the instructions). "
        "Enter here and on line 7, Part 2\u2014Tax Computation",
        Guard(lines::Page4::ScheduleCLine5), c_, "applicable credit on the amount in line 4"));
    // The caption sits on the row's bottom line: air before the next heading.
    p.add(Gap{0, 80});

    p.add(Heading{"SCHEDULE D", "Computation of Generation-Skipping Transfer Tax", "", true});
    p.add(paragraph(
        {B("Note:"), T(" Inter vivos direct skips that are completely excluded by the GST exemption "
                       "must still be fully reported (including value and exemptions claimed) on "
                       "Schedule D.")}));
    p.add(Heading{"Part 1", "Generation-Skipping Transfers", "", false});
    Table d;
    d.cols = part1Columns();
    d.printSize = 14;
    d.printHeadSize = 12;
    d.printRowMin = 380;
    // The donor's rows come first. The spouse subheading is added only before the spouse's rows.
    for (const bool spouse : {false, true}) {
        const lines::TransferList rows = lines::ScheduleDPart1Rows(spouse);
        if (spouse) d.rows.push_back(sub(kSpouseD));
        for (int k = 0; k < rows.items; ++k)
            d.rows.push_back(
                part1Row(rows, k, std::string("Schedule D, Part 1") + (spouse ? kSpouseGifts : "")));
    }
    p.add(d);
    p.add(paragraph({T("(If more space is needed, attach additional statements.)")}));
    return p;
}

PageDef Page5() {
    PageDef p;
    p.page = 5;
    p.screenHeight = 1500;
    p.firstFocusTag = 48;
    p.printSize = 14;
    p.valueSize = 16;
    p.printLineMin = 380;
    p.place = "Schedule D";

    p.add(RunningHead{5});
    p.add(Heading{"Part 2", "GST Exemption Reconciliation (Section 2631) and Section 2652(a)(3) Election", "",
                  false});
    Line qtip;
    qtip.flow = {T("Check here \u25B6"),
                 F(Placed(Check(lines::Page5::SpecialQtipBox), "Part 2, special QTIP election")),
                 T("if you are making a section 2652(a)(3) (special QTIP) election (see instructions)")};
    qtip.col = Col::Outer;
    p.add(qtip);
    Line items;
    items.flow = {
        T("Enter the item numbers from Schedule A of the gifts for which you are making this election "
          "\u25B6"),
        F(Placed(Text(lines::Page5::SpecialQtipItems), "Part 2, special QTIP election, item numbers",
                 "the gifts elected"),
          220)};
    items.col = Col::Outer;
    p.add(items);
    // The page's place is "Schedule D", so line names need only "Part 2, line N".
    const std::string d2_ = "Part 2";
    p.add(amountLine("1", "Maximum allowable exemption (see instructions)", Guard(lines::Page5::Part2Line1),
                     d2_, "maximum allowable exemption"));
    p.add(amountLine("2", "Total exemption used for periods before filing this return",
                     Amount(lines::Page5::Part2Line2), d2_,
                     "total exemption used for periods before filing this return"));
    p.add(amountLine("3", "Exemption available for this return. Subtract line 2 from line 1",
                     Calc(lines::Page5::Part2Line3), d2_, "exemption available for this return"));
    p.add(amountLine("4", "Exemption claimed on this return from Part 3, column C total, below",
                     Calc(lines::Page5::Part2Line4), d2_,
                     "exemption claimed on this return (Part 3, column C total)"));
    p.add(amountLine(
        "5",
        "Automatic allocation of exemption to transfers reported on Schedule A, Part 3. To opt out of "
        "the automatic allocation rules, you must attach an \u201CElection Out\u201D statement. (see "
        "instructions)",
        Amount(lines::Page5::Part2Line5), d2_,
        "automatic allocation of exemption to transfers on Schedule A, Part 3"));
    p.add(amountLine("6",
                     "Exemption allocated to transfers not shown on line 4 or 5, above. You must attach a "
                     "\u201CNotice of Allocation.\u201D (see instructions)",
                     Amount(lines::Page5::Part2Line6), d2_,
                     "exemption allocated to transfers not shown on line 4 or 5"));
    p.add(amountLine("7", "Add lines 4, 5, and 6", Calc(lines::Page5::Part2Line7), d2_,
                     "lines 4, 5 and 6 added"));
    p.add(amountLine("8", "Exemption available for future transfers. Subtract line 7 from line 3",
                     Calc(lines::Page5::Part2Line8), d2_, "exemption available for future transfers"));
    p.add(Gap{0, 80});

    p.add(Heading{"Part 3", "Tax Computation", "", false});
    Table t;
    t.cols = part3Columns();
    t.printSize = 14;
    t.printHeadSize = 12;
    t.printRowMin = 460;
    for (const bool spouse : {false, true}) {
        const lines::GstList rows = lines::ScheduleDPart3Rows(spouse);
        if (spouse) t.rows.push_back(sub(kSpouseD));
        // Row names read, for example, "Part 3, row 2" or "Part 3 (spouse’s gifts), row 1".
        const std::string where = std::string("Part 3") + (spouse ? kSpouseGifts : "");
        for (int r = 0; r < rows.items; ++r)
            t.rows.push_back(
                part3Row(rows.a(r), Amount(rows.C(r)), where + ", row " + std::to_string(r + 1)));
    }
    // With span 2, the caption covers columns A and B, and six cells follow for C to H. Only
    // column C holds the total; NL() breaks the caption before its note field.
    t.rows.push_back(
        total({B("Total exemption claimed."),
               T(" Enter here and on Part 2, line 4, above. May not exceed Part 2, line 3, above"), NL(),
               F(Note(lines::Page5::Part3Note), 300)},
              2,
              {{F(Placed(Calc(lines::Page5::Part3TotalC), "Part 3, column C, total", "exemption claimed"))},
               {},
               {},
               {},
               {},
               {}}));
    // Span 7 leaves a single cell, under column H.
    t.rows.push_back(total({B("Total generation-skipping transfer tax."),
                            T(" Enter here; on page 3, Schedule A, Part 4, line 10; and on page 1, Part "
                              "2\u2014Tax Computation, line 16")},
                           7,
                           {{F(Placed(Calc(lines::Page5::Part3TotalH), "Part 3, column H, total",
                                      "generation-skipping transfer tax"))}}));
    t.help = allocationHelp();
    // Column C, counting from 0, is the column the help is attached to.
    t.helpCol = 2;
    p.add(t);
    p.add(paragraph({T("(If more space is needed, attach additional statements.)")}));
    return p;
}

// Page 14 gives the spouse's transfers; any other page gives the donor's.
PageDef ScheduleDPart1Continuation(int page) {
    PageDef p;
    p.page = page;
    p.screenHeight = 1800;
    p.firstFocusTag = 1004;
    p.printSize = 14;
    p.valueSize = 14;
    p.place = std::string("Schedule D, Part 1 continuation") + (page == 14 ? kSpouseGifts : "");

    ContHead head;
    head.title = "SCHEDULE D, Part 1\u2014Generation-Skipping Transfers (continued)";
    head.subtitle =
        page == 14 ? kSpouseD : "Gifts made by donor. Transfers after the six on Schedule D, Part 1.";
    p.add(head);
    p.add(DonorNameBoxes(lines::Continuation::ScheduleDPart1DonorName,
                         lines::Continuation::ScheduleDPart1DonorSsn));
    Table t;
    t.cols = part1Columns();
    t.printSize = 14;
    t.printHeadSize = 12;
    t.screenRow = 30;
    t.printRowMin = 320;
    const lines::TransferList rows = lines::ScheduleDPart1ContinuationRows(page == 14);
    for (int r = 0; r < rows.items; ++r) {
        // With an empty where, names read "row 1", "row 2", and so on.
        Row row = part1Row(rows, r, "");
        // Row 0's value takes the page's first focus: a read-only text field
        // that can be focused, showing the amount as the computation wrote it.
        if (r == 0) row.cells[1] = {F(Amountish(Focusable(CalcText(rows.B(r), '$'))))};
        t.rows.push_back(std::move(row));
    }
    p.add(t);
    return p;
}

// Page 16 gives the spouse's rows; any other page gives the donor's. Its totals row fills only
// columns C and H.
PageDef ScheduleDPart3Continuation(int page) {
    PageDef p;
    p.page = page;
    p.screenHeight = 2100;
    p.firstFocusTag = 4004;
    p.printSize = 14;
    p.valueSize = 14;
    p.place = std::string("Schedule D, Part 3 continuation") + (page == 16 ? kSpouseGifts : "");

    ContHead head;
    head.title = "SCHEDULE D, Part 3\u2014Tax Computation (continued)";
    head.subtitle =
        page == 16 ? kSpouseD : "Gifts made by donor. Transfers after the six on Schedule D, Part 3.";
    p.add(head, allocationHelp());
    p.add(DonorNameBoxes(lines::Continuation::ScheduleDPart3DonorName,
                         lines::Continuation::ScheduleDPart3DonorSsn));
    Table t;
    t.cols = part3Columns();
    t.printSize = 14;
    t.printHeadSize = 12;
    t.screenRow = 32;
    t.printRowMin = 305;
    const lines::GstList rows = lines::ScheduleDPart3ContinuationRows(page == 16);
    for (int r = 0; r < rows.items; ++r)
        t.rows.push_back(part3Row(rows.a(r), Amount(rows.C(r)), "row " + std::to_string(r + 1)));
    // As on page 5, span 2 leaves six cells for C to H. The four rate and fixed columns between
    // them stay empty.
    t.rows.push_back(
        total({B("Totals of this page")}, 2,
              {{F(Placed(Calc(lines::Continuation::ScheduleDPart3TotalC), "column C, total"))},
               {},
               {},
               {},
               {},
               {F(Placed(Calc(lines::Continuation::ScheduleDPart3TotalH), "column H, total"))}}));
    p.add(t);
    return p;
}

}  // namespace tessel::pagegen

// Form 709 page 3: Schedule A, Part 4 (taxable gift reconciliation), the QTIP
// election, and Schedule B (gifts from prior periods); and page 12, the
// Schedule B continuation. Lines are named in answers/Lines.h (Page3,
// ScheduleBRows, Continuation).
#include "Pages.h"

namespace tessel::pagegen {

namespace {

using namespace lines::Page3;

// A line of Schedule A, Part 4 in line names: "Schedule A, Part 4, line 4".
std::string part4(const std::string& num) {
    return "Schedule A, Part 4, line " + num;
}

// A line of Part 4: its caption on the form and, for line names, its words.
Line amountLine(std::string num, Flow flow, Field f, std::string words, Col col = Col::Outer) {
    Line l;
    // The amount is placed before num is moved into the line, because part4 reads num to build the
    // place.
    l.amount = Placed(std::move(f), part4(num), std::move(words));
    l.num = std::move(num);
    l.flow = std::move(flow);
    l.col = col;
    return l;
}

// The caption covers the first span columns, and the cells fill the rest. On a five-column
// Schedule B, span 2 leaves three cells for C, D and E, and span 4 leaves one cell for E.
Row total(Flow caption, int span, std::vector<Flow> cells) {
    Row r;
    r.kind = Row::Kind::Total;
    r.text = std::move(caption);
    r.span = span;
    r.cells = std::move(cells);
    return r;
}

}  // namespace

// Shared by Schedule B and its continuation, so both tables have the same five columns. Widths 130
// + 330 + 180 × 3 = 1000.
std::vector<Column> ScheduleBColumns() {
    return {
        Words({"A", "Calendar year or calendar quarter (see instructions)", 130}, "period"),
        Words({"B", "Internal Revenue office where prior return was filed", 330}, "Internal Revenue office"),
        Words({"C",
               "Amount of applicable credit (unified credit) against gift tax for periods after December 31, "
               "1976",
               180, true},
              "credit allowable for the period"),
        Words(
            {"D", "Amount of specific exemption for prior periods ending before January 1, 1977", 180, true},
            "specific exemption for prior periods"),
        Words({"E", "Amount of taxable gifts", 180, true}, "taxable gifts for the period"),
    };
}

// Row k (from 0) of a list of prior periods; `where` is the place of the
// list in line names.
Row ScheduleBRow(const lines::PriorPeriodList& rows, int k, const std::string& where) {
    using L = lines::PriorPeriodList;
    // rows.a(k) is the first line of row k and holds column A. Columns B through E are fixed
    // offsets from it, L::b to L::e, so each row uses the same layout at a different base.
    const int a = rows.a(k);
    Row r;
    // With where "Schedule B" and k = 0 the place is "Schedule B, row 1". With an empty where, as
    // on the continuation page, it is just "row 1".
    r.place = (where.empty() ? "" : where + ", ") + "row " + std::to_string(k + 1);
    r.cells = {{F(Text(a))},
               {F(Text(a + L::b))},
               {F(Amount(a + L::c))},
               {F(Amount(a + L::d))},
               {F(Amount(a + L::e))}};
    return r;
}

PageDef Page3() {
    PageDef p;
    p.page = 3;
    p.screenHeight = 1900;
    p.firstFocusTag = 4079;
    p.printSize = 14;
    p.valueSize = 16;
    p.printLineMin = 300;

    p.add(RunningHead{3});
    p.add(Heading{"SCHEDULE A", "Computation of Taxable Gifts (continued)", "", true});
    p.add(Heading{"Part 4", "Taxable Gift Reconciliation", "", false});
    p.add(amountLine("1", {T("Total value of gifts of donor. Add totals from column H of Parts 1, 2, and 3")},
                     Calc(Part4Line1), "total value of gifts of donor"));
    p.add(amountLine("2", {T("Total annual exclusions for gifts listed on line 1 (see instructions)")},
                     Guard(Part4Line2), "total annual exclusions for gifts listed on line 1"));
    p.add(amountLine("3", {T("Total included amount of gifts. Subtract line 2 from line 1")},
                     Calc(Part4Line3), "total included amount of gifts"));
    // A subheading with no number and no amount. Col::Outer keeps its text aligned with the
    // numbered lines around it.
    Line deductions;
    deductions.flow = {B("Deductions"), T(" (see instructions)")};
    deductions.col = Col::Outer;
    p.add(deductions);
    p.add(
        amountLine("4",
                   {T("Gifts of interests to spouse for which a marital deduction will be claimed, based on "
                      "item numbers"),
                    F(Placed(Named(RuleWhenEmpty(Text(Part4Line4Items)), "Item numbers of Schedule A"),
                             part4("4") + ", item numbers", "the gifts to the spouse"),
                      120),
                    T("of Schedule A")},
                   Amount(Part4Line4),
                   "gifts of interests to spouse for which a marital deduction will be claimed", Col::Inner));
    p.add(amountLine("5", {T("Exclusions attributable to gifts on line 4")}, Amount(Part4Line5),
                     "exclusions attributable to gifts on line 4", Col::Inner));
    p.add(amountLine("6", {T("Marital deduction. Subtract line 5 from line 4")}, Calc(Part4Line6),
                     "marital deduction", Col::Inner));
    p.add(amountLine("7",
                     {T("Charitable deduction, based on item nos."),
                      F(Placed(Named(RuleWhenEmpty(Text(Part4Line7Items)), "Item numbers of Schedule A"),
                               part4("7") + ", item numbers", "the gifts to charities"),
                        120),
                      T("less exclusions")},
                     Amount(Part4Line7), "charitable deduction", Col::Inner));
    p.add(amountLine("8", {T("Total deductions. Add lines 6 and 7")}, Calc(Part4Line8), "total deductions"));
    p.add(amountLine("9", {T("Subtract line 8 from line 3")}, Calc(Part4Line9), "line 3 minus line 8"));
    p.add(amountLine(
        "10",
        {T("Generation-skipping transfer taxes payable with this Form 709 (from Schedule D, Part 3, "
           "col. H, Total)")},
        Calc(Part4Line10), "generation-skipping transfer taxes payable with this return"));
    p.add(
        amountLine("11",
                   {B("Taxable gifts."),
                    T(" Add lines 9 and 10. Enter here and on page 1, Part 2\u2014Tax Computation, line 1")},
                   Calc(Part4Line11), "taxable gifts"));

    // Gap takes two numbers here, 6 and 90, unlike the Gap{10, 0} of page 1.
    p.add(Gap{6, 90});
    Line qtip;
    qtip.flow = {
        B("Terminable Interest (QTIP) Marital Deduction."),
        T(" (see instructions for Schedule A, Part 4, line 4)"),
        NL(),
        T("If a trust (or other property) meets the requirements of qualified terminable interest property "
          "under "
          "section 2523(f), and: a. The trust (or other property) is listed on Schedule A, and b. The value "
          "of the "
          "trust (or other property) is entered in whole or in part as a deduction on Schedule A, Part 4, "
          "line 4, "
          "then the donor shall be deemed to have made an election to have such trust (or other property) "
          "treated as qualified terminable interest property under section 2523(f)."),
        NL(),
        T("If less than the entire value of the trust (or other property) that the donor has included in "
          "Parts 1 "
          "and 3 of Schedule A is entered as a deduction on line 4, the donor shall be considered to have "
          "made an "
          "election only as to a fraction of the trust (or other property). The numerator of this fraction "
          "is "
          "equal to the amount of the trust (or other property) deducted on Schedule A, Part 4, line 6. The "
          "denominator is equal to the total value of the trust (or other property) listed in Parts 1 and 3 "
          "of "
          "Schedule A."),
        NL(),
        T("If you make the QTIP election, the terminable interest property involved will be included in your "
          "spouse\u2019s gross estate upon his or her death (section 2044). See instructions for line 4 of "
          "Schedule A. If your spouse disposes (by gift or otherwise) of all or part of the qualifying life "
          "income interest, he or she will be considered to have made a transfer of the entire property that "
          "is "
          "subject to the gift tax. See Transfer of Certain Life Estates Received From Spouse in the "
          "instructions.")};
    qtip.size = 12;
    p.add(qtip);
    Line election;
    election.num = "12";
    election.flow = {
        B("Election Out of QTIP Treatment of Annuities"), NL(),
        F(Placed(Check(Part4Line12Box), part4("12"), "election out of QTIP treatment")),
        T("Check here if you elect under section 2523(f)(6) not to treat as qualified terminable "
          "interest property any joint and survivor annuities that are reported on Schedule A and "
          "would otherwise be treated as qualified terminable interest property under section "
          "2523(f). See instructions. Enter the item numbers from Schedule A for the annuities for "
          "which you are making this election \u25B6"),
        F(Placed(Text(Part4Line12Items), part4("12") + ", item numbers", "the annuities elected out"), 200)};
    election.size = 12;
    p.add(election);

    p.add(Heading{"SCHEDULE B", "Gifts From Prior Periods", "", true});
    Line intro;
    intro.flow = {
        T("If you answered \u201CYes\u201D on line 11a of page 1, Part 1, see the instructions for "
          "completing Schedule B. If you answered \u201CNo,\u201D skip to the Tax Computation on page 1 "
          "(or Schedule C or D, if applicable). Complete Schedule A before beginning Schedule B. See "
          "instructions for recalculation of the column C amounts. Attach calculations.")};
    intro.size = 12;
    p.add(intro);

    Table t;
    t.cols = ScheduleBColumns();
    t.printSize = 14;
    t.printHeadSize = 12;
    t.printRowMin = 360;
    // One row for each item of lines::ScheduleBRows, all placed under "Schedule B".
    for (int k = 0; k < lines::ScheduleBRows.items; ++k)
        t.rows.push_back(ScheduleBRow(lines::ScheduleBRows, k, "Schedule B"));
    t.rows.push_back(total(
        {B("1"), T("  Totals for prior periods"), F(Note(ScheduleBNote), 260)}, 2,
        {{F(Placed(Calc(ScheduleBLine1C), "Schedule B, line 1, column C", "total credit of prior periods"))},
         {F(Placed(Calc(ScheduleBLine1D), "Schedule B, line 1, column D",
                   "total specific exemption of prior periods"))},
         {F(Placed(Calc(ScheduleBLine1E), "Schedule B, line 1, column E",
                   "total taxable gifts of prior periods"))}}));
    t.rows.push_back(
        total({B("2"), T("  Amount, if any, by which total specific exemption, line 1, column D is "
                         "more than $30,000")},
              4,
              {{F(Placed(Calc(ScheduleBLine2), "Schedule B, line 2",
                         "the part of line 1, column D over the specific exemption limit"))}}));
    t.rows.push_back(total(
        {B("3"), T("  Total amount of taxable gifts for prior periods. Add amount on line 1, "
                   "column E and amount, if any, on line 2. Enter here and on page 1, Part "
                   "2\u2014Tax Computation, line 2")},
        4,
        {{F(Placed(Calc(ScheduleBLine3), "Schedule B, line 3", "total taxable gifts of prior periods"))}}));
    t.help = Help{
        "ScheduleB",
        {"Column C asks for the applicable credit that was allowable in each earlier period, figured at "
         "today\u2019s rates rather than the rates of that year.",
         "Use the Prior Gifts Worksheet (the IRS\u2019s Worksheet for Schedule B, Column C) to "
         "recompute it period by period. When the taxable gifts listed on the worksheet come to more than "
         "$500,000, line 1, column C takes the worksheet\u2019s total and the note beside the totals says "
         "\u201CCol. C from wrksht\u201D.",
         "More than twelve periods? Use the Schedule B continuation page; its totals are included in "
         "line 1."}};
    t.helpCol = 2;
    p.add(t);
    Line more;
    more.flow = {T("(If more space is needed, attach additional statements.)")};
    more.size = 12;
    p.add(more);
    return p;
}

// Builds the Schedule B continuation page: a header, the donor's name and SSN, then the same five
// columns over lines::ScheduleBContinuationRows, ending with this page's own totals.
PageDef Page12() {
    PageDef p;
    p.page = 12;
    p.screenHeight = 1700;
    p.firstFocusTag = 1002;
    p.printSize = 14;
    p.valueSize = 14;
    p.place = "Schedule B continuation";
    // Every copy of the page is numbered in line names, though the window
    // shows the first alone.
    p.numberedCopies = true;

    ContHead head;
    head.title = "SCHEDULE B\u2014Gifts From Prior Periods (continued)";
    head.subtitle =
        "Periods beyond the twelve rows of Schedule B. The totals are included in Schedule B, line 1.";
    p.add(head);
    p.add(DonorNameBoxes(lines::Continuation::ScheduleBDonorName, lines::Continuation::ScheduleBDonorSsn));
    Table t;
    t.cols = ScheduleBColumns();
    t.printSize = 14;
    t.printHeadSize = 12;
    t.screenRow = 28;
    t.printRowMin = 310;
    const lines::PriorPeriodList& rows = lines::ScheduleBContinuationRows;
    // An empty where gives plain places such as "row 1", and the page title supplies the context.
    for (int k = 0; k < rows.items; ++k) t.rows.push_back(ScheduleBRow(rows, k, ""));
    // As on page 3, span 2 puts the three page totals under columns C, D and E.
    t.rows.push_back(total({B("Totals of this page")}, 2,
                           {{F(Placed(Calc(lines::Continuation::ScheduleBTotalC), "column C, total"))},
                            {F(Placed(Calc(lines::Continuation::ScheduleBTotalD), "column D, total"))},
                            {F(Placed(Calc(lines::Continuation::ScheduleBTotalE), "column E, total"))}}));
    p.add(t);
    return p;
}

}  // namespace tessel::pagegen

// Page 19: the Worksheet for Schedule B, Column C (credit allowable for prior
// periods), and the list of every installed page. The worksheet's lines are
// lines::Page19 and lines::Worksheet: columns C, D, G, J, M and N are
// computed, E, F, I, K and L guarded, A, B and H entered.
#include "Pages.h"

namespace tessel::pagegen {

namespace {
namespace ws = lines::Worksheet;
}  // namespace

// Builds the worksheet page: a header carrying help text, the donor's name, an instruction line,
// then one table. The table has an opening pre-1977 row, ws::kRows entered rows, and a total row.
PageDef Page19() {
    PageDef p;
    p.page = 19;
    // Thirteen amount columns that each show the largest amount: wider than
    // the other pages, so the worksheet scrolls sideways at 100 %.
    p.screenWidth = 1530;
    p.screenHeight = 1500;
    p.firstFocusTag = 4003;
    p.printSize = 14;
    p.valueSize = 12;
    p.place = "Prior Gifts Worksheet";

    ContHead head;
    head.title = "Worksheet for Schedule B, Column C (Credit Allowable for Prior Periods)";
    head.subtitle = "Keep for your records. The total of column N goes to Schedule B, line 1, column C.";
    // The Help passed with the header gives the worksheet's guidance under the key "Worksheet". It
    // sits beside the header and not on any single field.
    p.add(
        head,
        Help{"Worksheet",
             {"This worksheet refigures the credit used in each earlier period at 2019 rates, as the "
              "instructions for Schedule B, column C ask.",
              "Enter one row per period, earliest first: the period in column A (a year such as 1998, or a "
              "quarter such as 3/1977) and that period\u2019s taxable gifts in column B. Column H takes any "
              "DSUE or restored exclusion used in the period.",
              "Gifts before 1977 go in column B of the first row, which has no credit of its own. Columns "
              "E, F, I, K and L can be overridden when a period needs another figure.",
              "When the gifts listed here exceed $500,000, Schedule B, line 1, column C uses the total "
              "of column N."}});
    Boxes donor;
    // The donor's name is CalcText, shown from a computed value, not typed here. A 300-wide empty
    // box after it makes the row add to 1000.
    donor.boxes = {{"", "Donor", {F(Placed(CalcText(lines::Page19::DonorName), "donor\u2019s name"))}, 700},
                   {"", "", {}, 300, true}};
    p.add(donor);
    Line intro;
    intro.flow = {
        T("Beginning with the earliest year after 1976 in which gifts using a credit amount were made, "
          "determine the credit amount (at current rates) for each quarter/year as follows. Enter gifts "
          "made before 1977 on the first row.")};
    intro.size = 12;
    p.add(intro);

    Table t;
    // Fourteen columns, A through N. Widths 48 + 12 × 73 + 76 = 1000. Every column except A passes
    // true, as the amount columns of Schedule B do.
    t.cols = {
        Words({"A", "Period", 48}, "period"),
        Words({"B", "Taxable Gifts for Current Period", 73, true}, "taxable gifts for the period"),
        Words({"C", "Taxable Gifts for Prior Periods", 73, true}, "taxable gifts for prior periods"),
        Words({"D", "Cumulative Taxable Gifts Including Current Period", 73, true},
              "cumulative taxable gifts"),
        Words({"E", "Tax on Gifts for Prior Periods", 73, true}, "tax on gifts for prior periods"),
        Words({"F", "Tax on Cumulative Gifts Including Current Period", 73, true}, "tax on cumulative gifts"),
        Words({"G", "Tax on Gifts for Current Period", 73, true}, "tax on gifts for the period"),
        Words({"H", "Used DSUE Amount From Predeceased Spouse(s) and Restored Exclusion Amount", 73, true},
              "DSUE and restored exclusion"),
        Words({"I", "Basic Exclusion Amount for Year of Gift", 73, true},
              "basic exclusion amount for the year of gift"),
        Words({"J", "Applicable Exclusion Amount", 73, true}, "applicable exclusion amount"),
        Words({"K", "Applicable Credit Amount (Based on Amount in Column J)", 73, true},
              "applicable credit amount"),
        Words({"L", "Applicable Credit Amount Used in Prior Periods", 73, true},
              "applicable credit used in prior periods"),
        Words({"M", "Available Credit in Current Period", 73, true}, "credit available in the period"),
        Words({"N", "Credit Allowable", 76, true}, "credit allowable"),
    };
    // Narrow figures with little padding let the largest amount print whole;
    // amounts keep the right padding of the other schedules (see the writer).
    t.printNarrow = true;
    // printPad, printSize and printHeadSize shrink the printed table so that thirteen amount
    // columns fit across the page.
    t.printPad = 20;
    t.printSize = 12;
    t.printHeadSize = 11;
    t.screenRow = 30;
    t.screenFont = 11;
    t.printRowMin = 450;
    // The opening row is addressed through ws::kOpening instead of a row number, so it stays apart
    // from rows 0 to ws::kRows − 1 filled by the loop below.
    auto opening = [](ws::Column col) { return ws::Line(col, ws::kOpening); };
    Row first;
    first.place = "row for gifts before 1977";
    first.cells = {
        {T("Pre-1977")},           {F(Amount(opening(ws::B)))}, {F(Focusable(Calc(opening(ws::C))))},
        {F(Calc(opening(ws::D)))}, {F(Calc(opening(ws::E)))},   {F(Calc(opening(ws::F)))},
        {F(Calc(opening(ws::G)))}, {F(Calc(opening(ws::H)))},   {F(Calc(opening(ws::I)))},
        {F(Calc(opening(ws::J)))}, {F(Calc(opening(ws::K)))},   {F(Calc(opening(ws::L)))},
        {F(Calc(opening(ws::M)))}, {F(Calc(opening(ws::N)))}};
    t.rows.push_back(first);
    // k counts from 0, but places count from 1: k = 0 gives "row 1". Columns A, B and H are
    // entered; E, F, I, K and L are guarded; the rest are computed.
    for (int k = 0; k < ws::kRows; ++k) {
        auto at = [k](ws::Column col) { return ws::Line(col, k); };
        Row r;
        r.place = "row " + std::to_string(k + 1);
        r.cells = {{F(Text(at(ws::A)))}, {F(Amount(at(ws::B)))}, {F(Calc(at(ws::C)))},
                   {F(Calc(at(ws::D)))}, {F(Guard(at(ws::E)))},  {F(Guard(at(ws::F)))},
                   {F(Calc(at(ws::G)))}, {F(Amount(at(ws::H)))}, {F(Guard(at(ws::I)))},
                   {F(Calc(at(ws::J)))}, {F(Guard(at(ws::K)))},  {F(Guard(at(ws::L)))},
                   {F(Calc(at(ws::M)))}, {F(Calc(at(ws::N)))}};
        t.rows.push_back(r);
    }
    Row total;
    total.kind = Row::Kind::Total;
    total.text = {B("Total Applicable Credit Used in Prior Periods"),
                  T(" (Enter the Total of Column N on Schedule B, Line 1, Column C)")};
    total.span = 13;
    total.cells = {
        {F(Placed(Calc(lines::Page19::TotalN), "column N, total", "credit used in prior periods"))}};
    t.rows.push_back(total);
    p.add(t);
    return p;
}

// Gathers every page definition in page order: pages 1 to 5, six Schedule A continuations numbered
// 6 to 11, page 12, Schedule D Part 1 continuations 13 and 14, Part 3 continuations 15 and 16,
// then the worksheet page 19. That makes seventeen in all.
std::vector<PageDef> AllPages() {
    std::vector<PageDef> pages;
    pages.push_back(Page1());
    pages.push_back(Page2());
    pages.push_back(Page3());
    pages.push_back(Page4());
    pages.push_back(Page5());
    // The loop runs for pages 6 through 11 inclusive, and each call receives its own page number.
    for (int page = 6; page <= 11; ++page) pages.push_back(ScheduleAContinuation(page));
    pages.push_back(Page12());
    pages.push_back(ScheduleDPart1Continuation(13));
    pages.push_back(ScheduleDPart1Continuation(14));
    pages.push_back(ScheduleDPart3Continuation(15));
    pages.push_back(ScheduleDPart3Continuation(16));
    pages.push_back(Page19());
    return pages;
}

}  // namespace tessel::pagegen

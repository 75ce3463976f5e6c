// Page 19: the Worksheet for Schedule B, Column C (credit allowable for prior
// periods), and the list of every installed page.
//
// 0 donor's name (computed), 1 total of column N (computed), 2 gifts of the
// opening row (entered), 3-11 the opening row's C to K, 300/325/350 its L, M, N.
// Row k (0 to 23): A 13+12k (entered), B 14+12k (entered), C, D, G, J computed,
// E, F, I, K guarded (17, 18, 21, 23 + 12k), H 20+12k (entered),
// L 301+k (guarded), M 326+k and N 351+k (computed).
#include "Pages.h"

namespace tessel::pagegen {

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

    ContHead head;
    head.title = "Worksheet for Schedule B, Column C (Credit Allowable for Prior Periods)";
    head.subtitle = "Keep for your records. The total of column N goes to Schedule B, line 1, column C.";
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
    donor.boxes = {{"", "Donor", {F(CalcText(0))}, 700}, {"", "", {}, 300, true}};
    p.add(donor);
    Line intro;
    intro.flow = {
        T("Beginning with the earliest year after 1976 in which gifts using a credit amount were made, "
          "determine the credit amount (at current rates) for each quarter/year as follows. Enter gifts "
          "made before 1977 on the first row.")};
    intro.size = 12;
    p.add(intro);

    Table t;
    t.cols = {
        {"A", "Period", 48},
        {"B", "Taxable Gifts for Current Period", 73, true},
        {"C", "Taxable Gifts for Prior Periods", 73, true},
        {"D", "Cumulative Taxable Gifts Including Current Period", 73, true},
        {"E", "Tax on Gifts for Prior Periods", 73, true},
        {"F", "Tax on Cumulative Gifts Including Current Period", 73, true},
        {"G", "Tax on Gifts for Current Period", 73, true},
        {"H", "Used DSUE Amount From Predeceased Spouse(s) and Restored Exclusion Amount", 73, true},
        {"I", "Basic Exclusion Amount for Year of Gift", 73, true},
        {"J", "Applicable Exclusion Amount", 73, true},
        {"K", "Applicable Credit Amount (Based on Amount in Column J)", 73, true},
        {"L", "Applicable Credit Amount Used in Prior Periods", 73, true},
        {"M", "Available Credit in Current Period", 73, true},
        {"N", "Credit Allowable", 76, true},
    };
    // Narrow figures with little padding let the largest amount print whole.
    t.printNarrow = true;
    t.printPad = 20;
    t.printSize = 12;
    t.printHeadSize = 11;
    t.screenRow = 30;
    t.screenFont = 11;
    t.printRowMin = 450;
    Row opening;
    opening.cells = {{T("Pre-1977")}, {F(Amount(2))}, {F(Focusable(Calc(3)))},
                     {F(Calc(4))},    {F(Calc(5))},   {F(Calc(6))},
                     {F(Calc(7))},    {F(Calc(8))},   {F(Calc(9))},
                     {F(Calc(10))},   {F(Calc(11))},  {F(Calc(300))},
                     {F(Calc(325))},  {F(Calc(350))}};
    t.rows.push_back(opening);
    for (int k = 0; k < 24; ++k) {
        const int a = 13 + 12 * k;
        Row r;
        r.cells = {{F(Text(a))},       {F(Amount(a + 1))}, {F(Calc(a + 2))},   {F(Calc(a + 3))},
                   {F(Guard(a + 4))},  {F(Guard(a + 5))},  {F(Calc(a + 6))},   {F(Amount(a + 7))},
                   {F(Guard(a + 8))},  {F(Calc(a + 9))},   {F(Guard(a + 10))}, {F(Guard(301 + k))},
                   {F(Calc(326 + k))}, {F(Calc(351 + k))}};
        t.rows.push_back(r);
    }
    Row total;
    total.kind = Row::Kind::Total;
    total.text = {B("Total Applicable Credit Used in Prior Periods"),
                  T(" (Enter the Total of Column N on Schedule B, Line 1, Column C)")};
    total.span = 13;
    total.cells = {{F(Calc(1))}};
    t.rows.push_back(total);
    p.add(t);
    return p;
}

std::vector<PageDef> AllPages() {
    std::vector<PageDef> pages;
    pages.push_back(Page1());
    pages.push_back(Page2());
    pages.push_back(Page3());
    pages.push_back(Page4());
    pages.push_back(Page5());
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

// The page generator refuses an amount field too narrow to show the largest
// amount the form can carry, on screen at 100 % and on paper.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "PrintWriter.h"
#include "ScreenWriter.h"

namespace tessel::pagegen {
namespace {

// A page with one table: a wide text column and a column of width `width`
// (of 1000 units) holding `field` on line 7.
PageDef OneColumnPage(const Field& field, int width, int screenWidth = 1000, bool narrow = false) {
    PageDef p;
    p.page = 2;
    p.screenWidth = screenWidth;
    Table t;
    t.cols = {{"A", "Description", 1000 - width}, {"B", "Amount", width, true}};
    Row r;
    r.cells = {{F(Text(6))}, {F(field)}};
    t.rows.push_back(r);
    t.printNarrow = narrow;
    p.add(t);
    return p;
}

// The failure of writing the page, or "" when it is written.
std::string Refusal(const std::function<void()>& write) {
    try {
        write();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

TEST(AmountWidth, NarrowAmountFieldsAreRefusedByName) {
    struct Case {
        const char* what;
        PageDef page;
        const char* screen;  // part of the screen writer's refusal, or "" when it accepts
        const char* print;   // the same for the print writer
    };
    const Case cases[] = {
        {"wide enough", OneColumnPage(Amount(7), 200), "", ""},
        {"too narrow on screen and paper", OneColumnPage(Calc(7), 80),
         "page 2, line 7: the amount field is", "page 2, line 7: the amount field is"},
        {"wide screen, narrow paper", OneColumnPage(Guard(7), 80, 3000), "", "wide in print"},
        {"the narrow face fits it on paper", OneColumnPage(Guard(7), 100, 1400, true), "", ""},
        {"the same column in Arial does not", OneColumnPage(Guard(7), 100, 1400, false), "", "wide in print"},
        {"a computed amount shown as text", OneColumnPage(CalcText(7, '$'), 80, 3000), "", "wide in print"},
        {"a count is no amount", OneColumnPage(GuardNumber(7), 40), "", ""},
    };
    for (const Case& c : cases) {
        const std::string screen = Refusal([&] { WriteScreenLayout(c.page, true); });
        const std::string print = Refusal([&] { WritePrintTemplate(c.page, true); });
        if (*c.screen == '\0')
            EXPECT_EQ(screen, "") << c.what;
        else
            EXPECT_NE(screen.find(c.screen), std::string::npos) << c.what << ": " << screen;
        if (*c.print == '\0')
            EXPECT_EQ(print, "") << c.what;
        else
            EXPECT_NE(print.find(c.print), std::string::npos) << c.what << ": " << print;
    }
    // The message says what the field needs to show.
    EXPECT_NE(Refusal([] { WriteScreenLayout(OneColumnPage(Calc(7), 80), true); }).find("999,999,999,999"),
              std::string::npos);
}

TEST(AmountWidth, AmountBoxesBesideCaptionsHoldTheLargestAmount) {
    // The amount column of a line is fixed by the sheet; at the page's
    // value size it holds the largest amount, and at a far larger one not.
    for (const auto& [valueSize, refused] : {std::pair{16, false}, std::pair{40, true}}) {
        PageDef p;
        p.page = 1;
        p.valueSize = valueSize;
        Line l;
        l.num = "1";
        l.flow = {T("Total")};
        l.col = Col::Outer;
        l.amount = Calc(27);
        p.add(l);
        const std::string print = Refusal([&] { WritePrintTemplate(p, true); });
        EXPECT_EQ(print.find("page 1, line 27") != std::string::npos, refused) << valueSize << ": " << print;
    }
}

}  // namespace
}  // namespace tessel::pagegen

/*
 * Checks the layout reader and the page-facts table reader against hand-written texts. ParseLayout
 * turns nested object/end blocks into a list of root LayoutObjects, whose properties are read back
 * through number, string, flag, integer, tag and find. Every damaged input must throw a
 * LayoutError that carries the file name and the line. Quoting is checked by feeding
 * QuoteLayoutString's output back through ParseLayout. The page-facts table is written with
 * WritePageFacts and read back with ParsePageFacts, which must give defaults for pages it does not
 * list.
 */
#include <gtest/gtest.h>

#include "files/Layout.h"
#include "files/PageFacts.h"

using namespace tessel;

TEST(LayoutParser, ReadsObjectsPropertiesAndValues) {
    // The text covers string pieces joined by '+' across lines, a '#' character code between
    // quoted parts, doubled quotes standing for one quote, bracketed sets including an empty one,
    // negative and fractional numbers, and bare words such as True and Trailing.
    const char* text = R"(object pnlPage2: TLayout
  Width = 1000
  Height = 2000.5
  object lblTitle: TLabel
    Position.X = -16
    Text = 'Schedule A '#8212' Computation of ''Taxable'' Gifts' +
      ' (continued)'
    Font.Style = [fsBold, fsItalic]
    WordWrap = True
    TextAlign = Trailing
  end
  object edt2009: TEdit
    Tag = 2009
    StyleLookup = 'editoverrideable'
  end
end
object pnlMore: TLayout
  object cbx: TCheckBox
    Tag = 1012
    Visible = False
    Font.Style = []
  end
end
)";
    const auto roots = ParseLayout(text, "page2.psf");
    ASSERT_EQ(roots.size(), 2u);
    const LayoutObject& page = roots[0];
    EXPECT_EQ(page.name, "pnlPage2");
    EXPECT_EQ(page.className, "TLayout");
    EXPECT_EQ(page.number("Width"), 1000);
    EXPECT_EQ(page.number("Height"), 2000.5);
    ASSERT_EQ(page.children.size(), 2u);
    const LayoutObject& label = page.children[0];
    EXPECT_EQ(label.number("Position.X"), -16);
    // The pieces are joined into one string, the character code #8212 comes out as the three UTF-8
    // bytes shown, and each doubled quote becomes a single quote.
    EXPECT_EQ(label.string("Text"), "Schedule A \xE2\x80\x94 Computation of 'Taxable' Gifts (continued)");
    EXPECT_EQ(label.find("Font.Style")->value.items, (std::vector<std::string>{"fsBold", "fsItalic"}));
    EXPECT_TRUE(label.flag("WordWrap"));
    EXPECT_EQ(label.string("TextAlign"), "Trailing");
    EXPECT_EQ(page.children[1].tag(), 2009);
    EXPECT_EQ(page.children[1].string("StyleLookup"), "editoverrideable");
    EXPECT_EQ(roots[1].children[0].tag(), 1012);
    // The default passed to flag is true, so a false result can only come from the False in the
    // text.
    EXPECT_FALSE(roots[1].children[0].flag("Visible", true));
    EXPECT_TRUE(roots[1].children[0].find("Font.Style")->value.items.empty());
}

TEST(LayoutParser, ErrorsNameTheFileAndLine) {
    const struct {
        const char* text;
        int line;
        const char* reason;
    } cases[] = {
        {"object a: TLayout\n  object b: TWebView\n  end\nend\n", 2, "unknown class 'TWebView'"},
        {"object a: TLayout\n  Colour = 3\nend\n", 2, "unknown property 'Colour'"},
        {"object a: TLayout\n  Text = 'open\nend\n", 2, "unterminated string"},
        {"object a: TLayout\n  Width = 10\n", 3, "missing 'end'"},
        {"object a: TLayout\n  Width =\nend\n", 3, "expected a value"},
        {"object a TLayout\nend\n", 1, "expected ':'"},
        {"", 1, "holds no object"},
        {"garbage", 1, "expected 'object'"},
        {"object a: TLayout\n Text = #0\nend", 2, "bad character code"},
        {"object a: TLayout\n Width = 1.2.3\nend", 2, "bad number"},
    };
    for (const auto& c : cases) {
        try {
            ParseLayout(c.text, "page9.psf");
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const LayoutError& e) {
            EXPECT_EQ(e.file(), "page9.psf");
            EXPECT_EQ(e.line(), c.line) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
            // rfind at position 0 matches only at the start, so every message must begin with the
            // file name followed by '('.
            EXPECT_EQ(std::string(e.what()).rfind("page9.psf(", 0), 0u) << e.what();
        }
    }
}

// tag() falls back to 0 and integer() to its given default whenever the value is not a whole
// number within int: 2147483648 is one past the int maximum, 149E12 and -3E10 are whole but too
// large, 2.5 has a fraction, and '12' is a string.
TEST(LayoutParser, WholeNumbersBeyondIntOrWithFractionsGiveTheFallback) {
    const struct {
        const char* value;
        int tag;
    } cases[] = {{"2009", 2009},      {"-5", -5}, {"2147483647", 2147483647}, {"2147483648", 0},
                 {"149E12", 0},       {"-3E10", 0}, {"2.5", 0},             {"'12'", 0}};
    for (const auto& c : cases) {
        const auto roots = ParseLayout(std::string("object e: TEdit\n  Tag = ") + c.value + "\nend\n", "t.psf");
        EXPECT_EQ(roots[0].tag(), c.tag) << c.value;
        // tag() cannot tell a stored 0 from its fallback, so this check passes -1 as the fallback
        // to see which one came back.
        EXPECT_EQ(roots[0].integer("Tag", -1), c.tag == 0 ? -1 : c.tag) << c.value;
    }
}

// The text opens 100000 nested objects; the reader must answer with a LayoutError rather than run
// out of stack.
TEST(LayoutParser, DeepNestingIsRefusedNotOverflowed) {
    std::string text;
    for (int i = 0; i < 100000; ++i) text += "object a: TPanel\n";
    EXPECT_THROW(ParseLayout(text, "deep.psf"), LayoutError);
}

TEST(LayoutParser, QuotedStringsRoundTrip) {
    // The inputs are an empty string, a quote, a double quote, a newline and non-ASCII UTF-8; each
    // must come back unchanged after QuoteLayoutString and ParseLayout.
    for (const std::string s : {"", "plain", "it's", "Schedule A \xE2\x80\x94 \"x\"", "a\nb", "caf\xC3\xA9"}) {
        const std::string text = "object a: TLabel\n Text = " + QuoteLayoutString(s) + "\nend\n";
        EXPECT_EQ(ParseLayout(text, "q.psf")[0].string("Text"), s) << text;
    }
}

// add takes a page number and a pair of height and first focus tag; pages are added out of order
// on purpose.
TEST(PageFactsTable, ReadsWhatTheGeneratorWrites) {
    PageFacts facts;
    facts.add(19, {1500, 4003});
    facts.add(2, {2000, 0});
    facts.add(7, {1800, -1});
    const std::string text = WritePageFacts(facts);
    // Page 2 was added after page 19 but must be the first row after the heading line, so the
    // writer orders rows by page.
    EXPECT_EQ(text.find("2 2000 0\n"), text.find('\n') + 1) << text;  // pages in order after the heading
    const PageFacts read = ParsePageFacts(text, "pages.tab");
    EXPECT_EQ(read.height(19, 0), 1500);
    EXPECT_EQ(read.firstFocusTag(19), 4003);
    EXPECT_EQ(read.firstFocusTag(2), 0);
    EXPECT_EQ(read.firstFocusTag(7), -1);
    // height returns its second argument for a page that is not listed, and firstFocusTag gives
    // -1, the same value as page 7's listed -1.
    EXPECT_EQ(read.height(3, 2500), 2500);  // not listed
    EXPECT_EQ(read.firstFocusTag(3), -1);
    // Comments, blank lines, tabs and Windows line ends are allowed.
    const PageFacts loose = ParsePageFacts("# heading\r\n\r\n  5\t1500  48\r\n", "pages.tab");
    EXPECT_EQ(loose.height(5, 0), 1500);
    EXPECT_EQ(loose.firstFocusTag(5), 48);
}

TEST(PageFactsTable, DamagedTablesNameTheFileAndLine) {
    const struct {
        const char* text;
        int line;
        const char* reason;
    } cases[] = {
        {"# page height first-focus-tag\n1 2350\n", 2, "expected a page"},
        {"1 2350 1061 7\n", 1, "more than three numbers"},
        {"1 2350x 1061\n", 1, "expected a page"},
        {"1 2350 1061\n2 0 0\n", 2, "must be positive"},
        {"1 2350 1061\n1 2000 0\n", 2, "listed twice"},
        {"100 1800 0\n", 1, "no such page"},
        {"# nothing\n", 1, "no pages listed"},
        {"", 0, "no pages listed"},
    };
    for (const auto& c : cases) {
        try {
            ParsePageFacts(c.text, "pages.tab");
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const LayoutError& e) {
            EXPECT_EQ(e.file(), "pages.tab");
            EXPECT_EQ(e.line(), c.line) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
    // A file that cannot be opened is also reported as a LayoutError.
    EXPECT_THROW(ReadPageFacts("/nonexistent/tessel/pages.tab"), LayoutError);
}

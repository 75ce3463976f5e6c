// The lines' places and names in the form's words, and the address notation
// of the command line. Addresses are written as bare numbers on purpose, so
// that the names of answers/Lines.h are checked too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "answers/LineNames.h"

namespace tessel {
namespace {

// One row of the table: an address, the place text LinePlace must give, and the full name LineName
// must give.
struct Named {
    LineAddress at;
    const char* place;
    const char* name;  // the whole name; nullptr where it is the place alone
};

// One or more lines of each kind of page.
const Named kNamed[] = {
    {{1, 0, 27}, "Form 709 page 1, Part 2, line 1",
     "Form 709 page 1, Part 2, line 1: taxable gifts (from Schedule A, Part 4, line 11)"},
    {{1, 0, 39}, "Form 709 page 1, Part 2, line 13", nullptr},
    {{1, 0, 10}, "Form 709 page 1, Part 1, line 10", "Form 709 page 1, Part 1, line 10: total number of donees"},
    {{1, 0, 18}, "Form 709 page 1, Part 1, line 13", nullptr},
    {{1, 0, 57}, "Form 709 page 1, paid preparer", "Form 709 page 1, paid preparer: PTIN"},
    // The program's own strip above the form has no words on the form.
    {{1, 0, 61}, "Form 709 page 1", "Form 709 page 1"},
    {{2, 0, 14}, "Schedule A, Part 1, item 2, column F",
     "Schedule A, Part 1, item 2, column F: value at date of gift"},
    {{2, 0, 44}, "Schedule A, Part 1 (spouse\xE2\x80\x99s gifts), item 1, column H", nullptr},
    {{2, 0, 74}, "Schedule A, Part 1, column H, total", "Schedule A, Part 1, column H, total"},
    {{3, 0, 79}, "Schedule A, Part 4, line 2", nullptr},
    {{3, 0, 73}, "Schedule B, line 1, column C", "Schedule B, line 1, column C: total credit of prior periods"},
    {{4, 0, 113}, "Schedule C, line 5", nullptr},
    {{4, 0, 106}, "Schedule C, column E, total", nullptr},
    {{5, 0, 50}, "Schedule D, Part 2, line 1", nullptr},
    {{5, 0, 144}, "Schedule D, Part 3, column H, total", nullptr},
    {{6, 1, 8}, "Schedule A, Part 1 continuation, page 2, item 1, column H", nullptr},
    {{6, 2, 0}, "Schedule A, Part 1 continuation, page 3, page number", nullptr},
    {{12, 0, 2}, "Schedule B continuation, page 1, row 1, column A", nullptr},
    {{19, 0, 1}, "Prior Gifts Worksheet, column N, total",
     "Prior Gifts Worksheet, column N, total: credit used in prior periods"},
};

// For each address, LinePlace must match exactly and LineName must match where a name is given. In
// every case the name must start with the place and hold it only once, so any words after the
// place are the description alone; entry {1, 0, 61} has a name equal to its place.
TEST(LineNames, PlacesAndNamesInTheFormsWords) {
    for (const Named& n : kNamed) {
        // Each failure is tagged with the address in the command-line notation, so a failing row
        // of the table can be found.
        SCOPED_TRACE(AddressText(n.at));
        EXPECT_EQ(LinePlace(n.at), n.place);
        if (n.name != nullptr) {
            EXPECT_EQ(LineName(n.at), n.name);
        }
        // The place comes first and is never repeated in the words.
        const std::string name = LineName(n.at);
        // rfind from position 0 can only match at the start, so this checks that the place is a
        // prefix.
        EXPECT_EQ(name.rfind(n.place, 0), 0u) << name;
        // Searching from position 1 finds any second copy of the place after the leading one.
        EXPECT_EQ(name.find(n.place, 1), std::string::npos) << name;
    }
}

TEST(LineNames, TheAddressNotationReadsWhatItWrites) {
    struct Case {
        const char* text;
        LineAddress at;
    };
    for (const Case& c : {Case{"P1:27", {1, 0, 27}}, Case{"p8[2]:12", {8, 2, 12}}, Case{"P19:351", {19, 0, 351}},
                          // as earlier versions printed it
                          Case{"1:27", {1, 0, 27}}, Case{"8[2]:12", {8, 2, 12}},
                          // the form's names
                          Case{"page1:7", {1, 0, 33}}, Case{"PAGE1:1", {1, 0, 27}}, Case{"parta4:2", {3, 0, 79}},
                          Case{"partd:total", {5, 0, 144}}, Case{"schedc:5", {4, 0, 113}},
                          Case{"schedb:1c", {3, 0, 73}}, Case{"worksheet:total", {19, 0, 1}}}) {
        LineAddress at;
        EXPECT_TRUE(ParseLineName(c.text, at)) << c.text;
        EXPECT_EQ(at, c.at) << c.text;
    }
    // Whatever AddressText writes must be read back by ParseLineName as the same address.
    for (const LineAddress& at : {LineAddress{1, 0, 27}, LineAddress{8, 2, 12}}) {
        LineAddress back;
        EXPECT_TRUE(ParseLineName(AddressText(at), back));
        EXPECT_EQ(back, at);
    }
    // AddressText writes an upper-case P, and the bracket is left out when the middle number is 0,
    // as in the first address.
    EXPECT_EQ(AddressText({1, 0, 27}), "P1:27");
    EXPECT_EQ(AddressText({8, 2, 12}), "P8[2]:12");
    for (const char* bad : {"", "1", "1:", ":5", "P:5", "P1", "PP1:5", "1:x", "99:1", "1:999", "1[30]:1",
                            "page1:21", "1[2:5", "foo:1"}) {
        LineAddress at;
        EXPECT_FALSE(ParseLineName(bad, at)) << bad;
    }
}

// Each name is checked against the lines constants through AddressOf, so the names follow the
// constants if a line's number changes.
TEST(LineNames, TheFormsNamesReadTheLinesTheyName) {
    namespace P1 = lines::Page1;
    namespace P2 = lines::Page2;
    namespace P3 = lines::Page3;
    namespace P4 = lines::Page4;
    namespace P5 = lines::Page5;
    struct Case {
        std::string text;
        lines::At at;
    };
    std::vector<Case> cases;
    // page1:n reads Part 2, line n for every n from 1 to 20.
    for (int n = 1; n <= 20; ++n) cases.push_back({"page1:" + std::to_string(n), P1::Part2Line(n)});
    const lines::At part4[] = {P3::Part4Line1, P3::Part4Line2, P3::Part4Line3, P3::Part4Line4,
                               P3::Part4Line5, P3::Part4Line6, P3::Part4Line7, P3::Part4Line8,
                               P3::Part4Line9, P3::Part4Line10, P3::Part4Line11};
    for (int n = 1; n <= 11; ++n) cases.push_back({"parta4:" + std::to_string(n), part4[n - 1]});
    const lines::At scheduleC[] = {P4::ScheduleCLine1, P4::ScheduleCLine2, P4::ScheduleCLine3, P4::ScheduleCLine4,
                                   P4::ScheduleCLine5};
    for (int n = 1; n <= 5; ++n) cases.push_back({"schedc:" + std::to_string(n), scheduleC[n - 1]});
    for (int n = 1; n <= 8; ++n) cases.push_back({"partd2:" + std::to_string(n), P5::Part2Line(n)});
    // PartTotal is indexed by the part number itself, 1 to 3, not from 0.
    for (int part = 1; part <= 3; ++part)
        cases.push_back({"parta" + std::to_string(part) + ":total", P2::PartTotal[part]});
    cases.insert(cases.end(), {{"page1:donees", P1::TotalDonees},
                               {"schedb:1c", P3::ScheduleBLine1C},
                               {"schedb:1d", P3::ScheduleBLine1D},
                               {"schedb:1e", P3::ScheduleBLine1E},
                               {"schedb:2", P3::ScheduleBLine2},
                               {"schedb:3", P3::ScheduleBLine3},
                               {"partd:total", P5::Part3TotalH},
                               {"partd:totalc", P5::Part3TotalC},
                               {"worksheet:total", lines::Page19::TotalN}});
    for (const Case& c : cases) {
        LineAddress at;
        EXPECT_TRUE(ParseLineName(c.text, at)) << c.text;
        EXPECT_EQ(at, AddressOf(c.at)) << c.text;
    }
    // Past the ends of the numbered lines and beside the spellings.
    for (const char* bad : {"page1:0", "parta4:0", "parta4:12", "schedc:6", "partd2:9", "partd2:0", "schedb:1a",
                            "schedb:4", "parta4:total", "partd:totalh", "worksheet:1", "parta5:total"}) {
        LineAddress at;
        EXPECT_FALSE(ParseLineName(bad, at)) << bad;
    }
}

TEST(LineNames, AmountsAreShownAsTheFieldsShowThem) {
    struct Case {
        LineAddress at;
        const char* text;
        const char* shown;
    };
    for (const Case& c : {Case{{1, 0, 30}, "461800", "461,800"},       // page 1, Part 2, line 4: a tax in digits
                          Case{{1, 0, 38}, "-1500.5", "-1,500.5"},      // line 12
                          Case{{4, 0, 113}, "5305800", "5,305,800"},    // Schedule C, line 5
                          Case{{1, 0, 30}, "-1", "-1"},
                          Case{{1, 0, 30}, "", ""},
                          Case{{1, 0, 10}, "12345", "12345"},           // a count is no amount
                          Case{{19, 0, 13}, "2010", "2010"},            // nor a period
                          Case{{1, 0, 29}, "1,000,000", "1,000,000"}})  // already as shown
        EXPECT_EQ(ShownText(c.at, c.text), c.shown) << AddressText(c.at) << " " << c.text;
}

}  // namespace
}  // namespace tessel

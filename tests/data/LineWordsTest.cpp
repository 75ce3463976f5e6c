// The names of the lines in the form's words come from the page definitions
// (the table the generator writes and the core compiles in). Every line the
// program named before the names moved there keeps its name, and no line
// that was named by its page alone gained one: tests/data/line-names.txt
// holds the names, one row per line or per run of lines of a list:
//   ADDRESS <tab> - <tab> NAME
//   ADDRESS <tab> +STEPxCOUNT <tab> NAME with {K}
// where a run names COUNT lines, STEP apart from ADDRESS on, with K, K + 1, …
// standing for {K}. The rows cover the first copy of every page, the second of
// the pages with several, and the late return's copy of page 19.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <tuple>

#include "PageFiles.h"
#include "Pages.h"
#include "answers/Answers.h"
#include "answers/LineNames.h"
#include "answers/PageCatalogue.h"

namespace tessel::test {
namespace {

using Key = std::tuple<int, int, int>;  // page, copy, line

struct Expected {
    std::map<Key, std::string> names;
    std::set<std::pair<int, int>> copies;  // the page copies the fixture covers
};

Expected ReadExpectedNames() {
    Expected out;
    std::istringstream in(ReadText(TESSEL_LINE_NAMES_FILE));
    const std::regex row(R"(([^\t]+)\t(-|\+(\d+)x(\d+))\t(.*))");
    const std::regex number(R"(\{(\d+)\})");
    std::string text;
    while (std::getline(in, text)) {
        std::smatch m;
        if (!std::regex_match(text, m, row)) throw std::runtime_error("line-names.txt: " + text);
        LineAddress at;
        if (!ParseLineName(m[1].str(), at)) throw std::runtime_error("line-names.txt: no line " + m[1].str());
        const int step = m[3].matched ? std::stoi(m[3].str()) : 0;
        const int count = m[4].matched ? std::stoi(m[4].str()) : 1;
        const std::string name = m[5].str();
        std::smatch k;
        const bool run = std::regex_search(name, k, number);
        for (int i = 0; i < count; ++i) {
            std::string n = name;
            if (run) n.replace(k.position(0), k.length(0), std::to_string(std::stoi(k[1].str()) + i));
            out.names[Key{at.page, at.copy, at.line + i * step}] = n;
        }
        out.copies.insert({at.page, at.copy});
    }
    return out;
}

TEST(LineWords, EveryLineKeepsTheNameItHad) {
    const Expected expected = ReadExpectedNames();
    ASSERT_FALSE(expected.names.empty());
    for (const auto& [key, name] : expected.names) {
        const LineAddress at{std::get<0>(key), std::get<1>(key), std::get<2>(key)};
        ASSERT_TRUE(TAnswer::ValidAddress(at.page, at.copy, at.line)) << AddressText(at);
        EXPECT_EQ(LineNameOf(at), name) << AddressText(at);
    }
    // Every other line of the copies covered is named by its page alone (the
    // late return's copy of page 19 by the Late Return page).
    for (const auto& [page, copy] : expected.copies) {
        const bool late = page == lines::LateReturn::kPage && copy == lines::LateReturn::kCopy;
        const std::string alone = late ? PlaceName(kLateReturnPage, 0) : PlaceName(page, copy);
        for (int line = 0; line <= PageLastLine[page]; ++line) {
            const LineAddress at{page, copy, line};
            if (expected.names.count(Key{page, copy, line}) == 0) {
                EXPECT_EQ(LineNameOf(at), alone) << AddressText(at);
            }
        }
    }
}

TEST(LineWords, TheNamesAreThoseOfThePageDefinitions) {
    // A line's words in the page definition are the words of its name; a page
    // that numbers its copies names each copy's line with its number.
    for (const pagegen::PageDef& page : pagegen::AllPages()) {
        for (const pagegen::LineWords& w : pagegen::PageLineWords(page)) {
            for (const int copy : {0, page.numberedCopies ? 2 : 0}) {
                const LineAddress at{page.page, copy, w.line};
                const std::string name(LineNameOf(at));
                SCOPED_TRACE(AddressText(at) + " " + name);
                EXPECT_NE(name.find(w.place), std::string::npos);
                if (!w.words.empty()) {
                    EXPECT_EQ(name.substr(name.size() - w.words.size()), w.words);
                }
                EXPECT_EQ(name.find(", page 3") != std::string::npos, page.numberedCopies && copy == 2);
            }
        }
    }
}

// The refusal of a page by the generator's check, or "" when it passes.
std::string Refusal(const pagegen::PageDef& page) {
    try {
        pagegen::CheckPage(page);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

TEST(LineWords, ThePageCheckRefusesNamesThatNameNoLineOrTwo) {
    using namespace pagegen;
    // Page 5, Part 2, lines 1 and 2, with their fields as given.
    auto page = [](Field line1, Field line2) {
        PageDef p;
        p.page = 5;
        for (Field* f : {&line1, &line2}) {
            Line l;
            l.col = Col::Outer;
            l.amount = *f;
            p.add(l);
        }
        return p;
    };
    const Field line1 = Calc(lines::Page5::Part2Line1);
    const Field line2 = Amount(lines::Page5::Part2Line2);
    struct Case {
        const char* what;
        PageDef page;
        const char* refusal;  // part of the refusal, or "" when the page passes
    };
    const Case cases[] = {
        {"named",
         page(Placed(line1, "Part 2, line 1", "maximum allowable exemption"),
              Placed(line2, "Part 2, line 2")),
         ""},
        {"words without a place", page(Words(line1, "maximum allowable exemption"), line2),
         "page 5, line 50: words without a place"},
        {"two lines of one name", page(Placed(line1, "Part 2, line 1"), Placed(line2, "Part 2, line 1")),
         "named as another line (Part 2, line 1)"},
        {"one place, other words", page(Placed(line1, "Part 2", "a"), Placed(line2, "Part 2", "b")), ""},
    };
    for (const Case& c : cases) {
        const std::string refusal = Refusal(c.page);
        if (*c.refusal == '\0')
            EXPECT_EQ(refusal, "") << c.what;
        else
            EXPECT_NE(refusal.find(c.refusal), std::string::npos) << c.what << ": " << refusal;
    }
}

}  // namespace
}  // namespace tessel::test

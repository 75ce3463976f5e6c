// Checks of the generated print templates (RTF/pageN.rtf) and tab files
// (DAT/PAGEN.DAT): one valid rich-text document per page with the shared head,
// markers that the print engine reads as intended, a tab record for every
// marker, a page that fits one letter sheet, and bodies that join.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <regex>
#include <sstream>

#include "PageExpectations.h"
#include "PageFiles.h"
#include "answers/Answers.h"
#include "answers/Misc.h"

namespace tessel::test {
namespace {

constexpr std::string_view kKinds = "*<$#+%&@^";

struct Marker {
    size_t pos;
    char kind;
    int line;
};

// Brace depth after each character, escaped braces aside; -1 when it goes
// below zero. Returns the position where the outer group closes (npos when
// it never does).
size_t outerClose(const std::string& rtf, bool* negative) {
    int depth = 0;
    *negative = false;
    for (size_t i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '\\') {
            ++i;  // the escaped character, if any
            continue;
        }
        if (c == '{') ++depth;
        if (c == '}') {
            if (--depth < 0) *negative = true;
            if (depth == 0) return i;
        }
    }
    return std::string::npos;
}

// The document is one group: it opens at the first character and closes at
// the last non-blank one.
void expectOneGroup(const std::string& rtf, const std::string& what) {
    bool negative = false;
    const size_t close = outerClose(rtf, &negative);
    size_t last = rtf.find_last_not_of(" \r\n");
    EXPECT_EQ(rtf.substr(0, 1), "{") << what;
    EXPECT_FALSE(negative) << what;
    EXPECT_EQ(close, last) << what << ": the outer group closes early or never";
}

std::vector<Marker> markersOf(const std::string& body, std::vector<std::string>* errors) {
    std::vector<Marker> out;
    for (size_t i = 0; i + 1 < body.size(); ++i) {
        if (body[i] != '/' || kKinds.find(body[i + 1]) == std::string_view::npos) continue;
        size_t j = i + 2;
        while (j < body.size() && std::isdigit(static_cast<unsigned char>(body[j]))) ++j;
        const std::string digits = body.substr(i + 2, j - i - 2);
        if (digits.empty() || digits.size() > 3 || j >= body.size() || body[j] != '/' ||
            (digits.size() > 1 && digits[0] == '0')) {
            errors->push_back(body.substr(i, std::min<size_t>(12, body.size() - i)));
            continue;
        }
        out.push_back({i, body[i + 1], std::stoi(digits)});
        i = j;
    }
    return out;
}

// The tab records: seven numbers each, the sixth the width.
std::vector<std::vector<double>> tabRecords(const std::string& dat) {
    std::vector<std::vector<double>> out;
    std::istringstream in(dat);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::istringstream fields(line);
        std::vector<double> rec;
        double v;
        while (fields >> v) rec.push_back(v);
        out.push_back(rec);
    }
    return out;
}

class Template : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        page = GetParam();
        rtf = TemplateText(page);
        body = BodyOf(rtf);
        markers = markersOf(body, &malformed);
        const std::vector<LayoutObject> roots =
            ReadLayoutFile(DataDir() / "PSF" / ("page" + std::to_string(page) + ".psf"));
        layout = roots;
        for (const PlacedControl& c : Flatten(layout))
            if (BoundLine(*c.obj) >= 0) screen[BoundLine(*c.obj)] = c.obj;
    }

    int page = 0;
    std::string rtf, body;
    std::vector<Marker> markers;
    std::vector<std::string> malformed;
    std::vector<LayoutObject> layout;
    std::map<int, const LayoutObject*> screen;
};

TEST_P(Template, IsOneRichTextDocumentWithTheSharedHead) {
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    expectOneGroup(rtf, "page" + std::to_string(page) + ".rtf");
    const size_t bullet = rtf.find("\\'b7");
    ASSERT_NE(bullet, std::string::npos);
    EXPECT_EQ(rtf.find("\\'b7", bullet + 1), std::string::npos) << "the body marker appears twice";
    const std::string head = rtf.substr(0, bullet + 4);
    const std::string page1 = TemplateText(1);
    EXPECT_EQ(head, page1.substr(0, page1.find("\\'b7") + 4)) << "the head differs from page 1's";
    // Font table with Wingdings under exactly that name, colour 1 red.
    const size_t fonts = head.find("{\\fonttbl");
    ASSERT_NE(fonts, std::string::npos);
    EXPECT_NE(head.find("Wingdings;", fonts), std::string::npos);
    EXPECT_NE(head.find("{\\colortbl;\\red255\\green0\\blue0;"), std::string::npos);
    // The body marker is hidden text at the outer level, so it prints nothing
    // and the body starts outside any group.
    EXPECT_NE(head.find("\\v\\'b7"), std::string::npos);
    EXPECT_EQ(body.rfind("\\v0", 0), 0u);
    bool negative = false;
    EXPECT_EQ(outerClose(head + "}", &negative), head.size()) << "the head leaves a group open";
}

TEST_P(Template, MarksOnlyLinesOfItsPageThatHaveTabRecords) {
    EXPECT_TRUE(malformed.empty()) << "text that reads as a broken marker: " << malformed[0];
    EXPECT_EQ(rtf.substr(0, rtf.find("\\'b7")).find('/'), std::string::npos) << "a slash in the head";
    const auto records = tabRecords(TabText(page));
    int highest = -1;
    for (const Marker& m : markers) {
        EXPECT_LE(m.line, PageLastLine[page]) << "/" << m.kind << m.line << "/";
        highest = std::max(highest, m.line);
    }
    ASSERT_EQ(static_cast<int>(records.size()), highest + 1) << "one record per number from 0 to the highest";
    for (size_t k = 0; k < records.size(); ++k) {
        ASSERT_EQ(records[k].size(), 7u) << "record " << k;
        EXPECT_EQ(records[k][0], static_cast<double>(k));
        EXPECT_GE(records[k][5], 0.0);
    }
    // Text markers in boxes are fitted to their width; a width is given.
    for (const Marker& m : markers) {
        if (m.kind == '*' && ExpectationFor(page).guarded.count(m.line) == 0) {
            EXPECT_GT(records[m.line][5], 0.0) << "text marker " << m.line << " has no width";
        }
    }
}

TEST_P(Template, PrintsWhatTheScreenShows) {
    const PageExpectation& e = ExpectationFor(page);
    std::map<int, char> printed;
    for (const Marker& m : markers) {
        EXPECT_TRUE(printed.emplace(m.line, m.kind).second) << "line " << m.line << " printed twice";
        auto it = screen.find(m.line);
        ASSERT_NE(it, screen.end()) << "line " << m.line << " is printed but not on screen";
        const LayoutObject& o = *it->second;
        if (m.kind == '&') {
            EXPECT_EQ(o.className, "TCheckBox") << "line " << m.line;
        } else if (std::string_view("$#+@").find(m.kind) != std::string_view::npos) {
            ASSERT_EQ(o.className, "TEdit") << "line " << m.line;
            const int kind = EditKind(o);
            EXPECT_TRUE(kind == 2 || kind == 4 || kind == 5 || kind == 6 ||
                        (kind == 1 && o.string("TextAlign") == "Trailing"))
                << "line " << m.line << " is printed as an amount but shown as kind " << kind;
        } else if (m.kind == '%') {
            EXPECT_EQ(EditKind(o), 3) << "line " << m.line;
        } else {
            EXPECT_TRUE(o.className == "TLabel" || (o.className == "TEdit" && EditKind(o) == 1) ||
                        o.className == "TMemo")
                << "line " << m.line << " is printed as text";
        }
    }
    for (const std::set<int>* lines : {&e.computed, &e.guarded, &e.entered})
        for (int line : *lines) {
            if (!e.screenOnly.count(line)) {
                EXPECT_TRUE(printed.count(line)) << "line " << line << " is not printed";
            }
        }
}

TEST_P(Template, SetsFontSizesTheEngineCanFollow) {
    // Every \fsN ends with a delimiter the engine accepts, and a text marker
    // sits at a size the text fitting can work with (6 points or more).
    std::map<size_t, int> sizes;
    for (size_t p = body.find("\\fs"); p != std::string::npos; p = body.find("\\fs", p + 1)) {
        size_t q = p + 3;
        if (q >= body.size() || !std::isdigit(static_cast<unsigned char>(body[q]))) continue;
        while (q < body.size() && std::isdigit(static_cast<unsigned char>(body[q]))) ++q;
        ASSERT_LT(q, body.size());
        EXPECT_NE(std::string_view("\\ {}").find(body[q]), std::string_view::npos)
            << "\\fs followed by '" << body[q] << "'";
        sizes[p] = std::atoi(body.c_str() + p + 3);
    }
    for (const Marker& m : markers) {
        if (m.kind != '*' && m.kind != '<') continue;
        auto it = sizes.upper_bound(m.pos);
        ASSERT_NE(it, sizes.begin()) << "marker " << m.line << " has no size before it";
        EXPECT_GE(std::prev(it)->second, 12) << "text marker " << m.line;
    }
    // The engine drops the line break after any slash.
    EXPECT_EQ(rtf.find("/\r"), std::string::npos);
    EXPECT_EQ(rtf.find("/\n"), std::string::npos);
}

TEST_P(Template, FitsOneLetterSheet) {
    EXPECT_NE(rtf.find("\\paperw12240\\paperh15840"), std::string::npos);
    const int top = 504, bottom = 504;  // the head's \margt and \margb
    EXPECT_NE(rtf.find("\\margt504\\margb504"), std::string::npos);
    long total = 0;
    int rows = 0;
    const std::regex height("\\\\trrh(-?)(\\d+)");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), height); it != std::sregex_iterator();
         ++it) {
        EXPECT_EQ((*it)[1].str(), "-") << "a row without an exact height can grow off the sheet";
        total += std::stol((*it)[2].str());
        ++rows;
    }
    size_t trowd = 0;
    for (size_t p = body.find("\\trowd"); p != std::string::npos; p = body.find("\\trowd", p + 1)) ++trowd;
    EXPECT_EQ(static_cast<size_t>(rows), trowd);
    // Two small paragraphs open and close the body.
    EXPECT_LE(total + 140, 15840 - top - bottom) << "the rows take " << total << " twips";
}

INSTANTIATE_TEST_SUITE_P(Pages, Template, ::testing::ValuesIn(InstalledPages()),
                         [](const auto& p) { return "page" + std::to_string(p.param); });

// The print job's joining: the first page whole, every further page's body
// appended after "\page ".
std::string trimEnd(std::string s, bool apostrophe) {
    while (!s.empty()) {
        const char c = s.back();
        if (c == '\n' || c == '\r' || c == ' ' || (apostrophe && c == '\'')) {
            s.pop_back();
        } else if (c == '}') {
            s.pop_back();
            break;
        } else {
            break;
        }
    }
    return s;
}

std::string append(const std::string& document, const std::string& templ) {
    std::string work = templ;
    RemoveThroughBullet(work);
    work = trimEnd("\\page " + work, false);
    return trimEnd(document, true) + work + "}";
}

TEST(TemplateJoin, AnyTwoPagesMakeOneBalancedDocument) {
    for (int a : InstalledPages())
        for (int b : InstalledPages())
            expectOneGroup(append(TemplateText(a), TemplateText(b)),
                           "page " + std::to_string(a) + " then " + std::to_string(b));
}

TEST(TemplateJoin, EveryPageInPrintOrderMakesOneBalancedDocument) {
    std::string document = TemplateText(1);
    for (int p : {2, 6, 7, 8, 9, 10, 11, 3, 12, 19, 4, 13, 14, 5, 15, 16})
        document = append(document, TemplateText(p));
    expectOneGroup(document, "every page");
    size_t pages = 0;
    for (size_t p = document.find("\\page "); p != std::string::npos; p = document.find("\\page ", p + 1))
        ++pages;
    EXPECT_EQ(pages, 16u);
}

}  // namespace
}  // namespace tessel::test

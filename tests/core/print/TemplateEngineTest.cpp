/*
 * Tests of the print engine's template filling. Most tests set up a PrintEngine by hand and then
 * call SubstituteMarkers on page/copy numbers and a width array. They point it at a TAnswer store
 * and, where fitting matters, a FakeMeasurer, and set its starting font size, tab record count and
 * WorkText. They then check the rewritten WorkText, the report codes caught by a ReportRecorder,
 * and the font size left behind. Other tests cover finding the Wingdings font number in a font
 * table, parsing tab files into TabWidths, splitting template files into TemplateBuffer lines, and
 * FillTemplatePage, which loads PAGEn.DAT from DatFolder before walking the joined template.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "PrintTestSupport.h"
#include "TestSupport.h"
#include "print/PrtSend.h"

namespace tessel {
namespace {

// ---- The walk ----

struct WalkCase {
    const char* name;
    int page;
    std::string text;
    std::map<int, std::string> answers;
    std::string expected;
    std::map<int, double> widths = {};  // the tab file has records up to the highest given
    // Font size in the engine before the walk, in the half-points of the RTF \fs control word;
    // endSize is the size the walk must leave behind.
    int startSize = 20;
    // Report codes in the order the walk raises them; the recorder compares the whole sequence, so
    // two identical codes mean two reports.
    std::vector<int> reports = {};
    int endSize = 20;
    // Overrides the count derived from `widths`, so a width can sit beyond the records the engine
    // believes it has.
    int records = -1;  // records of the tab file when not derived from `widths`
};

class WalkCases : public ::testing::TestWithParam<WalkCase> {};

TEST_P(WalkCases, SubstitutesMarkers) {
    const WalkCase& c = GetParam();
    TAnswer store;
    // Every answer goes on copy 0 of the case's page, the same copy passed to SubstituteMarkers
    // below.
    for (const auto& [line, text] : c.answers) store.SetText(c.page, 0, line, text);
    PrintEngine engine;
    test::FakeMeasurer measurer;
    engine.Store = &store;
    engine.Measurer = &measurer;
    engine.CurrentFontSize = c.startSize;
    // Value-initialised, so every line not listed in `widths` has width 0.
    TabWidthArray widths{};
    engine.TabRecordCount = 0;
    for (const auto& [line, width] : c.widths) {
        widths[line] = width;
        // The count is the highest listed line plus one: widths {{5, 2.0}} give 6 records.
        engine.TabRecordCount = std::max(engine.TabRecordCount, line + 1);
    }
    if (c.records >= 0) engine.TabRecordCount = c.records;
    engine.WorkText = c.text;
    // The recorder exists across the walk, so the codes compared below are the ones
    // SubstituteMarkers raised.
    test::ReportRecorder recorder;
    engine.SubstituteMarkers(c.page, 0, widths);
    EXPECT_EQ(engine.WorkText, c.expected);
    EXPECT_EQ(recorder.codes(), c.reports);
    EXPECT_EQ(engine.CurrentFontSize, c.endSize);
}

INSTANTIATE_TEST_SUITE_P(
    Markers, WalkCases,
    ::testing::Values(
        WalkCase{"TextMarkerFitted",
                 1,
                 "\\fs24 Name: /*5/ end",
                 {{5, "John Smith"}},
                 "\\fs24 Name: \\fs24 John Smith\\fs24  end",
                 {{5, 2.0}},
                 0,
                 {},
                 24},
        WalkCase{"LineBreakInsideMarker", 2, "a /$1\r\n2/ b|end", {{12, "1500"}}, "a 1,500 b|end"},
        WalkCase{
            "LineBreaksInsideEveryPlace", 2, "a /\r\n$\n1\r\n2\r\n/ b|end", {{12, "1500"}}, "a 1,500 b|end"},
        WalkCase{"LineBreakAfterEverySlash", 2, "a/\r\nb c|end", {}, "a/b c|end"},
        WalkCase{"SideBySideFirstEmpty", 1, "/*1//*2/ end", {{2, "Bob"}}, "\\fs20 Bob\\fs20  end"},
        WalkCase{"ThreeDigits", 2, "x/$104/y|end", {{104, "2000"}}, "x2,000y|end"},
        WalkCase{"ThreeDigitsClosedByAnyCharacter", 2, "x/$1045y|end", {{104, "2000"}}, "x2,000y|end"},
        WalkCase{"NotAKindCharacter", 2, "/x12/ stays|end", {{12, "1"}}, "/x12/ stays|end"},
        WalkCase{"LeadingZeroLeavesTheClosingSlash", 1, "/*05/ end", {{5, "A"}}, "A\\fs20 / end"},
        WalkCase{"NumberMustStartWithADigit", 2, "/$a1/ stays|end", {{1, "1"}}, "/$a1/ stays|end"},
        WalkCase{"NumberMustBeDigits", 2, "/$1a/ stays|end", {{1, "1"}}, "/$1a/ stays|end"},
        WalkCase{"MarkerCutAtTheEnd", 2, "/$12\r\n\r\n", {{12, "1"}}, "/$12"},
        WalkCase{"LastFourCharactersNotWalked", 2, "ab/$1/", {{1, "1"}}, "ab/$1/"},
        WalkCase{"FontSizesFollowed",
                 1,
                 "\\fs24 /*1/ \\fs16 /*2/ end",
                 {{1, "A"}, {2, "B"}},
                 "\\fs24 \\fs24 A\\fs24  \\fs16 \\fs16 B\\fs16  end",
                 {{1, 2.0}, {2, 2.0}},
                 0,
                 {},
                 16},
        WalkCase{"SizeFollowedByControlWord",
                 1,
                 "\\fs18\\b /*1/ end",
                 {{1, "A"}},
                 "\\fs18\\b A\\fs18  end",
                 {},
                 0,
                 {},
                 18},
        WalkCase{"SizeWithStrayCharacter",
                 1,
                 "\\fs2x4 /*1/ end",
                 {{1, "A"}},
                 "\\fs2x4 A\\fs2  end",
                 {},
                 0,
                 {21060, 21060},
                 2},
        WalkCase{"SizeRunningIntoTheNextLine",
                 1,
                 "\\fs16\r\n\\par /*1/ end",
                 {{1, "A"}},
                 "\\fs16\r\n\\par A\\fs16  end",
                 {},
                 0,
                 {21060, 21060},
                 16},
        WalkCase{"FontFamilyIsNoSize",
                 1,
                 "{\\fswiss Arial;}/*1/ end",
                 {{1, "A"}},
                 "{\\fswiss Arial;}A\\fs20  end"},
        WalkCase{"SizeTooCloseToTheEndIgnored", 1, "0123\\fs123", {}, "0123\\fs123"},
        WalkCase{
            "SizeAtTheFourthCharacterFromTheEnd", 1, "0123\\fs1234", {}, "0123\\fs1234", {}, 20, {21070}, -1},
        WalkCase{"CheckBoxInWingdings",
                 1,
                 "{\\fonttbl{\\f0 Arial;}{\\f3\\fnil Wingdings;}}\\fs18 /&1/ end",
                 {{1, "X"}},
                 "{\\fonttbl{\\f0 Arial;}{\\f3\\fnil Wingdings;}}\\fs18 \\f3 \\fs20 \\u9746x\\fs18\\f0  end",
                 {},
                 0,
                 {},
                 18},
        WalkCase{"CheckBoxWithoutWingdings",
                 1,
                 "\\fs18 /&1/ end",
                 {},
                 "\\fs18 \\fs20 \\u9744o\\fs18\\f0  end",
                 {},
                 0,
                 {},
                 18},
        WalkCase{"WidthBeyondTheTabRecordsIsNone",
                 1,
                 "/*5/ end",
                 {{5, "John"}},
                 "John\\fs20  end",
                 {{5, 0.1}},
                 20,
                 {},
                 20,
                 3},
        WalkCase{"SlashesInTextStay", 2, "1/2 and a/b and //|end", {}, "1/2 and a/b and //|end"}),
    [](const auto& p) { return p.param.name; });

// Answers are escaped before they go into the page, so "/" becomes "\'2f" and a backslash becomes
// "\'5c". Because of this, no marker typed into an answer can be substituted again. Control
// characters are dropped with one report.
INSTANTIATE_TEST_SUITE_P(
    MarkersInAnswers, WalkCases,
    ::testing::Values(
        // An answer is data: the walk goes on after it, so a marker typed
        // into a first name does not print the SSN.
        WalkCase{"SsnMarkerInANamePrintsAsTyped",
                 1,
                 "/*0/|/*2/ end",
                 {{0, "/*2/"}, {2, "123-45-6789"}},
                 "\\'2f*2\\'2f\\fs20 |123-45-6789\\fs20  end"},
        WalkCase{"AnswerNamingItself", 1, "/*3/ end", {{3, "/*3/"}}, "\\'2f*3\\'2f\\fs20  end"},
        WalkCase{"SameAnswerTwiceSideBySide",
                 1,
                 "/*3//*3/ end",
                 {{3, "/*4/"}, {4, "B"}},
                 "\\'2f*4\\'2f\\fs20 \\'2f*4\\'2f\\fs20  end"},
        WalkCase{"AnswerMarkerBeyondThePagePrintsAsTyped", 1, "/*5/ end", {{5, "/*99/"}}, "\\'2f*99\\'2f\\fs20  end"},
        WalkCase{"ControlCharactersLeftOut",
                 1,
                 "/*5/ end",
                 {{5, std::string("a\0b\x1b]0;x\x07" "c", 11)}},
                 "ab]0;xc\\fs20  end",
                 {},
                 20,
                 {21230}},
        WalkCase{"AnswerRichTextEscaped", 1, "/*5/ end", {{5, "a\\fs48 b"}}, "a\\'5cfs48 b\\fs20  end"}),
    [](const auto& p) { return p.param.name; });

TEST(Walk, MarkersInAnAnswerDoNotMultiplyItsText) {
    // 4,096 date markers for a 100 KB answer: walked again, they would make a
    // 400 MB page.
    TAnswer store;
    std::string markers;
    for (int i = 0; i < 4096; ++i) markers += "/^4/";
    store.SetText(2, 0, 1, markers);
    store.SetText(2, 0, 4, std::string(100'000, 'y'));
    PrintEngine engine;
    engine.Store = &store;
    engine.WorkText = "/*1/ end";
    engine.SubstituteMarkers(2, 0, TabWidthArray{});
    // Each "/" takes four characters escaped.
    EXPECT_LT(engine.WorkText.size(), 3 * markers.size());
    EXPECT_EQ(engine.WorkText.find('y'), std::string::npos);
}

TEST(Walk, APagePastTheDocumentLimitEndsTheJob) {
    TAnswer store;
    store.SetText(2, 0, 1, std::string(1u << 20, 'w'));
    std::string page;
    for (size_t i = 0; i <= kPrintDocumentMaxBytes >> 20; ++i) page += "/*1/\\par ";
    PrintEngine engine;
    engine.Store = &store;
    engine.WorkText = page;
    try {
        engine.SubstituteMarkers(2, 0, TabWidthArray{});
        FAIL() << "no error";
    } catch (const PrintJobError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("more than the 67,108,864 bytes (64.0 MB) a print document may hold"),
                  std::string::npos)
            << message;
        EXPECT_NE(message.find("page 2"), std::string::npos) << message;
    }
}

TEST(Walk, TemplateMarkerBeyondThePageEndsTheJob) {
    TAnswer store;
    PrintEngine engine;
    engine.Store = &store;
    engine.WorkText = "Total /$99/ end";
    try {
        engine.SubstituteMarkers(1, 0, TabWidthArray{});
        FAIL() << "no error";
    } catch (const PrintJobError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("page 1"), std::string::npos) << message;
        EXPECT_NE(message.find("/$99/"), std::string::npos) << message;
        EXPECT_NE(message.find("0 to 75"), std::string::npos) << message;
    }
}

// The same engine walks both pages; the \fs16 seen on page one is the size that closes the marker
// on page two, even though page two sets \fs20 only after it.
TEST(Walk, FontSizeCarriesOverToTheNextPage) {
    TAnswer store;
    store.SetText(2, 0, 1, "A");
    PrintEngine engine;
    engine.Store = &store;
    engine.WorkText = "\\pard\\fs16 last line of page one\\par\r\n}\r\n";
    engine.SubstituteMarkers(1, 0, TabWidthArray{});
    EXPECT_EQ(engine.CurrentFontSize, 16);
    engine.WorkText = "/*1/ first line\\fs20 of page two\r\n}\r\n";
    engine.SubstituteMarkers(2, 0, TabWidthArray{});
    EXPECT_EQ(engine.WorkText, "A\\fs16  first line\\fs20 of page two\r\n}\r\n");
}

// The fixed seed 19 makes every round repeatable. Each answer on page 8 holds random marker
// characters, and each text ends with 20 arbitrary bytes. The test passes if all 200 rounds return
// or throw PrintJobError.
TEST(Walk, ArbitraryTextNeitherCrashesNorHangs) {
    // Texts made of the characters that steer the walk, and answers that hold
    // markers too.
    const std::string alphabet = "/*$&^%@#+<0123456789\\fs{} \r\nXb7'";
    TAnswer store;
    std::mt19937 random(19);
    auto randomText = [&](size_t n) {
        std::string s;
        for (size_t i = 0; i < n; ++i) s.push_back(alphabet[random() % alphabet.size()]);
        return s;
    };
    for (int line = 0; line <= PageLastLine[8]; ++line) store.SetText(8, 0, line, randomText(12));
    test::ReportRecorder recorder;
    for (int round = 0; round < 200; ++round) {
        PrintEngine engine;
        engine.Store = &store;
        engine.WorkText = randomText(400);
        for (int i = 0; i < 20; ++i) engine.WorkText += std::string(1, static_cast<char>(random() % 256));
        try {
            engine.SubstituteMarkers(8, 0, TabWidthArray{});
        } catch (const PrintJobError&) {
            // a marker for a line the page lacks: the job ends with a message
        }
    }
}

// ---- Finding the Wingdings font ----

struct WingdingsCase {
    const char* name;
    std::string text;
    std::string expected;
};

class WingdingsCases : public ::testing::TestWithParam<WingdingsCase> {};

// The result is "\fN " for the \f number before the Wingdings entry, or empty. A text that names
// the font only in lowercase gives none. The scan runs over the whole text, not only the font
// table, and a \f with no digits closed before the end gives none.
TEST_P(WingdingsCases, FindsTheFontNumber) {
    EXPECT_EQ(FindWingdingsFont(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WingdingsCases,
    ::testing::Values(
        WingdingsCase{"OneDigit",
                      "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fnil\\fcharset2 Wingdings;}}}", "\\f1 "},
        WingdingsCase{"TwoDigitsAfterSymbol",
                      "{\\rtf1{\\fonttbl{\\f2\\fnil Symbol;}{\\f14\\fnil\\fcharset2 Wingdings;}}}", "\\f14 "},
        WingdingsCase{"ThreeDigits", "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f123 Wingdings;}}}", "\\f123 "},
        WingdingsCase{"NameInAnyCaseInsideTheEntry", "{\\fonttbl{\\f5 WINGDINGS;}} Wingdings", "\\f5 "},
        WingdingsCase{"NoWingdings", "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}}", ""},
        WingdingsCase{"CapitalisationOfTheCheck", "{\\rtf1{\\fonttbl{\\f1 wingdings;}}}", ""},
        // The scan does not stop at the end of the font table.
        WingdingsCase{"ScanGoesOnPastTheTable", "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 Wingdings are fonts}",
                      "\\f0 "},
        WingdingsCase{"NoFontTable", "{\\rtf1 \\f7 Wingdings; text}", "\\f7 "},
        WingdingsCase{"NumberAtTheEnd", "Wingdings {\\fonttbl{\\f9", ""}, WingdingsCase{"Empty", "", ""}),
    [](const auto& p) { return p.param.name; });

// ---- Tab files ----

struct TabCase {
    const char* name;
    std::string bytes;
    bool ok;
    std::vector<double> widths;  // when ok
};

class TabCases : public ::testing::TestWithParam<TabCase> {};

// A tab record is seven numbers separated by blanks or line ends, and the sixth is the width.
// Failure returns false with a single 21011 report carrying no extra text.
TEST_P(TabCases, ReadsTheSixthNumber) {
    const TabCase& c = GetParam();
    PrintEngine engine;
    test::ReportRecorder recorder;
    EXPECT_EQ(engine.ReadTabFile(c.bytes), c.ok);
    if (!c.ok) {
        EXPECT_EQ(recorder.codes(), std::vector<int>{21011});
        EXPECT_EQ(recorder.reports()[0].extra, "");
        return;
    }
    EXPECT_TRUE(recorder.codes().empty());
    // One width per record read, including all-zero records, which give width 0.
    ASSERT_EQ(engine.TabRecordCount, static_cast<int>(c.widths.size()));
    for (size_t i = 0; i < c.widths.size(); ++i) EXPECT_DOUBLE_EQ(engine.TabWidths[i], c.widths[i]) << i;
}

// The first field must be an integer ("0.5" fails), and a decimal comma fails. Text after the
// seventh number on a line is skipped, and missing trailing numbers count as zero, as in "0 0 0 0
// 0 1.25". An empty file is a valid file with no records.
INSTANTIATE_TEST_SUITE_P(
    Cases, TabCases,
    ::testing::Values(
        TabCase{"Records", "1 2 3 0.1 0.2 1.5 7\n0 0 0 0 0 0 0\n4 4 4 4 4 2.25 4\n", true, {1.5, 0, 2.25}},
        TabCase{"CrLf", "0 0 0 0 0 1 0\r\n0 0 0 0 0 2 0\r\n", true, {1, 2}},
        TabCase{"RecordRunsOnToTheNextLine", "0 0 0\n0 0 1.5 0\n0 0 0 0 0 2 0\n", true, {1.5, 2}},
        TabCase{"RestOfTheLineIgnored", "0 0 0 0 0 2 0 junk 9\n0 0 0 0 0 3 0\n", true, {2, 3}},
        TabCase{"NoFinalLineBreak", "0 0 0 0 0 2 0", true, {2}},
        TabCase{"MissingNumbersAtTheEndAreZero", "0 0 0 0 0 1.25", true, {1.25}},
        TabCase{"TrailingBlankLines", "0 0 0 0 0 2 0\n\n\n", true, {2}}, TabCase{"Empty", "", true, {}},
        TabCase{"ThirdLineNotANumber", "0 0 0 0 0 0 0\n0 0 0 0 0 0 0\n0 0 0 0 0 x 0\n", false, {}},
        TabCase{"IntegerFieldWithDecimals", "0.5 0 0 0 0 1 0\n", false, {}},
        TabCase{"CommaDecimal", "0 0 0 0 0 1,5 0\n", false, {}}),
    [](const auto& p) { return p.param.name; });

// The count stays at the 450 records read, while TabWidths holds the first 400, so the last kept
// width is record 399's.
TEST(TabFile, MoreThan400RecordsKeepTheFirst400) {
    std::string bytes;
    for (int i = 0; i < 450; ++i) bytes += "0 0 0 0 0 " + std::to_string(i) + " 0\n";
    PrintEngine engine;
    ASSERT_TRUE(engine.ReadTabFile(bytes));
    EXPECT_EQ(engine.TabRecordCount, 450);
    EXPECT_DOUBLE_EQ(engine.TabWidths[399], 399);
}

// The byte order mark is not part of the first line. CR, LF and CRLF each end a line, and
// TemplateText joins the lines with CRLF after every one, the last included.
TEST(LoadTemplate, ReadsLinesOfAnyEndingAndSkipsAByteOrderMark) {
    test::TempFolder folder;
    test::WriteBytes(folder.path() / "page1.rtf", "\xEF\xBB\xBF{\\rtf1\rcr\nlf\r\n\r\ncrlf\r\n");
    PrintEngine engine;
    engine.LoadTemplate(folder.path() / "page1.rtf");
    EXPECT_EQ(engine.TemplateBuffer, (std::vector<std::string>{"{\\rtf1", "cr", "lf", "", "crlf"}));
    EXPECT_EQ(engine.TemplateText(), "{\\rtf1\r\ncr\r\nlf\r\n\r\ncrlf\r\n");
}

// Every kind of line ending, alone and mixed, and text after the last one.
TEST(LoadTemplate, SplitsAtEveryLineEnding) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    // A final ending adds no empty line, but "\r\r\n" and "\n\r" each count as two endings, giving
    // one empty line between "a" and "b".
    const std::vector<Case> cases = {
        {"", {}},
        {"no ending", {"no ending"}},
        {"a\rb\rc\r", {"a", "b", "c"}},
        {"a\rb\rc", {"a", "b", "c"}},
        {"a\nb\n\nc", {"a", "b", "", "c"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"\r\n\r\n", {"", ""}},
        {"\n", {""}},
        {"x\ry\nz\r\n", {"x", "y", "z"}},
    };
    test::TempFolder folder;
    for (const Case& c : cases) {
        test::WriteBytes(folder.path() / "page1.rtf", c.bytes);
        PrintEngine engine;
        engine.LoadTemplate(folder.path() / "page1.rtf");
        EXPECT_EQ(engine.TemplateBuffer, c.lines) << testing::PrintToString(c.bytes);
    }
}

TEST(FillTemplatePage, BadTabRecordLeavesThePageUnfilled) {
    test::TempFolder folder;
    test::WriteBytes(folder.path() / "PAGE1.DAT", "0 0 0 0 0 0 0\n0 0 0 0 0 0 0\n0 0 0 0 0 x 0\n");
    TAnswer store;
    store.SetText(1, 0, 1, "John");
    PrintEngine engine;
    engine.Store = &store;
    engine.DatFolder = folder.path();
    engine.TemplateBuffer = {"{\\rtf1 \\'b7", "\\fs20 Name /*1/\\par", "}"};
    test::ReportRecorder recorder;
    engine.FillTemplatePage(1, 0);
    EXPECT_EQ(recorder.codes(), std::vector<int>{21011});
    EXPECT_EQ(engine.WorkText, "{\\rtf1 \\'b7\r\n\\fs20 Name /*1/\\par\r\n}\r\n");
    EXPECT_EQ(engine.TemplateBuffer,
              (std::vector<std::string>{"{\\rtf1 \\'b7", "\\fs20 Name /*1/\\par", "}"}));
}

TEST(FillTemplatePage, FillsAndSplitsIntoLines) {
    test::TempFolder folder;
    test::WriteBytes(folder.path() / "page1.dat", "0 0 0 0 0 0 0\n0 0 0 0 0 2 0\n");  // found as PAGE1.DAT
    TAnswer store;
    store.SetText(1, 0, 1, "John");
    PrintEngine engine;
    test::FakeMeasurer measurer;
    engine.Measurer = &measurer;
    engine.Store = &store;
    engine.DatFolder = folder.path();
    // The marker is split across two template lines. It is filled because the walk runs over the
    // joined text, and the result is then split back into lines, so the buffer has one line fewer.
    engine.TemplateBuffer = {"{\\rtf1 \\'b7", "\\fs20 Name /*", "1/\\par", "}"};
    engine.FillTemplatePage(1, 0);
    EXPECT_EQ(engine.WorkText, "{\\rtf1 \\'b7\r\n\\fs20 Name \\fs20 John\\fs20 \\par\r\n}\r\n");
    EXPECT_EQ(engine.TemplateBuffer,
              (std::vector<std::string>{"{\\rtf1 \\'b7", "\\fs20 Name \\fs20 John\\fs20 \\par", "}"}));
}

// With no tab file in DatFolder, the job ends with a PrintJobError whose message names the file it
// looked for, in capitals.
TEST(FillTemplatePage, MissingTabFileNamesTheFile) {
    test::TempFolder folder;
    TAnswer store;
    PrintEngine engine;
    engine.Store = &store;
    engine.DatFolder = folder.path();
    engine.TemplateBuffer = {"{\\rtf1 }"};
    try {
        engine.FillTemplatePage(4, 0);
        FAIL() << "no error";
    } catch (const PrintJobError& e) {
        EXPECT_NE(std::string(e.what()).find("PAGE4.DAT"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace tessel

/*
 * Checks how answer text becomes the rich text that replaces a template marker. Three
 * parameterised suites feed named cases to EscapeRichText, to the date reading of ConvertDate and
 * DateInWords, and to PrintEngine::MarkerValueText. That last result depends on the marker's kind
 * character, the page and line, the override flag, the engine's copy and printing flag, its
 * current font size and the text measurer. Each case's name becomes its test name, and a
 * ReportRecorder declared in the test collects the report codes the call raises.
 */
#include <gtest/gtest.h>

#include "PrintTestSupport.h"
#include "TestSupport.h"
#include "print/MarkerFormat.h"
#include "print/PrtSend.h"

namespace tessel {
namespace {

// ---- Escaping answer text for rich text ----

struct EscapeCase {
    // The lambda at the end of each instantiation uses this as the test name, so it must be unique
    // in its suite and hold only letters, digits and underscores.
    const char* name;
    std::string text;
    std::string expected;
};

class EscapeCases : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeCases, KeepsTheFileSevenBitAndPrintsWhatWasTyped) {
    EXPECT_EQ(EscapeRichText(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EscapeCases,
    ::testing::Values(EscapeCase{"Plain", "John Smith, 12 Main St.", "John Smith, 12 Main St."},
                      EscapeCase{"Accented", "Mu\xC3\xB1oz", "Mu\\u241?oz"},
                      EscapeCase{"RichTextCharacters", "a\\b{c}", "a\\'5cb\\'7bc\\'7d"},
                      EscapeCase{"EscapedBackslashIsNoFontSize", "\\fs48", "\\'5cfs48"},
                      EscapeCase{"MarkersAreInert", "see /*3/ and 1/5", "see \\'2f*3\\'2f and 1\\'2f5"},
                      EscapeCase{"ControlCharactersLeftOut", std::string("a\0b\tc\x7f", 6), "abc"},
                      EscapeCase{"Euro",
                                 "\xE2\x82\xAC"
                                 "5",
                                 "\\u8364?5"},
                      EscapeCase{"AboveSigned16BitIsNegative", "\xEF\xBF\xBD", "\\u-3?"},
                      EscapeCase{"AboveBmpIsASurrogatePair", "\xF0\x9F\x98\x80", "\\u-10179?\\u-8704?"},
                      EscapeCase{"InvalidUtf8IsReplacementCharacter",
                                 "a\xFF"
                                 "b",
                                 "a\\u-3?b"}),
    [](const auto& p) { return p.param.name; });

// ---- Dates ----

struct DateCase {
    const char* name;
    std::string text;
    bool converts;
    std::string inWords;
    // Whether the failed conversion must raise report 21220 with the typed text as its extra.
    bool reported;  // 21220
};

class DateCases : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateCases, ConvertsAndWritesOut) {
    const DateCase& c = GetParam();
    // Declared before the calls so that the reports they raise are collected.
    test::ReportRecorder recorder;
    // Conversion succeeds for m/d/yyyy dates, for empty text and for text holding a capitalised
    // month abbreviation; on failure, the words version is the text unchanged.
    EXPECT_EQ(ConvertDate(c.text), c.converts);
    EXPECT_EQ(DateInWords(c.text), c.inWords);
    if (c.reported) {
        ASSERT_EQ(recorder.codes(), std::vector<int>{21220});
        EXPECT_EQ(recorder.reports()[0].extra, c.text);
    } else {
        EXPECT_TRUE(recorder.codes().empty());
    }
}

// Only a four-digit year, a month and day of one or two digits and a real calendar day convert:
// 2/29/2020 does, 2/29/2019 does not. Leading zeros and surrounding blanks are allowed, but a
// lower-case month does not count as naming one.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateCases,
    ::testing::Values(DateCase{"ShortDate", "1/5/2019", true, "January 5, 2019", false},
                      DateCase{"LeadingZeros", "01/05/2019", true, "January 5, 2019", false},
                      DateCase{"December", "12/31/2019", true, "December 31, 2019", false},
                      DateCase{"LeapDay", "2/29/2020", true, "February 29, 2020", false},
                      DateCase{"BlanksAround", " 7/4/2019 ", true, "July 4, 2019", false},
                      DateCase{"Empty", "", true, "", false},
                      DateCase{"NamesAMonth", "Jan 5th", true, "Jan 5th", false},
                      DateCase{"MonthAnywhere", "about Sep 2019", true, "about Sep 2019", false},
                      DateCase{"MonthCapitalisationCounts", "jan 5", false, "jan 5", true},
                      DateCase{"NoLeapDay", "2/29/2019", false, "2/29/2019", true},
                      DateCase{"NoSuchDay", "2/30/2019", false, "2/30/2019", true},
                      DateCase{"NoSuchMonth", "13/1/2019", false, "13/1/2019", true},
                      DateCase{"DayZero", "1/0/2019", false, "1/0/2019", true},
                      DateCase{"TwoDigitYear", "1/5/19", false, "1/5/19", true},
                      DateCase{"ThreeDigitDay", "1/005/2019", false, "1/005/2019", true},
                      DateCase{"IsoOrder", "2019-01-05", false, "2019-01-05", true},
                      DateCase{"Words", "soon", false, "soon", true}),
    [](const auto& p) { return p.param.name; });

// ---- The value that replaces a marker ----

struct ValueCase {
    const char* name;
    int page;
    int line;
    char kind;
    std::string answer;
    std::string expected;
    // The defaults fit most cases: not overridden, not printing, a current font size of 20, a
    // width of 0 (no fitting), the Wingdings reference \f1 and no expected reports.
    bool overridden = false;
    bool printing = false;
    int fontSize = 20;
    double width = 0;
    std::string wingdings = "\\f1 ";
    std::vector<int> reports = {};
    // The review copy marks overridden figures; the copy to file does not.
    PrintCopy copy = PrintCopy::Review;
};

class ValueCases : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValueCases, FormatsByKind) {
    const ValueCase& c = GetParam();
    TAnswer store;
    // Every case stores its answer at copy 0 of its page.
    store.SetText(c.page, 0, c.line, c.answer);
    store.SetOvRide(c.page, 0, c.line, c.overridden);
    PrintEngine engine;
    test::FakeMeasurer measurer;
    engine.Store = &store;
    engine.Measurer = &measurer;
    // The printing flag and the copy together decide whether an overridden figure is coloured, as
    // the suites below show.
    engine.PrintingFlag = c.printing;
    engine.Copy = c.copy;
    engine.CurrentFontSize = c.fontSize;
    engine.WingdingsFontRef = c.wingdings;
    test::ReportRecorder recorder;
    EXPECT_EQ(engine.MarkerValueText(c.page, 0, c.line, c.width, c.kind), c.expected);
    EXPECT_EQ(recorder.codes(), c.reports);
}

// These helpers take the case by value and return the changed copy, so they nest as in
// filed(printing(overridden(...))).
ValueCase overridden(ValueCase c) {
    c.overridden = true;
    return c;
}
ValueCase printing(ValueCase c) {
    c.printing = true;
    return c;
}
// The copy to file: an overridden figure prints like any other.
ValueCase filed(ValueCase c) {
    c.copy = PrintCopy::Filing;
    return c;
}

INSTANTIATE_TEST_SUITE_P(
    WholeDollars, ValueCases,
    ::testing::Values(
        ValueCase{"RoundsWithSeparators", 2, 9, '$', "1234.56", "1,235"},
        ValueCase{"Negative", 2, 9, '$', "(1,234)", "-1,234"},
        ValueCase{"HashKind", 2, 9, '#', "$1,000,000", "1,000,000"},
        ValueCase{"PlusKind", 2, 9, '+', "-7", "-7"}, ValueCase{"EmptyBlankOnPage2", 2, 9, '$', "", ""},
        ValueCase{"ZeroBlankOnPage2", 2, 9, '$', "0", ""},
        ValueCase{"RoundsToZeroBlank", 2, 9, '$', "0.4", ""},
        ValueCase{"EmptyIsZeroOnPage1", 1, 39, '$', "", "0"}, ValueCase{"ZeroOnPage1", 1, 39, '$', "0", "0"},
        ValueCase{"Page3Line77Blank", 3, 77, '$', "0", ""},
        ValueCase{"Page3Line78Zero", 3, 78, '$', "0", "0"},
        overridden(ValueCase{"OverriddenColoured", 2, 9, '$', "500", "\\cf1 500\\cf0 "}),
        overridden(ValueCase{"OverriddenBlankStillColoured", 2, 9, '$', "", "\\cf1 \\cf0 "}),
        filed(overridden(ValueCase{"OverriddenOnTheCopyToFilePlain", 2, 9, '$', "500", "500"})),
        filed(overridden(ValueCase{"OverriddenBlankOnTheCopyToFileNothing", 2, 9, '$', "", ""})),
        filed(printing(overridden(ValueCase{"OverriddenPrintedOnPage1Plain", 1, 39, '$', "500", "500"}))),
        ValueCase{"JunkOnPage2ReportsOnce", 2, 9, '$', "abc", "", false, false, 20, 0, "\\f1 ", {21192}},
        ValueCase{"JunkOnPage1PrintsZero", 1, 39, '$', "abc", "0", false, false, 20, 0, "\\f1 ", {21202}}),
    [](const auto& p) { return p.param.name; });

INSTANTIATE_TEST_SUITE_P(ShortAmounts, ValueCases,
                         ::testing::Values(ValueCase{"EmptyBlankOnPage4", 4, 20, '@', "", ""},
                                           ValueCase{"ZeroKeepsItsBlanks", 4, 20, '@', "0", "       0"},
                                           ValueCase{"EightWide", 4, 20, '@', "1234", "   1,234"},
                                           ValueCase{"EmptyIsZeroOnPage1", 1, 20, '@', "", "       0"},
                                           overridden(ValueCase{"NeverColoured", 4, 20, '@', "5",
                                                                "       5"})),
                         [](const auto& p) { return p.param.name; });

// A fraction is printed times 100 with three decimals, so 0.125 gives 12.500%. Colour appears only
// while sending the review copy; with the printing flag set, or on the copy to file, the figure is
// plain.
INSTANTIATE_TEST_SUITE_P(
    Percentages, ValueCases,
    ::testing::Values(ValueCase{"Half", 5, 10, '%', "0.5", "50.000%"},
                      ValueCase{"ThreeDecimals", 5, 10, '%', "0.125", "12.500%"},
                      ValueCase{"Empty", 5, 10, '%', "", ""},
                      overridden(ValueCase{"OverriddenInSend", 5, 10, '%', "0.5", "\\cf1 50.000%\\cf0 "}),
                      printing(overridden(ValueCase{"OverriddenInPrint", 5, 10, '%', "0.5", "50.000%"})),
                      filed(overridden(ValueCase{"OverriddenInSendOnTheCopyToFile", 5, 10, '%', "0.5", "50.000%"}))),
    [](const auto& p) { return p.param.name; });

// Only an exact capital X ticks the box; x, Yes and empty text all print the empty box. The symbol
// is set at \fs20 inside the Wingdings reference, then the engine's current size is restored (16
// in one case) and \f0 returns to the first font. An empty reference leaves the font switch out.
INSTANTIATE_TEST_SUITE_P(
    CheckBoxes, ValueCases,
    ::testing::Values(
        ValueCase{"Ticked", 1, 12, '&', "X", "\\f1 \\fs20 \\u9746x\\fs20\\f0 "},
        ValueCase{"LowerCaseIsNotTicked", 1, 12, '&', "x", "\\f1 \\fs20 \\u9744o\\fs20\\f0 "},
        ValueCase{"YesIsNotTicked", 1, 12, '&', "Yes", "\\f1 \\fs20 \\u9744o\\fs20\\f0 "},
        ValueCase{"Empty", 1, 12, '&', "", "\\f1 \\fs20 \\u9744o\\fs20\\f0 "},
        ValueCase{"RestoresTheTemplateSize", 1, 12, '&', "X", "\\f1 \\fs20 \\u9746x\\fs16\\f0 ", false, false,
                  16},
        ValueCase{"NoWingdingsFont", 1, 12, '&', "X", "\\fs20 \\u9746x\\fs20\\f0 ", false, false, 20, 0, ""},
        overridden(ValueCase{"NeverColoured", 1, 12, '&', "X", "\\f1 \\fs20 \\u9746x\\fs20\\f0 "})),
    [](const auto& p) { return p.param.name; });

// A date is written in words. Text that does not convert prints as typed, escaped like any answer,
// and raises 21220.
INSTANTIATE_TEST_SUITE_P(
    Dates, ValueCases,
    ::testing::Values(
        ValueCase{"InWords", 1, 5, '^', "1/5/2019", "January 5, 2019"},
        ValueCase{"NamesAMonth", 1, 5, '^', "Jan 5th", "Jan 5th"},
        ValueCase{"NotADate", 1, 5, '^', "soon", "soon", false, false, 20, 0, "\\f1 ", {21220}},
        ValueCase{
            "NotADateEscaped", 1, 5, '^', "{soon}", "\\'7bsoon\\'7d", false, false, 20, 0, "\\f1 ", {21220}},
        overridden(ValueCase{"Overridden", 1, 5, '^', "1/5/2019", "\\cf1 January 5, 2019\\cf0 "}),
        filed(overridden(ValueCase{"OverriddenOnTheCopyToFile", 1, 5, '^', "1/5/2019", "January 5, 2019"}))),
    [](const auto& p) { return p.param.name; });

// With a width, the text sits between a fitted size and the current size. FakeMeasurer makes n
// characters at s points (the \fs value / 2) measure n * s / 1.5, compared with 96 * width. In
// ShrunkThenSizeRestored, 96 * 0.8 = 76.8: ten characters at the current 12 points measure 80 and
// do not fit, while at 11 points they measure 73.3 and do, so \fs22 opens and \fs24 closes.
// Without a width, blanks are trimmed from both ends and only the closing size is written; with
// one, only trailing blanks go.
INSTANTIATE_TEST_SUITE_P(
    Texts, ValueCases,
    ::testing::Values(
        ValueCase{"Fitted", 1, 0, '*', "John Smith", "\\fs20 John Smith\\fs20 ", false, false, 20, 2},
        ValueCase{"AngleKind", 1, 0, '<', "John Smith", "\\fs20 John Smith\\fs20 ", false, false, 20, 2},
        ValueCase{"ShrunkThenSizeRestored", 1, 0, '*', "abcdefghij", "\\fs22 abcdefghij\\fs24 ", false, false,
                  24, 0.8},
        ValueCase{"NoWidthTrimmed", 1, 0, '*', "  John  ", "John\\fs20 "},
        ValueCase{"FittedTrimmedAtTheEnd", 1, 0, '*', "  John  ", "\\fs20   John\\fs20 ", false, false, 20,
                  2},
        ValueCase{"EmptyStillSetsSizes", 1, 0, '*', "", "\\fs20\\fs20 ", false, false, 20, 2},
        ValueCase{"BlanksOnlyLikeEmpty", 1, 0, '*', "   ", "\\fs20\\fs20 ", false, false, 20, 2},
        ValueCase{"EmptyWithoutWidth", 1, 0, '*', "", "\\fs20 "},
        ValueCase{"TooLong", 1, 0, '*', "abcdefghij", "REDUCE TEXT\\fs20 ", false, false, 20, 0.1},
        ValueCase{"SizeZeroCannotFit", 1, 0, '*', "a", "REDUCE TEXT\\fs0 ", false, false, 0, 3},
        ValueCase{"Escaped", 1, 0, '*', "Mu\xC3\xB1oz {Jr.}", "\\fs20 Mu\\u241?oz \\'7bJr.\\'7d\\fs20 ",
                  false, false, 20, 3},
        ValueCase{"MultiLineKeepsBars", 1, 0, '*', "12 Main St | Springfield",
                  "12 Main St | Springfield\\fs20 "},
        overridden(ValueCase{"OverriddenAroundBothSizes", 1, 0, '*', "John", "\\cf1 \\fs20 John\\fs20 \\cf0 ",
                             false, false, 20, 2}),
        filed(overridden(ValueCase{"OverriddenOnTheCopyToFile", 1, 0, '*', "John", "\\fs20 John\\fs20 ", false,
                                   false, 20, 2}))),
    [](const auto& p) { return p.param.name; });

}  // namespace
}  // namespace tessel

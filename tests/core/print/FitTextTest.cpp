#include <gtest/gtest.h>

#include "PrintTestSupport.h"
#include "print/FitText.h"

namespace tessel {
namespace {

struct FitCase {
    const char* name;
    std::string text;
    int size;
    double width;
    std::string expected;
};

class FitTextCases : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitTextCases, ChoosesTheLargestSizeThatFits) {
    const FitCase& c = GetParam();
    test::FakeMeasurer measurer;
    EXPECT_EQ(FitTextToWidth(c.text, c.size, c.width, measurer), c.expected);
}

// With the fake measurer a text of n characters at p points needs n * p / 1.5
// units against 96 * width.
INSTANTIATE_TEST_SUITE_P(
    Cases, FitTextCases,
    ::testing::Values(FitCase{"NoWidthLimit", "John Smith", 24, 0, "John Smith"},
                      FitCase{"NoWidthLimitEvenAtSizeZero", "x", 0, 0, "x"},
                      FitCase{"TemplateSizeWrittenOut", "John", 24, 2, "\\fs24 John"},
                      FitCase{"LargestRowIs14Points", "John", 40, 2, "\\fs28 John"},
                      FitCase{"SizeBetweenRowsStartsAtTheSmaller", "John", 25, 2, "\\fs24 John"},
                      // 10 characters: 80 units at 12 points, 73.3 at 11; the box is 76.8.
                      FitCase{"TooLongAt12ButNotAt11", "abcdefghij", 24, 0.8, "\\fs22 abcdefghij"},
                      // 9 characters at 12 points are exactly 72 units, as is a box of 0.75 inch.
                      FitCase{"EqualWidthDoesNotFit", "abcdefghi", 24, 0.75, "\\fs22 abcdefghi"},
                      FitCase{"HalfPointRow", "abcdefghij", 21, 0.74, "\\fs21 abcdefghij"},
                      FitCase{"SmallestRow", "abcdefghij", 24, 0.45, "\\fs12 abcdefghij"},
                      FitCase{"TooWideEvenAt6Points", "abcdefghij", 24, 0.4, "REDUCE TEXT"},
                      FitCase{"TemplateSize11", "a", 11, 5, "REDUCE TEXT"},
                      FitCase{"TemplateSizeZero", "a", 0, 5, "REDUCE TEXT"},
                      FitCase{"TemplateSizeMinusOne", "", -1, 5, "REDUCE TEXT"},
                      FitCase{"TemplateSize12", "a", 12, 5, "\\fs12 a"},
                      FitCase{"EmptyTextGetsOnlyThePrefix", "", 20, 1, "\\fs20 "}),
    [](const auto& p) { return p.param.name; });

TEST(PrintFontMeasurer, MeasuresWithArialCompatibleAdvances) {
    const TextMeasurer& m = DefaultTextMeasurer();
    // Advance widths of Arial / Liberation Sans in units of 1/2048 em.
    EXPECT_DOUBLE_EQ(m.TextWidth("A", 2048), 1366);
    EXPECT_DOUBLE_EQ(m.TextWidth(" ", 2048), 569);
    EXPECT_DOUBLE_EQ(m.TextWidth("W", 2048), 1933);
    EXPECT_DOUBLE_EQ(m.TextWidth("i", 2048), 455);
    EXPECT_DOUBLE_EQ(m.TextWidth("0", 2048), 1139);
    EXPECT_DOUBLE_EQ(m.TextWidth("\xC3\xB1", 2048), 1139);  // n with tilde
    EXPECT_DOUBLE_EQ(m.TextWidth("\xC3\x86", 2048), 2048);  // AE ligature
    // The width scales with the size and adds up over the text.
    EXPECT_DOUBLE_EQ(m.TextWidth("AW", 10), (1366 + 1933) * 10.0 / 2048);
    // Characters outside Latin-1 take the font's average width.
    EXPECT_DOUBLE_EQ(m.TextWidth("\xE2\x82\xAC", 2048), 1208);  // euro sign
}

TEST(PrintFontMeasurer, FitsARealNameAsTheWindowWould) {
    // "John Smith" (10245 font units) at 10 points is 66.7 units wide after
    // the correction, so it fits a box of 0.70 inch (67.2) but not one of
    // 0.69 inch (66.2), where it fits at 9.5 points (63.4).
    EXPECT_EQ(FitTextToWidth("John Smith", 20, 0.70), "\\fs20 John Smith");
    EXPECT_EQ(FitTextToWidth("John Smith", 20, 0.69), "\\fs19 John Smith");
}

}  // namespace
}  // namespace tessel

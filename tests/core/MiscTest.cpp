/*
 * Tests the answer-text helpers from answers/Misc.h. Covered are the cleaning done by
 * RemoveCommasAndSigns, the Str2Float_P, Str2Float_0, Str2Float_2 and Str2Int parsers with their
 * rounding and their single report on unreadable text, FormatNumber's width and decimal formats,
 * the general and 23-character scientific forms, and the path, line-break and trimming helpers.
 * PlainWholeAmount and QuietAmount are checked against TryParseReal on random texts. Reports are
 * captured by a test::ReportRecorder, which replaces the error reporter while it lives.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "TestSupport.h"
#include "answers/Misc.h"

using namespace tessel;

// Dollar signs, commas, percent signs and spaces are dropped. Parentheses, or a minus anywhere,
// become one leading minus, so "12-34" gives "-1234" and "1e-3" gives "-1e3". Letters and a plus
// are kept, and "()" leaves just "-".
TEST(RemoveCommasAndSigns, CleansAndMarksNegatives) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},          {"$1,234.50", "1234.50"}, {"(1,234)", "-1234"}, {"-1,234", "-1234"},
        {"-(5)", "-5"},    {"12-34", "-1234"},       {"50%", "50"},        {"$", ""},
        {" 1 2 ", "12"},   {"abc", "abc"},           {"-", "-"},           {"()", "-"},
        {"1e-3", "-1e3"},  {"+5", "+5"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(RemoveCommasAndSigns(in), out) << in;
}

namespace {
// Chooses which parser run calls, so that one table can hold cases for all four.
enum class Parser { P, Zero, Two, Int };

// One parser case: the expected value, the report code expected, and the extra text that report
// must carry.
struct ParseCase {
    Parser parser;
    const char* text;
    double value;
    int reported;  // 0 = no report
    const char* extra;
};

// The return after the switch is reached only for a value outside the enum.
double run(Parser p, const char* t) {
    switch (p) {
        case Parser::P: return Str2Float_P(t);
        case Parser::Zero: return Str2Float_0(t);
        case Parser::Two: return Str2Float_2(t);
        case Parser::Int: return Str2Int(t);
    }
    return 0;
}
}  // namespace

// Str2Float_0 rounds halves away from zero (2.5 to 3, -2.5 to -3) and Str2Float_2 rounds to cents
// (0.125 to 0.13, 1.005 to 1.01). Str2Int refuses fractions and exponents, and values past int,
// yet reads (2147483648) as -2147483648. Unreadable text gives 0 and exactly one report, with each
// parser using its own code; its extra is the cleaned text, so "()" reports "-". Empty text gives
// 0 with no report.
TEST(NumberParsers, ValuesRoundingAndReports) {
    const ParseCase cases[] = {
        {Parser::P, "", 0, 0, ""},
        {Parser::P, "$1,234.50", 1234.5, 0, ""},
        {Parser::P, "(1,234)", -1234, 0, ""},
        {Parser::P, "50%", 50, 0, ""},
        {Parser::P, "12-34", -1234, 0, ""},
        {Parser::P, "0.05", 0.05, 0, ""},
        {Parser::P, "1E3", 1000, 0, ""},
        {Parser::P, ".5", 0.5, 0, ""},
        {Parser::P, "5.", 5, 0, ""},
        {Parser::P, "abc", 0, 21182, "abc"},
        {Parser::P, "$", 0, 21182, ""},
        {Parser::P, "   ", 0, 21182, ""},
        {Parser::P, "-", 0, 21182, "-"},
        {Parser::P, "()", 0, 21182, "-"},
        {Parser::P, "1.2.3", 0, 21182, "1.2.3"},
        {Parser::P, "1e999", 0, 21182, "1e999"},
        {Parser::P, "inf", 0, 21182, "inf"},
        {Parser::P, "nan", 0, 21182, "nan"},
        {Parser::P, "0x10", 0, 21182, "0x10"},
        {Parser::Zero, "2.5", 3, 0, ""},
        {Parser::Zero, "-2.5", -3, 0, ""},
        {Parser::Zero, "1,234.49", 1234, 0, ""},
        {Parser::Zero, "1.005", 1, 0, ""},
        {Parser::Zero, "0.5", 1, 0, ""},
        {Parser::Zero, "0.49999999999999994", 1, 0, ""},  // 15 digits: 0.5
        {Parser::Zero, "", 0, 0, ""},
        {Parser::Zero, "abc", 0, 21192, "abc"},
        {Parser::Two, "0.125", 0.13, 0, ""},
        {Parser::Two, "19.999", 20, 0, ""},
        {Parser::Two, "1.005", 1.01, 0, ""},
        {Parser::Two, "-0.004", 0, 0, ""},
        {Parser::Two, "x1", 0, 21202, "x1"},
        {Parser::Int, "12.5", 0, 21212, "12.5"},
        {Parser::Int, "1,000", 1000, 0, ""},
        {Parser::Int, "", 0, 0, ""},
        {Parser::Int, "-7", -7, 0, ""},
        {Parser::Int, "2147483647", 2147483647, 0, ""},
        {Parser::Int, "(2147483648)", -2147483648.0, 0, ""},
        {Parser::Int, "2147483648", 0, 21212, "2147483648"},
        {Parser::Int, "1e3", 0, 21212, "1e3"},
        {Parser::Int, "abc", 0, 21212, "abc"},
    };
    for (const auto& c : cases) {
        // A fresh recorder for each case keeps one case's reports from being counted in the next.
        test::ReportRecorder rec;
        const double v = run(c.parser, c.text);
        EXPECT_DOUBLE_EQ(v, c.value) << "'" << c.text << "'";
        if (c.reported == 0) {
            EXPECT_TRUE(rec.reports().empty()) << "'" << c.text << "'";
        } else {
            ASSERT_EQ(rec.reports().size(), 1u) << "'" << c.text << "'";
            EXPECT_EQ(rec.reports()[0].code, c.reported) << "'" << c.text << "'";
            EXPECT_EQ(rec.reports()[0].extra, c.extra) << "'" << c.text << "'";
        }
    }
}

// The width pads with leading spaces but never cuts text ("%5.2f" of 1234.5 gives 7 characters),
// and 'n' adds commas where 'f' does not. Halves round away from zero, and a negative that rounds
// to zero prints without a sign. Only 15 significant digits are kept, so 123456789012345678 shows
// as 123,456,789,012,346,000. Infinities and NaN print right-aligned as INF, -INF and NAN.
TEST(FormatNumber, WidthDecimalsSeparatorsAndRounding) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* format;
        double value;
        const char* text;
    } cases[] = {
        {"%12.0n", 1234567.5, "   1,234,568"},
        {"%12.0n", 500.5, "         501"},
        {"%12.0n", -500, "        -500"},
        {"%12.0n", 0, "           0"},
        {"%12.0n", -0.4, "           0"},
        {"%12.0n", 999.4, "         999"},
        {"%12.2n", 1234.5, "    1,234.50"},
        {"%12.2n", 1.005, "        1.01"},
        {"%12.2n", -0.001, "        0.00"},
        {"%12.2n", 1234.567, "    1,234.57"},
        {"%5.2f", 5, " 5.00"},
        {"%5.2f", 1234.5, "1234.50"},
        {"%5.3n", 0.5, "0.500"},
        {"%5.3n", 1.0 / 3, "0.333"},
        {"%5.3n", -0.2, "-0.200"},
        {"%5.3n", 0, "0.000"},
        {"%11.3n", 12.5, "     12.500"},
        {"%11.3n", 1234.5, "  1,234.500"},
        {"%8.0n", 0, "       0"},
        {"%8.0n", 1234, "   1,234"},
        {"%4.0n", 2019, "2,019"},
        {"%6.0n", 12, "    12"},
        {"%14.0f", 2.5, "             3"},
        {"%14.0f", -2.5, "            -3"},
        {"%14.2f", 0.125, "          0.13"},
        {"%14.0f", 1e20, "100000000000000000000"},
        {"%12.0n", 123456789012345678.0, "123,456,789,012,346,000"},
        {"%4.2n", 23.09, "23.09"},
        {"%12.0n", 0.5, "           1"},
        {"%12.0n", 9.5, "          10"},
        {"%12.0n", 99999.5, "     100,000"},
        {"%12.0n", inf, "         INF"},
        {"%12.0n", -inf, "        -INF"},
        {"%12.0n", std::nan(""), "         NAN"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.format, c.value), c.text) << c.format << " " << c.value;
}

// FloatToGeneral gives 0.3 for 0.1 + 0.2 and switches to E notation for 1e15 and 1.5e-6 but not
// for 0.00001. FloatToSci23 writes a sign or a space, one digit, 14 decimals, E, and a signed
// four-digit exponent, 23 characters in all.
TEST(FormatNumber, GeneralAndScientificForms) {
    const std::pair<double, const char*> general[] = {
        {0, "0"},          {0.05, "0.05"},      {-1234, "-1234"},      {1234567, "1234567"},
        {0.1 + 0.2, "0.3"}, {123.456, "123.456"}, {1e15, "1E15"},       {1.5e-6, "1.5E-6"},
        {0.00001, "0.00001"}, {-0.5, "-0.5"},   {99999999999999.0, "99999999999999"},
    };
    for (const auto& [v, text] : general) EXPECT_EQ(FloatToGeneral(v), text) << v;
    EXPECT_EQ(FloatToSci23(23.09), " 2.30900000000000E+0001");
    EXPECT_EQ(FloatToSci23(1), " 1.00000000000000E+0000");
    EXPECT_EQ(FloatToSci23(0), " 0.00000000000000E+0000");
    EXPECT_EQ(FloatToSci23(-0.25), "-2.50000000000000E-0001");
    EXPECT_EQ(FloatToSci23(23.09).size(), 23u);
}

// AddTrailingDelimiter adds '/' only once, even to an empty path. RemoveExtension cuts from the
// last dot. Bars are " | " both ways, so empty lines survive the round trip. TrimLeading also
// drops control characters, while TrimTrailing stops at the tab.
TEST(TextHelpers, PathsLinesAndTrimming) {
    EXPECT_EQ(AddTrailingDelimiter("/data"), "/data/");
    EXPECT_EQ(AddTrailingDelimiter("/data/"), "/data/");
    EXPECT_EQ(AddTrailingDelimiter(""), "/");
    EXPECT_EQ(RemoveExtension("smith.rf9"), "smith");
    EXPECT_EQ(RemoveExtension("a.b.rf9"), "a.b");
    EXPECT_EQ(RemoveExtension("notes"), "notes");
    EXPECT_EQ(RemoveExtension("/dir.x/notes"), "/dir");
    EXPECT_EQ(LineBreaksToBars("a\nb"), "a | b");
    EXPECT_EQ(LineBreaksToBars(""), "");
    EXPECT_EQ(BarsToLineBreaks("a | b | c"), "a\nb\nc");
    EXPECT_EQ(BarsToLineBreaks(LineBreaksToBars("x\n\ny")), "x\n\ny");
    EXPECT_EQ(TrimLeading(" \t\x01 x "), "x ");
    EXPECT_EQ(TrimTrailing("x \t  "), "x \t");
    EXPECT_EQ(TrimTrailing(""), "");
    // Everything through the \v\'b7 marker is removed, leaving "\v0 body}". Text without the
    // marker loses its first three characters, and text shorter than that becomes empty.
    std::string rtf = "{\\rtf1 head\\v\\'b7\\v0 body}";
    RemoveThroughBullet(rtf);
    EXPECT_EQ(rtf, "\\v0 body}");
    std::string noBullet = "abcdef";
    RemoveThroughBullet(noBullet);
    EXPECT_EQ(noBullet, "def");
    std::string shortText = "ab";
    RemoveThroughBullet(shortText);
    EXPECT_EQ(shortText, "");
}

namespace tessel {
namespace {

// The quick reading of a whole amount gives what the parsers give, on texts
// made of everything it reads (and a few things it leaves to the parsers):
// the calculation and the review read nearly every amount through it.
TEST(PlainWholeAmount, ReadsWhatTheParsersReadOrLeavesTheTextToThem) {
    // Commas, spaces and minus signs appear twice in the alphabet to make them more frequent, and
    // the fixed seed makes every run draw the same texts.
    const std::string alphabet = "0123456789,,  $%()--.x";
    std::mt19937 random(709);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        // Lengths run from 1 to 22 characters, long enough to pass the 15 digits the quick reading
        // accepts.
        const int length = 1 + static_cast<int>(random() % 22);
        for (int k = 0; k < length; ++k) text.push_back(alphabet[random() % alphabet.size()]);
        double parsed = 0;
        const bool parses = TryParseReal(RemoveCommasAndSigns(text), parsed);
        const std::optional<double> quick = PlainWholeAmount(text);
        // PlainWholeAmount may decline any text, but when it answers it must give TryParseReal's
        // value on the cleaned text, including the sign of zero.
        if (quick) {
            ASSERT_TRUE(parses) << text;
            ASSERT_EQ(*quick, parsed) << text;
            ASSERT_EQ(std::signbit(*quick), std::signbit(parsed)) << text;
        }
        const std::optional<double> quiet = QuietAmount(text);
        // QuietAmount, unlike the quick reading, must answer exactly when the text parses.
        ASSERT_EQ(quiet.has_value(), parses) << text;
        if (quiet) {
            ASSERT_EQ(*quiet, parsed) << text;
        }
    }
    // Whole amounts up to 15 digits are read even with separators, parentheses or a dollar sign.
    // Fractions, empty or sign-only text, 19 digits and a date are declined.
    for (const char* text : {"12,345", "(500)", "$7", "-0", " 1 000 ", "999,999,999,999,999"})
        EXPECT_TRUE(PlainWholeAmount(text).has_value()) << text;
    for (const char* text : {"1.5", "$", "-", "", "1,234,567,890,123,456", "12/10/2019"})
        EXPECT_FALSE(PlainWholeAmount(text).has_value()) << text;
}

}  // namespace
}  // namespace tessel

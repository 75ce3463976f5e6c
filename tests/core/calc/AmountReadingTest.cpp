// Reading an amount in the computations must give exactly what Str2Float_0
// gives — the same value, the same sign of zero, the same reports.
#include <cmath>
#include <cstring>
#include <random>

#include "CalcTestSupport.h"
#include "answers/Misc.h"
#include "calc/CalcSupport.h"

using namespace tessel;

namespace {

// Both readers run under one recorder, which is cleared in between. The results must be
// bit-identical (memcmp, so -0 and 0 differ) and the report codes must match in order, as must the
// first report's extra text.
void ExpectSameAsStr2Float0(const std::string& text) {
    test::ReportRecorder rec;
    const double expected = Str2Float_0(text);
    const auto expectedReports = rec.codes();
    const auto expectedExtra = rec.reports().empty() ? std::string() : rec.reports()[0].extra;
    // Without this, the second reading's reports would be compared together with the first's.
    rec.clear();
    const double actual = calc::WholeDollars(text);
    ASSERT_EQ(std::memcmp(&expected, &actual, sizeof expected), 0)
        << "'" << text << "': " << expected << " vs " << actual;
    ASSERT_EQ(rec.codes(), expectedReports) << "'" << text << "'";
    if (!expectedReports.empty()) {
        ASSERT_EQ(rec.reports()[0].extra, expectedExtra) << "'" << text << "'";
    }
}

TEST(AmountReading, TypicalAndAwkwardTexts) {
    // The texts take in signed zeros, separators in odd places, sign-only and unreadable text,
    // fractions that round, exponents, leading zeros, and runs of 15 to 21 digits.
    for (const char* text : {"",
                             "0",
                             "-0",
                             "(0)",
                             "12,345",
                             "-12,345",
                             "(1,234)",
                             "$1,234",
                             "50%",
                             "12-34",
                             "-(5)",
                             "1,2,3",
                             "  7  ",
                             "$",
                             "-",
                             "()",
                             ",",
                             "abc",
                             "2.5",
                             "-2.5",
                             "1,234.49",
                             "+5",
                             "1E3",
                             "007",
                             "999999999999999",
                             "9999999999999999",
                             "99999999999999999999",
                             "000000000000000000001",
                             "123456789012345",
                             "1234567890123456",
                             "12345678901234567",
                             "9007199254740993",
                             "1.",
                             ".5"})
        ExpectSameAsStr2Float0(text);
}

TEST(AmountReading, RandomTexts) {
    // The fixed seed makes every run check the same 20000 texts.
    std::mt19937 rng(20190415);
    // Zeros, commas and minus signs are repeated to make them more frequent, and letters, E and +
    // are added so unreadable texts are drawn too.
    const std::string alphabet = "0123456789000,,,--()$% .xE+";
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    // Length 0 is allowed, so the empty text is drawn as well.
    std::uniform_int_distribution<int> length(0, 22);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        const int n = length(rng);
        for (int k = 0; k < n; ++k) text.push_back(alphabet[pick(rng)]);
        ExpectSameAsStr2Float0(text);
    }
}

}  // namespace

#include <gtest/gtest.h>

#include "review/Review.h"

namespace tessel {
namespace {

struct AmountCase {
    const char* text;
    const char* reading;  // empty: nothing to say
};

class PlainAmountCases : public ::testing::TestWithParam<AmountCase> {};

TEST_P(PlainAmountCases, SaysWhatTheComputationReadsFromAnUnplainAmount) {
    EXPECT_EQ(UnplainAmountReading(GetParam().text), GetParam().reading) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, PlainAmountCases,
    ::testing::Values(
        // Plain: what the preparer sees is what is computed.
        AmountCase{"", ""}, AmountCase{"1250", ""}, AmountCase{"12,500", ""}, AmountCase{"$1,234,567.89", ""},
        AmountCase{"-300.50", ""}, AmountCase{"-$300", ""}, AmountCase{"$-300", ""}, AmountCase{" 15,000 ", ""},
        AmountCase{".5", ""}, AmountCase{"7.", ""},
        // Read, but not as they look.
        AmountCase{"1,2,3,4", "1234"}, AmountCase{"(5,000)", "-5000"}, AmountCase{"$30,000.995", "30000.995"},
        AmountCase{"12,50", "1250"}, AmountCase{"1234,567", "1234567"}, AmountCase{"5-", "-5"},
        AmountCase{"$ 100", "100"}, AmountCase{"10%", "10"},
        // Not amounts at all: the unparsable-amount finding speaks for them.
        AmountCase{"n/a", ""}, AmountCase{"twelve", ""}));

}  // namespace
}  // namespace tessel

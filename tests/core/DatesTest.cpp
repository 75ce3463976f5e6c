// Dates as a preparer types them, turned into month/day/year, and the lines
// of the return that hold a date.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "answers/Dates.h"
#include "answers/Lines.h"

namespace tessel {
namespace {

TEST(ShortDateText, WritesTheDateATextNames) {
    struct Case {
        const char* typed;
        std::optional<std::string> written;
    };
    const Case cases[] = {
        {"1-15-19", "1/15/2019"},
        {"1/15/19", "1/15/2019"},
        {"01.15.2019", "1/15/2019"},
        {"2019-01-15", "1/15/2019"},
        {"2019/1/15", "1/15/2019"},
        {"Jan 15, 2019", "1/15/2019"},
        {"january 15 2019", "1/15/2019"},
        {"Sept. 3, 2019", "9/3/2019"},
        {"15 Jan 2019", "1/15/2019"},
        {"15-JAN-19", "1/15/2019"},
        {" 1/15/2019 ", "1/15/2019"},
        {"12/31/30", "12/31/2030"},  // up to 30: this century
        {"12/31/31", "12/31/1931"},  // above: the last, as for prior periods
        {"2/29/2020", "2/29/2020"},
        {"2/29/2019", std::nullopt},  // no such day
        {"13/1/2019", std::nullopt},
        {"1/15", std::nullopt},  // no year
        {"1/15/019", std::nullopt},
        {"1/15-2019", std::nullopt},  // two separators
        {"3/1 and 4/1/2019", std::nullopt},
        {"Various", std::nullopt},
        {"Spring 2019", std::nullopt},
        {"Jam 15, 2019", std::nullopt},
        {"", std::nullopt},
        {"123456/1/2019", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ShortDateText(c.typed), c.written) << "\"" << c.typed << "\"";
}

TEST(ShortDateText, DateLinesAreTheReturnsDates) {
    namespace P1 = lines::Page1;
    for (const lines::At at : {P1::DateOfDeath, P1::Line16Date, P1::Line18ConsentDate, P1::SignatureDate,
                               P1::PreparerDate})
        EXPECT_TRUE(IsDateLine(at.page, at.line)) << at.line;
    const lines::GiftList part3 = lines::ContinuationGifts(3, true);
    EXPECT_TRUE(IsDateLine(part3.page, part3.a(39) + part3.e));
    EXPECT_TRUE(IsDateLine(2, 6));  // Part 1, first donor item, column E
    EXPECT_TRUE(IsDateLine(4, 51));  // Schedule C, date of death
    EXPECT_FALSE(IsDateLine(4, 49));  // Schedule C, column F: "mm/dd/yy" as the form asks
    EXPECT_FALSE(IsDateLine(2, 7));   // column F
    EXPECT_FALSE(IsDateLine(3, 2));   // a Schedule B period
    EXPECT_FALSE(IsDateLine(1, 0));
}

}  // namespace
}  // namespace tessel

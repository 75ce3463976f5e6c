// The return review: a small complete return with one fault per case, and
// the finding each fault must give.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "ReturnBuilder.h"
#include "TestSupport.h"
#include "answers/Answers.h"
#include "calc/Settle.h"
#include "explain/Explain.h"
#include "files/ClientFile.h"
#include "print/FileNoCase.h"
#include "print/PrtSend.h"
#include "review/Review.h"

namespace tessel {
namespace {

// Read once, on first call, from the RTF and DAT files in the data directory, whose names are
// matched without regard to case. The function-local static is initialised once even under
// concurrent first calls, and every test shares the result.
const PrintedFields& printedFields() {
    static const PrintedFields fields =
        ReadPrintedFields({FindFileNoCase(TESSEL_DATA_DIR, "RTF"), FindFileNoCase(TESSEL_DATA_DIR, "DAT")});
    return fields;
}

// Line 12 Yes with the spouse identified.
void consent(TAnswer& s) {
    test::ReturnBuilder().consent("Mary Doe", "987-65-4321").fill(s);
}

// A gift on row `row` of a Schedule A Part 2 list (page 2 donor items or a
// continuation copy of page 8).
void directSkip(TAnswer& s, int page, int copy, int row, int number) {
    // a is the row's first field, the item number. Rows are eight fields apart, starting at field
    // 75 on page 2 and at field 2 on a continuation page, so page 8 row 1 starts at 10. The row's
    // description is at a + 1, its date at a + 4 and its value at a + 5.
    const int a = page == 2 ? 75 + 8 * row : 2 + 8 * row;
    s.SetText(page, copy, a, std::to_string(number));
    s.SetText(page, copy, a + 1, "Grandchild " + std::to_string(number) + ", cash");
    s.SetText(page, copy, a + 4, "6/1/2019");
    s.SetText(page, copy, a + 5, "1,000");
}

// Settles before reviewing, so the review reads computed lines rather than stale ones. Passing the
// printed fields lets the review measure entries against the printed boxes.
std::vector<Finding> review(TAnswer& s) {
    test::ReportRecorder quiet;
    SettleReturn(s);
    ReviewOptions options;
    options.printed = &printedFields();
    return ReviewReturn(s, options);
}

// One line per finding, as severity, id, page[copy]:line, then text. It is used only to make
// failure messages readable.
std::string describe(const std::vector<Finding>& findings) {
    std::string out;
    for (const Finding& f : findings)
        out += "  " + std::string(SeverityName(f.severity)) + " " + f.id + " at " + std::to_string(f.page) +
               "[" + std::to_string(f.copy) + "]:" + std::to_string(f.line) + ": " + f.text + "\n";
    return out;
}

// The baseline the other tests rest on: the complete return raises nothing, so any finding in a
// case comes from that case's one fault.
TEST(Review, CompleteReturnHasNoFindings) {
    TAnswer s;
    test::FillCompleteReturn(s);
    const auto findings = review(s);
    EXPECT_TRUE(findings.empty()) << describe(findings);
}

// A fault applied to a complete return, and the finding it must raise: id, severity and exact
// page, copy and line. The place may differ from the field the fault wrote. For example, a value
// without a donee is reported at the donee field 11, not at the value field 14.
struct Case {
    const char* name;
    std::function<void(TAnswer&)> fault;
    Severity severity;
    const char* id;
    int page;
    int copy;
    int line;
};

// gtest calls this to name a failing parameter, so messages show the case name rather than the
// struct's raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class ReviewFinds : public ::testing::TestWithParam<Case> {};

// Other findings may appear alongside the expected one, but one finding must match all five
// fields. Every finding, expected or not, must carry text.
TEST_P(ReviewFinds, TheFaultAtItsPlace) {
    const Case& c = GetParam();
    TAnswer s;
    test::FillCompleteReturn(s);
    c.fault(s);
    const auto findings = review(s);
    const bool found = std::any_of(findings.begin(), findings.end(), [&](const Finding& f) {
        return f.id == c.id && f.severity == c.severity && f.page == c.page && f.copy == c.copy &&
               f.line == c.line;
    });
    EXPECT_TRUE(found) << c.name << ": no " << SeverityName(c.severity) << " " << c.id << " at " << c.page
                       << "[" << c.copy << "]:" << c.line << "; found:\n"
                       << describe(findings);
    for (const Finding& f : findings) EXPECT_FALSE(f.text.empty()) << f.id;
}

const Case kCases[] = {
    {"no last name", [](TAnswer& s) { s.SetText(1, 0, 1, ""); }, Severity::Error, "donor-name-missing", 1, 0,
     1},
    {"no SSN", [](TAnswer& s) { s.SetText(1, 0, 2, " "); }, Severity::Error, "donor-ssn-missing", 1, 0, 2},
    {"SSN of 8 digits", [](TAnswer& s) { s.SetText(1, 0, 2, "123-45-678"); }, Severity::Error,
     "donor-ssn-invalid", 1, 0, 2},
    {"SSN group of zeros", [](TAnswer& s) { s.SetText(1, 0, 2, "123-00-6789"); }, Severity::Error,
     "donor-ssn-invalid", 1, 0, 2},
    {"SSN with a letter", [](TAnswer& s) { s.SetText(1, 0, 2, "123-45-678O"); }, Severity::Error,
     "donor-ssn-invalid", 1, 0, 2},
    {"no city", [](TAnswer& s) { s.SetText(1, 0, 5, ""); }, Severity::Error, "donor-address-missing", 1, 0,
     5},
    {"split without consent", [](TAnswer& s) { s.SetText(2, 0, 31, "X"); }, Severity::Error,
     "split-without-consent", 2, 0, 31},
    {"split on a continuation page without consent",
     [](TAnswer& s) {
         // Fills one item on the first continuation copy of page 6: item number, description, date
         // and value. It then checks that row's split box at field 302 with no consent on page 1.
         s.SetText(6, 0, 2, "2");
         s.SetText(6, 0, 3, "Ann Doe, niece, cash");
         s.SetText(6, 0, 5, "4/1/2019");
         s.SetText(6, 0, 6, "5,000");
         s.SetText(6, 0, 302, "X");
     },
     Severity::Error, "split-without-consent", 6, 0, 302},
    {"consent without spouse's name",
     [](TAnswer& s) {
         consent(s);
         s.SetText(1, 0, 18, "");
         s.SetText(2, 0, 31, "X");
     },
     Severity::Error, "spouse-name-missing", 1, 0, 18},
    {"consent with the spouse's SSN all zeros in a group",
     [](TAnswer& s) {
         consent(s);
         s.SetText(1, 0, 19, "987-65-0000");
         s.SetText(2, 0, 31, "X");
     },
     Severity::Error, "spouse-ssn-invalid", 1, 0, 19},
    {"the spouse's SSN is the donor's, written otherwise",
     [](TAnswer& s) {
         consent(s);
         std::string ssn = s.Text(1, 0, 2);
         // std::erase removes the dashes from the donor's own number. The review must still see
         // the digits as the donor's, whatever the punctuation.
         std::erase(ssn, '-');
         s.SetText(1, 0, 19, ssn);
         s.SetText(2, 0, 31, "X");
     },
     Severity::Error, "spouse-ssn-same-as-donor", 1, 0, 19},
    {"consent and no split gift", consent, Severity::Warning, "consent-without-split", 1, 0, 16},
    {"line 15 No without line 16",
     [](TAnswer& s) {
         consent(s);
         s.SetText(2, 0, 31, "X");
         s.SetText(1, 0, 21, "X");
     },
     Severity::Error, "marital-status-missing", 1, 0, 22},
    {"value without donee",
     [](TAnswer& s) {
         s.SetText(2, 0, 10, "2");
         s.SetText(2, 0, 13, "5/1/2019");
         s.SetText(2, 0, 14, "5,000");
     },
     Severity::Error, "gift-without-donee", 2, 0, 11},
    {"donee without value",
     [](TAnswer& s) {
         s.SetText(2, 0, 10, "2");
         s.SetText(2, 0, 11, "Bob Doe, son, cash");
         s.SetText(2, 0, 13, "5/1/2019");
     },
     Severity::Warning, "gift-without-value", 2, 0, 14},
    {"donee without item number",
     [](TAnswer& s) {
         s.SetText(2, 0, 11, "Bob Doe, son, cash");
         s.SetText(2, 0, 13, "5/1/2019");
         s.SetText(2, 0, 14, "5,000");
     },
     Severity::Warning, "item-number-missing", 2, 0, 10},
    {"gift dated 2018", [](TAnswer& s) { s.SetText(2, 0, 6, "12/31/2018"); }, Severity::Error,
     "gift-date-not-2019", 2, 0, 6},
    {"gift date not a date", [](TAnswer& s) { s.SetText(2, 0, 6, "2/30/2019"); }, Severity::Error,
     "gift-date-not-2019", 2, 0, 6},
    {"gift date in words of another year", [](TAnswer& s) { s.SetText(2, 0, 6, "March 1, 2018"); },
     Severity::Error, "gift-date-not-2019", 2, 0, 6},
    {"amount with a letter", [](TAnswer& s) { s.SetText(2, 0, 7, "20,000x"); }, Severity::Error,
     "amount-unparsable", 2, 0, 7},
    {"a dollar sign alone", [](TAnswer& s) { s.SetText(3, 0, 86, "$"); }, Severity::Error,
     "amount-unparsable", 3, 0, 86},
    // Text that is no amount at all, wherever an amount is entered.
    {"a date as the donor's basis", [](TAnswer& s) { s.SetText(2, 0, 5, "12/10/2019"); }, Severity::Error,
     "amount-unparsable", 2, 0, 5},
    {"words as a spouse's basis on a continuation page", [](TAnswer& s) { s.SetText(11, 3, 5, "unknown"); },
     Severity::Error, "amount-unparsable", 11, 3, 5},
    {"words as a DSUE amount received", [](TAnswer& s) { s.SetText(4, 0, 56, "n/a"); }, Severity::Error,
     "amount-unparsable", 4, 0, 56},
    {"words as GST exemption used before", [](TAnswer& s) { s.SetText(5, 0, 51, "none"); }, Severity::Error,
     "amount-unparsable", 5, 0, 51},
    {"words as GST exemption allocated", [](TAnswer& s) { s.SetText(16, 0, 4, "all"); }, Severity::Error,
     "amount-unparsable", 16, 0, 4},
    {"a date of gift that is no date", [](TAnswer& s) { s.SetText(2, 0, 6, "Spring 2019"); }, Severity::Note,
     "date-not-a-date", 2, 0, 6},
    {"a date of death that is no date", [](TAnswer& s) { s.SetText(1, 0, 8, "last spring"); }, Severity::Note,
     "date-not-a-date", 1, 0, 8},
    {"amount in parentheses", [](TAnswer& s) { s.SetText(2, 0, 7, "(20,000)"); }, Severity::Warning,
     "amount-not-plain", 2, 0, 7},
    {"direct skip on the third continuation page", [](TAnswer& s) { directSkip(s, 8, 2, 0, 5); },
     Severity::Error, "skip-not-on-schedule-d", 8, 2, 2},
    {"the donor's 47th direct skip",
     [](TAnswer& s) {
         // 4 skips fill page 2's rows. Then 40 fill page 8's first copy, and 3 go on its second
         // copy, giving 47 in all. The 47th is row 2 of copy 1, whose item number is at 2 + 8 * 2
         // = 18.
         int n = 1;
         for (int i = 0; i < 4; ++i) directSkip(s, 2, 0, i, n++);
         for (int j = 0; j < 40; ++j) directSkip(s, 8, 0, j, n++);
         for (int j = 0; j < 3; ++j) directSkip(s, 8, 1, j, n++);
     },
     Severity::Error, "skip-not-on-schedule-d", 8, 1, 2 + 8 * 2},
    {"second continuation copy used while the first is empty",
     [](TAnswer& s) {
         // Only copy 1 of page 6 is used. The gap is reported on that copy at field 0, not at the
         // item written.
         s.SetText(6, 1, 2, "2");
         s.SetText(6, 1, 3, "Ann Doe, niece, cash");
         s.SetText(6, 1, 5, "4/1/2019");
         s.SetText(6, 1, 6, "5,000");
     },
     Severity::Error, "continuation-gap", 6, 1, 0},
    {"continuation page number overridden",
     [](TAnswer& s) {
         s.SetText(6, 0, 2, "2");
         s.SetText(6, 0, 3, "Ann Doe, niece, cash");
         s.SetText(6, 0, 5, "4/1/2019");
         s.SetText(6, 0, 6, "5,000");
         // Field 0 is the continuation page's number. Setting the override flag makes the review
         // see the entered "2" as a preparer's value rather than a computed one.
         s.SetText(6, 0, 0, "2");
         s.SetOvRide(6, 0, 0, true);
     },
     Severity::Warning, "continuation-number-overridden", 6, 0, 0},
    {"donee too long for its box",
     [](TAnswer& s) { s.SetText(2, 0, 4, "Jane Doe, daughter, " + std::string(400, 'W')); }, Severity::Error,
     "text-too-long", 2, 0, 4},
    {"amount beyond the printed columns", [](TAnswer& s) { s.SetText(2, 0, 7, "99,999,999,999,999"); },
     Severity::Error, "amount-too-large", 2, 0, 7},
    {"tax beyond the table's range", [](TAnswer& s) { s.SetText(2, 0, 7, "99,999,999,999,999"); },
     Severity::Error, "tax-beyond-range", 1, 0, 30},
    {"deductions beyond the included gifts", [](TAnswer& s) { s.SetText(3, 0, 86, "50,000"); },
     Severity::Error, "negative-amount", 3, 0, 88},
    {"annual exclusions overridden beyond the gifts",
     [](TAnswer& s) {
         // An overridden exclusion of 30,000 larger than the gifts drives the next line, field 80,
         // below zero. The finding is placed there rather than at the override.
         s.SetText(3, 0, 79, "30,000");
         s.SetOvRide(3, 0, 79, true);
     },
     Severity::Error, "negative-amount", 3, 0, 80},
    {"applicable credit overridden",
     [](TAnswer& s) {
         // Overriding the applicable credit raises two findings: the does-not-carry Error here and
         // the overridden Note in the case after. Each case checks one of them at the same field.
         s.SetText(1, 0, 33, "1,000,000");
         s.SetOvRide(1, 0, 33, true);
     },
     Severity::Error, "does-not-carry", 1, 0, 33},
    {"an override is listed with the computed value",
     [](TAnswer& s) {
         s.SetText(1, 0, 33, "1,000,000");
         s.SetOvRide(1, 0, 33, true);
     },
     Severity::Note, "overridden", 1, 0, 33},
    {"number of donees overridden",
     [](TAnswer& s) {
         // Overriding the donee count on page 1 is reported on page 3, at field 79, where the
         // donee worksheet starts.
         s.SetText(1, 0, 10, "3");
         s.SetOvRide(1, 0, 10, true);
     },
     Severity::Warning, "donee-worksheet-start", 3, 0, 79},
    {"one donee under two texts",
     [](TAnswer& s) {
         // The item's donee text differs from the one already on the complete return, in letters
         // and in description. The warning is placed at this second item's donee field 11.
         s.SetText(2, 0, 10, "2");
         s.SetText(2, 0, 11, "JANE DOE, granddaughter's mother, stock");
         s.SetText(2, 0, 13, "5/1/2019");
         s.SetText(2, 0, 14, "5,000");
     },
     Severity::Warning, "same-donee-twice", 2, 0, 11},
    {"Schedule C without line 19", [](TAnswer& s) { s.SetText(4, 0, 50, "Robert Doe"); }, Severity::Error,
     "schedule-c-without-line-19", 4, 0, 50},
    {"line 19 Yes and Schedule C empty", [](TAnswer& s) { s.SetText(1, 0, 49, "X"); }, Severity::Error,
     "line-19-without-schedule-c", 1, 0, 49},
    {"line 11a not answered", [](TAnswer& s) { s.SetText(1, 0, 13, ""); }, Severity::Warning,
     "question-unanswered", 1, 0, 12},
    {"line 19 not answered", [](TAnswer& s) { s.SetText(1, 0, 50, ""); }, Severity::Warning,
     "question-unanswered", 1, 0, 49},
    {"line 11a Yes and Schedule B empty",
     [](TAnswer& s) {
         s.SetText(1, 0, 12, "X");
         s.SetText(1, 0, 13, "");
     },
     Severity::Warning, "prior-returns-without-schedule-b", 1, 0, 12},
    {"Schedule B continuation without line 11a", [](TAnswer& s) { s.SetText(12, 1, 2 + 5 * 3 + 2, "4,000"); },
     Severity::Warning, "schedule-b-without-line-11a", 12, 1, 2 + 5 * 3 + 2},
    {"worksheet row without its period", [](TAnswer& s) { s.SetText(19, 0, 14 + 12, "100,000"); },
     Severity::Error, "worksheet-year-missing", 19, 0, 13 + 12},
};

// gtest test names may contain only letters, digits and underscores and must be unique, so each
// other character becomes '_'. The cast to unsigned char keeps std::isalnum defined for bytes
// above 127.
INSTANTIATE_TEST_SUITE_P(Faults, ReviewFinds, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             std::string name;
                             for (const char* p = param.param.name; *p != 0; ++p)
                                 name.push_back(std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
                             return name;
                         });

TEST(Review, NoFalseAlarmsOnWhatTheChecksAllow) {
    // Each entry is sound: an empty copy after a used one, a split gift with
    // consent, the same donee twice with the same text, "Various" for the
    // dates of several gifts, a direct skip on the second continuation copy,
    // every gift split and every direct skip covered by its exclusion.
    TAnswer s;
    test::FillCompleteReturn(s);
    // A timely filing date keeps the late-return rules silent, so only the ordinary checks are
    // judged here.
    test::ReturnBuilder().filed("4/10/2020")(s);  // on time
    consent(s);
    s.SetText(2, 0, 31, "X");
    s.SetText(2, 0, 10, "2");
    s.SetText(2, 0, 11, "jane doe, daughter, cash");
    s.SetText(2, 0, 13, "Various");
    s.SetText(2, 0, 14, "5,000");
    s.SetText(2, 0, 32, "X");
    s.SetText(1, 0, 20, "X");  // married all year
    s.SetText(1, 0, 26, "4/1/2020");  // the date of consent
    // Row 39 is the last of a continuation copy's 40 rows, as the 47th-skip case shows. Copy 1 is
    // used while copy 0 stays empty.
    directSkip(s, 8, 1, 39, 2);
    s.SetText(8, 1, 389, "X");
    s.SetText(2, 0, 107, "X");
    directSkip(s, 2, 0, 0, 1);
    // Each split skip's half (500) is within the grandchild's annual
    // exclusion: its nontaxable portion, which leaves no GST tax.
    s.SetText(4, 0, 2, "500");
    s.SetText(4, 0, 6, "500");
    const auto findings = review(s);
    // Copy 1 of page 8 in use with copy 0 empty is a numbering gap, and only that.
    ASSERT_EQ(findings.size(), 1u) << describe(findings);
    EXPECT_EQ(findings[0].id, "continuation-gap");
}

// The message's "Shorten it by N" must be exact. Cutting N characters clears the finding, and
// cutting N - 1 does not. For example, with a text 400 long and N = 50, length 350 passes and 351
// fails.
TEST(Review, TooLongTextTellsHowMuchToRemove) {
    TAnswer s;
    test::FillCompleteReturn(s);
    const std::string longText = "Jane Doe, daughter, 100 shares of " + std::string(300, 'M');
    s.SetText(2, 0, 4, longText);
    const auto findings = review(s);
    const auto it = std::find_if(findings.begin(), findings.end(),
                                 [](const Finding& f) { return f.id == "text-too-long"; });
    ASSERT_NE(it, findings.end()) << describe(findings);
    const size_t at = it->text.find("Shorten it by ");
    ASSERT_NE(at, std::string::npos) << it->text;
    // 14 is the length of "Shorten it by ". std::stoi reads the digits that follow and stops at
    // the first non-digit.
    const int over = std::stoi(it->text.substr(at + 14));
    ASSERT_GT(over, 0);

    // Each length is reviewed on a fresh complete return, so earlier runs leave nothing behind.
    const auto tooLong = [&](size_t length) {
        TAnswer t;
        test::FillCompleteReturn(t);
        t.SetText(2, 0, 4, longText.substr(0, length));
        const auto f = review(t);
        return std::any_of(f.begin(), f.end(), [](const Finding& x) { return x.id == "text-too-long"; });
    };
    EXPECT_FALSE(tooLong(longText.size() - static_cast<size_t>(over)));
    EXPECT_TRUE(tooLong(longText.size() - static_cast<size_t>(over) + 1));
}

// The texts name items and lines as the form prints them: a page 2 row is
// "item 2" (the form has no "item line"), and an override says which line
// it is on.
TEST(Review, TextsNameItemsAndLinesAsTheFormDoes) {
    const struct {
        const char* name;
        std::function<void(TAnswer&)> fault;
        const char* id;
        const char* says;
    } cases[] = {
        {"donee without item number",
         [](TAnswer& s) {
             s.SetText(2, 0, 11, "Bob Doe, son, cash");
             s.SetText(2, 0, 13, "5/1/2019");
             s.SetText(2, 0, 14, "5,000");
         },
         "item-number-missing", "Schedule A, Part 1, item 2 has no item number"},
        {"applicable credit overridden",
         [](TAnswer& s) {
             s.SetText(1, 0, 33, "1,000,000");
             s.SetOvRide(1, 0, 33, true);
         },
         "overridden", "Part 2, line 7: overridden as"},
        {"annual exclusions overridden",
         [](TAnswer& s) {
             s.SetText(3, 0, 79, "30,000");
             s.SetOvRide(3, 0, 79, true);
         },
         "overridden", "Schedule A, Part 4, line 2: overridden as"},
    };
    for (const auto& c : cases) {
        TAnswer s;
        test::FillCompleteReturn(s);
        c.fault(s);
        const auto findings = review(s);
        const auto it =
            std::find_if(findings.begin(), findings.end(), [&](const Finding& f) { return f.id == c.id; });
        ASSERT_NE(it, findings.end()) << c.name << "\n" << describe(findings);
        EXPECT_NE(it->text.find(c.says), std::string::npos) << c.name << ": " << it->text;
        // Every finding in every case is checked, not just the expected one. No text may say "item
        // line".
        for (const Finding& f : findings) EXPECT_EQ(f.text.find("item line"), std::string::npos) << f.text;
    }
}

// An overridden line's note gives what Cancel Override would give: the
// line's computation with the return's other overrides kept, which is also
// what the line's explanation computes. Without the other overrides the
// figure would be another.
TEST(Review, AnOverrideIsComparedWithWhatCancellingItGives) {
    TAnswer s;
    test::FillCompleteReturn(s);
    s.SetText(1, 0, 10, "3");  // number of donees, overridden
    s.SetOvRide(1, 0, 10, true);
    s.SetText(3, 0, 79, "1,000");  // Schedule A, Part 4, line 2, overridden
    s.SetOvRide(3, 0, 79, true);
    const auto findings = review(s);

    const auto settledWith = [&s](bool keepDonees) -> std::string {  // a copy: the store goes
        auto copy = std::make_unique<TAnswer>();
        for (int p = 0; p < kPageCount; ++p)
            for (int c = 0; c <= PageLastCopy[p]; ++c) copy->List(p, c) = s.List(p, c);
        copy->SetOvRide(3, 0, 79, false);
        if (!keepDonees) copy->SetOvRide(1, 0, 10, false);
        test::ReportRecorder quiet;
        SettleReturn(*copy);
        return copy->Text(3, 0, 79);
    };
    const std::string cancelled = settledWith(true);
    ASSERT_NE(cancelled, settledWith(false)) << "the fixture must make the donee count matter";

    const auto note = std::find_if(findings.begin(), findings.end(), [](const Finding& f) {
        return f.id == "overridden" && f.page == 3 && f.line == 79;
    });
    ASSERT_NE(note, findings.end()) << describe(findings);
    EXPECT_NE(note->text.find("the computation gives \"" + cancelled + "\""), std::string::npos)
        << note->text << "\nexpected " << cancelled;
    // ExplainLine must reach the same figure as cancelling the override, so the note and the
    // explanation agree.
    const auto why = ExplainLine(s, {3, 0, 79});
    ASSERT_TRUE(why.has_value());
    EXPECT_EQ(why->result, cancelled);
    // The donee count's note names its line too.
    const auto donees = std::find_if(findings.begin(), findings.end(), [](const Finding& f) {
        return f.id == "overridden" && f.page == 1 && f.line == 10;
    });
    ASSERT_NE(donees, findings.end()) << describe(findings);
    // rfind with position 0 tests that the text starts with the given prefix.
    EXPECT_EQ(donees->text.rfind("Form 709 page 1, Part 1, line 10: overridden as \"3\"", 0), 0u) << donees->text;
}

// With the statement pages, a text too long for its box is no error: the
// review says which statement carries it. Page 1's identification still
// must be shortened.
TEST(Review, TooLongTextOnAStatementIsANote) {
    // Three over-long texts: page 1's identification, a page 2 donee and a page 3 field. With
    // statements on, page 1 stays an Error asking to reduce its text. The other two become Notes,
    // numbered Statement 1 and 2 in page order.
    TAnswer s;
    test::FillCompleteReturn(s);
    s.SetText(2, 0, 4, "Jane Doe, daughter, 100 shares of " + std::string(300, 'M'));
    s.SetText(3, 0, 3, "Internal Revenue Service Center, " + std::string(200, 'K'));
    s.SetText(1, 0, 1, "Doe-" + std::string(200, 'W'));
    test::ReportRecorder quiet;
    SettleReturn(s);
    ReviewOptions options;
    options.printed = &printedFields();
    options.statements = true;
    std::vector<Finding> tooLong;
    for (const Finding& f : ReviewReturn(s, options))
        if (f.id == "text-too-long") tooLong.push_back(f);
    ASSERT_EQ(tooLong.size(), 3u) << describe(tooLong);
    EXPECT_EQ(tooLong[0].page, 1);
    EXPECT_EQ(tooLong[0].severity, Severity::Error);
    EXPECT_NE(tooLong[0].text.find("REDUCE TEXT"), std::string::npos) << tooLong[0].text;
    // Numbered in the order the form prints them.
    EXPECT_EQ(tooLong[1].page, 2);
    EXPECT_EQ(tooLong[1].severity, Severity::Note);
    EXPECT_NE(tooLong[1].text.find("Statement 1 "), std::string::npos) << tooLong[1].text;
    EXPECT_EQ(tooLong[2].page, 3);
    EXPECT_EQ(tooLong[2].severity, Severity::Note);
    EXPECT_NE(tooLong[2].text.find("Statement 2 "), std::string::npos) << tooLong[2].text;
}

// The faults land on pages 1 and 2 and on page 8 copies 3 and 2, written out of page order. The
// review must still return them sorted by page, then copy, then line.
TEST(Review, FindingsInPageCopyLineOrder) {
    TAnswer s;
    test::FillCompleteReturn(s);
    s.SetText(1, 0, 2, "");
    s.SetText(2, 0, 31, "X");
    s.SetText(1, 0, 0, "");
    directSkip(s, 8, 3, 1, 7);
    directSkip(s, 8, 2, 0, 6);
    const auto findings = review(s);
    ASSERT_GE(findings.size(), 5u) << describe(findings);
    EXPECT_TRUE(std::is_sorted(findings.begin(), findings.end(), [](const Finding& x, const Finding& y) {
        return std::tie(x.page, x.copy, x.line) < std::tie(y.page, y.copy, y.line);
    })) << describe(findings);
}

// The review must not report through the recorder, change any text or clear an override. It still
// counts two errors.
TEST(Review, ReportsNothingAndLeavesTheReturnAlone) {
    TAnswer s;
    test::FillCompleteReturn(s);
    s.SetText(2, 0, 7, "junk");
    s.SetText(1, 0, 33, "1,000,000");
    s.SetOvRide(1, 0, 33, true);
    {
        test::ReportRecorder quiet;
        SettleReturn(s);
    }
    const std::string before = s.Text(1, 0, 33) + "|" + s.Text(1, 0, 38) + "|" + s.Text(2, 0, 7);
    test::ReportRecorder rec;
    const auto findings = ReviewReturn(s);
    EXPECT_TRUE(rec.reports().empty());
    EXPECT_EQ(s.Text(1, 0, 33) + "|" + s.Text(1, 0, 38) + "|" + s.Text(2, 0, 7), before);
    EXPECT_TRUE(s.OvRide(1, 0, 33));
    EXPECT_EQ(CountErrors(findings), 2)
        << describe(findings);  // the junk amount and the credit that does not carry
}

TEST(Review, TheCopyWithoutOverridesLeavesTheNextPassAlone) {
    // The worksheet's credit reaches Schedule B one pass later through the
    // calculation's work totals; the review's passes over its copy without
    // the override must not hand their credit to the return's next pass.
    TAnswer s;
    test::FillCompleteReturn(s);
    s.SetText(19, 0, 13, "1998");
    s.SetText(19, 0, 14, "2,000,000");
    s.SetText(19, 0, 23, "0");  // column K: no credit for the period
    s.SetOvRide(19, 0, 23, true);
    test::ReportRecorder quiet;
    SettleReturn(s);
    const std::string note = s.Text(3, 0, 72);  // says whether column C comes from the worksheet
    ASSERT_FALSE(ReviewReturn(s).empty());
    // One more calculation pass after the review. If the review's copy had passed its credit
    // along, field 72 would change here.
    s.Calculate();
    EXPECT_EQ(s.Text(3, 0, 72), note);
}

// The shipped sample return may raise warnings and notes, but no Error.
TEST(Review, SampleReturnHasNoErrors) {
    TAnswer s;
    {
        test::ReportRecorder quiet;
        ASSERT_TRUE(ReadClientFileAt(TESSEL_SAMPLE_FILE, s, "sample.rf9"));
    }
    const auto findings = review(s);
    std::vector<Finding> errors;
    std::copy_if(findings.begin(), findings.end(), std::back_inserter(errors),
                 [](const Finding& f) { return f.severity == Severity::Error; });
    EXPECT_TRUE(errors.empty()) << describe(errors);
}

// The read-only work shares one store: several threads review and explain
// the return just read from its file, at once, and each finds what one
// thread alone finds.
TEST(Review, SeveralThreadsReviewAndExplainOneStoreAtOnce) {
    TAnswer s;
    {
        test::ReportRecorder quiet;
        ASSERT_TRUE(ReadClientFileAt(TESSEL_SAMPLE_FILE, s, "sample.rf9"));
        // The overrides the review's fixes make, so that their notes are read too.
        s.SetText(1, 0, 10, "9");
        s.SetOvRide(1, 0, 10, true);
        s.SetText(3, 0, 79, "1,000");
        s.SetOvRide(3, 0, 79, true);
        SettleReturn(s);
    }
    ReviewOptions options;
    options.printed = &printedFields();
    // Flattens every explanation, with its reasons, into one string. Two runs agree only if every
    // line's explanation agrees.
    const auto explained = [](const TAnswer& store) {
        std::string out;
        for (const Explanation& e : ExplainAll(store)) {
            out += std::string(e.name) + "=" + e.value + " (" + e.rule + ": " + e.result + ")";
            for (const ExplainReason& r : e.reasons) out += " [" + r.text + "]";
            out += "\n";
        }
        return out;
    };
    // The single-thread results come first and serve as the baselines each thread must reproduce.
    const std::string findings = describe(ReviewReturn(s, options));
    const std::string explanations = explained(s);
    ASSERT_NE(findings.find("overridden"), std::string::npos) << findings;

    constexpr int kThreads = 4;
    std::vector<std::string> found(kThreads), why(kThreads);
    {
        std::vector<std::thread> threads;
        // The threads get only a const reference, so they can reach just the store's read-only
        // members.
        const TAnswer& shared = s;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                for (int round = 0; round < 3; ++round) {
                    found[t] += describe(ReviewReturn(shared, options));
                    why[t] += explained(shared);
                }
            });
        for (std::thread& thread : threads) thread.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(found[t], findings + findings + findings) << "thread " << t;
        EXPECT_EQ(why[t], explanations + explanations + explanations) << "thread " << t;
    }
}

}  // namespace
}  // namespace tessel

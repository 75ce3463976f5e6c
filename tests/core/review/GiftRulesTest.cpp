// The review's rules behind the lines: small returns with one fault each,
// the finding with its figure and its fix, and that applying the fix gives
// the right line and clears the finding; correct returns that must give no
// warning; and the sample return and its spouse's return.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "RandomReturns.h"
#include "ReturnBuilder.h"
#include "TestSupport.h"
#include "answers/Answers.h"
#include "answers/LineNames.h"
#include "calc/Donees.h"
#include "calc/Persons.h"
#include "calc/Settle.h"
#include "files/ClientFile.h"
#include "returns/Spouse.h"
#include "review/Disclosure.h"
#include "review/GiftRules.h"
#include "review/Review.h"

namespace tessel {
namespace {

// ----- Entering a small return ---------------------------------------------------

// A gift on Schedule A, page 2: `part` 1 to 3, the donor's list or the
// spouse's, item line `row` (0 to 3).
struct GiftEntry {
    int part;
    bool spouse;
    int row;
    std::string number;
    std::string donee;
    std::string date;
    std::string value;
    bool split = false;
};

void enter(TAnswer& s, const GiftEntry& g) {
    // Part 1 items are 7 lines apart from line 3 (spouse 38), Parts 2 and 3
    // 8 lines from 75 / 115 and 157 / 197; the split marks follow the items.
    static const int firstA[4][2] = {{}, {3, 38}, {75, 115}, {157, 197}};
    static const int firstMark[4][2] = {{}, {31, 66}, {107, 147}, {189, 229}};
    const int stride = g.part == 1 ? 7 : 8;
    const int a = firstA[g.part][g.spouse] + stride * g.row;
    const int columnE = g.part == 1 ? 3 : 4;
    s.SetText(2, 0, a, g.number);
    s.SetText(2, 0, a + 1, g.donee);
    s.SetText(2, 0, a + columnE, g.date);
    s.SetText(2, 0, a + columnE + 1, g.value);
    s.SetText(2, 0, firstMark[g.part][g.spouse] + g.row, g.split ? "X" : "");
}

// The donor of test::FillCompleteReturn, without its gift.
void donor(TAnswer& s) {
    test::FillCompleteReturn(s);
    for (const int line : {4, 6, 7}) s.SetText(2, 0, line, "");
}

// Line 12 Yes, the spouse named, married all year, consent dated, and the
// spouse files (line 17 Yes).
void consent(TAnswer& s) {
    s.SetText(1, 0, 16, "X");
    s.SetText(1, 0, 17, "");
    s.SetText(1, 0, 18, "Mary Doe");
    s.SetText(1, 0, 19, "987-65-4321");
    s.SetText(1, 0, 20, "X");
    s.SetText(1, 0, 26, "4/1/2020");
    s.SetText(1, 0, 47, "X");
}

const char* const kGrandson = "Tim Doe, 4 Elm St., Denver, CO; grandson; cash";
// The same person, for a gift of Schedule A, Part 1 that is no direct skip.
const char* const kGrandsonPart1 = "Tim Doe, 4 Elm St., Denver, CO; his car; cash";

// A direct skip of 40,000 with 15,000 nontaxable on Schedule D, Part 1
// (net transfer 25,000), not split.
void directSkip(TAnswer& s) {
    enter(s, {2, false, 0, "1", kGrandson, "5/1/2019", "40,000"});
    s.SetText(4, 0, 2, "15,000");
}

// Line 11a Yes, two prior periods on Schedule B with their worksheet rows
// (3/1977 with 20,000 and 2017 with 600,000) and Schedule B's column C empty.
void priorPeriods(TAnswer& s) {
    s.SetText(1, 0, 13, "");
    s.SetText(1, 0, 12, "X");  // line 11a Yes
    s.SetText(3, 0, 2, "2017");
    s.SetText(3, 0, 3, "Kansas City, MO");
    s.SetText(3, 0, 6, "600,000");
    s.SetText(3, 0, 7, "Q3 1977");
    s.SetText(3, 0, 11, "20,000");
    s.SetText(19, 0, 13, "3/1977");
    s.SetText(19, 0, 14, "20,000");
    s.SetText(19, 0, 25, "2017");
    s.SetText(19, 0, 26, "600,000");
}

std::vector<Finding> review(TAnswer& s) {
    test::ReportRecorder quiet;
    SettleReturn(s);
    return ReviewReturn(s);
}

std::string describe(const std::vector<Finding>& findings) {
    std::string out;
    for (const Finding& f : findings)
        out += "  " + std::string(SeverityName(f.severity)) + " " + f.id + " at " + std::to_string(f.page) +
               "[" + std::to_string(f.copy) + "]:" + std::to_string(f.line) + ": " + f.text + "\n";
    return out;
}

const Finding* find(const std::vector<Finding>& findings, const std::string& id, int page, int copy, int line) {
    const auto it = std::find_if(findings.begin(), findings.end(), [&](const Finding& f) {
        return f.id == id && f.page == page && f.copy == copy && f.line == line;
    });
    return it == findings.end() ? nullptr : &*it;
}

// ----- One fault each ------------------------------------------------------------

struct FaultCase {
    const char* name;
    std::function<void(TAnswer&)> fault;
    Severity severity;
    const char* id;
    int page, copy, line;  // where the finding points
    const char* figure;    // a text the finding must say
    // The fix: the line it sets reads this afterwards (nullopt: no fix).
    std::optional<std::string> fixed;
    bool override = false;
    // Accepting every fix the review offers leaves no error or warning.
    bool signable = false;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class GiftRuleFinds : public ::testing::TestWithParam<FaultCase> {};

TEST_P(GiftRuleFinds, TheFaultItsFigureAndItsFix) {
    const FaultCase& c = GetParam();
    TAnswer s;
    donor(s);
    c.fault(s);
    const auto findings = review(s);
    const Finding* f = find(findings, c.id, c.page, c.copy, c.line);
    ASSERT_TRUE(f) << "no " << c.id << " at " << c.page << "[" << c.copy << "]:" << c.line << "; found:\n"
                   << describe(findings);
    EXPECT_EQ(f->severity, c.severity);
    EXPECT_NE(f->text.find(c.figure), std::string::npos) << f->text;
    if (!c.fixed) {
        EXPECT_FALSE(f->fix) << f->fix->value;
        return;
    }
    ASSERT_TRUE(f->fix);
    const Fix fix = *f->fix;
    EXPECT_EQ(fix.value, *c.fixed);
    EXPECT_EQ(fix.override, c.override);

    test::ReportRecorder quiet;
    const auto applied = FixReturn(s, {c.id}).applied;
    ASSERT_FALSE(applied.empty());
    EXPECT_EQ(s.Text(fix.page, fix.copy, fix.line), *c.fixed);
    EXPECT_EQ(s.OvRide(fix.page, fix.copy, fix.line), c.override);
    const auto after = ReviewReturn(s);
    EXPECT_FALSE(std::any_of(after.begin(), after.end(), [&](const Finding& x) { return x.id == c.id; }))
        << describe(after);
    // Fixed once, nothing is left to fix.
    EXPECT_TRUE(FixReturn(s, {c.id}).applied.empty());
    if (!c.signable) return;
    FixReturn(s);
    std::vector<Finding> left = ReviewReturn(s);
    // The figures are what the fixes settle; a gift's disclosure (a trust's
    // EIN, a security's CUSIP and basis) is the preparer's to write into the
    // skeletons the fixes add, and its rules have their own table.
    left.erase(std::remove_if(left.begin(), left.end(),
                              [](const Finding& x) {
                                  return x.severity == Severity::Note || review::IsDisclosureFinding(x.id);
                              }),
               left.end());
    EXPECT_TRUE(left.empty()) << "after every fix:\n" << describe(left);
    EXPECT_TRUE(FixReturn(s).applied.empty());
}

const FaultCase kFaults[] = {
    {"one person under two texts on line 10",
     [](TAnswer& s) {
         enter(s, {1, false, 0, "1", "Jane Doe, 1 Elm St.; daughter; cash", "3/1/2019", "20,000"});
         enter(s, {1, false, 1, "2", "JANE  DOE, 1 Elm St. ;daughter; bonds", "4/1/2019", "5,000"});
     },
     Severity::Warning, "donee-worksheet-start", 3, 0, 79, "line 10 reads \"2\", the worksheet 1", "Tessel donees 1",
     false, true},
    {"an overridden line 10 that is not the persons",
     [](TAnswer& s) {
         enter(s, {1, false, 0, "1", "Jane Doe; daughter; cash", "3/1/2019", "20,000"});
         s.SetText(1, 0, 10, "3");
         s.SetOvRide(1, 0, 10, true);
     },
     Severity::Warning, "donee-worksheet-start", 3, 0, 79, "line 10 reads \"3\", the worksheet 1", "Tessel donees 1",
     false, true},
    {"line 2 above one exclusion per person",
     [](TAnswer& s) {
         enter(s, {1, false, 0, "1", "Jane Doe; daughter; cash", "3/1/2019", "20,000"});
         enter(s, {1, false, 1, "2", "Bob Roe; friend; cash", "4/1/2019", "8,000"});
     },
     Severity::Warning, "donee-worksheet-start", 3, 0, 79, "the worksheet $23,000", "Tessel donees 1", false, true},
    {"line 5 empty for a QTIP trust on line 4",
     [](TAnswer& s) {
         enter(s, {1, false, 0, "1", "Jane Doe; daughter; cash", "3/1/2019", "20,000"});
         enter(s, {1, false, 1, "2", "Doe Marital Trust (QTIP) for Mary Doe; securities", "4/1/2019",
                   "100,000"});
         s.SetText(3, 0, 81, "2");
         s.SetText(3, 0, 82, "100,000");
     },
     Severity::Warning, "line-5-exclusions", 3, 0, 83, "$15,000", "15,000"},
    {"line 7 not net of the exclusion",
     [](TAnswer& s) {
         enter(s, {1, false, 0, "1", "City Library Foundation; none; cash", "3/1/2019", "50,000"});
         s.SetText(3, 0, 85, "1");
         s.SetText(3, 0, 86, "50,000");
     },
     Severity::Warning, "line-7-over-items", 3, 0, 86, "$35,000", "35,000"},
    {"line 4 names an item that is not there",
     [](TAnswer& s) {
         enter(s, {1, false, 0, "1", "Jane Doe; daughter; cash", "3/1/2019", "20,000"});
         s.SetText(3, 0, 81, "1, 7");
         s.SetText(3, 0, 82, "20,000");
     },
     Severity::Error, "deduction-item-missing", 3, 0, 81, "item 7", std::nullopt},
    {"line 4 above its items",
     [](TAnswer& s) {
         enter(s, {1, false, 0, "1", "Mary Doe; wife, not a U.S. citizen; cash", "3/1/2019", "20,000"});
         s.SetText(3, 0, 81, "1");
         s.SetText(3, 0, 82, "30,000");
         s.SetText(3, 0, 83, "15,000");
     },
     Severity::Warning, "line-4-over-items", 3, 0, 82, "$20,000", std::nullopt},
    {"column C over column B on Schedule D, Part 1",
     [](TAnswer& s) {
         directSkip(s);
         s.SetText(4, 0, 2, "45,000");
     },
     Severity::Error, "nontaxable-over-value", 4, 0, 2, "$40,000", std::nullopt},
    {"a grandchild's exclusion on the donor's and the spouse's rows",
     [](TAnswer& s) {
         consent(s);
         enter(s, {2, false, 0, "1", kGrandson, "5/1/2019", "40,000", true});
         enter(s, {2, true, 0, "2", kGrandson, "5/1/2019", "40,000", true});
         s.SetText(4, 0, 2, "15,000");
         s.SetText(4, 0, 26, "15,000");
     },
     Severity::Warning, "nontaxable-over-exclusion", 4, 0, 26, "$15,000 is left", "0"},
    {"the earliest gift takes the exclusion",
     [](TAnswer& s) {
         consent(s);
         enter(s, {2, false, 0, "1", kGrandson, "9/1/2019", "40,000", true});
         enter(s, {2, true, 0, "2", kGrandson, "5/1/2019", "40,000", true});
         s.SetText(4, 0, 2, "15,000");
         s.SetText(4, 0, 26, "15,000");
     },
     Severity::Warning, "nontaxable-over-exclusion", 4, 0, 2, "this row takes $0", "0"},
    {"GST exemption above the net transfer",
     [](TAnswer& s) {
         directSkip(s);
         s.SetText(5, 0, 60, "30,000");
     },
     Severity::Error, "exemption-over-transfer", 5, 0, 60, "void", "25,000"},
    {"GST exemption above what is available",
     [](TAnswer& s) {
         directSkip(s);
         s.SetText(5, 0, 51, "11,390,000");
         s.SetText(5, 0, 60, "25,000");
     },
     Severity::Error, "exemption-over-available", 5, 0, 143, "$10,000", std::nullopt},
    {"a direct skip with part of its exemption",
     [](TAnswer& s) {
         directSkip(s);
         s.SetText(5, 0, 60, "1,250");
     },
     Severity::Warning, "exemption-not-allocated", 5, 0, 60, "2632(b) election out", "25,000"},
    {"a direct skip allocated no more than what is left",
     [](TAnswer& s) {
         directSkip(s);
         s.SetText(5, 0, 51, "11,390,000");
     },
     Severity::Warning, "exemption-not-allocated", 5, 0, 60, "allocate $10,000", "10,000"},
    {"a grandchild in Part 1",
     [](TAnswer& s) { enter(s, {1, false, 0, "1", kGrandson, "3/1/2019", "20,000"}); }, Severity::Warning,
     "skip-in-part-1", 2, 0, 4, "Part 2", std::nullopt},
    {"a daughter in Part 2",
     [](TAnswer& s) {
         enter(s, {2, false, 0, "1", "Jane Doe; daughter; cash", "3/1/2019", "20,000"});
         s.SetText(5, 0, 60, "20,000");
     },
     Severity::Warning, "non-skip-in-part-2", 2, 0, 76, "Part 1", std::nullopt},
    {"a third-party gift not split",
     [](TAnswer& s) {
         consent(s);
         enter(s, {1, false, 0, "1", "Jane Doe; daughter; cash", "3/1/2019", "20,000", true});
         enter(s, {1, false, 1, "2", "Bob Roe; friend; cash", "4/1/2019", "20,000"});
         enter(s, {1, false, 2, "3", "Mary Doe; wife, not a U.S. citizen; cash", "4/1/2019", "20,000"});
     },
     Severity::Warning, "split-not-all", 2, 0, 32, "Part 1: item 2.", std::nullopt},
    {"a gift to the spouse marked as split",
     [](TAnswer& s) {
         consent(s);
         enter(s, {1, false, 0, "1", "Jane Doe; daughter; cash", "3/1/2019", "20,000", true});
         enter(s, {1, false, 1, "2", "Mary Doe, 1 Main St.; cash", "4/1/2019", "20,000", true});
     },
     Severity::Error, "split-gift-to-spouse", 2, 0, 32, "cannot be split", ""},
    {"a gift made by the spouse without its split mark",
     [](TAnswer& s) {
         consent(s);
         enter(s, {1, false, 0, "1", "Jane Doe; daughter; cash", "3/1/2019", "20,000", true});
         enter(s, {1, true, 0, "2", "Jane Doe; daughter; cash", "3/1/2019", "20,000"});
     },
     Severity::Error, "spouse-gift-not-split", 2, 0, 66, "full", "X"},
    {"consent without its date",
     [](TAnswer& s) {
         consent(s);
         s.SetText(1, 0, 26, "");
         enter(s, {1, false, 0, "1", "Jane Doe; daughter; cash", "3/1/2019", "20,000", true});
     },
     Severity::Warning, "consent-date-missing", 1, 0, 26, "line 18", std::nullopt},
    {"the spouse must file but line 17 is No",
     [](TAnswer& s) {
         consent(s);
         s.SetText(1, 0, 47, "");
         s.SetText(1, 0, 48, "X");
         enter(s, {1, false, 0, "1", "Jane Doe; daughter; cash", "3/1/2019", "40,000", true});
     },
     Severity::Warning, "spouse-must-file", 1, 0, 48, "$30,000", std::nullopt},
    {"a continuation page with another donor's name",
     [](TAnswer& s) {
         enter(s, {1, false, 0, "1", "Jane Doe; daughter; cash", "3/1/2019", "10,000"});
         s.SetText(6, 0, 2, "2");
         s.SetText(6, 0, 3, "Bob Roe; friend; cash");
         s.SetText(6, 0, 5, "4/1/2019");
         s.SetText(6, 0, 6, "5,000");
         s.SetText(6, 0, 282, "Margaret A. Whitfield");
     },
     Severity::Warning, "continuation-donor-differs", 6, 0, 282, "Margaret A. Whitfield", ""},
    {"a continuation page with another SSN",
     [](TAnswer& s) {
         enter(s, {1, false, 0, "1", "Jane Doe; daughter; cash", "3/1/2019", "10,000"});
         s.SetText(6, 0, 2, "2");
         s.SetText(6, 0, 3, "Bob Roe; friend; cash");
         s.SetText(6, 0, 5, "4/1/2019");
         s.SetText(6, 0, 6, "5,000");
         s.SetText(6, 0, 282, "DOE,  John A.");  // page 1's name, written otherwise
         s.SetText(6, 0, 283, "123-45-6780");
     },
     Severity::Warning, "continuation-donor-differs", 6, 0, 283, "123-45-6780", ""},
    {"a trust with no withdrawal powers claims an exclusion",
     [](TAnswer& s) {
         enter(s, {3, false, 0, "1", "Doe Family Trust; for grandchildren, no withdrawal powers; cash",
                   "3/1/2019", "40,000"});
         s.SetText(5, 0, 54, "40,000");
     },
     Severity::Warning, "donee-worksheet-start", 3, 0, 79, "the worksheet $0", "Tessel donees 1", false, true},
    {"a trust whose beneficiaries cannot withdraw",
     [](TAnswer& s) {
         enter(s, {1, false, 0, "1", "Jane Doe; daughter; cash", "3/1/2019", "20,000"});
         enter(s, {1, false, 1, "2", "Doe Trust for Jane; beneficiaries can't withdraw; bonds", "4/1/2019",
                   "20,000"});
     },
     Severity::Warning, "donee-worksheet-start", 3, 0, 79, "the worksheet $15,000", "Tessel donees 1", false, true},
    {"a direct skip's column C empty",
     [](TAnswer& s) { enter(s, {2, false, 0, "1", kGrandson, "5/1/2019", "40,000"}); }, Severity::Warning,
     "nontaxable-under-exclusion", 4, 0, 2, "$15,000 of this gift is covered", "15,000", false, true},
    {"a direct skip after a Part 1 gift to the same grandchild",
     [](TAnswer& s) {
         enter(s, {1, false, 0, "1", kGrandsonPart1, "3/1/2019", "10,000"});
         enter(s, {2, false, 0, "1", kGrandson, "5/1/2019", "40,000"});
     },
     Severity::Warning, "nontaxable-under-exclusion", 4, 0, 2, "$5,000 of this gift is covered", "5,000", false, true},
    {"a direct skip before a Part 1 gift to the same grandchild",
     [](TAnswer& s) {
         enter(s, {1, false, 0, "1", kGrandsonPart1, "9/1/2019", "10,000"});
         enter(s, {2, false, 0, "1", kGrandson, "5/1/2019", "40,000"});
         s.SetText(4, 0, 2, "5,000");
     },
     Severity::Warning, "nontaxable-under-exclusion", 4, 0, 2, "$15,000 of this gift is covered", "15,000", false, true},
    {"a direct skip given exemption for the part its exclusion covers",
     [](TAnswer& s) {
         enter(s, {2, false, 0, "1", kGrandson, "5/1/2019", "40,000"});
         s.SetText(5, 0, 60, "40,000");
     },
     Severity::Warning, "nontaxable-under-exclusion", 4, 0, 2, "$15,000 of this gift is covered", "15,000", false,
     true},
    {"the exclusion taken on the later of two skips",
     [](TAnswer& s) {
         consent(s);
         enter(s, {2, false, 0, "1", kGrandson, "5/1/2019", "40,000", true});
         enter(s, {2, true, 0, "2", kGrandson, "9/1/2019", "40,000", true});
         s.SetText(4, 0, 26, "15,000");
     },
     Severity::Warning, "nontaxable-under-exclusion", 4, 0, 2, "$15,000 of this gift is covered", "15,000", false, true},
    {"a direct skip to a trust without the 2642(c)(2) terms",
     [](TAnswer& s) {
         enter(s, {2, false, 0, "1", "Tim Doe Trust; for grandson Tim, Crummey power: Tim Doe, 15,000; cash", "5/1/2019",
                   "40,000"});
         s.SetText(4, 0, 2, "15,000");
     },
     Severity::Warning, "nontaxable-over-exclusion", 4, 0, 2, "2642(c)(2)", "0", false, true},
    {"a direct skip to a trust under section 2642(c)(2)",
     [](TAnswer& s) {
         enter(s, {2, false, 0, "1", "Tim Doe Trust; for grandson Tim alone, 2642(c)(2) terms, Crummey power: Tim Doe, 15,000; cash",
                   "5/1/2019", "40,000"});
     },
     Severity::Warning, "nontaxable-under-exclusion", 4, 0, 2, "$15,000", "15,000", false, true},
    {"no exemption fix while column C is still to be entered",
     [](TAnswer& s) { enter(s, {2, false, 0, "1", kGrandson, "5/1/2019", "40,000"}); }, Severity::Warning,
     "exemption-not-allocated", 5, 0, 60, "once column C of Schedule D, Part 1 is $15,000", std::nullopt, false, true},
    {"a trust without the 2632(c) box and no automatic allocation",
     [](TAnswer& s) {
         enter(s, {3, false, 0, "1", "Doe Dynasty Trust; for descendants, Crummey power: Ann Doe, 15,000; cash", "3/1/2019",
                   "100,000"});
     },
     Severity::Warning, "automatic-allocation-missing", 5, 0, 54, "\"Doe Dynasty Trust\"", "100,000", false, true},
    {"the automatic allocation within the exemption left",
     [](TAnswer& s) {
         enter(s, {3, false, 0, "1", "Doe Dynasty Trust; for descendants, Crummey power: Ann Doe, 15,000; cash", "3/1/2019",
                   "100,000"});
         s.SetText(5, 0, 51, "11,350,000");
         s.SetText(5, 0, 55, "10,000");
     },
     Severity::Warning, "automatic-allocation-missing", 5, 0, 54, "the exemption left", "40,000", false, true},
    {"Schedule B rows empty beside the worksheet's credit",
     [](TAnswer& s) {
         priorPeriods(s);
     },
     Severity::Warning, "schedule-b-credit-rows", 3, 0, 4, "gives $196,400 for this period", "196,400", false, true},
    // A credit that comes out negative is never copied: the worksheet's row
    // (here its credit used before, overridden) is the preparer's to mend.
    {"Schedule B rows beside a worksheet credit that comes out negative",
     [](TAnswer& s) {
         priorPeriods(s);
         s.SetText(19, 0, 302, "5,000,000");
         s.SetOvRide(19, 0, 302, true);
     },
     Severity::Warning, "schedule-b-credit-rows", 3, 0, 4, "which is negative, and a credit never is", std::nullopt},
    // The GST exemption left rests on the exemption used before, typed as a
    // date: the allocation is asked for, and not made.
    {"a direct skip without exemption while the exemption used before reads otherwise than it looks",
     [](TAnswer& s) {
         directSkip(s);
         s.SetText(5, 0, 51, "1-15-19");
     },
     Severity::Warning, "exemption-not-allocated", 5, 0, 60, "\"1-15-19\", which the computation reads as -11519",
     std::nullopt},
    {"a date of gift typed with dashes", [](TAnswer& s) { enter(s, {1, false, 0, "1", "Jane Doe; daughter; cash", "1-15-19", "20,000"}); },
     Severity::Warning, "date-not-plain", 2, 0, 6, "reads it as 1/15/2019", "1/15/2019", false, true},
    {"a date of gift with a two-digit year", [](TAnswer& s) { enter(s, {1, false, 0, "1", "Jane Doe; daughter; cash", "1/15/19", "20,000"}); },
     Severity::Warning, "date-not-plain", 2, 0, 6, "1/15/2019", "1/15/2019", false, true},
    {"a date of gift year first", [](TAnswer& s) { enter(s, {1, false, 0, "1", "Jane Doe; daughter; cash", "2019-01-15", "20,000"}); },
     Severity::Warning, "date-not-plain", 2, 0, 6, "1/15/2019", "1/15/2019", false, true},
    {"a date of gift in words", [](TAnswer& s) { enter(s, {1, false, 0, "1", "Jane Doe; daughter; cash", "Jan 15, 2019", "20,000"}); },
     Severity::Warning, "date-not-plain", 2, 0, 6, "1/15/2019", "1/15/2019", false, true},
    {"the date of consent in words",
     [](TAnswer& s) {
         consent(s);
         s.SetText(1, 0, 26, "April 1, 2020");
         enter(s, {1, false, 0, "1", "Jane Doe; daughter; cash", "3/1/2019", "20,000", true});
     },
     Severity::Warning, "date-not-plain", 1, 0, 26, "4/1/2020", "4/1/2020", false, true},
    {"a Schedule C date of death with a two-digit year",
     [](TAnswer& s) {
         s.SetText(1, 0, 49, "X");  // line 19 Yes: a DSUE amount applied
         s.SetText(1, 0, 50, "");
         s.SetText(4, 0, 50, "Harold Doe");
         s.SetText(4, 0, 51, "3-14-15");
         s.SetText(4, 0, 52, "X");
         s.SetText(4, 0, 48, "1,000,000");
     },
     Severity::Warning, "date-not-plain", 4, 0, 51, "3/14/2015", "3/14/2015", false, true},
    {"one name at two addresses",
     [](TAnswer& s) {
         enter(s, {1, false, 0, "1", "John Smith, 1 Main St.; son; cash", "3/1/2019", "20,000"});
         enter(s, {1, false, 1, "2", "John Smith, 9 Oak Ave.; son; cash", "4/1/2019", "20,000"});
         enter(s, {1, false, 2, "3", "john smith, 12 Pine Rd.; son; cash", "4/1/2019", "20,000"});
     },
     Severity::Warning, "same-donee-twice", 2, 0, 11, "9 Oak Ave.", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Faults, GiftRuleFinds, ::testing::ValuesIn(kFaults));

TEST(GiftRules, OneNameAtManyAddressesIsOneFinding) {
    TAnswer s;
    donor(s);
    enter(s, {1, false, 0, "1", "John Smith, 1 Main St.; son; cash", "3/1/2019", "20,000"});
    enter(s, {1, false, 1, "2", "John Smith, 9 Oak Ave.; son; cash", "4/1/2019", "20,000"});
    enter(s, {1, false, 2, "3", "john smith, 12 Pine Rd.; son; cash", "4/1/2019", "20,000"});
    const auto findings = review(s);
    EXPECT_EQ(std::count_if(findings.begin(), findings.end(),
                            [](const Finding& f) { return f.id == "same-donee-twice"; }),
              1)
        << describe(findings);
}

// The persons are the donee worksheet's: two texts of one name that the
// preparer joined there are one person, counted once on line 10, and no
// longer told as the same name counted twice; until they are joined they are.
TEST(GiftRules, TextsJoinedOnTheDoneeWorksheetAreOnePerson) {
    TAnswer s;
    donor(s);
    enter(s, {1, false, 0, "1", "John Smith, 1 Main St.; son; cash", "3/1/2019", "20,000"});
    enter(s, {1, false, 1, "2", "John Smith, 9 Oak Ave.; son; cash", "4/1/2019", "20,000"});
    StartDoneeWorksheet(s);
    const auto told = [](const std::vector<Finding>& findings) {
        return std::any_of(findings.begin(), findings.end(),
                           [](const Finding& f) { return f.id == "same-donee-twice"; });
    };
    EXPECT_TRUE(told(review(s)));
    ASSERT_TRUE(JoinDonees(s, PersonKey("John Smith, 1 Main St."), PersonKey("John Smith, 9 Oak Ave.")));
    const auto joined = review(s);
    EXPECT_FALSE(told(joined)) << describe(joined);
    EXPECT_EQ(s.Text(1, 0, lines::Page1::TotalDonees.line), "1");
}

TEST(GiftRules, PersonKeysAndNames) {
    struct KeyCase {
        const char* donee;
        const char* key;
        const char* name;
    };
    const KeyCase cases[] = {
        {"Emily R. Whitfield, 88 Oak St., Evanston, IL 60201; daughter; cash",
         "emily r. whitfield, 88 oak st., evanston, il 60201", "emily r. whitfield"},
        {"  EMILY R.   Whitfield, 88 Oak St.,  Evanston, IL 60201 ; stepdaughter; cash",
         "emily r. whitfield, 88 oak st., evanston, il 60201", "emily r. whitfield"},
        {"John Smith, Jr., 1 Main St.|son", "john smith, jr., 1 main st.", "john smith, jr"},
        {"John Smith, Sr., 1 Main St.\nfather", "john smith, sr., 1 main st.", "john smith, sr"},
        {"Henry Ford III, 5 Lake Dr.", "henry ford iii, 5 lake dr.", "henry ford iii"},
        {"Henry Ford, III, 5 Lake Dr.", "henry ford, iii, 5 lake dr.", "henry ford, iii"},
        {"City Library", "city library", "city library"},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(PersonKey(c.donee), c.key) << c.donee;
        EXPECT_EQ(PersonName(PersonKey(c.donee)), c.name) << c.donee;
    }
}

// ----- Correct returns ---------------------------------------------------------

struct CorrectCase {
    const char* name;
    std::function<void(TAnswer&)> fill;
};

void PrintTo(const CorrectCase& c, std::ostream* os) {
    *os << c.name;
}

class GiftRulesAccept : public ::testing::TestWithParam<CorrectCase> {};

TEST_P(GiftRulesAccept, NoWarning) {
    TAnswer s;
    donor(s);
    // Correct as filed on time: a late return cannot make some of these elections.
    test::ReturnBuilder().filed("4/10/2020")(s);
    GetParam().fill(s);
    const auto findings = review(s);
    std::vector<Finding> serious;
    std::copy_if(findings.begin(), findings.end(), std::back_inserter(serious),
                 [](const Finding& f) { return f.severity != Severity::Note; });
    EXPECT_TRUE(serious.empty()) << describe(serious);
    // Nothing to fix either.
    test::ReportRecorder quiet;
    EXPECT_TRUE(FixReturn(s).applied.empty());
}

const CorrectCase kCorrect[] = {
    {"split gifts to the same persons",
     [](TAnswer& s) {
         consent(s);
         enter(s, {1, false, 0, "1", "Jane Doe, 1 Elm St.; daughter; cash", "3/1/2019", "40,000", true});
         enter(s, {1, false, 1, "2", "Bob Roe; godson; cash", "3/1/2019", "10,000", true});
         enter(s, {1, true, 0, "3", "Jane Doe, 1 Elm St.; stepdaughter; cash", "3/1/2019", "40,000", true});
         enter(s, {2, false, 0, "1", kGrandson, "5/1/2019", "40,000", true});
         enter(s, {2, true, 0, "2", kGrandson, "5/1/2019", "40,000", true});
         s.SetText(1, 0, 10, "3");
         s.SetOvRide(1, 0, 10, true);
         // Jane and Tim one exclusion each, Bob his 5,000.
         s.SetText(3, 0, 79, "35,000");
         s.SetOvRide(3, 0, 79, true);
         s.SetText(4, 0, 2, "15,000");
         s.SetText(5, 0, 60, "5,000");
         s.SetText(5, 0, 102, "20,000");
     }},
    {"a spouse who is not a U.S. citizen",
     [](TAnswer& s) {
         enter(s, {1, false, 0, "1", "Mary Doe; wife, not a U.S. citizen; cash", "3/1/2019", "100,000"});
         s.SetText(3, 0, 79, "100,000");
         s.SetOvRide(3, 0, 79, true);
     }},
    {"a trust with withdrawal powers, elected out of the automatic allocation",
     [](TAnswer& s) {
         enter(s, {3, false, 0, "1", "Doe Family Trust, EIN 12-3456789; withdrawal power: Ann Doe, 15,000; cash",
                   "3/1/2019", "30,000"});
         s.SetText(2, 0, 159, "X");  // the 2632(c) box: a trust for children only, no GST trust
         WriteAttachments(s, {{AttachmentKind::Trust, "Doe Family Trust", {{3, false, "1"}},
                               "Terms: each child may withdraw his share for 30 days after each gift."},
                              {AttachmentKind::Election2632c, "Election out of the automatic allocation",
                               {{3, false, "1"}},
                               "The donor elects under section 2632(c)(5)(A)(i) not to have the automatic "
                               "allocation apply to her transfers to the Doe Family Trust."}});
     }},
    {"a marriage during the year",
     [](TAnswer& s) {
         consent(s);
         s.SetText(1, 0, 20, "");
         s.SetText(1, 0, 21, "X");
         s.SetText(1, 0, 22, "X");
         s.SetText(1, 0, 25, "6/1/2019");
         enter(s, {1, false, 0, "1", "Jane Doe; daughter; cash", "3/1/2019", "20,000"});
         enter(s, {1, false, 1, "2", "Bob Roe; friend; cash", "7/1/2019", "20,000", true});
         s.SetText(3, 0, 79, "25,000");  // Jane 15,000, Bob his half of 10,000
         s.SetOvRide(3, 0, 79, true);
     }},
    {"Jr. and Sr. at one address",
     [](TAnswer& s) {
         enter(s, {1, false, 0, "1", "John Smith, Jr., 1 Main St.; son; cash", "3/1/2019", "20,000"});
         enter(s, {1, false, 1, "2", "John Smith, Sr., 1 Main St.; father; cash", "3/1/2019", "20,000"});
     }},
    {"a same-day skip's exclusion on the spouse's row",
     [](TAnswer& s) {
         consent(s);
         enter(s, {2, false, 0, "1", kGrandson, "5/1/2019", "40,000", true});
         enter(s, {2, true, 0, "2", kGrandson, "5/1/2019", "40,000", true});
         s.SetText(4, 0, 26, "15,000");
         s.SetText(5, 0, 60, "20,000");
         s.SetText(5, 0, 102, "5,000");
     }},
    {"a Crummey trust with its automatic allocation",
     [](TAnswer& s) {
         enter(s, {3, false, 0, "1", "Doe Dynasty Trust, EIN 12-3456781; for descendants, Crummey power: Ann Doe, 15,000; cash",
                   "3/1/2019", "100,000"});
         s.SetText(5, 0, 54, "100,000");
         WriteAttachments(s, {{AttachmentKind::Trust, "Doe Dynasty Trust", {{3, false, "1"}},
                               "Terms: for the donor's descendants; each may withdraw his share of a gift for 30 "
                               "days after it is made."}});
     }},
    {"a QTIP trust for the spouse, its exclusion on line 5",
     [](TAnswer& s) {
         enter(s, {1, false, 0, "1", "Doe Marital Trust (QTIP), EIN 12-3456782, for Mary Doe; securities",
                   "4/1/2019", "100,000"});
         s.SetText(2, 0, 5, "80,000");  // the donor's basis (column D)
         WriteAttachments(s, {{AttachmentKind::Trust, "Doe Marital Trust", {{1, false, "1"}},
                               "Terms: all income to Mary Doe for life, at least annually; no one may appoint "
                               "principal to anyone else during her life."}});
         s.SetText(3, 0, 81, "1");
         s.SetText(3, 0, 82, "100,000");
         s.SetText(3, 0, 83, "15,000");
     }},
    {"a second direct skip to a grandchild takes what is left of the exclusion",
     [](TAnswer& s) {
         enter(s, {2, false, 0, "1", kGrandson, "3/1/2019", "10,000"});
         enter(s, {2, false, 1, "2", kGrandson, "5/1/2019", "40,000"});
         s.SetText(4, 0, 2, "10,000");
         s.SetText(4, 0, 6, "5,000");
         s.SetText(5, 0, 67, "35,000");
     }},
    {"a date of gift that names no day", [](TAnswer& s) {
         enter(s, {1, false, 0, "1", "Jane Doe; daughter; cash", "Various", "20,000"}); }},
    {"a charitable gift split, line 7 net of its exclusion",
     [](TAnswer& s) {
         consent(s);
         enter(s, {1, false, 0, "1", "City Library Foundation; none; cash", "6/1/2019", "50,000", true});
         s.SetText(3, 0, 85, "1");
         s.SetText(3, 0, 86, "10,000");
     }},
};

INSTANTIATE_TEST_SUITE_P(Correct, GiftRulesAccept, ::testing::ValuesIn(kCorrect));

// ----- A preparer's return, end to end ----------------------------------------

std::vector<Finding> serious(const std::vector<Finding>& findings) {
    std::vector<Finding> out;
    std::copy_if(findings.begin(), findings.end(), std::back_inserter(out),
                 [](const Finding& f) { return f.severity != Severity::Note; });
    return out;
}


// Accepting every fix gives the return a preparer would sign, with the
// figures computed by hand: line 2 has one exclusion for each of the five
// persons, none for the trust without a present interest (5 x 15,000); line 1
// of page 1 is 370,000 of gifts less 75,000 of exclusions less the food
// bank's 5,000 above its exclusion; each grandchild's half is within the
// exclusion, so it is all nontaxable and there is no GST tax; and the
// trust's half takes the automatic allocation.
TEST(GiftRules, ThePreparersReturnFixedIsTheHandComputedReturn) {
    TAnswer s;
    test::FillPreparerReturn(s);
    test::ReportRecorder quiet;
    SettleReturn(s);
    const auto applied = FixReturn(s).applied;
    ASSERT_FALSE(applied.empty());
    // Line 2 is the donee worksheet's, computed once its facts are confirmed.
    EXPECT_TRUE(DoneeWorksheetStarted(s));
    EXPECT_EQ(s.Text(3, 0, 79), "75,000");
    EXPECT_FALSE(s.OvRide(3, 0, 79));
    EXPECT_EQ(s.Text(3, 0, 86), "5,000");
    EXPECT_EQ(s.Text(1, 0, 27), "290,000");
    EXPECT_EQ(s.Text(4, 0, 2), "15,000");
    EXPECT_EQ(s.Text(4, 0, 6), "15,000");
    EXPECT_EQ(s.Text(5, 0, 144), "0");
    EXPECT_EQ(s.Text(1, 0, 42), "0");
    // No exemption spent on the skips: their net transfers are nil.
    EXPECT_EQ(s.Text(5, 0, 60), "");
    EXPECT_EQ(s.Text(5, 0, 67), "");
    EXPECT_EQ(s.Text(5, 0, 54), "250,000");
    const auto left = ReviewReturn(s);
    EXPECT_TRUE(serious(left).empty()) << describe(serious(left));
    // The column C fixes came before any exemption fix could be offered.
    for (const AppliedFix& a : applied) EXPECT_NE(a.finding.id, "exemption-not-allocated");
    EXPECT_TRUE(FixReturn(s).applied.empty());
}

TEST(GiftRules, ThePreparersReturnCorrectedByHandIsClean) {
    TAnswer s;
    test::FillPreparerReturn(s);
    test::CorrectPreparerReturnByHand(s);
    const auto findings = review(s);
    EXPECT_TRUE(serious(findings).empty()) << describe(serious(findings));
    EXPECT_EQ(s.Text(1, 0, 27), "290,000");
    test::ReportRecorder quiet;
    EXPECT_TRUE(FixReturn(s).applied.empty());
}

// ----- A return that uses the donee worksheet -----------------------------------

// What a preparer does who accepts the worksheet's proposals.
void confirmProposals(TAnswer& s) {
    test::ReportRecorder quiet;
    ASSERT_TRUE(FixReturn(s, {"donee-fact-unconfirmed"}).settled());
}

// Until its facts are confirmed the worksheet gives its most cautious
// figures (a direct skip with no exclusion, so all of it a transfer): a fix
// resting on them would allocate exemption the return does not need.
TEST(GiftRules, NoFigureFixRestsOnAnUnconfirmedFactOfTheDoneeWorksheet) {
    TAnswer s;
    donor(s);
    enter(s, {2, false, 0, "1", kGrandson, "5/1/2019", "40,000"});
    StartDoneeWorksheet(s);
    const auto before = review(s);
    const auto exemption = std::find_if(before.begin(), before.end(),
                                        [](const Finding& f) { return f.id == "exemption-not-allocated"; });
    ASSERT_NE(exemption, before.end()) << describe(before);
    EXPECT_FALSE(exemption->fix) << exemption->fix->value;
    EXPECT_NE(exemption->text.find("facts of the donee worksheet that are not confirmed yet"), std::string::npos)
        << exemption->text;

    confirmProposals(s);
    const auto after = review(s);
    const auto confirmed = std::find_if(after.begin(), after.end(),
                                        [](const Finding& f) { return f.id == "exemption-not-allocated"; });
    ASSERT_NE(confirmed, after.end()) << describe(after);
    ASSERT_TRUE(confirmed->fix);
    EXPECT_EQ(confirmed->fix->value, "25,000");  // the 40,000 less the 15,000 its exclusion covers

    // Fix-all from the start gets there too, and a second run changes nothing.
    TAnswer fresh;
    donor(fresh);
    enter(fresh, {2, false, 0, "1", kGrandson, "5/1/2019", "40,000"});
    StartDoneeWorksheet(fresh);
    review(fresh);
    test::ReportRecorder quiet;
    ASSERT_TRUE(FixReturn(fresh).settled());
    EXPECT_EQ(fresh.Text(4, 0, 2), "15,000");
    EXPECT_EQ(fresh.Text(5, 0, 60), "25,000");
    EXPECT_TRUE(FixReturn(fresh).applied.empty());
}

// Lines 5 and 7 of Part 4 and an overridden column C, checked against what
// the worksheet's persons take of each gift: the spouse's earlier gift this
// year uses 10,000 of the exclusion, so the gift on line 4 takes 5,000.
TEST(GiftRules, DeductionsAndColumnCAreCheckedAgainstTheDoneeWorksheet) {
    struct Case {
        const char* name;
        std::function<void(TAnswer&)> enter;
        const char* id;
        LineAddress at;
        const char* fixed;
    };
    const Case cases[] = {
        {"line 5, the exclusion the spouse's gift on line 4 takes",
         [](TAnswer& s) {
             consent(s);
             enter(s, {1, false, 0, "1", "Mary Doe, 1 Elm St.; wife, U.S. citizen; painting", "2/1/2019", "10,000"});
             enter(s, {1, false, 1, "2", "Mary Doe, 1 Elm St.; wife, U.S. citizen; cash", "3/1/2019", "50,000"});
             s.SetText(3, 0, lines::Page3::Part4Line4Items.line, "2");
             s.SetText(3, 0, lines::Page3::Part4Line4.line, "50,000");
             s.SetText(3, 0, lines::Page3::Part4Line5.line, "15,000");
         },
         "line-5-exclusions", {3, 0, lines::Page3::Part4Line5.line}, "5,000"},
        {"column C of a direct skip overridden",
         [](TAnswer& s) {
             enter(s, {2, false, 0, "1", kGrandson, "5/1/2019", "40,000"});
             s.SetText(4, 0, 2, "5,000");
             s.SetOvRide(4, 0, 2, true);
         },
         "donee-override-differs", {4, 0, 2}, "15,000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TAnswer s;
        donor(s);
        c.enter(s);
        StartDoneeWorksheet(s);
        review(s);
        confirmProposals(s);
        const auto findings = review(s);
        const Finding* f = find(findings, c.id, c.at.page, c.at.copy, c.at.line);
        ASSERT_TRUE(f) << describe(findings);
        ASSERT_TRUE(f->fix) << f->text;
        EXPECT_EQ(f->fix->value, c.fixed);
        EXPECT_FALSE(f->fix->override);
        test::ReportRecorder quiet;
        FixReturn(s, {c.id});
        EXPECT_EQ(s.Text(c.at.page, c.at.copy, c.at.line), c.fixed);
        EXPECT_EQ(find(ReviewReturn(s), c.id, c.at.page, c.at.copy, c.at.line), nullptr);
    }
}

// ----- The review's figures are the calculation's ------------------------------------

// The returns these checks run over: the sample and random returns of the
// calculation's cross-check, each as `prepare` leaves it.
void overSampleAndRandomReturns(const std::function<void(TAnswer&)>& check) {
    {
        SCOPED_TRACE("the sample");
        TAnswer s;
        test::ReportRecorder quiet;
        ASSERT_TRUE(ReadClientFileAt(TESSEL_SAMPLE_FILE, s, "sample.rf9"));
        check(s);
    }
    constexpr unsigned kSeeds = 40;
    for (unsigned seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE("cross-check return, seed " + std::to_string(seed));
        TAnswer s;
        test::MakeCrossCheckReturn(seed).fill(s);
        check(s);
    }
}

// An overridden line of the donee worksheet (line 2, line 10, a direct
// skip's column C): the figure the review offers is the one the calculation
// writes there once the override is cancelled.
TEST(GiftRules, AnOverriddenWorksheetLineIsOfferedTheCalculationsFigure) {
    int offered = 0;
    overSampleAndRandomReturns([&](TAnswer& s) {
        StartDoneeWorksheet(s);
        review(s);
        confirmProposals(s);
        std::vector<LineAddress> guarded = {{1, 0, lines::Page1::TotalDonees.line},
                                            {3, 0, lines::Page3::Part4Line2.line}};
        for (const bool spouse : {false, true})
            for (const lines::TransferList& rows :
                 {lines::ScheduleDPart1Rows(spouse), lines::ScheduleDPart1ContinuationRows(spouse)})
                for (int k = 0; k < rows.items; ++k) guarded.push_back({rows.page, 0, rows.C(k)});
        for (const LineAddress& at : guarded) {
            s.SetText(at.page, at.copy, at.line, "7");
            s.SetOvRide(at.page, at.copy, at.line, true);
        }
        std::vector<std::pair<LineAddress, std::string>> figures;
        for (const Finding& f : review(s))
            if (f.id == "donee-override-differs" && f.fix)
                figures.push_back({{f.page, f.copy, f.line}, f.fix->value});
        for (const auto& [at, figure] : figures) s.SetOvRide(at.page, at.copy, at.line, false);
        review(s);
        for (const auto& [at, figure] : figures) {
            EXPECT_EQ(s.Text(at.page, at.copy, at.line), figure) << AddressText(at);
            ++offered;
        }
    });
    EXPECT_GT(offered, 0);
}

// A return that has not started the donee worksheet: the line 2 and line 10
// the review says the worksheet gives are what the return reads once the
// worksheet is started and its proposals confirmed.
TEST(GiftRules, TheWorksheetsFiguresBeforeItStartsAreTheCalculationsAfter) {
    int told = 0;
    overSampleAndRandomReturns([&](TAnswer& s) {
        if (DoneeWorksheetStarted(s)) ClearDoneeWorksheet(s);
        // The two lines as computed, not as a random return may override them.
        for (const lines::At at : {lines::Page3::Part4Line2, lines::Page1::TotalDonees})
            s.SetOvRide(at.page, 0, at.line, false);
        const auto findings = review(s);
        const auto start = std::find_if(findings.begin(), findings.end(),
                                        [](const Finding& f) { return f.id == "donee-worksheet-start"; });
        if (start == findings.end()) return;
        std::smatch line2, line10;
        const bool saysLine2 = std::regex_search(
            start->text, line2, std::regex("line 2 reads \\$[-0-9,]+, the worksheet \\$([-0-9,]+)"));
        const bool saysLine10 =
            std::regex_search(start->text, line10, std::regex("the worksheet ([0-9]+)\\)?[;.]"));
        ASSERT_TRUE(saysLine2 || saysLine10) << start->text;
        StartDoneeWorksheet(s);
        review(s);
        confirmProposals(s);
        review(s);
        if (saysLine2) {
            EXPECT_EQ(s.Text(3, 0, lines::Page3::Part4Line2.line), line2[1].str()) << start->text;
        }
        if (saysLine10) {
            EXPECT_EQ(s.Text(1, 0, lines::Page1::TotalDonees.line), line10[1].str()) << start->text;
        }
        ++told;
    });
    EXPECT_GT(told, 0);
}

// ----- The sample --------------------------------------------------------------

TAnswer& readSample(TAnswer& s) {
    test::ReportRecorder quiet;
    EXPECT_TRUE(ReadClientFileAt(TESSEL_SAMPLE_FILE, s, "sample.rf9"));
    SettleReturn(s);
    return s;
}

TEST(GiftRules, SampleHasNoWarningAndNothingToFix) {
    TAnswer s;
    readSample(s);
    EXPECT_TRUE(serious(ReviewReturn(s)).empty()) << describe(serious(ReviewReturn(s)));
    test::ReportRecorder quiet;
    EXPECT_TRUE(FixReturn(s).applied.empty());
}

TEST(GiftRules, SpouseReturnOfTheSampleLeavesOnlyTheSpousesHistory) {
    TAnswer s;
    readSample(s);
    test::ReportRecorder quiet;
    const auto spouse = MakeSpouseReturn(s);
    const auto left = serious(ReviewReturn(*spouse));
    // The attachments are the donor's: the spouse's return asks for its own.
    for (const Finding& f : left)
        EXPECT_TRUE(f.id == "question-unanswered" || review::IsDisclosureFinding(f.id)) << describe(left);
    // The sample uses the donee worksheet, and so does its spouse's return,
    // with what the preparer confirmed: line 10 counts persons and line 2
    // their exclusions, computed, not overridden.
    EXPECT_TRUE(DoneeWorksheetStarted(*spouse));
    EXPECT_EQ(MakeDoneeWorksheet(*spouse).unconfirmed(), 0);
    EXPECT_FALSE(spouse->OvRide(1, 0, 10));
    EXPECT_FALSE(spouse->OvRide(3, 0, 79));
    EXPECT_EQ(spouse->Text(1, 0, 26), s.Text(1, 0, 26));
    // No entry changes: the fixes only add the skeletons of its attachments.
    for (const AppliedFix& a : FixReturn(*spouse).applied) EXPECT_TRUE(a.finding.fix->attachment.has_value()) << a.finding.id;
}

// The faults of the issue made in a copy of the sample, each found with its
// figure.
TEST(GiftRules, FaultsInTheSampleAreFoundWithTheirFigures) {
    TAnswer s;
    readSample(s);
    // Line 10 and line 2 overridden with one per text, as a preparer counting
    // by hand might.
    s.SetText(1, 0, 10, "22");
    s.SetOvRide(1, 0, 10, true);
    s.SetText(3, 0, 79, "300,000");
    s.SetOvRide(3, 0, 79, true);
    s.SetText(2, 0, 33, "");    // item 3, the library, not split
    s.SetText(15, 0, 11, "1,250");
    const auto findings = review(s);
    const auto has = [&](const char* id, const char* figure) {
        return std::any_of(findings.begin(), findings.end(), [&](const Finding& f) {
            return f.id == id && f.text.find(figure) != std::string::npos;
        });
    };
    EXPECT_TRUE(has("donee-override-differs", "overridden as \"22\"; the donee worksheet gives 20"))
        << describe(findings);
    // The library's gift, no longer split, is another gift to the worksheet:
    // its present interest is to be confirmed again, and until then it takes
    // no exclusion and no fix rests on the figure.
    EXPECT_TRUE(has("donee-override-differs", "overridden as \"300,000\"; the donee worksheet gives 268,000"))
        << describe(findings);
    EXPECT_TRUE(has("donee-override-differs", "not confirmed yet")) << describe(findings);
    EXPECT_TRUE(has("donee-fact-unconfirmed", "item 3: present interest")) << describe(findings);
    EXPECT_TRUE(has("split-not-all", "item 3")) << describe(findings);
    EXPECT_TRUE(has("exemption-not-allocated", "allocate $2,500")) << describe(findings);

    // The fixes put the lines right; what has no fix (the unsplit gift) stays.
    test::ReportRecorder quiet;
    FixReturn(s);
    EXPECT_EQ(s.Text(1, 0, 10), "20");
    EXPECT_EQ(s.Text(15, 0, 11), "2,500");
    const auto after = ReviewReturn(s);
    const auto left = [&](const char* id) {
        return std::any_of(after.begin(), after.end(), [&](const Finding& f) { return f.id == id; });
    };
    EXPECT_FALSE(left("donee-override-differs")) << describe(after);
    EXPECT_FALSE(s.OvRide(1, 0, 10));
    EXPECT_EQ(s.Text(3, 0, 79), "283,000");
    EXPECT_FALSE(s.OvRide(3, 0, 79));
    EXPECT_FALSE(left("exemption-not-allocated")) << describe(after);
    EXPECT_TRUE(left("split-not-all")) << describe(after);
}

}  // namespace
}  // namespace tessel

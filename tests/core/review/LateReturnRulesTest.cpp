// The review of a late return: each election a late return cannot make, the
// allocation it makes at the filing date's values, the Notice of Allocation
// and the missing interest rates; every case filed on time and filed late.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ReturnBuilder.h"
#include "TestSupport.h"
#include "answers/Answers.h"
#include "answers/Attachments.h"
#include "answers/Lines.h"
#include "calc/LateReturn.h"
#include "calc/Settle.h"
#include "review/Review.h"

namespace tessel {
namespace {

using test::Donor;
using test::Part1;
using test::Part2;
using test::Part3;
using test::ReturnBuilder;
namespace L = lines::LateReturn;

// The two filing dates each rule case is reviewed under. Only the late one should raise the
// election findings. The late one is also the date the notice-of-allocation case expects in the
// finding's text, spelled out in words.
constexpr const char* kOnTime = "4/10/2020";
constexpr const char* kLate = "3/16/2026";

// Schedule A, column C (the election box) of the first item of page 2's list.
lines::At electionBox(int part) {
    // The box is addressed on the list's own page, at the first row's starting line a(0) shifted
    // by the column offset c, so it names one field that set() and Text() can both use.
    const lines::GiftList list = lines::Page2Gifts(part, false);
    return {list.page, list.a(0) + list.c};
}

// Each row pairs entries added to a complete return with the finding id those entries must raise
// once the return is late. Severity, fixed and says are checked only against the late run's first
// matching finding. whenOnTime is checked only against the timely run.
struct RuleCase {
    const char* name;
    // Applied through a ReturnBuilder on top of test::FillCompleteReturn, so it adds only the
    // entries its rule looks at.
    std::function<void(ReturnBuilder&)> fill;
    const char* id;
    Severity severity;
    bool whenOnTime;   // the finding is made on a timely return too
    bool fixed;        // it offers a fix
    const char* says;  // a piece of its text on the late return
};

// Two rows share late-election-out: the Part 2 box and the Part 3 box raise the same id and differ
// only in the text they cite. Only the notice-of-allocation row sets whenOnTime, so its finding
// must appear on a timely return too.
const RuleCase kRules[] = {
    {"a 2632(b) election out",
     [](ReturnBuilder& b) {
         // Checking column C on a Part 2 item is the 2632(b) election out; the finding must offer
         // a fix and cite 2632(b)(3).
         b.gift(Part2, Donor, "Tim Doe, 4 Elm St.; grandson; cash", 40000, "5/1/2019").set(electionBox(2), "X");
     },
     "late-election-out", Severity::Error, false, true, "2632(b)(3)"},
    {"a 2632(c) election",
     [](ReturnBuilder& b) {
         b.gift(Part3, Donor, "Doe Family Trust, EIN 12-3456789; for children; cash", 30000, "3/1/2019")
             .set(electionBox(3), "X");
     },
     "late-election-out", Severity::Error, false, true, "Part 2, line 5"},
    {"a QTIP trust deducted on Part 4, line 4",
     [](ReturnBuilder& b) {
         b.gift(Part1, Donor, "Doe Marital Trust (QTIP), EIN 12-3456782, for Mary Doe; securities", 100000,
                "4/1/2019")
             .set(lines::Page3::Part4Line4Items, "1")
             .set(lines::Page3::Part4Line4, "100,000");
     },
     "late-qtip-election", Severity::Error, false, false, "Schedule A, Part 1, item 1"},
    {"gift splitting",
     [](ReturnBuilder& b) {
         // Consent is filled before the gift is split, so the gift-splitting rule is the one that
         // speaks. Late, it gives only a Note, not an Error.
         b.consent("Mary Doe", "987-65-4321").gift(Part1, Donor, "Bob Roe; godson; cash", 40000, "3/1/2019").split();
     },
     "late-gift-splitting", Severity::Note, false, false, "2513(b)(2)"},
    {"an allocation on Schedule D, Part 2, line 6",
     [](ReturnBuilder& b) { b.set(lines::Page5::Part2Line6, "200,000"); },
     "notice-of-allocation-missing", Severity::Warning, true, true, "March 16, 2026"},
    {"an elective allocation to a direct skip in trust elected out",
     [](ReturnBuilder& b) {
         // A direct skip in trust with the election-out box checked, plus an amount in the first
         // row of Schedule D, Part 3, column C. This makes the allocation elective, and the
         // warning says it is valued as of filing.
         b.gift(Part2, Donor, "Doe Grandchildren's Trust, EIN 12-3456783; for grandchildren only; cash", 40000,
                "5/1/2019")
             .set(electionBox(2), "X")
             .set({lines::Page5::kPage, lines::ScheduleDPart3Rows(false).C(0)}, "40,000");
     },
     "late-allocation-valued-at-filing", Severity::Warning, false, false, "valued, on the date it is filed"},
    {"a balance due past the last quarter known",
     [](ReturnBuilder& b) { b.gift(Part1, Donor, "Jane Doe; daughter; cash", 12000000, "3/1/2019"); },
     "late-rate-missing", Severity::Warning, false, false, "Q2 2026"},
};

// Builds a fresh complete return per call, so the late and timely runs share nothing. It writes
// the filing and payment facts after the builder's entries and settles before reviewing, since the
// review reads settled values. The result keeps only the case's id, in the review's order.
std::vector<Finding> reviewed(const RuleCase& c, const char* filed, const char* paid = "") {
    TAnswer s;
    test::FillCompleteReturn(s);
    ReturnBuilder b;
    c.fill(b);
    b(s);
    WriteLateFacts(s, {filed, paid, false, {}});
    // Lives to the end of the function, so it covers both settling and reviewing.
    test::ReportRecorder quiet;
    SettleReturn(s);
    std::vector<Finding> out;
    // Findings are moved out of the temporary vector that ReviewReturn returns; any other ids are
    // dropped.
    for (Finding& f : ReviewReturn(s))
        if (f.id == c.id) out.push_back(std::move(f));
    return out;
}

TEST(LateReturnRules, EachRuleOnTimeAndLate) {
    for (const RuleCase& c : kRules) {
        SCOPED_TRACE(c.name);
        // Paid late too: the rates matter only for a balance paid after
        // the last quarter known.
        const std::vector<Finding> late = reviewed(c, kLate, "12/14/2026");
        // ASSERT rather than EXPECT: the checks below index late[0], so an empty result must end
        // this case before they run.
        ASSERT_FALSE(late.empty());
        EXPECT_EQ(late[0].severity, c.severity);
        EXPECT_EQ(late[0].fix.has_value(), c.fixed);
        EXPECT_NE(late[0].text.find(c.says), std::string::npos) << late[0].text;
        // The timely run passes no payment date. It must give no finding for the id, unless the
        // row says the rule also holds on time.
        EXPECT_EQ(reviewed(c, kOnTime).empty(), !c.whenOnTime);
    }
}

TEST(LateReturnRules, TheElectionOutIsClearedAndTheAutomaticAllocationFollows) {
    TAnswer s;
    test::FillCompleteReturn(s);
    ReturnBuilder()
        .gift(Part3, Donor, "Doe Dynasty Trust, EIN 12-3456781; for descendants, Crummey powers; cash", 100000,
              "3/1/2019")
        .set(electionBox(3), "X")
        .filed(kLate)(s);
    test::ReportRecorder quiet;
    SettleReturn(s);
    const std::vector<AppliedFix> applied = FixReturn(s, {"late-election-out", "automatic-allocation-missing"}).applied;
    ASSERT_EQ(applied.size(), 2u);
    EXPECT_EQ(applied[0].finding.id, "late-election-out");
    EXPECT_EQ(applied[1].finding.id, "automatic-allocation-missing");
    // Text(page, copy, line) reads copy 0, the only copy the builder wrote.
    EXPECT_EQ(s.Text(electionBox(3).page, 0, electionBox(3).line), "");
    EXPECT_EQ(s.Text(lines::Page5::kPage, 0, lines::Page5::Part2Line5.line), "100,000");
}

// The fix must add exactly one attachment, of the Notice of Allocation kind and stored under the
// key "allocation". Its text carries the filing date, the allocated 200,000 and bracketed
// placeholders for what the preparer must still supply. A second review must no longer raise the
// finding, so the attachment alone satisfies the rule.
TEST(LateReturnRules, TheNoticeOfAllocationFixAddsItsSkeletonValuedAtTheFilingDate) {
    TAnswer s;
    test::FillCompleteReturn(s);
    ReturnBuilder().set(lines::Page5::Part2Line6, "200,000").filed(kLate)(s);
    test::ReportRecorder quiet;
    SettleReturn(s);
    FixReturn(s, {"notice-of-allocation-missing"});
    const std::vector<Attachment> all = ReadAttachments(s);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].kind, AttachmentKind::NoticeOfAllocation);
    EXPECT_EQ(std::string(AttachmentKindKey(all[0].kind)), "allocation");
    for (const char* piece : {"[EIN]", "Year of the transfer", "March 16, 2026", "March 1, 2026", "$200,000",
                              "[inclusion ratio]"})
        EXPECT_NE(all[0].text.find(piece), std::string::npos) << piece;
    const auto findings = ReviewReturn(s);
    EXPECT_TRUE(std::none_of(findings.begin(), findings.end(),
                             [](const Finding& f) { return f.id == "notice-of-allocation-missing"; }));
}

// A rate entered in the late facts settles the warning for its own quarter only. ReviewOptions
// late.paid and late.filed override the return's own dates for a single review, and leave the
// stored facts as they are.
TEST(LateReturnRules, AnEnteredRateSettlesItsWarningAndTheCommandLineDatesStandOverTheReturns) {
    TAnswer s;
    test::FillCompleteReturn(s);
    ReturnBuilder().gift(Part1, Donor, "Jane Doe; daughter; cash", 12000000, "3/1/2019")(s);
    // The last member holds entered rates keyed by index. {{0, "7"}} fills index 0 only, which
    // leaves index 1 as the single rate still missing.
    WriteLateFacts(s, {kLate, "7/1/2026", false, {{0, "7"}}});
    test::ReportRecorder quiet;
    SettleReturn(s);
    // Filters one review's findings down to late-rate-missing, so each of the three reviews below
    // can be counted alike.
    auto rates = [](const std::vector<Finding>& all) {
        std::vector<Finding> out;
        std::copy_if(all.begin(), all.end(), std::back_inserter(out),
                     [](const Finding& f) { return f.id == "late-rate-missing"; });
        return out;
    };
    // Paid July 1, 2026: Q2 2026 has its rate, Q3 has none.
    std::vector<Finding> missing = rates(ReviewReturn(s));
    ASSERT_EQ(missing.size(), 1u);
    // The finding sits on the late-return page and copy, at the rate line for index 1, where the
    // missing rate would be entered.
    EXPECT_EQ(missing[0].page, L::kPage);
    EXPECT_EQ(missing[0].copy, L::kCopy);
    EXPECT_EQ(missing[0].line, L::RateLine(1));
    // Paid on time for this run: nothing to ask.
    ReviewOptions options;
    // A payment date before the late filing date means no interest period is left to rate.
    options.late.paid = MakeDay(2020, 7, 15);
    EXPECT_TRUE(rates(ReviewReturn(s, options)).empty());
    // Filed on time for this run: the elections' rules are silent as well.
    options.late.filed = MakeDay(2020, 7, 1);
    EXPECT_TRUE(rates(ReviewReturn(s, options)).empty());
}

}  // namespace
}  // namespace tessel

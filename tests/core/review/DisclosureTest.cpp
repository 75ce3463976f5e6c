// The disclosure rules: one return per rule, its finding, the skeleton its
// fix writes, the warning kept while a placeholder remains, and the finding
// gone once the preparer has filled it in.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ReturnBuilder.h"
#include "TestSupport.h"
#include "answers/Attachments.h"
#include "answers/Lines.h"
#include "calc/Settle.h"
#include "review/Disclosure.h"
#include "review/Review.h"

namespace tessel {
namespace {

using test::Donor;
using test::Part1;
using test::Part2;
using test::Part3;
using test::ReturnBuilder;

// Column D (basis) or C (elections) of item `row` of page 2's list.
lines::At column(int part, int row, char letter) {
    // The list is read for the given part with the second argument false; any letter other than
    // 'D' selects column C, so 'C' and any typo both land on the elections column.
    const lines::GiftList l = lines::Page2Gifts(part, false);
    return {l.page, l.a(row) + (letter == 'D' ? l.d : l.c)};
}

// The common starting return for every case: a donor with a name, number and address and nothing
// else. Each case adds only the gift or box its rule looks at, so any other disclosure finding
// shows up as a wrong count.
ReturnBuilder base() {
    ReturnBuilder b;
    b.donor("Ann", "Lee", "123-45-6789").address("1 Main St.", "Chicago, IL 60601").answeredNo();
    return b;
}

// The return is settled before it is reviewed, so the rules run on settled values. Only ids that
// begin with "disclosure-" are kept (rfind at 0 is a prefix test). Each kept finding is moved out
// of the temporary vector the review returns.
std::vector<Finding> disclosures(TAnswer& s) {
    test::ReportRecorder quiet;
    SettleReturn(s);
    std::vector<Finding> out;
    for (Finding& f : ReviewReturn(s))
        if (f.id.rfind("disclosure-", 0) == 0) out.push_back(std::move(f));
    return out;
}

// Each finding becomes one indented "id: text" line, so a failed count prints what was actually
// found. An empty list gives an empty string.
std::string describe(const std::vector<Finding>& findings) {
    std::string out;
    for (const Finding& f : findings) out += "  " + f.id + ": " + f.text + "\n";
    return out;
}

// What the preparer writes in place of each placeholder: the numbers the
// rules look for where they ask for one, else a plain answer.
std::string filled(std::string text) {
    // Placeholders whose replacement must be a number the rules accept are swapped first, before
    // the generic pass below can turn them into plain words.
    const std::pair<const char*, const char*> known[] = {
        {"[CUSIP number]", "037833100"},
        {"[entity\xE2\x80\x99s EIN]", "12-3456789"},
        {"[trust\xE2\x80\x99s EIN]", "36-1234567"},
    };
    // The search restarts from the front after each swap and replaces every occurrence. It ends
    // because none of the values contains its own placeholder.
    for (const auto& [placeholder, value] : known)
        for (size_t at; (at = text.find(placeholder)) != std::string::npos;)
            text.replace(at, std::string(placeholder).size(), value);
    // Every bracketed span left over becomes a plain answer, working left to right. For example,
    // "Terms of the trust: [terms]" becomes "Terms of the trust: as the appraisal states". A '['
    // without a later ']' stops the pass and leaves the rest as written.
    for (size_t open; (open = text.find('[')) != std::string::npos;) {
        const size_t close = text.find(']', open);
        if (close == std::string::npos) break;
        text.replace(open, close + 1 - open, "as the appraisal states");
    }
    return text;
}

// This is the default completion. It reads all the attachments, rewrites each text through filled,
// and writes the whole list back, so attachments without brackets come back unchanged.
void fillPlaceholders(TAnswer& s) {
    std::vector<Attachment> all = ReadAttachments(s);
    for (Attachment& a : all) a.text = filled(a.text);
    WriteAttachments(s, all);
}

// One parameter of the rule test. build makes the return, id is the single finding expected, and
// skeleton holds substrings the fix's attachment text must contain. complete is whatever makes the
// finding disappear.
struct RuleCase {
    const char* name;
    std::function<void(TAnswer&)> build;
    const char* id;
    std::vector<const char*> skeleton;  // what the fix's attachment says; empty: the rule has no fix
    bool placeholders;                  // the skeleton leaves placeholders for the preparer
    // What the preparer does after the fix (default: fills the placeholders).
    std::function<void(TAnswer&)> complete = fillPlaceholders;
};

// GoogleTest prints a parameter through this overload. Only the name is printed, so the case names
// also label the test output.
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}

// The fixture is parameterised over RuleCase and has no state of its own.
class DisclosureRule : public ::testing::TestWithParam<RuleCase> {};

// The sequence runs as follows. Exactly one warning is found. If the rule has a skeleton, its fix
// attaches text containing every expected phrase, it applies once, and re-review leaves only this
// rule's or the placeholder rule's fixless findings when placeholders remain, or nothing
// otherwise. Then completion must clear every disclosure finding.
TEST_P(DisclosureRule, FindsFixesKeepsThePlaceholderAndClears) {
    const RuleCase& c = GetParam();
    TAnswer s;
    c.build(s);
    std::vector<Finding> found = disclosures(s);
    ASSERT_EQ(found.size(), 1u) << describe(found);
    // This is a copy, not a reference, because found is reassigned after the fix and a reference
    // would then dangle.
    const Finding f = found[0];
    EXPECT_EQ(f.id, c.id);
    EXPECT_EQ(f.severity, Severity::Warning);

    if (!c.skeleton.empty()) {
        ASSERT_TRUE(f.fix && f.fix->attachment) << f.text;
        const Attachment& a = *f.fix->attachment;
        for (const char* words : c.skeleton) EXPECT_NE(a.text.find(words), std::string::npos) << words << "\n" << a.text;
        // The placeholder flag must agree with what the review helper detects in the skeleton
        // text, in both directions.
        EXPECT_EQ(review::HoldsPlaceholder(a.text), c.placeholders) << a.text;
        // ApplyFix returns false on a second call. A fix that kept adding its attachment would
        // fail here rather than only during fix-all.
        ASSERT_TRUE(ApplyFix(s, *f.fix));
        EXPECT_FALSE(ApplyFix(s, *f.fix)) << "the attachment is added once";
        found = disclosures(s);
        if (c.placeholders) {
            ASSERT_FALSE(found.empty()) << "the skeleton's placeholders keep the warning";
            for (const Finding& k : found) {
                EXPECT_TRUE(k.id == c.id || k.id == "disclosure-placeholder") << describe(found);
                // Once a skeleton is attached, the remaining findings must offer no further
                // attachment; otherwise fix-all could stack skeletons.
                EXPECT_FALSE(k.fix) << "no second skeleton: " << k.id;
            }
        } else {
            EXPECT_TRUE(found.empty()) << describe(found);
        }
    } else {
        EXPECT_FALSE(f.fix);
    }
    // This runs whether or not the rule had a fix. For the rules without one, it is the preparer's
    // manual correction.
    c.complete(s);
    found = disclosures(s);
    EXPECT_TRUE(found.empty()) << describe(found);
}

// A trust attachment for Part 3, not the spouse's list, item "1", already giving an EIN and terms.
// It lets the 2632(c) case reach exactly one finding, the election's, instead of also the trust
// disclosure.
const std::vector<Attachment> kTrustAttached = {
    {AttachmentKind::Trust, "Doe Family Trust", {{3, false, "1"}}, "Doe Family Trust, EIN 12-3456789. Terms: ..."}};

INSTANTIATE_TEST_SUITE_P(
    Rules, DisclosureRule,
    ::testing::Values(
        RuleCase{"property without basis",
                 [](TAnswer& s) {
                     // The shares description carries a CUSIP and the item has no basis, so only
                     // the basis rule fires. Completion writes the basis into column D of the
                     // first Part 1 item.
                     base().gift(Part1, Donor, "Jo Lee; son; 100 sh. Acme Corp., CUSIP 037833100", 10000, "3/1/2019")(s);
                 },
                 "disclosure-basis", {}, false,
                 [](TAnswer& s) { s.SetText(2, 0, column(1, 0, 'D').line, "4,000"); }},
        RuleCase{"shares without CUSIP",
                 [](TAnswer& s) {
                     // The basis is filled in, so only the CUSIP rule fires. The skeleton must
                     // restate the item, its value, the basis and the gift date.
                     base().gift(Part1, Donor, "Jo Lee; son; 500 shares of Acme Corp.", 10000, "3/1/2019")
                         .set(column(1, 0, 'D'), "2,000")(s);
                 },
                 "disclosure-cusip",
                 {"Gift: Schedule A, Part 1, item 1", "Value at date of gift: $10,000",
                  "Donor\xE2\x80\x99s adjusted basis: $2,000", "CUSIP number: [CUSIP number]", "3/1/2019"},
                 true},
        RuleCase{"an LLC interest without EIN or valuation",
                 [](TAnswer& s) {
                     // Both the entity's EIN and the valuation method are left as placeholders,
                     // and the filled version supplies a number for the EIN.
                     base().gift(Part1, Donor, "Jo Lee; son; 20% membership interest in Lee Holdings LLC", 50000,
                                 "3/1/2019")
                         .set(column(1, 0, 'D'), "30,000")(s);
                 },
                 "disclosure-entity", {"EIN [entity\xE2\x80\x99s EIN]", "Method of valuation: [valuation method]"},
                 true},
        RuleCase{"real property without appraisal",
                 [](TAnswer& s) {
                     // The basis is given, so only the real-property rule fires. The skeleton
                     // quotes the $200,000 value and opens a placeholder for the appraisal.
                     base().gift(Part1, Donor, "Jo Lee; son; 40 acres of farmland, Dane County, WI", 200000,
                                 "3/1/2019")
                         .set(column(1, 0, 'D'), "80,000")(s);
                 },
                 "disclosure-real-property", {"Qualified appraisal: [", "Value at date of gift: $200,000"}, true},
        RuleCase{"a trust without EIN or terms",
                 [](TAnswer& s) { base().gift(Part3, Donor, "Doe Family Trust; cash", 30000, "3/1/2019")(s); },
                 "disclosure-trust",
                 {"Gift: Schedule A, Part 3, item 1", "Trust\xE2\x80\x99s EIN: [trust\xE2\x80\x99s EIN]",
                  "Terms of the trust: ["},
                 true},
        RuleCase{"line A Yes without explanation",
                 [](TAnswer& s) {
                     // Line A is moved from No to Yes with no attachment explaining the discount.
                     base().set(lines::Page2::QuestionAYes, "X").set(lines::Page2::QuestionANo, "")(s);
                 },
                 "disclosure-discount", {"[discounts and reasons]"}, true},
        RuleCase{"line A No while a valuation takes a discount",
                 [](TAnswer& s) {
                     // The contradiction runs the other way here: a valuation attachment names a
                     // discount while line A says No. The rule has no fix, and completion both
                     // flips the line A boxes and adds a discount attachment for Part 1 item 1.
                     base().gift(Part1, Donor, "Jo Lee; son; a painting", 10000, "3/1/2019")
                         .set(column(1, 0, 'D'), "5,000")
                         .set(lines::Page2::QuestionANo, "X")(s);
                     WriteAttachments(s, {{AttachmentKind::Valuation, "Painting", {{1, false, "1"}},
                                           "Appraised at $12,500 less a 20% blockage discount."}});
                 },
                 "disclosure-discount", {}, false,
                 [](TAnswer& s) {
                     s.SetText(2, 0, lines::Page2::QuestionANo.line, "");
                     s.SetText(2, 0, lines::Page2::QuestionAYes.line, "X");
                     std::vector<Attachment> all = ReadAttachments(s);
                     all.push_back({AttachmentKind::Discount, "Discount", {{1, false, "1"}}, "20% blockage."});
                     WriteAttachments(s, all);
                 }},
        RuleCase{"line B without the 529 election",
                 [](TAnswer& s) {
                     // A fifth of 75,000 elected and the excess of 25,000 listed.
                     base().set(lines::Page2::Section529Box, "X")
                         .gift(Part1, Donor,
                               "Bright Start 529 plan for Mia Lee, granddaughter; contribution of $100,000", 40000,
                               "3/1/2019")(s);
                 },
                 "disclosure-529",
                 {"Schedule A, Part 1, item 1: Bright Start 529 plan", "Contribution: $100,000",
                  "(at most 5 \xC3\x97 $15,000): $75,000", "Gift of 2019 (one fifth): $15,000",
                  "Excess reported in full in 2019: $25,000"},
                 false},
        // The amount listed is a fifth: never taken for the contribution.
        RuleCase{"line B with a contribution the text does not state",
                 [](TAnswer& s) {
                     // Only $15,000 is listed and the description gives no total. The skeleton
                     // must ask for the contribution and the elected amount instead of deriving
                     // them from the listed fifth.
                     base().set(lines::Page2::Section529Box, "X")
                         .gift(Part1, Donor, "Bright Start 529 plan for Mia Lee, granddaughter", 15000, "3/1/2019")(s);
                 },
                 "disclosure-529", {"Contribution: [the whole contribution]", "[the amount elected]"}, true},
        RuleCase{"a 2632(c) election without its statement",
                 [](TAnswer& s) {
                     // The trust description carries its EIN and kTrustAttached supplies the
                     // terms, so the only missing statement is the 2632(c) election's.
                     base().gift(Part3, Donor, "Doe Family Trust, EIN 12-3456789; cash", 30000, "3/1/2019")
                         .set(column(3, 0, 'C'), "X")(s);
                     WriteAttachments(s, kTrustAttached);
                 },
                 "disclosure-2632c", {"Schedule A, Part 3, item 1: Doe Family Trust", "2632(c)(5)(A)"}, true},
        RuleCase{"a 2632(b) election out without its statement",
                 [](TAnswer& s) {
                     // The skeleton is built entirely from the item's description, date and
                     // amount, with no placeholders. The warning must therefore be gone right
                     // after the fix.
                     base().gift(Part2, Donor, "Mia Lee; granddaughter; cash", 30000, "3/1/2019")
                         .set(column(2, 0, 'C'), "X")(s);
                 },
                 "disclosure-2632b", {"2632(b)(3)", "Schedule A, Part 2, item 1: Mia Lee; granddaughter; cash, 3/1/2019, $30,000"},
                 false},
        RuleCase{"line 19 without DSUE support",
                 [](TAnswer& s) {
                     base().set(lines::Page1::Line19No, "").set(lines::Page1::Line19Yes, "X")(s);
                     s.SetText(4, 0, lines::ScheduleCRows.a(0) + lines::DsueList::name, "Harold Lee");
                 },
                 "disclosure-dsue", {"Predeceased spouse: Harold Lee", "[date filed]"}, true},
        RuleCase{"an attachment with a placeholder",
                 [](TAnswer& s) {
                     // The only finding comes from the bracket in a preparer's own note. Filling
                     // turns "[valuation method]" into "as the appraisal states", which clears it.
                     base()(s);
                     WriteAttachments(s, {{AttachmentKind::Other, "Note", {}, "Method: [valuation method]"}});
                 },
                 "disclosure-placeholder", {}, false}));

// Three gifts and line B each need a statement, and the 2632(c) box is checked on the trust item.
TEST(Disclosure, FixReturnWritesEverySkeletonOnce) {
    TAnswer s;
    base().set(lines::Page2::Section529Box, "X")
        .gift(Part1, Donor, "Jo Lee; son; 500 shares of Acme Corp.", 10000, "3/1/2019")
        .gift(Part1, Donor, "529 plan for Mia Lee", 20000, "3/1/2019")
        .gift(Part3, Donor, "Doe Family Trust; cash", 30000, "3/1/2019")
        .set(column(3, 0, 'C'), "X")
        .filed("4/10/2020")(s);  // on time: a late return's 2632(c) box is cleared instead
    test::ReportRecorder quiet;
    SettleReturn(s);
    // FixReturn applies every available fix in one call after settling.
    FixReturn(s);
    std::vector<AttachmentKind> kinds;
    for (const Attachment& a : ReadAttachments(s)) kinds.push_back(a.kind);
    // In the order of the findings: line B, then the items.
    EXPECT_EQ(kinds, (std::vector<AttachmentKind>{AttachmentKind::Election529, AttachmentKind::Valuation,
                                                  AttachmentKind::Trust, AttachmentKind::Election2632c}));
    // Running fix-all again must apply nothing, because each skeleton is attached exactly once.
    EXPECT_TRUE(FixReturn(s).applied.empty()) << "a second run adds nothing";
}

// An item number the attachments' list cannot keep ("2,5" reads back as
// items 2 and 5): the finding stands without a fix, and fix-all comes to
// rest instead of adding the same skeleton round after round.
TEST(Disclosure, NoSkeletonForAnItemNumberThatWouldReadBackAsOthers) {
    TAnswer s;
    base()
        .gift(Part1, Donor, "Jo Lee; son; cash", 10000, "3/1/2019")
        .gift(Part1, Donor, "Doe Family Trust for Jo Lee; cash", 30000, "3/1/2019")
        .item("2,5")(s);
    const std::vector<Finding> found = disclosures(s);
    // The trust finding is looked up by id and by the item number as written, since the item list
    // cannot store "2,5" as one item.
    const auto trust = std::find_if(found.begin(), found.end(), [](const Finding& f) {
        return f.id == "disclosure-trust" && f.text.find("item 2,5") != std::string::npos;
    });
    ASSERT_NE(trust, found.end()) << describe(found);
    EXPECT_FALSE(trust->fix) << describe(found);
    test::ReportRecorder quiet;
    // outcome.settled() must hold, meaning fix-all stops even though the finding it could not fix
    // still stands.
    const FixOutcome outcome = FixReturn(s);
    EXPECT_TRUE(outcome.settled());
    // No trust skeleton may have been written in any round.
    for (const Attachment& a : ReadAttachments(s)) EXPECT_NE(a.kind, AttachmentKind::Trust);
}

// The cases trace ratable = min(contribution, 75,000), fifth = ratable / 5, excess = contribution
// − ratable. For example, 100,000 gives 75,000, 15,000 and 25,000, and 12,345 divides evenly into
// 2,469.
TEST(Disclosure, The529ComputationBelowAtAndAboveFiveExclusions) {
    struct Case {
        double contribution, ratable, fifth, excess;
    };
    for (const Case& c : {Case{50000, 50000, 10000, 0}, Case{75000, 75000, 15000, 0},
                          Case{100000, 75000, 15000, 25000}, Case{12345, 12345, 2469, 0}}) {
        SCOPED_TRACE(c.contribution);
        const review::Ratable529 r = review::Compute529(c.contribution);
        EXPECT_EQ(r.contribution, c.contribution);
        // The expected values are exact, so the doubles are compared with EXPECT_EQ.
        EXPECT_EQ(r.ratable, c.ratable);
        EXPECT_EQ(r.fifth, c.fifth);
        EXPECT_EQ(r.excess, c.excess);
    }
}

// Cash, a check and a tuition program account need neither basis nor CUSIP. The wire of fund
// shares gets its basis in column D of the fourth row.
TEST(Disclosure, CashAndTuitionProgramsNeedNoBasisAndNoCusip) {
    TAnswer s;
    base().gift(Part1, Donor, "Jo Lee; son; cash", 10000, "3/1/2019")
        .gift(Part1, Donor, "Mia Lee; granddaughter; check", 10000, "3/1/2019")
        .gift(Part1, Donor, "Mia Lee; qualified tuition program account", 10000, "3/1/2019")
        .gift(Part1, Donor, "Al Lee; nephew; wire transfer of fund shares sold", 10000, "3/1/2019")
        .set(column(1, 3, 'D'), "10,000")(s);
    // The last reads as fund shares: its CUSIP is asked for, its basis is given.
    const std::vector<Finding> found = disclosures(s);
    ASSERT_EQ(found.size(), 1u) << describe(found);
    EXPECT_EQ(found[0].id, "disclosure-cusip");
}

// The fixes add their skeletons after the attachments the return holds and
// leave those as they were: items that name no gift, a kind word in another
// case or unknown, a text with CR LF.
TEST(Disclosure, FixesLeaveTheAttachmentsTheyDoNotAdd) {
    TAnswer s;
    base().gift(Part1, Donor, "Jo Lee; son; 500 shares of Acme Corp.", 10000, "3/1/2019")(s);
    WriteAttachments(s, {{AttachmentKind::Other, "Note", {{1, false, "7"}, {1, false, "8a"}, {0, false, "4:1"}},
                          "first\r\nsecond \r", "appraisal-2"},
                         {AttachmentKind::Trust, "Terms", {}, "Terms"}});
    // The second attachment's stored line is overwritten by hand with the word "Trust"; it must
    // still read back after the fix exactly as it did before.
    s.SetText(kAttachmentPage, 0, AttachmentLine(1), "Trust");
    const std::vector<Attachment> before = ReadAttachments(s);
    test::ReportRecorder quiet;
    SettleReturn(s);
    ASSERT_FALSE(FixReturn(s).applied.empty());
    const std::vector<Attachment> after = ReadAttachments(s);
    // Only one skeleton is added: the shares gift's, appended after the two attachments already
    // present.
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1], before[1]);
    // The first attachment's item list is stored verbatim as "Part:item" tokens joined by ", ",
    // including "4:1", which names no gift.
    EXPECT_EQ(s.Text(kAttachmentPage, 0, AttachmentLine(0) + 2), "1:7, 1:8a, 4:1");
    // The CUSIP rule's skeleton has the Valuation kind.
    EXPECT_EQ(after[2].kind, AttachmentKind::Valuation);
}

// What an attachment says that the program cannot follow is kept and said:
// items that name no gift, a token that is no item, a kind word it does not
// know; a kind word in capitals is its kind.
TEST(Disclosure, AttachmentItemsAndKindsThatNameNothingAreWarnings) {
    TAnswer s;
    base().gift(Part1, Donor, "Jo Lee; son; cash", 10000, "3/1/2019")(s);
    // Part 1 item "1" names the cash gift and raises nothing. "8a" names no gift, and "4:1" is not
    // in the item syntax, so each gives its own warning.
    WriteAttachments(s, {{AttachmentKind::Valuation, "Cash", {{1, false, "1"}, {1, false, "8a"}, {0, false, "4:1"}}, "",
                          ""},
                         {AttachmentKind::Other, "Note", {{1, true, "1"}}, "", "appraisal-2"},
                         {AttachmentKind::Other, "Terms", {}, ""}});
    // The third attachment's kind line is written in capitals; it must still be read as Trust and
    // raise no kind warning.
    s.SetText(kAttachmentPage, 0, AttachmentLine(2), "TRUST");
    test::ReportRecorder quiet;
    SettleReturn(s);
    std::vector<std::string> found;
    // Each finding is reduced to its id, its line on the attachments page and its text, so the
    // whole expected list is compared in order.
    for (const Finding& f : ReviewReturn(s))
        if (f.id.rfind("attachment-", 0) == 0)
            found.push_back(f.id + " " + std::to_string(f.line) + ": " + f.text);
    EXPECT_EQ(found, (std::vector<std::string>{
                         "attachment-item-unknown 3: Attachment 1 (\"Cash\") names Schedule A, Part 1, item 8a, "
                         "which is no gift of the return. It is kept as written; correct or remove it on the "
                         "Attachments page.",
                         "attachment-item-unknown 3: Attachment 1 (\"Cash\") names \"4:1\", which is not written as "
                         "an item (Part, S for the spouse\xE2\x80\x99s list, a colon and the item number: 1:3, "
                         "3S:1). It is kept as written; correct or remove it on the Attachments page.",
                         "attachment-kind-unknown 6: Attachment 2 (\"Note\") has the kind \"appraisal-2\", which "
                         "this program does not know; it is kept as written and counts as Other. Choose its kind on "
                         "the Attachments page.",
                         "attachment-item-unknown 8: Attachment 2 (\"Note\") names Schedule A, Part 1, gifts made "
                         "by spouse, item 1, which is no gift of the return. It is kept as written; correct or "
                         "remove it on the Attachments page.",
                     }));
    // The capitalised kind word reads back as Trust.
    EXPECT_EQ(ReadAttachments(s)[2].kind, AttachmentKind::Trust);
}

}  // namespace
}  // namespace tessel

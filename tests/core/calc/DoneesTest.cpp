// The donee worksheet: what it proposes from the texts, and the exclusions,
// the count of donees and Schedule D's column C it gives once the preparer
// has confirmed the proposals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReturnBuilder.h"
#include "answers/Answers.h"
#include "answers/Lines.h"
#include "calc/CalcSupport.h"
#include "calc/Donees.h"
#include "calc/Persons.h"
#include "calc/Settle.h"

namespace tessel {
namespace {

using test::Donor;
using test::Part1;
using test::Part2;
using test::ReturnBuilder;
namespace P1 = lines::Page1;
namespace P3 = lines::Page3;

// What a preparer does who accepts every proposal (fix-all does the same):
// until nothing is left to confirm, since a confirmed spouse brings the
// question of citizenship.
void confirmAll(TAnswer& s) {
    for (int round = 0; round < 5; ++round) {
        const DoneeWorksheet w = MakeDoneeWorksheet(s);
        bool any = false;
        for (const DoneePerson& p : w.persons)
            for (const DoneeFact& f : p.facts)
                if (f.state == FactState::Proposed) any = ConfirmDoneeFact(s, ConfirmationOf(PersonSubject(p), f)) || any;
        for (const DoneeGift& g : w.gifts)
            for (const DoneeFact& f : g.facts)
                if (f.state == FactState::Proposed) any = ConfirmDoneeFact(s, ConfirmationOf(GiftSubject(g), f)) || any;
        if (!any) return;
    }
}

void start(TAnswer& s, const ReturnBuilder& b, bool confirm = true) {
    b.fill(s);
    StartDoneeWorksheet(s);
    SettleReturn(s);
    if (confirm) {
        confirmAll(s);
        SettleReturn(s);
    }
}

const DoneePerson* personNamed(const DoneeWorksheet& w, const std::string& start) {
    for (const DoneePerson& p : w.persons)
        if (p.name.rfind(start, 0) == 0) return &p;
    return nullptr;
}

std::string factOf(const DoneeWorksheet& w, const std::string& person, DoneeFactKind kind) {
    const DoneePerson* p = personNamed(w, person);
    if (!p) return "(no person)";
    const DoneeFact* f = p->fact(kind);
    return f ? f->proposal : "(no fact)";
}

std::string giftFact(const DoneeWorksheet& w, size_t gift, DoneeFactKind kind) {
    const DoneeFact* f = w.gifts.at(gift).fact(kind);
    return f ? f->proposal : "(no fact)";
}

// ----- The rules, one small return each ------------------------------------------

struct RuleCase {
    const char* name;
    ReturnBuilder build;
    double line2;
    int line10;
};

std::vector<RuleCase> ruleCases() {
    const auto married = [] { return ReturnBuilder().donor("Ann", "Ortiz").consent("Rafael Ortiz", "111-22-3333"); };
    return {
        {"citizen spouse", married().gift(Part1, Donor, "Rafael Ortiz; husband, U.S. citizen; cash", 50000, "3/1/2019").item("1"),
         15000, 1},
        {"spouse without citizenship counts as a citizen",
         married().gift(Part1, Donor, "Rafael Ortiz; husband; cash", 50000, "3/1/2019").item("1"), 15000, 1},
        {"non-citizen spouse, cash",
         married().gift(Part1, Donor, "Rafael Ortiz; husband, not a U.S. citizen; cash", 200000, "3/1/2019").item("1"),
         155000, 1},
        {"non-citizen spouse, terminable interest",
         married()
             .gift(Part1, Donor, "Rafael Ortiz; husband, non-citizen; life estate in 12 Oak St", 200000, "3/1/2019")
             .item("1"),
         15000, 1},
        {"two holders of one trust gift",
         ReturnBuilder().gift(Part1, Donor, "Lee Family Trust; Ann Lee and Bo Lee each hold a withdrawal power of 15,000; cash",
                              30000, "6/1/2019").item("1"),
         30000, 2},
        {"a holder with an earlier gift the same year",
         ReturnBuilder()
             .gift(Part1, Donor, "Ann Lee, 1 Elm St, Reno, NV; niece; cash", 10000, "2/1/2019").item("1")
             .gift(Part1, Donor, "Lee Family Trust; Crummey powers: Ann Lee, Bo Lee, each up to 15,000; cash", 30000,
                   "12/1/2019").item("2"),
         30000, 2},
        {"a power below the annual exclusion",
         ReturnBuilder().gift(Part1, Donor, "Lee Trust; Ann Lee holds a withdrawal power of 5,000; cash", 20000, "6/1/2019").item("1"),
         5000, 1},
        {"a trust claiming a present interest without holders",
         ReturnBuilder().gift(Part1, Donor, "Lee Trust; Crummey powers; cash", 15000, "6/1/2019").item("1"), 0, 1},
        {"no withdrawal powers",
         ReturnBuilder().gift(Part1, Donor, "Lee Trust; no withdrawal powers; cash", 15000, "6/1/2019").item("1"), 0, 1},
        {"a split gift takes the donor's half",
         married().gift(Part1, Donor, "Cy Lee, 2 Elm St; nephew; cash", 40000, "5/1/2019").item("1").split(), 15000, 1},
        {"a 5-and-5 power is no amount of 5",
         ReturnBuilder().gift(Part1, Donor, "Lee Trust; Ann Lee holds a 5-and-5 withdrawal power; cash", 20000, "6/1/2019").item("1"),
         0, 1},
        {"a pro rata share names no amount",
         ReturnBuilder().gift(Part1, Donor, "Lee Trust; Ann Lee and Bo Lee each hold a withdrawal power of a pro rata share", 20000,
                              "6/1/2019").item("1"),
         0, 1},
    };
}

TEST(DoneeWorksheet, EachRuleGivesItsExclusionsAndCount) {
    for (const RuleCase& c : ruleCases()) {
        SCOPED_TRACE(c.name);
        TAnswer s;
    start(s, c.build);
        const DoneeWorksheet w = MakeDoneeWorksheet(s);
        EXPECT_EQ(w.unconfirmed(), 0);
        EXPECT_DOUBLE_EQ(w.line2, c.line2);
        EXPECT_EQ(w.line10, c.line10);
        // The return takes them as computed lines.
        EXPECT_DOUBLE_EQ(calc::W(s, P3::Part4Line2), std::min(c.line2, calc::W(s, P3::Part4Line1)));
        EXPECT_EQ(calc::I(s, P1::TotalDonees), c.line10);
        EXPECT_FALSE(s.OvRide(P3::Part4Line2.page, 0, P3::Part4Line2.line));
    }
}

// A proposal counts only once confirmed: until then every fact takes the
// answer with the smaller exclusion.
TEST(DoneeWorksheet, UnconfirmedProposalsCountAsTheSmallerExclusion) {
    const ReturnBuilder b = ReturnBuilder()
                                .donor("Ann", "Ortiz")
                                .consent("Rafael Ortiz", "111-22-3333")
                                .gift(Part1, Donor, "Rafael Ortiz; husband, not a U.S. citizen; cash", 200000, "3/1/2019")
                                .item("1")
                                .gift(Part1, Donor, "Diego Ortiz, 5 Elm St; son; cash", 20000, "3/2/2019")
                                .item("2");
    TAnswer s;
    start(s, b, false);
    const DoneeWorksheet w = MakeDoneeWorksheet(s);
    EXPECT_GT(w.unconfirmed(), 0);
    EXPECT_DOUBLE_EQ(w.line2, 0);
    // The review's working-out of a return that has not started it.
    const DoneeWorksheet proposed = MakeDoneeWorksheet(s, true);
    EXPECT_DOUBLE_EQ(proposed.line2, 170000);
}

// The client's return of the report: a husband who is not a citizen, an LLC
// interest to the son, a 529 contribution with the five-year election for a
// granddaughter and a December gift to a trust whose text names two holders.
TEST(DoneeWorksheet, TheNonCitizenSpouseReturnComesToTwoHundredThousand) {
    const ReturnBuilder b =
        ReturnBuilder()
            .donor("Ann", "Ortiz")
            .consent("Rafael Ortiz", "111-22-3333")
            .set(lines::Page2::Section529Box, "X")
            .gift(Part1, Donor, "Rafael Ortiz, 1 Main St, Chicago, IL; husband, not a U.S. citizen; cash", 200000,
                  "2/1/2019")
            .item("1")
            .gift(Part1, Donor, "Diego Ortiz, 5 Elm St, Chicago, IL; son; 10% membership interest in Ortiz Holdings LLC",
                  100000, "3/15/2019")
            .item("2")
            .gift(Part1, Donor,
                  "Ortiz Family Trust, EIN 36-1234567; Crummey powers: Diego Ortiz, Sofia Ortiz, each up to 15,000; cash",
                  30000, "12/10/2019")
            .item("3")
            .gift(Part2, Donor,
                  "Lucia Ortiz, 5 Elm St, Chicago, IL; granddaughter; 529 plan contribution of $75,000, five-year election",
                  15000, "4/1/2019")
            .item("4");
    TAnswer s;
    start(s, b);
    const DoneeWorksheet w = MakeDoneeWorksheet(s);
    EXPECT_DOUBLE_EQ(w.line2, 200000);
    EXPECT_EQ(w.line10, 4);  // husband, son, granddaughter, and the daughter's claimed power
    EXPECT_DOUBLE_EQ(calc::W(s, P3::Part4Line2), 200000);
    EXPECT_EQ(calc::I(s, P1::TotalDonees), 4);
    ASSERT_NE(personNamed(w, "Sofia Ortiz"), nullptr);
    EXPECT_TRUE(personNamed(w, "Sofia Ortiz")->holderOnly);
    EXPECT_DOUBLE_EQ(personNamed(w, "Diego Ortiz")->exclusion, 15000);
    EXPECT_EQ(giftFact(w, 3, DoneeFactKind::Plan529), "contribution = 75,000; elected = 75,000");
    // The granddaughter's 529 gift is a direct skip the exclusion covers.
    const lines::TransferList page4 = lines::ScheduleDPart1Rows(false);
    EXPECT_DOUBLE_EQ(calc::W(s, page4.page, 0, page4.C(0)), 15000);
    EXPECT_DOUBLE_EQ(calc::W(s, page4.page, 0, page4.D(0)), 0);
}

// What the texts propose, and phrasings that must not propose a wrong fact.
TEST(DoneeWorksheet, ProposalsReadTheTextsAndNotTheirLookalikes) {
    const ReturnBuilder b =
        ReturnBuilder()
            .donor("Ann", "Ortiz")
            .consent("Rafael Ortiz", "111-22-3333")
            .gift(Part1, Donor, "Maria Ortiz, 3 Oak St; son's wife; cash", 10000, "1/5/2019").item("1")
            .gift(Part1, Donor, "Paul Green; former husband; cash", 10000, "1/6/2019").item("2")
            .gift(Part1, Donor, "Rafael Ortiz; husband, resident alien; cash", 10000, "1/7/2019").item("3")
            .gift(Part1, Donor, "Tom Ortiz; grandson; cash", 10000, "1/8/2019").item("4")
            .gift(Part1, Donor, "Tom Ortiz; grandson; bonds", 5000, "1/9/2019").item("5")
            .gift(Part1, Donor, "Ortiz Trust; Ann and Bo Lee each hold a withdrawal power of 15,000", 30000, "2/1/2019").item("6")
            .gift(Part1, Donor, "Kid Trust; Crummey powers: Tom", 10000, "2/2/2019").item("7");
    TAnswer s;
    start(s, b, false);
    const DoneeWorksheet w = MakeDoneeWorksheet(s);
    EXPECT_EQ(factOf(w, "Maria Ortiz", DoneeFactKind::Spouse), "no");
    EXPECT_EQ(factOf(w, "Paul Green", DoneeFactKind::Spouse), "no");
    EXPECT_EQ(factOf(w, "Rafael Ortiz", DoneeFactKind::Spouse), "yes");
    EXPECT_EQ(factOf(w, "Rafael Ortiz", DoneeFactKind::Citizenship), "resident not a citizen");
    EXPECT_EQ(factOf(w, "Maria Ortiz", DoneeFactKind::Address), "3 Oak St");
    EXPECT_EQ(factOf(w, "Tom Ortiz", DoneeFactKind::SkipPerson), "yes");
    // Two texts that agree up to the first ";" are proposed as one person.
    EXPECT_EQ(factOf(w, "Tom Ortiz", DoneeFactKind::SamePerson), "yes");
    EXPECT_EQ(giftFact(w, 5, DoneeFactKind::Holders), "Ann Lee = 15,000; Bo Lee = 15,000");
    // A first name alone is the return's one person of that name, as a proposal.
    EXPECT_EQ(giftFact(w, 6, DoneeFactKind::Holders), "Tom Ortiz = ?");
    EXPECT_NE(w.gifts.at(6).fact(DoneeFactKind::Holders)->note.find("Tom Ortiz"), std::string::npos);
    EXPECT_EQ(w.gifts.at(6).fact(DoneeFactKind::Holders)->state, FactState::Proposed);
}

// A confirmation lapses when the text it was read from changes, and the
// figures go back to what the unconfirmed fact gives.
TEST(DoneeWorksheet, AConfirmationLapsesWhenItsTextChanges) {
    const ReturnBuilder b = ReturnBuilder()
                                .donor("Ann", "Ortiz")
                                .consent("Rafael Ortiz", "111-22-3333")
                                .gift(Part1, Donor, "Rafael Ortiz; husband, not a U.S. citizen; cash", 200000, "3/1/2019")
                                .item("1");
    TAnswer s;
    start(s, b);
    EXPECT_DOUBLE_EQ(MakeDoneeWorksheet(s).line2, 155000);
    const lines::GiftList list = lines::Page2Gifts(1, false);
    s.SetText(list.page, 0, list.B(0), "Rafael Ortiz; husband, not a U.S. citizen; bonds");
    SettleReturn(s);
    const DoneeWorksheet w = MakeDoneeWorksheet(s);
    EXPECT_GT(w.lapsed, 0);
    EXPECT_GT(w.unconfirmed(), 0);
    // Every fact read from the changed text lapsed (the spouse, the present
    // interest): nothing counts until the preparer confirms them again.
    EXPECT_DOUBLE_EQ(w.line2, 0);
}

TEST(DoneeWorksheet, JoinAndSplitChangeWhoIsOnePerson) {
    const ReturnBuilder b = ReturnBuilder()
                                .gift(Part1, Donor, "Ann Lee; niece; cash", 10000, "1/5/2019").item("1")
                                .gift(Part1, Donor, "Ann M. Lee; niece; bonds", 10000, "1/6/2019").item("2");
    TAnswer s;
    start(s, b);
    EXPECT_EQ(MakeDoneeWorksheet(s).line10, 2);
    EXPECT_DOUBLE_EQ(MakeDoneeWorksheet(s).line2, 20000);
    ASSERT_TRUE(JoinDonees(s, "ann lee", "ann m. lee"));
    confirmAll(s);
    SettleReturn(s);
    EXPECT_EQ(MakeDoneeWorksheet(s).line10, 1);
    EXPECT_DOUBLE_EQ(calc::W(s, P3::Part4Line2), 15000);
    ASSERT_TRUE(SplitDonee(s, "Ann M. Lee; niece; bonds"));
    confirmAll(s);
    SettleReturn(s);
    EXPECT_EQ(MakeDoneeWorksheet(s).line10, 2);
}

// Two texts that agree up to the first ";" are proposed as one person; the
// preparer who says "no" makes them two.
TEST(DoneeWorksheet, SamePersonNoSplitsTheRow) {
    const ReturnBuilder b = ReturnBuilder()
                                .gift(Part1, Donor, "Ann Lee; niece; cash", 10000, "1/5/2019").item("1")
                                .gift(Part1, Donor, "Ann Lee; aunt; bonds", 10000, "1/6/2019").item("2");
    TAnswer s;
    start(s, b, false);
    const DoneeWorksheet w = MakeDoneeWorksheet(s);
    ASSERT_EQ(w.persons.size(), 1u);
    const DoneeFact* same = w.persons[0].fact(DoneeFactKind::SamePerson);
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->proposal, "yes");
    ASSERT_TRUE(ConfirmDoneeFact(s, ConfirmationOf(PersonSubject(w.persons[0]), *same, "no")));
    confirmAll(s);
    SettleReturn(s);
    EXPECT_EQ(MakeDoneeWorksheet(s).persons.size(), 2u);
    EXPECT_EQ(calc::I(s, P1::TotalDonees), 2);
    EXPECT_DOUBLE_EQ(calc::W(s, P3::Part4Line2), 20000);
}

// A holder named as a text joined to another row is that row's person: one
// annual exclusion, already used by the earlier gift.
TEST(DoneeWorksheet, AHolderNamedAsAJoinedTextIsThatPerson) {
    // The joined text as the trust names it, and by its name alone when the
    // text has an address.
    for (const char* joined : {"Tommy Brandt; son; bonds", "Tommy Brandt, 5 Oak St; son; bonds"}) {
        SCOPED_TRACE(joined);
        const ReturnBuilder b =
            ReturnBuilder()
                .gift(Part1, Donor, "Tom Brandt, 1 Elm St; son; cash", 15000, "1/5/2019").item("1")
                .gift(Part1, Donor, joined, 5000, "1/6/2019").item("2")
                .gift(Part1, Donor, "Brandt Trust; Crummey power: Tommy Brandt, 15,000; cash", 15000, "12/1/2019")
                .item("3");
        TAnswer s;
        start(s, b, false);
        ASSERT_TRUE(JoinDonees(s, "tom brandt, 1 elm st", PersonKey(joined)));
        confirmAll(s);
        SettleReturn(s);
        const DoneeWorksheet w = MakeDoneeWorksheet(s);
        EXPECT_DOUBLE_EQ(w.line2, 15000);
        EXPECT_EQ(w.line10, 2);  // Tom, and the trust whose holder took nothing
        EXPECT_EQ(personNamed(w, "Tommy"), nullptr);
    }
}

// A return that has not started the worksheet computes as before.
TEST(DoneeWorksheet, AReturnWithoutItCountsAsBefore) {
    TAnswer s;
    ReturnBuilder()
        .gift(Part1, Donor, "Lee Trust; Crummey powers; cash", 40000, "6/1/2019").item("1")
        .gift(Part1, Donor, "Ann Lee; niece; cash", 10000, "1/5/2019").item("2")
        .fill(s);
    SettleReturn(s);
    EXPECT_FALSE(DoneeWorksheetStarted(s));
    EXPECT_EQ(calc::I(s, P1::TotalDonees), 2);
    EXPECT_DOUBLE_EQ(calc::W(s, P3::Part4Line2), 30000);
}

TEST(DoneeWorksheet, RecordsReadBackAsWritten) {
    const DoneeConfirmation c{"p:ann lee; 1 elm st", DoneeFactKind::Holders, "0123456789abcdef",
                              "Ann Lee = 15,000; Bo % Lee = ?|x"};
    const std::optional<DoneeConfirmation> back = ParseDoneeRecord(DoneeRecordText(c));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, c);
    EXPECT_FALSE(ParseDoneeRecord("fact;only;three"));
    EXPECT_FALSE(ParseDoneeRecord("fact;s;no such fact;seal;v"));

    const Plan529Facts above = ReadPlan529(Plan529Text(80000, 75000));
    EXPECT_TRUE(above.known);
    EXPECT_DOUBLE_EQ(above.listed(), 20000);
    EXPECT_DOUBLE_EQ(ReadPlan529(Plan529Text(50000, 50000)).listed(), 10000);
    EXPECT_FALSE(ReadPlan529("").known);
}

}  // namespace
}  // namespace tessel

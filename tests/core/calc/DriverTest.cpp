// The pass as a whole: guarded lines, failure handling and ErrFlag, the
// work totals each return carries, and running until nothing changes.
#include <algorithm>

#include "CalcTestSupport.h"
#include "TestNames.h"
#include "calc/Settle.h"

using namespace tessel;
using tessel::test::CalcTest;
using tessel::test::ThrowOnReport;

namespace {

struct GuardedLine {
    const char* name;
    int page, copy, line;
    // A line that must already be written for the override to survive (the
    // continuation page numbers are emptied on a copy that is not in use).
    int needPage, needLine;
};

class GuardedLineTest : public CalcTest, public ::testing::WithParamInterface<GuardedLine> {};

TEST_P(GuardedLineTest, AnOverriddenGuardedLineKeepsTheUsersText) {
    const GuardedLine g = GetParam();
    // Inputs that make every guarded line computed: a gift on each
    // continuation copy, a worksheet row with a period.
    if (g.needPage) Set(g.needPage, g.needLine, "1,000", g.copy);
    Set(19, 13 + 12 * 2, "2000");
    Set(19, 14 + 12 * 2, "250,000");
    Pass();
    Override(g.page, g.line, "12,345", g.copy);
    Pass(2);
    EXPECT_EQ(T(g.page, g.line, g.copy), "12,345") << g.name;
    EXPECT_TRUE(store.OvRide(g.page, g.copy, g.line)) << g.name;
    // Cancelling the override lets the next pass write the line again.
    store.SetOvRide(g.page, g.copy, g.line, false);
    Pass();
    EXPECT_NE(T(g.page, g.line, g.copy), "12,345") << g.name;
}

// Beneath an override the pass keeps what the line computes: what cancelling
// the override and settling the return leaves there, the other overrides kept.
TEST_P(GuardedLineTest, ThePassKeepsWhatTheLineComputesBeneathItsOverride) {
    const GuardedLine g = GetParam();
    if (g.needPage) Set(g.needPage, g.needLine, "1,000", g.copy);
    Set(19, 13 + 12 * 2, "2000");
    Set(19, 14 + 12 * 2, "250,000");
    Set(2, 7, "100,000");
    Set(2, 4, "Son");
    Pass();  // a continuation copy is numbered once its total is in
    // Another override, which the line's value beneath its own must keep.
    if (g.page != 1 || g.line != 10) Override(1, 10, "4");
    Override(g.page, g.line, "12,345", g.copy);
    SettleReturn(store);
    const auto under = std::find_if(store.UnderOverrides.begin(), store.UnderOverrides.end(), [&](const auto& u) {
        return u.page == g.page && u.copy == g.copy && u.line == g.line;
    });
    ASSERT_NE(under, store.UnderOverrides.end()) << g.name;

    TAnswer cancelled;
    cancelled.WorkTotals = store.WorkTotals;
    for (int p = 0; p < kPageCount; ++p)
        for (int c = 0; c <= PageLastCopy[p]; ++c) cancelled.List(p, c) = store.List(p, c);
    cancelled.SetOvRide(g.page, g.copy, g.line, false);
    SettleReturn(cancelled);
    EXPECT_EQ(under->text, std::string(cancelled.Text(g.page, g.copy, g.line))) << g.name;
    EXPECT_NE(under->text, "12,345") << g.name;
    EXPECT_EQ(T(g.page, g.line, g.copy), "12,345") << g.name;
    EXPECT_TRUE(rec.codes().empty()) << g.name;
}

INSTANTIATE_TEST_SUITE_P(
    EveryGuardedLine, GuardedLineTest,
    ::testing::Values(
        GuardedLine{"donees", 1, 0, 10, 0, 0}, GuardedLine{"credit", 1, 0, 33, 0, 0},
        GuardedLine{"specific exemption", 1, 0, 36, 0, 0}, GuardedLine{"annual exclusions", 3, 0, 79, 0, 0},
        GuardedLine{"basic exclusion", 4, 0, 109, 0, 0}, GuardedLine{"schedule C credit", 4, 0, 113, 0, 0},
        GuardedLine{"GST exemption", 5, 0, 50, 0, 0}, GuardedLine{"worksheet (e)", 19, 0, 17 + 24, 0, 0},
        GuardedLine{"worksheet (f)", 19, 0, 18 + 24, 0, 0},
        GuardedLine{"worksheet (i)", 19, 0, 21 + 24, 0, 0},
        GuardedLine{"worksheet (k)", 19, 0, 23 + 24, 0, 0}, GuardedLine{"worksheet (l)", 19, 0, 303, 0, 0},
        GuardedLine{"page 6 number", 6, 0, 0, 6, 6}, GuardedLine{"page 7 count", 7, 3, 1, 7, 6},
        GuardedLine{"page 8 number", 8, 1, 0, 8, 7}, GuardedLine{"page 9 count", 9, 2, 1, 9, 7},
        GuardedLine{"page 10 number", 10, 3, 0, 10, 7}, GuardedLine{"page 11 count", 11, 0, 1, 11, 7}),
    [](const auto& p) { return test::CaseName(p.param.name); });

TEST_F(CalcTest, OverriddenGuardedLinesFeedTheLinesAfterThem) {
    Override(1, 33, "2,000,000");
    Override(1, 36, "500,000");
    Override(1, 10, "2");
    Override(5, 50, "1,000,000");
    Set(2, 7, "100,000");
    Pass(2);
    EXPECT_EQ(T(1, 35), "2,000,000");
    EXPECT_EQ(T(1, 37), "1,500,000");
    EXPECT_EQ(T(3, 79), "30,000");
    EXPECT_EQ(T(5, 52), "1,000,000");
}

// What a line computes beneath its override is worked out quietly: the line
// reads as typed, so a junk input it alone reads is no report, and a line
// that is no longer overridden has nothing beneath it.
TEST_F(CalcTest, BeneathAnOverrideNothingIsReported) {
    Override(1, 10, "many");
    Override(3, 79, "1,000");
    SettleReturn(store);
    EXPECT_TRUE(rec.codes().empty());
    ASSERT_EQ(store.UnderOverrides.size(), 2u);
    EXPECT_EQ(store.UnderOverrides[0], (ComputedUnderOverride{3, 0, 79, "0"}));
    EXPECT_EQ(store.UnderOverrides[1], (ComputedUnderOverride{1, 0, 10, "0"}));
    store.SetOvRide(3, 0, 79, false);
    Pass();
    EXPECT_EQ(rec.codes(), (std::vector<int>{21212}));
    ASSERT_EQ(store.UnderOverrides.size(), 1u);
    EXPECT_EQ(store.UnderOverrides[0].line, 10);
}

TEST_F(CalcTest, AnOverrideOnALineThatIsNotGuardedDoesNotSurviveAPass) {
    for (auto [page, line] : {std::pair{1, 29}, {1, 38}, {2, 74}, {3, 78}, {4, 112}, {5, 52}, {19, 1}}) {
        Override(page, line, "999");
    }
    Pass();
    EXPECT_EQ(T(1, 29), "0");
    EXPECT_EQ(T(1, 38), "0");
    EXPECT_EQ(T(2, 74), "0");
    EXPECT_EQ(T(3, 78), "0");
    EXPECT_EQ(T(4, 112), "11,400,000");
    EXPECT_EQ(T(5, 52), "11,400,000");
    EXPECT_EQ(T(19, 1), "0");
}

TEST_F(CalcTest, AFailureInPageOneIsReportedSetsErrFlagAndKeepsTheLinesWrittenBefore) {
    Set(1, 39, "junk");  // line 13, read after line 12 is written
    Set(1, 40, "old 14");
    Set(1, 43, "old 17");
    ThrowOnReport thrower(21192);
    Pass();
    EXPECT_EQ(thrower.codes(), (std::vector<int>{21192, 29017}));
    EXPECT_TRUE(store.ErrFlag);
    EXPECT_EQ(T(1, 38), "0");
    EXPECT_EQ(T(1, 40), "old 14");
    EXPECT_EQ(T(1, 43), "old 17");
}

TEST_F(CalcTest, AFailureInPageTwoIsReportedAndThePassGoesOn) {
    Set(2, 31, "X");
    Set(2, 7, "junk");
    Set(2, 8, "old G");
    Set(2, 15, "old G");  // a later item keeps its old text
    ThrowOnReport thrower(21192);
    Pass();
    EXPECT_EQ(thrower.codes(), (std::vector<int>{21192, 29027}));
    EXPECT_TRUE(store.ErrFlag);
    EXPECT_EQ(T(2, 3), "1");
    EXPECT_EQ(T(2, 75), "1");
    EXPECT_EQ(T(2, 8), "old G");
    EXPECT_EQ(T(2, 15), "old G");
    EXPECT_EQ(T(1, 33), "4505800");  // later steps ran
}

TEST_F(CalcTest, ErrFlagIsClearedByAPassWithoutPageFailures) {
    store.ErrFlag = true;
    Pass();
    EXPECT_FALSE(store.ErrFlag);
}

TEST_F(CalcTest, AFailureInTheTotalsStepIsReportedButLeavesErrFlagClear) {
    store.WorkTotals.Part2 = 777;  // a later Part's total keeps the previous pass's value
    store.WorkTotals.Part1 = 555;
    store.SchedA3Cont = true;
    Set(6, 8 + 7 * 3, "5", 1);  // a positive continuation row before the failure
    Set(7, 8, "junk", 2);       // page 7 copy 2 row 0, column H
    store.ErrFlag = true;
    {
        ThrowOnReport thrower(21192);
        Pass();
        EXPECT_EQ(thrower.codes(), (std::vector<int>{21192, 25010}));
    }
    EXPECT_FALSE(store.ErrFlag);
    EXPECT_DOUBLE_EQ(store.WorkTotals.Part1, 5);
    EXPECT_DOUBLE_EQ(store.WorkTotals.Part2, 777);
    EXPECT_TRUE(store.SchedA1Cont);
    EXPECT_FALSE(store.SchedA3Cont);
    EXPECT_EQ(T(2, 156), "777");
    EXPECT_EQ(T(7, 8, 2), "0");  // rewritten by its own step
}

TEST_F(CalcTest, AFailureInAStepWithoutItsOwnHandlingEndsThePass) {
    Set(12, 4, "junk");
    Set(3, 78, "old");
    Set(1, 27, "old");
    ThrowOnReport thrower(21192);
    EXPECT_THROW(Pass(), std::runtime_error);
    EXPECT_EQ(thrower.codes(), std::vector<int>{21192});
    EXPECT_EQ(T(5, 50), "11,400,000");  // written before
    EXPECT_EQ(T(12, 202), "");
    EXPECT_EQ(T(3, 78), "old");
    EXPECT_EQ(T(1, 27), "old");
}

TEST_F(CalcTest, AFailingWorksheetRowStillWritesTheWorksheetTotal) {
    Set(19, 13, "2018");
    Set(19, 14, "1,000,000");
    Set(19, 13 + 12, "2019");
    Set(19, 20 + 12, "junk");  // row 1, column (h)
    Set(1, 10, "old");
    ThrowOnReport thrower(21192);
    EXPECT_THROW(Pass(), std::runtime_error);
    EXPECT_EQ(T(19, 1), "345,800");
    EXPECT_EQ(T(1, 10), "old");  // page 1 comes after the worksheet
}

TEST_F(CalcTest, TheFirstPassOfASecondReturnStartsFromZeroTotals) {
    Set(19, 13, "2018");
    Set(19, 14, "1,000,000");
    Set(12, 6, "10");
    Pass(2);
    EXPECT_EQ(T(3, 72), "Col. C from wrksht; incl. attachments");
    // Another return in the same process, as after File New: its first pass
    // sees no worksheet or continuation totals, only its own.
    TAnswer other;
    other.Calculate();
    EXPECT_EQ(other.Text(3, 0, 72), "");
    EXPECT_EQ(other.WorkTotals, CalcWorkTotals{});
    // and the first return keeps its own for its next pass
    EXPECT_DOUBLE_EQ(store.WorkTotals.PriorGifts, 1000000);
    EXPECT_TRUE(rec.codes().empty());
}

namespace {

// Two returns whose results lag a pass behind their entries in different
// places: Schedule A gifts, the Schedule B continuation page and the
// prior-period worksheet.
void FillLaggingReturn(TAnswer& s, int which) {
    if (which == 0) {
        s.SetText(2, 0, 4, "Son");
        s.SetText(2, 0, 7, "50,000");
        s.SetText(6, 2, 6, "30,000");
        s.SetText(19, 0, 13, "2018");
        s.SetText(19, 0, 14, "1,000,000");
        s.SetText(12, 0, 6, "10");
    } else {
        s.SetText(2, 0, 4, "Daughter");
        s.SetText(2, 0, 7, "2,500,000");
        s.SetText(3, 0, 5, "30,000");
        s.SetText(19, 0, 13, "2016");
        s.SetText(19, 0, 14, "400,000");
    }
}

using Texts = std::vector<std::vector<std::string>>;

Texts AllTexts(const TAnswer& s) {
    Texts all;
    for (int page = 0; page < kPageCount; ++page)
        for (int copy = 0; copy <= PageLastCopy[page]; ++copy) {
            std::vector<std::string>& texts = all.emplace_back();
            for (int line = 0; line <= PageLastLine[page]; ++line) texts.emplace_back(s.Text(page, copy, line));
        }
    return all;
}

}  // namespace

// Each return carries its own totals: interleaving the passes of two returns
// in one process gives each, pass by pass, what it gives alone.
TEST_F(CalcTest, TwoReturnsCalculatedAlternatelyGiveWhatEachGivesAlone) {
    constexpr int kPasses = 3;
    std::vector<Texts> alone[2];
    for (int which = 0; which < 2; ++which) {
        TAnswer s;
        FillLaggingReturn(s, which);
        for (int pass = 0; pass < kPasses; ++pass) {
            s.Calculate();
            alone[which].push_back(AllTexts(s));
        }
    }
    ASSERT_NE(alone[0][0], alone[0][1]) << "the first return should lag a pass";
    ASSERT_NE(alone[1][0], alone[1][1]) << "the second return should lag a pass";

    TAnswer a;
    TAnswer b;
    FillLaggingReturn(a, 0);
    FillLaggingReturn(b, 1);
    for (int pass = 0; pass < kPasses; ++pass) {
        a.Calculate();
        b.Calculate();
        EXPECT_TRUE(AllTexts(a) == alone[0][static_cast<size_t>(pass)]) << "first return, pass " << pass + 1;
        EXPECT_TRUE(AllTexts(b) == alone[1][static_cast<size_t>(pass)]) << "second return, pass " << pass + 1;
    }
    EXPECT_TRUE(rec.codes().empty());
}

TEST_F(CalcTest, SettleReturnStopsAtThePassThatChangesNothing) {
    EXPECT_EQ(SettleReturn(store, 5), 2);  // a fresh store settles at once
    Set(2, 7, "10,000");
    Set(2, 4, "Son");
    Set(6, 6, "100", 2);
    EXPECT_EQ(SettleReturn(store, 5), 3);
    EXPECT_EQ(T(6, 0, 2), "3");
    EXPECT_EQ(T(1, 29), "0");  // 10,100 less one exclusion
    EXPECT_EQ(SettleReturn(store, 5), 1);
    Set(2, 7, "50,000");
    EXPECT_EQ(SettleReturn(store, 1), 1);
    EXPECT_EQ(SettleReturn(store, 0), 0);
}

// A settle shows the user each distinct report once, in the order first met,
// where the passes themselves report a junk entry on every pass.
TEST_F(CalcTest, SettleReturnHandsOnEachDistinctReportOnce) {
    Set(2, 7, "lots");     // column F of a gift: read for G and for H on every pass
    Set(1, 44, "unpaid");  // page 1, read twice a pass
    Set(2, 14, "some");    // a second gift's junk
    Set(2, 4, "Son");
    const int passes = SettleReturn(store);
    EXPECT_GE(passes, 2);
    ASSERT_EQ(rec.codes(), (std::vector<int>{21192, 21192, 21192}));
    EXPECT_EQ(rec.reports()[0].extra, "lots");
    EXPECT_EQ(rec.reports()[1].extra, "some");
    EXPECT_EQ(rec.reports()[2].extra, "unpaid");

    // The same return reports the same once more at the next settle.
    rec.clear();
    SettleReturn(store);
    EXPECT_EQ(rec.codes().size(), 3u);
}

}  // namespace

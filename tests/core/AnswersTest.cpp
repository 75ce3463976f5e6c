#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "answers/Answers.h"

using namespace tessel;

TEST(Answers, FreshStoreHasTheCatalogShapeAndStartValues) {
    test::ReportRecorder rec;
    TAnswer store;
    EXPECT_TRUE(rec.reports().empty());
    EXPECT_EQ(store.ProgramName, "Tessel_19");
    EXPECT_DOUBLE_EQ(store.VersionNo, 23.09);
    EXPECT_FALSE(store.ErrFlag);
    EXPECT_FALSE(store.SchedA1Cont || store.SchedA1SCont || store.SchedA2Cont || store.SchedA2SCont ||
                 store.SchedA3Cont || store.SchedA3SCont);
    int lists = 0, answers = 0;
    for (int p = 0; p < kPageCount; ++p) {
        for (int c = 0; c < kMaxCopies; ++c) {
            const bool present = c <= PageLastCopy[p];
            ASSERT_EQ(store.PAnsw->Page[p][c] != nullptr, present) << p << "/" << c;
            if (!present) continue;
            ++lists;
            const AnswerList& list = *store.PAnsw->Page[p][c];
            ASSERT_EQ(list.Count(), PageLastLine[p] + 1);
            for (int k = 0; k < list.Count(); ++k) {
                ++answers;
                ASSERT_TRUE(list.Text(k).empty());
                ASSERT_FALSE(list.OvRide(k));
            }
        }
    }
    EXPECT_EQ(lists, kListCount);
    EXPECT_EQ(answers, kAnswerCount);
}

struct Address {
    int page, copy, line;
    bool valid;
};

class AnswerAddressTest : public ::testing::TestWithParam<Address> {};

TEST_P(AnswerAddressTest, AccessInsideWorksAndOutsideThrowsWithoutChange) {
    const Address a = GetParam();
    TAnswer store;
    EXPECT_EQ(TAnswer::ValidAddress(a.page, a.copy, a.line), a.valid);
    if (a.valid) {
        store.SetText(a.page, a.copy, a.line, "x");
        store.SetOvRide(a.page, a.copy, a.line, true);
        EXPECT_EQ(store.Text(a.page, a.copy, a.line), "x");
        EXPECT_TRUE(store.OvRide(a.page, a.copy, a.line));
        return;
    }
    EXPECT_THROW(store.Text(a.page, a.copy, a.line), AnswerAddressError);
    EXPECT_THROW(store.SetText(a.page, a.copy, a.line, "x"), AnswerAddressError);
    EXPECT_THROW(store.OvRide(a.page, a.copy, a.line), AnswerAddressError);
    EXPECT_THROW(store.SetOvRide(a.page, a.copy, a.line, true), AnswerAddressError);
    // Nothing anywhere changed.
    for (int p = 0; p < kPageCount; ++p)
        for (int c = 0; c <= PageLastCopy[p]; ++c)
            for (int k = 0; k <= PageLastLine[p]; ++k) ASSERT_TRUE(store.Text(p, c, k).empty());
}

INSTANTIATE_TEST_SUITE_P(Addresses, AnswerAddressTest,
                         ::testing::Values(Address{0, 0, 0, true}, Address{0, 0, 1, false},
                                           Address{19, 24, 400, true}, Address{19, 24, 401, false},
                                           Address{17, 0, 300, true}, Address{17, 1, 0, false},
                                           Address{6, 4, 350, true}, Address{6, 5, 0, false},
                                           Address{20, 0, 0, false}, Address{-1, 0, 0, false},
                                           Address{1, -1, 0, false}, Address{1, 0, -1, false},
                                           Address{12, 24, 250, true}, Address{13, 0, 400, true}));

TEST(Answers, LineAboveLastIsRejectedInEveryPageCopy) {
    TAnswer store;
    for (int p = 0; p < kPageCount; ++p)
        for (int c = 0; c <= PageLastCopy[p]; ++c) {
            EXPECT_NO_THROW(store.Text(p, c, PageLastLine[p]));
            EXPECT_THROW(store.Text(p, c, PageLastLine[p] + 1), AnswerAddressError) << p << "/" << c;
        }
}

TEST(Answers, OverrideOfOneCopyLeavesOtherCopiesAlone) {
    TAnswer store;
    store.SetOvRide(12, 3, 7, true);
    store.SetText(12, 3, 7, "a");
    for (int c = 0; c <= PageLastCopy[12]; ++c) {
        EXPECT_EQ(store.OvRide(12, c, 7), c == 3);
        EXPECT_EQ(store.Text(12, c, 7), c == 3 ? "a" : "");
    }
}

TEST(Answers, FailedPageCopyIsReportedAndTheStoreStillBuilt) {
    test::ReportRecorder rec;
    test::SetAnswerAllocationFailureForTesting(3);  // page 2's list
    TAnswer store;
    test::SetAnswerAllocationFailureForTesting(0);
    EXPECT_EQ(rec.codes(), std::vector<int>{18043});
    EXPECT_EQ(store.List(2, 0).Count(), 0);
    EXPECT_THROW(store.Text(2, 0, 0), AnswerAddressError);
    EXPECT_EQ(store.List(19, 24).Count(), 401);  // building went on
}

// A page copy keeps its texts in one buffer. Whatever order texts grow,
// shrink, empty and are copied from line to line in (also straight from the
// buffer itself), every line reads what was last set, and a copy of the list
// is its own.
TEST(Answers, EveryLineOfACopyReadsWhatWasLastSetIntoIt) {
    constexpr int kLines = 401;
    AnswerList list(kLines);
    std::vector<std::string> expected(kLines);
    std::mt19937 rng(5);
    const auto line = [&] { return static_cast<int>(rng() % kLines); };
    for (int step = 0; step < 6000; ++step) {
        SCOPED_TRACE(step);
        const int at = line();
        switch (step % 5) {
            case 0:
                list.SetText(at, "");
                expected[at].clear();
                break;
            case 1:
            case 2: {  // short texts, growing and shrinking
                const std::string text(rng() % 24, static_cast<char>('a' + step % 26));
                list.SetText(at, text);
                expected[at] = text;
                break;
            }
            case 3: {  // now and then a long one, so the buffer moves
                const std::string text = std::to_string(step) + std::string(rng() % 3000, 'L');
                list.SetText(at, text);
                expected[at] = text;
                break;
            }
            case 4: {  // another line's text, viewed in the list's own buffer
                const int from = line();
                list.SetText(at, list.Text(from));
                expected[at] = expected[from];
                break;
            }
        }
        for (int k = 0; k < kLines; ++k) ASSERT_EQ(list.Text(k), expected[k]) << "line " << k;
    }
    AnswerList copy = list;
    EXPECT_TRUE(copy.SameTexts(list));
    list.SetText(0, "changed after the copy");
    EXPECT_FALSE(copy.SameTexts(list));
    EXPECT_EQ(copy.Text(0), expected[0]);
    for (int k = 1; k < kLines; ++k) ASSERT_EQ(copy.Text(k), expected[k]);
}

// What the store gives for a text works where a std::string did.
TEST(Answers, AnAnswerTextWorksAsAString) {
    TAnswer store;
    store.SetText(1, 0, 0, "Ann");
    const std::string& held = store.Text(1, 0, 0);  // a copy of its own
    store.SetText(1, 0, 0, "Bo, a much longer name than before");
    EXPECT_EQ(held, "Ann");
    EXPECT_EQ(store.Text(1, 0, 0) + "!", "Bo, a much longer name than before!");
    EXPECT_EQ("<" + store.Text(1, 0, 1) + ">", "<>");
    EXPECT_EQ(store.Text(1, 0, 0) + store.Text(1, 0, 1), "Bo, a much longer name than before");
    EXPECT_EQ(testing::PrintToString(store.Text(1, 0, 0)), "\"Bo, a much longer name than before\"");
}

/*
 * Tests the answer store TAnswer and its per-copy AnswerList. The first group covers the store's
 * shape after construction, address checks that throw AnswerAddressError and leave everything
 * unchanged, allocation failure, and the list's shared text buffer under random edits and copying.
 * The second group covers the journal. StartJournal, then edits, then TakeJournal must yield each
 * changed line once, in address order, with its text and override flag before and after, plus the
 * CalcState before and after. Replay(journal, true) must restore the earlier image and
 * Replay(journal, false) the later one. The pass watch must report whether any text differs from
 * its start. Every check compares against an Image built by reading the store line by line, so it
 * does not depend on the journal.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "answers/Answers.h"

using namespace tessel;

// The recorder is set up before the store is built, so any report raised during construction would
// be caught. Lists are counted as the present page copies and answers as every line of them, and
// the totals must match kListCount and kAnswerCount.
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
            // A copy exists exactly when its index is at most PageLastCopy[p]; every slot above
            // that must hold a null pointer, not an empty list.
            const bool present = c <= PageLastCopy[p];
            ASSERT_EQ(store.PAnsw->Page[p][c] != nullptr, present) << p << "/" << c;
            if (!present) continue;
            ++lists;
            const AnswerList& list = *store.PAnsw->Page[p][c];
            // Lines run from 0 through PageLastLine[p] inclusive, hence the +1.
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

// valid is the answer ValidAddress is expected to give for this page, copy and line.
struct Address {
    int page, copy, line;
    bool valid;
};

class AnswerAddressTest : public ::testing::TestWithParam<Address> {};

// A rejected address must throw from all four accessors. The sweep afterwards reads every line of
// every copy, so a bad write that landed in a neighbouring list would show up as non-empty text.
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

// The cases come in edge pairs: the last line and one past it ({19, 24, 400} valid, {19, 24, 401}
// not), the last copy and one past it ({6, 4} valid, {6, 5} not), and page 20 rejected. A negative
// page, copy or line is each rejected on its own.
INSTANTIATE_TEST_SUITE_P(Addresses, AnswerAddressTest,
                         ::testing::Values(Address{0, 0, 0, true}, Address{0, 0, 1, false},
                                           Address{19, 24, 400, true}, Address{19, 24, 401, false},
                                           Address{17, 0, 300, true}, Address{17, 1, 0, false},
                                           Address{6, 4, 350, true}, Address{6, 5, 0, false},
                                           Address{20, 0, 0, false}, Address{-1, 0, 0, false},
                                           Address{1, -1, 0, false}, Address{1, 0, -1, false},
                                           Address{12, 24, 250, true}, Address{13, 0, 400, true}));

// Probes the one-past-the-end line in every page copy, not only the sampled addresses.
TEST(Answers, LineAboveLastIsRejectedInEveryPageCopy) {
    TAnswer store;
    for (int p = 0; p < kPageCount; ++p)
        for (int c = 0; c <= PageLastCopy[p]; ++c) {
            EXPECT_NO_THROW(store.Text(p, c, PageLastLine[p]));
            EXPECT_THROW(store.Text(p, c, PageLastLine[p] + 1), AnswerAddressError) << p << "/" << c;
        }
}

// The flag is set before any text exists on the line, and neither the flag nor the text may leak
// into the other copies of page 12.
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
    // The hook fails one allocation during construction and is reset straight after, so later
    // stores build normally.
    test::SetAnswerAllocationFailureForTesting(3);  // page 2's list
    TAnswer store;
    test::SetAnswerAllocationFailureForTesting(0);
    // The failure is reported once with code 18043. The failed list stays empty, so every address
    // in it throws, and a full list for page 19 copy 24 shows construction carried on.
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
    // A fixed seed makes any failing step reproducible; expected mirrors what each line should
    // hold.
    std::mt19937 rng(5);
    const auto line = [&] { return static_cast<int>(rng() % kLines); };
    for (int step = 0; step < 6000; ++step) {
        SCOPED_TRACE(step);
        const int at = line();
        // step % 5 picks the operation: 0 empties a line, 1 and 2 write 0–23 characters, 3 writes
        // up to about 3000 characters so the buffer has to grow and move, and 4 copies another
        // line.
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
                // The source is a view into the list's own buffer, and at may even equal from.
                // SetText must still store the right text when writing moves or reuses the storage
                // it reads from.
                list.SetText(at, list.Text(from));
                expected[at] = expected[from];
                break;
            }
        }
        // Every line is checked after each step, so damage to a line other than the one written is
        // caught at once.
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
    // Rewriting the line with a longer text would move the buffer; held must keep "Ann", so
    // binding the result to a const reference must not leave it pointing into the store.
    const std::string& held = store.Text(1, 0, 0);  // a copy of its own
    store.SetText(1, 0, 0, "Bo, a much longer name than before");
    EXPECT_EQ(held, "Ann");
    EXPECT_EQ(store.Text(1, 0, 0) + "!", "Bo, a much longer name than before!");
    // Concatenation must work with the store's text on either side, and gtest must print it as a
    // quoted string.
    EXPECT_EQ("<" + store.Text(1, 0, 1) + ">", "<>");
    EXPECT_EQ(store.Text(1, 0, 0) + store.Text(1, 0, 1), "Bo, a much longer name than before");
    EXPECT_EQ(testing::PrintToString(store.Text(1, 0, 0)), "\"Bo, a much longer name than before\"");
}

// ----- The journal of an edit -------------------------------------------------

namespace {

using JLine = AnswerJournal::Line;

// Every answer of a store and the calculation's state: what the journal is
// checked against, built here and not by the store.
struct Image {
    // One pair of text and override flag per line, in page, copy, line order; the journal test
    // later indexes this vector by walking the same loops.
    std::vector<std::pair<std::string, bool>> answers;
    CalcState state;
    bool operator==(const Image&) const = default;
};

Image imageOf(const TAnswer& store) {
    Image image;
    for (int p = 0; p < kPageCount; ++p)
        for (int c = 0; c <= PageLastCopy[p]; ++c)
            for (int l = 0; l <= PageLastLine[p]; ++l)
                image.answers.emplace_back(std::string(store.Text(p, c, l)), store.OvRide(p, c, l));
    // The braces fill CalcState's members in order: the work totals, the error flag, the six
    // continuation flags (A1, A1S, A2, A2S, A3, A3S) and UnderOverrides.
    image.state = {store.WorkTotals,
                   store.ErrFlag,
                   {store.SchedA1Cont, store.SchedA1SCont, store.SchedA2Cont, store.SchedA2SCont,
                    store.SchedA3Cont, store.SchedA3SCont},
                   store.UnderOverrides};
    return image;
}

// A store with a few answers before the journal starts.
void fill(TAnswer& store) {
    store.SetText(1, 0, 5, "Jane Doe");
    store.SetText(3, 0, 79, "135,000");
    store.SetOvRide(3, 0, 79, true);
    store.SetText(8, 2, 40, "Gift of stock");
    store.SetText(18, 3, 7, "Appraisal text");
}

struct JournalCase {
    const char* name;
    std::function<void(TAnswer&)> edit;
    std::vector<JLine> lines;
};

// The journal keeps only the net change per line. Writing a text back, or setting and then
// cancelling an override, leaves no entry. A line changed several times appears once, with its
// first before and last after. Lines come in address order, not the order of the edits.
std::vector<JournalCase> journalCases() {
    return {
        {"a text change", [](TAnswer& s) { s.SetText(1, 0, 5, "John Doe"); },
         {{1, 0, 5, "Jane Doe", false, "John Doe", false}}},
        {"a new text on an empty line", [](TAnswer& s) { s.SetText(6, 4, 350, "x"); },
         {{6, 4, 350, "", false, "x", false}}},
        {"a change back to the same text",
         [](TAnswer& s) {
             s.SetText(1, 0, 5, "John Doe");
             s.SetText(1, 0, 5, "Jane Doe");
         },
         {}},
        {"the same text written again", [](TAnswer& s) { s.SetText(3, 0, 79, "135,000"); }, {}},
        {"an override flip", [](TAnswer& s) { s.SetOvRide(3, 0, 79, false); },
         {{3, 0, 79, "135,000", true, "135,000", false}}},
        {"an override set and cancelled",
         [](TAnswer& s) {
             s.SetOvRide(1, 0, 10, true);
             s.SetOvRide(1, 0, 10, false);
         },
         {}},
        {"a line changed twice, text and flag",
         [](TAnswer& s) {
             // Three writes collapse into one entry: before "135,000" with override on, after
             // "140,000" with it off.
             s.SetText(3, 0, 79, "");
             s.SetOvRide(3, 0, 79, false);
             s.SetText(3, 0, 79, "140,000");
         },
         {{3, 0, 79, "135,000", true, "140,000", false}}},
        {"lines of several copies, in address order",
         [](TAnswer& s) {
             s.SetText(8, 2, 40, "");
             s.SetText(1, 0, 5, "");
             s.SetText(8, 1, 40, "Cash");
         },
         {{1, 0, 5, "Jane Doe", false, "", false},
          {8, 1, 40, "", false, "Cash", false},
          {8, 2, 40, "Gift of stock", false, "", false}}},
        {"a copy written through List()",
         [](TAnswer& s) {
             // Writes made through the mutable reference from List() must be journaled just like
             // SetText.
             AnswerList& list = s.List(18, 3);
             list.SetText(7, "Another appraisal");
             list.SetText(8, "second line");
             list.SetOvRide(9, true);
         },
         {{18, 3, 7, "Appraisal text", false, "Another appraisal", false},
          {18, 3, 8, "", false, "second line", false},
          {18, 3, 9, "", false, "", true}}},
        {"a line changed, then its copy through List()",
         [](TAnswer& s) {
             s.SetText(8, 2, 40, "Bonds");
             s.SetText(8, 2, 41, "1,000");
             AnswerList& list = s.List(8, 2);
             list.SetText(40, "Land");
             list.SetText(41, "");
             s.SetText(8, 2, 42, "x");
         },
         {{8, 2, 40, "Gift of stock", false, "Land", false}, {8, 2, 42, "", false, "x", false}}},
        {"a copy replaced whole through List()",
         [](TAnswer& s) {
             AnswerList fresh(PageLastLine[1] + 1);
             fresh.SetText(6, "Doe");
             s.List(1, 0) = fresh;
         },
         {{1, 0, 5, "Jane Doe", false, "", false}, {1, 0, 6, "", false, "Doe", false}}},
        {"a copy only read through List()", [](TAnswer& s) { (void)s.List(8, 2).Text(40); }, {}},
    };
}

}  // namespace

TEST(AnswerJournal, RecordsEachChangedLineOnceWithItsTextAndFlagBeforeAndAfter) {
    // Each case starts from a fresh filled store, so no case sees another's edits.
    for (const JournalCase& c : journalCases()) {
        SCOPED_TRACE(c.name);
        TAnswer store;
        fill(store);
        const Image before = imageOf(store);
        store.StartJournal();
        EXPECT_TRUE(store.Journaling());
        c.edit(store);
        const Image after = imageOf(store);
        const AnswerJournal journal = store.TakeJournal();
        EXPECT_FALSE(store.Journaling());
        EXPECT_EQ(journal.lines, c.lines);
        EXPECT_EQ(journal.Empty(), c.lines.empty());
        // The calculation state is captured even when the edit never touches it; before and after
        // must then be equal.
        EXPECT_EQ(journal.before, before.state);
        EXPECT_EQ(journal.after, after.state);
        // Taking it changed nothing; replaying it goes back and forth.
        EXPECT_EQ(imageOf(store), after);
        // Undoing and then redoing must both land on whole images, not merely on the journaled
        // lines.
        store.Replay(journal, true);
        EXPECT_EQ(imageOf(store), before);
        store.Replay(journal, false);
        EXPECT_EQ(imageOf(store), after);
    }
}

// No line changes here, yet the journal is not Empty because the state moved. Replaying backwards
// must also clear the entry KeepUnderOverride added.
TEST(AnswerJournal, KeepsTheCalculationsStateBeforeAndAfter) {
    TAnswer store;
    store.WorkTotals.Part1 = 100;
    store.SchedA2SCont = true;
    const CalcState before = store.State();
    store.StartJournal();
    store.WorkTotals.Part1 = 250;
    store.WorkTotals.PriorGifts = 7;
    store.ErrFlag = true;
    store.SchedA2SCont = false;
    store.SchedA3Cont = true;
    store.KeepUnderOverride(3, 0, 79, "120,000");
    const CalcState after = store.State();
    const AnswerJournal journal = store.TakeJournal();
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_FALSE(journal.Empty());
    EXPECT_EQ(journal.before, before);
    EXPECT_EQ(journal.after, after);
    store.Replay(journal, true);
    EXPECT_EQ(store.State(), before);
    EXPECT_EQ(store.WorkTotals.Part1, 100);
    EXPECT_TRUE(store.SchedA2SCont);
    EXPECT_FALSE(store.SchedA3Cont || store.ErrFlag);
    EXPECT_TRUE(store.UnderOverrides.empty());
    store.Replay(journal, false);
    EXPECT_EQ(store.State(), after);
}

TEST(AnswerJournal, WithoutAJournalNothingIsRecordedAndAStartBeginsAnew) {
    TAnswer store;
    fill(store);
    EXPECT_FALSE(store.Journaling());
    store.SetText(1, 0, 5, "before any journal");
    // Without a running journal, TakeJournal gives an empty journal whose before is the current
    // state.
    const AnswerJournal none = store.TakeJournal();
    EXPECT_TRUE(none.Empty());
    EXPECT_EQ(none.before, store.State());

    store.StartJournal();
    store.SetText(1, 0, 5, "first journal");
    store.StartJournal();
    store.SetText(1, 0, 6, "second journal");
    const AnswerJournal journal = store.TakeJournal();
    EXPECT_EQ(journal.lines, (std::vector<JLine>{{1, 0, 6, "", false, "second journal", false}}));
    // Ended: later changes are nobody's.
    store.SetText(1, 0, 7, "after");
    EXPECT_TRUE(store.TakeJournal().Empty());
}

// Many random changes, through SetText, SetOvRide and List(), against the
// difference of two whole images.
TEST(AnswerJournal, AgreesWithTheDifferenceOfWholeImagesOverRandomChanges) {
    // 20 rounds of 200 random edits each, with a fixed seed.
    std::mt19937 random(45);
    for (int round = 0; round < 20; ++round) {
        TAnswer store;
        fill(store);
        const Image before = imageOf(store);
        store.StartJournal();
        const std::vector<std::string> texts = {"", "a", "Jane Doe", "135,000", std::string(300, 'z')};
        for (int k = 0; k < 200; ++k) {
            // A few copies, so that lines meet again.
            const int page = std::vector<int>{1, 3, 8, 18}[random() % 4];
            // Taking % 3 after the page's copy count keeps edits to at most the first three copies
            // of a page.
            const int copy = static_cast<int>(random() % static_cast<unsigned>(PageLastCopy[page] + 1)) % 3;
            const int line = static_cast<int>(random() % 8) + (page == 3 ? 76 : 4);
            const std::string& text = texts[random() % texts.size()];
            // One edit in five flips an override, one writes through List(), and the other three
            // go through SetText.
            switch (random() % 5) {
            case 0: store.SetOvRide(page, copy, line, random() % 2 == 0); break;
            case 1: store.List(page, copy).SetText(line, text); break;
            default: store.SetText(page, copy, line, text); break;
            }
        }
        const Image after = imageOf(store);
        const AnswerJournal journal = store.TakeJournal();
        std::vector<JLine> expected;
        // at walks the same order imageOf used, so before.answers[at] and after.answers[at] belong
        // to address (p, c, l), and expected comes out in address order.
        size_t at = 0;
        for (int p = 0; p < kPageCount; ++p)
            for (int c = 0; c <= PageLastCopy[p]; ++c)
                for (int l = 0; l <= PageLastLine[p]; ++l, ++at)
                    if (before.answers[at] != after.answers[at])
                        expected.push_back({p, c, l, before.answers[at].first, before.answers[at].second,
                                            after.answers[at].first, after.answers[at].second});
        ASSERT_EQ(journal.lines, expected) << "round " << round;
        store.Replay(journal, true);
        ASSERT_EQ(imageOf(store), before) << "round " << round;
    }
}

namespace {
// Compares texts only, because override flags alone must not count as a change to the pass watch;
// both images come from the same store shape, so their sizes match.
bool sameTexts(const Image& a, const Image& b) {
    for (size_t i = 0; i < a.answers.size(); ++i)
        if (a.answers[i].first != b.answers[i].first) return false;
    return true;
}
}  // namespace

// A settle asks the pass watch whether a pass changed any text: it must say
// so exactly when the texts differ from before, whatever wrote them (a line
// written and written back, a copy replaced through List(), overrides alone),
// and with or without a journal running beside it, which it leaves as it was.
TEST(AnswerPassWatch, SaysWhetherAnyTextDiffersFromTheStart) {
    std::mt19937 random(19);
    for (int round = 0; round < 40; ++round) {
        TAnswer store;
        fill(store);
        // Odd rounds run a journal alongside the watch, to show that the watch neither stops the
        // journal nor hides edits from it.
        const bool journal = round % 2 == 1;
        if (journal) store.StartJournal();
        const Image before = imageOf(store);
        store.StartPassWatch();
        const std::vector<std::string> texts = {"", "a", "Jane Doe", "135,000"};
        const int changes = static_cast<int>(random() % 6);
        for (int k = 0; k < changes; ++k) {
            const int page = std::vector<int>{1, 3, 8}[random() % 3];
            // Only page 8 varies the copy, between 0 and 1; pages 1 and 3 use copy 0.
            const int copy = page == 8 ? static_cast<int>(random() % 2) : 0;
            const int line = static_cast<int>(random() % 4) + (page == 3 ? 76 : 4);
            const std::string was(store.Text(page, copy, line));
            const std::string& text = texts[random() % texts.size()];
            switch (random() % 4) {
            case 0: store.SetOvRide(page, copy, line, random() % 2 == 0); break;
            case 1: store.List(page, copy).SetText(line, text); break;
            // A text written and then written back leaves the texts as they were, so on its own it
            // must not make the watch report a change.
            case 2:
                store.SetText(page, copy, line, text);
                store.SetText(page, copy, line, was);  // written back
                break;
            default: store.SetText(page, copy, line, text); break;
            }
        }
        const Image after = imageOf(store);
        // True exactly when some text differs from the start; rounds with zero edits or only
        // override flips must give false.
        EXPECT_EQ(store.EndPassWatch(), !sameTexts(before, after)) << "round " << round;
        EXPECT_EQ(store.Journaling(), journal);
        if (journal) {
            const AnswerJournal j = store.TakeJournal();
            // The journal run beside the watch must still undo every edit of the round.
            store.Replay(j, true);
            EXPECT_EQ(imageOf(store), before) << "round " << round;
        }
    }
}

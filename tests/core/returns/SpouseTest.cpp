// The consenting spouse's return made from a return.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "answers/Answers.h"
#include "answers/Attachments.h"
#include "calc/CalcSupport.h"
#include "calc/LateReturn.h"
#include "calc/Settle.h"
#include "files/ClientFile.h"
#include "returns/Spouse.h"

namespace tessel {
namespace {

struct At {
    int page, copy, line;
};

std::string text(const TAnswer& s, At a) {
    return s.Text(a.page, a.copy, a.line);
}

// A gift of Schedule A: its column A line and split mark, and the entries of
// columns A to F in order (five in Part 1, six in Parts 2 and 3).
struct Gift {
    At a;
    int split;
    std::vector<std::string> columns;
    bool splitMark;
};

void put(TAnswer& s, const Gift& g) {
    for (size_t c = 0; c < g.columns.size(); ++c)
        s.SetText(g.a.page, g.a.copy, g.a.line + static_cast<int>(c), g.columns[c]);
    s.SetText(g.a.page, g.a.copy, g.split, g.splitMark ? "X" : "");
}

// Columns A to F and the split mark as the return holds them.
std::vector<std::string> read(const TAnswer& s, const Gift& at) {
    std::vector<std::string> out;
    for (size_t c = 0; c < at.columns.size(); ++c)
        out.push_back(s.Text(at.a.page, at.a.copy, at.a.line + static_cast<int>(c)));
    out.push_back(s.Text(at.a.page, at.a.copy, at.split));
    return out;
}

std::vector<std::string> expected(const Gift& g) {
    std::vector<std::string> out = g.columns;
    out.push_back(g.splitMark ? "X" : "");
    return out;
}

// Gifts with the columns of a Part, placed anywhere.
Gift part1(At a, int split, std::string number, std::string donee, std::string value, bool splitMark) {
    return {a, split, {std::move(number), std::move(donee), "100", "3/1/2019", std::move(value)}, splitMark};
}
Gift part23(At a, int split, std::string number, std::string donee, std::string value, bool splitMark,
            std::string election = "") {
    return {a,
            split,
            {std::move(number), std::move(donee), std::move(election), "100", "3/1/2019", std::move(value)},
            splitMark};
}

// Page 1 of a return whose donor consents to split gifts with Robert.
void consenting(TAnswer& s) {
    s.SetText(1, 0, 0, "Margaret A.");
    s.SetText(1, 0, 1, "Whitfield");
    s.SetText(1, 0, 2, "987-65-4321");
    s.SetText(1, 0, 3, "1200 N. Lake Shore Drive");
    s.SetText(1, 0, 4, "Illinois");
    s.SetText(1, 0, 5, "Chicago, IL 60611");
    s.SetText(1, 0, 6, "United States");
    s.SetText(1, 0, 16, "X");
    s.SetText(1, 0, 18, "Robert J. Whitfield");
    s.SetText(1, 0, 19, "987-65-4322");
    s.SetText(1, 0, 21, "X");  // line 15 No
    s.SetText(1, 0, 22, "X");  // line 16 married
    s.SetText(1, 0, 25, "6/1/2019");
    s.SetText(1, 0, 47, "X");
}

class SpouseReturnTest : public ::testing::Test {
protected:
    test::ReportRecorder reports;
};

TEST_F(SpouseReturnTest, Page1NamesTheSpouseAsDonorAndCopiesWhatBothShare) {
    TAnswer original;
    consenting(original);
    original.SetText(1, 0, 7, "X");   // donor died: the donor's own
    original.SetText(1, 0, 12, "X");  // 11a: the donor's own history
    original.SetText(1, 0, 49, "X");  // 19, DSUE: the donor's own
    original.SetText(1, 0, 54, "Daniel K. Ortiz, CPA");
    original.SetText(1, 0, 55, "4/9/2020");
    original.SetText(1, 0, 57, "P01234567");
    original.SetText(1, 0, 48, "X");  // line 17 No on the original: both file all the same
    original.SetText(1, 0, 61, "Whitfield, Margaret A.");
    original.SetText(1, 0, 11, "Whitfield-709-2019");

    const auto spouse = MakeSpouseReturn(original);
    const struct {
        int line;
        const char* want;
    } cases[] = {
        {0, "Robert J."},
        {1, "Whitfield"},
        {2, "987-65-4322"},
        {3, "1200 N. Lake Shore Drive"},
        {4, "Illinois"},
        {5, "Chicago, IL 60611"},
        {6, "United States"},
        {7, ""},
        {12, ""},
        {49, ""},
        {16, "X"},
        {17, ""},
        {18, "Margaret A. Whitfield"},
        {19, "987-65-4321"},
        {20, ""},
        {21, "X"},
        {22, "X"},
        {23, ""},
        {25, "6/1/2019"},
        {47, "X"},
        {48, ""},
        {54, "Daniel K. Ortiz, CPA"},
        {55, ""},
        {57, "P01234567"},
        {61, "Whitfield, Robert J. (consenting spouse of Margaret A. Whitfield)"},
        {11, "Whitfield-Robert-J-709-2019"},
    };
    for (const auto& c : cases) EXPECT_EQ(spouse->Text(1, 0, c.line), c.want) << "P1:" << c.line;
}

TEST_F(SpouseReturnTest, SpouseNameSplitsAtTheLastBlank) {
    const struct {
        const char* line13;
        const char* first;
        const char* last;
    } cases[] = {
        {"Robert J. Whitfield", "Robert J.", "Whitfield"},
        {"  Robert   Whitfield  ", "Robert", "Whitfield"},
        {"Cher", "", "Cher"},
    };
    for (const auto& c : cases) {
        TAnswer s;
        consenting(s);
        s.SetText(1, 0, 18, c.line13);
        const SpouseReturnNames n = SpouseNamesFrom(s);
        EXPECT_EQ(n.firstName, c.first) << c.line13;
        EXPECT_EQ(n.lastName, c.last) << c.line13;
        EXPECT_EQ(n.spouseName, "Margaret A. Whitfield");
    }
}

TEST_F(SpouseReturnTest, NamesChangedByTheUserAreTheOnesUsed) {
    TAnswer original;
    consenting(original);
    SpouseReturnNames n = SpouseNamesFrom(original);
    n.firstName = "Robert James";
    n.lastName = "Whitfield-Greene";
    n.ssn = "987-65-4399";
    n.spouseName = "Margaret Anne Whitfield";
    const auto spouse = MakeSpouseReturn(original, n);
    EXPECT_EQ(spouse->Text(1, 0, 0), "Robert James");
    EXPECT_EQ(spouse->Text(1, 0, 1), "Whitfield-Greene");
    EXPECT_EQ(spouse->Text(1, 0, 2), "987-65-4399");
    EXPECT_EQ(spouse->Text(1, 0, 18), "Margaret Anne Whitfield");
    EXPECT_EQ(spouse->Text(1, 0, 11), "Whitfield-Greene-Robert-James-709-2019");
}

// Where a gift stands: its column A line and its split mark.
struct Place {
    At a;
    int split;
};

// A gift of the original and where it is expected on the spouse's return,
// with its new item number (nowhere for a gift that stays in the original).
struct Move {
    Gift gift;
    std::optional<Place> to;
    const char* number;
};

struct MoveCase {
    const char* name;
    std::vector<Move> moves;
};

TEST_F(SpouseReturnTest, GiftsChangeSidesWithTheirColumnsAndSplitMarks) {
    const std::vector<MoveCase> cases = {
        {"Part 1, page 2: split gifts packed after the spouse's, unsplit stay",
         {{part1({2, 0, 3}, 31, "1", "Anna, daughter; cash", "20,000", false), std::nullopt, ""},
          {part1({2, 0, 10}, 32, "2", "Ben, son; cash", "30,000", true), Place{{2, 0, 38}, 66}, "2"},
          {part1({2, 0, 24}, 34, "4", "Cara, niece; cash", "16,001", true), Place{{2, 0, 45}, 67}, "3"},
          {part1({2, 0, 45}, 67, "12", "Dan, stepson; cash", "30,000", true), Place{{2, 0, 3}, 31}, "1"}}},
        {"Part 1 continuation rows; the spouse's unsplit gift keeps its empty mark",
         {{part1({6, 1, 2 + 7 * 39}, 301 + 39, "50", "Eve; cash", "18,000", true), Place{{2, 0, 38}, 66},
           "3"},
          {part1({7, 3, 2 + 7 * 5}, 301 + 5, "60", "Finn; cash", "22,000", true), Place{{2, 0, 10}, 32}, "2"},
          {part1({7, 0, 2}, 301, "61", "Gus; cash", "5,000", false), Place{{2, 0, 3}, 31}, "1"}}},
        {"Part 2: the election box travels with the gift",
         {{part23({2, 0, 75}, 107, "1", "Hal, grandson; cash", "40,000", true, "X"), Place{{2, 0, 115}, 147},
           "2"},
          {part23({8, 1, 2 + 8 * 3}, 350 + 3, "9", "Ivy; cash", "40,000", true), Place{{2, 0, 123}, 148},
           "3"},
          {part23({9, 2, 2 + 8 * 7}, 350 + 7, "20", "Jo; cash", "30,000", true, "X"), Place{{2, 0, 75}, 107},
           "1"}}},
        {"Part 3: the fifth split gift runs onto the continuation page",
         {{part23({2, 0, 157}, 189, "1", "Trust 1", "10,000", true), Place{{2, 0, 197}, 229}, "1"},
          {part23({2, 0, 165}, 190, "2", "Trust 2", "10,000", true), Place{{2, 0, 205}, 230}, "2"},
          {part23({2, 0, 173}, 191, "3", "Trust 3", "10,000", false), std::nullopt, ""},
          {part23({2, 0, 181}, 192, "4", "Trust 4", "10,000", true), Place{{2, 0, 213}, 231}, "3"},
          {part23({10, 0, 2}, 350, "5", "Trust 5", "10,000", true), Place{{2, 0, 221}, 232}, "4"},
          {part23({10, 2, 2}, 350, "6", "Trust 6", "10,000", true), Place{{11, 0, 2}, 350}, "5"}}},
        {"a gift without an item number keeps none",
         {{part1({2, 0, 38}, 66, "10", "Kim; cash", "1,000", true), Place{{2, 0, 3}, 31}, "1"},
          {part1({2, 0, 45}, 67, "", "Lou; cash", "2,000", true), Place{{2, 0, 10}, 32}, ""},
          {part1({2, 0, 52}, 68, "12", "Max; cash", "3,000", true), Place{{2, 0, 17}, 33}, "2"}}},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        TAnswer original;
        consenting(original);
        for (const Move& m : c.moves) put(original, m.gift);
        const auto spouse = MakeSpouseReturn(original);
        for (const Move& m : c.moves) {
            const Gift& g = m.gift;
            if (!m.to) {
                for (int page : {2, 6, 7, 8, 9, 10, 11})
                    for (int copy = 0; copy <= PageLastCopy[page]; ++copy)
                        for (int line = 0; line <= PageLastLine[page]; ++line)
                            ASSERT_NE(spouse->Text(page, copy, line), g.columns[1]);
                continue;
            }
            Gift want = g;
            want.columns[0] = m.number;
            const Gift where{m.to->a, m.to->split, g.columns, g.splitMark};
            EXPECT_EQ(read(*spouse, where), expected(want)) << g.columns[1];
        }
    }
}

// The statements that describe gifts both spouses report come along, naming
// the items as the gifts now stand; the donor's own elections and a
// statement about gifts that stay behind do not.
TEST_F(SpouseReturnTest, StatementsOfTheSplitGiftsComeAlong) {
    using K = AttachmentKind;
    TAnswer original;
    consenting(original);
    put(original, part1({2, 0, 3}, 31, "1", "Anna, daughter; cash", "20,000", false));
    put(original, part1({2, 0, 10}, 32, "2", "Ben, son; painting", "30,000", true));
    put(original, part1({2, 0, 45}, 67, "12", "Dan, stepson; bonds", "30,000", true));
    put(original, part23({2, 0, 157}, 189, "1", "Lee Trust; Crummey withdrawal powers", "10,000", true));
    WriteAttachments(original,
                     {{K::Valuation, "Cash and painting", {{1, false, "1"}, {1, false, "2"}}, "Appraised by J."},
                      {K::Valuation, "Bonds", {{1, true, "12"}}, "Valued at the mean"},
                      {K::Trust, "Lee Trust", {{3, false, "1"}}, "Terms"},
                      {K::Election2632c, "Election", {{3, false, "1"}}, "The donor elects"},
                      {K::Valuation, "Cash", {{1, false, "1"}}, "Anna's gift alone"},
                      {K::DsueSupport, "DSUE", {}, "Harold's estate"}});
    // Another program wrote the first one's items with blanks around a number.
    original.SetText(kAttachmentPage, 0, AttachmentLine(0) + 2, "1:1, 1: 2 ");
    const auto spouse = MakeSpouseReturn(original);
    // Dan's gift is the new donor's item 1; Ben's follows among the gifts
    // made by spouse as item 2; the trust is the spouse's list's item 1.
    const std::vector<Attachment> carried = {
        {K::Valuation, "Cash and painting", {{1, true, "2"}}, "Appraised by J."},
        {K::Valuation, "Bonds", {{1, false, "1"}}, "Valued at the mean"},
        {K::Trust, "Lee Trust", {{3, true, "1"}}, "Terms"},
    };
    EXPECT_TRUE(ReadAttachments(*spouse) == carried);
    EXPECT_EQ(spouse->Text(2, 0, 38), "2");   // Ben, among the gifts made by spouse
    EXPECT_TRUE(reports.codes().empty());
}

// The couple files together as a rule: the filing date and the rates entered
// come along; the payment date and the extension are the spouse's own.
TEST_F(SpouseReturnTest, TheFilingDateAndTheRatesComeAlongButNotThePaymentOrTheExtension) {
    TAnswer original;
    consenting(original);
    put(original, part1({2, 0, 10}, 32, "2", "Ben, son; painting", "30,000", true));
    WriteLateFacts(original, {"3/16/2026", "4/1/2026", true, {{0, "6"}}});
    const auto spouse = MakeSpouseReturn(original);
    EXPECT_EQ(ReadLateFacts(*spouse), (LateFacts{"3/16/2026", "", false, {{0, "6"}}}));

    // A return without late facts gives a spouse's return without them.
    WriteLateFacts(original, {});
    EXPECT_TRUE(ReadLateFacts(*MakeSpouseReturn(original)).empty());
}

TEST_F(SpouseReturnTest, NontaxablePortionOnScheduleDFollowsItsTransfer) {
    TAnswer original;
    consenting(original);
    // Donor: an unsplit direct skip, then a split one; spouse: one direct skip.
    put(original, part23({2, 0, 75}, 107, "1", "Hal, grandson", "40,000", false));
    put(original, part23({2, 0, 83}, 108, "2", "Ivy, granddaughter", "40,000", true));
    put(original, part23({2, 0, 115}, 147, "3", "Jo, step-grandson", "30,000", true));
    original.SetText(4, 0, 2, "5,000");   // Hal's row
    original.SetText(4, 0, 6, "7,000");   // Ivy's row
    original.SetText(4, 0, 26, "3,000");  // Jo's row, spouse's side

    const auto spouse = MakeSpouseReturn(original);
    EXPECT_EQ(spouse->Text(4, 0, 0), "1");  // Jo, now the donor's first direct skip
    EXPECT_EQ(spouse->Text(4, 0, 2), "3,000");
    EXPECT_EQ(spouse->Text(4, 0, 3), "12,000");
    EXPECT_EQ(spouse->Text(4, 0, 6), "");    // no second donor transfer
    EXPECT_EQ(spouse->Text(4, 0, 24), "2");  // Ivy, now the spouse's
    EXPECT_EQ(spouse->Text(4, 0, 26), "7,000");
    EXPECT_EQ(spouse->Text(4, 0, 27), "13,000");
    EXPECT_EQ(spouse->Text(4, 0, 30), "");
}

TEST_F(SpouseReturnTest, NontaxablePortionFollowsOntoTheContinuationRows) {
    TAnswer original;
    consenting(original);
    // Eight split direct skips of the donor: the seventh and eighth stand on
    // Schedule D's continuation page, on both returns.
    for (int i = 0; i < 8; ++i) {
        const At a = i < 4 ? At{2, 0, 75 + 8 * i} : At{8, 0, 2 + 8 * (i - 4)};
        const int split = i < 4 ? 107 + i : 350 + (i - 4);
        put(original,
            part23(a, split, std::to_string(i + 1), "Grandchild " + std::to_string(i + 1), "20,000", true));
    }
    original.SetText(13, 0, 5, "1,000");   // the seventh
    original.SetText(13, 0, 10, "2,000");  // the eighth
    const auto spouse = MakeSpouseReturn(original);
    EXPECT_EQ(spouse->Text(14, 0, 2), "7");
    EXPECT_EQ(spouse->Text(14, 0, 5), "1,000");
    EXPECT_EQ(spouse->Text(14, 0, 10), "2,000");
    EXPECT_EQ(spouse->Text(13, 0, 5), "");
}

TEST_F(SpouseReturnTest, MissingConsentIsRefusedWithWhatIsMissing) {
    const struct {
        const char* name;
        std::function<void(TAnswer&)> change;
        std::vector<std::string> missing;
    } cases[] = {
        {"line 12 No",
         [](TAnswer& s) {
             s.SetText(1, 0, 16, "");
             s.SetText(1, 0, 17, "X");
         },
         {"Line 12 (consent to split gifts) is not answered Yes."}},
        {"line 12 unanswered",
         [](TAnswer& s) { s.SetText(1, 0, 16, ""); },
         {"Line 12 (consent to split gifts) is not answered Yes."}},
        {"no spouse's name",
         [](TAnswer& s) { s.SetText(1, 0, 18, "   "); },
         {"Line 13 (name of consenting spouse) is empty."}},
        {"no spouse's SSN",
         [](TAnswer& s) { s.SetText(1, 0, 19, ""); },
         {"Line 14 (consenting spouse's SSN) is empty."}},
        {"nothing at all",
         [](TAnswer& s) { s.SetText(1, 0, 16, ""), s.SetText(1, 0, 18, ""), s.SetText(1, 0, 19, ""); },
         {"Line 12 (consent to split gifts) is not answered Yes.",
          "Line 13 (name of consenting spouse) is empty.", "Line 14 (consenting spouse's SSN) is empty."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TAnswer original;
        consenting(original);
        c.change(original);
        EXPECT_EQ(MissingSpouseConsent(original), c.missing);
        try {
            (void)MakeSpouseReturn(original);
            ADD_FAILURE() << "made a spouse's return";
        } catch (const SpouseReturnRefused& e) {
            EXPECT_EQ(e.missing(), c.missing);
        }
    }
}

TEST_F(SpouseReturnTest, NamesEmptiedByTheUserAreRefused) {
    TAnswer original;
    consenting(original);
    SpouseReturnNames n = SpouseNamesFrom(original);
    n.lastName = " ";
    n.ssn = "";
    EXPECT_EQ(MissingSpouseNames(n), (std::vector<std::string>{"The consenting spouse's last name is empty.",
                                                               "The consenting spouse's SSN is empty."}));
    EXPECT_THROW((void)MakeSpouseReturn(original, n), SpouseReturnRefused);
}

// ----- Whole returns ----------------------------------------------------------------

// The gifts of one side, packed: columns B to F and the split mark of each,
// without the places the gifts stand in and their item numbers.
std::vector<std::vector<std::string>> splitGifts(const TAnswer& s, bool donor, bool splitOnly) {
    struct L {
        int a, split, stride, cont, contSplit;
    };
    const L donorLists[] = {{3, 31, 7, 6, 301}, {75, 107, 8, 8, 350}, {157, 189, 8, 10, 350}};
    const L spouseLists[] = {{38, 66, 7, 7, 301}, {115, 147, 8, 9, 350}, {197, 229, 8, 11, 350}};
    std::vector<std::vector<std::string>> out;
    for (const L& l : donor ? donorLists : spouseLists) {
        auto take = [&](int page, int copy, int a, int split) {
            std::vector<std::string> g;
            for (int c = 0; c < l.stride - 2; ++c) g.push_back(s.Text(page, copy, a + c));
            g.push_back(s.Text(page, copy, split));
            bool any = false;
            for (const auto& t : g) any = any || !t.empty();
            // Item numbers are given anew on each return.
            g.erase(g.begin());
            if (any && (!splitOnly || g.back() == "X")) out.push_back(g);
        };
        for (int i = 0; i < 4; ++i) take(2, 0, l.a + l.stride * i, l.split + i);
        for (int copy = 0; copy < 4; ++copy)
            for (int row = 0; row < 40; ++row) take(l.cont, copy, 2 + l.stride * row, l.contSplit + row);
    }
    return out;
}

TAnswer& readSample(TAnswer& store) {
    EXPECT_TRUE(ReadClientFileAt(TESSEL_SAMPLE_FILE, store, "sample.rf9"));
    SettleReturn(store);
    return store;
}

TEST_F(SpouseReturnTest, SpouseReturnOfTheSpouseReturnGivesBackTheSplitGiftsAndNames) {
    TAnswer original;
    readSample(original);
    const auto spouse = MakeSpouseReturn(original);
    const auto back = MakeSpouseReturn(*spouse);
    for (int line : {0, 1, 2, 3, 4, 5, 6, 16, 18, 19, 20, 21, 22, 23, 24, 25, 47})
        EXPECT_EQ(back->Text(1, 0, line), original.Text(1, 0, line)) << "P1:" << line;
    EXPECT_EQ(splitGifts(*back, true, false), splitGifts(original, true, true));
    EXPECT_EQ(splitGifts(*back, false, false), splitGifts(original, false, true));
    // Every direct skip of the sample is split, so each nontaxable portion
    // comes back to the row it was entered on.
    for (int k = 0; k < 6; ++k)
        for (int line : {2 + 4 * k, 26 + 4 * k}) EXPECT_EQ(back->Text(4, 0, line), original.Text(4, 0, line));
    for (int page : {13, 14})
        for (int r = 0; r < 40; ++r)
            EXPECT_EQ(back->Text(page, 0, 5 + 5 * r), original.Text(page, 0, 5 + 5 * r));
    // The sample uses the donee worksheet, and so does the spouse's return:
    // column C is the part of each transfer its donor's own exclusion
    // covers. The same day, the donor's own gift comes first in the lists.
    EXPECT_EQ(spouse->Text(4, 0, 2), "15,000");
    EXPECT_EQ(spouse->Text(4, 0, 26), "0");
    // The sample has unsplit gifts of its own, which stay behind.
    EXPECT_LT(splitGifts(original, true, true).size(), splitGifts(original, true, false).size());
    EXPECT_TRUE(reports.codes().empty());
}

TEST_F(SpouseReturnTest, SpouseReturnOfTheSampleStartsItsOwnHistoryEmpty) {
    TAnswer original;
    readSample(original);
    const auto spouse = MakeSpouseReturn(original);
    // Entered by the preparer on the sample, none of it the spouse's.
    const At own[] = {
        {3, 0, 2},  {3, 0, 4},  {3, 0, 6},  {3, 0, 57}, {3, 0, 81}, {3, 0, 82},  {3, 0, 83},
        {3, 0, 85}, {3, 0, 86}, {3, 0, 91}, {3, 0, 92}, {12, 0, 2}, {12, 0, 6},  {4, 0, 50},
        {4, 0, 55}, {5, 0, 48}, {5, 0, 51}, {19, 0, 2}, {19, 0, 13}, {19, 0, 14},
        {2, 0, 0},  {2, 0, 1},  {2, 0, 2},  {1, 0, 49}, {1, 0, 55},
    };
    int filledOnSample = 0;
    for (const At& a : own) {
        filledOnSample += text(original, a).empty() ? 0 : 1;
        EXPECT_EQ(text(*spouse, a), "") << "P" << a.page << "[" << a.copy << "]:" << a.line;
    }
    EXPECT_GT(filledOnSample, 10);            // the sample does fill them
    // Both spouses sign the consent on the same day. The donor's first
    // direct skip is the spouse's first gift made by spouse: on the spouse's
    // return, whose donee worksheet gives the spouse's own half the
    // exclusion, all of it is a transfer, and it takes exemption in full as
    // every transfer of the sample does.
    EXPECT_EQ(spouse->Text(1, 0, 26), original.Text(1, 0, 26));
    EXPECT_EQ(original.Text(5, 0, 60), "5,000");
    EXPECT_EQ(spouse->Text(5, 0, 102), "20,000");
    EXPECT_EQ(spouse->Text(3, 0, 77), "0");   // no prior periods
    // The spouse's halves of the gifts to the two trusts not elected out
    // take the automatic allocation, as the donor's do (Schedule D, Part 2,
    // line 5); the Greene trust's 2632(c) box comes with its gift.
    EXPECT_EQ(spouse->Text(5, 0, 54), "450,000");
    EXPECT_EQ(spouse->Text(4, 0, 110), "0");  // no DSUE
    // Every continuation page it uses names its donor; the others stay empty.
    for (const At& a : {At{7, 0, 282}, At{8, 0, 322}, At{9, 0, 322}, At{13, 0, 205}, At{14, 0, 205},
                        At{15, 0, 284}, At{16, 0, 284}})
        EXPECT_EQ(text(*spouse, a), "Robert J. Whitfield") << "P" << a.page << ":" << a.line;
    for (const At& a : {At{6, 0, 282}, At{7, 1, 282}, At{10, 0, 322}, At{11, 0, 322}})
        EXPECT_EQ(text(*spouse, a), "") << "P" << a.page << "[" << a.copy << "]:" << a.line;
}

// Every text of a return, page by page.
std::vector<std::string> allTexts(const TAnswer& s) {
    std::vector<std::string> out;
    for (int page = 0; page < kPageCount; ++page)
        for (int copy = 0; copy <= PageLastCopy[page]; ++copy)
            for (int line = 0; line <= PageLastLine[page]; ++line) out.emplace_back(s.Text(page, copy, line));
    return out;
}

TEST_F(SpouseReturnTest, TheSpouseReturnIsSettled) {
    TAnswer original;
    readSample(original);
    const auto spouse = MakeSpouseReturn(original);
    const std::vector<std::string> made = allTexts(*spouse);
    spouse->Calculate();
    EXPECT_TRUE(allTexts(*spouse) == made);  // another pass changes nothing
    EXPECT_FALSE(spouse->Text(3, 0, 90).empty());
}

TEST_F(SpouseReturnTest, WithOnlySplitGiftsBothReturnsReportTheSameGiftsAndDonees) {
    TAnswer original;
    consenting(original);
    put(original, part1({2, 0, 3}, 31, "1", "Anna, daughter; cash", "30,000", true));
    put(original, part1({2, 0, 10}, 32, "2", "Ben, son; shares", "64,001", true));
    put(original, part1({6, 0, 2}, 301, "3", "Cara, niece; cash", "20,000", true));
    put(original, part1({2, 0, 38}, 66, "4", "Anna, daughter; cash", "10,000", true));
    put(original, part1({7, 1, 9}, 302, "5", "Dan, nephew; cash", "9,000", true));
    put(original, part23({2, 0, 75}, 107, "1", "Eve, granddaughter; cash", "40,000", true));
    put(original, part23({9, 0, 2}, 350, "2", "Finn, grandson; cash", "35,000", true));
    put(original, part23({2, 0, 197}, 229, "1", "Dynasty Trust", "100,001", true));
    SettleReturn(original);
    const auto spouse = MakeSpouseReturn(original);
    EXPECT_EQ(spouse->Text(3, 0, 78), original.Text(3, 0, 78));  // Part 4, line 1
    EXPECT_EQ(original.Text(3, 0, 78), "154,000");
    EXPECT_EQ(spouse->Text(1, 0, 10), original.Text(1, 0, 10));  // donees
    EXPECT_EQ(original.Text(1, 0, 10), "7");
}

}  // namespace
}  // namespace tessel

#include <gtest/gtest.h>

#include <filesystem>

#include "PrintTestSupport.h"
#include "answers/Attachments.h"
#include "answers/Lines.h"
#include "calc/LateReturn.h"
#include "print/FileNoCase.h"
#include "print/MarkerFormat.h"
#include "print/PrtSend.h"
#include "print/Statements.h"

namespace tessel {
namespace {

namespace fs = std::filesystem;

// ---- What the box prints ----

struct ReferenceCase {
    const char* name;
    std::string entry;
    int number;
    double width;
    std::string expected;
};

class ReferenceCases : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(ReferenceCases, KeepsAsMuchOfTheBeginningAsFits) {
    const ReferenceCase& c = GetParam();
    test::FakeMeasurer measurer;
    EXPECT_EQ(StatementReferenceText(c.entry, c.number, c.width, measurer), c.expected);
}

// With the fake measurer, n bytes fit at 6 points when n < 24 * width. The
// reference "… See Statement 1" is 19 bytes.
INSTANTIATE_TEST_SUITE_P(Cases, ReferenceCases,
                         ::testing::Values(
                             // 36 bytes of room: 16 of the entry and the reference.
                             ReferenceCase{"BeginningAndReference", "abcdefghij klmnopqrst", 1, 1.5,
                                           "\\fs12 abcdefghij klmno\\u8230? See Statement 1"},
                             // 11 characters would fit; the blank that ends them does not print.
                             ReferenceCase{"NoBlankBeforeTheEllipsis", "abcdefghij klmnopqrst", 1, 1.26,
                                           "\\fs12 abcdefghij\\u8230? See Statement 1"},
                             // Not even the reference fits: it prints all the same, nothing is lost.
                             ReferenceCase{"ReferenceAlone", "abcdefghij klmnopqrst", 7, 0.5,
                                           "\\fs12 See Statement 7"},
                             // Letters beyond ASCII are escaped and never cut in two.
                             ReferenceCase{"EscapedLetters", "M\xC3\xBCller & S\xC3\xB6hne KG, Hamburg", 2,
                                           1.5, "\\fs12 M\\u252?ller & S\\u246?hne\\u8230? See Statement 2"},
                             // 28.8 bytes of room: the nine of "{a}\\b {c}" print escaped.
        ReferenceCase{"RichTextCharacters", "{a}\\b {c} and more and more", 3, 1.2,
                                           "\\fs12 \\'7ba\\'7d\\'5cb \\'7bc\\'7d\\u8230? See Statement 3"}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- Jobs on the generated templates ----

class StatementJob : public ::testing::Test {
protected:
    StatementJob() {
        store.SetText(1, 0, 0, "Margaret A.");
        store.SetText(1, 0, 1, "Whitfield");
        store.SetText(1, 0, 2, "987-65-4321");
    }

    static PrintFolders Installed() {
        return {FindFileNoCase(TESSEL_DATA_DIR, "RTF"), FindFileNoCase(TESSEL_DATA_DIR, "DAT")};
    }

    static PrintSelection Select(std::initializer_list<std::pair<int, int>> pages) {
        PrintSelection selection{};
        for (const auto& [page, copy] : pages) selection[static_cast<size_t>(PrintRowOf(page, copy))] = true;
        return selection;
    }

    std::string Print(const PrintSelection& selection, const PrintFolders& folders = Installed(),
                      bool statements = true, PrintCopy copy = PrintCopy::Filing) {
        const std::optional<std::string> document =
            MakePrintDocument(store, folders, selection, true, statements, copy);
        EXPECT_TRUE(document.has_value());
        return document.value_or("");
    }

    TAnswer store;
};

const std::string kGift =
    "Margaret Ellen Whitfield-Hargreaves, 1400 Commonwealth Avenue, Apartment 12B, Boston, MA 02134; niece; "
    "1,250 shares of Acme Industrial Holdings Inc. common stock, CUSIP 004567AB8, valued at the mean of the "
    "high and low quoted selling prices on the date of gift, March 14, 2019, with the valuation report "
    "attached";
const std::string kTrust =
    "The Whitfield Family Irrevocable Trust dated June 1, 2015, Robert J. Whitfield and First Coastal Trust "
    "Company, N.A., trustees, 200 Harbor Street, Portland, ME 04101; trust for grandchildren; cash and "
    "marketable securities transferred by wire on August 20, 2019, valued at their fair market value then";
const std::string kOffice =
    "Internal Revenue Service Center, Department of the Treasury, Kansas City, Missouri 64999-0002, by the "
    "donor's former preparer";

constexpr auto kGiftB = lines::Page2Gifts(1, false).B(0);
constexpr auto kTrustB = lines::ContinuationGifts(1, false).B(0);

// A statement names the entry it continues: by its item and column where the
// form has them, otherwise by the page copy the program shows it on.
TEST(StatementPlaces, NameTheItemOrThePageCopy) {
    TAnswer store;
    store.SetText(2, 0, 10, "7");  // Schedule A, Part 1, second item's number
    struct Case {
        int page, copy, line;
        const char* place;
    };
    for (const Case& c : {
             Case{2, 0, 11, "Schedule A, Part 1, item 7, column B (donee's name and address; relationship; "
                            "description of gift)"},
             Case{2, 0, 4, "Schedule A, Part 1, item 1, column B (donee's name and address; relationship; "
                           "description of gift)"},
             Case{7, 1, 0, "Schedule A, Part 1 continuation (spouse\xE2\x80\x99s gifts), page 2, entry 0"},
             Case{3, 0, 72, "Schedule A, Part 4 and Schedule B, entry 72"},
             Case{14, 0, 1, "Schedule D, Part 1 continuation (spouse\xE2\x80\x99s gifts), entry 1"},
         })
        EXPECT_EQ(StatementPlace(store, c.page, c.copy, c.line), c.place) << c.page << "[" << c.copy << "]:" << c.line;
}

TEST_F(StatementJob, LongEntryPrintsItsBeginningAndGoesWholeToAStatement) {
    store.SetText(2, 0, kGiftB, kGift);
    const std::string doc = Print(Select({{2, 0}}));
    EXPECT_EQ(doc.find(kReduceText), std::string::npos);
    // The box keeps the donee's name, then the reference.
    const size_t box = doc.find("Margaret Ellen Whitfield");
    const size_t reference = doc.find("\\u8230? See Statement 1");
    ASSERT_NE(box, std::string::npos);
    ASSERT_NE(reference, std::string::npos);
    EXPECT_LT(box, reference);
    EXPECT_LT(reference - box, kGift.size()) << "the box holds only the beginning";
    // After the page, the statement: heading, donor, place and the whole text.
    const size_t heading = doc.find("Form 709 (2019) \\u8212? Statement 1");
    ASSERT_NE(heading, std::string::npos);
    EXPECT_GT(heading, reference);
    const std::string statement = doc.substr(heading);
    EXPECT_NE(statement.find("Margaret A. Whitfield"), std::string::npos);
    EXPECT_NE(statement.find("987-65-4321"), std::string::npos);
    EXPECT_NE(statement.find("Schedule A, Part 1, item 1, column B (donee's name and address; relationship; "
                             "description of gift)"),
              std::string::npos);
    EXPECT_NE(statement.find(kGift), std::string::npos);
    EXPECT_EQ(statement.find("\\tsl"), std::string::npos) << "a placeholder left unfilled";
}

TEST_F(StatementJob, NumbersFollowThePrintedFormWhateverIsSelected) {
    // Entered in another order than the form prints them.
    store.SetText(3, 0, lines::ScheduleBRows.a(0) + lines::PriorPeriodList::b, kOffice);
    store.SetText(lines::ContinuationGifts(1, false).page, 1, kTrustB, kTrust);
    store.SetText(2, 0, kGiftB, kGift);
    // Page 2, then the continuation pages that follow it, then page 3.
    const std::string all = Print(Select({{2, 0}, {6, 1}, {3, 0}}));
    const size_t one = all.find("See Statement 1"), two = all.find("See Statement 2"),
                 three = all.find("See Statement 3");
    ASSERT_NE(one, std::string::npos);
    ASSERT_NE(two, std::string::npos);
    ASSERT_NE(three, std::string::npos);
    EXPECT_LT(one, two);
    EXPECT_LT(two, three);
    // A reprint of page 3 alone cites the same number, and carries every statement.
    const std::string reprint = Print(Select({{3, 0}}));
    EXPECT_NE(reprint.find("See Statement 3"), std::string::npos);
    EXPECT_EQ(reprint.find("See Statement 1"), std::string::npos);
    for (const std::string* text : {&kGift, &kTrust, &kOffice})
        EXPECT_NE(reprint.find(EscapeRichText(*text)), std::string::npos) << *text;
}

TEST_F(StatementJob, PageOneIdentificationNeverGoesToAStatement) {
    store.SetText(1, 0, 1,
                  "Whitfield-Hargreaves-Montgomery-Fitzwilliam of the Whitfield Family Estate and Trust");
    // Nor does the donor a continuation page repeats from page 1.
    const std::string doc = Print(Select({{1, 0}, {6, 0}}));
    EXPECT_NE(doc.find(kReduceText), std::string::npos);
    EXPECT_EQ(doc.find("See Statement"), std::string::npos);
    EXPECT_EQ(doc.find("\\tslstatement"), std::string::npos);
}

TEST_F(StatementJob, WithoutTheStatementTemplateTheBoxSaysReduceText) {
    store.SetText(2, 0, kGiftB, kGift);
    // The installed page data without its statement template.
    test::TempFolder data;
    fs::copy(FindFileNoCase(TESSEL_DATA_DIR, "RTF"), data.path() / "RTF");
    fs::copy(FindFileNoCase(TESSEL_DATA_DIR, "DAT"), data.path() / "DAT");
    fs::remove(FindFileNoCase(data.path() / "RTF", std::string(kStatementTemplateName)));
    const std::string doc = Print(Select({{2, 0}}), {data.path() / "RTF", data.path() / "DAT"});
    EXPECT_NE(doc.find(kReduceText), std::string::npos);
    EXPECT_EQ(doc.find("See Statement"), std::string::npos);
    EXPECT_EQ(doc.find("Statement 1"), std::string::npos);
}

TEST_F(StatementJob, StatementPagesOnlyWhenAsked) {
    store.SetText(2, 0, kGiftB, kGift);
    // Unticked, the box still cites the statement, printed with another job.
    const std::string without = Print(Select({{2, 0}}), Installed(), false);
    EXPECT_NE(without.find("See Statement 1"), std::string::npos);
    EXPECT_EQ(without.find("Form 709 (2019) \\u8212? Statement"), std::string::npos);
    EXPECT_EQ(without.find(kGift), std::string::npos);
    // The statements alone make a document of their own.
    const std::optional<std::string> alone =
        MakePrintDocument(store, Installed(), PrintSelection{}, true, true);
    ASSERT_TRUE(alone.has_value());
    EXPECT_EQ(alone->rfind("{\\rtf1", 0), 0u);
    EXPECT_NE(alone->find(kGift), std::string::npos);
    // A return without statements and nothing selected gives no document.
    store.SetText(2, 0, kGiftB, "Jane Doe; daughter; cash");
    EXPECT_FALSE(MakePrintDocument(store, Installed(), PrintSelection{}, true, true).has_value());
}

TEST_F(StatementJob, SelectionRefersOnlyThroughItsPages) {
    store.SetText(lines::ContinuationGifts(1, false).page, 1, kTrustB, kTrust);
    const Statements found = FindStatements(store, Installed());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].number, 1);
    EXPECT_EQ(found[0].place,
              "Schedule A, Part 1 (continuation page 2), item 45, column B (donee's name and address; "
              "relationship; description of gift)");
    EXPECT_TRUE(SelectionRefersToStatement(found, Select({{1, 0}, {6, 1}})));
    EXPECT_FALSE(SelectionRefersToStatement(found, Select({{1, 0}, {2, 0}, {6, 0}})));
}

TEST_F(StatementJob, AttachmentsFollowTheTextStatementsWithTheirItemsAndStableNumbers) {
    store.SetText(2, 0, kGiftB, kGift);
    WriteAttachments(store, {{AttachmentKind::Valuation, "Appraisal of the piano", {{1, false, "7"}, {3, true, "2"}},
                              "Harmon Piano Appraisers, 4/20/2019.\nValue $45,000."},
                             {AttachmentKind::DsueSupport, "", {}, "Form 706 of Harold T. Greene."}});
    const std::string all = Print(Select({{1, 0}, {2, 0}}));
    const size_t text = all.find("Form 709 (2019) \\u8212? Statement 1");
    const size_t piano = all.find("Form 709 (2019) \\u8212? Statement 2 \\u8212? Appraisal of the piano");
    const size_t dsue = all.find("Form 709 (2019) \\u8212? Statement 3 \\u8212? DSUE support");
    ASSERT_NE(text, std::string::npos);
    ASSERT_NE(piano, std::string::npos);
    ASSERT_NE(dsue, std::string::npos);
    EXPECT_LT(text, piano);
    EXPECT_LT(piano, dsue);
    const std::string statement = all.substr(piano, dsue - piano);
    for (const char* shown : {"Margaret A. Whitfield", "987-65-4321",
                              "Schedule A, Part 1, item 7; Schedule A, Part 3, gifts made by spouse, item 2",
                              "Harmon Piano Appraisers, 4\\'2f20\\'2f2019.\\line Value $45,000."})
        EXPECT_NE(statement.find(shown), std::string::npos) << shown << "\n" << statement;
    EXPECT_NE(all.find("Form 709, page 1, line 19, and Schedule C (DSUE amount)", dsue), std::string::npos);

    // A reprint of page 1 alone: the same numbers, and the statements come
    // with it because the return has attachments.
    const Statements found = FindStatements(store, Installed());
    EXPECT_TRUE(SelectionRefersToStatement(found, Select({{1, 0}})));
    EXPECT_FALSE(SelectionRefersToStatement(found, PrintSelection{}));
    const std::string reprint = Print(Select({{1, 0}}));
    EXPECT_NE(reprint.find("Statement 2 \\u8212? Appraisal of the piano"), std::string::npos);
    EXPECT_NE(reprint.find("Statement 3 \\u8212? DSUE support"), std::string::npos);
}

// A balance due paid late: the computation of penalties and interest comes
// after the attachments as a statement of the whole return, printed with any
// page, line by line; a balance paid on time has none.
TEST_F(StatementJob, ALateBalanceDuePrintsItsPenaltiesAndInterestLast) {
    store.SetText(lines::Page1::Part2Line19.page, 0, lines::Page1::Part2Line19.line, "100,000");
    WriteAttachments(store, {{AttachmentKind::DsueSupport, "", {}, "Form 706 of Harold T. Greene."}});
    WriteLateFacts(store, {"3/16/2026", "", false, {}});
    const Statements found = FindStatements(store, Installed());
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[1].number, 2);
    EXPECT_EQ(found[1].title, "Computation of penalties and interest (estimate)");
    EXPECT_TRUE(IsReturnStatement(found[1]));
    EXPECT_TRUE(SelectionRefersToStatement({found[1]}, Select({{3, 0}})));
    const std::string all = Print(Select({{1, 0}}));
    const size_t late =
        all.find("Form 709 (2019) \\u8212? Statement 2 \\u8212? Computation of penalties and interest (estimate)");
    ASSERT_NE(late, std::string::npos) << all;
    for (const char* shown : {"Form 709, page 1, Part 2, line 19 (balance due)", "Months late: 69\\line ",
                              "Failure-to-file penalty: $22,500.00", "Total due: $194,683.46",
                              "The IRS will compute the penalties and interest and send its own figures."})
        EXPECT_NE(all.find(shown, late), std::string::npos) << shown;

    WriteLateFacts(store, {"7/15/2020", "", false, {}});
    EXPECT_EQ(FindStatements(store, Installed()).size(), 1u);
}

// ---- Statements that run over several sheets ----

// A text of `lines` lines, long enough to run over three sheets.
std::string LongAttachmentText(int lines) {
    std::string text;
    for (int i = 1; i <= lines; ++i)
        text += (i > 1 ? "\n" : "") + std::string("Schedule of securities, lot ") + std::to_string(i) +
                ": 100 shares, valued at the mean of the high and low quoted prices on the date of gift.";
    return text;
}

// The sections of the statement pages: the text of each statement from its
// section's start, in order.
std::vector<std::string> StatementSections(const std::string& document) {
    static const std::string kStart = "\\sectd\\sbkpage";
    std::vector<std::string> sections;
    size_t at = document.find(kStart);
    while (at != std::string::npos) {
        const size_t next = document.find(kStart, at + 1);
        sections.push_back(document.substr(at, next == std::string::npos ? std::string::npos : next - at));
        at = next;
    }
    return sections;
}

// Every statement is a section of its own with a running head on every
// sheet after its first (the word processor knows where the sheets break):
// the statement's number, "(continued)", the donor's name and SSN. The first
// sheet has the heading in the text and an empty head on the copy to file.
TEST_F(StatementJob, EveryStatementIsASectionWithItsHeadOnEveryFurtherSheet) {
    store.SetText(2, 0, kGiftB, kGift);
    WriteAttachments(store, {{AttachmentKind::Valuation, "Schedule of securities", {{1, false, "1"}},
                              LongAttachmentText(150)}});
    for (const bool withPages : {true, false}) {
        SCOPED_TRACE(withPages ? "after the form pages" : "the statements alone");
        const std::string doc =
            withPages ? Print(Select({{1, 0}, {2, 0}})) : Print(PrintSelection{}, Installed(), true);
        const std::vector<std::string> sections = StatementSections(doc);
        ASSERT_EQ(sections.size(), 2u) << doc;
        for (int n = 1; n <= 2; ++n) {
            const std::string& section = sections[static_cast<size_t>(n - 1)];
            const std::string number = std::to_string(n);
            EXPECT_NE(section.find("\\titlepg"), std::string::npos);
            const size_t head = section.find("{\\header\\");
            ASSERT_NE(head, std::string::npos) << section;
            const std::string running = section.substr(head, GroupEnd(section, head) + 1 - head);
            for (const std::string& shown : {"Form 709 (2019) \\u8212? Statement " + number + " (continued)",
                                            std::string("Margaret A. Whitfield"), std::string("987-65-4321")})
                EXPECT_NE(running.find(shown), std::string::npos) << shown << "\n" << running;
            const size_t firstHead = section.find("{\\headerf");
            ASSERT_NE(firstHead, std::string::npos);
            EXPECT_EQ(section.substr(firstHead, GroupEnd(section, firstHead) + 1 - firstHead).find("Statement"),
                      std::string::npos)
                << "the first sheet has the heading in its text";
            EXPECT_NE(section.find("Form 709 (2019) \\u8212? Statement " + number, GroupEnd(section, head)),
                      std::string::npos);
        }
        // A section break before each statement, but none at the start of a
        // document of statements alone: that would leave a blank sheet.
        const size_t first = doc.find("\\sectd\\sbkpage");
        ASSERT_NE(first, std::string::npos);
        size_t breaks = 0;
        for (size_t p = 0; (p = doc.find("\\sect ", p)) != std::string::npos; ++p) ++breaks;
        EXPECT_EQ(breaks, withPages ? 2u : 1u);
        EXPECT_EQ(doc.rfind("\\sect ", first) != std::string::npos, withPages);
        if (withPages) {
            EXPECT_EQ(doc.find("\\page ", doc.rfind("\\sect ", first)), std::string::npos)
                << "the section breaks the sheet";
        }
        EXPECT_EQ(doc.find("NOT FOR FILING"), std::string::npos);
        EXPECT_EQ(doc.find("\\tslreview"), std::string::npos);
    }
}

// ---- The copy to file and the review copy ----

// A return whose overridden figures print: page 1's line 10 ... and a text.
class ReviewCopy : public StatementJob {
protected:
    ReviewCopy() {
        store.SetText(2, 0, kGiftB, kGift);
        store.SetText(1, 0, 39, "1234");
        store.SetOvRide(1, 0, 39, true);
        store.SetText(2, 0, 3, "1");
        store.SetOvRide(2, 0, 3, true);
    }
};

TEST_F(ReviewCopy, TheCopyToFileIsOneColourAndTheReviewCopyMarksOverridesAndEverySheet) {
    const PrintSelection all = AllPrintSelection();
    const std::string filed = Print(all);
    const std::string review = Print(all, Installed(), true, PrintCopy::Review);
    // No colour 1 before a figure on the copy to file; the review copy marks
    // the overridden amount and text.
    EXPECT_EQ(filed.find("\\cf1"), std::string::npos);
    EXPECT_NE(review.find("\\cf1 1,234\\cf0 "), std::string::npos);
    EXPECT_NE(review.find("\\cf1 "), review.rfind("\\cf1 ")) << "the text is marked too";
    // "NOT FOR FILING" on every form page and on every sheet of a statement
    // (the head of its first sheet and of the others); never on the copy to file.
    EXPECT_EQ(filed.find("NOT FOR FILING"), std::string::npos);
    size_t marks = 0;
    for (size_t p = 0; (p = review.find("NOT FOR FILING", p)) != std::string::npos; ++p) ++marks;
    size_t pages = 1;
    for (size_t p = 0; (p = review.find("\\page ", p)) != std::string::npos; ++p) ++pages;
    const size_t statements = StatementSections(review).size();
    ASSERT_EQ(statements, 1u);
    EXPECT_EQ(marks, pages + 2 * statements);
    // Everything else is the same.
    std::string unmarked = review;
    for (const std::string_view colour : {"\\cf1 ", "\\cf0 "})
        for (size_t p; (p = unmarked.find(colour)) != std::string::npos;) unmarked.erase(p, colour.size());
    KeepReviewMarks(unmarked, PrintCopy::Filing);
    EXPECT_EQ(unmarked, filed);
}

struct ReviewMarkCase {
    const char* name;
    std::string text;
    std::string filed;  // the review copy keeps the text as it is
};

class ReviewMarks : public ::testing::TestWithParam<ReviewMarkCase> {};

TEST_P(ReviewMarks, OnlyTheReviewCopyKeepsThem) {
    const ReviewMarkCase& c = GetParam();
    std::string text = c.text;
    KeepReviewMarks(text, PrintCopy::Review);
    EXPECT_EQ(text, c.text);
    KeepReviewMarks(text, PrintCopy::Filing);
    EXPECT_EQ(text, c.filed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReviewMarks,
    ::testing::Values(ReviewMarkCase{"Group", "a{\\tslreview {\\b NOT FOR FILING}}b", "ab"},
                      ReviewMarkCase{"Several", "{\\tslreview x}1{\\tslreview y\\}}2", "12"},
                      ReviewMarkCase{"OtherControlWordStays", "{\\tslreviewer x}", "{\\tslreviewer x}"},
                      ReviewMarkCase{"UnclosedStays", "a{\\tslreview {x}", "a{\\tslreview {x}"},
                      ReviewMarkCase{"None", "{\\tslif1 x}", "{\\tslif1 x}"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tessel

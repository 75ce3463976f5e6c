/*
 * Tests how a print job is assembled. MakePrintDocument reads each selected page's RTF template
 * and DAT tab file from PrintFolders, fills the markers from a TAnswer store through a
 * PrintEngine, and joins the page copies in page order with \page. The engine overload leaves the
 * document in engine.PrintDocument and returns false when nothing is selected; the other overload
 * returns the document as an optional string. Failures that end a job throw PrintJobError, with
 * the printing flag off afterwards. Further tests cover the output file's bytes and name,
 * RunPrintJob, file lookup in any letter case, continuation-page donor text and conditional
 * groups.
 */
#include <gtest/gtest.h>

#include <random>

#include "PrintTestSupport.h"
#include "TestSupport.h"
#include "files/ClientFile.h"
#include "print/FileNoCase.h"
#include "print/PrtSend.h"

namespace tessel {
namespace {

// The fixture templates share this head; the body marker ends it.
const std::string kHead =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fnil\\fcharset2 "
    "Wingdings;}}\r\n"
    "{\\colortbl ;\\red0\\green0\\blue255;}\r\n"
    "\\paperw12240\\paperh15840\\margl720\\margr720\\margt720\\margb720\\'b7\r\n";

// The filled bodies of the fixture pages for the answers of FixtureReturn().
const std::string kPage1Body =
    "\\pard\\plain\\f0\\fs20 Form 709 page 1\\par\r\n"
    "Donor: \\fs20 John\\fs20  \\fs20 Mu\\u241?oz\\fs20 \\par\r\n"
    "Foreign gift tax credit: 1,235\\par\r\n"
    "Spouse consents: \\f1 \\fs20 \\u9746x\\fs20\\f0 \\par\r\n";
// Page 2's template sets \fs18, which is why a job ending on page 2 leaves CurrentFontSize at 18.
const std::string kPage2Body =
    "\\pard\\plain\\f0\\fs18 Schedule A\\par\r\n"
    "Item \\fs18 1\\fs18 : \\fs18 Gift of \\'7bstock\\'7d\\fs18 \\par\r\n";
const std::string kPage6Copy1Body =
    "\\pard\\plain\\f0\\fs16 Schedule A, Part 1 continuation\\par\r\n"
    "\\fs16 Second page gift\\fs16 \\par\r\n";
const std::string kPage6Copy3Body =
    "\\pard\\plain\\f0\\fs16 Schedule A, Part 1 continuation\\par\r\n"
    "\\fs16 Fourth page gift\\fs16 \\par\r\n";
const std::string kPage16Body =
    "\\pard\\plain\\f0\\fs20 Schedule D, Part 3 continuation (spouse)\\par\r\n"
    "Total: 2,500\\par\r\n";

// Each answer's page, copy and line match markers in the fixture templates. The bodies above
// expect 1234.56 to print as 1,235, 2500 as 2,500, and page 2's braces as \'7b and \'7d.
void FillFixtureReturn(TAnswer& store) {
    store.SetText(1, 0, 0, "John");
    store.SetText(1, 0, 1, "Mu\xC3\xB1oz");
    store.SetText(1, 0, 39, "1234.56");
    store.SetText(1, 0, 12, "X");
    store.SetText(2, 0, 3, "1");
    store.SetText(2, 0, 4, "Gift of {stock}");
    store.SetText(6, 1, 3, "Second page gift");
    store.SetText(6, 3, 3, "Fourth page gift");
    store.SetText(16, 0, 2, "2500");
}

// PrintSelection{} starts with every row false. PrintRowOf gives the row of a page copy, and
// naming a copy twice just sets its row again.
PrintSelection Select(std::initializer_list<std::pair<int, int>> pages) {
    PrintSelection selection{};
    for (const auto& [page, copy] : pages) selection[PrintRowOf(page, copy)] = true;
    return selection;
}

class PrintJob : public ::testing::Test {
protected:
    PrintJob() { FillFixtureReturn(store); }

    std::string Build(const PrintSelection& selection) {
        // Build checks that something was selected and returns the document the engine kept.
        EXPECT_TRUE(MakePrintDocument(engine, store, test::FixtureFolders(), selection, true));
        return engine.PrintDocument;
    }

    TAnswer store;
    PrintEngine engine;
};

// A single page keeps its template's ending, closing brace and line break included, whereas a
// joined document ends at the last page's brace.
TEST_F(PrintJob, SinglePageIsItsWholeTemplate) {
    // The template is spelled PAGE16.RTF in the fixture folder.
    EXPECT_EQ(Build(Select({{16, 0}})), kHead + kPage16Body + "}\r\n");
}

TEST_F(PrintJob, TwoPagesJoined) {
    // The head is written once; each later page follows \page and a line break and contributes
    // only its body.
    EXPECT_EQ(Build(Select({{1, 0}, {2, 0}})), kHead + kPage1Body + "\\page \r\n" + kPage2Body + "}");
}

TEST_F(PrintJob, ThreePagesJoined) {
    EXPECT_EQ(Build(Select({{1, 0}, {2, 0}, {6, 1}})),
              kHead + kPage1Body + "\\page \r\n" + kPage2Body + "\\page \r\n" + kPage6Copy1Body + "}");
}

// The selection is a set of rows, so pages come out in page order and then copy order, whatever
// order they were named in.
TEST_F(PrintJob, PagesFollowThePageOrderNotTheSelection) {
    EXPECT_EQ(Build(Select({{6, 3}, {16, 0}, {2, 0}, {6, 1}})),
              kHead + kPage2Body + "\\page \r\n" + kPage6Copy1Body + "\\page \r\n" + kPage6Copy3Body +
                  "\\page \r\n" + kPage16Body + "}");
}

// After the job, the printing flag is off and the engine no longer points at the store.
TEST_F(PrintJob, PrintingFlagOnlyDuringThePrintJob) {
    store.SetText(16, 0, 2, "");
    Build(Select({{16, 0}}));
    EXPECT_FALSE(engine.PrintingFlag);
    EXPECT_EQ(engine.Store, nullptr);
}

// Within a job, each distinct report is raised once; after the recorder is cleared, the next job
// raises the same ones again. The NUL stored in each copy's text raises 21230 for that copy, with
// its page, copy and line as the extra.
TEST_F(PrintJob, TheSameReportOncePerJob) {
    store.SetText(1, 0, 39, "12a");
    store.SetText(16, 0, 2, "12a");
    store.SetText(6, 1, 3, std::string("Second\0", 7));
    store.SetText(6, 3, 3, std::string("Fourth\0", 7));
    test::ReportRecorder recorder;
    for (int job = 0; job < 2; ++job) {
        Build(Select({{1, 0}, {6, 1}, {6, 3}, {16, 0}}));
        // The amount's reading (21202) once though both pages print it; page
        // 16 blanks a zero, so it also asks whether it is zero (21192). One
        // report for each copy's control character.
        EXPECT_EQ(recorder.codes(), (std::vector<int>{21202, 21230, 21230, 21192})) << "job " << job;
        ASSERT_EQ(recorder.reports().size(), 4u);
        EXPECT_EQ(recorder.reports()[2].extra, "page 6, copy 3, line 3");
        recorder.clear();
    }
}

// An empty selection returns false and leaves the previous document as it was.
TEST_F(PrintJob, NothingSelectedChangesNothing) {
    engine.PrintDocument = "earlier";
    EXPECT_FALSE(MakePrintDocument(engine, store, test::FixtureFolders(), PrintSelection{}, true));
    EXPECT_EQ(engine.PrintDocument, "earlier");
}

// The current font size stays at the last size the job wrote, 18 from page 2.
TEST_F(PrintJob, FontSizeCarriesOverBetweenPagesOfAJob) {
    Build(Select({{2, 0}}));
    EXPECT_EQ(engine.CurrentFontSize, 18);
}

// Each job starts afresh: a text before its page's first font size is fitted
// at no size, whatever size the job before ended with.
TEST(PrintJobs, NothingCarriesFromOneJobToTheNext) {
    test::TempFolder data;
    for (const char* sub : {"RTF", "DAT"}) std::filesystem::create_directories(data.path() / sub);
    test::WriteBytes(data.path() / "RTF" / "page2.rtf", "{\\rtf1 \\'b7 \\fs28 /*4/\\par\r\n}\r\n");
    test::WriteBytes(data.path() / "RTF" / "page3.rtf", "{\\rtf1 \\'b7 /*1/\\par\r\n}\r\n");
    const std::string tab =
        "0 0 0 0 0 0 0\r\n1 0 0 0 0 3 0\r\n2 0 0 0 0 0 0\r\n3 0 0 0 0 0 0\r\n4 0 0 0 0 3 0\r\n";
    test::WriteBytes(data.path() / "DAT" / "PAGE2.DAT", tab);
    test::WriteBytes(data.path() / "DAT" / "PAGE3.DAT", tab);
    const PrintFolders folders{data.path() / "RTF", data.path() / "DAT"};
    TAnswer store;
    store.SetText(2, 0, 4, "Gift");
    store.SetText(3, 0, 1, "Period");
    const std::optional<std::string> alone = MakePrintDocument(store, folders, Select({{3, 0}}), true);
    const std::optional<std::string> before = MakePrintDocument(store, folders, Select({{2, 0}}), true);
    const std::optional<std::string> after = MakePrintDocument(store, folders, Select({{3, 0}}), true);
    ASSERT_TRUE(alone && before && after);
    EXPECT_NE(before->find("\\fs28 Gift"), std::string::npos) << *before;
    EXPECT_EQ(*after, *alone);
    EXPECT_EQ(after->find("\\fs28 Period"), std::string::npos) << *after;
}

// ---- Failures that end the job ----

class BrokenData : public PrintJob {
protected:
    // Each test gets its own copy of the fixture folders to damage, so the shared fixtures stay
    // intact.
    BrokenData() {
        for (const char* sub : {"RTF", "DAT"})
            std::filesystem::copy(test::FixtureFolder() / sub, data.path() / sub);
        folders = {data.path() / "RTF", data.path() / "DAT"};
    }

    // The message of the job's failure, or "" when it did not fail.
    std::string Failure(const PrintSelection& selection) {
        try {
            // The result is ignored; only a PrintJobError counts as a failure, and the printing
            // flag must already be off when it arrives.
            MakePrintDocument(engine, store, folders, selection, true);
        } catch (const PrintJobError& e) {
            EXPECT_FALSE(engine.PrintingFlag);
            return e.what();
        }
        return "";
    }

    test::TempFolder data;
    PrintFolders folders;
};

TEST_F(BrokenData, MissingFirstTemplateNamesTheFile) {
    std::filesystem::remove(folders.rtf / "page1.rtf");
    EXPECT_NE(Failure(Select({{1, 0}, {2, 0}})).find("page1.rtf"), std::string::npos);
}

TEST_F(BrokenData, MissingFurtherTemplateNamesTheFile) {
    std::filesystem::remove(folders.rtf / "page2.rtf");
    // For a later page, the message spells the missing template's name as PAGE2.RTF.
    EXPECT_NE(Failure(Select({{1, 0}, {2, 0}})).find("PAGE2.RTF"), std::string::npos);
}

TEST_F(BrokenData, MissingTabFileNamesTheFile) {
    // page2.dat is removed, and the message must name it as PAGE2.DAT.
    std::filesystem::remove(folders.dat / "page2.dat");
    EXPECT_NE(Failure(Select({{1, 0}, {2, 0}})).find("PAGE2.DAT"), std::string::npos);
}

TEST_F(BrokenData, TemplateMarkerBeyondThePageNamesPageAndMarker) {
    test::WriteBytes(folders.rtf / "page3.rtf", kHead + "Line /$101/\\par\r\n}\r\n");
    const std::string message = Failure(Select({{3, 0}}));
    EXPECT_NE(message.find("page 3"), std::string::npos) << message;
    EXPECT_NE(message.find("/$101/"), std::string::npos) << message;
}

TEST_F(BrokenData, BadTabRecordPrintsThePageUnfilled) {
    // The third record has an x where a number belongs. Page 2 then prints with its markers left
    // as in the template and reports 21011 once, while page 16 after it is still filled.
    test::WriteBytes(folders.dat / "page2.dat", "0 0 0 0 0 0 0\n0 0 0 0 0 0 0\n0 0 0 0 0 x 0\n");
    test::ReportRecorder recorder;
    EXPECT_EQ(Failure(Select({{1, 0}, {2, 0}, {16, 0}})), "");
    EXPECT_EQ(recorder.codes(), std::vector<int>{21011});
    EXPECT_NE(engine.PrintDocument.find("Item /*3/: /*4/"), std::string::npos);
    EXPECT_NE(engine.PrintDocument.find("Total: 2,500"), std::string::npos);
}

TEST_F(BrokenData, MalformedTemplatesNeitherCrashNorHang) {
    // A fixed seed gives the same 20000 bytes on every run.
    std::mt19937 random(709);
    std::string noise;
    for (int i = 0; i < 20000; ++i) noise.push_back(static_cast<char>(random() % 256));
    const std::vector<std::string> templates = {
        "{\\rtf1 no body marker /*4/\\par}\r\n",          // head cut by three characters
        kHead + "{{{ unbalanced /*4/\\par\r\n",           // never closed
        kHead + "}}}} /*4/ closes too often\r\n}}}\r\n",  // closed too often
        kHead + "cut marker /*",                          // marker cut at the end
        kHead + "cut marker /$1\r\n",                     // marker cut at the end of a line
        noise,                                            // random bytes
        "",                                               // empty
    };
    for (const std::string& text : templates) {
        test::WriteBytes(folders.rtf / "page2.rtf", text);
        // Each template goes through page 2 alone and again after page 1, so both the first-page
        // path and the joining path read it.
        for (const auto& selection : {Select({{2, 0}}), Select({{1, 0}, {2, 0}})}) {
            const std::string failure = Failure(selection);
            // Random bytes may hold a marker for a line page 2 lacks; that is
            // a clear failure, not a crash.
            if (!failure.empty()) {
                // A failure is allowed only if its message names page 2.
                EXPECT_NE(failure.find("page 2"), std::string::npos) << failure;
            }
        }
    }
}

// ---- How page ends are trimmed when pages are joined ----

struct JoinCase {
    const char* name;
    std::string first;   // page 3's template
    std::string second;  // page 4's template
    std::string expected;
};

class JoinCases : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinCases, TrimsBothEnds) {
    const JoinCase& c = GetParam();
    test::TempFolder data;
    for (const char* sub : {"RTF", "DAT"}) std::filesystem::create_directories(data.path() / sub);
    test::WriteBytes(data.path() / "RTF" / "page3.rtf", c.first);
    test::WriteBytes(data.path() / "RTF" / "page4.rtf", c.second);
    // Empty tab files suffice because these templates hold no markers; what is compared is how the
    // page ends are cut and joined.
    test::WriteBytes(data.path() / "DAT" / "PAGE3.DAT", "");
    test::WriteBytes(data.path() / "DAT" / "PAGE4.DAT", "");
    TAnswer store;
    PrintEngine engine;
    ASSERT_TRUE(MakePrintDocument(engine, store, {data.path() / "RTF", data.path() / "DAT"},
                                  Select({{3, 0}, {4, 0}}), false));
    EXPECT_EQ(engine.PrintDocument, c.expected);
}

// Trace of Plain: page 3 is cut just before its last closing brace, keeping the \r\n after "one".
// \page follows, then page 4 from just after its body marker (its leading blank gives two blanks
// in a row), and the \r\n after page 4's brace is dropped. A page without a brace loses its
// trailing line break instead, and the last page then gets a brace added. Anything after the first
// page's brace, apostrophes included, goes with it.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoinCases,
    ::testing::Values(JoinCase{"Plain", "{\\rtf1 \\'b7 one\r\n}\r\n", "{\\rtf1 \\'b7 two\r\n}\r\n",
                               "{\\rtf1 \\'b7 one\r\n\\page  two\r\n}"},
                      // Apostrophes go from the end of the document, not from the end of a page.
                      JoinCase{"ApostrophesBeforeTheFirstPagesEnd", "{\\rtf1 \\'b7 one\r\n}'  \r\n",
                               "{\\rtf1 \\'b7 two\r\n}\r\n", "{\\rtf1 \\'b7 one\r\n\\page  two\r\n}"},
                      JoinCase{"ApostropheEndsTheNextPage", "{\\rtf1 \\'b7 one\r\n}\r\n",
                               "{\\rtf1 \\'b7 two'\r\n", "{\\rtf1 \\'b7 one\r\n\\page  two'}"},
                      JoinCase{"NoClosingBraceOnTheFirstPage", "{\\rtf1 \\'b7 one\r\n",
                               "{\\rtf1 \\'b7 two\r\n}\r\n", "{\\rtf1 \\'b7 one\\page  two\r\n}"},
                      JoinCase{"OnlyOneBraceTrimmed", "{\\rtf1 \\'b7 {one}}\r\n", "{\\rtf1 \\'b7 {two}}\r\n",
                               "{\\rtf1 \\'b7 {one}\\page  {two}}"},
                      // Without a body marker the first three characters count as the head.
                      JoinCase{"NoBodyMarker", "{\\rtf1 \\'b7 one\r\n}\r\n", "{\\rtf1 two\r\n}\r\n",
                               "{\\rtf1 \\'b7 one\r\n\\page tf1 two\r\n}"}),
    [](const auto& p) { return p.param.name; });

// ---- The output file ----

struct BytesCase {
    const char* name;
    std::string document;
    std::string expected;
};

class FileBytesCases : public ::testing::TestWithParam<BytesCase> {};

// Line breaks of any kind become \r\n, and a last line without one gets it. An empty document
// stays empty, and bytes above 127 become ?.
TEST_P(FileBytesCases, SevenBitCrLfLines) {
    EXPECT_EQ(PrintFileBytes(GetParam().document), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileBytesCases,
    ::testing::Values(BytesCase{"LastLineEndedToo", "{\\rtf1\r\n}", "{\\rtf1\r\n}\r\n"},
                      BytesCase{"AnyLineBreakBecomesCrLf", "a\nb\rc\r\n", "a\r\nb\r\nc\r\n"},
                      BytesCase{"EmptyLinesKept", "a\r\n\r\nb", "a\r\n\r\nb\r\n"}, BytesCase{"Empty", "", ""},
                      BytesCase{"EightBitBytesAreQuestionMarks", "x\xE9y", "x?y\r\n"}),
    [](const auto& p) { return p.param.name; });

TEST(OutputFile, SendTempWhenNothingIsInTheWay) {
    test::TempFolder temp;
    // With nothing in the folder, the fixed name send_temp.rtf is chosen.
    EXPECT_EQ(ChooseOutputFile(temp.path()), temp.path() / "send_temp.rtf");
}

TEST(OutputFile, PreviousOutputIsReplacedInAnyLetterCase) {
    for (const char* previous : {"send_temp.rtf", "SEND_TEMP.RTF", "send_temp.RTF"}) {
        test::TempFolder temp;
        test::WriteBytes(temp.path() / previous, "old");
        // The number source matters only for a numbered name. Here the old file, in whatever
        // letter case, is deleted and the lower-case name is returned.
        EXPECT_EQ(ChooseOutputFile(temp.path(), [] { return 417; }), temp.path() / "send_temp.rtf");
        EXPECT_FALSE(std::filesystem::exists(temp.path() / previous)) << previous;
    }
}

TEST(OutputFile, PreviousOutputThatCannotBeDeletedIsAvoided) {
    test::TempFolder temp;
    // A folder with something in it cannot be deleted like a file.
    std::filesystem::create_directories(temp.path() / "send_temp.rtf" / "x");
    // A non-empty folder under that name cannot be removed, so the name takes the number the
    // source gives.
    EXPECT_EQ(ChooseOutputFile(temp.path(), [] { return 417; }), temp.path() / "send_temp417.rtf");
}

TEST(OutputFile, PreviousOutputOpenInLibreOfficeIsKept) {
    test::TempFolder temp;
    test::WriteBytes(temp.path() / "send_temp.rtf", "old");
    // LibreOffice's lock file .~lock.send_temp.rtf# marks the old output as open, so that file is
    // left untouched and the numbered name is used.
    test::WriteBytes(temp.path() / ".~lock.send_temp.rtf#", "lock");
    EXPECT_EQ(ChooseOutputFile(temp.path(), [] { return 0; }), temp.path() / "send_temp0.rtf");
    EXPECT_EQ(test::ReadBytes(temp.path() / "send_temp.rtf"), "old");
}

TEST(OutputFile, RandomNumbersStayBelow999) {
    test::TempFolder temp;
    std::filesystem::create_directories(temp.path() / "send_temp.rtf" / "x");
    for (int i = 0; i < 200; ++i) {
        const std::string name = ChooseOutputFile(temp.path()).filename().string();
        ASSERT_EQ(name.rfind("send_temp", 0), 0u) << name;
        // The number follows the nine letters of send_temp, and stoi stops reading at .rtf.
        const int n = std::stoi(name.substr(9));
        EXPECT_GE(n, 0);
        // With the default source, all 200 draws must fall between 0 and 998.
        EXPECT_LE(n, 998);
    }
}

TEST_F(PrintJob, RunPrintJobWritesTheDocument) {
    test::TempFolder temp;
    // RunPrintJob writes the document through PrintFileBytes, which is why the joined document now
    // ends with \r\n. With nothing selected, it returns no file.
    const auto file =
        RunPrintJob(store, test::FixtureFolders(), Select({{1, 0}, {2, 0}}), temp.path(), false);
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(*file, temp.path() / "send_temp.rtf");
    EXPECT_EQ(test::ReadBytes(*file), kHead + kPage1Body + "\\page \r\n" + kPage2Body + "}\r\n");
    EXPECT_FALSE(RunPrintJob(store, test::FixtureFolders(), PrintSelection{}, temp.path(), false));
}

TEST_F(PrintJob, RunPrintJobIntoAMissingFolderFails) {
    test::TempFolder temp;
    // Writing into a folder that does not exist throws FileError.
    EXPECT_THROW(RunPrintJob(store, test::FixtureFolders(), Select({{16, 0}}), temp.path() / "gone", true),
                 FileError);
}

// ---- Names in any letter case ----

TEST(FindFileNoCase, ResolvesWithinTheFolder) {
    test::TempFolder temp;
    test::WriteBytes(temp.path() / "PAGE6.DAT", "");
    // An existing file is found whatever case is asked for; when nothing matches, or the folder is
    // missing, the name is joined as given.
    EXPECT_EQ(FindFileNoCase(temp.path(), "page6.dat"), temp.path() / "PAGE6.DAT");
    EXPECT_EQ(FindFileNoCase(temp.path(), "PAGE6.DAT"), temp.path() / "PAGE6.DAT");
    EXPECT_EQ(FindFileNoCase(temp.path(), "page7.dat"), temp.path() / "page7.dat");
    EXPECT_EQ(FindFileNoCase(temp.path() / "nowhere", "x"), temp.path() / "nowhere" / "x");
}

// The text without its size control words.
std::string WithoutFontSizes(std::string text) {
    // Each pass searches again from the start because the erase shifts the text. A size word is
    // removed with its digits and one blank after them.
    for (size_t p; (p = text.find("\\fs")) != std::string::npos;) {
        size_t e = p + 3;
        while (e < text.size() && text[e] >= '0' && text[e] <= '9') ++e;
        if (e < text.size() && text[e] == ' ') ++e;
        text.erase(p, e - p);
    }
    return text;
}

// Continuation pages print the donor of page 1 where their own name or SSN
// is empty, and drop their page-number group when the copy has no numbers.
class ContinuationDonor : public ::testing::Test {
protected:
    ContinuationDonor() {
        folders = {data.path() / "RTF", data.path() / "DAT"};
        std::filesystem::create_directories(folders.rtf);
        std::filesystem::create_directories(folders.dat);
        std::string tab;
        for (int k = 0; k <= 330; ++k) tab += std::to_string(k) + " 0 0 0 0 0 0\r\n";
        for (int page : {6, 8, 12, 15}) {
            const auto lines = ContinuationDonorLines(page);
            test::WriteBytes(folders.rtf / ("page" + std::to_string(page) + ".rtf"),
                             kHead + "{\\tslif0\\tslif1 Continuation page /*0/ of /*1/}[/*" +
                                 std::to_string(lines->name) + "/][/*" + std::to_string(lines->ssn) +
                                 "/]\\par\r\n}\r\n");
            test::WriteBytes(folders.dat / ("PAGE" + std::to_string(page) + ".DAT"), tab);
        }
        // Page 1's first and last names carry stray blanks; the printed donor name shows them
        // trimmed and joined by a single blank.
        store.SetText(1, 0, 0, " Margaret A.");
        store.SetText(1, 0, 1, "Whitfield ");
        store.SetText(1, 0, 2, "987-65-4321");
    }

    // The printed text of one page copy, without its size control words.
    std::string Printed(int page, int copy) {
        EXPECT_TRUE(MakePrintDocument(engine, store, folders, Select({{page, copy}}), true));
        // The head is skipped by its length, so these templates must begin with kHead; the text is
        // then cut at the first \par.
        const std::string text = WithoutFontSizes(engine.PrintDocument.substr(kHead.size()));
        return text.substr(0, text.find("\\par"));
    }

    test::TempFolder data;
    PrintFolders folders;
    TAnswer store;
    PrintEngine engine;
};

TEST_F(ContinuationDonor, EmptyLinesPrintPageOnesDonorAndTypedOnesWin) {
    struct Case {
        int page, copy;
        const char* name;  // typed on the continuation copy
        const char* ssn;
        const char* printed;
    };
    // Empty lines on a continuation copy print page 1's donor, and typed text wins line by line.
    // Printing writes nothing back to the store.
    const Case cases[] = {
        {6, 0, "", "", "[Margaret A. Whitfield][987-65-4321]"},
        {8, 3, "", "", "[Margaret A. Whitfield][987-65-4321]"},
        {12, 0, "Harold T. Greene", "", "[Harold T. Greene][987-65-4321]"},
        {15, 0, "", "123-45-6789", "[Margaret A. Whitfield][123-45-6789]"},
    };
    for (const Case& c : cases) {
        const auto lines = ContinuationDonorLines(c.page);
        store.SetText(c.page, c.copy, lines->name, c.name);
        store.SetText(c.page, c.copy, lines->ssn, c.ssn);
        EXPECT_EQ(Printed(c.page, c.copy), c.printed) << "page " << c.page << " copy " << c.copy;
        EXPECT_EQ(store.Text(c.page, c.copy, lines->name), c.name) << "nothing is stored";
    }
}

// Page 1 is read again at each print: a changed last name and an emptied SSN show on the next
// print, and an empty first name leaves the last name with no leading blank.
TEST_F(ContinuationDonor, FollowsPageOneWhenItChanges) {
    EXPECT_EQ(Printed(6, 1), "[Margaret A. Whitfield][987-65-4321]");
    store.SetText(1, 0, 1, "Greene");
    store.SetText(1, 0, 2, "");
    EXPECT_EQ(Printed(6, 1), "[Margaret A. Greene][]");
    store.SetText(1, 0, 0, "");
    EXPECT_EQ(Printed(6, 1), "[Greene][]");
}

TEST_F(ContinuationDonor, PageNumbersPrintWholeOrNotAtAll) {
    const std::string donor = "[Margaret A. Whitfield][987-65-4321]";
    EXPECT_EQ(Printed(6, 2), donor) << "a copy not in use";
    store.SetText(6, 2, 0, "3");
    EXPECT_EQ(Printed(6, 2), donor) << "a number without the count";
    store.SetText(6, 2, 1, "3");
    EXPECT_EQ(Printed(6, 2), "{\\tslif0\\tslif1 Continuation page 3 of 3}" + donor);
}

// Groups that print only beside an amount ("\tslamtN": the rates of a
// Schedule D row print only with its net transfer) or only while a line is
// empty ("\tslnoN": the rule of an empty item-number blank).
TEST(ConditionalGroups, FollowTheirLines) {
    test::TempFolder data;
    const PrintFolders folders{data.path() / "RTF", data.path() / "DAT"};
    std::filesystem::create_directories(folders.rtf);
    std::filesystem::create_directories(folders.dat);
    test::WriteBytes(folders.rtf / "page5.rtf",
                     kHead + "[/$59/]{\\tslamt59 [/*61/]}[/*49/{\\tslno49 ____}]\\par\r\n}\r\n");
    std::string tab;
    for (int k = 0; k <= 61; ++k) tab += std::to_string(k) + " 0 0 0 0 0 0\r\n";
    test::WriteBytes(folders.dat / "PAGE5.DAT", tab);
    struct Case {
        const char* net;    // line 59
        const char* items;  // line 49
        const char* printed;
        size_t reports;  // the amount marker's own; the groups report nothing
    };
    const Case cases[] = {
        {"5,000", "", "[5,000]{\\tslamt59 [1.000]}[{\\tslno49 ____}]", 0},
        {"(1,000)", "3, 7", "[-1,000]{\\tslamt59 [1.000]}[3, 7]", 0},
        {"", "3", "[][3]", 0},
        {"0", "", "[][{\\tslno49 ____}]", 0},
        {"none", "", "[][{\\tslno49 ____}]", 1},  // not an amount: no rates
    };
    for (const Case& c : cases) {
        TAnswer store;
        store.SetText(5, 0, 59, c.net);
        store.SetText(5, 0, 61, "1.000");
        store.SetText(5, 0, 49, c.items);
        test::ReportRecorder reports;
        PrintEngine engine;
        ASSERT_TRUE(MakePrintDocument(engine, store, folders, Select({{5, 0}}), true));
        const std::string text = WithoutFontSizes(engine.PrintDocument.substr(kHead.size()));
        EXPECT_EQ(text.substr(0, text.find("\\par")), c.printed) << c.net << " / " << c.items;
        EXPECT_EQ(reports.codes().size(), c.reports) << c.net;
    }
}

TEST(ContinuationDonorLines, NameTheDonorBoxesOfEveryContinuationPage) {
    TAnswer store;
    store.SetText(1, 0, 0, "Ann");
    store.SetText(1, 0, 1, "Lee");
    store.SetText(1, 0, 2, "1");
    // Every page is checked, and only pages 6 to 16 have donor lines. For those,
    // ContinuationDonorText gives page 1's joined name on the name line, its SSN on the SSN line
    // and empty text elsewhere. Every other page gives empty text on each line.
    for (int page = 0; page < kPageCount; ++page) {
        const auto lines = ContinuationDonorLines(page);
        const bool continuation = page >= 6 && page <= 16;
        ASSERT_EQ(lines.has_value(), continuation) << page;
        for (int line = 0; line <= PageLastLine[page]; ++line) {
            const std::string expected = !continuation      ? ""
                                         : line == lines->name ? "Ann Lee"
                                         : line == lines->ssn  ? "1"
                                                               : "";
            ASSERT_EQ(ContinuationDonorText(store, page, line), expected) << page << ":" << line;
        }
    }
}

}  // namespace
}  // namespace tessel

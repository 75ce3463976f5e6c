// tessel19-cli print, end to end: a return written to disk, the fixture
// templates, the program run as a user would run it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "FakeConverter.h"
#include "TempDir.h"
#include "TestSupport.h"
#include "answers/Attachments.h"
#include "files/ClientFile.h"

// The process environment, copied into each child that PrintPdfJob starts.
extern char** environ;

namespace tessel {
namespace {

namespace fs = std::filesystem;

// Folder of fixture templates and of expected outputs under "expected".
const fs::path kFixtures = TESSEL_PRINT_FIXTURES;

using test::ReadBytes;

// Each test gets a temporary folder with smith.rf9 already written.
class PrintCli : public ::testing::Test {
protected:
    // The body runs after tempDir and dir are built, so dir is a usable path here.
    PrintCli() {
        // Only lines the user types, so the recalculation leaves them as they are.
        TAnswer store;
        store.SetText(1, 0, 0, "John");
        // A name with non-ASCII UTF-8 bytes, carried through to the printed page.
        store.SetText(1, 0, 1, "Mu\xC3\xB1oz");
        store.SetText(1, 0, 39, "1234.56");
        store.SetText(1, 0, 12, "X");
        store.SetText(2, 0, 3, "1");
        // Braces are RTF control characters; the byte-for-byte comparison fixes how they are
        // written.
        store.SetText(2, 0, 4, "Gift of {stock}");
        // Page 6 has numbered copies; this text is on copy 1, printed when --pages names "6:1".
        store.SetText(6, 1, 3, "Second page gift");
        // Written with the program's own save function, so the file has the layout the CLI reads.
        SaveClientFileAtomically(dir / "smith.rf9", store);
    }
    // Runs print with the arguments and returns its exit status; standard
    // error is kept in `errors`.
    int Run(std::vector<std::string> arguments) {
        // The subcommand goes first; callers pass only what follows it.
        arguments.insert(arguments.begin(), "print");
        const test::RunResult r = test::RunProgram(TESSEL_CLI, arguments);
        // Standard error of the last run, read by each test's messages and checks.
        errors = r.err;
        return r.status;
    }

    std::string In() const { return (dir / "smith.rf9").string(); }
    std::string Out() const { return (dir / "out.rtf").string(); }
    static std::string Data() { return kFixtures.string(); }

    // Must stay declared before dir: members are built in declaration order, and dir is taken from
    // tempDir.
    test::TempDir tempDir{"tessel-cli-print-"};
    const fs::path dir = tempDir.path();
    std::string errors;
};

TEST_F(PrintCli, WritesTheSelectedPagesJoined) {
    // "6:1" selects page 6, copy 1; pages are joined in the order listed.
    ASSERT_EQ(Run({In(), "-o", Out(), "--pages", "1,2,6:1", "--data", Data()}), 0) << errors;
    // The whole document must equal the fixture byte for byte.
    EXPECT_EQ(ReadBytes(dir / "out.rtf"), ReadBytes(kFixtures / "expected" / "pages-1-2-6.1.rtf"));
}

TEST_F(PrintCli, AutoTakesTheDialogsInitialPages) {
    // Nothing on the continuation pages adds up to an amount: the five form pages.
    ASSERT_EQ(Run({In(), "-o", Out(), "--data", Data()}), 0) << errors;
    // Without --pages the program chooses the pages itself.
    const std::string document = ReadBytes(dir / "out.rtf");
    size_t at = 0;
    // Each title is searched from where the one before it was found, so the five pages must appear
    // in this order.
    for (const char* page :
         {"Form 709 page 1", "Schedule A\\par", "Form 709 page 3", "Form 709 page 4", "Form 709 page 5"}) {
        const size_t found = document.find(page, at);
        ASSERT_NE(found, std::string::npos) << page;
        at = found;
    }
    // The continuation page of page 6 has no amount, so auto leaves it out.
    EXPECT_EQ(document.find("continuation"), std::string::npos);
}

// Entries too long for their boxes: the boxes cite statements, and the
// statement pages come when the pages list names them (auto and all take
// them whenever a chosen page refers to one).
class PrintCliStatements : public PrintCli {
protected:
    // Runs after PrintCli's constructor, so smith.rf9 and lee.rf9 are both in the folder.
    PrintCliStatements() {
        TAnswer store;
        store.SetText(1, 0, 0, "Ann");
        store.SetText(1, 0, 1, "Lee");
        store.SetText(1, 0, 2, "111-22-3333");
        // Longer than its box, so the box cites a statement and the text goes on a statement page.
        store.SetText(2, 0, 4,
                      "Jane Lee, 12 Elm St., Springfield, IL 62701; daughter; " + std::string(250, 'x'));
        // Page 6 gets the second statement: numbers follow page order.
        store.SetText(6, 0, 3, "Lee Family Trust dated 1/2/2015; trust; " + std::string(260, 'y'));
        SaveClientFileAtomically(dir / "lee.rf9", store);
    }
    std::string Lee() const { return (dir / "lee.rf9").string(); }
    // The full data folder, rather than the fixture templates.
    static std::string Installed() { return TESSEL_DATA_DIR; }
    // The statement heading as it appears in the RTF, before its number.
    static constexpr const char* kHeading = "Form 709 (2019) \\u8212? Statement ";
};

TEST_F(PrintCliStatements, ListedStatementsFollowThePages) {
    // "statements" in the pages list adds the statement pages after the listed form pages.
    ASSERT_EQ(Run({Lee(), "-o", Out(), "--pages", "2,6,statements", "--data", Installed()}), 0) << errors;
    const std::string document = ReadBytes(dir / "out.rtf");
    EXPECT_EQ(document.find("REDUCE TEXT"), std::string::npos);
    // Where each citation first appears; the statement pages must come after both.
    const size_t one = document.find("See Statement 1"), two = document.find("See Statement 2");
    const size_t pages = document.find(std::string(kHeading) + "1");
    ASSERT_NE(one, std::string::npos);
    ASSERT_NE(two, std::string::npos);
    ASSERT_NE(pages, std::string::npos);
    EXPECT_LT(one, two);
    EXPECT_LT(two, pages);
    EXPECT_NE(document.find(std::string(kHeading) + "2", pages), std::string::npos);
    EXPECT_NE(document.find(std::string(260, 'y'), pages), std::string::npos);
    EXPECT_NE(document.find("111-22-3333", pages), std::string::npos);
    EXPECT_EQ(errors.find("warning"), std::string::npos) << errors;
}

TEST_F(PrintCliStatements, UnlistedStatementsAreWarnedAbout) {
    // Page 2 alone: its box still cites Statement 1, but no statement page is printed.
    ASSERT_EQ(Run({Lee(), "-o", Out(), "--pages", "2", "--data", Installed()}), 0) << errors;
    const std::string document = ReadBytes(dir / "out.rtf");
    EXPECT_NE(document.find("See Statement 1"), std::string::npos);
    EXPECT_EQ(document.find(kHeading), std::string::npos);
    // The run still succeeds; the missing statements are only a warning.
    EXPECT_NE(errors.find("warning: the pages refer to statements that are not printed"), std::string::npos)
        << errors;
}

TEST_F(PrintCliStatements, AutoTakesTheStatementsItsPagesReferTo) {
    ASSERT_EQ(Run({Lee(), "-o", Out(), "--data", Installed()}), 0) << errors;
    const std::string document = ReadBytes(dir / "out.rtf");
    // The continuation page is not chosen (it has no amount), but its
    // statement keeps its number and prints with the others.
    EXPECT_NE(document.find("See Statement 1"), std::string::npos);
    // The statement from the unchosen page 6 keeps its number 2 and is printed.
    EXPECT_NE(document.find(std::string(kHeading) + "2"), std::string::npos);
    EXPECT_EQ(errors.find("warning"), std::string::npos) << errors;
}

TEST_F(PrintCliStatements, StatementsAloneAndAmountsTooLargeNamed) {
    // A fresh store replaces the fixture's lee.rf9: no names, one long entry and one large amount.
    TAnswer store;
    store.SetText(2, 0, 4, "Jane Lee; daughter; " + std::string(300, 'z'));
    // Too many digits for the printed columns; the run names the value on standard error but still
    // succeeds.
    store.SetText(2, 0, 7, "99,999,999,999,999");
    SaveClientFileAtomically(dir / "lee.rf9", store);
    // Only the statement pages are asked for.
    ASSERT_EQ(Run({Lee(), "-o", Out(), "--pages", "statements", "--data", Installed()}), 0) << errors;
    const std::string document = ReadBytes(dir / "out.rtf");
    // The output is still a whole RTF document starting with its header.
    EXPECT_EQ(document.rfind("{\\rtf1", 0), 0u);
    EXPECT_NE(document.find(std::string(300, 'z')), std::string::npos);
    EXPECT_NE(errors.find("\"99,999,999,999,999\" is more than the printed columns hold"), std::string::npos)
        << errors;
}

// One failing run: the extra arguments, the expected exit status and a piece of the expected error
// text.
struct Failure {
    const char* name;
    // Entries equal to "{data}" are replaced by the fixture folder before the run.
    std::vector<std::string> arguments;  // after IN.rf9 -o OUT.rtf; {data} stands for the fixture folder
    int status;
    std::string message;  // part of what standard error says
};

// Each instance runs against the same smith.rf9 from PrintCli.
class PrintCliFailures : public PrintCli, public ::testing::WithParamInterface<Failure> {};

TEST_P(PrintCliFailures, SaySoAndWriteNothing) {
    const Failure& f = GetParam();
    std::vector<std::string> arguments{In(), "-o", Out()};
    // Every case starts with the input and -o; the case's own arguments follow.
    for (const std::string& a : f.arguments) arguments.push_back(a == "{data}" ? Data() : a);
    EXPECT_EQ(Run(arguments), f.status);
    EXPECT_NE(errors.find(f.message), std::string::npos) << errors;
    // Whatever fails, no output file may be left.
    EXPECT_FALSE(fs::exists(dir / "out.rtf"));
}

// Status 1 marks runs that fail while working (a missing template or data folder, nothing
// selected, no LibreOffice); 2 marks mistakes in the arguments. An empty --pages is status 1, but
// an empty item inside a list is status 2. Each case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintCliFailures,
    ::testing::Values(
        Failure{"MissingTemplate", {"--pages", "all", "--data", "{data}"}, 1, "PAGE7.RTF"},
        Failure{"MissingDataFolder", {"--data", "/nonexistent/tessel"}, 1, "page1.rtf"},
        Failure{"NothingSelected", {"--pages", "", "--data", "{data}"}, 1, "no page selected"},
        Failure{"CopyNotPrinted",
                {"--pages", "1,6:4", "--data", "{data}"},
                2,
                "page 6 copy 4 is not printed (printable: pages 1 to 5, 12 to 16 and 19 copy 0; pages 6 to "
                "11 copies 0 to 3)"},
        Failure{"ScheduleBSecondCopy",
                {"--pages", "12:1", "--data", "{data}"},
                2,
                "page 12 copy 1 is not printed"},
        Failure{
            "PageNeverPrinted", {"--pages", "17", "--data", "{data}"}, 2, "page 17 copy 0 is not printed"},
        Failure{"NotAPage", {"--pages", "1,x", "--data", "{data}"}, 2, "'x' in --pages"},
        Failure{"EmptyItem", {"--pages", "1,,2", "--data", "{data}"}, 2, "'' in --pages"},
        Failure{"CopyMissing", {"--pages", "6:", "--data", "{data}"}, 2, "'6:' in --pages"},
        Failure{"PdfWithoutLibreOffice",
                {"--pdf", "x.pdf", "--soffice", "/nonexistent/soffice", "--data", "{data}"},
                1,
                "LibreOffice is not installed"},
        Failure{"PdfNeedsAFileName", {"--data", "{data}", "--pdf"}, 2, "--pdf needs a file name"},
        Failure{"UnknownOption", {"--colour", "--data", "{data}"}, 2, "unknown option '--colour'"}),
    [](const auto& p) { return p.param.name; });

// Without -o the print has nowhere to go, a usage mistake.
TEST_F(PrintCli, NeedsAnOutputFile) {
    EXPECT_EQ(Run({In(), "--data", Data()}), 2);
    EXPECT_NE(errors.find("no output file"), std::string::npos) << errors;
}

// A missing input file is named on standard error and nothing is written.
TEST_F(PrintCli, MissingReturnIsNamed) {
    EXPECT_EQ(Run({(dir / "none.rf9").string(), "-o", Out(), "--data", Data()}), 1);
    EXPECT_NE(errors.find("none.rf9"), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(dir / "out.rtf"));
}

TEST_F(PrintCli, DamagedReturnPrintsOnlyWhenRecovered) {
    const std::string bytes = ReadBytes(dir / "smith.rf9");
    // Keeps every byte before page 7's heading, so pages 1 to 6 survive.
    test::WriteBytes(dir / "cut.rf9", bytes.substr(0, bytes.find("***** Page 7; Cont 0")));
    const std::string cut = (dir / "cut.rf9").string();
    // Without --recover, a cut file stops the print and names where the file ended.
    EXPECT_EQ(Run({cut, "-o", Out(), "--pages", "1,6:1", "--data", Data()}), 1);
    EXPECT_NE(errors.find("file ends before page 7, copy 0"), std::string::npos) << errors;
    EXPECT_NE(errors.find("nothing written"), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(dir / "out.rtf"));

    // With --recover the pages that were read are printed and the run succeeds.
    ASSERT_EQ(Run({cut, "-o", Out(), "--pages", "1,6:1", "--data", Data(), "--recover"}), 0) << errors;
    EXPECT_NE(errors.find("recovered what could be read"), std::string::npos) << errors;
    const std::string document = ReadBytes(dir / "out.rtf");
    EXPECT_NE(document.find("John"), std::string::npos);
    EXPECT_NE(document.find("Second page gift"), std::string::npos) << "page 6 came before the cut";
    // The output is readable and writable by its owner alone.
    EXPECT_EQ(fs::status(dir / "out.rtf").permissions(), fs::perms::owner_read | fs::perms::owner_write)
        << "a printed return carries Social Security numbers";
}

// LibreOffice makes the PDF; these run only where it is installed.
bool HaveLibreOffice() {
    // std::system returns 0 only when the shell command succeeds: soffice or libreoffice on the
    // PATH, or the executable at that fixed path.
    return std::system(
               "command -v soffice >/dev/null 2>&1 || command -v libreoffice >/dev/null 2>&1 || "
               "test -x /usr/lib/libreoffice/program/soffice") == 0;
}

TEST_F(PrintCli, PdfAlone) {
    if (!HaveLibreOffice()) GTEST_SKIP() << "LibreOffice is not installed";
    // A space and an ampersand in the file name, which the path handed to the converter must
    // survive.
    const fs::path pdf = dir / "Smith & Jones.pdf";
    ASSERT_EQ(Run({In(), "--pages", "1,2", "--data", Data(), "--pdf", pdf.string()}), 0) << errors;
    EXPECT_EQ(ReadBytes(pdf).substr(0, 5), "%PDF-");
    // The PDF gets owner-only permissions like the rich text.
    EXPECT_EQ(fs::status(pdf).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    // Only the PDF: no rich text left beside it.
    size_t files = 0;
    // smith.rf9 is the folder's only .rf9 file; counting everything else shows that no rich text
    // or other file is left beside the PDF.
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() != ".rf9") ++files;
    EXPECT_EQ(files, 1u);
}

TEST_F(PrintCli, PdfBesideTheRichText) {
    if (!HaveLibreOffice()) GTEST_SKIP() << "LibreOffice is not installed";
    const fs::path pdf = dir / "out.pdf";
    // An older file at the PDF's path is overwritten.
    std::ofstream(pdf) << "old";  // replaced
    ASSERT_EQ(Run({In(), "-o", Out(), "--pages", "1,2,6:1", "--data", Data(), "--pdf", pdf.string()}), 0)
        << errors;
    // Asking for a PDF as well leaves the rich text the same as the fixture.
    EXPECT_EQ(ReadBytes(dir / "out.rtf"), ReadBytes(kFixtures / "expected" / "pages-1-2-6.1.rtf"));
    EXPECT_EQ(ReadBytes(pdf).substr(0, 5), "%PDF-");
}

// The PDF's text, page by page (pdftotext from poppler-utils); nothing when
// pdftotext is not installed.
std::optional<std::vector<std::string>> PdfPages(const fs::path& pdf) {
    // Missing pdftotext gives nullopt, so the caller can skip; a failed conversion gives an empty
    // list instead.
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) return std::nullopt;
    // The text goes beside the PDF, with the extension changed to .txt.
    const fs::path text = fs::path(pdf).replace_extension(".txt");
    const std::string command = "pdftotext -layout '" + pdf.string() + "' '" + text.string() + "'";
    if (std::system(command.c_str()) != 0) return std::vector<std::string>{};
    std::vector<std::string> pages;
    std::string all = ReadBytes(text);
    for (size_t start = 0; start < all.size();) {
        // pdftotext puts a form feed after each page; when none is left, the piece runs to the
        // end.
        const size_t end = std::min(all.find('\f', start), all.size());
        pages.push_back(all.substr(start, end - start));
        // Steps past the form feed; after the last one, start reaches the end and the loop stops.
        start = end + 1;
    }
    while (!pages.empty() && pages.back().find_first_not_of(" \r\n") == std::string::npos) pages.pop_back();
    return pages;
}

// A statement that LibreOffice breaks over three sheets or more carries its
// heading, the donor's name and SSN on every sheet: its first in the text,
// the others in the running head; the review copy says "NOT FOR FILING" on
// every sheet, the form pages' included.
TEST_F(PrintCli, LongStatementHeadedOnEverySheetOfThePdf) {
    // LibreOffice is needed to make the PDF.
    if (!HaveLibreOffice()) GTEST_SKIP() << "LibreOffice is not installed";
    TAnswer store;
    store.SetText(1, 0, 0, "Margaret A.");
    store.SetText(1, 0, 1, "Whitfield");
    store.SetText(1, 0, 2, "987-65-4321");
    std::string text;
    // 160 long lines, enough to run over three sheets or more.
    for (int i = 1; i <= 160; ++i)
        text += (i > 1 ? "\n" : "") + std::string("Schedule of securities, lot ") + std::to_string(i) +
                ": 100 shares, valued at the mean of the high and low quoted prices on the date of gift.";
    // The text becomes an attachment, which prints as Statement 1.
    WriteAttachments(store, {{AttachmentKind::Valuation, "Schedule of securities", {}, text}});
    SaveClientFileAtomically(dir / "long.rf9", store);
    // The copy to file prints statements alone; the review copy adds pages 1 and 2 and
    // --mark-overrides.
    for (const bool review : {false, true}) {
        SCOPED_TRACE(review ? "the review copy" : "the copy to file");
        const fs::path pdf = dir / (review ? "review.pdf" : "filed.pdf");
        // No --data here, unlike most tests in this file.
        std::vector<std::string> arguments{(dir / "long.rf9").string(), "--pages", review ? "1,2,statements" : "statements",
                                           "--pdf", pdf.string()};
        if (review) arguments.push_back("--mark-overrides");
        ASSERT_EQ(Run(arguments), 0) << errors;
        const std::optional<std::vector<std::string>> pages = PdfPages(pdf);
        // GTEST_SKIP ends the whole test, so the other copy is not checked either.
        if (!pages) GTEST_SKIP() << "pdftotext is not installed";
        // In the review copy, pages 1 and 2 take the first two sheets, so the statement starts on
        // the third.
        const size_t first = review ? 2 : 0;  // the statement's first sheet
        ASSERT_GE(pages->size(), first + 3) << "the statement should run over three sheets";
        for (size_t k = 0; k < pages->size(); ++k) {
            const std::string& page = (*pages)[k];
            SCOPED_TRACE("sheet " + std::to_string(k + 1) + ":\n" + page.substr(0, 600));
            // "NOT FOR FILING" must be on every sheet of the review copy, form pages included, and
            // on no sheet of the copy to file.
            EXPECT_EQ(page.find("NOT FOR FILING") != std::string::npos, review);
            // Form pages carry no statement heading.
            if (k < first) continue;
            const std::string heading = "Form 709 (2019) \xE2\x80\x94 Statement 1";
            // The first sheet names the attachment's title; each later sheet says "(continued)".
            EXPECT_NE(page.find(k == first ? heading + " \xE2\x80\x94 Schedule of securities"
                                           : heading + " (continued)"),
                      std::string::npos);
            EXPECT_NE(page.find("Margaret A. Whitfield"), std::string::npos);
            EXPECT_NE(page.find("987-65-4321"), std::string::npos);
        }
    }
}

// ----- A PDF job that is killed, or that ends -------------------------------------------

using namespace std::chrono_literals;

// The program's temporary folder (TMPDIR), where its run folders go: the
// print document (tessel19-print-*) and the conversion (tessel19-pdf-*).
class PrintPdfJob : public PrintCli {
protected:
    // Starts print with the arguments, the temporary folder `temporary`, and
    // does not wait for it.
    pid_t Start(std::vector<std::string> arguments) {
        // argv[0] is the program's path, followed by the subcommand.
        arguments.insert(arguments.begin(), {TESSEL_CLI, "print"});
        // TMPDIR points at this test's own folder, so the run folders can be watched and counted.
        std::vector<std::string> environment{"TMPDIR=" + temporary.str()};
        // Copies every other variable, leaving out any TMPDIR already set; 7 is the length of
        // "TMPDIR=".
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "TMPDIR=", 7) != 0) environment.emplace_back(*e);
        // The pointers point into arguments and environment, which stay alive until posix_spawn
        // returns.
        std::vector<char*> argv, envp;
        for (std::string& a : arguments) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (std::string& e : environment) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // No input, and output and errors go to files in dir, read later for messages.
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, (dir / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, (dir / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = 0;
        // Starts the program without waiting; spawned is 0 on success.
        const int spawned = posix_spawn(&pid, TESSEL_CLI, &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        // -1 on failure, which the tests' ASSERT_GT catches.
        return spawned == 0 ? pid : -1;
    }
    // Waits for the child, retrying when a signal interrupts; returns its exit code, or -1 when it
    // did not exit normally.
    static int Wait(pid_t pid) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // What is left in the temporary folder: the run folders, and anything
    // LibreOffice made there.
    std::vector<std::string> RunFoldersLeft() const {
        // Lists every name in the temporary folder, made by the program or by the converter.
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(temporary.path())) left.push_back(e.path().filename().string());
        return left;
    }
    // Polls every 20 ms until the temporary folder is empty, or gives up at the deadline.
    bool RunFoldersGone(std::chrono::milliseconds timeout) const {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!RunFoldersLeft().empty()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }

    // A fake LibreOffice (FakeConverter.h) that ends as `end` says; it
    // writes its process ids to `pids`.
    fs::path FakeSoffice(test::FakeConverterEnd end) {
        // The fake converter writes its process ids in this folder.
        fs::create_directories(pids);
        // Writes an executable at dir/soffice that ends as end says; tests pass its path with
        // --soffice.
        test::WriteFakeConverter(dir / "soffice", pids, end);
        return dir / "soffice";
    }

    // The TMPDIR of every run started here.
    test::TempDir temporary{"tessel-cli-tmp-"};
    // Built from PrintCli's dir, which exists before this class's members are made.
    const fs::path pids = dir / "pids";
};

TEST_F(PrintPdfJob, AKilledPrintLeavesNoConverterAndNoDocument) {
    // A converter that hangs, so the print is still waiting on it when the test acts.
    const fs::path soffice = FakeSoffice(test::FakeConverterEnd::Hang);
    const fs::path pdf = dir / "smith.pdf";
    const pid_t cli = Start({In(), "--pages", "1,2", "--data", Data(), "--pdf", pdf.string(), "--soffice", soffice.string()});
    ASSERT_GT(cli, 0);
    // The ids the fake converter recorded; the test expects three.
    const std::vector<pid_t> converter = test::FakeConverterProcesses(pids);
    ASSERT_EQ(converter.size(), 3u) << ReadBytes(dir / "stderr");
    // The document with the return's text is there while the converter works.
    bool document = false;
    // The rich-text document sits somewhere in a run folder while the converter runs.
    for (const auto& e : fs::recursive_directory_iterator(temporary.path()))
        document = document || e.path().extension() == ".rtf";
    EXPECT_TRUE(document);
    ::kill(cli, SIGKILL);
    // Collects the killed child.
    Wait(cli);
    // SIGKILL cannot be caught by the CLI, but the converter's processes must still end within 10
    // seconds.
    EXPECT_TRUE(test::ProcessesEnd(converter, 10s));
    // The message calls front() only when the check fails, and then the folder is not empty.
    EXPECT_TRUE(RunFoldersGone(10s)) << RunFoldersLeft().front();
    EXPECT_FALSE(fs::exists(pdf));
}

TEST_F(PrintPdfJob, AnInterruptedPrintLeavesNoConverterAndNoDocument) {
    const fs::path soffice = FakeSoffice(test::FakeConverterEnd::Hang);
    const pid_t cli = Start({In(), "--data", Data(), "--pdf", (dir / "smith.pdf").string(), "--soffice", soffice.string()});
    ASSERT_GT(cli, 0);
    // Waits for the hanging converter's recorded ids.
    const std::vector<pid_t> converter = test::FakeConverterProcesses(pids);
    ASSERT_EQ(converter.size(), 3u) << ReadBytes(dir / "stderr");
    ::kill(cli, SIGINT);  // Ctrl-C
    // Unlike SIGKILL, SIGINT reaches the program as a Ctrl-C would.
    Wait(cli);
    EXPECT_TRUE(test::ProcessesEnd(converter, 10s));
    EXPECT_TRUE(RunFoldersGone(10s));
}

TEST_F(PrintPdfJob, TheEndOfAJobEndsWhatTheConverterLeftRunning) {
    // A converter that makes the PDF and leaves processes running.
    const fs::path soffice = FakeSoffice(test::FakeConverterEnd::Convert);
    const fs::path pdf = dir / "smith.pdf";
    const pid_t cli = Start({In(), "--pages", "1,2", "--data", Data(), "--pdf", pdf.string(), "--soffice", soffice.string()});
    // The run ends normally and writes the PDF.
    ASSERT_EQ(Wait(cli), 0) << ReadBytes(dir / "stderr");
    EXPECT_EQ(ReadBytes(pdf).substr(0, 5), "%PDF-");
    // 0ms: the ids are read at once, as the run has already ended.
    const std::vector<pid_t> converter = test::FakeConverterProcesses(pids, 0ms);
    ASSERT_EQ(converter.size(), 3u);
    // None of the converter's processes may outlive the job.
    for (pid_t p : converter) EXPECT_FALSE(test::ProcessRuns(p)) << p;
    // The run folders are gone once the print exits.
    EXPECT_TRUE(RunFoldersLeft().empty());
}

TEST_F(PrintPdfJob, AConverterThatFailsIsSaidAndLeavesNothing) {
    const fs::path soffice = FakeSoffice(test::FakeConverterEnd::Fail);
    const pid_t cli = Start({In(), "--data", Data(), "--pdf", (dir / "smith.pdf").string(), "--soffice", soffice.string()});
    // A converter failure gives exit status 1.
    EXPECT_EQ(Wait(cli), 1);
    const std::string said = ReadBytes(dir / "stderr");
    // The converter's own error text is passed on after the program's line.
    EXPECT_NE(said.find("LibreOffice did not make the PDF:\nError: source file could not be loaded"), std::string::npos)
        << said;
    EXPECT_NE(said.find("no PDF written"), std::string::npos) << said;
    // Nothing is left running or left in the temporary folder after a failure.
    for (pid_t p : test::FakeConverterProcesses(pids, 0ms)) EXPECT_FALSE(test::ProcessRuns(p)) << p;
    EXPECT_TRUE(RunFoldersLeft().empty());
}

// The processes whose command line mentions `text`.
std::vector<pid_t> processesMentioning(const std::string& text) {
    // Scans /proc for processes whose command line contains text and are still running.
    std::vector<pid_t> found;
    // With an error code, a missing /proc ends the scan with nothing found instead of throwing.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/proc", ec)) {
        const std::string name = e.path().filename().string();
        // Only entries whose names are all digits are processes.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        // The command line's arguments are separated by NUL bytes; a match inside any one argument
        // is found.
        const std::string cmdline = ReadBytes(e.path() / "cmdline");
        const auto pid = static_cast<pid_t>(std::stol(name));
        // Also requires that the process still runs, per test::ProcessRuns.
        if (cmdline.find(text) != std::string::npos && test::ProcessRuns(pid)) found.push_back(pid);
    }
    return found;
}

TEST_F(PrintPdfJob, AKilledPrintLeavesNoLibreOffice) {
    if (!HaveLibreOffice()) GTEST_SKIP() << "LibreOffice is not installed";
    const fs::path pdf = dir / "smith.pdf";
    // No --soffice: the installed LibreOffice is used.
    const pid_t cli = Start({In(), "--pages", "1,2", "--data", Data(), "--pdf", pdf.string()});
    ASSERT_GT(cli, 0);
    // Killed once LibreOffice's worker, soffice.bin, runs on the document.
    bool working = false;
    int status = 0;
    // Up to 3000 rounds of about 10 ms each, stopping early once the worker is seen or the CLI has
    // exited (waitpid with WNOHANG returns 0 only while it runs).
    for (int i = 0; i < 3000 && !working && ::waitpid(cli, &status, WNOHANG) == 0; ++i) {
        // A process of the run mentions the temporary folder on its command line; its name, read
        // from comm, shows whether it is the worker.
        for (pid_t p : processesMentioning(temporary.str()))
            working = working || ReadBytes("/proc/" + std::to_string(p) + "/comm").rfind("soffice.bin", 0) == 0;
        if (!working) std::this_thread::sleep_for(10ms);
    }
    // If LibreOffice finished too fast to be caught, the test cannot show anything and is skipped.
    if (!working) {
        ::kill(cli, SIGKILL);
        Wait(cli);
        GTEST_SKIP() << "LibreOffice made the PDF before it could be caught working: " << ReadBytes(dir / "stderr");
    }
    ::kill(cli, SIGKILL);
    // Collects the killed CLI before watching what it left.
    Wait(cli);
    // Gives the run's LibreOffice processes up to 10 seconds to end.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!processesMentioning(temporary.str()).empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(50ms);
    // Any process still mentioning the temporary folder belongs to the killed run.
    EXPECT_TRUE(processesMentioning(temporary.str()).empty()) << "a LibreOffice process of the run is left";
    EXPECT_TRUE(RunFoldersGone(10s)) << "no PDF or rich text of the run may remain";
    EXPECT_FALSE(fs::exists(pdf));
}

}  // namespace
}  // namespace tessel

// Conversion jobs: the converter, and every process it leaves behind, ends
// with its job: when the job ends, when it is given up, and when the program
// that runs it is killed; and the job's folders go with it. A fake converter
// (a shell script) leaves two processes that ignore SIGTERM, one in its
// process group and one in a session of its own.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "FakeConverter.h"
#include "TempDir.h"
#include "TestSupport.h"
#include "print/ConverterJob.h"
#include "print/PdfConversion.h"

using namespace tessel;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
using test::FakeConverterEnd;
using test::TempDir;

namespace {

// dir is declared first, so it exists before script and pids are built from its path. The
// FakeConverterEnd value chooses how the fake converter ends.
struct Fake {
    TempDir dir;
    fs::path script, pids;
    explicit Fake(FakeConverterEnd end) : script(dir.path() / "soffice"), pids(dir.path() / "pids") {
        fs::create_directory(pids);
        test::WriteFakeConverter(script, pids, end);
    }
};

// The system's temporary folder, for the conversions' run folders, is a
// test's own while it lives.
class OwnTemporaryFolder {
public:
    // dir_ is built before this body runs, so TMPDIR points at a folder that already exists. An
    // empty old value is treated as none.
    OwnTemporaryFolder() {
        if (const char* old = std::getenv("TMPDIR")) old_ = old;
        ::setenv("TMPDIR", dir_.str().c_str(), 1);
    }
    // The destructor body runs before dir_ is destroyed, so TMPDIR is restored before its folder
    // goes.
    ~OwnTemporaryFolder() {
        if (old_.empty())
            ::unsetenv("TMPDIR");
        else
            ::setenv("TMPDIR", old_.c_str(), 1);
    }
    const fs::path& path() const { return dir_.path(); }
    // Whether no run folder of the program is there (the test's own folders are).
    bool holdsNoRunFolder() const {
        // rfind(prefix, 0) == 0 checks whether a name starts with "tessel19-".
        for (const fs::directory_entry& e : fs::directory_iterator(dir_.path()))
            if (e.path().filename().string().rfind("tessel19-", 0) == 0) return false;
        return true;
    }

private:
    TempDir dir_;
    std::string old_;
};

}  // namespace

TEST(ConverterJob, ItsEndEndsTheConverterAndWhatItLeftAndRemovesItsFolders) {
    Fake fake(FakeConverterEnd::Hang);
    TempDir work;
    const fs::path folder = work.path() / "run";
    fs::create_directories(folder / "profile");
    std::ofstream(folder / "smith.rtf") << "SSN 123-45-6789";
    // removeAtEnd registers the folder for removal when the job ends. start takes the command and
    // the log path.
    ConverterJob job;
    ASSERT_TRUE(job.ok()) << job.error();
    ASSERT_TRUE(job.removeAtEnd(folder)) << job.error();
    ASSERT_TRUE(job.start({fake.script.string(), "--headless"}, work.path() / "log")) << job.error();
    const std::vector<pid_t> pids = test::FakeConverterProcesses(fake.pids);
    ASSERT_EQ(pids.size(), 3u);
    int status = 0;
    // A Hang converter never exits, so a 300 ms wait must time out, and all three recorded
    // processes must still run.
    EXPECT_EQ(job.wait(300ms, {}, status), ConverterJob::Waited::TimedOut);
    for (pid_t p : pids) EXPECT_TRUE(test::ProcessRuns(p)) << p;
    // end stops all three processes and removes the registered folder. Afterward the job no longer
    // reports ok.
    job.end();
    for (pid_t p : pids) EXPECT_FALSE(test::ProcessRuns(p)) << p;
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_FALSE(job.ok());
}

TEST(ConverterJob, WhatTheConverterLeftRunningEndsWithTheJob) {
    Fake fake(FakeConverterEnd::Fail);
    TempDir work;
    ConverterJob job;
    ASSERT_TRUE(job.start({fake.script.string()}, work.path() / "log")) << job.error();
    int status = 0;
    int waits = 0;
    ASSERT_EQ(job.wait(10s, [&] { ++waits; }, status), ConverterJob::Waited::Exited);
    // status holds the converter's exit code, here 3, and its output went to the log file.
    EXPECT_EQ(status, 3);
    EXPECT_NE(test::ReadBytes(work.path() / "log").find("could not be loaded"), std::string::npos);
    const std::vector<pid_t> pids = test::FakeConverterProcesses(fake.pids);
    ASSERT_EQ(pids.size(), 3u);
    // The converter has ended; the processes it started have not.
    EXPECT_FALSE(test::ProcessRuns(pids[0]));
    EXPECT_TRUE(test::ProcessRuns(pids[1]));
    EXPECT_TRUE(test::ProcessRuns(pids[2]));
    job.end();
    for (pid_t p : pids) EXPECT_FALSE(test::ProcessRuns(p)) << p;
}

TEST(ConverterJob, AProgramThatCannotRunIsSaidSo) {
    TempDir work;
    ConverterJob job;
    // A missing program must fail start with the system's "No such file" text in error().
    EXPECT_FALSE(job.start({(work.path() / "no-soffice").string()}, work.path() / "log"));
    EXPECT_NE(job.error().find("No such file"), std::string::npos) << job.error();
    ConverterJob ended;
    ended.end();
    // A job that has ended refuses both start and removeAtEnd.
    EXPECT_FALSE(ended.start({"/bin/true"}, work.path() / "log"));
    EXPECT_FALSE(ended.removeAtEnd(work.path()));
}

TEST(ConverterJob, AKilledProgramLeavesNoConverterAndNoFolder) {
    Fake fake(FakeConverterEnd::Hang);
    TempDir work;
    const fs::path folder = work.path() / "tessel19-pdf-abc123";
    fs::create_directories(folder / "out");
    std::ofstream(folder / "out" / "smith.pdf") << "%PDF- SSN 123-45-6789";
    // The program: it starts the job and is killed while the converter runs.
    const pid_t program = ::fork();
    if (program == 0) {
        ConverterJob job;
        if (!job.removeAtEnd(folder) || !job.start({fake.script.string()}, work.path() / "log")) ::_exit(1);
        for (;;) ::pause();
    }
    ASSERT_GT(program, 0);
    const std::vector<pid_t> pids = test::FakeConverterProcesses(fake.pids);
    ASSERT_EQ(pids.size(), 3u);
    ::kill(program, SIGKILL);
    int status = 0;
    ::waitpid(program, &status, 0);
    EXPECT_TRUE(test::ProcessesEnd(pids, 10s));
    // Polls up to 500 times, 20 ms apart (10 s in all), for the folder's removal.
    for (int i = 0; i < 500 && fs::exists(folder); ++i) std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(fs::exists(folder));
}

TEST(ConverterJob, AnInterruptedProgramLeavesNoConverter) {
    // Ctrl-C reaches the program's whole process group; the watchdog has a
    // session of its own and ends the converter after the program.
    Fake fake(FakeConverterEnd::Hang);
    TempDir work;
    const pid_t program = ::fork();
    // setpgid(0, 0) gives the child a group of its own. kill(-program) then reaches that group
    // alone, not the test runner.
    if (program == 0) {
        ::setpgid(0, 0);
        ConverterJob job;
        if (!job.start({fake.script.string()}, work.path() / "log")) ::_exit(1);
        for (;;) ::pause();
    }
    ASSERT_GT(program, 0);
    const std::vector<pid_t> pids = test::FakeConverterProcesses(fake.pids);
    ASSERT_EQ(pids.size(), 3u);
    ::kill(-program, SIGINT);
    int status = 0;
    ::waitpid(program, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_TRUE(test::ProcessesEnd(pids, 10s));
}

TEST(PdfConversion, ATimeoutEndsTheConverterAndRemovesItsFiles) {
    const OwnTemporaryFolder temporary;
    Fake fake(FakeConverterEnd::Hang);
    TempDir work;
    const fs::path document = work.path() / "smith.rtf";
    std::ofstream(document) << "{\\rtf1 SSN 123-45-6789}";
    ConverterJob job;
    // The 500 ms timeout ends the hanging converter, and the result says TimedOut.
    const PdfConversionResult result = ConvertToPdfInJob(job, fake.script, document, work.path() / "smith.pdf", 500ms);
    EXPECT_EQ(result.outcome, PdfConversionResult::Outcome::TimedOut);
    const std::vector<pid_t> pids = test::FakeConverterProcesses(fake.pids, 0ms);
    ASSERT_EQ(pids.size(), 3u);
    for (pid_t p : pids) EXPECT_FALSE(test::ProcessRuns(p)) << p;
    EXPECT_TRUE(temporary.holdsNoRunFolder());
    EXPECT_FALSE(fs::exists(work.path() / "smith.pdf"));
}

TEST(PdfConversion, AMadePdfIsWrittenAndNothingOfTheJobStays) {
    const OwnTemporaryFolder temporary;
    Fake fake(FakeConverterEnd::Convert);
    TempDir work;
    // The space and ampersand in the name exercise the escaping of the file URL given to the
    // converter.
    const fs::path document = work.path() / "Smith & Jones.rtf";
    std::ofstream(document) << "{\\rtf1 x}";
    const fs::path pdf = work.path() / "out.pdf";
    ConverterJob job;
    const PdfConversionResult result = ConvertToPdfInJob(job, fake.script, document, pdf);
    ASSERT_TRUE(result.ok()) << result.detail;
    EXPECT_EQ(test::ReadBytes(pdf).substr(0, 5), "%PDF-");
    // LibreOffice's temporary files went into the run folder, and went with it.
    const std::string tmpdir = test::ReadBytes(fake.pids / "tmpdir");
    // The fake records the TMPDIR it ran with. That value must start with the test's own folder
    // plus kPdfFolderPrefix.
    EXPECT_EQ(tmpdir.rfind((temporary.path() / kPdfFolderPrefix).string(), 0), 0u) << tmpdir;
    const std::vector<pid_t> pids = test::FakeConverterProcesses(fake.pids, 0ms);
    ASSERT_EQ(pids.size(), 3u);
    for (pid_t p : pids) EXPECT_FALSE(test::ProcessRuns(p)) << p;
    EXPECT_TRUE(temporary.holdsNoRunFolder());
}

TEST(PdfConversion, WhatTheConverterSaidIsKeptWhenNoPdfCame) {
    const OwnTemporaryFolder temporary;
    Fake fake(FakeConverterEnd::Fail);
    TempDir work;
    std::ofstream(work.path() / "a.rtf") << "{\\rtf1 x}";
    ConverterJob job;
    const PdfConversionResult result = ConvertToPdfInJob(job, fake.script, work.path() / "a.rtf", work.path() / "a.pdf");
    EXPECT_EQ(result.outcome, PdfConversionResult::Outcome::NotMade);
    // With no PDF made, the detail carries the text the converter wrote.
    EXPECT_NE(result.detail.find("could not be loaded"), std::string::npos) << result.detail;
    EXPECT_TRUE(temporary.holdsNoRunFolder());
}

TEST(PdfConversion, FileUrlsEscapeWhatAUrlCannotHold) {
    // A space becomes %20, & becomes %26 and % becomes %25. Slashes are kept.
    EXPECT_EQ(FileUrl("/tmp/a b/Smith & Jones%.rtf"), "file:///tmp/a%20b/Smith%20%26%20Jones%25.rtf");
}

TEST(ConverterJob, TheProgramGetsTheEnvironmentGiven) {
    TempDir work;
    const fs::path script = work.path() / "env";
    // The script echoes to the job's log, so the log shows the environment it got.
    test::WriteBytes(script, "#!/bin/sh\necho \"$TMPDIR|$HOME\"\n");
    fs::permissions(script, fs::perms::owner_all);
    ConverterJob job;
    ASSERT_TRUE(job.start({script.string()}, work.path() / "log", {"TMPDIR=/nowhere/tmp"})) << job.error();
    int status = 0;
    ASSERT_EQ(job.wait(10s, {}, status), ConverterJob::Waited::Exited);
    const char* home = std::getenv("HOME");
    // TMPDIR comes from the list given to start, and HOME is inherited from the test.
    EXPECT_EQ(test::ReadBytes(work.path() / "log"), "/nowhere/tmp|" + std::string(home ? home : "") + "\n");
    ConverterJob wrong;
    // An entry without '=' makes start fail.
    EXPECT_FALSE(wrong.start({script.string()}, work.path() / "log", {"NOEQUALS"}));
}

TEST(ConverterJob, AKilledWatchdogsConverterIsEndedByTheProgram) {
    Fake fake(FakeConverterEnd::Hang);
    TempDir work;
    ConverterJob job;
    ASSERT_TRUE(job.start({fake.script.string()}, work.path() / "log")) << job.error();
    const std::vector<pid_t> pids = test::FakeConverterProcesses(fake.pids);
    ASSERT_EQ(pids.size(), 3u);
    ::kill(job.watchdogId(), SIGKILL);
    int status = 0;
    EXPECT_EQ(job.wait(10s, {}, status), ConverterJob::Waited::Lost);
    // end can still reach pids[0] and pids[1] through the converter's process group. pids[2] left
    // that group, so the test kills it itself.
    job.end();
    // The converter's group: the program knows it. (What left the group had
    // only the watchdog to end it.)
    EXPECT_TRUE(test::ProcessesEnd({pids[0], pids[1]}, 10s));
    ::kill(pids[2], SIGKILL);
}

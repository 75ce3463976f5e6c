// tessel19-cli calc, summary and spouse, end to end: client files written with the
// core writer, the program run as a separate process, its files and output
// read back.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "ReturnBuilder.h"
#include "TestSupport.h"
#include "answers/Answers.h"
#include "answers/Attachments.h"
#include "files/ClientFile.h"
#include "files/FileLock.h"

namespace fs = std::filesystem;
using namespace tessel;

namespace {

// Splits at newlines. A last line without a newline is still kept, and a trailing newline adds no
// empty entry; for example "a\nb\n" gives {"a", "b"}.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Each test runs the command-line program as a separate process, on files in its own temporary
// folder.
class CalcCli : public ::testing::Test {
protected:
    fs::path path(const std::string& name) const { return dir_.path() / name; }

    // Writes a client file whose store has been filled by `fill`.
    fs::path writeReturn(const std::string& name, const std::function<void(TAnswer&)>& fill) {
        // The store starts empty and is filled by `fill`; it is then written with the same atomic
        // writer the program itself uses.
        TAnswer store;
        fill(store);
        SaveClientFileAtomically(path(name), store);
        return path(name);
    }

    static test::RunResult run(const std::vector<std::string>& args) {
        // The result carries the exit status and everything the process wrote to standard output
        // and standard error.
        return test::RunProgram(TESSEL_CLI, args);
    }

    static std::unique_ptr<TAnswer> readBack(const fs::path& file) {
        auto store = std::make_unique<TAnswer>();
        // A failed read is recorded as a test failure, but the store is still returned so that the
        // checks after it can run.
        EXPECT_TRUE(ReadClientFileAt(file, *store, file.string()));
        return store;
    }

private:
    // A fresh folder for each test, so output files from one test never reach another.
    test::TempDir dir_{"tessel19-calc-cli-"};
};

void oneGift(TAnswer& s) {
    // The donor and the single Part 1 gift of 20,000 that most tests start from.
    test::ReturnBuilder().donor("Ann", "Lee").gift(test::Part1, test::Donor, "Nephew", 20000).fill(s);
}

TEST_F(CalcCli, CalcRunsOnePassByDefaultAndTheGivenNumberOtherwise) {
    const auto in = writeReturn("in.rf9", oneGift);
    for (const auto& [passes, line1] :
         {std::pair<std::string, std::string>{"", "0"}, {"1", "0"}, {"2", "20,000"}, {"0", ""}}) {
        const auto out = path("out.rf9");
        // Removed before each run so that the read-back shows this run's output and not the last
        // one's.
        fs::remove(out);
        std::vector<std::string> args{"calc", in.string(), out.string()};
        if (!passes.empty()) args.insert(args.end(), {"--passes", passes});
        const test::RunResult r = run(args);
        EXPECT_EQ(r.status, 0) << passes << r.err;
        EXPECT_EQ(r.err, "") << passes;
        const auto result = readBack(out);
        EXPECT_EQ(result->Text(3, 0, 78), line1) << passes;
        EXPECT_EQ(result->Text(2, 0, 9), passes == "0" ? "" : "20,000") << passes;
        // The donor's name is copied through untouched, whatever the number of passes.
        EXPECT_EQ(result->Text(1, 0, 0), "Ann");
    }
}

TEST_F(CalcCli, CalcWritesEveryReportToStandardErrorInOrder) {
    const auto in = writeReturn("junk.rf9", [](TAnswer& s) {
        s.SetText(2, 0, 31, "X");
        s.SetText(2, 0, 7, "lots");     // split gift: read twice
        s.SetText(1, 0, 44, "unpaid");  // read twice on page 1
        s.SetText(19, 0, 13, "abc");    // a period that is not a year
    });
    const test::RunResult r = run({"calc", in.string(), path("out.rf9").string(), "--passes", "2"});
    EXPECT_EQ(r.status, 0);
    const std::string f0 =
        "error 21192: 2119-Str2Float_0. An error occurred while Tessel was attempting to "
        "convert this text to a real number: ";
    const std::string i0 =
        "error 21212: 2121-Str2Int. An error occurred while Tessel was attempting to "
        "convert this text to an integer number: ";
    const std::vector<std::string> onePass = {f0 + "lots", f0 + "lots", i0 + "abc", f0 + "unpaid",
                                              f0 + "unpaid"};
    std::vector<std::string> expected = onePass;
    expected.insert(expected.end(), onePass.begin(), onePass.end());
    EXPECT_EQ(linesOf(r.err), expected);
    // Reports on bad entries do not stop the run: the exit status stays 0 and the output is still
    // written.
    EXPECT_TRUE(fs::exists(path("out.rf9")));
}

// A tax beyond what the table computes keeps its -1 on the tax line and says
// which amount it was, not a message about opening files.
TEST_F(CalcCli, CalcNamesTheAmountWhoseTaxIsBeyondRange) {
    const auto in = writeReturn("huge.rf9", [](TAnswer& s) { s.SetText(2, 0, 7, "12,000,000,000"); });
    const test::RunResult r = run({"calc", in.string(), path("out.rf9").string(), "--passes", "3"});
    EXPECT_EQ(r.status, 0);
    const auto result = readBack(path("out.rf9"));
    EXPECT_EQ(result->Text(1, 0, 27), "12,000,000,000");
    EXPECT_EQ(result->Text(1, 0, 30), "-1");
    const auto reported = linesOf(r.err);
    ASSERT_FALSE(reported.empty());
    // Every line on standard error must be this one message, for however many passes report it.
    for (const auto& line : reported)
        EXPECT_EQ(line,
                  "error 18040: 1804-The gift tax on this amount is beyond what Tessel computes: "
                  "12,000,000,000");
}

TEST_F(CalcCli, CalcFailsWhenTheInputCannotBeRead) {
    const test::RunResult missing = run({"calc", path("none.rf9").string(), path("out.rf9").string()});
    // An input that does not exist exits with status 1, names the file, and creates no output.
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("none.rf9"), std::string::npos) << missing.err;
    EXPECT_FALSE(fs::exists(path("out.rf9")));

    {
        std::ofstream bad(path("bad.rf9"), std::ios::binary);
        bad << "Tessel_19\r\nnot a version\r\n";
    }
    const test::RunResult unreadable = run({"calc", path("bad.rf9").string(), path("out.rf9").string()});
    EXPECT_EQ(unreadable.status, 1);
    EXPECT_EQ(
        linesOf(unreadable.err),
        (std::vector<std::string>{
            "error 33020: 3302-An error occurred when Tessel attempted to open the file: " +
                path("bad.rf9").string() + ": line 2: expected the version number, found \"not a version\"",
            "tessel19-cli: '" + path("bad.rf9").string() +
                "' is damaged; nothing done (--recover goes on with what could be read)"}));
    EXPECT_FALSE(fs::exists(path("out.rf9")));
}

TEST_F(CalcCli, DamagedReturnsStopEveryCommandUnlessRecovered) {
    TAnswer full;
    oneGift(full);
    full.SetText(7, 0, 4, "after the cut");
    const std::string bytes = ClientFileBytes(full);
    // Cut in the middle of page 6: the donor and the gift come before it.
    test::WriteBytes(path("cut.rf9"), bytes.substr(0, bytes.find("***** Page 6; Cont 2") + 30));
    const std::string in = path("cut.rf9").string();
    const std::string out = path("out.rf9").string();
    // For each command line: the expected exit status, and whether an output file should exist
    // afterwards.
    const struct {
        std::vector<std::string> args;
        int status;
        bool wrote;
    } cases[] = {
        {{"calc", in, out}, 1, false},
        {{"summary", in}, 1, false},
        {{"calc", in, out, "--recover"}, 0, true},
        {{"summary", "--recover", in}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args.back());
        fs::remove(path("out.rf9"));
        const test::RunResult r = run(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        const auto err = linesOf(r.err);
        ASSERT_FALSE(err.empty());
        // Whatever the outcome, the first line on standard error reports the cut: the read error
        // code, the file and line, and that the file ends early.
        EXPECT_NE(err[0].find("error 33020: "), std::string::npos) << err[0];
        EXPECT_NE(err[0].find(path("cut.rf9").string() + ": line "), std::string::npos) << err[0];
        EXPECT_NE(err[0].find("file ends before"), std::string::npos) << err[0];
        // Status 1 must say that nothing was done; status 0, after --recover, must say what was
        // recovered.
        EXPECT_NE(r.err.find(c.status ? "is damaged; nothing done" : "recovered what could be read"),
                  std::string::npos)
            << r.err;
        // Only calc with --recover writes a file. The recovered summary prints, but writes none.
        EXPECT_EQ(fs::exists(path("out.rf9")), c.wrote);
        if (c.wrote) {
            const auto recovered = readBack(path("out.rf9"));
            EXPECT_EQ(recovered->Text(1, 0, 0), "Ann");
            EXPECT_EQ(recovered->Text(7, 0, 4), "") << "after the cut: empty";
        }
        if (c.args[0] == "summary") {
            // A summary prints its table only when it succeeds, so standard output is empty
            // exactly when the status is nonzero.
            EXPECT_EQ(r.out.empty(), c.status != 0) << r.out;
        }
    }
}

// Attachment slots whose text lines overlap: every reader refuses the file
// alike, naming the line, and --recover keeps the sound attachments.
TEST_F(CalcCli, OverlappingAttachmentsAreDamageForEveryCommand) {
    const auto in = writeReturn("overlap.rf9", [](TAnswer& s) {
        oneGift(s);
        WriteAttachments(s, {{AttachmentKind::Valuation, "Sound", {{1, false, "1"}}, "one\ntwo"},
                             {AttachmentKind::Other, "Overlapping", {}, "three"}});
        s.SetText(kAttachmentPage, 0, AttachmentLine(1) + 3, "1");
    });
    const std::string out = path("out.rf9").string();
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"calc", in.string(), out}, 1},
        {{"spouse", in.string(), out}, 1},
        {{"summary", in.string()}, 1},
        {{"check", in.string()}, 1},
        {{"calc", in.string(), out, "--recover"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args.back());
        fs::remove(out);
        const test::RunResult r = run(c.args);
        // Each of the four commands must refuse the file with status 1, while calc with --recover
        // must succeed.
        EXPECT_EQ(r.status, c.status) << r.err;
        // The message may go to either stream, so both are searched together.
        EXPECT_NE((r.out + r.err).find("attachment 2: its text lines 2 to 2 overlap those of attachment 1 (1 to 2)"),
                  std::string::npos)
            << r.out << r.err;
    }
    // Only the last case writes `out`, and `out` is removed before every run, so this reads the
    // --recover result.
    const auto recovered = readBack(out);
    const std::vector<Attachment> kept = ReadAttachments(*recovered);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].title, "Sound");
    EXPECT_EQ(kept[0].text, "one\ntwo");
}

TEST_F(CalcCli, OutputThatCannotBeWrittenFailsTheRun) {
    const auto in = writeReturn("in.rf9", oneGift);
    // A named pipe used as both an output and an input; every case below must fail with status 1.
    ASSERT_EQ(::mkfifo(path("fifo.rf9").c_str(), 0600), 0);
    const struct {
        std::vector<std::string> args;
        const char* output;  // where standard output goes, if not to the test
        const char* said;
    } cases[] = {
        {{"summary", in.string(), "--json"}, "/dev/full", "standard output could not be written"},
        {{"summary", in.string()}, "/dev/full", "standard output could not be written"},
        {{"calc", in.string(), "/dev/null"}, "", "a device"},
        {{"calc", in.string(), path("fifo.rf9").string()}, "", "a pipe"},
        // A pipe as the input is refused at once instead of waiting for a writer.
        {{"summary", path("fifo.rf9").string()}, "", "a pipe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args.back() + " > " + c.output);
        // The third argument is where the child's standard output goes. /dev/full makes every
        // write to it fail, so the summary cannot print.
        const test::RunResult r = test::RunProgram(TESSEL_CLI, c.args, c.output);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    }
    struct stat st {};
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    // Refusing /dev/null as an output must leave it a character device, not replaced by a regular
    // file.
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "/dev/null is left as it is";
    // Likewise, the pipe must still be a pipe after calc refused it as an output.
    EXPECT_TRUE(fs::is_fifo(path("fifo.rf9")));
}

TEST_F(CalcCli, NewOutputFilesArePrivate) {
    const auto in = writeReturn("in.rf9", oneGift);
    ASSERT_EQ(run({"calc", in.string(), path("new.rf9").string()}).status, 0);
    // An output file that did not exist before must be readable and writable by its owner only.
    EXPECT_EQ(fs::status(path("new.rf9")).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(CalcCli, CalcFailsWhenTheOutputCannotBeWritten) {
    const auto in = writeReturn("in.rf9", oneGift);
    // The folder does not exist, so the output cannot be created; the status is 1 and the message
    // names the file.
    const test::RunResult r = run({"calc", in.string(), path("no/such/folder/out.rf9").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("out.rf9"), std::string::npos) << r.err;
}

TEST_F(CalcCli, CalcRejectsWrongArguments) {
    const auto in = writeReturn("in.rf9", oneGift);
    const std::string file = in.string();
    // Missing files, a --passes option without a number, with a negative number or with a word,
    // and an unknown option are usage errors. Each gives status 2, which is kept apart from the
    // status 1 of a run that fails.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"calc"},
                                               {"calc", file},
                                               {"calc", file, "o.rf9", "--passes"},
                                               {"calc", file, "o.rf9", "--passes", "-1"},
                                               {"calc", file, "o.rf9", "--passes", "two"},
                                               {"calc", file, "o.rf9", "--fast"}}) {
        const test::RunResult r = run(args);
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_NE(r.err, "") << args.back();
    }
}

TEST_F(CalcCli, SummaryPrintsTheTaxComputationAndScheduleTotalsAsATable) {
    const auto in = writeReturn("in.rf9", oneGift);
    const test::RunResult r = run({"summary", in.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto out = linesOf(r.out);
    // Returns the first output line that holds `caption`. If none does, it records a failure and
    // returns an empty string, so the checks that follow fail without crashing.
    auto find = [&](const std::string& caption) -> std::string {
        for (const auto& l : out)
            if (l.find(caption) != std::string::npos) return l;
        ADD_FAILURE() << "no line with " << caption << " in\n" << r.out;
        return {};
    };
    EXPECT_NE(r.out.find("Calculation passes: 3"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Donor: Ann Lee"), std::string::npos);
    const std::string line3 = find("Total taxable gifts. Add lines 1 and 2");
    // A row starts with its line number, then two spaces, then the caption: "3  Total taxable
    // gifts...".
    EXPECT_EQ(line3.substr(line3.find_first_not_of(' '), 5), "3  To");
    EXPECT_EQ(line3.substr(line3.size() - 6), " 5,000");
    const std::string line7 = find("from Schedule C, line 5; otherwise");  // a wrapped caption's last row
    EXPECT_EQ(line7.substr(line7.size() - 10), " 4,505,800");              // grouped like every amount
    EXPECT_EQ(find("Applicable credit. Enter the smaller of line 6 or line 11").substr(line3.size() - 4),
              " 900");
    EXPECT_EQ(find("Credit for foreign gift taxes").size(),
              line3.size());  // empty, still aligned  // empty, still aligned
    EXPECT_EQ(find("If line 18 is greater than line 17").back(), '0');
    // All rows of the table line up.
    for (const auto& caption :
         {"Total value of gifts of donor", "Total annual exclusions", "Add lines 1, 2, and 3",
          "Maximum allowable exemption", "Total of Part 1 (column H)"}) {
        EXPECT_EQ(find(caption).size(), line3.size()) << caption;
    }
    EXPECT_EQ(find("Total annual exclusions").substr(line3.size() - 7), " 15,000");
    EXPECT_EQ(find("Add lines 1, 2, and 3").substr(line3.size() - 11), " 11,400,000");
    for (const auto& title :
         {"Form 709, Part 2 - Tax Computation", "Schedule A", "Schedule B", "Schedule C", "Schedule D"})
        EXPECT_NE(r.out.find(std::string("\n") + title + "\n"), std::string::npos) << title;
}

TEST_F(CalcCli, SummaryAsJson) {
    const auto in = writeReturn("in.rf9", [](TAnswer& s) {
        oneGift(s);
        // A donor name with a quote, a backslash, a tab and a non-ASCII letter, to test JSON
        // escaping.
        s.SetText(1, 0, 0, "Ann \"Q\\R\"\tZoë");
    });
    const test::RunResult r = run({"summary", in.string(), "--json"});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string& j = r.out;
    EXPECT_EQ(j.front(), '{');
    EXPECT_NE(j.find("\"passes\": 3,"), std::string::npos) << j;
    // The quote and the backslash come out escaped, the tab comes out as \t, and the non-ASCII
    // letter passes through as it is.
    EXPECT_NE(j.find("\"donor\": \"Ann \\\"Q\\\\R\\\"\\tZoë Lee\""), std::string::npos) << j;
    EXPECT_NE(j.find("{\"line\": \"3\", \"caption\": \"Total taxable gifts. Add lines 1 and 2\", "
                     "\"answer\": \"P1:29\", \"text\": \"5,000\", \"value\": 5000}"),
              std::string::npos)
        << j;
    // An empty text still gets a value of 0, not null.
    EXPECT_NE(j.find("\"answer\": \"P1:45\", \"text\": \"\", \"value\": 0}"), std::string::npos) << j;
    EXPECT_NE(j.find("\"answer\": \"P4:113\", \"text\": \"4,505,800\", \"value\": 4505800}"),
              std::string::npos);
    EXPECT_NE(j.find("{\"schedule\": \"Schedule D\", \"lines\": ["), std::string::npos);
    // Apart from newlines, no byte of the JSON is below 0x20. The tab in the donor's name must
    // therefore have been escaped.
    for (char c : j) ASSERT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c);
    // Brackets balance outside strings.
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < j.size(); ++i) {
        if (inString) {
            // A backslash skips the character after it, so an escaped quote does not end the
            // string.
            if (j[i] == '\\')
                ++i;
            else if (j[i] == '"')
                inString = false;
        } else if (j[i] == '"') {
            inString = true;
        } else if (j[i] == '{' || j[i] == '[') {
            ++depth;
        } else if (j[i] == '}' || j[i] == ']') {
            // A closing bracket must never come before its opening one; the depth must not go
            // below zero.
            ASSERT_GT(depth, 0);
            --depth;
        }
    }
    EXPECT_EQ(depth, 0);
    EXPECT_FALSE(inString);
}

// The computed lines that hold bare digits (the tax lines, the credits and
// Schedule C line 5) print grouped like the others, in the table and in JSON;
// JSON keeps the number itself as a number.
TEST_F(CalcCli, SummaryPrintsEveryAmountGrouped) {
    const auto in = writeReturn("in.rf9", oneGift);
    const test::RunResult text = run({"summary", in.string()});
    const test::RunResult json = run({"summary", in.string(), "--json"});
    ASSERT_EQ(text.status, 0) << text.err;
    ASSERT_EQ(json.status, 0) << json.err;
    size_t rowWidth = 0;  // the rows that end in the amount column are this wide
    for (const auto& l : linesOf(text.out))
        if (l.find("Total taxable gifts. Add lines 1 and 2") != std::string::npos) rowWidth = l.size();
    ASSERT_GT(rowWidth, 0u) << text.out;
    for (const auto& l : linesOf(text.out)) {
        // The amount is the text after the last space of a full-width row.
        const size_t cut = l.find_last_of(' ');
        if (l.size() != rowWidth || cut == std::string::npos) continue;
        const std::string amount = l.substr(cut + 1);
        if (amount.empty()) continue;
        // An amount may hold only digits and commas, and its first group may have at most three
        // digits. "4505800" would fail; "4,505,800" passes.
        EXPECT_EQ(amount.find_first_not_of("0123456789,"), std::string::npos) << l;
        const std::string digits = amount.substr(0, amount.find(','));
        EXPECT_LE(digits.size(), 3u) << l;
    }
    EXPECT_NE(text.out.find(" 4,505,800\n"), std::string::npos) << text.out;  // line 7, Schedule C line 5
    // Each "text" of the JSON is the number of its "value", grouped.
    for (size_t at = json.out.find("\"text\": \""); at != std::string::npos;
         at = json.out.find("\"text\": \"", at + 1)) {
        // The key `"text": "` is 9 characters long, and so is `"value": ` below, so adding 9 lands
        // on the first character of each value.
        const size_t begin = at + 9, end = json.out.find('"', begin);
        const std::string shown = json.out.substr(begin, end - begin);
        const size_t v = json.out.find("\"value\": ", end) + 9;
        const std::string value = json.out.substr(v, json.out.find('}', v) - v);
        // Empty texts and null values, such as entries that could not be parsed, have no number to
        // group, so they are skipped.
        if (shown.empty() || value == "null") continue;
        std::string grouped;
        for (size_t i = 0; i < value.size(); ++i) {
            // Puts a comma before each digit that is a multiple of three from the end. For
            // "4505800" (7 digits), commas go before index 1 and index 4, giving "4,505,800".
            if (i > 0 && (value.size() - i) % 3 == 0) grouped += ',';
            grouped += value[i];
        }
        EXPECT_EQ(shown, grouped) << json.out.substr(at, 80);
    }
}

TEST_F(CalcCli, SummaryShowsAnUnparsableEntryAsTextWithoutValueAndReportsItOnStandardError) {
    const auto in = writeReturn("in.rf9", [](TAnswer& s) { s.SetText(1, 0, 39, "n/a"); });
    const test::RunResult r = run({"summary", in.string(), "--json"});
    EXPECT_EQ(r.status, 0);
    // An entry that cannot be parsed keeps its text, gets a null value, and is reported on
    // standard error; the run still exits with status 0.
    EXPECT_NE(r.out.find("\"text\": \"n/a\", \"value\": null}"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("error 21192: "), std::string::npos);
}

TEST_F(CalcCli, SummaryFailsWhenTheInputCannotBeRead) {
    EXPECT_EQ(run({"summary", path("none.rf9").string()}).status, 1);
    // Without a file, or with an unknown option, the summary gives status 2; a file that cannot be
    // read gives status 1.
    EXPECT_EQ(run({"summary"}).status, 2);
    EXPECT_EQ(run({"summary", "a.rf9", "--yaml"}).status, 2);
}

}  // namespace

void consentingDonor(TAnswer& s) {
    using namespace test;
    // A donor whose spouse consents to split gifts, with one split gift of 20,000 in Part 1.
    ReturnBuilder()
        .donor("Ann", "Lee", "123-45-6789")
        .consent("Bo Lee", "987-65-4321")
        .gift(Part1, Donor, "Nephew", 20000)
        .split()
        .fill(s);
}

TEST_F(CalcCli, SpouseWritesTheConsentingSpousesReturn) {
    const auto in = writeReturn("ann.rf9", consentingDonor);
    const auto out = path("bo.rf9");
    const test::RunResult r = run({"spouse", in.string(), out.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto spouse = readBack(out);
    EXPECT_EQ(spouse->Text(1, 0, 0), "Bo");
    EXPECT_EQ(spouse->Text(1, 0, 1), "Lee");
    EXPECT_EQ(spouse->Text(1, 0, 18), "Ann Lee");
    EXPECT_EQ(spouse->Text(2, 0, 39), "Nephew");  // Ann's split gift, now made by the spouse
    EXPECT_EQ(spouse->Text(2, 0, 44), "10,000");  // and computed
}

TEST_F(CalcCli, SpouseRefusesAReturnWithoutConsentAndWritesNothing) {
    const struct {
        const char* name;
        std::function<void(TAnswer&)> fill;
        std::vector<std::string> err;
    } cases[] = {
        {"no consent",
         [](TAnswer& s) {
             consentingDonor(s);
             s.SetText(1, 0, 16, "");
         },
         {"  Line 12 (consent to split gifts) is not answered Yes."}},
        {"no spouse",
         [](TAnswer& s) {
             consentingDonor(s);
             s.SetText(1, 0, 18, "");
             s.SetText(1, 0, 19, "");
         },
         {"  Line 13 (name of consenting spouse) is empty.",
          "  Line 14 (consenting spouse's SSN) is empty."}},
    };
    for (const auto& c : cases) {
        const auto in = writeReturn("in.rf9", c.fill);
        const auto out = path("out.rf9");
        const test::RunResult r = run({"spouse", in.string(), out.string()});
        EXPECT_EQ(r.status, 1) << c.name;
        // A header naming the input file comes first, then one indented line for each reason.
        std::vector<std::string> err = {"tessel19-cli: no spouse's return made from " + in.string() + ":"};
        err.insert(err.end(), c.err.begin(), c.err.end());
        EXPECT_EQ(linesOf(r.err), err) << c.name;
        EXPECT_FALSE(fs::exists(out)) << c.name;
    }
}

TEST_F(CalcCli, SpouseNeverWritesOverTheReturnItIsMadeFrom) {
    const auto in = writeReturn("ann.rf9", consentingDonor);
    const std::string before = ReadFileBytes(in);
    // The output path passes through "." and so names the input file itself. This is a usage error
    // with status 2, and the input's bytes must not change.
    const test::RunResult r = run({"spouse", in.string(), (in.parent_path() / "." / "ann.rf9").string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("would replace"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFileBytes(in), before);
    // Nor from a damaged return: what could not be read would be missing from both.
    const auto damaged = path("damaged.rf9");
    // Cut just before the page 2 marker, so the spouse's return would lack the gifts; the command
    // fails with status 1 and writes nothing.
    std::ofstream(damaged, std::ios::binary) << before.substr(0, before.find("***** Page 2; Cont 0"));
    EXPECT_EQ(run({"spouse", damaged.string(), path("out.rf9").string()}).status, 1);
    EXPECT_FALSE(fs::exists(path("out.rf9")));
    const std::vector<std::vector<std::string>> wrong = {
        {"spouse"}, {"spouse", in.string()}, {"spouse", "a", "b", "c"}, {"spouse", "--x", "a", "b"}};
    // No output, too many arguments, or an unknown option: each gives status 2.
    for (const auto& args : wrong) EXPECT_EQ(run(args).status, 2) << args.size();
}

namespace {

// Control characters that reach a terminal raw (tab and line feed aside).
bool holdsRawControls(const std::string& text) {
    // Bytes below 0x20 other than newline and tab, and DEL (0x7F). The cast keeps bytes of 0x80
    // and above, such as UTF-8 letters, from counting.
    for (char c : text)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') || c == 0x7F) return true;
    return false;
}

}  // namespace

TEST_F(CalcCli, AnswersCannotSendEscapeSequencesToTheTerminal) {
    // A title change and a screen clear typed into the return.
    const std::string title = "\x1b]0;owned\x07";
    const auto in = writeReturn("in.rf9", [&](TAnswer& s) {
        s.SetText(1, 0, 0, "Ann" + title);
        s.SetText(1, 0, 1, "Lee");
        s.SetText(1, 0, 39, "\x1b[2J");
    });
    const test::RunResult table = run({"summary", in.string()});
    EXPECT_EQ(table.status, 0);
    EXPECT_FALSE(holdsRawControls(table.out)) << table.out;
    EXPECT_FALSE(holdsRawControls(table.err)) << table.err;
    // In the table, a control byte is shown as its \x escape in plain text, both on standard
    // output and in the parse error on standard error.
    EXPECT_NE(table.out.find("Ann\\x1b]0;owned\\x07"), std::string::npos) << table.out;
    EXPECT_NE(table.err.find("\\x1b[2J"), std::string::npos) << table.err;
    // JSON keeps its own escapes.
    const test::RunResult json = run({"summary", in.string(), "--json"});
    EXPECT_NE(json.out.find("Ann\\u001b]0;owned\\u0007"), std::string::npos) << json.out;
}

// A balance due of exactly 100,000: taxable gifts of 11,650,000 (a gift of
// 11,665,000 less one exclusion) are taxed 345,800 + 40% of 10,650,000 =
// 4,605,800, less the credit of 4,505,800. Filed and paid March 16, 2026 the
// penalties are 22,500 (filing, five months less the payment penalty of the
// same months) and 25,000 (payment, fifty months), and the interest, worked
// day by day at each quarter's rate, 38,517.11 on the tax and 8,666.35 on the
// filing penalty (see the core's late-return test).
TEST_F(CalcCli, SummaryShowsTheLateReturnWithTheDatesOfTheCommandLine) {
    const auto in = writeReturn("late.rf9", [](TAnswer& s) {
        test::ReturnBuilder().donor("Ann", "Lee").gift(test::Part1, test::Donor, "Nephew", 11665000).fill(s);
    });
    test::RunResult r = run({"summary", in.string(), "--json", "--filed", "3/16/2026"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"answer\": \"P1:45\", \"text\": \"100,000\", \"value\": 100000}"), std::string::npos)
        << r.out;
    // The interest is 38,517.11 on the tax plus 8,666.35 on the filing penalty, 47,183.46 in all.
    // The total due is 100,000 + 22,500 + 25,000 + 47,183.46 = 194,683.46. With no --paid option,
    // the payment date is the filing date.
    EXPECT_NE(r.out.find("  \"late\": {\"filed\": \"3/16/2026\", \"paid\": \"3/16/2026\", \"monthsLate\": 69, "
                         "\"filingPenalty\": 22500, \"paymentPenalty\": 25000, \"interest\": 47183.46, "
                         "\"totalDue\": 194683.46, \"estimate\": false}\n}\n"),
              std::string::npos)
        << r.out;

    // Paid on the due date: the filing penalty alone, no interest on the tax.
    r = run({"summary", in.string(), "--filed", "3/16/2026", "--paid", "7/15/2020"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("  Filed: 3/16/2026, due 7/15/2020\n  Paid: 7/15/2020\n  Months late: 69\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("  Failure-to-file penalty: $0.00\n  Failure-to-pay penalty: $0.00\n"), std::string::npos)
        << r.out;

    // Without dates the return is filed today, paid when filed: late, and
    // an estimate once today is past the last quarter whose rate is known.
    r = run({"summary", in.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    // Without --filed, the summary says that it used today's date.
    EXPECT_NE(r.out.find("(no filing date entered: today)"), std::string::npos) << r.out;

    for (const char* bad : {"13/1/2026", "soon"}) {
        r = run({"summary", in.string(), "--filed", bad});
        // A month of 13 and a word are both usage errors with status 2, and the message gives the
        // expected M/D/YYYY form.
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_NE(r.err.find("is no date (M/D/YYYY)"), std::string::npos) << r.err;
    }
    // --paid without a date is a usage error.
    EXPECT_EQ(run({"summary", in.string(), "--paid"}).status, 2);
}

// A window holds the output file (here this test's process, through the lock
// the window takes): calc, fix and spouse write nothing over it, whichever
// name of the file they are given, and name the holder; once the window is
// gone (its lock left behind by a process that no longer runs) they write.
TEST_F(CalcCli, CommandsNeverWriteOverAFileAWindowHolds) {
    const auto in = writeReturn("ann.rf9", consentingDonor);
    const auto held = writeReturn("held.rf9", oneGift);
    // A second name for the held file, through a link.
    fs::create_symlink(held, path("link.rf9"));
    const std::string before = test::ReadBytes(held);
    std::string why;
    // This test process takes the same lock a window would, so the commands should see a holder
    // whose process id is this one.
    std::unique_ptr<FileLock> lock = FileLock::Take(held, false, &why);
    ASSERT_TRUE(lock) << why;
    const std::string holder = "(process " + std::to_string(::getpid());
    fs::create_directory(path("sub"));
    for (const char* command : {"calc", "fix", "spouse"}) {
        // The file's own path, the link to it, and a path through sub/.. all name the same file,
        // and each must be refused.
        for (const fs::path& name : {held, path("link.rf9"), path("sub/../held.rf9")}) {
            SCOPED_TRACE(std::string(command) + " " + name.string());
            const test::RunResult r = run({command, in.string(), name.string()});
            EXPECT_EQ(r.status, 1);
            EXPECT_NE(r.err.find(name.string() + " is open in "), std::string::npos) << r.err;
            EXPECT_NE(r.err.find(holder), std::string::npos) << r.err;
            // After each refusal, the held file's bytes must be unchanged.
            EXPECT_EQ(test::ReadBytes(held), before);
        }
    }
    // The lock of a process that is gone (the same lock file, left behind).
    const std::string lockText = test::ReadBytes(LockPathOf(held));
    lock.reset();
    std::string dead = lockText;
    // Swaps the first line of the lock text for the id of a process that no longer runs, so the
    // lock looks left behind.
    dead.replace(0, dead.find('\n'), std::to_string(test::DeadProcessId()));
    test::WriteBytes(LockPathOf(held), dead);
    const test::RunResult r = run({"calc", in.string(), held.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(test::ReadBytes(held), before);
    // The run succeeds and leaves no lock file: both the lock it found and the lock it took itself
    // are gone.
    EXPECT_FALSE(fs::exists(LockPathOf(held))) << "the command's own lock goes with it";
}

// A lock path that holds no lock file is never read (a pipe would keep the
// command waiting): nothing is written, and the message names the path.
TEST_F(CalcCli, CommandsRefuseAFileWhoseLockIsNoLockFile) {
    const auto in = writeReturn("in.rf9", oneGift);
    const auto out = writeReturn("out.rf9", oneGift);
    const std::string before = test::ReadBytes(out);
    const fs::path lock = path("out.rf9.lock");
    // A named pipe stands where the output's lock file would be, so reading it could block.
    ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0);
    const test::RunResult r = run({"calc", in.string(), out.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(lock.string() + " is a named pipe"), std::string::npos) << r.err;
    EXPECT_EQ(test::ReadBytes(out), before);
    // The command exits with status 1 without touching the output, and the pipe is left in place.
    EXPECT_TRUE(fs::is_fifo(lock));
}

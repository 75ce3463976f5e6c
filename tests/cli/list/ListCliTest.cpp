// tessel19-cli list and a couple's returns named to check, end to end: a
// folder with the sample return, the spouse's return made from it by the
// program, another return and a damaged file.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "TestSupport.h"

namespace tessel {
namespace {

using test::RunProgram;

// Splits text at each occurrence of end; a final piece with no separator after it is kept, but a
// trailing separator adds no empty piece, so "a\nb\n" and "a\nb" both give {"a", "b"}, while
// "a\n\nb" keeps the empty middle line.
std::vector<std::string> linesOf(const std::string& text, const std::string& end = "\n") {
    std::vector<std::string> out;
    size_t from = 0;
    // Each search starts just past the previous separator, so a multi-character separator such as
    // "\r\n" is skipped whole.
    for (size_t at; (at = text.find(end, from)) != std::string::npos; from = at + end.size())
        out.push_back(text.substr(from, at - from));
    if (from < text.size()) out.push_back(text.substr(from));
    return out;
}

// Changes one line of copy 0 of a page in a client file as another program
// would, in place.
void setLine(const std::string& file, int page, int line, const std::string& text) {
    // Client files end their lines with "\r\n", so they are split on that pair and written back
    // with it.
    std::vector<std::string> lines = linesOf(test::ReadBytes(file), "\r\n");
    const std::string head = "***** Page " + std::to_string(page) + "; Cont 0";
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != head) continue;
        lines.at(i + 1 + 2 * static_cast<size_t>(line)) = text;
        std::string out;
        // linesOf dropped the empty piece after the last "\r\n", so appending "\r\n" to every line
        // restores the file's ending.
        for (const std::string& l : lines) out += l + "\r\n";
        test::WriteBytes(file, out);
        return;
    }
    // FAIL() only returns from setLine; the calling test carries on, already marked as failed.
    FAIL() << "no " << head << " in " << file;
}

// Each test gets a fresh folder holding four return files and one file that is not a return; tests
// change the files before listing.
class Folder : public ::testing::Test {
protected:
    // The spouse's return must be made from the unchanged sample before the other files are
    // written, since the spouse command reads a-sample.rf9.
    void SetUp() override {
        test::WriteBytes(dir.str("a-sample.rf9"), test::ReadBytes(TESSEL_SAMPLE_FILE));
        // ASSERT in SetUp stops the test when the spouse command fails, so no test runs on a
        // half-built folder.
        ASSERT_EQ(RunProgram(TESSEL_CLI, {"spouse", dir.str("a-sample.rf9"), dir.str("z-spouse.rf9")}).status,
                  0);
        test::WriteBytes(dir.str("b-other.rf9"), test::ReadBytes(TESSEL_SAMPLE_FILE));
        setLine(dir.str("b-other.rf9"), 1, 2, "111-22-3333");  // someone else with the same gifts
        test::WriteBytes(dir.str("c-damaged.rf9"), "Tessel_19\r\n");
        // Not a .rf9 file; the row counts show that list leaves it out.
        test::WriteBytes(dir.str("notes.txt"), "not a return");
    }

    // Runs "list DIR" with any extra options appended, such as --json, --csv or --jobs.
    test::RunResult list(std::vector<std::string> more = {}) {
        std::vector<std::string> args{"list", dir.str()};
        args.insert(args.end(), more.begin(), more.end());
        return RunProgram(TESSEL_CLI, args);
    }

    // Each test's folder is made with this prefix and belongs to the fixture for the whole test.
    test::TempDir dir{"tessel-list-"};
};

TEST_F(Folder, TextShowsEveryReturnWithTheCoupleTogether) {
    const test::RunResult run = list();
    // The damaged file makes the exit status 1 even though every other return is listed.
    EXPECT_EQ(run.status, 1) << "a damaged return is a failure";
    const std::vector<std::string> rows = linesOf(run.out);
    // A heading row and four returns; notes.txt has no row.
    ASSERT_EQ(rows.size(), 5u) << run.out;
    // rfind(x, 0) == 0 means the row begins with x.
    EXPECT_EQ(rows[0].rfind("File ", 0), 0u) << rows[0];
    for (const char* title : {"Client", "Donor", "SSN", "Spouse", "Total gifts", "Taxable gifts", "Gift tax",
                              "GST tax", "Balance due", "Refund", "Changed", "Review"})
        EXPECT_NE(rows[0].find(title), std::string::npos) << title;
    // The spouse's return follows the sample, out of name order.
    EXPECT_EQ(rows[1].rfind("a-sample.rf9 ", 0), 0u) << rows[1];
    // Rows go in name order, except that a spouse's return moves up to sit right after its
    // partner, which puts z-spouse ahead of b-other.
    EXPECT_EQ(rows[2].rfind("z-spouse.rf9 ", 0), 0u) << rows[2];
    EXPECT_EQ(rows[3].rfind("b-other.rf9 ", 0), 0u) << rows[3];
    EXPECT_EQ(rows[4].rfind("c-damaged.rf9 ", 0), 0u) << rows[4];
    EXPECT_NE(rows[1].find("Margaret A. Whitfield"), std::string::npos);
    // The byte sequence before the partner's file name marks a row whose spouse's return was
    // found; row 3 must not contain it.
    EXPECT_NE(rows[1].find("Robert J. Whitfield \xE2\x86\x92 z-spouse.rf9"), std::string::npos) << rows[1];
    // The SSN column holds only the last four digits; b-other's 111-22-3333 shows as 3333.
    EXPECT_NE(rows[1].find("4321"), std::string::npos);
    EXPECT_NE(rows[1].find("1,371,000"), std::string::npos) << "total gifts";
    EXPECT_NE(rows[1].find("693,000"), std::string::npos) << "taxable gifts";
    EXPECT_EQ(rows[1].find("disagree"), std::string::npos);
    EXPECT_NE(rows[3].find("3333"), std::string::npos);
    EXPECT_EQ(rows[3].find("\xE2\x86\x92"), std::string::npos) << "not the spouse of anyone here";
    // A damaged file still gets a row, which names the file and the line where reading failed.
    EXPECT_NE(rows[4].find("Damaged: c-damaged.rf9: line 2"), std::string::npos) << rows[4];
}

TEST_F(Folder, ACoupleThatDisagreesIsMarked) {
    setLine(dir.str("z-spouse.rf9"), 2, 49, "60,000");  // the split gift of 64,000
    const std::vector<std::string> rows = linesOf(list().out);
    ASSERT_EQ(rows.size(), 5u);
    // Both partners' rows get the mark, each naming the other's file.
    EXPECT_NE(rows[1].find("z-spouse.rf9 (disagree)"), std::string::npos) << rows[1];
    EXPECT_NE(rows[2].find("a-sample.rf9 (disagree)"), std::string::npos) << rows[2];
}

// A backup copy of the sample beside it: the spouse's return has two
// candidates and none is chosen; a return whose spouse is its own donor,
// and its copy, pair with nothing, in list and in check.
TEST_F(Folder, CopiesAreCandidatesAndNoReturnPairsWithItself) {
    // The backup is a byte copy of the sample, so it names the same spouse and z-spouse now has
    // two candidates.
    test::WriteBytes(dir.str("a-sample-backup.rf9"), test::ReadBytes(dir.str("a-sample.rf9")));
    test::WriteBytes(dir.str("self.rf9"), test::ReadBytes(TESSEL_SAMPLE_FILE));
    setLine(dir.str("self.rf9"), 1, 2, "555-66-7777");
    setLine(dir.str("self.rf9"), 1, 19, "555-66-7777");
    test::WriteBytes(dir.str("self-copy.rf9"), test::ReadBytes(dir.str("self.rf9")));
    const test::RunResult run = list();
    const std::vector<std::string> rows = linesOf(run.out);
    // Heading plus seven returns: the four from SetUp, the backup, self.rf9 and self-copy.rf9.
    ASSERT_EQ(rows.size(), 8u) << run.out;
    // Returns the row that starts with the file name, or an empty string when there is none, so
    // every find on a missing row returns npos.
    const auto rowOf = [&](const std::string& file) {
        for (const std::string& r : rows)
            if (r.rfind(file + " ", 0) == 0) return r;
        return std::string();
    };
    // Candidates are listed in byte order: "a-sample-backup" comes before "a-sample." because '-'
    // sorts before '.'.
    EXPECT_NE(rowOf("z-spouse.rf9").find("\xE2\x86\x92 one of 2 returns: a-sample-backup.rf9, a-sample.rf9"),
              std::string::npos)
        << run.out;
    // Each copy points at z-spouse with a question mark, because two returns claim it.
    for (const char* copy : {"a-sample.rf9", "a-sample-backup.rf9"})
        EXPECT_NE(rowOf(copy).find("\xE2\x86\x92 z-spouse.rf9?, which 2 returns name as the spouse's"),
                  std::string::npos)
            << run.out;
    // A missing row would pass the EXPECT_EQ below by itself; the EXPECT_NE after it fails in that
    // case.
    for (const char* self : {"self.rf9", "self-copy.rf9"}) {
        EXPECT_EQ(rowOf(self).find("\xE2\x86\x92"), std::string::npos) << run.out;
        EXPECT_NE(rowOf(self).find("The spouse\xE2\x80\x99s social security number (line 14) is the donor"),
                  std::string::npos)
            << run.out;
    }
    // In JSON the same candidate text is given under its own key.
    EXPECT_NE(list({"--json"}).out.find("\"spouseCandidates\": \"one of 2 returns: a-sample-backup.rf9, a-sample.rf9\""),
              std::string::npos);

    // check, with a return named twice or with its copy: no couple findings.
    for (const auto& files : {std::vector<std::string>{"self.rf9", "self.rf9"},
                              std::vector<std::string>{"self.rf9", "self-copy.rf9"},
                              std::vector<std::string>{"a-sample.rf9", "a-sample.rf9"}}) {
        // The check command takes two returns and the data folder; a couple finding would be
        // tagged "[couple-".
        const test::RunResult checked = RunProgram(
            TESSEL_CLI, {"check", dir.str(files[0]), dir.str(files[1]), "--data", TESSEL_DATA_DIR});
        EXPECT_EQ(checked.out.find("[couple-"), std::string::npos) << files[0] << " " << files[1] << checked.out;
    }
}

// Entries that a spreadsheet would run as formulas are written as text.
TEST_F(Folder, CsvCellsAreNeverFormulas) {
    setLine(dir.str("b-other.rf9"), 1, 0, "=HYPERLINK(\"http://example.com\")");
    setLine(dir.str("b-other.rf9"), 1, 1, "+cmd|' /C calc'!A0");
    setLine(dir.str("b-other.rf9"), 1, 61, "@SUM(1+1)");
    // CSV output, where each cell that starts like a formula must start with an apostrophe.
    const test::RunResult run = list({"--csv"});
    const std::vector<std::string> rows = linesOf(run.out);
    std::string other;
    for (const std::string& r : rows)
        if (r.rfind("b-other.rf9,", 0) == 0) other = r;
    EXPECT_EQ(other.rfind("b-other.rf9,'@SUM(1+1),\"'=HYPERLINK(\"\"http://example.com\"\") +cmd|' /C calc'!A0\",3333,", 0),
              0u)
        << run.out;
}

TEST_F(Folder, JsonGivesOneObjectPerReturnWithTheSameFields) {
    const test::RunResult run = list({"--json"});
    const std::vector<std::string> rows = linesOf(run.out);
    // One line for "[", one object per return on its own line, and one for "]".
    ASSERT_EQ(rows.size(), 6u) << run.out;
    EXPECT_EQ(rows.front(), "[");
    EXPECT_EQ(rows.back(), "]");
    const std::string& sample = rows[1];
    // Only the start of some values is checked, such as the file path, the balance due and the
    // first character of "changed".
    for (const char* field :
         {"\"file\": \"", "\"read\": true", "\"client\": \"Whitfield, Margaret A.",
          "\"donor\": \"Margaret A. Whitfield\"", "\"ssn\": \"4321\"", "\"spouse\": \"Robert J. Whitfield\"",
          "z-spouse.rf9\"", "\"coupleDisagrees\": false", "\"totalGifts\": \"1,371,000\"",
          "\"taxableGifts\": \"693,000\"", "\"giftTax\": \"0\"", "\"gstTax\": \"0\"", "\"balanceDue\": \"",
          "\"refund\": \"0\"", "\"errors\": 0", "\"warnings\": ", "\"notes\": ", "\"firstError\": \"\"",
          "\"changed\": \"2"})
        EXPECT_NE(sample.find(field), std::string::npos) << field << "\n" << sample;
    // A return that could not be read still gets an object, with read false and the damage text.
    EXPECT_NE(rows[4].find("\"read\": false, \"damage\": \"c-damaged.rf9: line 2"), std::string::npos)
        << rows[4];
    // A damaged return has no spouse's file, given as JSON null.
    EXPECT_NE(rows[4].find("\"spouseFile\": null"), std::string::npos);
}

TEST_F(Folder, CsvHasAHeadingAndQuotesWhatNeedsIt) {
    const test::RunResult run = list({"--csv"});
    const std::vector<std::string> rows = linesOf(run.out);
    ASSERT_EQ(rows.size(), 5u) << run.out;
    // The CSV columns are fixed in this order, with Review before Changed; the text test checks
    // only that each title is present.
    EXPECT_EQ(
        rows[0],
        "File,Client,Donor,SSN,Spouse,Total gifts,Taxable gifts,Gift tax,GST tax,Balance due,Refund,Review,"
        "Changed");
    EXPECT_EQ(
        rows[1].rfind("a-sample.rf9,\"Whitfield, Margaret A. (2019 gifts)\",Margaret A. Whitfield,4321,", 0),
        0u)
        << rows[1];
    // Amounts with commas are quoted; the sample's balance-due cell is empty, between the two 0
    // tax cells and the 0 refund.
    EXPECT_NE(rows[1].find(",\"1,371,000\",\"693,000\",0,0,,0,"), std::string::npos) << rows[1];
}

TEST_F(Folder, UsageMistakes) {
    // No folder, both output formats, zero jobs and an unknown option are each a usage mistake.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"list"},
                                                 {"list", dir.str(), "--json", "--csv"},
                                                 {"list", dir.str(), "--jobs", "0"},
                                                 {"list", dir.str(), "--nonsense"}}) {
        const test::RunResult run = RunProgram(TESSEL_CLI, args);
        // Usage mistakes exit with 2 and print the usage line.
        EXPECT_EQ(run.status, 2) << args.back();
        EXPECT_NE(run.err.find("usage: tessel19-cli list DIR..."), std::string::npos) << run.err;
    }
    // A folder that does not exist is not a usage mistake: status 1.
    EXPECT_EQ(RunProgram(TESSEL_CLI, {"list", dir.str("missing")}).status, 1);
}

// A jobs count above the cap is lowered with a warning rather than refused.
TEST_F(Folder, JobsAreCappedAsForCheck) {
    const test::RunResult run = list({"--jobs", "9999"});
    EXPECT_EQ(run.status, 1) << run.err;  // the damaged file
    // The exit status of 1 comes from the damaged file; the capped count itself does not fail the
    // run.
    EXPECT_NE(run.err.find("--jobs 9999 is more than 4 per processor; reading "), std::string::npos) << run.err;
}

// check with both returns of a couple finds a changed split gift in each.
TEST_F(Folder, CheckWithBothReturnsReportsTheChangedGiftInBothFiles) {
    // Same change as in ACoupleThatDisagreesIsMarked: the spouse's copy of the split gift becomes
    // 60,000.
    setLine(dir.str("z-spouse.rf9"), 2, 49, "60,000");
    const test::RunResult run = RunProgram(
        TESSEL_CLI, {"check", dir.str("a-sample.rf9"), dir.str("z-spouse.rf9"), "--data", TESSEL_DATA_DIR});
    EXPECT_NE(run.out.find(dir.str("a-sample.rf9") +
                           ":P2:14: warning: Split gift Schedule A, Part 1, item 2: the value "
                           "(column F) is \"64,000\", but the spouse's return lists it "
                           "with \"60,000\": " +
                           dir.str("z-spouse.rf9") +
                           ", Schedule A, Part 1 (spouse\xE2\x80\x99s gifts), item 2, column F."),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(dir.str("z-spouse.rf9") + ":P2:49: warning: "), std::string::npos) << run.out;
    // Named alone, or beside a return that is not the spouse's, nothing is compared.
    for (const std::vector<std::string>& files : {std::vector<std::string>{dir.str("z-spouse.rf9")},
                                                  {dir.str("b-other.rf9"), dir.str("z-spouse.rf9")}}) {
        // These runs pass no --data; only the absence of couple findings is checked.
        std::vector<std::string> args{"check"};
        args.insert(args.end(), files.begin(), files.end());
        // A couple is compared only when both partners' returns are named.
        EXPECT_EQ(RunProgram(TESSEL_CLI, args).out.find("[couple-"), std::string::npos);
    }
}

}  // namespace
}  // namespace tessel

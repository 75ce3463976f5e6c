// tessel19-cli check, end to end: returns written to disk, the generated page
// data for the text fitting, the program run as a firm would run it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ReturnBuilder.h"
#include "TestSupport.h"
#include "answers/Attachments.h"
#include "answers/Lines.h"
#include "files/ClientFile.h"

namespace tessel {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A clean return (test::FillCompleteReturn) and the change that puts one fault in.
struct Fixture {
    const char* file;
    std::function<void(TAnswer&)> fault;
    const char* where;  // ":PAGE:LINE: error: " after the file name
    const char* id;
};

const std::vector<Fixture>& fixtures() {
    static const std::vector<Fixture> list = {
        {"split.rf9", [](TAnswer& s) { s.SetText(2, 0, 31, "X"); },
         ":P2:31: error: ", "[split-without-consent]"},
        // Page 1's identification never goes to a statement: too long, it must be shortened.
        {"long-address.rf9",
         [](TAnswer& s) {
             s.SetText(1, 0, 3,
                       "Apartment 12B, The Residences at Commonwealth Park, 1400 Commonwealth Avenue, "
                       "Building C, entrance from Harbor Street, care of the Whitfield Family Office");
         },
         ":P1:3: error: ", "[text-too-long]"},
        {"skip.rf9",
         [](TAnswer& s) {
             s.SetText(8, 2, 2, "5");
             s.SetText(8, 2, 3, "Grandchild, cash");
             s.SetText(8, 2, 6, "6/1/2019");
             s.SetText(8, 2, 7, "10,000");
         },
         ":P8[2]:2: error: ", "[skip-not-on-schedule-d]"},
        {"unsplit.rf9",
         [](TAnswer& s) {
             // Line 12 Yes and a gift made by the spouse without its split mark.
             s.SetText(1, 0, 16, "X");
             s.SetText(1, 0, 17, "");
             s.SetText(1, 0, 18, "Mary Doe");
             s.SetText(1, 0, 19, "987-65-4321");
             s.SetText(1, 0, 20, "X");
             s.SetText(1, 0, 26, "4/1/2020");
             s.SetText(1, 0, 47, "X");
             s.SetText(2, 0, 31, "X");
             s.SetText(2, 0, 38, "2");
             s.SetText(2, 0, 39, "Bob Roe; friend; cash");
             s.SetText(2, 0, 41, "5/1/2019");
             s.SetText(2, 0, 42, "4,000");
         },
         ":P2:66: error: ", "[spouse-gift-not-split]"},
        // A split direct skip whose value is typed as a date: "1-15-19" reads
        // as -11,519, half of it a negative net transfer on Schedule D.
        {"skip-value-typed-as-date.rf9",
         [](TAnswer& s) {
             test::ReturnBuilder()
                 .consent("Mary Doe", "987-65-4321")
                 .set(lines::Page1::Line15Yes, "X")
                 .set(lines::Page1::Line17Yes, "X")
                 .set(lines::Page1::Line18ConsentDate, "4/1/2020")
                 .gift(test::Part2, test::Donor, "Tim Doe, 4 Elm St., Denver, CO; grandson; cash", 0, "1/15/2019")
                 .split()
                 .fill(s);
             s.SetText(2, 0, 80, "1-15-19");
         },
         ":P5:60: error: ", "[exemption-over-transfer]"},
    };
    return list;
}

class CheckCli : public ::testing::Test {
protected:
    CheckCli() {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("tessel-cli-check-" + std::to_string(rd()));
        fs::create_directories(dir);
        TAnswer clean;
        test::FillCompleteReturn(clean);
        SaveClientFileAtomically(dir / "clean.rf9", clean);
        for (const Fixture& f : fixtures()) {
            TAnswer s;
            test::FillCompleteReturn(s);
            f.fault(s);
            SaveClientFileAtomically(dir / f.file, s);
        }
    }
    ~CheckCli() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Runs check with the arguments; standard output is kept in `output`,
    // standard error in `errors`.
    int Run(const std::string& arguments) { return RunCommand("check", arguments); }
    int RunCommand(const std::string& name, const std::string& arguments) {
        const std::string command = std::string("'") + TESSEL_CLI + "' " + name + " " + arguments + " > '" +
                                    (dir / "stdout").string() + "' 2> '" + (dir / "stderr").string() + "'";
        const int status = std::system(command.c_str());
        output = readBytes(dir / "stdout");
        errors = readBytes(dir / "stderr");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string File(const std::string& name) const { return (dir / name).string(); }
    std::string Arg(const std::string& name) const { return "'" + File(name) + "'"; }
    static std::string Data() { return std::string(" --data '") + TESSEL_DATA_DIR + "'"; }

    fs::path dir;
    std::string output;
    std::string errors;
};

TEST_F(CheckCli, TheSampleReturnHasNoErrors) {
    EXPECT_EQ(Run(std::string("'") + TESSEL_SAMPLE_FILE + "'" + Data()), 0) << output << errors;
    EXPECT_EQ(output.find(": error: "), std::string::npos) << output;
}

TEST_F(CheckCli, TheSampleReturnHasNoWarning) {
    EXPECT_EQ(Run(std::string("'") + TESSEL_SAMPLE_FILE + "'" + Data()), 0) << output << errors;
    EXPECT_EQ(output.find(": warning: "), std::string::npos) << output;
}

TEST_F(CheckCli, ACleanReturnSaysNothing) {
    EXPECT_EQ(Run(Arg("clean.rf9") + Data()), 0) << errors;
    EXPECT_EQ(output, "");
}

TEST_F(CheckCli, EachFaultIsAnErrorAtItsLine) {
    for (const Fixture& f : fixtures()) {
        SCOPED_TRACE(f.file);
        EXPECT_EQ(Run(Arg(f.file) + Data()), 1) << errors;
        // FILE:PAGE:LINE: severity: text [identifier], one finding a line.
        const std::string head = File(f.file) + f.where;
        const size_t at = output.find(head);
        ASSERT_NE(at, std::string::npos) << output;
        const std::string line = output.substr(at, output.find('\n', at) - at);
        EXPECT_GT(line.size(), head.size() + std::string(f.id).size() + 2);
        EXPECT_EQ(line.substr(line.size() - std::string(f.id).size()), f.id) << line;
        EXPECT_EQ(output.back(), '\n');
    }
}

// The threads share nothing a return computes: many returns checked at once
// print, on both streams, exactly what one job prints, also for a damaged
// file and for a return whose settle reports junk entries.
TEST_F(CheckCli, ThreadedChecksPrintWhatOneJobPrints) {
    test::WriteBytes(dir / "damaged.rf9", "Tessel_19\r\nnot a version\r\n");
    {
        TAnswer junk;
        test::FillCompleteReturn(junk);
        junk.SetText(2, 0, 7, "lots");
        junk.SetText(1, 0, 44, "unpaid");
        SaveClientFileAtomically(dir / "junk.rf9", junk);
    }
    std::vector<std::string> names = {"clean.rf9", "damaged.rf9", "junk.rf9"};
    for (const Fixture& f : fixtures()) names.push_back(f.file);
    std::string arguments;
    for (size_t round = 0; round < 8; ++round)
        for (size_t i = 0; i < names.size(); ++i) arguments += " " + Arg(names[(i * 7 + round) % names.size()]);
    for (const char* format : {"", " --json"}) {
        SCOPED_TRACE(format);
        const int serialStatus = Run(arguments + format + " --jobs 1" + Data());
        const std::string serialOutput = output;
        const std::string serialErrors = errors;
        EXPECT_EQ(serialStatus, 1);
        EXPECT_NE(serialErrors.find(File("junk.rf9") + ": error 21192"), std::string::npos) << serialErrors;
        EXPECT_NE(serialOutput.find("unreadable"), std::string::npos);
        EXPECT_EQ(Run(arguments + format + " --jobs 4" + Data()), serialStatus);
        EXPECT_EQ(output, serialOutput);
        EXPECT_EQ(errors, serialErrors);
    }
}

// A donee too long for its box prints on a statement: a note that names it,
// no error.
TEST_F(CheckCli, LongDoneeIsANoteNamingItsStatement) {
    TAnswer s;
    test::FillCompleteReturn(s);
    s.SetText(2, 0, 4,
              "Jane Doe, daughter, 1,000 shares of common stock of Acme Widget Corporation of Delaware, "
              "CUSIP 000000000, held in street name at First National Brokerage, account 12345-678, "
              "transferred on the books of the company on March 1, 2019");
    SaveClientFileAtomically(dir / "long-donee.rf9", s);
    EXPECT_EQ(Run(Arg("long-donee.rf9") + Data()), 0) << output << errors;
    const size_t at = output.find(File("long-donee.rf9") + ":P2:4: note: ");
    ASSERT_NE(at, std::string::npos) << output;
    const std::string line = output.substr(at, output.find('\n', at) - at);
    EXPECT_NE(line.find("See Statement 1"), std::string::npos) << line;
    EXPECT_EQ(line.substr(line.size() - std::string("[text-too-long]").size()), "[text-too-long]") << line;
}

TEST_F(CheckCli, ManyReturnsInTheOrderNamed) {
    // More returns than processes, so that some wait for a free one.
    std::string arguments;
    std::vector<std::string> order;
    for (int round = 0; round < 3; ++round)
        for (const char* name : {"skip.rf9", "clean.rf9", "split.rf9", "long-address.rf9"}) {
            arguments += " " + Arg(name);
            order.push_back(name);
        }
    ASSERT_EQ(Run(arguments + " --jobs 2" + Data()), 1) << errors;
    size_t at = 0;
    for (const std::string& name : order) {
        if (name == "clean.rf9") continue;
        const size_t found = output.find(File(name) + ":", at);
        ASSERT_NE(found, std::string::npos) << name << " missing or out of order:\n" << output;
        at = found + 1;
    }
    EXPECT_EQ(output.find(File("clean.rf9")), std::string::npos);

    // Only clean returns: no errors.
    EXPECT_EQ(Run(Arg("clean.rf9") + " " + Arg("clean.rf9") + " --jobs 2" + Data()), 0) << errors;
}

TEST_F(CheckCli, JsonForMachines) {
    ASSERT_EQ(Run("--json " + Arg("clean.rf9") + " " + Arg("split.rf9") + Data()), 1) << errors;
    const std::string clean = "{\"file\": \"" + File("clean.rf9") + "\", \"errors\": 0, \"findings\": []}";
    const size_t first = output.find(clean);
    ASSERT_NE(first, std::string::npos) << output;
    const size_t second =
        output.find("{\"file\": \"" + File("split.rf9") + "\", \"errors\": 1, \"findings\": [");
    ASSERT_NE(second, std::string::npos) << output;
    EXPECT_LT(first, second);
    EXPECT_NE(
        output.find("{\"severity\": \"error\", \"id\": \"split-without-consent\", \"page\": 2, \"copy\": 0, "
                    "\"line\": 31, \"text\": \""),
        std::string::npos)
        << output;
    // The same place in the command line's notation and in the form's words.
    EXPECT_NE(output.find("\", \"address\": \"P2:31\", \"place\": \"Schedule A, Part 1, item 1, split gift mark\"}"),
              std::string::npos)
        << output;
    EXPECT_EQ(output.front(), '[');
    EXPECT_EQ(output.substr(output.size() - 2), "]\n");
}

// Two texts of one person, 20,000 in all: line 10 counts two donees and line
// 2 two exclusions; the review offers the figures for one person.
void onePersonTwice(TAnswer& s) {
    s.SetText(2, 0, 4, "Jane Doe, 1 Elm St.; daughter; cash");
    s.SetText(2, 0, 7, "6,000");
    s.SetText(2, 0, 10, "2");
    s.SetText(2, 0, 11, "Jane Doe, 1 Elm St.; daughter; bonds");
    s.SetText(2, 0, 13, "5/1/2019");
    s.SetText(2, 0, 14, "14,000");
}

TEST_F(CheckCli, JsonGivesEachFix) {
    TAnswer s;
    test::FillCompleteReturn(s);
    onePersonTwice(s);
    SaveClientFileAtomically(dir / "twice.rf9", s);
    ASSERT_EQ(Run("--json " + Arg("twice.rf9") + Data()), 0) << errors;
    EXPECT_NE(output.find("\"id\": \"donee-worksheet-start\", \"page\": 3, \"copy\": 0, \"line\": 79, "
                          "\"text\": \""),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("\"fix\": {\"page\": 19, \"copy\": 1, \"line\": 0, \"value\": \"Tessel donees 1\", "
                          "\"override\": false}}"),
              std::string::npos)
        << output;
    // A finding without a fix has none.
    ASSERT_EQ(Run("--json " + Arg("split.rf9") + Data()), 1) << errors;
    EXPECT_EQ(output.find("\"fix\""), std::string::npos) << output;
}

TEST_F(CheckCli, FixAppliesTheFixesAndASecondRunChangesNothing) {
    TAnswer s;
    test::FillCompleteReturn(s);
    onePersonTwice(s);
    SaveClientFileAtomically(dir / "twice.rf9", s);

    // Only the fix named: the donee worksheet is started, its facts not yet
    // confirmed.
    ASSERT_EQ(RunCommand("fix", Arg("twice.rf9") + " " + Arg("only.rf9") + " --only donee-worksheet-start"), 0)
        << errors;
    EXPECT_NE(output.find("[donee-worksheet-start]"), std::string::npos) << output;
    EXPECT_EQ(output.find("[donee-fact-unconfirmed]"), std::string::npos) << output;

    // Every fix: the worksheet started and its facts confirmed, line 2 and
    // line 10 are computed from it and need no override.
    ASSERT_EQ(RunCommand("fix", Arg("twice.rf9") + " " + Arg("fixed.rf9")), 0) << errors;
    EXPECT_NE(output.find("[donee-worksheet-start]"), std::string::npos) << output;
    EXPECT_NE(output.find("[donee-fact-unconfirmed]"), std::string::npos) << output;
    TAnswer fixed;
    ASSERT_TRUE(ReadClientFileAt(File("fixed.rf9"), fixed, "fixed.rf9"));
    EXPECT_EQ(fixed.Text(3, 0, 79), "15,000");
    EXPECT_FALSE(fixed.OvRide(3, 0, 79));
    EXPECT_EQ(fixed.Text(1, 0, 10), "1");
    // The computation has run on the fixed return: line 3 follows line 2.
    EXPECT_EQ(fixed.Text(3, 0, 80), "5,000");

    ASSERT_EQ(Run(Arg("fixed.rf9") + Data()), 0) << errors;
    EXPECT_EQ(output.find("[donee-worksheet-start]"), std::string::npos) << output;
    EXPECT_EQ(output.find("[donee-fact-unconfirmed]"), std::string::npos) << output;
    ASSERT_EQ(RunCommand("fix", Arg("fixed.rf9") + " " + Arg("again.rf9")), 0) << errors;
    EXPECT_EQ(output, "0 changes written to " + File("again.rf9") + "\n");

    // An error with a fix is gone after it.
    ASSERT_EQ(RunCommand("fix", Arg("unsplit.rf9") + " " + Arg("split-fixed.rf9")), 0) << errors;
    EXPECT_EQ(Run(Arg("split-fixed.rf9") + Data()), 0) << output;
}

// A married donor whose husband is not a U.S. citizen, entered from scratch:
// cash to the husband, an LLC interest to the son in March, a 529
// contribution of 75,000 with the five-year election for a granddaughter,
// and a December gift to a trust whose text names the son and a daughter as
// holders of withdrawal powers. Fix starts the donee worksheet and confirms
// what it reads; the exclusions come to 200,000 by hand: 155,000 for the
// husband, 15,000 each for the son (his March gift uses it all), the
// granddaughter and the daughter's power.
TEST_F(CheckCli, FixGivesTheNonCitizenSpouseReturnItsHandFigures) {
    using test::Donor;
    TAnswer s;
    test::ReturnBuilder()
        .donor("Ann", "Ortiz", "123-45-6789")
        .set(lines::Page2::Section529Box, "X")
        .gift(1, Donor, "Rafael Ortiz, 1 Main St, Chicago, IL; husband, not a U.S. citizen; cash", 200000, "2/1/2019")
        .item("1")
        .gift(1, Donor, "Diego Ortiz, 5 Elm St, Chicago, IL; son; 10% membership interest in Ortiz Holdings LLC",
              100000, "3/15/2019")
        .item("2")
        .gift(1, Donor,
              "Ortiz Family Trust, EIN 36-1234567; Diego Ortiz and Sofia Ortiz each hold a withdrawal power of "
              "15,000; cash",
              30000, "12/10/2019")
        .item("3")
        .gift(2, Donor,
              "Lucia Ortiz, 5 Elm St, Chicago, IL; granddaughter; 529 plan contribution of $75,000, five-year "
              "election",
              15000, "4/1/2019")
        .item("4")
        .fill(s);
    SaveClientFileAtomically(dir / "ortiz.rf9", s);
    ASSERT_EQ(RunCommand("fix", Arg("ortiz.rf9") + " " + Arg("ortiz-fixed.rf9")), 0) << errors;
    EXPECT_NE(output.find("[donee-worksheet-start]"), std::string::npos) << output;
    TAnswer fixed;
    ASSERT_TRUE(ReadClientFileAt(File("ortiz-fixed.rf9"), fixed, "ortiz-fixed.rf9"));
    const auto line = [&](lines::At at) { return std::string(fixed.Text(at.page, 0, at.line)); };
    EXPECT_EQ(line(lines::Page3::Part4Line1), "345,000");
    EXPECT_EQ(line(lines::Page3::Part4Line2), "200,000");
    EXPECT_FALSE(fixed.OvRide(lines::Page3::Part4Line2.page, 0, lines::Page3::Part4Line2.line));
    EXPECT_EQ(line(lines::Page3::Part4Line3), "145,000");
    EXPECT_EQ(line(lines::Page1::TotalDonees), "4");  // husband, son, granddaughter, the daughter's power
    EXPECT_EQ(line(lines::Page1::Part2Line1), "145,000");
    EXPECT_EQ(line(lines::Page1::Part2Line4), "37300");  // 23,800 + 30% of 45,000
    // The granddaughter's 529 gift is a direct skip the exclusion covers whole.
    const lines::TransferList page4 = lines::ScheduleDPart1Rows(false);
    EXPECT_EQ(fixed.Text(page4.page, 0, page4.C(0)), "15,000");
    EXPECT_EQ(fixed.Text(page4.page, 0, page4.D(0)), "0");

    ASSERT_EQ(RunCommand("fix", Arg("ortiz-fixed.rf9") + " " + Arg("ortiz-again.rf9")), 0) << errors;
    EXPECT_EQ(output, "0 changes written to " + File("ortiz-again.rf9") + "\n");
    Run(Arg("ortiz-fixed.rf9") + Data());
    EXPECT_EQ(output.find("[donee-"), std::string::npos) << output;
}

// Fix leaves what rests on an entry it cannot read alone: the exemption of
// the skip whose value is typed as a date stays empty, and a second run
// changes nothing.
TEST_F(CheckCli, FixOffersNothingThatRestsOnAValueTypedAsADate) {
    ASSERT_EQ(RunCommand("fix", Arg("skip-value-typed-as-date.rf9") + " " + Arg("date-fixed.rf9")), 0) << errors;
    for (const char* line : {"P5:60:", "P4:2:", "P5:54:", "P3:79:"})
        EXPECT_EQ(output.find(line), std::string::npos) << line << "\n" << output;
    TAnswer fixed;
    ASSERT_TRUE(ReadClientFileAt(File("date-fixed.rf9"), fixed, "date-fixed.rf9"));
    EXPECT_EQ(fixed.Text(5, 0, 60), "");
    ASSERT_EQ(RunCommand("fix", Arg("date-fixed.rf9") + " " + Arg("date-again.rf9")), 0) << errors;
    EXPECT_EQ(output, "0 changes written to " + File("date-again.rf9") + "\n");
    ASSERT_EQ(Run(Arg("date-fixed.rf9") + Data()), 1) << errors;
    EXPECT_NE(output.find("no GST exemption can be allocated to a negative transfer"), std::string::npos) << output;
}

// The preparer's return entered from scratch: fix gives the hand-computed
// return (see GiftRulesTest), and check then finds nothing to warn about.
TEST_F(CheckCli, FixGivesThePreparersReturnAsSigned) {
    TAnswer s;
    test::FillPreparerReturn(s);
    SaveClientFileAtomically(dir / "lee.rf9", s);
    ASSERT_EQ(RunCommand("fix", Arg("lee.rf9") + " " + Arg("lee-fixed.rf9")), 0) << errors;
    // Line 2 and column C come from the donee worksheet the fixes start.
    for (const char* change : {"[donee-worksheet-start]", "3:86: ", "5:54: "})
        EXPECT_NE(output.find(change), std::string::npos) << change << "\n" << output;
    TAnswer fixed;
    ASSERT_TRUE(ReadClientFileAt(File("lee-fixed.rf9"), fixed, "lee-fixed.rf9"));
    EXPECT_EQ(fixed.Text(3, 0, 79), "75,000");
    EXPECT_EQ(fixed.Text(1, 0, 27), "290,000");
    EXPECT_EQ(fixed.Text(4, 0, 2), "15,000");
    EXPECT_EQ(fixed.Text(4, 0, 6), "15,000");
    EXPECT_EQ(fixed.Text(1, 0, 42), "0");
    EXPECT_EQ(fixed.Text(5, 0, 54), "250,000");
    ASSERT_EQ(Run(Arg("lee-fixed.rf9") + Data()), 0) << errors;
    EXPECT_EQ(output.find(": warning: "), std::string::npos) << output;
    EXPECT_EQ(output.find(": error: "), std::string::npos) << output;
}

TEST_F(CheckCli, FixUsage) {
    struct Case {
        std::string arguments;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {Arg("clean.rf9"), 2, "usage: tessel19-cli fix IN.rf9 OUT.rf9"},
        {Arg("clean.rf9") + " " + Arg("out.rf9") + " --only", 2, "--only needs"},
        {Arg("clean.rf9") + " " + Arg("out.rf9") + " --all", 2, "unknown option '--all'"},
        {Arg("clean.rf9") + " " + Arg("clean.rf9"), 2, "would replace"},
        {Arg("missing.rf9") + " " + Arg("out.rf9"), 1, "missing.rf9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(RunCommand("fix", c.arguments), c.status) << output << errors;
        EXPECT_NE((output + errors).find(c.says), std::string::npos) << output << errors;
    }
    EXPECT_FALSE(fs::exists(dir / "out.rf9"));
}

TEST_F(CheckCli, UsageAndUnreadableReturns) {
    struct Case {
        std::string arguments;
        int status;
        const char* says;  // in standard output or standard error
    };
    const Case cases[] = {
        {"", 2, "no return given"},
        {Arg("clean.rf9") + " --frobnicate", 2, "unknown option '--frobnicate'"},
        {Arg("clean.rf9") + " --jobs 0", 2, "--jobs needs a number from 1"},
        {Arg("clean.rf9") + " --jobs 0000", 2, "--jobs needs a number from 1"},
        {Arg("clean.rf9") + " --jobs -3", 2, "--jobs needs a number from 1"},
        {Arg("clean.rf9") + " --jobs 1e9", 2, "--jobs needs a number from 1"},
        {Arg("clean.rf9") + " --data", 2, "--data needs a folder"},
        {Arg("missing.rf9"), 1, "[unreadable]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(Run(c.arguments), c.status) << output << errors;
        EXPECT_NE((output + errors).find(c.says), std::string::npos) << output << errors;
    }
}

TEST_F(CheckCli, FindingsQuoteEntriesWithoutTheirControlCharacters) {
    TAnswer s;
    test::FillCompleteReturn(s);
    s.SetText(1, 0, 39, "\x1b[2J\x1b]0;owned\x07");
    SaveClientFileAtomically(dir / "escapes.rf9", s);
    Run(Arg("escapes.rf9") + Data());
    for (char c : output)
        EXPECT_FALSE((static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') || c == 0x7F) << output;
    EXPECT_NE(output.find("\\x1b[2J\\x1b]0;owned\\x07"), std::string::npos) << output;
}

// A stock gift without basis or CUSIP, a trust without its instrument, line B
// ticked and a 2632(c) box ticked: check names each missing disclosure, fix
// writes the skeletons, the preparer fills them in, and the printed return
// carries each attachment as a numbered statement.
TEST_F(CheckCli, DisclosuresFromFindingToPrintedStatement) {
    using namespace test;
    const lines::GiftList part3 = lines::Page2Gifts(3, false);
    TAnswer s;
    ReturnBuilder()
        .donor("John A.", "Doe", "123-45-6789")
        .address("1 Main St.", "Springfield, IL 62701")
        .answeredNo()
        .set(lines::Page2::Section529Box, "X")
        .gift(Part1, Donor, "Jane Doe, daughter, 200 shares of Acme Corp. common stock", 20000, "3/1/2019")
        .item("1")
        .gift(Part1, Donor, "Bright Start 529 plan for Mia Doe, granddaughter; contribution of $90,000", 30000,
              "3/1/2019")
        .item("2")
        .gift(Part3, Donor, "Doe Family Trust; cash", 40000, "3/1/2019")
        .item("3")
        .set({part3.page, part3.a(0) + part3.c}, "X")
        .filed("4/10/2020")  // on time: a late return's 2632(c) election would be an error
        .fill(s);
    SaveClientFileAtomically(dir / "undisclosed.rf9", s);

    ASSERT_EQ(Run(Arg("undisclosed.rf9") + Data()), 0) << errors;
    for (const char* id : {"[disclosure-basis]", "[disclosure-cusip]", "[disclosure-trust]", "[disclosure-529]",
                           "[disclosure-2632c]"})
        EXPECT_NE(output.find(id), std::string::npos) << id << "\n" << output;
    ASSERT_EQ(Run("--json " + Arg("undisclosed.rf9") + Data()), 0) << errors;
    EXPECT_NE(output.find("\"fix\": {\"attachment\": {\"kind\": \"529\", \"kindName\": \"529(c)(2)(B) election\", "
                          "\"title\": \"Election under section 529(c)(2)(B)\", \"items\": [{\"part\": 1, \"spouse\": "
                          "false, \"item\": \"2\", \"name\": \"Schedule A, Part 1, item 2\"}], \"text\": \""),
              std::string::npos)
        << output;

    ASSERT_EQ(RunCommand("fix", Arg("undisclosed.rf9") + " " + Arg("skeletons.rf9")), 0) << errors;
    EXPECT_NE(output.find("attachment added: Trust instrument and terms, \"Trust instrument and terms, Schedule A, "
                          "Part 3, item 1\" for 3:1 (fill in its placeholders) [disclosure-trust]"),
              std::string::npos)
        << output;
    // Four attachments, and the donee worksheet started (line 2 without the
    // exclusion of the trust, whose beneficiaries have no present interest).
    size_t added = 0;
    for (size_t at = 0; (at = output.find("attachment added: ", at)) != std::string::npos; ++at) ++added;
    EXPECT_EQ(added, 4u) << output;
    EXPECT_NE(output.find("[donee-worksheet-start]"), std::string::npos) << output;
    ASSERT_EQ(Run(Arg("skeletons.rf9") + Data()), 0) << errors;
    EXPECT_NE(output.find("[disclosure-placeholder]"), std::string::npos) << output;

    // The preparer fills in the placeholders and the basis.
    TAnswer done;
    ASSERT_TRUE(ReadClientFileAt(File("skeletons.rf9"), done, "skeletons.rf9"));
    std::vector<Attachment> all = ReadAttachments(done);
    ASSERT_EQ(all.size(), 4u);
    for (Attachment& a : all) {
        for (const auto& [placeholder, value] : std::vector<std::pair<std::string, std::string>>{
                 {"[CUSIP number]", "037833100"}, {"[trust\xE2\x80\x99s EIN]", "36-1234567"}})
            for (size_t at; (at = a.text.find(placeholder)) != std::string::npos;)
                a.text.replace(at, placeholder.size(), value);
        for (size_t open; (open = a.text.find('[')) != std::string::npos;)
            a.text.replace(open, a.text.find(']', open) + 1 - open, "stated");
    }
    WriteAttachments(done, all);
    const lines::GiftList part1 = lines::Page2Gifts(1, false);
    done.SetText(part1.page, 0, part1.a(0) + part1.d, "8,000");
    SaveClientFileAtomically(dir / "disclosed.rf9", done);
    ASSERT_EQ(Run(Arg("disclosed.rf9") + Data()), 0) << errors;
    EXPECT_EQ(output.find("[disclosure-"), std::string::npos) << output;

    ASSERT_EQ(RunCommand("print", Arg("disclosed.rf9") + " -o " + Arg("printed.rtf") + " --pages 1,statements" + Data()),
              0)
        << errors;
    const std::string printed = readBytes(dir / "printed.rtf");
    for (const char* text : {"Statement 1 \\u8212? Election under section 529(c)(2)(B)",
                             "Statement 2 \\u8212? Valuation of Schedule A, Part 1, item 1",
                             "Statement 3 \\u8212? Trust instrument and terms, Schedule A, Part 3, item 1",
                             "Statement 4 \\u8212? Election under section 2632(c)", "John A. Doe", "123-45-6789",
                             "Schedule A, Part 1, item 2", "Contribution: $90,000"})
        EXPECT_NE(printed.find(text), std::string::npos) << text;
}

TEST_F(CheckCli, FixOnlyNamesFindingsThatHaveAFix) {
    TAnswer s;
    test::FillCompleteReturn(s);
    onePersonTwice(s);
    SaveClientFileAtomically(dir / "twice.rf9", s);
    // The bonds, without their CUSIP, are offered a valuation attachment too.
    const std::string fixes = "findings with a fix: disclosure-cusip, donee-worksheet-start";
    struct Case {
        const char* name;
        std::string arguments;
        std::vector<std::string> says;
    };
    const Case cases[] = {
        {"unknown", Arg("twice.rf9") + " " + Arg("out.rf9") + " --only nope",
         {"--only must name findings of", "no finding of the return: nope", fixes}},
        {"misspelt", Arg("twice.rf9") + " " + Arg("out.rf9") + " --only donee-worksheet-star,disclosure-cusip",
         {"no finding of the return: donee-worksheet-star\n", fixes}},
        {"repeated, one unknown", Arg("twice.rf9") + " " + Arg("out.rf9") + " --only donee-worksheet-start --only nope",
         {"no finding of the return: nope\n"}},
        {"no fix", Arg("split.rf9") + " " + Arg("out.rf9") + " --only split-without-consent",
         {"findings without a fix: split-without-consent"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunCommand("fix", c.arguments), 2) << output << errors;
        for (const std::string& part : c.says) EXPECT_NE(errors.find(part), std::string::npos) << errors;
        EXPECT_EQ(output, "");
        EXPECT_FALSE(fs::exists(dir / "out.rf9"));
    }
    // A return without a finding that has a fix says so.
    EXPECT_EQ(RunCommand("fix", Arg("clean.rf9") + " " + Arg("out.rf9") + " --only nope"), 2);
    EXPECT_NE(errors.find("the return has no finding with a fix"), std::string::npos) << errors;

    // --only given twice adds up: both are taken.
    ASSERT_EQ(RunCommand("fix", Arg("twice.rf9") + " " + Arg("both.rf9") +
                                    " --only donee-worksheet-start --only disclosure-cusip"),
              0)
        << errors;
    EXPECT_NE(output.find("[donee-worksheet-start]"), std::string::npos) << output;
    EXPECT_NE(output.find("[disclosure-cusip]"), std::string::npos) << output;
    EXPECT_NE(output.find("2 changes written"), std::string::npos) << output;
}

TEST_F(CheckCli, JobsAreCappedAtAMultipleOfTheProcessors) {
    const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
    // Any number above the cap, of any size, is cut with the same words.
    for (const std::string jobs : {"9999", "10000", "2147483648", "99999999999999999999", "000012345678901234"}) {
        EXPECT_EQ(Run(Arg("clean.rf9") + " " + Arg("clean.rf9") + " --jobs " + jobs + Data()), 0) << jobs << errors;
        EXPECT_NE(errors.find("--jobs " + jobs + " is more than 4 per processor; checking " +
                              std::to_string(4 * processors) + " at once"),
                  std::string::npos)
            << errors;
    }
    EXPECT_EQ(Run(Arg("clean.rf9") + " --jobs " + std::to_string(4 * processors) + Data()), 0);
    EXPECT_EQ(errors, "");
    // The usage says so.
    EXPECT_EQ(Run("--jobs 0"), 2);
    EXPECT_NE(errors.find("--jobs N   returns checked at once (default: the number of processors;\n"
                          "             at most 4 per processor, more are cut to that)"),
              std::string::npos)
        << errors;
}

// A 2632(c) election ticked: an error on a late return (a return without a
// filing date is filed today), nothing for a run that says the return was
// filed on time; and a date that is none is a usage error.
TEST_F(CheckCli, TheFilingDateOfTheCommandLineDecidesTheLateReturnRules) {
    TAnswer s;
    test::FillCompleteReturn(s);
    test::ReturnBuilder()
        .gift(test::Part3, test::Donor, "Doe Family Trust, EIN 12-3456789; for children; cash", 30000, "3/1/2019")
        .set({2, lines::Page2Gifts(3, false).a(0) + lines::Page2Gifts(3, false).c}, "X")
        .fill(s);
    SaveClientFileAtomically(dir / "elected.rf9", s);
    EXPECT_EQ(Run(Arg("elected.rf9") + Data()), 1) << errors;
    EXPECT_NE(output.find("[late-election-out]"), std::string::npos) << output;
    EXPECT_EQ(Run(Arg("elected.rf9") + Data() + " --filed 7/1/2020"), 0) << output << errors;
    EXPECT_EQ(output.find("[late-election-out]"), std::string::npos) << output;
    EXPECT_EQ(Run(Arg("elected.rf9") + " --filed 7/1/20x"), 2);
    EXPECT_NE(errors.find("--filed: '7/1/20x' is no date"), std::string::npos) << errors;
}

}  // namespace
}  // namespace tessel

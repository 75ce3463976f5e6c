// tessel19-cli explain, end to end: the sample return and a small one with an
// override and an entry that is no amount, as text and as JSON.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "TestSupport.h"
#include "TempDir.h"
#include "answers/Answers.h"
#include "calc/Settle.h"
#include "explain/Explain.h"
#include "files/ClientFile.h"

namespace tessel {
namespace {

namespace fs = std::filesystem;

// Every test runs the built program as a user would, through this helper, and checks the exit
// status, standard output and standard error of that one run.
test::RunResult explain(const std::vector<std::string>& args) {
    return test::RunProgram(TESSEL_CLI, args);
}

// Lines of `text` in order, each found after the one before.
void expectInOrder(const std::string& text, const std::vector<std::string>& parts) {
    // `at` moves past the end of each match, so each part must start after the previous one ends;
    // two equal parts need two separate occurrences, and with parts "ab" then "b" the text "ab"
    // fails because the search for "b" starts at 2.
    size_t at = 0;
    for (const std::string& p : parts) {
        const size_t found = text.find(p, at);
        // A fatal assertion in a void helper returns only from the helper, so the calling test
        // goes on after a missing part and may report further failures.
        ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << p << "\nin:\n" << text;
        at = found + p.size();
    }
}

// Four sample lines as text: each shows its heading, its rule or value, its inputs indented
// beneath and its result, plus a "why" line where the result comes from a table row or from a
// person-by-person worksheet.
TEST(ExplainCli, TheSampleLinesShowRuleInputsAndResult) {
    // Lines are named in more than one spelling, page-qualified as "page1:1" or by page number as
    // "3:79"; each spelling must resolve to one line.
    const auto r = explain({"explain", TESSEL_SAMPLE_FILE, "page1:1", "page1:4", "page1:7", "3:79"});
    ASSERT_EQ(r.status, 0) << r.err;
    expectInOrder(r.out, {
                             "P1:27  Form 709 page 1, Part 2, line 1: taxable gifts",
                             "  rule:   the amount from Schedule A, Part 4, line 11",
                             "    P3:90  Schedule A, Part 4, line 11: taxable gifts: 693,000",
                             "  result: 693,000",
                             "P1:30  Form 709 page 1, Part 2, line 4",
                             "  value:  2,991,000",
                             "    P1:29  Form 709 page 1, Part 2, line 3: total taxable gifts: 7,613,000",
                             "  result: 2,991,000",
                             "  why:    Table row: over $1,000,000, the tax is $345,800 plus 40% of the excess",
                             "P1:33  Form 709 page 1, Part 2, line 7: applicable credit amount",
                             "    P4:113  Schedule C, line 5",
                             "P3:79  Schedule A, Part 4, line 2",
                             "  value:  283,000",
                             "  rule:   the annual exclusions of the donee worksheet, person by person, but not "
                             "more than line 1",
                             "  result: 283,000",
                             "  why:    Emily R. Whitfield (annual exclusion up to $15,000): Schedule A, Part 1, "
                             "item 1 $15,000, $15,000 excluded;",
                         });
}

// Builds a small return in a temporary folder with two donees, one value that is not an amount
// ("abc"), a name holding double quotes, and P3:79 stored as 20,000 with its override flag set.
TEST(ExplainCli, JsonHasOneObjectPerLineWithTheOverrideAsReason) {
    const test::TempDir dir;
    const fs::path file = dir.path() / "override.rf9";
    {
        TAnswer s;
        s.SetText(2, 0, 3, "1");
        s.SetText(2, 0, 4, "Ann");
        s.SetText(2, 0, 7, "40,000");
        s.SetText(2, 0, 10, "2");
        s.SetText(2, 0, 11, "Bob \"Jr\"");
        s.SetText(2, 0, 14, "abc");
        s.SetText(3, 0, 79, "20,000");
        // With the override set the stored 20,000 stands; the explanation must report it as the
        // value and give, as the reason, what the computation would have made of it (30,000).
        s.SetOvRide(3, 0, 79, true);
        test::WriteBytes(file, ClientFileBytes(s));
    }
    // "parta4:2" is another spelling of P3:79, as the output shows; --json prints one array
    // holding one object per named line, in the order they were named.
    const auto r = explain({"explain", file.string(), "parta4:2", "2:16", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Quotes from the answers come out as \" inside JSON strings, which this C++ literal writes as
    // \\\"; the trailing "]\n" checks that the array closes directly after the last object.
    expectInOrder(r.out, {
                             "[\n  {\"line\": \"P3:79\", \"name\": \"Schedule A, Part 4, line 2: total annual exclusions "
                             "for gifts listed on line 1\", \"value\": \"20,000\", \"rule\": ",
                             "\"inputs\": [\n      {\"line\": \"P1:10\", \"name\": \"Form 709 page 1, Part 1, line 10: "
                             "total number of donees\", \"value\": \"2\"},\n      {\"line\": \"P3:78\"",
                             "\"value\": \"40,000\"}\n    ], \"result\": \"30,000\", \"reason\": \"",
                             "Overridden: the preparer typed \\\"20,000\\\"; the computation would give "
                             "\\\"30,000\\\".\"}",
                             "{\"line\": \"P2:16\"",
                             "\"result\": \"0\", \"reason\": \"Schedule A, Part 1, item 2, column F: value at "
                             "date of gift: \\\"abc\\\" is not an amount, so it counts as zero.\"}\n]\n",
                         });
}

// At depth 2 each computed input is explained again beneath its line, four spaces further in, so
// P1:27 appears once as an input of P1:29 and once more as its own explanation.
TEST(ExplainCli, DepthFollowsComputedInputsIndented) {
    const auto r = explain({"explain", TESSEL_SAMPLE_FILE, "page1:3", "--depth", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    expectInOrder(r.out, {"P1:29  Form 709 page 1, Part 2, line 3", "    P1:27  Form 709 page 1, Part 2, line 1",
                          "        P1:27  Form 709 page 1, Part 2, line 1", "          rule:   the amount from",
                          "            P3:90  Schedule A, Part 4, line 11"});
    // Depth 1 stops at the inputs.
    const auto shallow = explain({"explain", TESSEL_SAMPLE_FILE, "page1:3"});
    // Without --depth only one level is shown, so nothing is indented eight spaces.
    EXPECT_EQ(shallow.out.find("        P1:27"), std::string::npos) << shallow.out;
}

// Mistakes in the command line end with status 2; a well-formed request that cannot be met ends
// with 1. "1:7" and "page1:7" name different lines, and the message for the entered one points to
// the other spelling.
TEST(ExplainCli, MistakesAreSaid) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* err;
    };
    const std::vector<Case> cases = {
        {{"explain", TESSEL_SAMPLE_FILE}, 2, "at least one LINE"},
        {{"explain", TESSEL_SAMPLE_FILE, "page9:1"}, 2, "'page9:1' names no line"},
        {{"explain", TESSEL_SAMPLE_FILE, "1:7", "--depth", "0"}, 2, "--depth needs a number"},
        {{"explain", TESSEL_SAMPLE_FILE, "1:7", "--deep"}, 2, "unknown option '--deep'"},
        {{"explain", TESSEL_SAMPLE_FILE, "1:7"}, 1, "is entered by the preparer, not computed; for line 7 of the "
                                                   "tax computation write page1:7"},
        {{"explain", "/nonexistent/x.rf9", "1:27"}, 1, "x.rf9"},
    };
    for (const Case& c : cases) {
        const auto r = explain(c.args);
        // The last argument labels which case failed.
        EXPECT_EQ(r.status, c.status) << c.args.back() << "\n" << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
}

// The headings of the explanations in a text output: each line followed by
// its "value:" line, indented alike.
std::vector<std::string> explained(const std::string& text) {
    // A heading is a line whose next line starts with the same indent followed by "  value:  "; "
    // P1:27 ..." followed by "      value:  ..." yields "P1:27 ...", while a heading followed by
    // "(see above)" or a rule line is not counted.
    std::vector<std::string> lines, headings;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Stopping at i + 1 keeps lines[i + 1] in range; the last line can never be a heading.
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const size_t indent = lines[i].find_first_not_of(' ');
        // rfind(prefix, 0) == 0 tests whether the line starts with the prefix; a blank line gives
        // npos for its indent and is skipped.
        if (indent != std::string::npos && lines[i + 1].rfind(std::string(indent, ' ') + "  value:  ", 0) == 0)
            headings.push_back(lines[i].substr(indent));
    }
    return headings;
}

// Page1:17 at depth 99 reaches many shared inputs; each must be explained once and referred back
// to afterwards, in text and in JSON.
TEST(ExplainCli, AnInputExplainedOnceIsSeenAboveAfterwards) {
    // Line 17 reads line 15 and line 16; both read totals that many lines
    // read. Explained as a tree, depth 99 made 2.4 GB.
    const auto r = explain({"explain", TESSEL_SAMPLE_FILE, "page1:17", "--depth", "99"});
    ASSERT_EQ(r.status, 0) << r.err;
    // 1u << 20 is 1,048,576 bytes.
    EXPECT_LT(r.out.size(), 1u << 20);
    EXPECT_NE(r.out.find("  (see above)\n"), std::string::npos);
    const std::vector<std::string> headings = explained(r.out);
    const std::set<std::string> distinct(headings.begin(), headings.end());
    // The heading list and its set are the same size only if no line is explained twice.
    EXPECT_EQ(headings.size(), distinct.size()) << "a line is explained twice";
    // More than 20 distinct headings shows the run really went deep, so the duplicate check is not
    // passing on a near-empty output.
    EXPECT_GT(headings.size(), 20u);
    // The same as JSON.
    const auto json = explain({"explain", TESSEL_SAMPLE_FILE, "page1:17", "--depth", "99", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_LT(json.out.size(), 1u << 20);
    EXPECT_NE(json.out.find(", \"seeAbove\": true}"), std::string::npos);
}

// Naming P1:29 twice explains it fully both times, but its input P1:27, already explained under
// the first, is shown under the second only as "(see above)".
TEST(ExplainCli, ALineNamedAgainIsExplainedAgainButItsInputsAreSeenAbove) {
    const auto r = explain({"explain", TESSEL_SAMPLE_FILE, "page1:3", "page1:3", "--depth", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Line 3 (P1:29) twice; its input line 1 (P1:27) explained once, then seen above.
    expectInOrder(r.out, {"P1:29  Form 709 page 1, Part 2, line 3", "        P1:27  Form 709 page 1, Part 2, line 1",
                          "\nP1:29  Form 709 page 1, Part 2, line 3", "    P1:27  Form 709 page 1, Part 2, line 1: ",
                          "  (see above)\n"});
    // With the count fixed at four, any input explained again under the second P1:29 would raise
    // it.
    EXPECT_EQ(explained(r.out).size(), 4u) << r.out;
}

TEST(ExplainCli, EveryLineWithinTheDepthIsExplained) {
    // What the tree showed, each line once: the computed lines that the
    // shown inputs reach in fewer steps than the depth. A line first reached
    // on a long path, cut short there by the depth, is explained again where
    // a shorter path reaches it.
    TAnswer store;
    // The sample is read and settled first, so ExplainLine sees the same computed values the
    // program explains.
    ASSERT_TRUE(ReadClientFileAt(TESSEL_SAMPLE_FILE, store, "sample"));
    SettleReturn(store);
    for (int depth = 1; depth <= 8; ++depth) {
        std::set<std::string> expected;
        std::vector<LineAddress> level{{1, 0, 43}};  // page1:17
        // `reached` holds every line ever queued, so each is expanded at most once; as the walk
        // goes level by level, that is at its shortest distance from page1:17.
        std::set<std::tuple<int, int, int>> reached{{1, 0, 43}};
        // One level per step: depth 1 explains only the starting line, and the walk ends early
        // once no new inputs appear.
        for (int step = 0; step < depth && !level.empty(); ++step) {
            std::vector<LineAddress> next;
            for (const LineAddress& at : level) {
                const auto e = ExplainLine(store, at);
                // A line with no explanation, such as an entered one, adds no heading and has no
                // inputs to follow.
                if (!e) continue;
                // The same heading shape as the text output: the address, two spaces, the name.
                expected.insert(AddressText(e->at) + "  " + std::string(e->name));
                // Only the first ShownInputCount inputs are followed, matching those the program
                // prints.
                for (size_t i = 0; i < ShownInputCount(*e); ++i)
                    if (reached.insert({e->inputs[i].at.page, e->inputs[i].at.copy, e->inputs[i].at.line}).second)
                        next.push_back(e->inputs[i].at);
            }
            level = std::move(next);
        }
        const auto r = explain({"explain", TESSEL_SAMPLE_FILE, "page1:17", "--depth", std::to_string(depth)});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<std::string> headings = explained(r.out);
        // Compared as sets, so order does not matter and only the lines explained are checked.
        EXPECT_EQ(std::set<std::string>(headings.begin(), headings.end()), expected) << "depth " << depth;
    }
}

// Every computed line named at once at depth 99 must stay under 4 MiB as text and 8 MiB as JSON.
TEST(ExplainCli, EveryComputedLineAtTheDeepestDepthStaysSmall) {
    std::vector<std::string> args{"explain", TESSEL_SAMPLE_FILE};
    for (const LineAddress& at : ComputedLines()) args.push_back(AddressText(at));
    args.insert(args.end(), {"--depth", "99"});
    const auto r = explain(args);
    // Standard error is cut to 2000 characters to keep a failure message readable.
    ASSERT_EQ(r.status, 0) << r.err.substr(0, 2000);
    EXPECT_LT(r.out.size(), 4u << 20);
    // The names' letters beyond ASCII (’) pass whole, wherever the writer's
    // buffer ends.
    EXPECT_NE(r.out.find("\u2019"), std::string::npos);
    // A "\x" would mean a byte was escaped instead of passed on; on failure the 200 characters
    // from that spot are shown.
    EXPECT_EQ(r.out.find("\\x"), std::string::npos) << r.out.substr(r.out.find("\\x"), 200);
    args.push_back("--json");
    const auto json = explain(args);
    ASSERT_EQ(json.status, 0) << json.err.substr(0, 2000);
    EXPECT_LT(json.out.size(), 8u << 20);
}

}  // namespace
}  // namespace tessel

// Nothing unescaped reaches a terminal: control and bidi characters in
// entries, file names and arguments, through every command's text output,
// its JSON output and its messages on standard error. Text shows them as
// visible escapes, JSON as \uXXXX.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "TestSupport.h"
#include "answers/Answers.h"
#include "files/ClientFile.h"

namespace tessel {
namespace {

namespace fs = std::filesystem;

struct Hostile {
    const char* raw;
    const char* text;  // as text output shows it
    const char* json;  // as JSON writes it
};

// C0 controls, DEL, C1 controls and the bidi controls.
const std::vector<Hostile>& hostiles() {
    static const std::vector<Hostile> table = {
        {"\x1b", "\\x1b", "\\u001b"},                  // ESC: the start of every escape sequence
        {"\x07", "\\x07", "\\u0007"},                  // BEL, which ends a title change
        {"\x08", "\\x08", "\\b"},                      // backspace
        {"\x7f", "\\x7f", "\\u007f"},                  // DEL
        {"\xc2\x9b", "\\u009b", "\\u009b"},            // CSI as one C1 control
        {"\xc2\x9d", "\\u009d", "\\u009d"},            // OSC
        {"\xc2\x85", "\\u0085", "\\u0085"},            // NEL
        {"\xd8\x9c", "\\u061c", "\\u061c"},            // Arabic letter mark
        {"\xe2\x80\x8e", "\\u200e", "\\u200e"},        // left-to-right mark
        {"\xe2\x80\x8f", "\\u200f", "\\u200f"},        // right-to-left mark
        {"\xe2\x80\xaa", "\\u202a", "\\u202a"},        // left-to-right embedding
        {"\xe2\x80\xab", "\\u202b", "\\u202b"},        // right-to-left embedding
        {"\xe2\x80\xac", "\\u202c", "\\u202c"},        // pop directional formatting
        {"\xe2\x80\xad", "\\u202d", "\\u202d"},        // left-to-right override
        {"\xe2\x80\xae", "\\u202e", "\\u202e"},        // right-to-left override
        {"\xe2\x81\xa6", "\\u2066", "\\u2066"},        // left-to-right isolate
        {"\xe2\x81\xa7", "\\u2067", "\\u2067"},        // right-to-left isolate
        {"\xe2\x81\xa8", "\\u2068", "\\u2068"},        // first strong isolate
        {"\xe2\x81\xa9", "\\u2069", "\\u2069"},        // pop directional isolate
    };
    return table;
}

// Every hostile character, each after a letter.
std::string allHostile() {
    std::string text;
    for (const Hostile& h : hostiles()) text += std::string("x") + h.raw;
    return text;
}

// Whether `output` holds any hostile character raw; the first one found.
std::string rawFound(const std::string& output) {
    for (const Hostile& h : hostiles())
        if (output.find(h.raw) != std::string::npos) return h.text;
    for (char c : output)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t')) return "a C0 control";
    return {};
}

void expectEscaped(const std::string& output, bool json, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(rawFound(output), "") << output.substr(0, 2000);
    for (const Hostile& h : hostiles())
        EXPECT_NE(output.find(std::string("x") + (json ? h.json : h.text)), std::string::npos)
            << (json ? h.json : h.text) << " in\n" << output.substr(0, 2000);
}

class TerminalSafety : public ::testing::Test {
protected:
    TerminalSafety() {
        // A return written by another program as UTF-8 (this program's own
        // files are Windows-1252, which holds none of the C1 or bidi
        // controls): the donor's name, an amount of Schedule A and line 13 of
        // the tax computation hold every hostile character.
        TAnswer s;
        test::FillCompleteReturn(s);
        s.SetText(1, 0, 0, "MARK-NAME");
        s.SetText(1, 0, 39, "MARK-CREDIT");
        std::string bytes = ClientFileBytes(s);
        for (const char* mark : {"MARK-NAME", "MARK-CREDIT"})
            bytes.replace(bytes.find(mark), std::string(mark).size(), "1" + allHostile());
        file = dir.path() / "hostile.rf9";
        test::WriteBytes(file, bytes);
        named = dir.path() / ("name" + allHostile() + ".rf9");
    }

    test::RunResult run(std::vector<std::string> args) { return test::RunProgram(TESSEL_CLI, args); }

    test::TempDir dir;
    fs::path file;   // entries with hostile characters
    fs::path named;  // a file name with them
};

TEST_F(TerminalSafety, EntriesInEveryCommandsTextAndJson) {
    const std::string data = TESSEL_DATA_DIR;
    const struct {
        std::vector<std::string> args;
        bool json;
        bool toError;  // the entries reach standard error (the settle's reports)
    } cases[] = {
        {{"summary", file.string()}, false, false},
        {{"summary", file.string(), "--json"}, true, false},
        {{"check", file.string(), "--data", data}, false, true},
        {{"check", file.string(), "--data", data, "--json"}, true, true},
        {{"check", file.string(), "--data", data, "--jobs", "2", file.string()}, false, true},
        {{"explain", file.string(), "page1:14"}, false, false},
        {{"explain", file.string(), "page1:14", "--json"}, true, false},
        {{"list", dir.path().string()}, false, false},
        {{"list", dir.path().string(), "--csv"}, false, false},
        {{"list", dir.path().string(), "--json"}, true, false},
    };
    for (const auto& c : cases) {
        std::string what;
        for (const std::string& a : c.args) what += (a[0] == '/' ? fs::path(a).filename().string() : a) + " ";
        const test::RunResult r = run(c.args);
        expectEscaped(r.out, c.json, what + "(standard output)");
        // Standard error is text, whatever the output's form.
        EXPECT_EQ(rawFound(r.err), "") << what << r.err;
        if (c.toError) expectEscaped(r.err, false, what + "(standard error)");
    }
    // print and calc tell on standard error only.
    const test::RunResult print =
        run({"print", file.string(), "-o", (dir.path() / "out.rtf").string(), "--data", data});
    EXPECT_EQ(rawFound(print.err), "") << print.err;
    const test::RunResult calc = run({"calc", file.string(), (dir.path() / "calc.rf9").string()});
    expectEscaped(calc.err, false, "calc (standard error)");
}

TEST_F(TerminalSafety, EchoedArgumentsAndFileNames) {
    const std::string option = "--x" + allHostile();
    for (const char* command : {"calc", "summary", "spouse", "print", "check", "fix", "explain", "list"}) {
        const test::RunResult r = run({command, option, file.string(), (dir.path() / "o").string()});
        EXPECT_EQ(r.status, 2) << command;
        expectEscaped(r.err, false, std::string(command) + " with an unknown option");
    }
    const test::RunResult unknown = run({"frobnicate" + allHostile()});
    expectEscaped(unknown.err, false, "an unknown command");
    const test::RunResult line = run({"explain", file.string(), "page1" + allHostile()});
    expectEscaped(line.err, false, "a line name");

    // "Cannot open file" with the name.
    for (const char* command : {"summary", "explain", "check"}) {
        std::vector<std::string> args{command, named.string()};
        if (std::string(command) == "explain") args.push_back("page1:14");
        const test::RunResult r = run(args);
        EXPECT_NE(r.status, 0) << command;
        expectEscaped(r.out + r.err, false, std::string(command) + " of a missing file");
    }
    // "is damaged" with the name.
    const std::string bytes = test::ReadBytes(file);
    test::WriteBytes(named, bytes.substr(0, bytes.find("***** Page 2; Cont 0")));
    const test::RunResult damaged = run({"summary", named.string()});
    EXPECT_EQ(damaged.status, 1);
    EXPECT_NE(damaged.err.find("is damaged"), std::string::npos) << damaged.err;
    expectEscaped(damaged.err, false, "a damaged file");
    // The fixed copy's name, told on standard output.
    const fs::path out = dir.path() / ("fixed" + allHostile() + ".rf9");
    const test::RunResult fix = run({"fix", file.string(), out.string()});
    EXPECT_EQ(fix.status, 0) << fix.err;
    expectEscaped(fix.out, false, "fix");
    // JSON names the file with \u escapes.
    test::WriteBytes(named, bytes);
    const test::RunResult json = run({"check", named.string(), "--json", "--data", TESSEL_DATA_DIR});
    expectEscaped(json.out, true, "check --json of a file name");
}

TEST_F(TerminalSafety, TextThatIsNoUtf8IsShownByteByByte) {
    // A file name in another encoding: each byte that is not UTF-8 is shown
    // as \xNN in text, as the replacement character in JSON (which must be
    // UTF-8), never raw.
    const fs::path latin = dir.path() / "M\xfcller\xc2.rf9";
    const test::RunResult text = run({"summary", latin.string()});
    EXPECT_NE(text.err.find("M\\xfcller\\xc2.rf9"), std::string::npos) << text.err;
    test::WriteBytes(latin, test::ReadBytes(file));
    const test::RunResult json = run({"summary", latin.string(), "--json"});
    EXPECT_NE(json.out.find("M\\ufffdller\\ufffd.rf9"), std::string::npos) << json.out;
}

}  // namespace
}  // namespace tessel

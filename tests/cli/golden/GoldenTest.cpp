// tessel19-cli calc against golden results. Each folder below the golden
// fixtures holds a small return (answers.txt: the answers that differ from an
// empty return) and what the calculation must make of it (expected.txt: every
// answer that is not empty or is overridden, and the report codes, after 1 and
// 2 passes). The results come from an independent model of the calculation
// (tools/calcmodel), so a disagreement means one of the two reads the rules
// differently. The return is built with the core, written as a client file and
// calculated by the program as a user would run it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "TempDir.h"
#include "TestSupport.h"
#include "answers/Answers.h"
#include "answers/Misc.h"
#include "files/ClientFile.h"

namespace tessel {
namespace {

namespace fs = std::filesystem;

// Each folder here that holds answers.txt is one golden case.
const fs::path kGolden = TESSEL_GOLDEN_FIXTURES;

using Address = std::tuple<int, int, int>;

// One cell of a return: its text and override flag; the defaulted == compares both, so Answer{}
// matches any cell that is empty and not overridden.
struct Answer {
    std::string text;
    bool ovRide = false;
    bool operator==(const Answer&) const = default;
};

// The version defaults to the current program's and changes only when answers.txt has a "version"
// record.
struct ReturnFile {
    std::map<Address, Answer> answers;
    double version = kProgramVersion;  // the version line the file is written with
    bool needsX87 = false;             // depends on 80-bit long double arithmetic
};

struct Expected {
    std::map<Address, Answer> answers;
    std::vector<int> reports;
};

using test::ReadBytes;

// One "at PAGE COPY LINE[+STEPxCOUNT] OV "TEXT"" record into `into`.
void parseAt(const std::string& line, std::map<Address, Answer>& into, const std::string& where) {
    // substr(3) drops "at "; the fields follow in order: page, copy, line spec, override flag.
    std::istringstream in(line.substr(3));
    int page = 0, copy = 0, ov = 0;
    std::string lines;
    in >> page >> copy >> lines >> ov;
    int first = 0, step = 0, count = 1;
    if (const size_t plus = lines.find('+'); plus != std::string::npos) {
        const size_t times = lines.find('x', plus);
        first = std::stoi(lines.substr(0, plus));
        step = std::stoi(lines.substr(plus + 1, times - plus - 1));
        count = std::stoi(lines.substr(times + 1));
    } else {
        first = std::stoi(lines);
    }
    // The text runs from the first to the last double quote on the record, so it may hold quotes
    // itself.
    const size_t open = line.find('"');
    const size_t close = line.rfind('"');
    if (!in || open == std::string::npos || close <= open)
        throw std::runtime_error("bad record in " + where + ": " + line);
    std::string text;
    for (size_t i = open + 1; i < close; ++i) {
        if (line[i] == '\\' && i + 1 < close) ++i;
        text.push_back(line[i]);
    }
    // A later record for the same address replaces the earlier one.
    for (int k = 0; k < count; ++k) into[{page, copy, first + step * k}] = Answer{text, ov != 0};
}

ReturnFile readAnswers(const fs::path& file) {
    ReturnFile r;
    std::istringstream in(ReadBytes(file));
    for (std::string line; std::getline(in, line);) {
        // Blank lines and '#' comments are skipped; any other unknown record throws, so a mistyped
        // fixture fails its case.
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("at ", 0) == 0)
            parseAt(line, r.answers, file.string());
        else if (line.rfind("version ", 0) == 0)
            r.version = std::stod(line.substr(8));
        else if (line == "requires x87")
            r.needsX87 = true;
        else
            throw std::runtime_error("unknown record in " + file.string() + ": " + line);
    }
    return r;
}

Expected readExpected(const fs::path& file, int passes) {
    Expected e;
    std::istringstream in(ReadBytes(file));
    // Records before any "pass N" line fall in block 0 and are never kept, since passes is 1 or 2.
    int block = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("pass ", 0) == 0) {
            block = std::stoi(line.substr(5));
            continue;
        }
        if (block != passes) continue;
        if (line.rfind("report ", 0) == 0)
            e.reports.push_back(std::stoi(line.substr(7)));
        else if (line.rfind("at ", 0) == 0)
            parseAt(line, e.answers, file.string());
        else
            throw std::runtime_error("unknown record in " + file.string() + ": " + line);
    }
    // A fixture without results for this number of passes is an error rather than a demand for an
    // empty return.
    if (e.answers.empty())
        throw std::runtime_error(file.string() + " has no results for " + std::to_string(passes) + " passes");
    return e;
}

// Files before version 23.03 hold 201 lines in each copy of pages 13 and 14;
// everything else is where this year's layout has it.
std::string toOldLayout(const std::string& bytes, double version) {
    // Lines are split on CRLF; every line, including the last, is expected to end with one.
    std::vector<std::string_view> lines;
    for (size_t at = 0; at < bytes.size();) {
        const size_t end = bytes.find("\r\n", at);
        lines.push_back(std::string_view(bytes).substr(at, end - at));
        at = end + 2;
    }
    std::string out;
    auto add = [&out](std::string_view l) {
        out.append(l);
        out.append("\r\n");
    };
    // The first line is kept and the second rewritten with the given version; i then starts past
    // both.
    add(lines[0]);
    add(FloatToSci23(version));
    size_t i = 2;
    for (int page = 0; page < kPageCount; ++page) {
        // Each copy of each page is one header line followed by two lines per entry, so i advances
        // two per entry.
        for (int copy = 0; copy <= PageLastCopy[page]; ++copy) {
            add(lines[i++]);
            const int entries = PageLastLine[page] + 1;
            // On pages 13 and 14 only the first 201 entries are written, but i still steps over
            // the rest so the following pages stay aligned.
            const int kept = (page == 13 || page == 14) ? 201 : entries;
            for (int k = 0; k < entries; ++k, i += 2) {
                if (k >= kept) continue;
                add(lines[i]);
                add(lines[i + 1]);
            }
        }
    }
    return out;
}

std::vector<std::string> goldenCases() {
    std::vector<std::string> names;
    // With an error_code, a missing fixtures folder yields no cases instead of throwing.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(kGolden, ec))
        if (entry.is_directory() && fs::exists(entry.path() / "answers.txt"))
            names.push_back(entry.path().filename().string());
    // Sorted, so test names and their order are the same on every run.
    std::sort(names.begin(), names.end());
    return names;
}

// {3, 0, 79} gives "P3[0]:79".
std::string addressText(const Address& a) {
    return "P" + std::to_string(std::get<0>(a)) + "[" + std::to_string(std::get<1>(a)) +
           "]:" + std::to_string(std::get<2>(a));
}

// Each test takes a case name and a number of passes.
class GoldenCalc : public ::testing::TestWithParam<std::tuple<std::string, int>> {
protected:
    // Runs calc for the given number of passes; returns the exit status and
    // keeps standard error.
    int RunCalc(int passes) {
        const test::RunResult r =
            test::RunProgram(TESSEL_CLI, {"calc", (dir / "in.rf9").string(), (dir / "out.rf9").string(),
                                          "--passes", std::to_string(passes)});
        errors = r.err;
        return r.status;
    }

    // Report codes are the numbers after "error " on lines of standard error, in the order
    // printed.
    std::vector<int> ReportCodes() const {
        std::vector<int> codes;
        std::istringstream in(errors);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("error ", 0) == 0) codes.push_back(std::stoi(line.substr(6)));
        return codes;
    }

    // Each test gets its own temporary folder; `dir` is declared after `tempDir`, so it is
    // initialised from the folder once the folder exists.
    test::TempDir tempDir{"tessel-golden-"};
    const fs::path dir = tempDir.path();
    std::string errors;
};

TEST_P(GoldenCalc, MatchesExpectedLinesAndReports) {
    const auto& [name, passes] = GetParam();
    const ReturnFile input = readAnswers(kGolden / name / "answers.txt");
    // 64 mantissa digits is the x87 80-bit long double; elsewhere such cases are skipped.
    if (input.needsX87 && std::numeric_limits<long double>::digits != 64)
        GTEST_SKIP() << "the expected taxes assume 80-bit extended arithmetic";
    const Expected expected = readExpected(kGolden / name / "expected.txt", passes);

    TAnswer store;
    for (const auto& [address, answer] : input.answers) {
        const auto& [page, copy, line] = address;
        store.SetText(page, copy, line, answer.text);
        store.SetOvRide(page, copy, line, answer.ovRide);
    }
    std::string bytes = ClientFileBytes(store);
    // Older versions are written in the earlier layout: version 22.5 gives 2250, below 2303.
    if (static_cast<int>(input.version * 100) < 2303) bytes = toOldLayout(bytes, input.version);
    test::WriteBytes(dir / "in.rf9", bytes);

    ASSERT_EQ(RunCalc(passes), 0) << errors;
    const std::string written = ReadBytes(dir / "out.rf9");
    // The written file must have exactly kClientFileLines newline characters.
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), kClientFileLines);
    TAnswer result;
    ASSERT_TRUE(ReadClientFile(written, result, "out.rf9"));

    std::vector<std::string> wrong;
    // Every cell of every page and copy is compared, not just the expected ones: a cell missing
    // from expected.txt must come out empty and not overridden.
    for (int page = 0; page < kPageCount; ++page) {
        for (int copy = 0; copy <= PageLastCopy[page]; ++copy) {
            for (int line = 0; line <= PageLastLine[page]; ++line) {
                const Address at{page, copy, line};
                const auto it = expected.answers.find(at);
                const Answer want = it == expected.answers.end() ? Answer{} : it->second;
                const Answer got{result.Text(page, copy, line), result.OvRide(page, copy, line)};
                if (got != want)
                    wrong.push_back(addressText(at) + ": expected '" + want.text + "'" +
                                    (want.ovRide ? " (overridden)" : "") + ", got '" + got.text + "'" +
                                    (got.ovRide ? " (overridden)" : ""));
            }
        }
    }
    std::string listed;
    // At most 25 differences are listed, but the total count is always reported.
    for (size_t i = 0; i < wrong.size() && i < 25; ++i) listed += "\n  " + wrong[i];
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " answers differ after " << passes << " passes:" << listed;
    // The report codes must match in both value and order.
    EXPECT_EQ(ReportCodes(), expected.reports) << errors;
}

// Each case runs with 1 and with 2 passes, named like "<case>_1pass".
INSTANTIATE_TEST_SUITE_P(Cases, GoldenCalc,
                         ::testing::Combine(::testing::ValuesIn(goldenCases()), ::testing::Values(1, 2)),
                         [](const ::testing::TestParamInfo<GoldenCalc::ParamType>& p) {
                             return std::get<0>(p.param) + "_" + std::to_string(std::get<1>(p.param)) + "pass";
                         });

}  // namespace
}  // namespace tessel

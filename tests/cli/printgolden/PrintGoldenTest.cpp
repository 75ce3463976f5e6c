// tessel19-cli print against golden documents. Each folder below the print
// golden fixtures holds the page templates (RTF/) and tab files (DAT/) of a
// small job, the answers of the return (answers.txt), the pages to print
// (pages.txt), further arguments of print where the case has them
// (options.txt: the review copy's --mark-overrides), the document the job must write (expected.rtf) and the report
// codes it must give, those of the calculation included (reports.txt). The
// documents come from an independent model of the print engine
// (tools/printmodel), so a disagreement means one of the two reads the rules
// differently.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "TestSupport.h"
#include "answers/Answers.h"
#include "files/ClientFile.h"

namespace tessel {
namespace {

namespace fs = std::filesystem;

const fs::path kGolden = TESSEL_PRINT_GOLDEN_FIXTURES;

using test::ReadBytes;

// Fills `store` from the records 'at PAGE COPY LINE OVERRIDE "TEXT"' of
// answers.txt (UTF-8, \" and \\ escaped inside the quotes).
void readAnswers(const fs::path& file, TAnswer& store) {
    std::istringstream in(ReadBytes(file));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line.substr(3));
        int page = 0, copy = 0, index = 0, ov = 0;
        fields >> page >> copy >> index >> ov;
        const size_t open = line.find('"');
        const size_t close = line.rfind('"');
        if (line.rfind("at ", 0) != 0 || !fields || open == std::string::npos || close <= open)
            throw std::runtime_error("bad record in " + file.string() + ": " + line);
        std::string text;
        for (size_t i = open + 1; i < close; ++i) {
            if (line[i] == '\\' && i + 1 < close) ++i;
            text.push_back(line[i]);
        }
        store.SetText(page, copy, index, text);
        store.SetOvRide(page, copy, index, ov != 0);
    }
}

std::vector<int> codesIn(const std::string& text, const std::string& prefix) {
    std::vector<int> codes;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) codes.push_back(std::stoi(line.substr(prefix.size())));
    return codes;
}

std::vector<std::string> caseNames() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(kGolden, ec))
        if (entry.is_directory()) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class PrintGolden : public ::testing::TestWithParam<std::string> {
protected:
    test::TempDir tempDir{"tessel-printgolden-"};
    const fs::path dir = tempDir.path();
};

TEST_P(PrintGolden, WritesExpectedDocumentAndReports) {
    const fs::path folder = kGolden / GetParam();
    TAnswer store;
    readAnswers(folder / "answers.txt", store);
    test::WriteBytes(dir / "in.rf9", ClientFileBytes(store));
    std::string pages = ReadBytes(folder / "pages.txt");
    while (!pages.empty() && (pages.back() == '\n' || pages.back() == '\r')) pages.pop_back();

    std::vector<std::string> arguments{"print",   (dir / "in.rf9").string(), "-o", (dir / "out.rtf").string(),
                                       "--pages", pages,                      "--data", folder.string()};
    // Further arguments of the case (the review copy's --mark-overrides).
    if (fs::exists(folder / "options.txt")) {
        std::istringstream options(ReadBytes(folder / "options.txt"));
        for (std::string option; options >> option;) arguments.push_back(option);
    }
    const test::RunResult run = test::RunProgram(TESSEL_CLI, arguments);
    const std::string& errors = run.err;
    ASSERT_EQ(run.status, 0) << errors;

    EXPECT_EQ(ReadBytes(dir / "out.rtf"), ReadBytes(folder / "expected.rtf"));
    EXPECT_EQ(codesIn(errors, "error "), codesIn(ReadBytes(folder / "reports.txt"), "")) << errors;
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintGolden, ::testing::ValuesIn(caseNames()),
                         [](const auto& p) { return p.param; });

}  // namespace
}  // namespace tessel

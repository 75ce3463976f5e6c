// tessel19-cli explain at the deepest depth (99): the sample's line 17 of the
// tax computation, and every computed line of the sample and of a return with
// every row filled. Explained as a tree, line 17 alone came to 162 MB at depth
// 50 and every line to 2.4 GB; as a graph (an input explained once, then
// "(see above)") the output stays within a few MB and the run well under a
// second. Counters: the output's bytes and the program's peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FullReturn.h"
#include "TempDir.h"
#include "TestSupport.h"
#include "answers/Answers.h"
#include "errors/ErrorReport.h"
#include "explain/Explain.h"
#include "files/ClientFile.h"

namespace {

namespace fs = std::filesystem;

struct Returns {
    tessel::test::TempDir dir{"tessel-bench-explain-"};
    std::string full = dir.str("full.rf9");

    Returns() {
        const tessel::ScopedErrorReporter silent([](const tessel::ErrorReport&) {});
        tessel::TAnswer store;
        tessel::bench::FillEverything(store);
        tessel::SaveClientFileAtomically(full, store);
    }
};

const Returns& returns() {
    static const Returns r;
    return r;
}

std::vector<std::string> everyComputedLine() {
    std::vector<std::string> names;
    for (const tessel::LineAddress& at : tessel::ComputedLines()) names.push_back(tessel::AddressText(at));
    return names;
}

void explainAtDepth99(benchmark::State& state, const std::string& file, const std::vector<std::string>& lines,
                      bool json) {
    std::vector<std::string> args{"explain", file};
    args.insert(args.end(), lines.begin(), lines.end());
    args.insert(args.end(), {"--depth", "99"});
    if (json) args.push_back("--json");
    const std::string output = returns().dir.str("output");
    for (auto _ : state) {
        const tessel::test::RunResult run = tessel::test::RunProgram(TESSEL_CLI, args, output);
        if (run.status != 0) state.SkipWithError(("explain failed: " + run.err.substr(0, 200)).c_str());
    }
    std::error_code ec;
    state.counters["output_MB"] = static_cast<double>(fs::file_size(output, ec)) / (1 << 20);
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);  // the largest of the runs so far
    state.counters["peak_children_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}

void BM_ExplainLine17Depth99(benchmark::State& state) {
    explainAtDepth99(state, TESSEL_SAMPLE_RETURN, {"page1:17"}, false);
}
BENCHMARK(BM_ExplainLine17Depth99)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExplainEveryLineDepth99Sample(benchmark::State& state) {
    explainAtDepth99(state, TESSEL_SAMPLE_RETURN, everyComputedLine(), state.range(0) != 0);
}
BENCHMARK(BM_ExplainEveryLineDepth99Sample)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExplainEveryLineDepth99FullReturn(benchmark::State& state) {
    explainAtDepth99(state, returns().full, everyComputedLine(), state.range(0) != 0);
}
BENCHMARK(BM_ExplainEveryLineDepth99FullReturn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

// tessel19-cli check over a firm's folder of 200 returns: one job against a
// thread per processor. Half the returns have every row filled, half are the
// sample return, so that the threads do uneven work as they would on real
// folders.
#include <benchmark/benchmark.h>

#include <string>
#include <thread>
#include <vector>

#include "FullReturn.h"
#include "TempDir.h"
#include "TestSupport.h"
#include "answers/Answers.h"
#include "calc/Settle.h"
#include "errors/ErrorReport.h"
#include "files/ClientFile.h"

namespace {

constexpr int kReturns = 200;

struct Folder {
    tessel::test::TempDir dir{"tessel-bench-check-"};
    std::vector<std::string> files;

    Folder() {
        const tessel::ScopedErrorReporter silent([](const tessel::ErrorReport&) {});
        tessel::TAnswer full;
        tessel::bench::FillEverything(full);
        const std::string sample = tessel::test::ReadBytes(TESSEL_SAMPLE_RETURN);
        for (int i = 0; i < kReturns; ++i) {
            const std::string name = dir.str("return" + std::to_string(i) + ".rf9");
            if (i % 2 == 0)
                tessel::SaveClientFileAtomically(name, full);
            else
                tessel::test::WriteBytes(name, sample);
            files.push_back(name);
        }
    }
};

const Folder& folder() {
    static const Folder f;
    return f;
}

// Argument: the number of jobs (0: one per processor, check's default).
void BM_CheckFolder(benchmark::State& state) {
    std::vector<std::string> args = {"check"};
    args.insert(args.end(), folder().files.begin(), folder().files.end());
    args.insert(args.end(), {"--data", TESSEL_DATA_DIR});
    if (state.range(0) > 0) args.insert(args.end(), {"--jobs", std::to_string(state.range(0))});
    for (auto _ : state) {
        const tessel::test::RunResult run = tessel::test::RunProgram(TESSEL_CLI, args, "/dev/null");
        if (run.status < 0) state.SkipWithError("check did not finish");
    }
    state.counters["processors"] = std::thread::hardware_concurrency();
}
BENCHMARK(BM_CheckFolder)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

}  // namespace

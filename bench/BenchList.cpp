// A firm's folder of 1,000 returns (copies of the sample and the random
// returns of the tests): tessel19-cli list with one job against one per
// processor, and the time from opening the folder in the Returns view to
// its first rows on screen (offscreen).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "RandomReturns.h"
#include "TempDir.h"
#include "TestSupport.h"
#include "app/ReturnsView.h"
#include "platform/Fakes.h"

namespace {

constexpr int kReturns = 1000;

struct Folder {
    tessel::test::TempDir dir{"tessel-bench-list-"};
    Folder() {
        tessel::test::WriteReturnsFolder(dir.str(), kReturns, TESSEL_SAMPLE_RETURN);
    }
};

const Folder& folder() {
    static const Folder f;
    return f;
}

// Argument: the number of jobs (0: list's default, one per processor).
void BM_ListFolder(benchmark::State& state) {
    std::vector<std::string> args = {"list", folder().dir.str()};
    if (state.range(0) > 0) args.insert(args.end(), {"--jobs", std::to_string(state.range(0))});
    for (auto _ : state) {
        const tessel::test::RunResult run = tessel::test::RunProgram(TESSEL_CLI, args, "/dev/null");
        if (run.status != 0) state.SkipWithError("list failed");
    }
    state.counters["processors"] = std::thread::hardware_concurrency();
}
BENCHMARK(BM_ListFolder)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// From opening the folder to the first rows shown, the rest still loading.
void BM_ReturnsViewFirstRows(benchmark::State& state) {
    const QString path = QString::fromStdString(folder().dir.str());
    tessel::platform::FakeFileDialogs dialogs;
    for (auto _ : state) {
        tessel::app::ReturnsView view(nullptr, dialogs);
        view.show();
        const auto start = std::chrono::steady_clock::now();
        view.openFolder(path);
        while (view.sortModel()->rowCount() < 1)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        QApplication::processEvents();  // the rows painted
        const auto shown = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
        // Closing the view ends the reading of the rest.
    }
}
BENCHMARK(BM_ReturnsViewFirstRows)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace

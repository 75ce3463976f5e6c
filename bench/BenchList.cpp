// A firm's folder of 1,000 returns (copies of the sample and the random
// returns of the tests): tessel19-cli list with one job against one per
// processor, and the time from opening the folder in the Returns view to
// its first rows on screen (offscreen). And a folder of 10,000 returns of
// one donor SSN: the Returns view loading all of them against list, and the
// filter answering while they load.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <map>
#include <memory>
#include <optional>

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

// Returns of one donor SSN: the sample, under many names (hard links, so that
// the folder takes the room of one file), none of them the spouse's.
class OneSsnFolder {
public:
    explicit OneSsnFolder(int count) {
        const std::filesystem::path first = std::filesystem::path(dir.str()) / "copy00000.rf9";
        std::filesystem::copy_file(TESSEL_SAMPLE_RETURN, first);
        for (int i = 1; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "copy%05d.rf9", i);
            std::filesystem::create_hard_link(first, std::filesystem::path(dir.str()) / name);
        }
    }
    tessel::test::TempDir dir{"tessel-bench-one-ssn-"};
};

const OneSsnFolder& oneSsnFolder(int count) {
    static std::map<int, std::unique_ptr<OneSsnFolder>> folders;
    auto& f = folders[count];
    if (!f) f = std::make_unique<OneSsnFolder>(count);
    return *f;
}

double listSeconds(const std::string& folder) {
    const auto start = std::chrono::steady_clock::now();
    const tessel::test::RunResult run = tessel::test::RunProgram(TESSEL_CLI, {"list", folder}, "/dev/null");
    if (run.status != 0) return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Argument: the number of returns. The time is the view's, from opening the
// folder to the last row in; the counters give list's time for the same
// folder and the ratio of the two, the longest the window's event loop was
// busy at one time while the rows came in (how long a key typed could wait),
// and the longest the filter took to answer a key.
void BM_ReturnsViewOneSsn(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::string folder = oneSsnFolder(count).dir.str();
    tessel::platform::FakeFileDialogs dialogs;
    const double list = listSeconds(folder);
    if (list < 0) state.SkipWithError("list failed");
    double viewSeconds = 0;
    qint64 slowestFilter = 0, longestTurn = 0;
    for (auto _ : state) {
        tessel::app::ReturnsView view(nullptr, dialogs, [] {
            const tessel::PrintFolders folders{std::filesystem::path(TESSEL_DATA_DIR) / "RTF",
                                               std::filesystem::path(TESSEL_DATA_DIR) / "DAT"};
            return tessel::app::ReturnDocument::PrintedForReview{
                std::make_shared<const tessel::PrintedFields>(tessel::ReadPrintedFields(folders)),
                tessel::HasStatementTemplate(folders)};
        });
        view.show();
        bool loaded = false;
        QObject::connect(view.model(), &tessel::app::ReturnsModel::loaded, [&loaded] { loaded = true; });
        const auto start = std::chrono::steady_clock::now();
        view.openFolder(QString::fromStdString(folder));
        const QString keys[] = {QStringLiteral("copy0"), QStringLiteral("copy"), QString()};
        int key = 0;
        while (!loaded || view.model()->rowCount() < count) {
            QElapsedTimer turn;
            turn.start();
            QApplication::processEvents(QEventLoop::AllEvents);
            longestTurn = std::max(longestTurn, turn.elapsed());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            // A key in the filter now and then, as a user types while waiting.
            if (key < 3 && view.model()->rowCount() > (key + 1) * count / 4) {
                QElapsedTimer answered;
                answered.start();
                view.filter()->setText(keys[key++]);
                view.table()->viewport()->repaint();
                slowestFilter = std::max(slowestFilter, answered.elapsed());
            }
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        viewSeconds = seconds;
    }
    state.counters["list_s"] = list;
    state.counters["view_vs_list"] = list > 0 ? viewSeconds / list : 0;
    state.counters["turn_ms"] = static_cast<double>(longestTurn);
    state.counters["filter_ms"] = static_cast<double>(slowestFilter);
}
BENCHMARK(BM_ReturnsViewOneSsn)->Arg(1000)->Arg(10000)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

}  // namespace

// Start-up: from starting the program's process to the first page on screen,
// offscreen on a 1600 x 1000 screen, with fresh settings and no client file.
// Each iteration starts this program again in its child role, which starts
// the window exactly as tessel19 does and says "shown" when the window first
// paints the page area (page 1 is built by then); the parent times the whole.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "app/Main.h"
#include "app/Program.h"

namespace {

constexpr char kChildRole[] = "--startup-child";

// Says "shown" at the first paint of the page area, then ends the program.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QApplication& app) : app_(app) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !done_) {
            done_ = true;
            std::fputs("shown\n", stdout);
            std::fflush(stdout);
            QTimer::singleShot(0, &app_, [this] { app_.exit(0); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QApplication& app_;
    bool done_ = false;
};

int runChild(int argc, char** argv) {
    QApplication app(argc, argv);
    tessel::app::SetUpApplication();
    const auto window = tessel::app::StartMainWindow({});
    FirstPaint probe(app);
    window->pageView().viewport()->installEventFilter(&probe);
    const int result = app.exec();
    // Leaves without the close question: nothing was changed.
    window->hide();
    return result;
}

QString self;

void BM_StartUpToFirstPage(benchmark::State& state) {
    QTemporaryDir home;
    QFile screens(home.filePath(QStringLiteral("screens.json")));
    if (!screens.open(QIODevice::WriteOnly)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    screens.write(
        R"({"screens":[{"name":"s","x":0,"y":0,"width":1600,"height":1000,"logicalDpi":96,"dpr":1}]})");
    screens.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"),
               QStringLiteral("offscreen:configfile=") + screens.fileName());
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    // The recovery copies too: the user's would be offered at the start.
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    for (auto _ : state) {
        QProcess child;
        child.setProcessEnvironment(env);
        QElapsedTimer timer;
        timer.start();
        child.start(self, {QString::fromLatin1(kChildRole)});
        bool shown = false;
        while (!shown && child.waitForReadyRead(30000))
            shown = child.readAllStandardOutput().contains("shown");
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
        if (!child.waitForFinished(30000)) child.kill();
        if (!shown) {
            state.SkipWithError("the program did not show its first page");
            return;
        }
    }
}
BENCHMARK(BM_StartUpToFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], kChildRole) == 0) return runChild(argc, argv);
    QCoreApplication app(argc, argv);
    self = QCoreApplication::applicationFilePath();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

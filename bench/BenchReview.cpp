// The return review over a return with every row of every copy filled: the
// window reviews after every settle, so it has to fit in the field-exit budget.
#include <benchmark/benchmark.h>

#include <string>

#include "FullReturn.h"
#include "answers/Answers.h"
#include "calc/Settle.h"
#include "errors/ErrorReport.h"
#include "print/FileNoCase.h"
#include "print/PrtSend.h"
#include "review/Review.h"

namespace {

using tessel::TAnswer;

const tessel::PrintedFields& printed() {
    static const tessel::PrintedFields fields = tessel::ReadPrintedFields(
        {tessel::FindFileNoCase(TESSEL_DATA_DIR, "RTF"), tessel::FindFileNoCase(TESSEL_DATA_DIR, "DAT")});
    return fields;
}

void settled(TAnswer& store) {
    const tessel::ScopedErrorReporter silent([](const tessel::ErrorReport&) {});
    tessel::bench::FillEverything(store);
    tessel::SettleReturn(store);
}

// With the print fitting of every printed text, as the window and check run it.
void BM_ReviewFullReturn(benchmark::State& state) {
    TAnswer store;
    settled(store);
    tessel::ReviewOptions options;
    options.printed = &printed();
    for (auto _ : state) benchmark::DoNotOptimize(tessel::ReviewReturn(store, options));
}
BENCHMARK(BM_ReviewFullReturn)->Unit(benchmark::kMicrosecond);

// Overridden computed lines (none, 1, 5 or 10): the review tells for each what
// the computation gives beneath it, which the settle before it computed. Ten
// overrides should cost no more than half as much again as none.
void BM_ReviewFullReturnWithOverrides(benchmark::State& state) {
    TAnswer store;
    tessel::bench::FillEverything(store);
    struct Line {
        int page, copy, line;
    };
    static constexpr Line kComputed[] = {{1, 0, 10}, {3, 0, 79}, {1, 0, 33}, {1, 0, 36}, {4, 0, 109},
                                         {4, 0, 113}, {5, 0, 50}, {6, 0, 0}, {6, 0, 1}, {8, 1, 0}};
    for (int i = 0; i < state.range(0); ++i) {
        const Line& l = kComputed[i];
        store.SetText(l.page, l.copy, l.line, "7");
        store.SetOvRide(l.page, l.copy, l.line, true);
    }
    {
        const tessel::ScopedErrorReporter silent([](const tessel::ErrorReport&) {});
        tessel::SettleReturn(store);
    }
    tessel::ReviewOptions options;
    options.printed = &printed();
    for (auto _ : state) benchmark::DoNotOptimize(tessel::ReviewReturn(store, options));
    state.SetLabel(std::to_string(store.UnderOverrides.size()) + " computed beneath overrides");
}
BENCHMARK(BM_ReviewFullReturnWithOverrides)->Arg(0)->Arg(1)->Arg(5)->Arg(10)->Unit(benchmark::kMicrosecond);

// An override flag on every eleventh line, entered lines included (as in a
// file another program wrote): only the computed ones have a value beneath.
void BM_ReviewFullReturnFlagsEverywhere(benchmark::State& state) {
    TAnswer store;
    tessel::bench::FillEverything(store);
    for (int p = 0; p < tessel::kPageCount; ++p)
        for (int c = 0; c <= tessel::PageLastCopy[p]; ++c)
            for (int k = 0; k <= tessel::PageLastLine[p]; k += 11) store.SetOvRide(p, c, k, true);
    {
        const tessel::ScopedErrorReporter silent([](const tessel::ErrorReport&) {});
        tessel::SettleReturn(store);
    }
    tessel::ReviewOptions options;
    options.printed = &printed();
    for (auto _ : state) benchmark::DoNotOptimize(tessel::ReviewReturn(store, options));
}
BENCHMARK(BM_ReviewFullReturnFlagsEverywhere)->Unit(benchmark::kMillisecond);

// Reading the printed fields from the templates: once per window or check run.
void BM_ReadPrintedFields(benchmark::State& state) {
    const tessel::PrintFolders folders{tessel::FindFileNoCase(TESSEL_DATA_DIR, "RTF"),
                                       tessel::FindFileNoCase(TESSEL_DATA_DIR, "DAT")};
    for (auto _ : state) benchmark::DoNotOptimize(tessel::ReadPrintedFields(folders));
}
BENCHMARK(BM_ReadPrintedFields)->Unit(benchmark::kMillisecond);

}  // namespace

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

// Overridden lines: for each, the review also settles a copy with that
// override cancelled, to tell what Cancel Override would give.
void BM_ReviewFullReturnWithOverride(benchmark::State& state) {
    TAnswer store;
    settled(store);
    const std::pair<int, int> lines[] = {{1, 33}, {3, 79}, {1, 10}, {3, 80}, {1, 34}};
    for (int i = 0; i < state.range(0); ++i) {
        const auto [page, line] = lines[i];
        store.SetText(page, 0, line, store.Text(page, 0, line) == "1,000" ? "2,000" : "1,000");
        store.SetOvRide(page, 0, line, true);
    }
    tessel::ReviewOptions options;
    options.printed = &printed();
    for (auto _ : state) benchmark::DoNotOptimize(tessel::ReviewReturn(store, options));
}
BENCHMARK(BM_ReviewFullReturnWithOverride)->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond);

// An override flag on every eleventh line, entered lines included (as in a
// file another program wrote): only the computed ones are settled again.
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

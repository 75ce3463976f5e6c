// The return review over a return with every row of every copy filled: the
// window reviews after every settle, so it has to fit in the field-exit budget.
#include <benchmark/benchmark.h>

#include "FullReturn.h"
#include "answers/Answers.h"
#include "errors/ErrorReport.h"
#include "print/FileNoCase.h"
#include "print/PrtSend.h"
#include "returns/Settle.h"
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

// One overridden line: the review also settles a copy without overrides to
// tell what each overridden line would read.
void BM_ReviewFullReturnWithOverride(benchmark::State& state) {
    TAnswer store;
    settled(store);
    store.SetText(1, 0, 33, "1,000,000");
    store.SetOvRide(1, 0, 33, true);
    tessel::ReviewOptions options;
    options.printed = &printed();
    for (auto _ : state) benchmark::DoNotOptimize(tessel::ReviewReturn(store, options));
}
BENCHMARK(BM_ReviewFullReturnWithOverride)->Unit(benchmark::kMicrosecond);

// Reading the printed fields from the templates: once per window or check run.
void BM_ReadPrintedFields(benchmark::State& state) {
    const tessel::PrintFolders folders{tessel::FindFileNoCase(TESSEL_DATA_DIR, "RTF"),
                                       tessel::FindFileNoCase(TESSEL_DATA_DIR, "DAT")};
    for (auto _ : state) benchmark::DoNotOptimize(tessel::ReadPrintedFields(folders));
}
BENCHMARK(BM_ReadPrintedFields)->Unit(benchmark::kMillisecond);

}  // namespace

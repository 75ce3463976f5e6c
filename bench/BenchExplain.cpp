// Explaining every computed line of a return with every row of every copy
// filled: the panel explains a field on every focus change and after every
// recalculation, and the whole return must stay well under 5 ms.
#include <benchmark/benchmark.h>

#include "FullReturn.h"
#include "answers/Answers.h"
#include "calc/Settle.h"
#include "errors/ErrorReport.h"
#include "explain/Explain.h"

namespace {

using tessel::TAnswer;

void settled(TAnswer& store) {
    const tessel::ScopedErrorReporter silent([](const tessel::ErrorReport&) {});
    tessel::bench::FillEverything(store);
    tessel::SettleReturn(store);
}

void BM_ExplainEveryComputedLine(benchmark::State& state) {
    TAnswer store;
    settled(store);
    for (auto _ : state) benchmark::DoNotOptimize(tessel::ExplainAll(store));
    state.counters["lines"] = static_cast<double>(tessel::ComputedLines().size());
}
BENCHMARK(BM_ExplainEveryComputedLine)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

// One line, as the panel explains the field the user moves to: a long total.
void BM_ExplainPartTotal(benchmark::State& state) {
    TAnswer store;
    settled(store);
    for (auto _ : state) benchmark::DoNotOptimize(tessel::ExplainLine(store, {2, 0, 74}));
}
BENCHMARK(BM_ExplainPartTotal)->Unit(benchmark::kMicrosecond);

}  // namespace

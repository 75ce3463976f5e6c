// One calculation pass over a return with every row of every copy filled:
// the work the program does after each field exit; and the spouse's return
// made from that return.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>

#include "FullReturn.h"
#include "answers/Answers.h"
#include "answers/Lines.h"
#include "calc/Calc.h"
#include "calc/Settle.h"
#include "returns/Spouse.h"

namespace {

using tessel::TAnswer;

void BM_CalculatePass(benchmark::State& state) {
    TAnswer store;
    tessel::bench::FillEverything(store);
    tessel::SettleReturn(store);
    for (auto _ : state) {
        store.Calculate();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CalculatePass)->Unit(benchmark::kMicrosecond);

void BM_CalculatePassFreshStore(benchmark::State& state) {
    TAnswer store;
    for (auto _ : state) {
        store.Calculate();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CalculatePassFreshStore)->Unit(benchmark::kMicrosecond);

// An edit of the fullest return settled, as the window's undo command makes
// it: with the argument 1 inside the store's journal, which the command keeps
// instead of images of the return (the journal's cost is what this adds).
void BM_SettleAnEdit(benchmark::State& state) {
    TAnswer store;
    tessel::bench::FillEverything(store);
    tessel::SettleReturn(store);
    const int line = tessel::lines::Page2Gifts(1, false).F(0);
    const bool journal = state.range(0) != 0;
    bool odd = false;
    size_t lines = 0;
    for (auto _ : state) {
        if (journal) store.StartJournal();
        store.SetText(2, 0, line, odd ? "1,000" : "2,000");
        tessel::SettleReturn(store);
        if (journal) lines = store.TakeJournal().lines.size();
        odd = !odd;
    }
    if (journal) state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_SettleAnEdit)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// File > Create Spouse's Return on the fullest return: both sides' gifts
// change places and the new return is settled.
void BM_MakeSpouseReturn(benchmark::State& state) {
    TAnswer store;
    tessel::bench::FillEverything(store);
    namespace P1 = tessel::lines::Page1;
    for (const auto& [at, text] : {std::pair{P1::Line12ConsentYes, "X"}, std::pair{P1::SpouseName, "Sam Doe"},
                                   std::pair{P1::SpouseSsn, "123-45-6789"}})
        store.SetText(at.page, 0, at.line, text);
    tessel::SettleReturn(store);
    for (auto _ : state) benchmark::DoNotOptimize(tessel::MakeSpouseReturn(store));
}
BENCHMARK(BM_MakeSpouseReturn)->Unit(benchmark::kMillisecond);

void BM_GetTax(benchmark::State& state) {
    double amount = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tessel::GetTax(amount));
        amount += 12345.5;
        if (amount > 2e7) amount = -1000;
    }
}
BENCHMARK(BM_GetTax);

}  // namespace

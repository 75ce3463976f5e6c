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

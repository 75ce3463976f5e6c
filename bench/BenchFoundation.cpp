// Store creation and client file reading/writing: every New and reopen builds
// the whole store, and every save/open moves the whole file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "answers/Answers.h"
#include "files/ClientFile.h"
#include "files/Recovery.h"

using namespace tessel;

namespace {

// A return with text in every row of every copy, so no line is empty.
std::unique_ptr<TAnswer> fullReturn() {
    auto store = std::make_unique<TAnswer>();
    for (int p = 0; p < kPageCount; ++p)
        for (int c = 0; c <= PageLastCopy[p]; ++c)
            for (int k = 0; k <= PageLastLine[p]; ++k) {
                store->SetText(p, c, k, k % 3 == 0 ? "Donee name " + std::to_string(k) : "12,345");
                store->SetOvRide(p, c, k, k % 11 == 0);
            }
    return store;
}

std::filesystem::path benchFile() {
    static const auto path = std::filesystem::temp_directory_path() / "tessel-bench-full.rf9";
    static bool written = [] {
        auto store = fullReturn();
        SaveClientFileAtomically(path, *store);
        return true;
    }();
    (void)written;
    return path;
}

void BM_CreateStore(benchmark::State& state) {
    for (auto _ : state) {
        TAnswer store;
        benchmark::DoNotOptimize(store.PAnsw);
    }
}
BENCHMARK(BM_CreateStore)->Unit(benchmark::kMillisecond);

void BM_ReadBytesOnly(benchmark::State& state) {
    const auto path = benchFile();
    for (auto _ : state) benchmark::DoNotOptimize(ReadFileBytes(path));
    state.SetLabel(std::to_string(std::filesystem::file_size(path)) + " bytes");
}
BENCHMARK(BM_ReadBytesOnly)->Unit(benchmark::kMillisecond);

// Reading a full return, every line of every copy filled: each page copy's
// texts go into its one buffer. It should stay well under a millisecond.
void BM_ReadClientFile(benchmark::State& state) {
    const auto path = benchFile();
    TAnswer store;
    for (auto _ : state) benchmark::DoNotOptimize(ReadClientFileAt(path, store, path.string()));
}
BENCHMARK(BM_ReadClientFile)->Unit(benchmark::kMillisecond);

// Opening a return as the programs do: a new store, then the file read into it.
void BM_OpenClientFileIntoNewStore(benchmark::State& state) {
    const auto path = benchFile();
    for (auto _ : state) {
        TAnswer store;
        benchmark::DoNotOptimize(ReadClientFileAt(path, store, path.string()));
    }
}
BENCHMARK(BM_OpenClientFileIntoNewStore)->Unit(benchmark::kMillisecond);

void BM_WriteClientFileBytes(benchmark::State& state) {
    auto store = fullReturn();
    for (auto _ : state) {
        std::string out;
        WriteClientFile(out, *store);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_WriteClientFileBytes)->Unit(benchmark::kMillisecond);

void BM_SaveClientFileAtomically(benchmark::State& state) {
    auto store = fullReturn();
    const auto path = std::filesystem::temp_directory_path() / "tessel-bench-save.rf9";
    for (auto _ : state) SaveClientFileAtomically(path, *store);
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveClientFileAtomically)->Unit(benchmark::kMillisecond);

// The recovery copy a window writes two seconds after a change, on its own
// thread: what the user may feel after leaving a field.
void BM_WriteRecoveryCopy(benchmark::State& state) {
    auto store = fullReturn();
    const auto folder = std::filesystem::temp_directory_path() / "tessel-bench-recovery";
    const auto source = std::filesystem::temp_directory_path() / "tessel-bench-source.rf9";
    const auto copy = RecoveryCopyPath(folder, source);
    for (auto _ : state) WriteRecoveryCopy(copy, source, *store);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WriteRecoveryCopy)->Unit(benchmark::kMillisecond);

}  // namespace

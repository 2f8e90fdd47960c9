// The saved store under a burst: 10,000 sets followed by one flush (one transaction), against a
// file; and the same sets alone, to show what the memory side costs. Reports time and heap
// allocations per burst.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/store/KeyValueStore.h"

namespace rb {
namespace {

constexpr int kSets = 10000;

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    keys.reserve(kSets);
    for (int i = 0; i < kSets; ++i) keys.push_back("IntDataValue UnlockedCardsAmountWeapon" + std::to_string(i));
    return keys;
}

// A fresh folder for one benchmark, removed afterwards.
struct BenchFolder {
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "roadblaze-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

void Burst(benchmark::State& state, KeyValueStore& store, bool flush) {
    const std::vector<std::string> keys = Keys();
    int32_t round = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        ++round;  // new values each burst: an unchanged value would not count as a change
        const uint64_t before = bench::AllocationCount();
        for (int i = 0; i < kSets; ++i) store.SetInt(keys[i], round + i);
        if (flush && !store.Flush()) state.SkipWithError("flush failed");
        allocations += bench::AllocationCount() - before;
    }
    state.SetItemsProcessed(state.iterations() * kSets);
    state.counters["allocs/burst"] = benchmark::Counter(static_cast<double>(allocations) / state.iterations());
}

void BM_TenThousandSetsThenOneFlush(benchmark::State& state) {
    BenchFolder folder;
    KeyValueStore store(folder.path / KeyValueStore::kFileName);
    if (!store.persistent()) state.SkipWithError("no store file");
    Burst(state, store, true);
}
BENCHMARK(BM_TenThousandSetsThenOneFlush)->Unit(benchmark::kMillisecond);

void BM_TenThousandSetsInMemory(benchmark::State& state) {
    KeyValueStore store;
    Burst(state, store, false);
}
BENCHMARK(BM_TenThousandSetsInMemory)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rb

BENCHMARK_MAIN();

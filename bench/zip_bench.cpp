// Loading the delivered ZIP database and looking ZIP codes up in it.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "model/zip/zip_table.h"

namespace {

const std::string kDataFolder = std::string(QUILLMARK_SOURCE_DIR) + "/data/";
// Shared by both benchmarks; each load fills it again.
qm::ZipTable g_table;

void BM_LoadDeliveredDatabase(benchmark::State& state) {
    for (auto _ : state) {
        if (!qm::LoadZipTable(kDataFolder, g_table)) state.SkipWithError("envelope.dat could not be read");
    }
    state.counters["entries"] = static_cast<double>(g_table.Size());
}
BENCHMARK(BM_LoadDeliveredDatabase)->Unit(benchmark::kMillisecond);

// 100,000 lookups of ZIP codes drawn from the database, one in ten unknown.
void BM_100kLookups(benchmark::State& state) {
    // Loaded here as well, so the lookups do not depend on the load benchmark having run first.
    if (!qm::LoadZipTable(kDataFolder, g_table)) state.SkipWithError("envelope.dat could not be read");
    std::vector<std::string> zips;
    // A fixed seed gives the same list of codes on every run.
    std::mt19937 rng(7);
    for (int i = 0; i < 100000; ++i) {
        const auto& bucket = g_table.Bucket(static_cast<int>(rng() % 10));
        // For every tenth code, rng() % 100000 + 100000 lies between 100000 and 199999, and
        // dropping the first digit leaves five digits with leading zeros kept, for example 100042
        // gives "00042".
        zips.push_back(i % 10 == 0 ? std::to_string(rng() % 100000 + 100000).substr(1)
                                   : bucket[rng() % bucket.size()].Zip);
    }
    size_t found = 0;
    for (auto _ : state) {
        for (const std::string& zip : zips) found += g_table.Find(zip) != nullptr;
    }
    // Keeps the lookups from being optimised away as unused.
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(zips.size()));
    // kIsRate divides the total lookups by the time, and kInvert turns that into seconds per
    // lookup. kIs1000 scales the printed value in steps of 1000, so it shows as nanoseconds.
    state.counters["ns_per_lookup"] =
        benchmark::Counter(static_cast<double>(state.iterations() * static_cast<int64_t>(zips.size())),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_100kLookups)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

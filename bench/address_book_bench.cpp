// Address book load, save and delete on books of 1,000 to 100,000 records,
// the peak memory of a save in the largest book, and the fast file sort
// against the quadratic adjacent-exchange sort it replaces.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <string>
#include <vector>

#include "model/addressbook/address_book.h"
#include "model/addressbook/book_format.h"
#include "model/addressbook/book_sort.h"
#include "book_generator.h"
#include "text/text.h"
#include "text/letters.h"

namespace {

using qm::AddresseeRecord;

// The book, records and lock that every benchmark below shares; UseBook repoints them, so each
// benchmark works on the book it named last.
qm::BookLocation g_book;
qm::RecordStore g_store;
std::optional<qm::BookLock> g_lock;

// Points g_book at the name plus ".adb" in the bench folder and takes a lock on it. The Outcome
// that Acquire fills is never read. The returned path is where the caller then writes the random
// book.
std::string UseBook(const std::string& name) {
    g_book = {qm::bench::BenchFolder(), name + ".adb"};
    // Destroys the previous benchmark's lock before the new one is acquired, so two BookLocks held
    // here are never alive at once.
    g_lock.reset();
    qm::Outcome held;
    g_lock = qm::BookLock::Acquire(g_book, held);
    return g_book.Path();
}

// Gives the process's highest resident size so far, not its current size; 81,920 KiB gives 80.0.
double PeakRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
}

// Runs first, in a fresh process, so the process's peak is this save's.
void BM_PeakMemoryOfSave100k(benchmark::State& state) {
    const std::string path = UseBook("Peak");
    // WriteRandomBook returns the bytes it wrote, turned into MB here: 7,340,032 bytes gives 7.0.
    const double fileMb = static_cast<double>(qm::bench::WriteRandomBook(path, 100000)) / (1024.0 * 1024.0);
    for (auto _ : state) {
        // The single round loads and then saves, so the peak covers the loaded store and the save
        // together.
        if (!qm::LoadAddressBook(g_book, &*g_lock, g_store)) state.SkipWithError("the book could not be read");
        if (!qm::WriteAddressBook(g_book, *g_lock, g_store,
                                  {"Nancy Newcomer", "12 New St", "", "Springfield", "IL", "62701"})) {
            state.SkipWithError("the book could not be written");
        }
    }
    state.counters["file_MB"] = fileMb;
    state.counters["peak_rss_MB"] = PeakRssMegabytes();
    // Reported beside peak_rss_MB only; nothing here fails the run when the peak goes over it. A 7
    // MB file gives a budget of 48.
    state.counters["budget_MB"] = 4 * fileMb + 20;
}
// One iteration, because the peak belongs to the whole process and a second round could only
// repeat it.
BENCHMARK(BM_PeakMemoryOfSave100k)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LoadSortedBook(benchmark::State& state) {
    const std::string path = UseBook("Load" + std::to_string(state.range(0)));
    qm::bench::WriteRandomBook(path, static_cast<size_t>(state.range(0)));
    if (!qm::LoadAddressBook(g_book, &*g_lock, g_store))
        state.SkipWithError("the book could not be read");  // now in the order the program keeps it
    // The timed loads read a file that the untimed load above has already put in order;
    // BM_LoadUnsortedBook measures the other case.
    for (auto _ : state) {
        if (!qm::LoadAddressBook(g_book, &*g_lock, g_store)) state.SkipWithError("the book could not be read");
    }
    // Rates count records: 50 rounds on 10,000 records report 500,000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadSortedBook)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LoadUnsortedBook(benchmark::State& state) {
    const std::string path = UseBook("Unsorted" + std::to_string(state.range(0)));
    for (auto _ : state) {
        // Each round writes a fresh random file while timing is paused. A load leaves the file
        // sorted, so without this every round after the first would time the sorted case.
        state.PauseTiming();
        qm::bench::WriteRandomBook(path, static_cast<size_t>(state.range(0)));
        state.ResumeTiming();
        if (!qm::LoadAddressBook(g_book, &*g_lock, g_store))
            state.SkipWithError("the book could not be read");  // sort, rewrite, read
    }
}
BENCHMARK(BM_LoadUnsortedBook)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SaveNewRecord(benchmark::State& state) {
    const std::string path = UseBook("Save" + std::to_string(state.range(0)));
    qm::bench::WriteRandomBook(path, static_cast<size_t>(state.range(0)));
    if (!qm::LoadAddressBook(g_book, &*g_lock, g_store)) state.SkipWithError("the book could not be read");
    for (auto _ : state) {
        if (!qm::WriteAddressBook(g_book, *g_lock, g_store,
                                  {"Nancy Newcomer", "12 New St", "", "Springfield", "IL", "62701"})) {
            state.SkipWithError("the book could not be written");
        }
    }
}
BENCHMARK(BM_SaveNewRecord)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RemoveRecord(benchmark::State& state) {
    const std::string path = UseBook("Remove" + std::to_string(state.range(0)));
    qm::bench::WriteRandomBook(path, static_cast<size_t>(state.range(0)));
    if (!qm::LoadAddressBook(g_book, &*g_lock, g_store)) state.SkipWithError("the book could not be read");
    for (auto _ : state) {
        // The middle index is taken from the current size each round: 1,000 entries gives 500.
        g_store.CurrentRecord = static_cast<int32_t>(g_store.entries.size() / 2);
        if (!qm::RemoveRecord(g_book, *g_lock, g_store)) state.SkipWithError("the record could not be removed");
    }
}
BENCHMARK(BM_RemoveRecord)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The adjacent-exchange sort the file sort replaces, keys recomputed at
// every comparison.
void QuadraticFileSort(std::vector<AddresseeRecord>& v) {
    // The key is the upper-cased, trimmed Name. It is rebuilt for both records at every comparison
    // rather than once per record.
    auto key = [](const AddresseeRecord& r) { return qm::UpperCase(qm::TrimSpaces(r.Get(AddresseeRecord::Name))); };
    // Passes repeat until one makes no exchange. With n records that can take up to about n passes
    // of n - 1 comparisons, so about 25 million comparisons for 5,000.
    for (bool exchanged = true; exchanged;) {
        exchanged = false;
        for (size_t i = 0; i + 1 < v.size(); ++i) {
            std::string a = key(v[i]), b = key(v[i + 1]);
            // Pairs with an empty key stay put, and so do pairs already in order. Only a strictly
            // greater key moves, so equal keys keep their order.
            if (a.empty() || b.empty() || a <= b) continue;
            // The record contents swap, but the RecordNumber fields stay with their positions. Say
            // position i held SMITH numbered 1 and position i + 1 held BROWN numbered 2.
            // Afterwards BROWN is numbered 1 and SMITH 2.
            std::string na(v[i].Get(AddresseeRecord::RecordNumber)), nb(v[i + 1].Get(AddresseeRecord::RecordNumber));
            std::swap(v[i], v[i + 1]);
            v[i].Set(AddresseeRecord::RecordNumber, na);
            v[i + 1].Set(AddresseeRecord::RecordNumber, nb);
            exchanged = true;
        }
    }
}

void BM_FileSortAgainstQuadratic5000(benchmark::State& state) {
    const std::string path = UseBook("Ratio");
    qm::bench::WriteRandomBook(path, 5000);
    std::string content;
    {
        FILE* f = std::fopen(path.c_str(), "rb");
        char buffer[65536];
        // Reads the whole file in 64 KiB chunks until fread returns 0.
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) content.append(buffer, n);
        std::fclose(f);
    }
    const std::vector<AddresseeRecord> book = qm::ParseBook(content);

    std::vector<AddresseeRecord> reference = book;
    auto start = std::chrono::steady_clock::now();
    // The slow sort runs once, outside the timed loop; its result is the reference that each fast
    // sort must match.
    QuadraticFileSort(reference);
    const double quadraticMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

    double fastMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Copied while timing is paused, so every round sorts the same unsorted book.
        std::vector<AddresseeRecord> records = book;
        state.ResumeTiming();
        // Also timed by hand, so fast_ms is the sort alone, on the same clock as quadratic_ms.
        auto t = std::chrono::steady_clock::now();
        qm::SortForFile(records);
        fastMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
        // The whole vectors are compared, record numbers included.
        if (records != reference) state.SkipWithError("fast sort differs from the quadratic sort");
    }
    fastMs /= static_cast<double>(state.iterations());
    state.counters["quadratic_ms"] = quadraticMs;
    state.counters["fast_ms"] = fastMs;
    // For example, 2,000 ms against 4 ms reports a speedup of 500.
    state.counters["speedup"] = quadraticMs / fastMs;
}
BENCHMARK(BM_FileSortAgainstQuadratic5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

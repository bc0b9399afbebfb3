// A book shared through a CardDAV server: the first sync of an address book
// of 10,000 cards (US and abroad) from Radicale on loopback, and a sync with
// nothing changed, which should take well under 100 ms.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "model/carddav/book_sync.h"
#include "support/radicale_server.h"
#include "support/temp_folder.h"

namespace {

const std::string kData = std::string(QUILLMARK_SOURCE_DIR) + "/data/";

// The server with the cards put straight into its storage, as its own files.
qm::test::RadicaleServer& ServerWithCards(int count) {
    // The server outlives a single benchmark and is rebuilt only when a different card count is
    // asked for, so both benchmarks, each at 10,000, share one server.
    static std::optional<qm::test::RadicaleServer> server;
    static int made = 0;
    if (made != count) {
        server.emplace();
        // The fresh server is stopped while its files are written and started again afterwards.
        server->Stop();
        for (int i = 0; i < count; ++i) {
            const std::string n = std::to_string(i);
            // Every fourth card (i % 4 == 0) is French, so 10,000 cards give 2,500 abroad and
            // 7,500 in the USA. The fields follow vCard ADR order: box and extended address empty,
            // then street, city, region, code and country.
            const std::string address = i % 4 == 0 ? ";;" + n + " Rue de Rivoli;Paris;;75001;France"
                                                   : ";;" + n + " Maple Avenue;Springfield;IL;62701;USA";
            // The file name and the UID share the index, so card42.vcf holds UID card42.
            qm::test::WriteBytes(
                server->OfficeFolder() + "card" + n + ".vcf",
                "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:card" + n + "\r\nFN:Pat Person" + n + "\r\nN:Person" + n +
                    ";Pat;;;\r\nTEL;TYPE=CELL:+1 555 0100\r\nADR;TYPE=HOME:" + address + "\r\nEND:VCARD\r\n");
        }
        server->Start();
        made = count;
    }
    return *server;
}

// Both load results are ignored, so a data file that fails to load does not stop the benchmark.
struct Tables {
    qm::CountryTable countries;
    qm::ZipTable zips;
    Tables() {
        (void)countries.Load(kData + "countries.dat");
        (void)qm::LoadZipTable(kData, zips);
    }
};

bool Sync(const qm::BookLocation& book, const Tables& tables, qm::SyncReport& report) {
    qm::Outcome held;
    // The lock is held for the whole sync and released when Sync returns. If it cannot be had,
    // false comes back and nothing is synced.
    std::optional<qm::BookLock> lock = qm::BookLock::Acquire(book, held);
    return lock && qm::SyncBook(book, *lock, {"alice", "secret"}, tables.zips, tables.countries, report);
}

void BM_FirstSync(benchmark::State& state) {
    qm::test::RadicaleServer& server = ServerWithCards(static_cast<int>(state.range(0)));
    static const Tables tables;
    qm::SyncReport report;
    for (auto _ : state) {
        // Each round gets a new folder and an unsynced book outside the timing, so the time
        // measured is one full first sync.
        state.PauseTiming();
        qm::test::TempFolder desk;
        const qm::BookLocation book{desk.path(), "Office.adb"};
        if (!qm::ConnectBook(book, server.Office(), "alice")) state.SkipWithError("connect failed");
        state.ResumeTiming();
        if (!Sync(book, tables, report)) state.SkipWithError("sync failed");
    }
    // Taken from the last round's report, so it is the number of records that sync added.
    state.counters["records"] = report.added;
}
BENCHMARK(BM_FirstSync)->Arg(10000)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_SyncWithNothingChanged(benchmark::State& state) {
    qm::test::RadicaleServer& server = ServerWithCards(static_cast<int>(state.range(0)));
    static const Tables tables;
    qm::test::TempFolder desk;
    const qm::BookLocation book{desk.path(), "Office.adb"};
    qm::SyncReport report;
    // The book is connected and synced once before the loop, so every timed sync finds the server
    // and the book already alike.
    if (!qm::ConnectBook(book, server.Office(), "alice") || !Sync(book, tables, report))
        state.SkipWithError("first sync failed");
    for (auto _ : state) {
        if (!Sync(book, tables, report)) state.SkipWithError("sync failed");
    }
    // The sum of every kind of change in the last sync; it is zero when nothing changed.
    state.counters["changes"] = report.added + report.changed + report.removed + report.sent;
}
BENCHMARK(BM_SyncWithNothingChanged)->Arg(10000)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

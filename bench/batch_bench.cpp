// quillmark-batch: print --pdf of books of 1,000 and 10,000 records, labels
// --pdf of 1,000 records, imports
// of 10,000 and 100,000 vCard contacts, of a long folded note and of a
// 200 MB phone export with photos. Each run is a process of its own, so its
// time is the command's whole run and its peak memory the command's own.
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "batch/batch.h"
#include "book_generator.h"
#include "printing/print_pack.h"

namespace {

struct ChildRun {
    double seconds = 0;
    double peakMegabytes = 0;
    int code = -1;
};

// Runs the command in a child process, with the offscreen Qt application
// quillmark-batch makes for printing.
ChildRun RunInChild(const std::vector<std::string>& arguments) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        char program[] = "quillmark-batch";
        qm::platform::OffscreenArguments qtArguments(program);
        QGuiApplication application(qtArguments.argc, qtArguments.argv);
        std::ostringstream out, err;
        qm::BatchStreams io{out, err, false};
        const int code = qm::RunBatch(arguments, io);
        if (code != 0) std::cerr << err.str();
        std::_Exit(code);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    ChildRun run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

void BM_PrintBookToPdf(benchmark::State& state) {
    const std::string folder = qm::bench::BenchFolder();
    const std::string book = folder + "Print" + std::to_string(state.range(0)) + ".adb";
    qm::bench::WriteRandomBook(book, static_cast<size_t>(state.range(0)));
    ChildRun run;
    for (auto _ : state) {
        run = RunInChild({"print", "--book", book, "--pdf", folder + "print.pdf"});
        if (run.code != 0) state.SkipWithError("print failed");
        state.SetIterationTime(run.seconds);
    }
    state.counters["peak_rss_MB"] = run.peakMegabytes;
    state.counters["envelopes"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_PrintBookToPdf)->Arg(1000)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same books as address labels on Avery 5160 (30 a sheet), beside the envelopes
// above, and a book of 100,000: its peak memory should stay near the 1,000's.
void BM_PrintBookAsLabelsToPdf(benchmark::State& state) {
    const std::string folder = qm::bench::BenchFolder();
    const std::string book = folder + "Labels" + std::to_string(state.range(0)) + ".adb";
    qm::bench::WriteRandomBook(book, static_cast<size_t>(state.range(0)));
    ChildRun run;
    for (auto _ : state) {
        run = RunInChild({"labels", "--sheet", "Avery 5160", "--book", book, "--pdf", folder + "labels.pdf"});
        if (run.code != 0) state.SkipWithError("labels failed");
        state.SetIterationTime(run.seconds);
    }
    state.counters["peak_rss_MB"] = run.peakMegabytes;
    state.counters["labels"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_PrintBookAsLabelsToPdf)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Times an import of the file into a new book each round.
void TimeImports(benchmark::State& state, const std::string& cards, const std::string& bookStem) {
    int round = 0;
    ChildRun run;
    for (auto _ : state) {
        run = RunInChild({"import", "--book", bookStem + std::to_string(round++) + ".adb", cards});
        if (run.code != 0) state.SkipWithError("import failed");
        state.SetIterationTime(run.seconds);
    }
    state.counters["peak_rss_MB"] = run.peakMegabytes;
}

void BM_ImportVCards(benchmark::State& state) {
    const std::string folder = qm::bench::BenchFolder();
    const std::string cards = folder + "contacts" + std::to_string(state.range(0)) + ".vcf";
    {
        std::ofstream out(cards, std::ios::binary);
        for (int i = 0; i < state.range(0); ++i) {
            out << "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Person" << i << ";Pat;;;\r\nFN:Pat Person" << i
                << "\r\nORG:Example Works\r\nitem1.ADR;type=HOME;type=pref:;Apt " << i % 40 << ";" << i
                << " Maple Avenue;Spring\r\n field;IL;627" << (10 + i % 90) << ";USA\r\nTEL;type=CELL:+1 555 01"
                << i % 100 << "\r\nEND:VCARD\r\n";
        }
    }
    TimeImports(state, cards, folder + "Import");
}
BENCHMARK(BM_ImportVCards)->Arg(10000)->Arg(100000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// One card with 40,000 quoted-printable lines, each ended by a soft line
// break "=" (1.6 MB), before whose end no ":" comes: joined in one pass.
void BM_ImportFoldedQuotedPrintable(benchmark::State& state) {
    const std::string folder = qm::bench::BenchFolder();
    const std::string cards = folder + "folded.vcf";
    {
        std::ofstream out(cards, std::ios::binary);
        out << "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Long;Note\r\nADR;HOME:;;1 Main St;Springfield;IL;62701;\r\n"
               "NOTE;ENCODING=QUOTED-PRINTABLE=\r\n";
        for (int i = 0; i < 40000; ++i) out << "=41=42=43 some words of a long note=\r\n";
        out << ":end\r\nEND:VCARD\r\n";
    }
    TimeImports(state, cards, folder + "Folded");
}
BENCHMARK(BM_ImportFoldedQuotedPrintable)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// A phone's export: 2,000 cards, each with a 100 KB photo folded as vCard
// 3.0 writes it, 200 MB in all. Read as it streams, the photos dropped.
void BM_ImportPhoneExportWithPhotos(benchmark::State& state) {
    const std::string folder = qm::bench::BenchFolder();
    const std::string cards = folder + "phone-with-photos.vcf";
    {
        std::ofstream out(cards, std::ios::binary);
        const std::string fold = std::string(74, 'A') + "\r\n ";
        std::string photo;
        while (photo.size() < 100'000) photo += fold;
        for (int i = 0; i < 2000; ++i) {
            out << "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Pat Person" << i << "\r\nPHOTO;ENCODING=b;TYPE=JPEG:" << photo
                << "AA\r\nADR;TYPE=HOME:;;" << i << " Maple Avenue;Springfield;IL;62701;USA\r\nEND:VCARD\r\n";
        }
    }
    TimeImports(state, cards, folder + "Phone");
    state.counters["file_MB"] =
        static_cast<double>(std::ifstream(cards, std::ios::ate | std::ios::binary).tellg()) / 1e6;
}
BENCHMARK(BM_ImportPhoneExportWithPhotos)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

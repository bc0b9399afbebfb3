// Start-up, from the settings to the main window shown and ready for input,
// with the delivered ZIP database and an address book of 10,000 or 100,000
// records (offscreen Qt). The window system itself is started once; its own
// start is reported as a counter.
#include <QApplication>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "book_generator.h"
#include "printing/print_pack.h"
#include "widgets/window.h"
#include "desktop/program/event_loop.h"
#include "desktop/program/program.h"

namespace {

double g_windowingStartMs = 0;
qm::Program g_program;

void Drain() {
    qm::platform::Event e;
    while (qm::platform::PollEvent(e)) qm::DispatchEvent(g_program, e);
}

void BM_StartupToWindowReady(benchmark::State& state) {
    const std::string profile = qm::bench::BenchFolder() + "startup" + std::to_string(state.range(0));
    std::filesystem::create_directories(profile + "/Quillmark");
    qm::bench::WriteRandomBook(profile + "/Quillmark/Addresses.adb", static_cast<size_t>(state.range(0)));
    ::setenv("ALLUSERSPROFILE", profile.c_str(), 1);
    std::filesystem::current_path(std::string(QUILLMARK_SOURCE_DIR) + "/data");
    // The first start creates the settings and sorts the book, as any first start does.
    qm::StartProgram(g_program, qm::FoldersFromEnvironment());
    Drain();
    qm::StopProgram(g_program);
    for (auto _ : state) {
        qm::StartProgram(g_program, qm::FoldersFromEnvironment());
        Drain();
        state.PauseTiming();
        qm::StopProgram(g_program);
        Drain();
        state.ResumeTiming();
    }
    state.counters["window_system_start_ms"] = g_windowingStartMs;
}
BENCHMARK(BM_StartupToWindowReady)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    auto start = std::chrono::steady_clock::now();
    QApplication application(argc, argv);
    qm::platform::WindowSystem windows;
    if (!windows.Started()) return 1;
    qm::platform::PrintSystem printing;
    g_windowingStartMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

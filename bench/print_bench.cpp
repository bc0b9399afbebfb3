// One envelope to the built-in PDF printer, from the print job's start to the
// closed file, the preview picture (offscreen Qt), and asking a spooler that
// never answers about a printer.
#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QImage>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "book_generator.h"
#include "model/settings/book_settings.h"
#include "printing/print_pack.h"
#include "printing/printers.h"
#include "model/envelope/envelope.h"
#include "desktop/printing/preview.h"
#include "desktop/printing/print_command.h"
#include "desktop/state/printer_state_line.h"
#include "printing/logo.h"
#include "printing/spooler.h"

namespace {

qm::EnvelopeTexts Fields() {
    qm::EnvelopeTexts t;
    t.SenderName = "Pat Sender";
    t.SenderStreet = "1 Main St";
    t.SenderCSZ = "Springfield, IL 62701";
    t.Name = "John Smith";
    t.Street = "Attn: Billing";
    t.Suite = "Suite 400";
    t.City = "Austin";
    t.State = "TX";
    t.Zip = "78701";
    return t;
}

qm::Program g_program;

void BM_PrintOneEnvelopeToPdf(benchmark::State& state) {
    const qm::EnvelopeTexts fields = Fields();
    for (auto _ : state) {
        const qm::Envelope envelope = qm::BuildEnvelope(fields, g_program.book, g_program.logo, qm::CountryTable{});
        if (!qm::PrintOneEnvelope(qm::platform::Printing(), qm::platform::kPdfPrinterName, envelope)) {
            state.SkipWithError("the envelope did not print");
        }
        state.PauseTiming();
        const std::string file = qm::platform::Printing().LastPdfFile();
        if (file.empty()) state.SkipWithError("no PDF written");
        std::filesystem::remove(file);  // so every job writes the same file name
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PrintOneEnvelopeToPdf)->Unit(benchmark::kMillisecond);

void BM_PreviewPicture(benchmark::State& state) {
    const qm::EnvelopeTexts fields = Fields();
    for (auto _ : state) {
        auto picture = qm::RenderPreviewPicture(g_program, fields, qm::platform::kPdfPrinterName);
        if (!picture) state.SkipWithError("no preview picture");
        benchmark::DoNotOptimize(picture);
    }
}
BENCHMARK(BM_PreviewPicture)->Unit(benchmark::kMillisecond);

// A print spooler that takes connections and never answers: a socket that
// listens but is never read. Clients reach it through CUPS_SERVER.
class SilentSpooler {
public:
    SilentSpooler() : path_(qm::bench::BenchFolder() + "/silent-spooler.sock") {
        std::filesystem::remove(path_);
        socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path_.c_str(), sizeof(address.sun_path) - 1);
        listening_ = socket_ >= 0 && ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                     ::listen(socket_, 64) == 0;
        ::setenv("CUPS_SERVER", path_.c_str(), 1);  // read by every thread that first asks the spooler after this
    }
    ~SilentSpooler() {
        ::unsetenv("CUPS_SERVER");
        if (socket_ >= 0) ::close(socket_);
        std::filesystem::remove(path_);
    }
    SilentSpooler(const SilentSpooler&) = delete;
    SilentSpooler& operator=(const SilentSpooler&) = delete;
    bool Listening() const { return listening_; }

private:
    std::string path_;
    int socket_ = -1;
    bool listening_ = false;
};

// What asking about a printer costs the event thread when the spooler never
// answers: the question goes to the watch's own thread.
void BM_AskPrinterStateOnTheEventThread(benchmark::State& state) {
    SilentSpooler spooler;
    if (!spooler.Listening()) state.SkipWithError("no socket");
    qm::PrinterStateWatch watch([](const std::string&, const std::string&) {});
    for (auto _ : state) watch.Ask("Office Laser");
    // The watch goes when its question has timed out.
}
BENCHMARK(BM_AskPrinterStateOnTheEventThread)->Unit(benchmark::kMicrosecond);

// How long the watch's own thread waits on a spooler that never answers
// before it gives up.
void BM_AskPrinterStateGivesUp(benchmark::State& state) {
    SilentSpooler spooler;
    if (!spooler.Listening()) state.SkipWithError("no socket");
    for (auto _ : state) {
        qm::platform::PrinterState answer;
        std::thread asking([&answer] { answer = qm::platform::AskPrinterState("Office Laser", 2000); });
        asking.join();
        if (answer.answered) state.SkipWithError("a silent spooler answered");
    }
}
BENCHMARK(BM_AskPrinterStateGivesUp)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The process's peak resident memory since the last reset, in MB (Linux:
// VmHWM, reset through /proc/self/clear_refs).
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }
double PeakMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}
double CurrentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

// A 6000 x 6000 logo (a PNG of a few hundred KB, and a 1-bit BMP of 4.5 MB)
// loaded as the logo box loads it: its time, and how far the process's
// memory rises above what it held before, at its peak.
void BM_LoadHugeLogo(benchmark::State& state, const char* kind) {
    const std::string file = qm::bench::BenchFolder() + "huge-logo." + kind;
    if (std::string(kind) == "png") {
        QImage image(6000, 6000, QImage::Format_RGB32);
        image.fill(0xFF336699);
        if (!image.save(QString::fromStdString(file))) state.SkipWithError("cannot write the PNG");
    } else {
        std::string bmp(62, '\0');
        const uint32_t stride = 752, data = stride * 6000, fields[] = {62 + data, 0, 62, 40, 6000, 6000};
        bmp[0] = 'B';
        bmp[1] = 'M';
        std::memcpy(&bmp[2], &fields[0], 4);
        std::memcpy(&bmp[10], &fields[2], 4);
        std::memcpy(&bmp[14], &fields[3], 4);
        std::memcpy(&bmp[18], &fields[4], 4);
        std::memcpy(&bmp[22], &fields[5], 4);
        bmp[26] = 1;  // planes
        bmp[28] = 1;  // bits per pixel
        const uint32_t white = 0x00FFFFFF;
        std::memcpy(&bmp[58], &white, 4);  // palette: black, white
        bmp.append(data, '\x55');
        std::ofstream(file, std::ios::binary) << bmp;
    }
    // The first load, measured before any other has left memory to reuse.
    const double before = CurrentMegabytes();
    ResetPeakMemory();
    (void)qm::LoadLogo(file, true);
    state.counters["peak_rise_MB"] = PeakMegabytes() - before;
    for (auto _ : state) {
        const qm::LogoState logo = qm::LoadLogo(file, true);
        if (!logo.present) state.SkipWithError("the logo did not load");
    }
}
BENCHMARK_CAPTURE(BM_LoadHugeLogo, png, "png")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_LoadHugeLogo, bmp, "bmp")->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::string home = qm::bench::BenchFolder();
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    qm::platform::OffscreenArguments arguments(argv[0]);
    QGuiApplication application(arguments.argc, arguments.argv);
    qm::platform::PrintSystem printing;  // no window system: printing stands alone
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// One envelope to the built-in PDF printer, from the print job's start to the
// closed file, the preview picture (offscreen Qt), and asking a spooler that
// never answers about a printer.
#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "book_generator.h"
#include "model/settings/book_settings.h"
#include "printing/print_pack.h"
#include "printing/printers.h"
#include "model/envelope/envelope.h"
#include "desktop/preview.h"
#include "desktop/print_command.h"
#include "desktop/printer_state_line.h"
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
        const qm::Envelope envelope = qm::BuildEnvelope(fields, g_program.book, g_program.logo);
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

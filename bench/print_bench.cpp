// One envelope to the built-in PDF printer, from the print job's start to the
// closed file, and the preview picture (offscreen Qt).
#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "book_generator.h"
#include "model/settings/book_settings.h"
#include "printing/print_pack.h"
#include "printing/printers.h"
#include "model/envelope/envelope.h"
#include "desktop/preview.h"
#include "desktop/print_command.h"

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

// The search window from F3 to the filled list shown (closed again by a
// Cancel click queued behind it), and Save and the print save step, on
// books of 10,000 and 100,000 records (offscreen Qt).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "desktop/books/search_window.h"
#include "book_generator.h"
#include "printing/print_pack.h"
#include "printing/test_seams.h"
#include "widgets/qt_access.h"
#include "widgets/window.h"
#include "desktop/state/controls.h"
#include "desktop/program/event_loop.h"
#include "desktop/main_window/main_window.h"
#include "desktop/program/program.h"

namespace {

// The program state that StartWithBook, Command and Drain share.
qm::Program g_program;

// Dispatches pending platform events until none are left, so nothing from start or stop spills
// into the next benchmark.
void Drain() {
    qm::platform::Event e;
    while (qm::platform::PollEvent(e)) qm::DispatchEvent(g_program, e);
}

// Writes a book of the given size into its own profile folder. ALLUSERSPROFILE is set before
// FoldersFromEnvironment is called, so the program's folders point at this profile.
void StartWithBook(const std::string& name, size_t records) {
    const std::string profile = qm::bench::BenchFolder() + name;
    std::filesystem::create_directories(profile + "/Quillmark");
    qm::bench::WriteRandomBook(profile + "/Quillmark/Addresses.adb", records);
    ::setenv("ALLUSERSPROFILE", profile.c_str(), 1);
    std::filesystem::current_path(std::string(QUILLMARK_SOURCE_DIR) + "/data");
    qm::StartProgram(g_program, qm::FoldersFromEnvironment());
    Drain();
}

// Sends a command number to the main window through the same DispatchEvent that takes the
// program's own events.
void Command(int number) {
    qm::DispatchEvent(g_program, {qm::platform::EventKind::Command, qm::MainWindow(g_program), number});
}

// Clicks Cancel as soon as the search window has its buttons (the window
// system may run this while the window is still being built).
void CancelWhenShown(int* listed) {
    // A zero-delay timer runs only once event processing resumes, so it is queued before F3 is
    // sent.
    QTimer::singleShot(0, [listed] {
        const int w = qm::platform::LastOpenedWindow();
        QWidget* cancel = qm::platform::ControlWidget(w, qm::SearchCancelButton);
        // The Cancel button is null until the window is built; in that case the function queues
        // itself again and retries.
        if (!cancel) return CancelWhenShown(listed);
        *listed = qm::platform::ListRowCount(w, qm::SearchList);
        // A real mouse click on Cancel closes the window the way a user would, which ends the
        // round.
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
}

void BM_SearchWindowOpen(benchmark::State& state) {
    StartWithBook("search" + std::to_string(state.range(0)), static_cast<size_t>(state.range(0)));
    int listed = 0;
    for (auto _ : state) {
        CancelWhenShown(&listed);
        Command(qm::KeyF3);
    }
    // Holds the rows listed in the last round.
    state.counters["rows"] = listed;
    qm::StopProgram(g_program);
    Drain();
}
BENCHMARK(BM_SearchWindowOpen)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Fills the name, street, city, state and zip fields of the main window.
void FillForm() {
    const int w = qm::MainWindow(g_program);
    qm::platform::SetControlText(w, qm::AddresseeNameField, "Nancy Newcomer");
    qm::platform::SetControlText(w, qm::AddresseeStreetField, "12 New St");
    qm::platform::SetControlText(w, qm::AddresseeCityField, "Springfield");
    qm::platform::SetControlText(w, qm::AddresseeStateField, "IL");
    qm::platform::SetControlText(w, qm::AddresseeZipField, "62701");
}

// A pack that prints nothing, so that the print command measures only its
// save step.
class NullPack final : public qm::platform::PrintPack {
public:
    // Every Outcome method returns Done, so the print command never meets a failure from the pack.
    qm::Outcome OpenPrinter(const std::string&, const std::string&) override { return qm::Outcome::Done(); }
    qm::Outcome OpenPdfFile(const std::string&, const std::string&) override { return qm::Outcome::Done(); }
    void PlaceNextEnvelope(const qm::EnvelopeSize&, const qm::PrinterFeed&, const qm::Paper&) override {}
    qm::PagePoint DrawingOrigin() const override { return {}; }
    // Reports an 8 by 10.5 inch printable area.
    qm::PagePoint PrintableSize() const override { return {qm::Length::Inches(8), qm::Length::Inches(10.5)}; }
    void SetUnit(int) override {}
    void SelectFont(const std::string&, int, int) override {}
    // Every measured text box is 100 by 100, placed at the requested position.
    qm::platform::BoxF MeasureTextBox(double x, double y, double, double, const std::string&) override {
        return {x, y, 100, 100};
    }
    void DrawTextBox(double, double, double, double, const std::string&) override {}
    void DrawPicture(const qm::Picture&, double, double, double, double) override {}
    void DrawLine(double, double, double, double) override {}
    qm::Outcome StartJob(const std::string&) override { return qm::Outcome::Done(); }
    qm::Outcome NewPage() override { return qm::Outcome::Done(); }
    qm::Outcome EndJob() override { return qm::Outcome::Done(); }
    int StartPreview(int, int) override { return 0; }
    void StopPreview() override {}
    // There is never a preview picture and never a PDF file name.
    std::optional<qm::Picture> PreviewPicture(int) override { return std::nullopt; }
    std::string LastPdfFile() const override { return {}; }
    void Cleanup() override {}
};

void BM_SaveRecord10k(benchmark::State& state) {
    StartWithBook("save", 10000);
    for (auto _ : state) {
        // The form is refilled while timing is paused, so only the command's own work is timed.
        state.PauseTiming();
        FillForm();
        state.ResumeTiming();
        Command(qm::KeyF4);  // rewrite, sort, reload, form emptied
    }
    qm::StopProgram(g_program);
    Drain();
}
BENCHMARK(BM_SaveRecord10k)->Unit(benchmark::kMillisecond);

void BM_PrintSaveStep10k(benchmark::State& state) {
    StartWithBook("printsave", 10000);
    NullPack pack;
    // Installs the do-nothing pack and keeps the pack it replaces.
    qm::platform::PrintPack* before = qm::platform::SetPrintPackForTesting(&pack);
    for (auto _ : state) {
        state.PauseTiming();
        FillForm();
        state.ResumeTiming();
        // F6 runs the print command, whose printing the null pack reduces to nothing.
        Command(qm::KeyF6);
    }
    // The previous pack is put back before the local pack is destroyed, so the global never points
    // at a dead object.
    qm::platform::SetPrintPackForTesting(before);
    qm::StopProgram(g_program);
    Drain();
}
BENCHMARK(BM_PrintSaveStep10k)->Unit(benchmark::kMillisecond);

}  // namespace

// Setting the offscreen platform with overwrite 0 keeps any value the caller has already set. It
// has to come before the QApplication is built.
int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    qm::platform::WindowSystem windows;
    // Without a started window system no benchmark runs and the process exits with 1.
    if (!windows.Started()) return 1;
    qm::platform::PrintSystem printing;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

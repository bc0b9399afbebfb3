// The print list with a 100,000-record book: opening the window, a
// keystroke in the find field (filtering and showing the rows, off the
// table's model), Check All, and 1,000 checked envelopes to the PDF printer
// in one job with the progress window.
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QTreeView>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "book_generator.h"
#include "desktop/state/controls.h"
#include "desktop/program/event_loop.h"
#include "desktop/main_window/main_window.h"
#include "desktop/printing/print_list_window.h"
#include "desktop/program/program.h"
#include "widgets/program_dialogs/progress_dialog.h"
#include "model/addressbook/address_book.h"
#include "model/addressbook/print_list.h"
#include "printing/print_many.h"
#include "printing/printers.h"
#include "printing/render_envelope.h"
#include "widgets/program_dialogs/print_list_model.h"
#include "widgets/qt_access.h"
#include "widgets/window.h"

namespace {

// The book size used when opening the window and when building the stand-alone table.
constexpr size_t kRecords = 100'000;

// The program state that StartWithBook, Drain and the command dispatch all share.
qm::Program g_program;

// Dispatches pending platform events until none are left. It runs after start and after stop, so
// no leftover event reaches the next benchmark.
void Drain() {
    qm::platform::Event e;
    while (qm::platform::PollEvent(e)) qm::DispatchEvent(g_program, e);
}

// Gives each benchmark its own profile folder, holding a fresh book at Quillmark/Addresses.adb.
// The environment variables are set before FoldersFromEnvironment is called, so the folders it
// returns point at this profile.
void StartWithBook(const std::string& name) {
    const std::string profile = qm::bench::BenchFolder() + name;
    std::filesystem::create_directories(profile + "/Quillmark");
    qm::bench::WriteRandomBook(profile + "/Quillmark/Addresses.adb", kRecords);
    ::setenv("ALLUSERSPROFILE", profile.c_str(), 1);
    ::setenv("HOME", profile.c_str(), 1);
    std::filesystem::current_path(std::string(QUILLMARK_SOURCE_DIR) + "/data");
    qm::StartProgram(g_program, qm::FoldersFromEnvironment());
    Drain();
}

// Closes the print list as soon as its table is there.
void CloseWhenShown(int* rows) {
    // A zero-delay timer runs only once event processing resumes. Queued before the command is
    // dispatched, it is already waiting when the list window starts processing events.
    QTimer::singleShot(0, [rows] {
        auto* list = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        auto* table = list ? list->findChild<QTreeView*>(QStringLiteral("PrintListTable")) : nullptr;
        // Until the modal dialog and its table named PrintListTable both exist, it queues itself
        // again and retries.
        if (!table) return CloseWhenShown(rows);
        *rows = table->model()->rowCount();
        // Rejecting the dialog closes it, which ends this round's command.
        list->reject();
    });
}

// From the menu command to the window with its 100,000 rows shown (the book
// is read again from disk, as the command does).
void BM_PrintListOpen(benchmark::State& state) {
    StartWithBook("open");
    int rows = 0;
    for (auto _ : state) {
        CloseWhenShown(&rows);
        qm::DispatchEvent(g_program, {qm::platform::EventKind::Command, qm::MainWindow(g_program), qm::MenuPrintList});
    }
    // Holds the row count seen in the last round.
    state.counters["rows"] = rows;
    qm::StopProgram(g_program);
    Drain();
}
BENCHMARK(BM_PrintListOpen)->Unit(benchmark::kMillisecond);

// The table of the window, on its own, with the book's rows.
struct ListTable {
    // Declared first, so it is destroyed after rows and view, which are built from it.
    std::vector<qm::AddresseeRecord> records;
    std::unique_ptr<qm::PrintListRows> rows;
    std::unique_ptr<qm::platform::PrintListView> view;
    qm::platform::PrintListModel* model = nullptr;
    ListTable() {
        const std::string path = qm::bench::BenchFolder() + "table.adb";
        qm::bench::WriteRandomBook(path, kRecords);
        (void)qm::ReadAddressBook(path, records);
        rows = std::make_unique<qm::PrintListRows>(records);
        view = std::make_unique<qm::platform::PrintListView>();
        model = new qm::platform::PrintListModel(records, view.get());
        // With uniform row heights Qt can size 100,000 rows without measuring each one.
        view->setUniformRowHeights(true);
        view->setModel(model);
        view->resize(740, 360);
        view->show();
        // The first showing happens during setup, before any timing starts.
        qm::platform::KeepWindowsDrawn();
    }
};

// One keystroke: the rows for the find text, shown and drawn.
void BM_PrintListFindKeystroke(benchmark::State& state) {
    ListTable table;
    // The find text grows one letter at a time to "smith" and shrinks back to empty: ten steps
    // that repeat, so round eleven uses "s" again.
    const char* finds[] = {"s", "sm", "smi", "smit", "smith", "smit", "smi", "sm", "s", ""};
    size_t i = 0;
    size_t shown = 0;
    for (auto _ : state) {
        const std::vector<int> rows = table.rows->Shown(finds[i++ % std::size(finds)], false);
        shown = rows.size();
        table.model->Show(rows);
        qm::platform::KeepWindowsDrawn();
    }
    // Holds the row count of the last round's find.
    state.counters["last rows"] = static_cast<double>(shown);
}
BENCHMARK(BM_PrintListFindKeystroke)->Unit(benchmark::kMillisecond);

void BM_PrintListCheckAll(benchmark::State& state) {
    ListTable table;
    bool checked = true;
    for (auto _ : state) {
        // Alternating between checking and unchecking makes every round change every row.
        table.model->SetAllChecked(checked);
        qm::platform::KeepWindowsDrawn();
        checked = !checked;
    }
}
BENCHMARK(BM_PrintListCheckAll)->Unit(benchmark::kMillisecond);

// Reads the kB value after VmHWM: in /proc/self/status and returns 0 if that line is missing. atol
// skips the spaces and stops at " kB".
long PeakKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return 0;
}

// From the click to the closed PDF: N envelopes as one job, the progress
// window moving throughout.
void BM_PrintListToPdf(benchmark::State& state) {
    std::vector<qm::AddresseeRecord> records;
    const std::string path = qm::bench::BenchFolder() + "print.adb";
    qm::bench::WriteRandomBook(path, static_cast<size_t>(state.range(0)));
    (void)qm::ReadAddressBook(path, records);
    qm::BookSettings book;
    book.SenderName = "Pat Sender";
    book.SenderStreet = "1 Main St";
    book.SenderCSZ = "Springfield, IL 62701";
    // The peak is never reset, so the rise counts only how far printing pushed past every earlier
    // peak in the process: 300 MB before and 340 MB after gives 40.
    const long before = PeakKb();
    size_t pages = 0;
    for (auto _ : state) {
        qm::platform::PrintPack& pack = qm::platform::Printing();
        const std::string pdf = qm::bench::BenchFolder() + "list.pdf";
        if (!qm::OpenEnvelopePdfFile(pack, pdf, "#10", {})) state.SkipWithError("the PDF cannot be opened");
        // The progress window's total is the number of records to print.
        qm::platform::ProgressDialog progress(0, "Printing", static_cast<int>(records.size()));
        qm::EnvelopesPrinted printed;
        if (!qm::PrintEnvelopesAsOneJob(
                pack, "Quillmark - Bench", records, 1, book, {}, qm::CountryTable{},
                [&progress](size_t n) { return progress.Advance(static_cast<int>(n), std::to_string(n)); }, printed)) {
            state.SkipWithError("the job failed");
        }
        pages = printed.pages;
    }
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["peak rise MB"] = static_cast<double>(PeakKb() - before) / 1024;
}
// Three rounds each for 1,000 and 4,000 envelopes.
BENCHMARK(BM_PrintListToPdf)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(3);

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

/*
 * One worker thread waits on a condition variable for the single pending printer name in Shared,
 * asks the spooler with the lock released, records the answer in the known map and posts the line
 * to the event thread. Ask replaces that pending name, Known reads the map under the same mutex,
 * and the destructor sets stop and joins the thread. RefreshPrinterState makes the watch on first
 * need and fills the empty and PDF cases itself.
 */
#include "desktop/state/printer_state_line.h"

#include <condition_variable>
#include <mutex>
#include <optional>

#include "desktop/state/controls.h"
#include "desktop/state/program_state.h"
#include "printing/printers.h"
#include "printing/spooler.h"
#include "widgets/window.h"

namespace qm {

struct PrinterStateWatch::Shared {
    std::mutex mutex;
    std::condition_variable asked;
    std::optional<std::string> next;                      // the printer to ask about next
    std::map<std::string, platform::PrinterState> known;  // the last answer about each printer
    bool stop = false;
    Show show;
};

PrinterStateWatch::PrinterStateWatch(Show show) : shared_(std::make_shared<Shared>()) {
    shared_->show = std::move(show);
    // The thread keeps its own strong reference to Shared until it returns, while posted callbacks
    // get only a weak one, so a callback that runs after the watch is gone finds nothing to show.
    worker_ = std::thread([shared = shared_] {
        std::weak_ptr<Shared> owner = shared;
        for (;;) {
            std::string printer;
            {
                std::unique_lock lock(shared->mutex);
                // stop is checked first, so a question still pending at shutdown is dropped.
                shared->asked.wait(lock, [&] { return shared->stop || shared->next; });
                if (shared->stop) return;
                printer = std::move(*shared->next);
                shared->next.reset();
            }
            // Asked outside the lock, so Ask and Known do not wait through the time-out.
            platform::PrinterState state = platform::AskPrinterState(printer, platform::kPrinterStateTimeoutMs);
            std::string line = platform::PrinterStateText(state);
            {
                std::lock_guard lock(shared->mutex);
                shared->known[printer] = std::move(state);
            }
            platform::RunOnEventThread([owner, printer = std::move(printer), line = std::move(line)] {
                // The watch may have gone meanwhile; it goes on the event thread, so not during this.
                if (const std::shared_ptr<Shared> alive = owner.lock(); alive && !alive->stop) {
                    alive->show(printer, line);
                }
            });
        }
    });
}

PrinterStateWatch::~PrinterStateWatch() {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stop = true;
    }
    shared_->asked.notify_one();
    worker_.join();
}

void PrinterStateWatch::Ask(const std::string& printer) {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->next = printer;
    }
    shared_->asked.notify_one();
}

std::optional<platform::PrinterState> PrinterStateWatch::Known(const std::string& printer) const {
    std::lock_guard lock(shared_->mutex);
    const auto found = shared_->known.find(printer);
    if (found == shared_->known.end()) return std::nullopt;
    return found->second;
}

std::optional<platform::PrinterState> KnownPrinterState(const Program& program, const std::string& printer) {
    return program.printerStates ? program.printerStates->Known(printer) : std::nullopt;
}

std::string PdfPrinterLine() { return "Saves PDF files in " + platform::PdfFolder(); }

void RefreshPrinterState(Program& program) {
    const int window = program.ui.window;
    if (!window) return;
    const std::string printer = platform::ControlText(window, PrinterList);
    if (printer.empty()) {
        platform::SetControlText(window, PrinterStateLine, "");
        return;
    }
    if (printer == platform::kPdfPrinterName) {
        platform::SetControlText(window, PrinterStateLine, PdfPrinterLine());
        return;
    }
    if (!program.printerStates) {
        program.printerStates =
            std::make_unique<PrinterStateWatch>([&program](const std::string& asked, const std::string& line) {
                const int w = program.ui.window;
                // An answer arriving after the user picked another printer is dropped, so the line
                // only ever describes the printer the list shows.
                if (w && platform::ControlText(w, PrinterList) == asked) {
                    platform::SetControlText(w, PrinterStateLine, line);
                }
            });
    }
    program.printerStates->Ask(printer);
}

}  // namespace qm

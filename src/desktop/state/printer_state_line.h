// The line under the printer list: what the spooler says of the printer the
// list shows ("Ready", "Paused", "Not accepting jobs", ...), or the folder the
// PDF printer writes to. The spooler is asked on a thread of its own, so a
// printer or spooler that is slow to answer never holds the window.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "printing/spooler.h"

namespace qm {

struct Program;

// Asks the spooler about printers one at a time on its own thread and hands
// each answer to `show` on the event thread. Questions asked while one runs
// are folded into the last.
class PrinterStateWatch {
public:
    using Show = std::function<void(const std::string& printer, const std::string& line)>;
    explicit PrinterStateWatch(Show show);
    // Waits for the question in flight, which gives up after its time-out.
    ~PrinterStateWatch();
    PrinterStateWatch(const PrinterStateWatch&) = delete;
    PrinterStateWatch& operator=(const PrinterStateWatch&) = delete;

    // Returns at once; the answer comes later.
    void Ask(const std::string& printer);
    // The spooler's last answer about the printer, none before its first:
    // what the print command goes by instead of asking again.
    std::optional<platform::PrinterState> Known(const std::string& printer) const;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    std::thread worker_;
};

// The line for the PDF printer.
std::string PdfPrinterLine();

// Asks about the printer the main window's list shows; the line changes when
// the answer comes, if that printer is still the one shown.
void RefreshPrinterState(Program& program);

// The spooler's last answer about the printer, as the watch holds it; none
// when it has not answered yet.
std::optional<platform::PrinterState> KnownPrinterState(const Program& program, const std::string& printer);

}  // namespace qm

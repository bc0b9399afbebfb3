// The print command: one single-page job per copy on a landscape #10
// envelope, each titled "Quillmark - " and the upper-cased name.
#pragma once

#include <cstdint>
#include <string>

#include "desktop/state/program_state.h"
#include "model/envelope/envelope.h"
#include "model/settings/printer_feed.h"
#include "os/outcome.h"
#include "printing/print_pack.h"

namespace qm {

// What the print command needs of the main window.
class PrintWindow {
public:
    virtual ~PrintWindow() = default;
    virtual EnvelopeTexts Fields() const = 0;
    virtual std::string PrinterShown() const = 0;  // empty when there is no list or no selection
    virtual std::string CopiesText() const = 0;
    virtual void ClearHint() = 0;
    virtual void SaveSettings() = 0;   // the book settings, from the window
    virtual void AfterLastCopy() = 0;  // the print save step
    // The jobs went to the PDF printer; the last one wrote this file.
    virtual void ShowSavedTo(const std::string& pdfFile) = 0;
    // A hint that stays while the emptied form takes the focus.
    virtual void ShowLastingHint(const std::string& text) = 0;
    // Asks again what the printer is doing, for the line under the list.
    virtual void RefreshPrinterState() = 0;
};

// Above this many copies the command asks first ("Print N copies of this
// envelope?", Yes/No).
inline constexpr int32_t kCopiesAskedAbove = 100;

// The box for a print with no printer shown in the list.
void ReportNoPrinterSelected();
// A print of many envelopes: "3 of 10 envelopes printed" as it goes, and
// "Printing was cancelled: 3 of 10 envelopes were printed." when stopped.
std::string EnvelopesPrintedText(int64_t printed, int64_t total);
std::string PrintCancelledText(int64_t printed, int64_t total);

// Prints the envelope as one job on the printer. Fails, with the printer's
// name as the path, when the printer cannot be opened or the job cannot start
// or finish.
Outcome PrintOneEnvelope(platform::PrintPack& pack, const std::string& printer, const Envelope& envelope,
                         const PrinterFeed& feed = {});

// The whole command: the settings saved, the copies printed, then the print
// save step; with no printer chosen, the "Error! No Printer Selected" box.
// A copy that cannot be printed (the spooler refuses the job, the printer is
// gone) ends the command with an "Error" box naming the printer and giving
// the reason; the form is kept and nothing is filed. A paused printer takes
// the jobs into its queue: the addressee is filed and the hint says they wait.
void PrintCommand(Program& program, PrintWindow& window);

}  // namespace qm

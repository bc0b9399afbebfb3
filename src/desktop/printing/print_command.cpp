/*
 * Prints the envelope shown in the print window, one job per copy, and holds messages that the
 * print commands share. PrintCommand saves the window's settings, checks the copy count and the
 * printer, then loops over PrintOneEnvelope, which opens the printer, starts a job, draws and ends
 * the job. For more than one copy, a progress window can stop the loop between envelopes. The run
 * ends with a cancel message, the saved PDF path or a hint that the queue is paused.
 */
#include "desktop/printing/print_command.h"

#include <optional>

#include "widgets/program_dialogs/progress_dialog.h"
#include "desktop/state/printer_state_line.h"
#include "printing/render_envelope.h"
#include "printing/spooler.h"
#include "text/text.h"
#include "widgets/dialogs.h"

namespace qm {

namespace {

void ReportPrintFailure(const Outcome& outcome) {
    platform::SystemDialogs().ShowMessage("Error", "Could not print on " + outcome.path + ": " + outcome.reason,
                                          platform::MessageButtons::Ok);
}

}  // namespace

void ReportNoPrinterSelected() {
    platform::SystemDialogs().ShowMessage("Error! No Printer Selected",
                                          "No printer selected, please use the drop down to select a printer",
                                          platform::MessageButtons::Ok);
}

// Example: 3 and 10 give "3 of 10 envelopes printed".
std::string EnvelopesPrintedText(int64_t printed, int64_t total) {
    return NumberToText(printed) + " of " + NumberToText(total) + " envelopes printed";
}

std::string PrintCancelledText(int64_t printed, int64_t total) {
    return "Printing was cancelled: " + NumberToText(printed) + " of " + NumberToText(total) +
           " envelopes were printed.";
}

// Returns the first failing step's Outcome; the printer is opened again for each envelope, at that
// envelope's size name.
Outcome PrintOneEnvelope(platform::PrintPack& pack, const std::string& printer, const Envelope& envelope,
                         const PrinterFeed& feed) {
    if (Outcome opened = OpenEnvelopePrinter(pack, printer, envelope.sizeName, feed); !opened) return opened;
    pack.SetUnit(0);
    if (Outcome started = pack.StartJob(envelope.title); !started) return started;
    DrawEnvelope(pack, envelope);
    return pack.EndJob();
}

void PrintCommand(Program& program, PrintWindow& window) {
    window.ClearHint();
    window.RefreshPrinterState();
    const std::string printer = window.PrinterShown();
    // Font defaults and settings are saved before the copy count or the printer is checked, so
    // they are kept even when nothing prints.
    ApplyFontDefaults(program.book, SizeUse::Drawing);
    window.SaveSettings();
    const int32_t copies = TextToInt32(window.CopiesText());
    // A count below one stops without a message.
    if (copies < 1) return;
    if (printer.empty()) {
        ReportNoPrinterSelected();
        return;
    }
    // A count typed by mistake (999999999) must not run for hours unasked.
    if (copies > kCopiesAskedAbove &&
        platform::SystemDialogs().ShowMessage("Print", "Print " + NumberToText(copies) + " copies of this envelope?",
                                              platform::MessageButtons::YesNo) != platform::MessageAnswer::Yes) {
        return;
    }
    platform::PrintPack& pack = platform::Printing();
    std::string pdfFile;
    // More than one envelope: a window shows how far the print has come and
    // can stop it after the envelope being printed.
    std::optional<platform::ProgressDialog> progress;
    if (copies > 1) progress.emplace(program.ui.window, "Printing", copies);
    // The feed is read once and used for every copy.
    const PrinterFeed feed = ReadPrinterFeed(program.app.DataFolder, printer);
    int32_t printed = 0;
    while (printed < copies) {
        // The envelope is built again from the window's fields for each copy.
        const Envelope envelope = BuildEnvelope(window.Fields(), program.book, program.logo, program.countries);
        if (Outcome done = PrintOneEnvelope(pack, printer, envelope, feed); !done) {
            // The progress window closes before the error appears; a failure skips AfterLastCopy
            // and the final state refresh.
            progress.reset();
            ReportPrintFailure(done);
            return;
        }
        // Only the last copy's PDF path is kept.
        pdfFile = pack.LastPdfFile();
        ++printed;
        // When Advance returns false, the loop ends with printed below copies, and the cancel
        // message after the loop reports both counts.
        if (progress && !progress->Advance(printed, EnvelopesPrintedText(printed, copies))) {
            break;
        }
    }
    progress.reset();
    if (printed < copies) {
        platform::SystemDialogs().ShowMessage("Print", PrintCancelledText(printed, copies),
                                              platform::MessageButtons::Ok);
    }
    window.AfterLastCopy();
    if (!pdfFile.empty()) {
        window.ShowSavedTo(pdfFile);
    } else if (const std::optional<platform::PrinterState> state = KnownPrinterState(program, printer);
               state && platform::HoldsJobs(*state)) {
        // The plural follows the copies asked for, not the count printed.
        window.ShowLastingHint(printer + " is paused: the envelope" + (copies > 1 ? "s wait" : " waits") +
                               " in its queue");
    }
    window.RefreshPrinterState();
}

}  // namespace qm

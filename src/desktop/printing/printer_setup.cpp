#include "desktop/printing/printer_setup.h"

#include "desktop/printing/print_command.h"
#include "printing/printer_sizes.h"
#include "printing/render_envelope.h"
#include "printing/test_envelope.h"
#include "printing/tray_picture.h"
#include "model/envelope/feed_placement.h"
#include "widgets/program_dialogs/printer_setup_dialog.h"
#include "widgets/window.h"

namespace qm {

namespace {

std::string Kept(const Program& program, const std::string& printer, const PrinterFeed& feed) {
    const Outcome saved = SavePrinterFeed(program.app.DataFolder, printer, feed);
    return saved ? std::string() : "Could not save " + saved.path + ": " + saved.reason;
}

// Prints the test envelope through the settings shown, keeping nothing (Cancel
// afterwards leaves the printer as it was); what happened, in words.
std::string PrintTest(const Program& program, const std::string& printer, const PrinterFeed& feed) {
    BookSettings book = program.book;  // a copy: a test changes no setting
    const Envelope envelope = BuildEnvelope(TextsFromRecord({}, book), book, {}, program.countries);
    platform::PrintPack& pack = platform::Printing();
    Outcome printed = OpenEnvelopePrinter(pack, printer, envelope.sizeName, feed);
    if (printed) {
        pack.SetUnit(0);
        printed = pack.StartJob("Quillmark - test envelope");
    }
    if (printed) {
        DrawTestEnvelope(pack, envelope);
        printed = pack.EndJob();
    }
    if (!printed) return "Could not print on " + printed.path + ": " + printed.reason;
    if (!pack.LastPdfFile().empty()) return "Saved to " + platform::DisplayPath(pack.LastPdfFile());
    return "The test envelope was sent to " + printer;
}

// The sizes in words, and the papers the tray can hold: the printer's
// default first, then each size it lists.
platform::PrinterPapers PapersOf(const PrinterMedia& media) {
    platform::PrinterPapers papers{MediaText(media), {}};
    papers.trayPapers.emplace_back("", "The printer's default (" + TrayPaper(media, {}).name + ")");
    for (const Paper& paper : media.sizes) papers.trayPapers.emplace_back(paper.media, paper.name);
    return papers;
}

}  // namespace

void OpenPrinterSetup(Program& program, const std::string& printer) {
    if (printer.empty()) {
        ReportNoPrinterSelected();
        return;
    }
    const EnvelopeSize& size = EnvelopeSizeNamed(program.book.EnvelopeSize);
    const PrinterMedia media = platform::MediaOfPrinter(printer);
    const platform::PrinterSetupActions actions{
        [&](const PrinterFeed& feed, int width, int height) {
            return TrayPicture(feed, size, TrayPaper(media, feed), width, height);
        },
        [&](const PrinterFeed& feed) {
            const std::string refused = FeedRefusal(size, feed, TrayPaper(media, feed));
            return refused.empty() ? SizeRefusal(printer, media, size, feed) : refused;
        },
        [&](const PrinterFeed& feed) { return Kept(program, printer, feed); },
        [&](const PrinterFeed& feed) { return PrintTest(program, printer, feed); }};
    PrinterFeed feed = ReadPrinterFeed(program.app.DataFolder, printer);
    platform::PrinterPapers papers = PapersOf(media);
    // A tray paper named otherwise (a PWG name) shows as the printer's own;
    // one that names none of its papers is said, and the default shown.
    papers.note = UnknownTrayPaper(printer, media, feed);
    if (!feed.trayPaper.empty()) feed.trayPaper = papers.note.empty() ? TrayPaper(media, feed).media : std::string();
    platform::RunPrinterSetupDialog(program.ui.window, printer, feed, papers, actions);
}

}  // namespace qm

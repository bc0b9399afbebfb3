// quillmark-batch labels: the listed records, or the return address, on sheets of labels.
#include "batch/command.h"

#include <QFile>

#include "model/settings/printer_feed.h"
#include "model/settings/startup.h"
#include "os/paths.h"
#include "printing/print_pack.h"
#include "printing/printers.h"
#include "printing/render_labels.h"

namespace qm::batch {

namespace {

// The sheets --sheet takes, by name, with what they hold.
std::string SheetsHelp() {
    // The catalogue is read each time this help is built; when it cannot be read, the help still
    // prints and names the path and the reason.
    std::string text = "\nSheets:\n";
    Outcome read;
    const LabelCatalogue sheets = DeliveredLabelSheets(read);
    if (!read) return text + "  (none: " + read.path + " cannot be read: " + std::string(read.reason) + ")\n";
    for (const LabelSheet& sheet : sheets.All()) {
        text += "  " + std::string(sheet.Summary()) +
                (sheet.sameAs.empty() ? "" : "; as " + std::string(sheet.sameAs)) + "\n";
    }
    return text;
}

// Opens the PDF file or printer the labels go to; `destination` names it,
// `printer` is the printer whose feed settings apply.
Outcome OpenLabelOutput(const QCommandLineParser& parser, const Book& book, platform::PrintPack& pack,
                        const LabelSheet& sheet, std::string& destination, std::string& printer) {
    // --pdf is looked at first; `printer` is set to the PDF printer's name so that the feed
    // settings of that printer apply to the file.
    if (parser.isSet(kPdfOption)) {
        const std::string file = QFile::encodeName(parser.value(kPdfOption)).toStdString();
        destination = "the file " + file;
        printer = platform::kPdfPrinterName;
        return OpenSheetPdfFile(pack, file, sheet);
    }
    // Without --pdf: --printer, else the book's default printer, else the PDF printer when both
    // are empty. The default is not checked against the installed printers here.
    printer = parser.isSet(kPrinterOption) ? parser.value(kPrinterOption).toStdString() : book.settings.DefaultPrinter;
    if (printer.empty()) printer = platform::kPdfPrinterName;
    destination = "the printer " + std::string(printer);
    return OpenSheetPrinter(pack, printer, sheet);
}

int Labels(const QCommandLineParser& parser, BatchStreams& io) {
    // With "--pdf -" the PDF itself goes to the standard output, so every report line goes to the
    // error stream to keep the PDF whole.
    const bool pdfToStdout = parser.isSet(kPdfOption) && parser.value(kPdfOption) == QStringLiteral("-");
    std::ostream& report = pdfToStdout ? io.err : io.out;
    // The option checks come before any file is read, so a usage error never depends on the book
    // or the sheets.
    if (parser.isSet(kPdfOption) && parser.isSet(kPrinterOption))
        return Usage(io, "labels takes --pdf or --printer, not both");
    if (!parser.isSet(kSheetOption)) return Usage(io, "labels needs --sheet NAME (labels --help lists the sheets)");
    Outcome sheetsRead;
    const LabelCatalogue sheets = DeliveredLabelSheets(sheetsRead);
    if (!sheetsRead)
        return Fail(io, "the label sheets " + sheetsRead.path + " cannot be read: " + std::string(sheetsRead.reason));
    const LabelSheet* sheet = sheets.Find(parser.value(kSheetOption).toStdString());
    if (!sheet)
        return Usage(io, "no sheet '" + parser.value(kSheetOption).toStdString() + "' (labels --help lists them)");
    bool startValid = true;
    // --start is 1 when not given; toInt clears startValid on text that is not a number. It must
    // lie from 1 to the sheet's count: on a 30-label sheet, --start 31 or --start 0 is refused.
    const int start = parser.isSet(kStartOption) ? parser.value(kStartOption).toInt(&startValid) : 1;
    if (!startValid || start < 1 || start > sheet->Count())
        return Usage(io, "--start takes a label from 1 to " + std::to_string(sheet->Count()) + " of " + sheet->name);

    Book book = ResolveBook(parser);
    if (!NamesABook(book, io)) return kBatchFailed;
    // For a file, OutputFile only has to succeed; its name is read again from --pdf when the
    // output is opened.
    if (parser.isSet(kPdfOption) && !OutputFile(parser, kPdfOption, book, io)) return kBatchFailed;
    std::vector<LabelContent> labels;
    if (parser.isSet(kReturnAddressOption)) {
        WarnOfMissingReturnAddress(book, io);
        // Return-address labels fill only the rest of the first sheet: a 30-label sheet with
        // --start 5 gives 30 - 5 + 1 = 26 labels.
        const int rest = sheet->Count() - start + 1;  // the rest of the sheet
        labels.assign(static_cast<size_t>(rest), ReturnAddressLabel(book.settings, BookLogo(book.settings)));
    } else {
        std::vector<AddresseeRecord> records;
        if (!SelectRecords(parser, book, records, io)) return kBatchFailed;
        // One label for each record SelectRecords kept, in its order.
        labels = AddresseeLabels(records, book.settings, DeliveredCountries(io));
    }

    // The print system object lives until Labels returns, around every use of the pack below.
    platform::PrintSystem system;
    platform::PrintPack& pack = platform::Printing();
    std::string destination, printer;
    // The output is opened before the empty check, so an unknown printer or an unwritable file is
    // reported even when there is nothing to print.
    if (Outcome opened = OpenLabelOutput(parser, book, pack, *sheet, destination, printer); !opened)
        return Fail(io, "cannot print on " + destination + ": " + std::string(opened.reason));
    // With no label, the command still succeeds; the line says "matches" under --match and "in the
    // book" otherwise.
    if (labels.empty()) {
        report << "0 labels: no listed record" << (parser.isSet(kMatchOption) ? " matches" : " in the book") << "\n";
        return kBatchDone;
    }
    // The feed settings are those of the printer OpenLabelOutput chose, the PDF printer's for a
    // file.
    const PrinterFeed feed = ReadPrinterFeed(DataFolderFromEnvironment(platform::ProcessEnvironment()), printer);
    // A sheet reaching outside the printable area only warns; the labels still print.
    if (const std::string outside = OutsidePrintableNote(pack, *sheet, feed); !outside.empty())
        io.err << "quillmark-batch: warning: " << outside << "\n";
    // The fit is worked out once, used for printing, and read again afterwards for the notes on
    // labels made smaller or shortened.
    const LabelFit fit = FitLabels(pack, *sheet, labels, feed);
    if (const Outcome done =
            PrintLabelSheets(pack, "Quillmark - " + book.name + " labels", *sheet, labels, fit, start, feed);
        !done) {
        return Fail(io, "cannot print on " + destination + ": " + std::string(done.reason));
    }
    // When the pack wrote a PDF file, as the PDF printer does, the line names that file instead of
    // the printer.
    if (!pack.LastPdfFile().empty()) destination = "the file " + pack.LastPdfFile();
    report << LabelsPrintedText(*sheet, labels.size(), start) << " printed to " << destination << "\n";
    // The fit notes come after the printed line, each as a warning on the error stream.
    for (const std::string& note : LabelFitNotes(fit, *sheet)) io.err << "quillmark-batch: warning: " << note << "\n";
    return kBatchDone;
}

}  // namespace

const BatchCommand& LabelsCommand() {
    // Built once, on the first call, and returned by reference; SheetsHelp adds the list of sheets
    // to the help, and Labels handles the command.
    static const BatchCommand command{
        "labels",
        "print address labels, or return-address labels, on sheets",
        "Usage: quillmark-batch labels --sheet NAME [--book PATH] [--start N]\n"
        "                              [--return-address] [--match PREFIX] [--zip-order]\n"
        "                              [--pdf FILE | --printer NAME]\n"
        "Prints one label for each listed record (the addressee block as its envelope\n"
        "prints it) on sheets of NAME (\"Avery 5160\"), as one job of whole sheets;\n"
        "--return-address fills the sheet with the book's return address and logo\n"
        "instead. --start N begins at label N of the first sheet (counted across the\n"
        "top row, then down), to finish a sheet used before. Every label takes the\n"
        "book's label font at one size; a line too wide is wrapped, a text still too\n"
        "long is made smaller a point at a time, and at 6 points its widest line is\n"
        "shortened; the labels made smaller or shortened are named. The printer's\n"
        "shift (printers.inf) applies.\n",
        SheetsHelp,
        {&kSheetOption, &kStartOption, &kReturnAddressOption, &kMatchOption, &kZipOrderOption, &kPdfOption,
         &kPrinterOption},
        false,
        Labels};
    return command;
}

}  // namespace qm::batch

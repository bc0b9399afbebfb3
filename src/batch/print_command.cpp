// quillmark-batch print: one envelope for every listed record, into one PDF or one job.
#include "batch/command.h"

#include <QFile>

#include <algorithm>

#include "model/envelope/envelope_size.h"
#include "model/settings/printer_feed.h"
#include "model/settings/startup.h"
#include "os/paths.h"
#include "printing/print_many.h"
#include "printing/print_pack.h"
#include "printing/printer_sizes.h"
#include "printing/printers.h"
#include "printing/render_envelope.h"
#include "printing/spooler.h"
#include "text/text.h"

namespace qm::batch {

namespace {

// The envelope sizes --size takes, by name and dimensions, in UTF-8.
std::string SizesHelp() {
    // One line for each size EnvelopeSizes gives, as EnvelopeSizeLabel shows it with its name and
    // dimensions.
    std::string text = "\nSizes:\n";
    for (const EnvelopeSize& size : EnvelopeSizes()) text += "  " + std::string(EnvelopeSizeLabel(size)) + "\n";
    return text;
}

// --copies and --size as given, or the usage error to say.
struct PrintOptions {
    int copies = 1;
    std::string sizeName;  // empty: the book's
    // Empty when the options can be used; otherwise the first problem found, and the other fields
    // are not to be relied on.
    std::string error;
};

PrintOptions ReadPrintOptions(const QCommandLineParser& parser) {
    PrintOptions options;
    // The conflict is returned at once, before --copies and --size are read.
    if (parser.isSet(kPdfOption) && parser.isSet(kPrinterOption)) {
        options.error = "print takes --pdf or --printer, not both";
        return options;
    }
    bool copiesValid = true;
    // --copies is 1 when not given; toInt clears copiesValid on text that is not a whole number,
    // such as "2.5" or "many".
    options.copies = parser.isSet(kCopiesOption) ? parser.value(kCopiesOption).toInt(&copiesValid) : 1;
    if (!copiesValid || options.copies < 1) {
        options.error = "--copies takes a whole number of at least 1";
    } else if (options.copies > kCopiesWithoutYes && !parser.isSet(kYesOption)) {
        options.error = "--copies " + std::to_string(options.copies) + " is more than " +
                        std::to_string(kCopiesWithoutYes) + " envelopes a record; add --yes to print them";
    } else if (parser.isSet(kSizeOption)) {
        options.sizeName = parser.value(kSizeOption).toStdString();
        // A name is accepted only when EnvelopeSizeNamed gives back a size of exactly that name;
        // any other result counts as an unknown size.
        if (EnvelopeSizeNamed(options.sizeName).name != options.sizeName) {
            std::string names;
            // The error lists every known name, joined by ", ".
            for (const EnvelopeSize& size : EnvelopeSizes())
                names += (names.empty() ? "" : ", ") + std::string(size.name);
            options.error = "--size takes one of " + names;
        }
    }
    return options;
}

// Opens the named PDF file or the printer (--printer, else the book's
// default when it is installed, else the PDF printer) for envelopes of the
// size; `destination` names it, `printer` is the printer (empty for a file).
Outcome OpenEnvelopeOutput(const QCommandLineParser& parser, const Book& book, platform::PrintPack& pack,
                           const std::string& sizeName, std::string& destination, std::string& printer) {
    // The data folder is read once and serves the feed settings of both branches.
    const std::string dataFolder = DataFolderFromEnvironment(platform::ProcessEnvironment());
    if (parser.isSet(kPdfOption)) {
        // QFile::encodeName gives the file name in the local file-system encoding.
        const std::string file = QFile::encodeName(parser.value(kPdfOption)).toStdString();
        destination = "the file " + file;
        // A named PDF file is made as the PDF printer makes its files, fed alike.
        return OpenEnvelopePdfFile(pack, file, sizeName, ReadPrinterFeed(dataFolder, platform::kPdfPrinterName));
    }
    // A printer named with --printer is used as given and is not checked against the installed
    // ones, so an unknown name fails when the printer is opened.
    printer = parser.isSet(kPrinterOption) ? parser.value(kPrinterOption).toStdString() : book.settings.DefaultPrinter;
    if (!parser.isSet(kPrinterOption)) {
        std::vector<std::string> installed;
        platform::ListPrinters(installed);
        // Without --printer, the book's default is used only when it is one of the installed
        // printers; an empty or vanished default falls back to the PDF printer.
        if (printer.empty() || std::find(installed.begin(), installed.end(), printer) == installed.end()) {
            printer = platform::kPdfPrinterName;
        }
    }
    destination = "the printer " + std::string(printer);
    return OpenEnvelopePrinter(pack, printer, sizeName, ReadPrinterFeed(dataFolder, printer));
}

// The order of steps is options, book, records, output, then printing, so a usage error never
// reads the book and nothing is printed before every check has passed.
int Print(const QCommandLineParser& parser, BatchStreams& io) {
    // With the PDF on the standard output ("--pdf -"), what is said goes to the error stream.
    const bool pdfToStdout = parser.isSet(kPdfOption) && parser.value(kPdfOption) == QStringLiteral("-");
    std::ostream& report = pdfToStdout ? io.err : io.out;
    // The options are checked before the book is resolved, so a bad --copies or --size fails
    // without touching any file.
    const PrintOptions options = ReadPrintOptions(parser);
    if (!options.error.empty()) return Usage(io, options.error);

    Book book = ResolveBook(parser);
    if (!NamesABook(book, io)) return kBatchFailed;
    // For --pdf, OutputFile only has to succeed; its name is read again from --pdf when the output
    // is opened.
    if (parser.isSet(kPdfOption) && !OutputFile(parser, kPdfOption, book, io)) return kBatchFailed;
    std::vector<AddresseeRecord> records;
    if (!SelectRecords(parser, book, records, io)) return kBatchFailed;
    // A missing return address only warns; the envelopes still print.
    WarnOfMissingReturnAddress(book, io);

    // The settings are a copy, so --size changes the envelope for this run only and the book's own
    // settings stay as they were.
    BookSettings settings = book.settings;
    if (!options.sizeName.empty()) settings.EnvelopeSize = options.sizeName;
    platform::PrintSystem system;
    platform::PrintPack& pack = platform::Printing();
    std::string destination, printer;
    // The output is opened before the empty check, so an unknown printer or an unwritable file is
    // reported even when no record is listed.
    if (Outcome opened = OpenEnvelopeOutput(parser, book, pack, settings.EnvelopeSize, destination, printer); !opened)
        return Fail(io, "cannot print on " + destination + ": " + std::string(opened.reason));
    // `printer` stays empty for a named PDF file, so the tray check applies to printers only, the
    // PDF printer included.
    if (!printer.empty()) {
        const PrinterFeed feed = ReadPrinterFeed(DataFolderFromEnvironment(platform::ProcessEnvironment()), printer);
        if (const std::string unknown = UnknownTrayPaper(printer, platform::MediaOfPrinter(printer), feed);
            !unknown.empty())
            io.err << "quillmark-batch: warning: " << std::string(unknown) << "\n";
    }
    // With no record, the command still succeeds; the line says "matches" under --match and "in
    // the book" otherwise.
    if (records.empty()) {
        report << "0 envelopes: no listed record" << (parser.isSet(kMatchOption) ? " matches" : " in the book") << "\n";
        return kBatchDone;
    }

    // Progress counts every envelope: 12 records with --copies 3 make 3 × 12 = 36 steps.
    Progress progress(io, records.size() * static_cast<size_t>(options.copies));
    EnvelopesPrinted printed;
    if (const Outcome done = PrintEnvelopesAsOneJob(
            pack, "Quillmark - " + book.name, records, options.copies, settings, BookLogo(book.settings),
            DeliveredCountries(io),
            [&progress](size_t pages) {
                // Each call adds the pages just made to the progress.
                progress.Step(pages);
                // It returns true every time.
                return true;
            },
            printed);
        !done) {
        return Fail(io, "cannot print on " + destination + ": " + std::string(done.reason));
    }
    // After the job is sent, a real printer other than the PDF printer is asked for its state,
    // waiting at most kPrinterStateTimeoutMs; a paused printer only warns, and the command still
    // succeeds.
    if (!pack.LastPdfFile().empty()) {
        destination = "the file " + pack.LastPdfFile();
    } else if (!printer.empty() && printer != platform::kPdfPrinterName &&
               platform::HoldsJobs(platform::AskPrinterState(printer, platform::kPrinterStateTimeoutMs))) {
        io.err << "quillmark-batch: warning: " << std::string(printer)
               << " is paused: the envelopes wait in its queue\n";
    }
    // The count is the pages the job reports, not records times copies.
    report << printed.pages << (printed.pages == 1 ? " envelope" : " envelopes") << " printed to " << destination
           << "\n";
    return kBatchDone;
}

}  // namespace

const BatchCommand& PrintCommand() {
    // Built once, on the first call, and returned by reference; SizesHelp adds the list of sizes
    // to the help, and Print handles the command.
    static const BatchCommand command{
        "print",
        "print one envelope for every listed record of the book",
        "Usage: quillmark-batch print [--book PATH] [--match PREFIX] [--zip-order]\n"
        "                             [--pdf FILE | --printer NAME] [--copies N [--yes]]\n"
        "                             [--size NAME]\n"
        "Prints one envelope for each listed record, in the book's order or, with\n"
        "--zip-order, by ZIP code and name; --match keeps the names that begin with\n"
        "PREFIX. --pdf writes all envelopes into one PDF file (\"-\": the standard\n"
        "output; a device or FIFO is written into, never replaced); --printer sends one\n"
        "job to that printer; with neither the book's default printer is used (or\n"
        "a PDF in ~/Documents/Quillmark Envelopes/). More than 1000 copies a record\n"
        "need --yes. --size prints on that envelope (\"#10\", \"A7\", \"DL\", ...) instead\n"
        "of the book's. Each printer's feed settings (printers.inf) apply. The book\n"
        "is only read.\n",
        SizesHelp,
        {&kMatchOption, &kZipOrderOption, &kPdfOption, &kPrinterOption, &kCopiesOption, &kYesOption, &kSizeOption},
        false,
        Print};
    return command;
}

}  // namespace qm::batch

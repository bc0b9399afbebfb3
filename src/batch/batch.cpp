#include "batch/batch.h"

#include <QCommandLineParser>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ostream>

#include "model/addressbook/address_book.h"
#include "model/addressbook/print_list.h"
#include "model/contacts/contact_file.h"
#include "model/contacts/contacts.h"
#include "model/contacts/export.h"
#include "model/contacts/import.h"
#include "model/contacts/import_files.h"
#include "model/envelope/envelope.h"
#include "model/envelope/envelope_size.h"
#include "model/labels/label_sheets.h"
#include "model/settings/book_settings.h"
#include "model/settings/printer_feed.h"
#include "model/settings/startup.h"
#include "model/zip/zip_table.h"
#include "os/files.h"
#include "os/paths.h"
#include "printing/logo.h"
#include "printing/print_many.h"
#include "printing/print_pack.h"
#include "printing/printer_sizes.h"
#include "printing/printers.h"
#include "printing/render_envelope.h"
#include "printing/render_labels.h"
#include "printing/spooler.h"
#include "text/program_version.h"
#include "text/text.h"

namespace qm {

// An argument as the program's single-byte text.
std::string FromUtf8Argument(const QString& argument);

namespace {

// Program text (the book's code page) as the terminal takes it: UTF-8.
std::string Utf8(std::string_view bookText) { return Cp1252ToUtf8(bookText); }

// Where the program's delivered files are found.
AppState DeliveredFiles() {
    const ProgramFolders folders = FoldersFromEnvironment();
    AppState where;
    where.StartFolder = folders.startFolder;
    where.InstalledFolder = folders.installedFolder;
    return where;
}

// The placeholder picture delivered with the program, where it is found.
std::string DeliveredPlaceholder() { return PlaceholderPath(DeliveredFolder(DeliveredFiles(), "NoImage.bmp")); }

// The delivered country data. Without it (missing, cut or of another
// version, said once) a record abroad prints its country's code.
CountryTable DeliveredCountries(BatchStreams& io) {
    CountryTable countries;
    if (const Outcome read = countries.Load(DeliveredFolder(DeliveredFiles(), kCountryFile) + kCountryFile);
        !read && !io.countriesSaid) {
        io.countriesSaid = true;
        io.err << "quillmark-batch: the country data " << read.path << " cannot be read: " << Utf8(read.reason)
               << "; addresses abroad have no country's format and name\n";
    }
    return countries;
}

// The delivered label sheets; none, and the reason, when the file cannot be read.
LabelCatalogue DeliveredLabelSheets(Outcome& read) {
    LabelCatalogue sheets;
    read = sheets.Load(DeliveredFolder(DeliveredFiles(), kLabelSheetFile) + kLabelSheetFile);
    return sheets;
}

// The book's logo when it prints one.
LogoState BookLogo(const BookSettings& settings) {
    LogoState logo;
    const std::string& logoFile = settings.LogoFilename;
    if (!logoFile.empty() && !IsPlaceholderPath(logoFile, DeliveredPlaceholder())) logo = LoadLogo(logoFile, true);
    return logo;
}

// ---- options, each defined once ----

// More copies a record than this need --yes: a mistyped count never runs unasked.
constexpr int kCopiesWithoutYes = 1000;

const QCommandLineOption kHelpOption({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("help"));
const QCommandLineOption kVersionOption(QStringLiteral("version"), QStringLiteral("version"));
const QCommandLineOption kBookOption(QStringLiteral("book"), QStringLiteral("book"), QStringLiteral("PATH"));
const QCommandLineOption kMatchOption(QStringLiteral("match"), QStringLiteral("match"), QStringLiteral("PREFIX"));
const QCommandLineOption kZipOrderOption(QStringLiteral("zip-order"), QStringLiteral("zip order"));
const QCommandLineOption kPdfOption(QStringLiteral("pdf"), QStringLiteral("pdf"), QStringLiteral("FILE"));
const QCommandLineOption kPrinterOption(QStringLiteral("printer"), QStringLiteral("printer"), QStringLiteral("NAME"));
const QCommandLineOption kYesOption(QStringLiteral("yes"), QStringLiteral("yes"));
const QCommandLineOption kCopiesOption(QStringLiteral("copies"), QStringLiteral("copies"), QStringLiteral("N"));
const QCommandLineOption kSizeOption(QStringLiteral("size"), QStringLiteral("size"), QStringLiteral("NAME"));
const QCommandLineOption kSheetOption(QStringLiteral("sheet"), QStringLiteral("sheet"), QStringLiteral("NAME"));
const QCommandLineOption kStartOption(QStringLiteral("start"), QStringLiteral("start"), QStringLiteral("N"));
const QCommandLineOption kReturnAddressOption(QStringLiteral("return-address"), QStringLiteral("return address"));
const QCommandLineOption kDryRunOption(QStringLiteral("dry-run"), QStringLiteral("dry run"));
const QCommandLineOption kCsvOption(QStringLiteral("csv"), QStringLiteral("csv"), QStringLiteral("FILE"));
const QCommandLineOption kVCardOption(QStringLiteral("vcard"), QStringLiteral("vcard"), QStringLiteral("FILE"));

// ---- the book ----

struct Book {
    BookLocation location;
    std::string name;  // the base name
    BookSettings settings;
    Outcome settingsRead;  // whether the book's settings file could be read
    bool named = false;    // given with --book
    bool isBook = true;    // an .adb file, or one not made yet
};

// How a command finds its book: one that may be made (import, which makes the
// program's files as the desktop program's first start does), or one that is
// only read.
enum class BookUse { Read, Write };

Book ResolveBook(const QCommandLineParser& parser, BookUse use = BookUse::Read) {
    Book book;
    book.named = parser.isSet(kBookOption);
    if (book.named) {
        const std::string path = QFile::encodeName(parser.value(kBookOption)).toStdString();
        const size_t slash = path.rfind(platform::kPathSeparator);
        book.location.folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
        book.location.file = slash == std::string::npos ? path : path.substr(slash + 1);
    } else if (use == BookUse::Write) {
        AppState app;
        PrepareProgramFiles(FoldersFromEnvironment(), app, book.settings);
        book.location = {app.BookFolder, app.BookFile};
    } else {
        const std::string data = DataFolderFromEnvironment(platform::ProcessEnvironment());
        RecordedBook recorded{"Addresses", data};
        (void)ReadRecordedBook(data, recorded);  // without qm.inf, the first start's book
        book.location = {recorded.folder, recorded.name + ".adb"};
    }
    book.name = book.location.file.substr(0, book.location.file.find(".adb"));
    book.isBook = book.location.file.find(".adb") != std::string::npos || !platform::FileSize(book.location.Path());
    std::string recordedFolder;
    book.settingsRead = ReadBookSettings(book.location.folder + book.name + ".inf", book.settings, recordedFolder);
    return book;
}

int Fail(BatchStreams& io, const std::string& message) {
    io.err << "quillmark-batch: " << message << "\n";
    return kBatchFailed;
}

int Usage(BatchStreams& io, const std::string& message) {
    io.err << "quillmark-batch: " << message << "\nTry 'quillmark-batch COMMAND --help'.\n";
    return kBatchUsage;
}

// The files Quillmark keeps for the book, which no output may replace.
KeptFiles KeptFilesOf(const Book& book) {
    return {book.location, book.location.folder + book.name + ".inf",
            DataFolderFromEnvironment(platform::ProcessEnvironment())};
}

// A book named with --book must be an address book: an .adb file, or a file
// not made yet (settings, PDFs and contact files are refused).
bool NamesABook(const Book& book, BatchStreams& io) {
    if (book.isBook) return true;
    Fail(io, "--book must name an address book (an .adb file): " + book.location.Path());
    return false;
}

// The file an output option names, the one way every command that writes a
// file reaches it: "-" (the standard output) as it is, and none, said, when
// the path is one of the book's or the program's own files, or a folder.
std::optional<std::string> OutputFile(const QCommandLineParser& parser, const QCommandLineOption& option,
                                      const Book& book, BatchStreams& io) {
    const std::string file = QFile::encodeName(parser.value(option)).toStdString();
    if (file == "-") return file;
    if (const std::string kept = OutputRefusal(file, KeptFilesOf(book)); !kept.empty()) {
        Fail(io, "will not write over " + file + ": it is " + kept);
        return std::nullopt;
    }
    return file;
}

// Reads every record of a book that must exist. The account's own book (no
// --book given) that is not there yet is "no address book yet"; a book named
// on the command line that cannot be read gets the system's reason.
bool ReadExistingBook(const Book& book, std::vector<AddresseeRecord>& records, BatchStreams& io) {
    if (!book.named && !platform::FileSize(book.location.Path())) {
        Fail(io, "no address book yet: " + book.location.Path() + " does not exist");
        return false;
    }
    if (const Outcome read = ReadAddressBook(book.location.Path(), records); !read) {
        Fail(io, "the address book " + read.path + " cannot be read: " + Utf8(read.reason));
        return false;
    }
    return true;
}

// The listed records print and list take, in their order.
bool SelectRecords(const QCommandLineParser& parser, const Book& book, std::vector<AddresseeRecord>& records,
                   BatchStreams& io) {
    if (!ReadExistingBook(book, records, io)) return false;
    const std::string prefix = FromUtf8Argument(parser.value(kMatchOption));
    std::erase_if(records, [&prefix](const AddresseeRecord& r) {
        const std::string_view name = r.Get(AddresseeRecord::Name);
        return name.empty() || r.Get(AddresseeRecord::ListFlag) != "1" || name.substr(0, prefix.size()) != prefix;
    });
    if (parser.isSet(kZipOrderOption)) {
        std::vector<AddresseeRecord> sorted;
        sorted.reserve(records.size());
        for (int i : ZipOrder(records)) sorted.push_back(std::move(records[static_cast<size_t>(i)]));
        records = std::move(sorted);
    }
    return true;
}

// One line on the error stream when the envelopes will have no sender block:
// the book's settings cannot be read, or hold an empty return address.
void WarnOfMissingReturnAddress(const Book& book, BatchStreams& io) {
    const BookSettings& s = book.settings;
    if (!book.settingsRead) {
        io.err << "quillmark-batch: the settings of " << book.location.Path()
               << " could not be read: " << Utf8(book.settingsRead.reason)
               << "; the envelopes have no return address\n";
    } else if (s.SenderName.empty() && s.SenderStreet.empty() && s.SenderCSZ.empty()) {
        io.err << "quillmark-batch: the return address of " << book.location.Path()
               << " is empty; the envelopes have no return address\n";
    }
}

// ---- progress ----

class Progress {
public:
    Progress(BatchStreams& io, size_t total) : io_(io), total_(total), start_(std::chrono::steady_clock::now()) {}
    void Step(size_t done) {
        if (io_.errIsTerminal) {
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
            const double left = done ? seconds / static_cast<double>(done) * static_cast<double>(total_ - done) : 0;
            const size_t filled = total_ ? done * 30 / total_ : 30;
            io_.err << "\r[" << std::string(filled, '#') << std::string(30 - filled, '.') << "] " << done << "/"
                    << total_ << "  about " << std::lround(left) << " s left " << std::flush;
            if (done == total_) io_.err << "\n";
        } else if (done % 100 == 0 || done == total_) {
            io_.err << "printed " << done << " of " << total_ << "\n";
        }
    }

private:
    BatchStreams& io_;
    size_t total_;
    std::chrono::steady_clock::time_point start_;
};

// ---- commands ----

// --copies and --size as given, or the usage error to say.
struct PrintOptions {
    int copies = 1;
    std::string sizeName;  // empty: the book's
    std::string error;
};

PrintOptions ReadPrintOptions(const QCommandLineParser& parser) {
    PrintOptions options;
    if (parser.isSet(kPdfOption) && parser.isSet(kPrinterOption)) {
        options.error = "print takes --pdf or --printer, not both";
        return options;
    }
    bool copiesValid = true;
    options.copies = parser.isSet(kCopiesOption) ? parser.value(kCopiesOption).toInt(&copiesValid) : 1;
    if (!copiesValid || options.copies < 1) {
        options.error = "--copies takes a whole number of at least 1";
    } else if (options.copies > kCopiesWithoutYes && !parser.isSet(kYesOption)) {
        options.error = "--copies " + std::to_string(options.copies) + " is more than " +
                        std::to_string(kCopiesWithoutYes) + " envelopes a record; add --yes to print them";
    } else if (parser.isSet(kSizeOption)) {
        options.sizeName = FromUtf8Argument(parser.value(kSizeOption));
        if (EnvelopeSizeNamed(options.sizeName).name != options.sizeName) {
            std::string names;
            for (const EnvelopeSize& size : EnvelopeSizes()) names += (names.empty() ? "" : ", ") + Utf8(size.name);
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
    const std::string dataFolder = DataFolderFromEnvironment(platform::ProcessEnvironment());
    if (parser.isSet(kPdfOption)) {
        const std::string file = QFile::encodeName(parser.value(kPdfOption)).toStdString();
        destination = "the file " + file;
        // A named PDF file is made as the PDF printer makes its files, fed alike.
        return OpenEnvelopePdfFile(pack, file, sizeName, ReadPrinterFeed(dataFolder, platform::kPdfPrinterName));
    }
    printer =
        parser.isSet(kPrinterOption) ? FromUtf8Argument(parser.value(kPrinterOption)) : book.settings.DefaultPrinter;
    if (!parser.isSet(kPrinterOption)) {
        std::vector<std::string> installed;
        platform::ListPrinters(installed);
        if (printer.empty() || std::find(installed.begin(), installed.end(), printer) == installed.end()) {
            printer = platform::kPdfPrinterName;
        }
    }
    destination = "the printer " + Utf8(printer);
    return OpenEnvelopePrinter(pack, printer, sizeName, ReadPrinterFeed(dataFolder, printer));
}

int Print(const QCommandLineParser& parser, BatchStreams& io) {
    // With the PDF on the standard output ("--pdf -"), what is said goes to the error stream.
    const bool pdfToStdout = parser.isSet(kPdfOption) && parser.value(kPdfOption) == QStringLiteral("-");
    std::ostream& report = pdfToStdout ? io.err : io.out;
    const PrintOptions options = ReadPrintOptions(parser);
    if (!options.error.empty()) return Usage(io, options.error);

    Book book = ResolveBook(parser);
    if (!NamesABook(book, io)) return kBatchFailed;
    if (parser.isSet(kPdfOption) && !OutputFile(parser, kPdfOption, book, io)) return kBatchFailed;
    std::vector<AddresseeRecord> records;
    if (!SelectRecords(parser, book, records, io)) return kBatchFailed;
    WarnOfMissingReturnAddress(book, io);

    BookSettings settings = book.settings;
    if (!options.sizeName.empty()) settings.EnvelopeSize = options.sizeName;
    platform::PrintSystem system;
    platform::PrintPack& pack = platform::Printing();
    std::string destination, printer;
    if (Outcome opened = OpenEnvelopeOutput(parser, book, pack, settings.EnvelopeSize, destination, printer); !opened)
        return Fail(io, "cannot print on " + destination + ": " + Utf8(opened.reason));
    if (!printer.empty()) {
        const PrinterFeed feed = ReadPrinterFeed(DataFolderFromEnvironment(platform::ProcessEnvironment()), printer);
        if (const std::string unknown = UnknownTrayPaper(printer, platform::MediaOfPrinter(printer), feed);
            !unknown.empty())
            io.err << "quillmark-batch: warning: " << Utf8(unknown) << "\n";
    }
    if (records.empty()) {
        report << "0 envelopes: no listed record" << (parser.isSet(kMatchOption) ? " matches" : " in the book") << "\n";
        return kBatchDone;
    }

    Progress progress(io, records.size() * static_cast<size_t>(options.copies));
    EnvelopesPrinted printed;
    if (const Outcome done = PrintEnvelopesAsOneJob(
            pack, "Quillmark - " + book.name, records, options.copies, settings, BookLogo(book.settings),
            DeliveredCountries(io),
            [&progress](size_t pages) {
                progress.Step(pages);
                return true;
            },
            printed);
        !done) {
        return Fail(io, "cannot print on " + destination + ": " + Utf8(done.reason));
    }
    if (!pack.LastPdfFile().empty()) {
        destination = "the file " + pack.LastPdfFile();
    } else if (!printer.empty() && printer != platform::kPdfPrinterName &&
               platform::HoldsJobs(platform::AskPrinterState(printer, platform::kPrinterStateTimeoutMs))) {
        io.err << "quillmark-batch: warning: " << Utf8(printer) << " is paused: the envelopes wait in its queue\n";
    }
    report << printed.pages << (printed.pages == 1 ? " envelope" : " envelopes") << " printed to " << destination
           << "\n";
    return kBatchDone;
}

// Opens the PDF file or printer the labels go to; `destination` names it,
// `printer` is the printer whose feed settings apply.
Outcome OpenLabelOutput(const QCommandLineParser& parser, const Book& book, platform::PrintPack& pack,
                        const LabelSheet& sheet, std::string& destination, std::string& printer) {
    if (parser.isSet(kPdfOption)) {
        const std::string file = QFile::encodeName(parser.value(kPdfOption)).toStdString();
        destination = "the file " + file;
        printer = platform::kPdfPrinterName;
        return OpenSheetPdfFile(pack, file, sheet);
    }
    printer =
        parser.isSet(kPrinterOption) ? FromUtf8Argument(parser.value(kPrinterOption)) : book.settings.DefaultPrinter;
    if (printer.empty()) printer = platform::kPdfPrinterName;
    destination = "the printer " + Utf8(printer);
    return OpenSheetPrinter(pack, printer, sheet);
}

int Labels(const QCommandLineParser& parser, BatchStreams& io) {
    const bool pdfToStdout = parser.isSet(kPdfOption) && parser.value(kPdfOption) == QStringLiteral("-");
    std::ostream& report = pdfToStdout ? io.err : io.out;
    if (parser.isSet(kPdfOption) && parser.isSet(kPrinterOption))
        return Usage(io, "labels takes --pdf or --printer, not both");
    if (!parser.isSet(kSheetOption)) return Usage(io, "labels needs --sheet NAME (labels --help lists the sheets)");
    Outcome sheetsRead;
    const LabelCatalogue sheets = DeliveredLabelSheets(sheetsRead);
    if (!sheetsRead)
        return Fail(io, "the label sheets " + sheetsRead.path + " cannot be read: " + Utf8(sheetsRead.reason));
    const LabelSheet* sheet = sheets.Find(FromUtf8Argument(parser.value(kSheetOption)));
    if (!sheet)
        return Usage(io, "no sheet '" + parser.value(kSheetOption).toStdString() + "' (labels --help lists them)");
    bool startValid = true;
    const int start = parser.isSet(kStartOption) ? parser.value(kStartOption).toInt(&startValid) : 1;
    if (!startValid || start < 1 || start > sheet->Count())
        return Usage(io, "--start takes a label from 1 to " + std::to_string(sheet->Count()) + " of " + sheet->name);

    Book book = ResolveBook(parser);
    if (!NamesABook(book, io)) return kBatchFailed;
    if (parser.isSet(kPdfOption) && !OutputFile(parser, kPdfOption, book, io)) return kBatchFailed;
    std::vector<LabelContent> labels;
    if (parser.isSet(kReturnAddressOption)) {
        WarnOfMissingReturnAddress(book, io);
        const int rest = sheet->Count() - start + 1;  // the rest of the sheet
        labels.assign(static_cast<size_t>(rest), ReturnAddressLabel(book.settings, BookLogo(book.settings)));
    } else {
        std::vector<AddresseeRecord> records;
        if (!SelectRecords(parser, book, records, io)) return kBatchFailed;
        labels = AddresseeLabels(records, book.settings, DeliveredCountries(io));
    }

    platform::PrintSystem system;
    platform::PrintPack& pack = platform::Printing();
    std::string destination, printer;
    if (Outcome opened = OpenLabelOutput(parser, book, pack, *sheet, destination, printer); !opened)
        return Fail(io, "cannot print on " + destination + ": " + Utf8(opened.reason));
    if (labels.empty()) {
        report << "0 labels: no listed record" << (parser.isSet(kMatchOption) ? " matches" : " in the book") << "\n";
        return kBatchDone;
    }
    const LabelFit fit = FitLabels(pack, *sheet, labels);
    if (!fit.tooLong.empty()) {
        std::string names;
        for (const std::string& who : fit.tooLong) names += (names.empty() ? "" : ", ") + Utf8(who);
        return Fail(io, "the text of " + std::to_string(fit.tooLong.size()) + " label(s) does not fit a " +
                            sheet->name + " label even at " + std::to_string(kSmallestLabelPoints) +
                            " points: " + names + "; nothing was printed");
    }
    const PrinterFeed feed = ReadPrinterFeed(DataFolderFromEnvironment(platform::ProcessEnvironment()), printer);
    if (const Outcome done =
            PrintLabelSheets(pack, "Quillmark - " + book.name + " labels", *sheet, labels, fit, start, feed);
        !done) {
        return Fail(io, "cannot print on " + destination + ": " + Utf8(done.reason));
    }
    if (!pack.LastPdfFile().empty()) destination = "the file " + pack.LastPdfFile();
    const int pages = SheetsFor(*sheet, labels.size(), start);
    report << labels.size() << (labels.size() == 1 ? " label" : " labels") << " on " << pages
           << (pages == 1 ? " sheet" : " sheets") << " of " << sheet->name << " printed to " << destination << "\n";
    return kBatchDone;
}

int List(const QCommandLineParser& parser, BatchStreams& io) {
    Book book = ResolveBook(parser);
    if (!NamesABook(book, io)) return kBatchFailed;
    std::vector<AddresseeRecord> records;
    if (!SelectRecords(parser, book, records, io)) return kBatchFailed;
    for (const AddresseeRecord& r : records) {
        for (int f = AddresseeRecord::Name; f <= AddresseeRecord::Zip; ++f) {
            io.out << (f ? "\t" : "") << Utf8(r.Get(f));
        }
        // A record abroad has a seventh column, its country's code.
        if (const std::string_view country = r.Get(AddresseeRecord::Country); !country.empty())
            io.out << "\t" << country;
        io.out << "\n";
    }
    return kBatchDone;
}

int Import(const QCommandLineParser& parser, BatchStreams& io) {
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty()) return Usage(io, "import needs at least one file");
    const bool dryRun = parser.isSet(kDryRunOption);
    Book book = ResolveBook(parser, dryRun ? BookUse::Read : BookUse::Write);
    if (!NamesABook(book, io)) return kBatchFailed;

    std::vector<std::string> paths;
    for (const QString& name : files) paths.push_back(QFile::encodeName(name).toStdString());
    std::optional<BookLock> lock;
    if (!dryRun) {
        Outcome held;
        lock = BookLock::Acquire(book.location, held);
        if (!lock) return Fail(io, "the address book " + held.path + " was not changed: " + Utf8(held.reason));
    }
    RecordStore store;
    if (platform::FileSize(book.location.Path())) {
        if (const Outcome loaded = ReadAddressBook(book.location.Path(), store.entries, &store.bookStamp); !loaded) {
            return Fail(io, "the address book " + loaded.path + " cannot be read: " + Utf8(loaded.reason));
        }
    }
    ZipTable zips;
    // Without the database, city and state stay as the contacts give them.
    (void)LoadZipTable(DeliveredFolder(DeliveredFiles(), "envelope.dat"), zips);

    // Each file stands alone: one that cannot be read is said, the others imported.
    const ImportPlan plan = PlanImportOfFiles(paths, store, zips, DeliveredCountries(io));
    for (const std::string& line : plan.unreadable) io.err << "quillmark-batch: " << line << "\n";
    if (plan.filesRead == 0) return Fail(io, "no file could be read; the address book was not changed");
    const ImportReport& report = plan.report;
    if (!dryRun && !report.added.empty()) {
        if (const Outcome written = AddRecords(book.location, *lock, store, report.added); !written) {
            return Fail(io, "the address book " + written.path + " was not changed: " + Utf8(written.reason));
        }
    }
    io.out << ImportReportText(report, dryRun, plan.unreadable.size());
    return kBatchDone;
}

int Export(const QCommandLineParser& parser, BatchStreams& io) {
    if (parser.isSet(kCsvOption) == parser.isSet(kVCardOption))
        return Usage(io, "export takes --csv FILE or --vcard FILE");
    Book book = ResolveBook(parser);
    if (!NamesABook(book, io)) return kBatchFailed;
    std::vector<AddresseeRecord> records;
    if (!ReadExistingBook(book, records, io)) return kBatchFailed;
    const bool csv = parser.isSet(kCsvOption);
    const std::string text =
        csv ? ContactsAsCsv(records, DeliveredCountries(io)) : ContactsAsVCard(records, DeliveredCountries(io));
    const std::optional<std::string> output = OutputFile(parser, csv ? kCsvOption : kVCardOption, book, io);
    if (!output) return kBatchFailed;
    const std::string& file = *output;
    if (file == "-") {
        io.out << text;
        return kBatchDone;
    }
    // A device or FIFO is written into as it is; only a file is replaced.
    const platform::FileResult written =
        platform::IsStreamOutput(file) ? platform::WriteStreamOutput(file, text) : platform::ReplaceFile(file, text);
    if (!written.ok) {
        return Fail(io, "cannot write " + file + ": " + platform::ErrorText(written.error));
    }
    io.err << records.size() << (records.size() == 1 ? " record" : " records") << " written to " << file << "\n";
    return kBatchDone;
}

// ---- the commands ----

struct BatchCommand {
    const char* name;
    const char* summary;        // one line in the program's usage
    const char* help;           // COMMAND --help
    std::string (*moreHelp)();  // what follows the help, made when asked; or nothing
    std::vector<const QCommandLineOption*> options;
    bool takesFiles;
    int (*run)(const QCommandLineParser& parser, BatchStreams& io);
};

// The envelope sizes --size takes, by name and dimensions, in UTF-8.
std::string SizesHelp() {
    std::string text = "\nSizes:\n";
    for (const EnvelopeSize& size : EnvelopeSizes()) text += "  " + Utf8(EnvelopeSizeLabel(size)) + "\n";
    return text;
}

// The sheets --sheet takes, by name, with what they hold.
std::string SheetsHelp() {
    std::string text = "\nSheets:\n";
    Outcome read;
    const LabelCatalogue sheets = DeliveredLabelSheets(read);
    if (!read) return text + "  (none: " + read.path + " cannot be read: " + Utf8(read.reason) + ")\n";
    for (const LabelSheet& sheet : sheets.All()) {
        text += "  " + Utf8(sheet.Summary()) + (sheet.sameAs.empty() ? "" : "; as " + Utf8(sheet.sameAs)) + "\n";
    }
    return text;
}

const BatchCommand kCommands[] = {
    {"print",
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
     Print},
    {"labels",
     "print address labels, or return-address labels, on sheets",
     "Usage: quillmark-batch labels --sheet NAME [--book PATH] [--start N]\n"
     "                              [--return-address] [--match PREFIX] [--zip-order]\n"
     "                              [--pdf FILE | --printer NAME]\n"
     "Prints one label for each listed record (the addressee block as its envelope\n"
     "prints it) on sheets of NAME (\"Avery 5160\"), as one job of whole sheets;\n"
     "--return-address fills the sheet with the book's return address and logo\n"
     "instead. --start N begins at label N of the first sheet (counted across the\n"
     "top row, then down), to finish a sheet used before. A text too long for its\n"
     "label is shrunk a point at a time; a label it still does not fit is named\n"
     "and nothing prints. The printer's shift (printers.inf) applies.\n",
     SheetsHelp,
     {&kSheetOption, &kStartOption, &kReturnAddressOption, &kMatchOption, &kZipOrderOption, &kPdfOption,
      &kPrinterOption},
     false,
     Labels},
    {"list",
     "list the records print would print",
     "Usage: quillmark-batch list [--book PATH] [--match PREFIX] [--zip-order]\n"
     "Lists the records print would print, one a line: name, street, suite,\n"
     "city, state and ZIP separated by tabs, in UTF-8.\n",
     nullptr,
     {&kMatchOption, &kZipOrderOption},
     false,
     List},
    {"import",
     "add the contacts of CSV, vCard and LDIF files to the book",
     "Usage: quillmark-batch import [--book PATH] [--dry-run] FILE...\n"
     "Adds the contacts of CSV files (Google Contacts, Outlook, Thunderbird,\n"
     "Evolution, or a header of Name, Street, Suite, City, State, ZIP), vCard\n"
     "files and LDIF files (Thunderbird, Evolution, abook) to the book, and\n"
     "reports what was added, already present or skipped; FILE \"-\" is the\n"
     "standard input. --dry-run reports and writes nothing.\n",
     nullptr,
     {&kDryRunOption},
     true,
     Import},
    {"export",
     "write every record of the book as CSV or vCard",
     "Usage: quillmark-batch export [--book PATH] (--csv FILE | --vcard FILE)\n"
     "Writes every record of the book as CSV (Name, Street, Suite, City, State,\n"
     "ZIP) or as vCard 4.0, in UTF-8; FILE \"-\" is the standard output.\n",
     nullptr,
     {&kCsvOption, &kVCardOption},
     false,
     Export},
};

std::string UsageText() {
    std::string text = "Usage: quillmark-batch COMMAND [OPTIONS]\n\nCommands:\n";
    for (const BatchCommand& c : kCommands) {
        std::string name = c.name;
        name.resize(8, ' ');
        text += "  " + name + c.summary + "\n";
    }
    return text +
           "\n"
           "Every command takes --book PATH (an .adb file; by default the book the\n"
           "desktop program has open) and --help. --version prints the version.\n";
}

}  // namespace

std::string FromUtf8Argument(const QString& argument) { return Utf8ToCp1252(argument.toUtf8().toStdString()); }

int RunBatch(const std::vector<std::string>& arguments, BatchStreams& io) {
    if (arguments.empty()) return Usage(io, "no command given\n\n" + UsageText());
    const std::string& name = arguments[0];
    if (name == "--version" || name == "-v") {
        io.out << "quillmark-batch " << kProgramVersion << "\n";
        return kBatchDone;
    }
    if (name == "--help" || name == "-h") {
        io.out << UsageText();
        return kBatchDone;
    }
    const BatchCommand* command = nullptr;
    for (const BatchCommand& c : kCommands) {
        if (name == c.name) command = &c;
    }
    if (!command) return Usage(io, "unknown command '" + name + "'");

    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const QCommandLineOption* option : {&kHelpOption, &kVersionOption, &kBookOption}) parser.addOption(*option);
    for (const QCommandLineOption* option : command->options) parser.addOption(*option);
    QStringList args{QStringLiteral("quillmark-batch")};
    for (size_t i = 1; i < arguments.size(); ++i) args << QString::fromLocal8Bit(arguments[i].c_str());
    if (!parser.parse(args)) return Usage(io, parser.errorText().toStdString());
    if (parser.isSet(kHelpOption)) {
        io.out << command->help << (command->moreHelp ? command->moreHelp() : std::string());
        return kBatchDone;
    }
    if (parser.isSet(kVersionOption)) {
        io.out << "quillmark-batch " << kProgramVersion << "\n";
        return kBatchDone;
    }
    const QStringList positional = parser.positionalArguments();
    if (!command->takesFiles && !positional.isEmpty()) {
        return Usage(io, name + " takes no argument '" + positional.front().toStdString() + "'");
    }
    return command->run(parser, io);
}

}  // namespace qm

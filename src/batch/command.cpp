#include "batch/command.h"

#include <QFile>

#include <algorithm>
#include <cmath>

#include "model/addressbook/print_list.h"
#include "model/settings/startup.h"
#include "os/files.h"
#include "os/paths.h"
#include "text/text.h"

namespace qm::batch {

AppState DeliveredFiles() {
    const ProgramFolders folders = FoldersFromEnvironment();
    AppState where;
    where.StartFolder = folders.startFolder;
    where.InstalledFolder = folders.installedFolder;
    return where;
}

namespace {

// The placeholder picture delivered with the program, where it is found.
std::string DeliveredPlaceholder() { return PlaceholderPath(DeliveredFolder(DeliveredFiles(), "NoImage.bmp")); }

}  // namespace

// The delivered country data. Without it (missing, cut or of another
// version, said once) a record abroad prints its country's code.
CountryTable DeliveredCountries(BatchStreams& io) {
    CountryTable countries;
    if (const Outcome read = countries.Load(DeliveredFolder(DeliveredFiles(), kCountryFile) + kCountryFile);
        !read && !io.countriesSaid) {
        io.countriesSaid = true;
        io.err << "quillmark-batch: the country data " << read.path << " cannot be read: " << std::string(read.reason)
               << "; addresses abroad have no country's format and name\n";
    }
    countries.SetHome(ReadHomeCountry(DataFolderFromEnvironment(platform::ProcessEnvironment())));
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

Book ResolveBook(const QCommandLineParser& parser, BookUse use) {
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

namespace {

// The files Quillmark keeps for the book, which no output may replace.
KeptFiles KeptFilesOf(const Book& book) {
    return {book.location, book.location.folder + book.name + ".inf",
            DataFolderFromEnvironment(platform::ProcessEnvironment())};
}

}  // namespace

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
        Fail(io, "the address book " + read.path + " cannot be read: " + std::string(read.reason));
        return false;
    }
    return true;
}

// The listed records print and list take, in their order.
bool SelectRecords(const QCommandLineParser& parser, const Book& book, std::vector<AddresseeRecord>& records,
                   BatchStreams& io) {
    if (!ReadExistingBook(book, records, io)) return false;
    const std::string prefix = parser.value(kMatchOption).toStdString();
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
               << " could not be read: " << std::string(book.settingsRead.reason)
               << "; the envelopes have no return address\n";
    } else if (s.SenderName.empty() && s.SenderStreet.empty() && s.SenderCSZ.empty()) {
        io.err << "quillmark-batch: the return address of " << book.location.Path()
               << " is empty; the envelopes have no return address\n";
    }
}

void Progress::Step(size_t done) {
    if (io_.errIsTerminal) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        const double left = done ? seconds / static_cast<double>(done) * static_cast<double>(total_ - done) : 0;
        const size_t filled = total_ ? done * 30 / total_ : 30;
        io_.err << "\r[" << std::string(filled, '#') << std::string(30 - filled, '.') << "] " << done << "/" << total_
                << "  about " << std::lround(left) << " s left " << std::flush;
        if (done == total_) io_.err << "\n";
    } else if (done % 100 == 0 || done == total_) {
        io_.err << "printed " << done << " of " << total_ << "\n";
    }
}

}  // namespace qm::batch

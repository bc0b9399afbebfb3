// quillmark-batch import: the contacts of CSV, vCard and LDIF files added to a book.
#include "batch/command.h"

#include <QFile>
#include <QStringList>

#include "model/contacts/import.h"
#include "model/contacts/import_files.h"
#include "model/settings/startup.h"
#include "model/zip/zip_table.h"
#include "os/files.h"

namespace qm::batch {

namespace {

int Import(const QCommandLineParser& parser, BatchStreams& io) {
    const QStringList files = parser.positionalArguments();
    // The positional arguments are the files to import; with none there is nothing to do, so it is
    // a usage error.
    if (files.isEmpty()) return Usage(io, "import needs at least one file");
    const bool dryRun = parser.isSet(kDryRunOption);
    // A dry run writes nothing, so it asks for the book only for reading.
    Book book = ResolveBook(parser, dryRun ? BookUse::Read : BookUse::Write);
    if (!NamesABook(book, io)) return kBatchFailed;

    std::vector<std::string> paths;
    // QFile::encodeName gives each name in the local file-system encoding, so a name outside ASCII
    // reaches the file layer as the system spells it.
    for (const QString& name : files) paths.push_back(QFile::encodeName(name).toStdString());
    std::optional<BookLock> lock;
    // The lock is taken before the book is read, so the records AddRecords extends are the ones
    // read here. A dry run takes no lock, and `*lock` is used only when it is not a dry run.
    if (!dryRun) {
        Outcome held;
        lock = BookLock::Acquire(book.location, held);
        if (!lock) return Fail(io, "the address book " + held.path + " was not changed: " + std::string(held.reason));
    }
    RecordStore store;
    // A book whose size is zero or not known is not read; its store starts empty, so every contact
    // is planned against an empty book.
    if (platform::FileSize(book.location.Path())) {
        if (const Outcome loaded = ReadAddressBook(book.location.Path(), store.entries, &store.bookStamp); !loaded) {
            return Fail(io, "the address book " + loaded.path + " cannot be read: " + std::string(loaded.reason));
        }
    }
    ZipTable zips;
    // Without the database, city and state stay as the contacts give them.
    (void)LoadZipTable(DeliveredFolder(DeliveredFiles(), "envelope.dat"), zips);

    // Each file stands alone: one that cannot be read is said, the others imported.
    const ImportPlan plan = PlanImportOfFiles(paths, store, zips, DeliveredCountries(io));
    for (const std::string& line : plan.unreadable) io.err << "quillmark-batch: " << line << "\n";
    // It is an error only when every file failed; when some were read, the unreadable ones are
    // counted in the report instead.
    if (plan.filesRead == 0) return Fail(io, "no file could be read; the address book was not changed");
    const ImportReport& report = plan.report;
    // Nothing is written on a dry run or when no contact is new, so an import of duplicates only
    // leaves the book's file untouched.
    if (!dryRun && !report.added.empty()) {
        if (const Outcome written = AddRecords(book.location, *lock, store, report.added); !written) {
            return Fail(io, "the address book " + written.path + " was not changed: " + std::string(written.reason));
        }
    }
    // The report is told how many files could not be read, next to what was added, already present
    // or skipped.
    io.out << ImportReportText(report, dryRun, plan.unreadable.size());
    return kBatchDone;
}

}  // namespace

const BatchCommand& ImportCommand() {
    // Built once, on the first call, and returned by reference; no extra help is given, and Import
    // handles the command.
    static const BatchCommand command{"import",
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
                                      Import};
    return command;
}

}  // namespace qm::batch

// The parts every command of quillmark-batch shares, so that no command
// finds its book, opens its output or says what happened a way of its own:
// the options (each defined once), the book a command works on, the one way
// to an output file, the delivered files, messages and progress.
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch.h"
#include "model/addressbook/address_book.h"
#include "model/countries/countries.h"
#include "model/labels/label_sheets.h"
#include "model/settings/app_state.h"
#include "model/settings/book_settings.h"
#include "printing/logo.h"

namespace qm::batch {

// ---- options, each defined once ----

// More copies a record than this need --yes: a mistyped count never runs unasked.
inline constexpr int kCopiesWithoutYes = 1000;

inline const QCommandLineOption kHelpOption({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("help"));
inline const QCommandLineOption kVersionOption(QStringLiteral("version"), QStringLiteral("version"));
inline const QCommandLineOption kBookOption(QStringLiteral("book"), QStringLiteral("book"), QStringLiteral("PATH"));
inline const QCommandLineOption kMatchOption(QStringLiteral("match"), QStringLiteral("match"),
                                             QStringLiteral("PREFIX"));
inline const QCommandLineOption kZipOrderOption(QStringLiteral("zip-order"), QStringLiteral("zip order"));
inline const QCommandLineOption kPdfOption(QStringLiteral("pdf"), QStringLiteral("pdf"), QStringLiteral("FILE"));
inline const QCommandLineOption kPrinterOption(QStringLiteral("printer"), QStringLiteral("printer"),
                                               QStringLiteral("NAME"));
inline const QCommandLineOption kYesOption(QStringLiteral("yes"), QStringLiteral("yes"));
inline const QCommandLineOption kCopiesOption(QStringLiteral("copies"), QStringLiteral("copies"), QStringLiteral("N"));
inline const QCommandLineOption kSizeOption(QStringLiteral("size"), QStringLiteral("size"), QStringLiteral("NAME"));
inline const QCommandLineOption kSheetOption(QStringLiteral("sheet"), QStringLiteral("sheet"), QStringLiteral("NAME"));
inline const QCommandLineOption kStartOption(QStringLiteral("start"), QStringLiteral("start"), QStringLiteral("N"));
inline const QCommandLineOption kReturnAddressOption(QStringLiteral("return-address"),
                                                     QStringLiteral("return address"));
inline const QCommandLineOption kDryRunOption(QStringLiteral("dry-run"), QStringLiteral("dry run"));
inline const QCommandLineOption kCsvOption(QStringLiteral("csv"), QStringLiteral("csv"), QStringLiteral("FILE"));
inline const QCommandLineOption kVCardOption(QStringLiteral("vcard"), QStringLiteral("vcard"), QStringLiteral("FILE"));

// ---- a command ----

// One command: its name, its words in the program's usage and in its own
// --help, the options it takes beyond --book and --help, and what it does.
struct BatchCommand {
    const char* name;
    const char* summary;        // one line in the program's usage
    const char* help;           // COMMAND --help
    std::string (*moreHelp)();  // what follows the help, made when asked; or nothing
    std::vector<const QCommandLineOption*> options;
    bool takesFiles;
    int (*run)(const QCommandLineParser& parser, BatchStreams& io);
};

// The commands, each in a file of its own.
const BatchCommand& PrintCommand();
const BatchCommand& LabelsCommand();
const BatchCommand& ListCommand();
const BatchCommand& ImportCommand();
const BatchCommand& ExportCommand();
const BatchCommand& ConnectCommand();
const BatchCommand& SyncCommand();

// Says the message on the error stream; the exit code of a failure.
int Fail(BatchStreams& io, const std::string& message);
// Says the message and how to get help; the exit code of bad usage.
int Usage(BatchStreams& io, const std::string& message);

// ---- delivered files ----

// Where the program's delivered files are found.
AppState DeliveredFiles();
// The delivered country data. Without it (missing, cut or of another
// version, said once) a record abroad prints its country's code.
CountryTable DeliveredCountries(BatchStreams& io);
// The delivered label sheets; none, and the reason, when the file cannot be read.
LabelCatalogue DeliveredLabelSheets(Outcome& read);
// The book's logo when it prints one.
LogoState BookLogo(const BookSettings& settings);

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

Book ResolveBook(const QCommandLineParser& parser, BookUse use = BookUse::Read);

// A book named with --book must be an address book: an .adb file, or a file
// not made yet (settings, PDFs and contact files are refused).
bool NamesABook(const Book& book, BatchStreams& io);

// Reads every record of a book that must exist. The account's own book (no
// --book given) that is not there yet is "no address book yet"; a book named
// on the command line that cannot be read gets the system's reason.
bool ReadExistingBook(const Book& book, std::vector<AddresseeRecord>& records, BatchStreams& io);

// The listed records print and list take, in their order (--match, --zip-order).
bool SelectRecords(const QCommandLineParser& parser, const Book& book, std::vector<AddresseeRecord>& records,
                   BatchStreams& io);

// One line on the error stream when the envelopes will have no sender block:
// the book's settings cannot be read, or hold an empty return address.
void WarnOfMissingReturnAddress(const Book& book, BatchStreams& io);

// ---- output ----

// The file an output option names, the one way every command that writes a
// file reaches it: "-" (the standard output) as it is, and none, said, when
// the path is one of the book's or the program's own files, or a folder.
std::optional<std::string> OutputFile(const QCommandLineParser& parser, const QCommandLineOption& option,
                                      const Book& book, BatchStreams& io);

// Progress on the error stream: a bar on a terminal, else a line every hundred.
class Progress {
public:
    Progress(BatchStreams& io, size_t total) : io_(io), total_(total), start_(std::chrono::steady_clock::now()) {}
    void Step(size_t done);

private:
    BatchStreams& io_;
    size_t total_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace qm::batch

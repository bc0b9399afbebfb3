// quillmark-batch export: every record of a book as CSV or vCard.
#include "batch/command.h"

#include "model/contacts/export.h"
#include "os/files.h"

namespace qm::batch {

namespace {

int Export(const QCommandLineParser& parser, BatchStreams& io) {
    // Exactly one of --csv and --vcard must be set: the equality is true both when neither is
    // given and when both are, so either case is a usage error.
    if (parser.isSet(kCsvOption) == parser.isSet(kVCardOption))
        return Usage(io, "export takes --csv FILE or --vcard FILE");
    Book book = ResolveBook(parser);
    if (!NamesABook(book, io)) return kBatchFailed;
    std::vector<AddresseeRecord> records;
    // A book that cannot be read ends the command here, before any text is built or any output is
    // opened.
    if (!ReadExistingBook(book, records, io)) return kBatchFailed;
    const bool csv = parser.isSet(kCsvOption);
    const std::string text =
        csv ? ContactsAsCsv(records, DeliveredCountries(io)) : ContactsAsVCard(records, DeliveredCountries(io));
    // The file name is taken from whichever of the two options was set, so --csv and --vcard share
    // one output path check; an empty result ends the command with kBatchFailed.
    const std::optional<std::string> output = OutputFile(parser, csv ? kCsvOption : kVCardOption, book, io);
    if (!output) return kBatchFailed;
    const std::string& file = *output;
    // With "-" the text goes to the standard output and no count line is written.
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
    // The count goes to the error stream, so the output holds only the exported text; one record
    // reads "1 record", any other count the plural, as "0 records".
    io.err << records.size() << (records.size() == 1 ? " record" : " records") << " written to " << file << "\n";
    return kBatchDone;
}

}  // namespace

const BatchCommand& ExportCommand() {
    // Built once, on the first call, and returned by reference on every later one; no extra help
    // is given, and Export handles the command.
    static const BatchCommand command{"export",
                                      "write every record of the book as CSV or vCard",
                                      "Usage: quillmark-batch export [--book PATH] (--csv FILE | --vcard FILE)\n"
                                      "Writes every record of the book as CSV (Name, Street, Suite, City, State,\n"
                                      "ZIP) or as vCard 4.0, in UTF-8; FILE \"-\" is the standard output.\n",
                                      nullptr,
                                      {&kCsvOption, &kVCardOption},
                                      false,
                                      Export};
    return command;
}

}  // namespace qm::batch

// quillmark-batch list: the records print would print, one a line.
#include "batch/command.h"

namespace qm::batch {

namespace {

int List(const QCommandLineParser& parser, BatchStreams& io) {
    Book book = ResolveBook(parser);
    if (!NamesABook(book, io)) return kBatchFailed;
    std::vector<AddresseeRecord> records;
    if (!SelectRecords(parser, book, records, io)) return kBatchFailed;
    // Records come in the order SelectRecords gives, the same as print would use.
    for (const AddresseeRecord& r : records) {
        // The fields from Name through Zip are written in enum order, with a tab before each one
        // except the field at index 0, giving the six columns the help names.
        for (int f = AddresseeRecord::Name; f <= AddresseeRecord::Zip; ++f) {
            io.out << (f ? "\t" : "") << std::string(r.Get(f));
        }
        // A record abroad has a seventh column, its country's code.
        if (const std::string_view country = r.Get(AddresseeRecord::Country); !country.empty())
            io.out << "\t" << country;
        io.out << "\n";
    }
    return kBatchDone;
}

}  // namespace

const BatchCommand& ListCommand() {
    // Built once, on the first call, and returned by reference; no extra help is given, and List
    // handles the command.
    static const BatchCommand command{"list",
                                      "list the records print would print",
                                      "Usage: quillmark-batch list [--book PATH] [--match PREFIX] [--zip-order]\n"
                                      "Lists the records print would print, one a line: name, street, suite,\n"
                                      "city, state and ZIP separated by tabs, in UTF-8.\n",
                                      nullptr,
                                      {&kMatchOption, &kZipOrderOption},
                                      false,
                                      List};
    return command;
}

}  // namespace qm::batch

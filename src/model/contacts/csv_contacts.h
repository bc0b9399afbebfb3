// The contacts of a CSV export taken row by row, as a file streams: the
// header is looked for among the first ten rows (a known export by its
// column names, else columns known by their words), then each row is a
// contact.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "model/contacts/contacts.h"
#include "model/contacts/csv.h"
#include "os/outcome.h"

namespace qm {

// Of comma, semicolon and tab, the one found most often outside quotes in
// the first line that has any.
char SniffSeparator(std::string_view text);

class CsvContactReader {
public:
    CsvContactReader();
    ~CsvContactReader();
    CsvContactReader(const CsvContactReader&) = delete;
    CsvContactReader& operator=(const CsvContactReader&) = delete;

    // The next rows of the file, in order.
    void Add(std::vector<CsvRow>& rows, std::vector<Contact>& contacts);
    // Failed, naming line 1, when no header was found.
    Outcome Finish(std::vector<Contact>& contacts);

private:
    struct Header;
    void Decide(bool last);
    std::vector<CsvRow> waiting_;  // rows before the header is known
    std::unique_ptr<Header> header_;
    bool decided_ = false;
};

}  // namespace qm

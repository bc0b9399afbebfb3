// Deciding what an import of contacts adds to a book, and reporting it.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "model/addressbook/record_store.h"
#include "model/countries/countries.h"
#include "model/contacts/contacts.h"
#include "model/zip/zip_table.h"

namespace qm {

struct ImportReport {
    struct Entry {
        std::string file;
        std::string where;
        std::string what;  // the reason, or what was noted
    };
    std::vector<AddresseeForm> added;  // in the order read, as the book holds them
    std::vector<Entry> addedFrom;      // where each of `added` was read, in the same order
    int present = 0;                   // equal to a record already there (name, street and ZIP)
    std::vector<Entry> presentFrom;    // where each of those was read
    std::vector<Entry> skipped;
    std::vector<Entry> unknownZips;       // added with a ZIP the ZIP database does not know
    std::vector<Entry> notes;             // cards read although something was wrong with them
    bool zipDatabaseMissingSaid = false;  // the note that no ZIP database was found is in `notes`

    // The name, street and ZIP of every record of the book and every contact
    // planned so far, so each new contact is compared in constant time.
    std::unordered_set<std::string> known;
    bool bookKnown = false;
};

// Adds to `report` what one file's contacts give: each one converted to the
// book's text, its state written as its code and, with city or state empty,
// both filled from the ZIP database; skipped when its card could not be read,
// without a name, without a postal address (a street and a city or ZIP), in
// a country the country table does not know, or in the United States (see
// IsUsAddress) without a state the ZIP database can give; counted as present
// when its name, street and ZIP equal a record of the book or one added
// before. An address abroad is filed with its country's code as it is given
// (a postal code outside the country's pattern is noted, never refused).
void PlanImport(const std::string& fileName, const std::vector<Contact>& contacts, const RecordStore& book,
                const ZipTable& zips, const CountryTable& countries, ImportReport& report);

// The report as the import prints it, one line per entry and a last line of
// counts, with the files that could not be read when there are any.
std::string ImportReportText(const ImportReport& report, bool dryRun, size_t unreadableFiles = 0);

}  // namespace qm

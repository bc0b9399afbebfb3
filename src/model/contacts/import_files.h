// An import of contact files planned against a book, as quillmark-batch and
// the desktop program's File > Import Contacts both make it: every file read
// on its own (one that cannot be read is noted, the others planned), then the
// contacts compared with the book's records.
#pragma once

#include <string>
#include <vector>

#include "model/addressbook/record_store.h"
#include "model/contacts/import.h"
#include "model/zip/zip_table.h"

namespace qm {

struct ImportPlan {
    ImportReport report;
    // One line per file that could not be read: "cannot read PATH: reason",
    // or "PATH: line N: reason" when its contents are not contacts.
    std::vector<std::string> unreadable;
    // The same files as entries: the path, and why ("cannot be read: No such
    // file or directory", "line 2: a quoted field is not closed").
    std::vector<ImportReport::Entry> unreadableFiles;
    int filesRead = 0;
};

ImportPlan PlanImportOfFiles(const std::vector<std::string>& paths, const RecordStore& book, const ZipTable& zips,
                             const CountryTable& countries);

}  // namespace qm

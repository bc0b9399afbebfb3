/*
 * Reads each path into contacts and plans their import against the book, all files into one
 * report. A file that cannot be read is recorded twice, as a message line and as an entry, and
 * then skipped. `filesRead` counts only the files that were read.
 */
#include "model/contacts/import_files.h"

#include "model/contacts/contact_file.h"

namespace qm {

ImportPlan PlanImportOfFiles(const std::vector<std::string>& paths, const RecordStore& book, const ZipTable& zips,
                             const CountryTable& countries) {
    ImportPlan plan;
    for (const std::string& path : paths) {
        std::vector<Contact> contacts;
        if (const Outcome read = ReadContactsFile(path, contacts); !read) {
            // The system's reason names the file; a reader's names the line.
            plan.unreadable.push_back((read.path.empty() ? path : "cannot read " + path) + ": " + read.reason);
            plan.unreadableFiles.push_back(
                {path, "", read.path.empty() ? read.reason : "cannot be read: " + read.reason});
            continue;
        }
        ++plan.filesRead;
        PlanImport(path, contacts, book, zips, countries, plan.report);
    }
    return plan;
}

}  // namespace qm

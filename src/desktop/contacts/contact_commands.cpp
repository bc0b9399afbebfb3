/*
 * Imports contact files into the current book and exports the book or chosen records to a file. An
 * import asks for files and plans them against a fresh read of the book from disk. It then shows
 * the plan's rows and summary, and only after the user chooses Import does it write the added
 * contacts under the book's hold and lock. An export reads the whole book when no records are
 * given and picks CSV or vCard by the chosen name's ending. It refuses files the program keeps for
 * itself and reports each failure, or the count written, in a message.
 */
#include "desktop/contacts/contact_commands.h"

#include <cstdlib>
#include <string>

#include "desktop/state/controls.h"
#include "desktop/main_window/main_window.h"
#include "desktop/books/current_book.h"
#include "desktop/books/record_commands.h"
#include "model/addressbook/address_book.h"
#include "model/contacts/export.h"
#include "os/files.h"
#include "text/text.h"
#include "widgets/dialogs.h"
#include "widgets/program_dialogs/import_summary_dialog.h"
#include "widgets/window.h"
#include "text/letters.h"

namespace qm {

namespace {

// Where contact files usually are: the user's home folder.
std::string UserFolder() {
    // An unset or empty HOME gives an empty folder rather than "/"; a set one gets a trailing
    // slash so it reads as a folder.
    const char* home = std::getenv("HOME");
    return home && *home ? std::string(home) + "/" : std::string();
}
// Only exactly one takes the singular, so Count(1, "contact", "contacts") gives "1 contact" while
// 0 gives "0 contacts".
std::string Count(size_t n, const char* one, const char* many) {
    return NumberToText(static_cast<int64_t>(n)) + " " + (n == 1 ? one : many);
}

// The summary dialog; true when the user chose Import.
bool ConfirmImport(Program& program, const ImportPlan& plan) {
    std::vector<ImportReport::Entry> rows;
    // Files that gave nothing, then each contact left out, then what was read
    // with a fault, then the contacts already in the book, then the
    // contacts it adds.
    for (const auto* entries : {&plan.unreadableFiles, &plan.report.skipped, &plan.report.notes,
                                &plan.report.presentFrom, &plan.report.addedFrom}) {
        rows.insert(rows.end(), entries->begin(), entries->end());
    }
    // The answer alone is returned; the caller still checks separately whether the plan adds
    // anything.
    return platform::AskToImport(program.ui.window, ImportSummaryText(plan), rows);
}

}  // namespace

std::string ImportSummaryText(const ImportPlan& plan) {
    // The skipped figure adds unreadable files to contacts left out: 2 skipped contacts and 1
    // unreadable file read "3 skipped".
    const ImportReport& r = plan.report;
    return Count(r.added.size(), "contact", "contacts") + " to add, " + NumberToText(static_cast<int64_t>(r.present)) +
           " already in the book, " + NumberToText(static_cast<int64_t>(r.skipped.size() + plan.unreadable.size())) +
           " skipped";
}

void ImportContactsCommand(Program& program) {
    platform::FileRequest request;
    request.title = kImportFilesTitle;
    request.startFolder = UserFolder();
    request.filter = "Contacts (*.vcf *.vcard *.ldif *.csv)|*.vcf;*.vcard;*.ldif;*.csv|All files|*";
    const std::vector<std::string> files = platform::SystemDialogs().RequestFiles(request);
    // A cancelled dialog returns no files and ends the command before the book is read.
    if (files.empty()) return;

    // The book as it is on disk, so what another program added counts as present.
    RecordStore book;
    ReloadAddressBook(program.CurrentBook(), book);
    const ImportPlan plan = PlanImportOfFiles(files, book, program.zips.table, program.countries);
    // The summary is shown even for a plan that adds nothing; then, as after Cancel, nothing is
    // written.
    if (!ConfirmImport(program, plan) || plan.report.added.empty()) return;
    // AddRecords runs only once HoldCurrentBook has succeeded, using the lock it took; when the
    // hold fails, its own outcome in bookHold is what gets reported.
    if (Outcome written = HoldCurrentBook(program)
                              ? AddRecords(program.CurrentBook(), *program.bookLock, program.store, plan.report.added)
                              : program.bookHold;
        !written) {
        ReportBookSaveFailure(written);  // nothing was written
        return;
    }
    // Shown only after a successful write, counting the contacts the plan added.
    platform::SystemDialogs().ShowMessage(
        "Import Contacts",
        Count(plan.report.added.size(), "contact was", "contacts were") + " added to the address book.",
        platform::MessageButtons::Ok);
}

void ExportContactsCommand(Program& program, const std::vector<AddresseeRecord>* chosen) {
    std::vector<AddresseeRecord> all;
    if (!chosen) {
        // A failed read stops the export only when the book file has a size; an empty book file
        // goes on and exports what was read.
        if (const Outcome read = ReadAddressBook(program.app.BookPath(), all); !read && platform::FileSize(read.path)) {
            platform::SystemDialogs().ShowMessage(
                "Error", "Could not read the address book " + platform::DisplayPath(read.path) + ": " + read.reason,
                platform::MessageButtons::Ok);
            return;
        }
    }
    const std::vector<AddresseeRecord>& records = chosen ? *chosen : all;
    platform::FileRequest request;
    request.title = "Export Contacts";
    request.startFolder = UserFolder();
    request.fileName = program.app.BookName + ".csv";
    request.filter = "CSV (*.csv)|*.csv|vCard 4.0 (*.vcf)|*.vcf";
    request.mayNotExist = true;
    request.saving = true;
    const std::optional<std::string> file = platform::SystemDialogs().RequestFile(request);
    if (!file) return;
    // Only the last four characters decide, in any case: "list.VCF" gives vCard, while
    // "list.vcard" or a name under four characters gives CSV.
    const bool vcard = file->size() >= 4 && UpperCase(file->substr(file->size() - 4)) == ".VCF";
    const std::string text =
        vcard ? ContactsAsVCard(records, program.countries) : ContactsAsCsv(records, program.countries);
    const AppState& app = program.app;
    // The chosen file is compared with the current book, its settings file and the data folder; a
    // non-empty answer names which it is and stops the export before anything is written.
    if (const std::string kept = OutputRefusal(*file, {program.CurrentBook(), app.BookSettingsPath(), app.DataFolder});
        !kept.empty()) {
        platform::SystemDialogs().ShowMessage(
            "Error",
            "Could not export to " + platform::DisplayPath(*file) + ": it is " + kept + ", which is kept as it is",
            platform::MessageButtons::Ok);
        return;
    }
    // Stream outputs are written to as they are; any other file is replaced whole.
    const platform::FileResult written =
        platform::IsStreamOutput(*file) ? platform::WriteStreamOutput(*file, text) : platform::ReplaceFile(*file, text);
    if (!written.ok) {
        platform::SystemDialogs().ShowMessage(
            "Error", "Could not export to " + platform::DisplayPath(*file) + ": " + platform::ErrorText(written.error),
            platform::MessageButtons::Ok);
        return;
    }
    // The count is of the records given or read, not of lines in the written file.
    platform::SystemDialogs().ShowMessage(
        "Export Contacts",
        Count(records.size(), "record was", "records were") + " written to " + platform::DisplayPath(*file) + ".",
        platform::MessageButtons::Ok);
}

}  // namespace qm

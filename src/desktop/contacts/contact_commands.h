// File > "Import Contacts..." and "Export Contacts...": contacts from the
// programs people already use into the current book, and the book out to
// them, through the same model code as quillmark-batch's import and export.
//
// An import asks for the files, plans them against the book, and shows what
// it would do in the "Import Contacts" window before anything is written;
// Import (the default button) writes the book as every save does (its lock,
// the backup, a whole-file rewrite, sorted and renumbered).
#pragma once

#include <vector>

#include "desktop/state/program_state.h"
#include "model/addressbook/record_store.h"
#include "model/contacts/import_files.h"

namespace qm {

inline constexpr const char* kImportFilesTitle = "Choose contact files to import";

// "N contacts to add, M already in the book, K skipped" (a file that could
// not be read counts as one skipped).
std::string ImportSummaryText(const ImportPlan& plan);

void ImportContactsCommand(Program& program);

// Writes the records (the whole book when none are given) as CSV or, for a
// name ending in ".vcf", vCard 4.0, to a file the user names.
void ExportContactsCommand(Program& program, const std::vector<AddresseeRecord>* records = nullptr);

}  // namespace qm

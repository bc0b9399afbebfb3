// "Import Contacts": what an import would do, before anything is written. A
// summary line, then a table of each file or contact left out (and each
// contact read with a fault) with the reason, and of each contact to add. Import is the default button;
// Cancel, Escape and the close box write nothing.
#pragma once

#include <string>
#include <vector>

#include "model/contacts/import.h"

namespace qm::platform {

// True when the user chose Import.
bool AskToImport(int owner, const std::string& summary, const std::vector<ImportReport::Entry>& rows);

}  // namespace qm::platform

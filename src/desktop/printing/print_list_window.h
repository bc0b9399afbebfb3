// File > "Print List...": every record of the current book, as it is on disk
// now, in the print list dialog, to print many envelopes at once. Preview
// shows the checked envelopes page by page as they print; Print sends them to the printer of the main window's
// list as one job, a page each (the PDF printer makes one file named after
// the book), with a progress window whose Cancel stops at the next envelope.
// Nothing is filed: the records are already in the book. A double-click
// picks a row into the main window's form, as the search window does.
#pragma once

#include <string>
#include <vector>

#include "desktop/state/program_state.h"
#include "desktop/books/record_commands.h"
#include "widgets/program_dialogs/print_list_dialog.h"

namespace qm {

inline constexpr const char* kEmptySenderQuestion = "The return address is empty. Print without it?";

void OpenPrintList(Program& program, AddresseeFormAccess& form);

}  // namespace qm

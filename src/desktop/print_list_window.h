// File > "Print List...": every record of the current book in a table with a
// check box each, to print many envelopes at once. The find field narrows
// the rows to those with the text in any column, in any letter case, as it is
// typed; the order is the book's (by name) or by ZIP then name. The checks
// last while the window is open. Preview shows the checked envelopes page by
// page as they print; Print sends them to the printer of the main window's
// list as one job, a page each (the PDF printer makes one file named after
// the book), with a progress window whose Cancel stops at the next envelope.
// Nothing is filed: the records are already in the book. A double-click
// picks a row into the main window's form, as the search window does.
#pragma once

#include <string>
#include <vector>

#include "desktop/program_state.h"
#include "desktop/record_commands.h"

namespace qm {

enum PrintListControlId : int {
    PrintListFindLabel = 900,
    PrintListFindField = 901,
    PrintListOrderLabel = 902,
    PrintListOrderList = 903,
    PrintListTable = 904,
    PrintListCheckAllButton = 905,
    PrintListCheckNoneButton = 906,
    PrintListCheckShownButton = 907,
    PrintListCount = 908,
    PrintListPreviewButton = 909,
    PrintListExportButton = 910,
    PrintListPrintButton = 911,
    PrintListCloseButton = 912,
    ListPreviewBox = 950,
    ListPreviewPage = 951,
    ListPreviewBackButton = 952,
    ListPreviewNextButton = 953,
};

inline constexpr const char* kByName = "Name";
inline constexpr const char* kByZip = "ZIP, then name";
inline constexpr const char* kEmptySenderQuestion = "The return address is empty. Print without it?";

// "12 of 240 envelopes"
std::string CheckedCountText(int checked, int total);

void OpenPrintList(Program& program, AddresseeFormAccess& form);

}  // namespace qm

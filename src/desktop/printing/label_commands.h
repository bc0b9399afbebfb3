// Labels from the desktop program: address labels from the print list and
// return-address labels from the Options menu, previewed as whole sheets with
// each label's outline and printed as one job of whole sheets on the printer
// the main window's list shows. A long line never stops a sheet: a label whose
// text does not fit even at the smallest size prints shortened, and the
// message after printing names it.
#pragma once

#include <string>
#include <vector>

#include "desktop/state/program_state.h"
#include "printing/render_labels.h"
#include "widgets/program_dialogs/print_list_dialog.h"
#include "widgets/program_dialogs/return_labels_dialog.h"

namespace qm {

// The sheets the program knows, as the dialogs offer them, the one whose
// description names `firstKind` ("Address Labels") that holds the most
// labels first.
std::vector<platform::SheetChoice> SheetChoices(const LabelCatalogue& catalogue, const std::string& firstKind);

// "Print List Preview" of the labels' sheets.
void PreviewLabels(Program& program, const std::string& printer, const LabelSheet& sheet,
                   const std::vector<LabelContent>& labels, int start);

// Prints them and says in a message box what was printed, or why nothing was.
void PrintLabels(Program& program, const std::string& printer, const LabelSheet& sheet,
                 const std::vector<LabelContent>& labels, int start);

// Prints the sheet's calibration sheet through the printer's shift.
void PrintCalibrationSheet(Program& program, const std::string& printer, const LabelSheet& sheet);

// Options > Return Address Labels: the book's return address and logo on a
// sheet, from a label on, on the printer `printer`.
void OpenReturnAddressLabels(Program& program, const std::string& printer);

}  // namespace qm

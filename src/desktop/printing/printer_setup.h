// Options > "Printer Setup...": the printer setup dialog for the printer
// shown in the main window's list, its settings kept in printers.inf. The
// tray picture shows the book's envelope size.
#pragma once

#include <string>

#include "desktop/state/program_state.h"

namespace qm {

void OpenPrinterSetup(Program& program, const std::string& printer);

}  // namespace qm

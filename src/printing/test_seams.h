// The printing layer's test seams: only tests (and the files that implement
// them) include this header. Each setter returns what it replaces, so a
// test's guard puts back whatever was there before it; nullptr is the real
// behaviour.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "printing/print_pack.h"
#include "printing/spooler.h"

namespace qm::platform {

// Print through this pack instead of the system's.
PrintPack* SetPrintPackForTesting(PrintPack* pack);

using PrinterListing = std::function<bool(std::vector<std::string>&)>;
// List these printers instead of the system's.
PrinterListing SetPrinterListingForTesting(PrinterListing listing);

// Called on the thread that sends a job's document, just before it is sent:
// a test's slow spooler.
std::function<void()> SetBeforeSendingForTesting(std::function<void()> hook);

using PrinterStateAnswer = std::function<PrinterState(const std::string&)>;
// Answer AskPrinterState with this instead of the spooler; safe while the
// printer-state watch asks from its own thread.
PrinterStateAnswer SetPrinterStateForTesting(PrinterStateAnswer answer);

}  // namespace qm::platform

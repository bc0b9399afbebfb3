// What a system printer takes, as its driver (its PPD) describes it: the
// page sizes it lists (by the driver's own dimensions), the range of sizes
// of its own, its default paper. Nothing is known of the PDF printer or of a printer the spooler
// does not list.
#pragma once

#include <string>

#include "model/envelope/printer_media.h"

namespace qm::platform {

PrinterMedia MediaOfPrinter(const std::string& printer);

}  // namespace qm::platform

// The delivered data files the scripts in scripts/ generate (countries.dat,
// labels.dat): read whole within a bound, one record a line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "os/outcome.h"

namespace qm {

// Reads the file (at most 1 MiB); failed with the system's reason.
Outcome ReadDeliveredFile(const std::string& path, std::string& content);

// Its record lines, without their CR LF or LF; blank lines and "#" comments left out.
std::vector<std::string> RecordLines(std::string_view content);

}  // namespace qm

// The update check's test seam: only tests (and update_check.cpp) include
// this header.
#pragma once

#include <functional>

namespace qm {

// The check's pauses call this instead of waiting (nullptr: the real
// pauses). Returns what it replaces.
std::function<void(int)> SetUpdatePauseForTesting(std::function<void(int)> pause);

}  // namespace qm

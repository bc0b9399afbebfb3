// The event loop: every event runs through one fixed, ordered table of tests,
// and each test that matches runs its command to the end.
#pragma once

#include "desktop/state/program_state.h"
#include "widgets/window.h"

namespace qm {

// Runs one event through the dispatch table.
void DispatchEvent(Program& program, const platform::Event& event);

// Waits for and dispatches events until a quit is requested.
void RunEventLoop(Program& program);

}  // namespace qm

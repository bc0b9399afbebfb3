// The desktop program from start to end: start-up, the event loop, shutdown.
#pragma once

#include "desktop/state/program_state.h"
#include "model/settings/startup.h"

namespace qm {

// Runs Quillmark with the folders of the environment; returns the process
// exit code.
int RunProgram();

// Start-up up to the event loop, in a running window system: the settings,
// the main window filled from them, the logo, the address book and the ZIP
// codes, and the focus in the first field. False when the window cannot be
// opened.
bool StartProgram(Program& program, const ProgramFolders& folders);

// Closes the main window.
void StopProgram(Program& program);

}  // namespace qm

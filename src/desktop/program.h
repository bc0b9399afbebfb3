// The desktop program from start to end: start-up, the event loop, shutdown.
#pragma once

#include "desktop/program_state.h"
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

// Takes the hold on the current book (a book another program holds is read
// here but not written, and the user is told once) and loads it. A book that
// does not exist yet is held from its first save on.
void HoldAndLoadCurrentBook(Program& program);

// Whether the program holds the current book, taking the hold now for a book
// that did not exist when it was opened; false (with the reason in
// bookHold) when another program holds it.
bool HoldCurrentBook(Program& program);

// Says once when the current book's settings file exists but cannot be read
// (too large, no permission): its values are not applied, nor saved.
void ReportUnreadableBookSettings(const Program& program);

// Puts the focus into the sender name when it is empty, else into the
// addressee name, and starts the hint time-out.
void FocusFirstField(Program& program);

}  // namespace qm

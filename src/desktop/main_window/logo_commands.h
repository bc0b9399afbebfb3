// The sender logo in the main window: the stored logo shown at start-up, and
// a new one chosen by double-clicking the logo box.
#pragma once

#include "desktop/state/program_state.h"

namespace qm {

// Loads the book's stored logo, or the placeholder when there is none, and
// shows it in the window's logo box.
void ShowStoredLogo(Program& program);

// Asks for a new logo file and loads it; a cancel removes the logo, and a
// file of another kind is refused with a message. The caller then saves the
// book settings, which store the choice.
void ChangeLogo(Program& program);

}  // namespace qm

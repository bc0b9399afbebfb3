// The main window's hint line: a field's hint while it has the focus, what
// the last command did, gone after ten seconds or at the next focus change.
#pragma once

#include <string>

#include "desktop/state/program_state.h"

namespace qm {

// The hint of the "Saved to" line (a click opens the PDF).
inline constexpr int kSavedToHint = 14;

// Shows a text in the hint line's own red; a "Saved to" line shown before goes.
void ShowHintText(Program& program, const std::string& text);

// The hint of the field that got the focus; a focus change the program made
// keeps a lasting hint.
void ShowFieldHint(Program& program, int control, bool byProgram);

// The field hint shown in HintLine, 0 for none.
int CurrentHintId(const Program& program);

// Starts the hint time-out from the current clock, and clears the hint.
void StartHintTimer(Program& program);

// Clears HintLine.
void ClearHint(Program& program);

}  // namespace qm

// The book the program works on: the hold on it (its lock), and what is
// said once when it or its settings cannot be read.
#pragma once

#include "desktop/state/program_state.h"

namespace qm {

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

}  // namespace qm

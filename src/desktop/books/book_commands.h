// New and Load: switching the current address book. Both save the settings of
// the book being left, close the main window while the file requester asks
// for a book, record the choice in qm.inf, and open the main window again on
// the chosen book.
#pragma once

#include "desktop/state/program_state.h"

namespace qm {

// File > "&Load": makes the chosen book current. A cancelled requester opens
// the book it had again. When the chosen book file stands in the chosen
// folder, that folder is the book's, whatever its settings file recorded.
void LoadBookCommand(Program& program);

// File > "&New": makes a new book with one sample record and fresh settings
// (the positions shown carried over). An existing book of the chosen name is
// replaced only when the user agrees, and its records are first copied to
// its backup; otherwise, as for a cancel, the book it had opens again.
void NewBookCommand(Program& program);

inline constexpr const char* kBookRequestTitle = "Please choose Address Book file to load";
inline constexpr const char* kBookRequestFilter =
    "ADdressBook (*.adb)|*.adb|Backup Files (*.bak)|*.bak|All files (*.*)|*.*";

}  // namespace qm

// How the program's own dialogs take the keyboard, as people expect of any
// dialog: Return on a focused button presses that button, Return anywhere
// else presses the dialog's default button, Escape cancels, and Tab reaches
// every button in the order they stand.
#pragma once

class QDialog;
class QPushButton;

namespace qm::platform {

// Call once the dialog has all its controls. `byDefault` is the button
// Return presses from a field (none: Return there presses nothing).
void UseDialogKeys(QDialog& dialog, QPushButton* byDefault);

}  // namespace qm::platform

// The main window: its build, the reading and filling of its fields, and the
// window number every command addresses.
#pragma once

#include <string>

#include "widgets/window.h"
#include "desktop/state/program_state.h"
#include "model/addressbook/record_store.h"
#include "model/envelope/envelope.h"
#include "model/settings/book_settings.h"

namespace qm {

// The hint line's colours: hints in red, a "Saved to" line in plain text.
inline constexpr platform::Rgb kHintRed{255, 0, 0};
inline constexpr platform::Rgb kPlainText{0, 0, 0};

// Said when a paste is longer than a field holds.
inline constexpr const char* kPasteCutHint = "The pasted text was cut to the 1000 characters a field holds";

// Said when a typed or pasted character has no letter on the envelope.

// The main window's number, 0 while there is none.
inline int MainWindow(const Program& program) { return program.ui.window; }

// Builds the main window at (x, y) (0 or less: 250 and 200) with its menus,
// toolbar, shortcuts and controls, the printer list filled from the system's
// printers. May change the book's DefaultPrinter (a single printer becomes it).
// Clears the ZIP lookup switch and shows the blue hints. False, with nothing
// created, when the window cannot be opened.
bool BuildMainWindow(Program& program, int x, int y, const std::string& title);

// Closes the main window.
void CloseMainWindow(Program& program);

// Fills the sender, position and path fields from the current settings.
void FillMainWindow(const Program& program);

// What the settings save takes from the window now.
BookSettingsForm ReadBookSettingsForm(const Program& program);

// The six addressee fields.
AddresseeForm ReadAddresseeForm(const Program& program);
// Sets the six addressee fields (no change events).
void FillAddresseeForm(const Program& program, const AddresseeForm& form);
// Empties the six addressee fields in order and puts the focus into the name.
void EmptyAddresseeForm(const Program& program);

// Every field printing and the preview read.
EnvelopeTexts ReadEnvelopeFields(const Program& program);

// Whether the four blue hint labels are shown.
void SetBlueHintsShown(Program& program, bool shown);

// Saves the book settings from what the window shows now.
void SaveSettingsFromWindow(Program& program);

// Checks the book's envelope size in Options > Envelope Size, and only it.
void ShowEnvelopeSizeChecked(const Program& program);
// The size of that menu command becomes the book's, stored with its settings.
void ChooseEnvelopeSize(Program& program, int command);

// Where ToFontSample goes for an address size text.
struct SampleBox {
    int x, y, w, h;
};
SampleBox ToFontSampleBox(const std::string& addressSize);

// Puts the focus into the sender name when it is empty, else into the
// addressee name, and starts the hint time-out.
void FocusFirstField(Program& program);

}  // namespace qm

/*
 * Drives the main window's hint line. A fixed table gives each field its hint, and ShowFieldHint
 * picks that hint on a focus change unless a lasting or postal-code hint must stay. The other
 * calls reset what is shown. MainWindowState carries the shared state: hintId for the field hint
 * on display, the lastingHint and postalCodeHint flags, savedPdf for a "Saved to" line, and
 * hintShownAt, the clock reading the time-out counts from.
 */
#include "desktop/main_window/hint_line.h"

#include <array>
#include <utility>

#include "desktop/state/controls.h"
#include "desktop/main_window/country_field.h"
#include "desktop/main_window/main_window.h"
#include "os/clock.h"
#include "widgets/window.h"

namespace qm {

namespace {

struct FieldHint {
    int field;
    const char* text;
};
// A hint's id is its index here plus one, so ids run from 1 to 13. That leaves 0 meaning none and
// keeps kSavedToHint, 14, apart from them.
constexpr std::array<FieldHint, 13> kHints = {{
    {AddresseeNameField, "Enter Company Name or Addressee Name"},
    {AddresseeStreetField, "ATTN: {Name} if Company Name used above otherwise enter #### Street Number"},
    {AddresseeSuiteField, "Suite, Apt #, Dept Name, or #### Street Name if ATTN: line used above"},
    {AddresseeZipField, "Zipcode - will autofill City/State if found in database"},
    {AddresseeCityField, "City name - should be autofilled if valid Zipcode entered"},
    {AddresseeStateField, "State - 2 character US State abbreviation"},
    {SenderNameField, "Enter YOUR name or Company name"},
    {SenderStreetField, "Enter YOUR street address"},
    {SenderCityStateZipField, "Enter YOUR City, State, zipcode"},
    {SenderVerticalField, "This is the Vertical (up/down) Location of the Sender Address"},
    {SenderHorizontalField, "This is the Horizontal (left/right) Location of the Sender Address"},
    {AddresseeVerticalField, "This is the Vertical (up/down) Location of the TO Address"},
    {AddresseeHorizontalField, "This is the Horizontal (left/right) Location of the TO Address"},
}};

}  // namespace

// A hint in the hint line's own red; a "Saved to" line shown before goes.
void ShowHintText(Program& program, const std::string& text) {
    const int w = program.ui.window;
    platform::SetControlText(w, HintLine, text);
    // Only a "Saved to" line leaves savedPdf set. Its colour and clickability are put back, so the
    // plain hint that replaces it looks as any other.
    if (!program.ui.savedPdf.empty()) {
        program.ui.savedPdf.clear();
        platform::SetControlColor(w, HintLine, kHintRed);
        platform::SetControlClickable(w, HintLine, false);
    }
}

void ShowFieldHint(Program& program, int control, bool byProgram) {
    MainWindowState& ui = program.ui;
    // A lasting hint survives focus moves the program makes, but a move by the user replaces it.
    if (byProgram && ui.lastingHint) return;
    // The flag is cleared as it is read, so only the one focus change right after a postal-code
    // hint is skipped.
    if (std::exchange(ui.postalCodeHint, false)) return;  // the word on the postal code stays
    ui.lastingHint = false;
    for (size_t i = 0; i < kHints.size(); ++i) {
        // A field whose hint is already on display is not shown again. For example, refocusing the
        // street field while hintId is 2 changes nothing but the clock.
        const int id = static_cast<int>(i) + 1;
        if (kHints[i].field == control && ui.hintId != id) {
            // Abroad, the city line's fields are hinted in the country's words.
            const std::string abroad = CountryFieldHint(program, control);
            ShowHintText(program, abroad.empty() ? kHints[i].text : abroad);
            ui.hintId = id;
        }
    }
    // The clock restarts even when the control has no hint in the table.
    ui.hintShownAt = platform::MillisecondClock();
}

int CurrentHintId(const Program& program) { return program.ui.hintId; }

void ClearHint(Program& program) {
    ShowHintText(program, "");
    program.ui.hintId = 0;
    program.ui.lastingHint = false;
}

// Zeroing hintId lets the next focus show its hint, even for the field whose hint was on display.
void StartHintTimer(Program& program) {
    program.ui.hintId = 0;
    program.ui.lastingHint = false;
    program.ui.hintShownAt = platform::MillisecondClock();
}

}  // namespace qm

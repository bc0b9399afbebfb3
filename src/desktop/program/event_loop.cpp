#include "desktop/program/event_loop.h"

#include <array>
#include <cstdint>
#include <string>

#include "desktop/help/about_window.h"
#include "desktop/books/book_commands.h"
#include "desktop/contacts/contact_commands.h"
#include "desktop/state/controls.h"
#include "desktop/main_window/font_commands.h"
#include "desktop/main_window/country_field.h"
#include "desktop/main_window/hint_line.h"
#include "desktop/main_window/logo_commands.h"
#include "desktop/main_window/main_window.h"
#include "desktop/printing/label_commands.h"
#include "desktop/printing/preview.h"
#include "desktop/printing/printer_setup.h"
#include "desktop/printing/print_command.h"
#include "desktop/printing/print_list_window.h"
#include "desktop/state/printer_state_line.h"
#include "desktop/books/record_commands.h"
#include "desktop/books/shared_book.h"
#include "desktop/books/search_window.h"
#include "desktop/help/update_check.h"
#include "model/addressbook/pasted_address.h"
#include "model/zip/zip_table.h"
#include "os/clock.h"
#include "text/letters.h"

namespace qm {

namespace {

using platform::Event;
using platform::EventKind;
using platform::EventType;

bool Is(const Event& e, int control, EventType type) {
    return e.kind == EventKind::Control && e.number == control && e.type == type;
}
bool Clicked(const Event& e, int control) { return Is(e, control, EventType::Click); }
// A command test compares the number alone: no control carries a command's.
bool Command(const Event& e, int number) { return e.number == number; }

class WindowAutofillFields final : public AutofillFields {
public:
    explicit WindowAutofillFields(int window) : w_(window) {}
    std::string City() const override { return platform::ControlText(w_, AddresseeCityField); }
    std::string State() const override { return platform::ControlText(w_, AddresseeStateField); }
    std::string Zip() const override { return platform::ControlText(w_, AddresseeZipField); }
    void SetCity(const std::string& text) override { platform::SetControlText(w_, AddresseeCityField, text); }
    void SetState(const std::string& text) override { platform::SetControlText(w_, AddresseeStateField, text); }

private:
    int w_;
};

class LookupCheckMark final : public CheckMark {
public:
    explicit LookupCheckMark(int window) : w_(window) {}
    bool Checked() const override { return platform::MenuChecked(w_, MenuDisableZipLookup); }
    void SetChecked(bool checked) override { platform::SetMenuChecked(w_, MenuDisableZipLookup, checked); }

private:
    int w_;
};

// The focused control when it is one of the window's text fields, else -1.
int FocusedTextField(int window) {
    const int focused = platform::FocusedControl(window);
    return focused >= 0 && platform::IsTextField(window, focused) ? focused : -1;
}

void Cut(int window) {
    const int field = FocusedTextField(window);
    if (field < 0) return;
    platform::SetClipboardText(platform::ControlText(window, field));
    platform::SetControlText(window, field, "");
}

void Copy(int window) {
    const int field = FocusedTextField(window);
    if (field >= 0) platform::SetClipboardText(platform::ControlText(window, field));
}

// Pastes the clipboard's text into the field: by the menu it replaces the
// field's whole text, by the keyboard it goes in at the cursor. An address
// block pasted into an empty addressee name fills the addressee fields;
// anything else goes in as one line, without "^" in an addressee field.
enum class PasteBy { Menu, Keyboard };

void PasteInto(Program& program, int field, PasteBy by) {
    const int window = program.ui.window;
    const std::string text = platform::ClipboardText();
    if (field == AddresseeNameField && platform::ControlText(window, AddresseeNameField).empty()) {
        if (const std::optional<AddresseeForm> address = SplitAddressBlock(text)) {
            FillAddresseeForm(program, *address);
            program.store.NewEntryFlag = true;  // typed in, as it were, afresh
            platform::FocusControl(window, AddresseeZipField);
            return;
        }
    }
    const bool addressee = field >= AddresseeNameField && field <= AddresseeZipField;
    std::string line = PastedLine(text, !addressee);
    // A field's bound counts characters, whatever their script.
    const size_t held = by == PasteBy::Menu ? 0 : CharacterCount(platform::ControlText(window, field));
    const size_t room = held < platform::kMaxFieldLength ? platform::kMaxFieldLength - held : 0;
    if (CharacterCount(line) > room) {
        line = FirstCharacters(line, room);
        ShowHintText(program, kPasteCutHint);
        program.ui.hintShownAt = platform::MillisecondClock();
    }
    if (by == PasteBy::Menu)
        platform::SetControlText(window, field, line);
    else
        platform::InsertText(window, field, line);
}

void Paste(Program& program) {
    const int field = FocusedTextField(program.ui.window);
    if (field >= 0) PasteInto(program, field, PasteBy::Menu);
}

class MainAddresseeForm final : public AddresseeFormAccess {
public:
    explicit MainAddresseeForm(Program& program) : p_(program) {}
    AddresseeForm Read() const override { return ReadAddresseeForm(p_); }
    void Empty() override { EmptyAddresseeForm(p_); }
    void Fill(const AddresseeForm& form) override { FillAddresseeForm(p_, form); }
    void ClearHint() override { qm::ClearHint(p_); }
    void ShowHint(const std::string& text) override { ShowHintText(p_, text); }

private:
    Program& p_;
};

class MainPrintWindow final : public PrintWindow {
public:
    explicit MainPrintWindow(Program& program) : p_(program) {}
    EnvelopeTexts Fields() const override { return ReadEnvelopeFields(p_); }
    std::string PrinterShown() const override { return platform::ControlText(p_.ui.window, PrinterList); }
    std::string CopiesText() const override { return platform::ControlText(p_.ui.window, CopiesField); }
    void ClearHint() override { qm::ClearHint(p_); }
    void SaveSettings() override { SaveSettingsFromWindow(p_); }
    void AfterLastCopy() override {
        MainAddresseeForm form(p_);
        PrintSaveStep(p_, form);
    }
    void ShowLastingHint(const std::string& text) override {
        ShowHintText(p_, text);
        platform::Announce(p_.ui.window, text);
        p_.ui.hintId = 0;
        p_.ui.hintShownAt = platform::MillisecondClock();
        p_.ui.lastingHint = true;
    }
    void RefreshPrinterState() override { qm::RefreshPrinterState(p_); }
    void ShowSavedTo(const std::string& pdfFile) override {
        // Not a warning: the line reads as plain text and opens the file when clicked.
        platform::SetControlPathText(p_.ui.window, HintLine, "Saved to ", pdfFile);
        platform::SetControlColor(p_.ui.window, HintLine, kPlainText);
        platform::SetControlClickable(p_.ui.window, HintLine, true);
        p_.ui.savedPdf = pdfFile;
        platform::Announce(p_.ui.window, "Saved to " + platform::DisplayPath(pdfFile));
        p_.ui.hintId = kSavedToHint;
        p_.ui.hintShownAt = platform::MillisecondClock();
        p_.ui.lastingHint = true;
    }

private:
    Program& p_;
};

// Fills city and state from the ZIP code when both are blank, for an
// addressee in the United States.
void AutofillFromZip(Program& program) {
    if (!CountryCodeShown(program).empty()) return;
    WindowAutofillFields fields(program.ui.window);
    AutofillCityState(fields, program.zips);
}

void Quit(Program& program) {
    SaveSettingsFromWindow(program);  // the printer shown becomes the book's default printer
    program.app.QuitRequested = true;
}

// The update window left open after a failed check: its close box, Alt+F4
// or Escape close it. True when the event was the update window's.
bool HandledByUpdateWindow(Program& program, const Event& e) {
    if (!program.ui.updateWindow || e.window != program.ui.updateWindow) return false;
    if (e.kind == EventKind::Close || Command(e, KeyEscape)) {
        platform::CloseWindow(program.ui.updateWindow);
        program.ui.updateWindow = 0;
    }
    return true;
}

// What typing and moving between fields does: a new entry, the book
// settings saved and the hints.
void DispatchFieldEvents(Program& program, const Event& e) {
    const int main = program.ui.window;
    auto Empty = [main](int control) { return platform::ControlText(main, control).empty(); };
    // A name typed with the other five addressee fields empty starts a new entry.
    if (Is(e, AddresseeNameField, EventType::TextChanged)) {
        program.store.NewEntryFlag = Empty(AddresseeStreetField) && Empty(AddresseeSuiteField) &&
                                     Empty(AddresseeCityField) && Empty(AddresseeStateField) &&
                                     Empty(AddresseeZipField);
    }
    // Leaving a sender or position field saves the book settings.
    if (e.kind == EventKind::Control && e.type == EventType::LostFocus &&
        (e.number == SenderNameField || e.number == SenderStreetField || e.number == SenderCityStateZipField ||
         e.number == SenderVerticalField || e.number == SenderHorizontalField || e.number == AddresseeVerticalField ||
         e.number == AddresseeHorizontalField)) {
        SaveSettingsFromWindow(program);
    }
    // A field's hint as it gets the focus.
    if (e.kind == EventKind::Control && e.type == EventType::GotFocus) ShowFieldHint(program, e.number, e.byProgram);
    // A hint goes after ten seconds.
    if (platform::MillisecondClock() - program.ui.hintShownAt > 10000) ClearHint(program);
}

// The main window's own buttons and their keys: fonts, ZIP lookup, save,
// clear, print, search, logo, delete.
void DispatchFormCommands(Program& program, const Event& e, MainAddresseeForm& form) {
    const int main = program.ui.window;
    // The sender and addressee fonts.
    if (Clicked(e, SenderFontButton) || Command(e, MenuSetSenderFont)) ChooseSenderFont(program);
    if (Clicked(e, ToFontButton) || Command(e, MenuSetToFont)) ChooseToFont(program);
    // The ZIP lookup switch.
    if (Command(e, MenuDisableZipLookup)) {
        LookupCheckMark mark(main);
        ToggleZipLookup(mark, program.zips);
    }
    // Leaving the ZIP field: the autofill for the United States; a postal code abroad is checked.
    if (Is(e, AddresseeZipField, EventType::LostFocus)) {
        AutofillFromZip(program);
        if (const std::string hint = PostalCodeHint(program); !hint.empty()) {
            ShowHintText(program, hint);
            platform::Announce(main, hint);
            program.ui.postalCodeHint = true;
        }
    }
    // Another country: the city line's fields say what they hold.
    if (Is(e, CountryList, EventType::TextChanged)) ShowCountryChosen(program);
    const bool saves = Clicked(e, SaveButton) || Command(e, KeyF4) || Command(e, MenuSave);
    const bool prints = Clicked(e, PrintButton) || Command(e, KeyF6) || Command(e, MenuPrint);
    // A save, print or preview asked for with the cursor still in the ZIP field
    // reads the form as leaving the field would have left it.
    if (saves || prints || Command(e, MenuPrintPreview)) AutofillFromZip(program);
    // Save the addressee record.
    if (saves) {
        const std::string missing = FieldsMissingHint(program);  // read before the form is emptied
        SaveRecord(program, form);
        ShowLastingHint(program, missing);
    }
    // Clear the form.
    if (Clicked(e, ClearButton)) ClearRecord(program, form);
    // Another printer chosen: what it is doing.
    if (Is(e, PrinterList, EventType::TextChanged)) RefreshPrinterState(program);
    // Print.
    if (prints) {
        const std::string missing = FieldsMissingHint(program);
        MainPrintWindow window(program);
        PrintCommand(program, window);
        if (platform::ControlText(main, HintLine).empty()) ShowLastingHint(program, missing);
    }
    // The "Saved to" line opens the PDF it names.
    if (Clicked(e, HintLine) && !program.ui.savedPdf.empty()) platform::OpenWithDesktop(program.ui.savedPdf);
    // The search window.
    if (Clicked(e, SearchButton) || Command(e, KeyF3)) OpenSearchWindow(program, form);
    // A new logo.
    if (Is(e, LogoBox, EventType::DoubleClick)) {
        ChangeLogo(program);
        SaveSettingsFromWindow(program);
    }
    // Delete the current record.
    if (Clicked(e, DeleteButton) || Command(e, KeyF8)) DeleteRecord(program, form);
}

// The menus and the remaining keys: books, preview, clipboard, lists and
// contacts, printer setup, labels, updates, About, hints, quit.
void DispatchMenuCommands(Program& program, const Event& e, MainAddresseeForm& form) {
    const int main = program.ui.window;
    // Load and new address book.
    if (Command(e, MenuLoad)) LoadBookCommand(program);
    if (Command(e, MenuNew)) NewBookCommand(program);
    // The print preview.
    if (Command(e, MenuPrintPreview)) {
        OpenPrintPreview(program, ReadEnvelopeFields(program), platform::ControlText(main, PrinterList));
    }
    // Cut, Copy, Paste.
    if (Command(e, MenuCut)) Cut(main);
    if (Command(e, MenuCopy)) Copy(main);
    if (Command(e, MenuPaste)) Paste(program);
    if (e.kind == EventKind::Control && e.type == EventType::Paste && e.window == main &&
        platform::IsTextField(main, e.number)) {
        PasteInto(program, e.number, PasteBy::Keyboard);
    }
    // The envelope size and the printer's feed.
    if (e.kind == EventKind::Command && e.window == main && e.number >= MenuEnvelopeSizeFirst &&
        e.number <= MenuEnvelopeSizeLast) {
        ChooseEnvelopeSize(program, e.number);
    }
    if (Command(e, MenuPrintList)) OpenPrintList(program, form);
    if (Command(e, MenuImportContacts)) ImportContactsCommand(program);
    if (Command(e, MenuExportContacts)) ExportContactsCommand(program);
    if (Command(e, MenuPrinterSetup)) OpenPrinterSetup(program, platform::ControlText(main, PrinterList));
    if (Command(e, MenuHomeCountry)) ChooseHomeCountry(program);
    // A shared address book: connect, sync when asked, and now and then.
    if (Command(e, MenuConnectBook)) ConnectBookCommand(program);
    if (Command(e, MenuRefreshBook)) RefreshBookCommand(program);
    if (Command(e, SyncDue)) SyncBookQuietly(program);
    if (Command(e, MenuReturnAddressLabels)) {
        SaveSettingsFromWindow(program);  // the return address as the main window shows it
        OpenReturnAddressLabels(program, platform::ControlText(main, PrinterList));
    }
    // Check for updates.
    if (Command(e, MenuCheckUpdates)) CheckForUpdatesCommand(program);
    // About.
    if (Command(e, KeyF1) || Command(e, MenuAbout)) ShowAboutWindow(program);
    // The blue hints.
    if (Command(e, KeyF2)) SetBlueHintsShown(program, !program.ui.blueHintsShown);
    // Quit, for the main window's own events.
    if (e.window == main && (e.kind == EventKind::Close || Command(e, KeyEscape) || Command(e, MenuQuit))) {
        Quit(program);
    }
}

}  // namespace

void DispatchEvent(Program& program, const Event& e) {
    if (HandledByUpdateWindow(program, e)) return;
    DispatchFieldEvents(program, e);
    MainAddresseeForm form(program);
    DispatchFormCommands(program, e, form);
    DispatchMenuCommands(program, e, form);
}

void RunEventLoop(Program& program) {
    while (!program.app.QuitRequested) DispatchEvent(program, platform::WaitEvent());
}

}  // namespace qm

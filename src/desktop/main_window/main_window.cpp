/*
 * Builds the main window and moves data between its controls and the program state.
 * BuildMainWindow opens the window, resets MainWindowState, and adds the menus, toolbar, shortcuts
 * and every control before styling the hint labels and font samples. The controls are made in Tab
 * order, with the country list then moved after the ZIP field. The Read functions gather field
 * texts into BookSettingsForm, AddresseeForm and EnvelopeTexts, and the Fill functions write them
 * back. The envelope size menu and EnvelopeSizeLine both follow the order of EnvelopeSizes().
 */
#include "desktop/main_window/main_window.h"

#include <iterator>

#include "model/envelope/envelope_size.h"

#include <vector>

#include "text/text.h"
#include "printing/printers.h"
#include "widgets/dialogs.h"
#include "widgets/window.h"
#include "model/envelope/fonts.h"
#include "model/settings/settings_file.h"
#include "desktop/state/controls.h"
#include "desktop/main_window/country_field.h"
#include "desktop/main_window/hint_line.h"
#include "desktop/state/printer_state_line.h"
#include "model/zip/zip_table.h"

namespace qm {

namespace {

using platform::Align;
using platform::Rect;

// Client area size in the units OpenWindow takes; every control rectangle below is placed inside
// it.
constexpr int kClientWidth = 660;
constexpr int kClientHeight = 310;
// Colour of the four hint labels left of the addressee fields, set in BuildMainWindow.
const platform::Rgb kBlue{0, 102, 255};

void AddMenus(int w) {
    using platform::MenuEntry;
    const MenuEntry separator{};
    platform::AddMenu(w, "&File",
                      {{MenuNew, "&New"},
                       {MenuLoad, "&Load"},
                       {MenuSave, "&Save"},
                       separator,
                       {MenuPrint, "&Print"},
                       {MenuPrintPreview, "Print Preview"},
                       {MenuPrintList, "Print Lis&t..."},
                       {MenuImportContacts, "&Import Contacts..."},
                       {MenuExportContacts, "&Export Contacts..."},
                       separator,
                       {MenuConnectBook, "&Connect Address Book..."},
                       {MenuRefreshBook, "&Refresh"},
                       separator,
                       {MenuQuit, "&Quit"}});
    platform::AddMenu(w, "&Edit",
                      {{MenuCut, "Cut"},
                       {MenuCopy, "Copy"},
                       {MenuPaste, "Paste"},
                       separator,
                       {MenuSetSenderFont, "Set Sender Font"},
                       {MenuSetToFont, "Set To Font"}});
    // Each envelope size gets command MenuEnvelopeSizeFirst plus its index in EnvelopeSizes().
    // ChooseEnvelopeSize and ShowEnvelopeSizeChecked undo that sum, so this numbering and their
    // lookups must keep the same order.
    std::vector<MenuEntry> sizes;
    int number = MenuEnvelopeSizeFirst;
    for (const EnvelopeSize& size : EnvelopeSizes()) sizes.push_back({number++, EnvelopeSizeLabel(size), true});
    platform::AddMenu(w, "&Options",
                      {{MenuDisableZipLookup, "Disable Zipcode Lookup", true},
                       {0, "Envelope Size", false, sizes},
                       {MenuPrinterSetup, "Printer Setup..."},
                       {MenuReturnAddressLabels, "Return Address Labels..."},
                       {MenuHomeCountry, "Home Country..."}});
    platform::AddMenu(w, "&Help", {{MenuCheckUpdates, "Check for Updates"}, {MenuAbout, "About"}});
}

void AddToolbarAndShortcuts(int w) {
    using platform::StandardImage;
    using platform::ToolEntry;
    const ToolEntry separator{};
    platform::AddToolbar(w, {{MenuNew, StandardImage::FileNew, "New Addressbook"},
                             {MenuLoad, StandardImage::FileOpen, "Load Addressbook"},
                             {MenuSave, StandardImage::FileSave, "Save Addresses"},
                             separator,
                             {MenuPrint, StandardImage::Print, "Print"},
                             {MenuPrintPreview, StandardImage::PrintPreview, "Print Preview"},
                             separator,
                             {MenuCut, StandardImage::Cut, "Cut"},
                             {MenuCopy, StandardImage::Copy, "Copy"},
                             {MenuPaste, StandardImage::Paste, "Paste"},
                             separator,
                             {MenuAbout, StandardImage::Help, "Help"}});
    using platform::Key;
    // Each key is bound to a command number, which reaches the window's command handling like a
    // menu choice.
    const std::pair<Key, int> keys[] = {{Key::Escape, KeyEscape}, {Key::F1, KeyF1}, {Key::F2, KeyF2}, {Key::F3, KeyF3},
                                        {Key::F4, KeyF4},         {Key::F6, KeyF6}, {Key::F8, KeyF8}};
    for (auto [key, number] : keys) platform::AddShortcut(w, key, number);
}

// The printer list: the spooler's printers in its order, the book's default
// printer selected when one matches exactly, a lone printer becoming it.
void AddPrinterList(int w, BookSettings& book) {
    // When ListPrinters fails, the function returns before the drop-down is made, so the window
    // then has no PrinterList control.
    std::vector<std::string> names;
    if (!platform::ListPrinters(names)) return;
    int selected = 0;
    std::vector<std::string> items;
    // With two or more printers, the last exact match of the book's default printer is selected,
    // else the first. For example, names {"A", "B"} with default "B" select index 1.
    if (names.size() >= 2) {
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] == book.DefaultPrinter) selected = static_cast<int>(i);
        }
        items = names;
    } else if (names.size() == 1) {
        book.DefaultPrinter = names[0];
        items = names;
    }
    platform::AddDropDown(w, PrinterList, {60, 235, 300, 20}, items, selected);
}

// Builds the sample label's font from the stored texts, with the size turned into a drawing size
// and the style text into bold and italic flags.
platform::FontSpec SampleFont(const std::string& face, const std::string& size, const std::string& style) {
    const FontStyle flags = StyleOf(style);
    return {face, DrawingFontSize(TextToInt32(size)), IsBold(flags), IsItalic(flags)};
}

using platform::AddButton;
using platform::AddLabel;
using platform::AddTextField;

// Controls are made in their Tab order.
void AddSenderAndAddresseeFields(int w) {
    // The ZIP field is made before city and state though it sits right of them, so Tab goes from
    // the suite line to the ZIP and only then to city and state.
    platform::AddPictureBox(w, LogoBox, {5, 32, 100, 100});
    AddLabel(w, LogoHint, {5, 137, 120, 98},
             "Double Click image/ box above to change logo\nNOTE: Cancelling file dialog will delete current logo",
             Align::Left);
    AddTextField(w, SenderNameField, {110, 32, 210, 20}, "");
    AddTextField(w, SenderStreetField, {110, 53, 210, 20}, "");
    AddTextField(w, SenderCityStateZipField, {110, 74, 210, 20}, "");
    AddTextField(w, AddresseeNameField, {330, 110, 230, 20}, "");
    AddTextField(w, AddresseeStreetField, {330, 131, 230, 20}, "");
    AddTextField(w, AddresseeSuiteField, {330, 152, 230, 20}, "");
    AddTextField(w, AddresseeZipField, {490, 173, 70, 20}, "");
    AddTextField(w, AddresseeCityField, {330, 173, 130, 20}, "");
    AddTextField(w, AddresseeStateField, {460, 173, 30, 20}, "");
}

// The printer label is made before the list, keeping them together in Tab order.
void AddPrintAndRecordControls(int w, BookSettings& book) {
    AddLabel(w, PrinterLabel, {10, 237, 40, 20}, "Printer", Align::Right);
    AddPrinterList(w, book);
    AddButton(w, PrintButton, {570, 230, 80, 30}, "Print");
    AddLabel(w, CopiesLabel, {370, 237, 80, 20}, "Number Copies", Align::Right);
    AddTextField(w, CopiesField, {460, 237, 40, 20}, "1");
    AddButton(w, SearchButton, {570, 106, 30, 20}, "...");
    AddButton(w, ClearButton, {610, 106, 40, 20}, "Clear");
    AddButton(w, SaveButton, {570, 133, 30, 20}, "Save");
    AddButton(w, DeleteButton, {610, 133, 40, 20}, "Delete");
}

void AddLabelsAndStatusLines(int w) {
    AddLabel(w, ToLabel, {307, 90, 40, 20}, "TO:", Align::Right);
    AddLabel(w, NameHintLabel, {185, 113, 140, 20}, "Name", Align::Right);
    AddLabel(w, StreetHintLabel, {185, 135, 140, 20}, "Street Address/Attn:", Align::Right);
    AddLabel(w, SuiteHintLabel, {185, 155, 140, 20}, "Optional Suite, Apt", Align::Right);
    AddLabel(w, CityStateZipHintLabel, {185, 175, 140, 20}, "City, State, Zipcode", Align::Right);
    AddLabel(w, HintLine, {150, 200, 500, 20}, "", Align::Left);
    AddLabel(w, PrinterStateLine, {60, 256, 500, 16}, "", Align::Left);
    AddLabel(w, BookPathLine, {10, 272, 560, 20}, "", Align::Left);
    AddLabel(w, EnvelopeSizeLine, {570, 262, 88, 28}, "", Align::Center);
    AddLabel(w, VerticalLocationsLabel, {378, 35, 110, 20}, "Vertical Locations", Align::Right);
    AddLabel(w, HorizontalLocationsLabel, {378, 65, 110, 20}, "Horizontal Locations", Align::Right);
    AddLabel(w, SenderColumnLabel, {502, 52, 50, 20}, "Sender", Align::Left);
    AddLabel(w, AddresseeColumnLabel, {573, 52, 50, 20}, "Addressee", Align::Left);
}

// The two font samples start hidden. The addressee sample's box depends on the stored size through
// ToFontSampleBox, which ChooseFont uses again when the size changes.
void AddPositionsAndFonts(int w, const BookSettings& book) {
    AddTextField(w, SenderVerticalField, {490, 32, 60, 20}, "");
    AddTextField(w, SenderHorizontalField, {490, 65, 60, 20}, "");
    AddTextField(w, AddresseeVerticalField, {570, 32, 60, 20}, "");
    AddTextField(w, AddresseeHorizontalField, {570, 65, 60, 20}, "");
    AddLabel(w, SenderFontSample, {10, 97, 185, 36}, "Sample Sender Font", Align::Left);
    platform::SetControlVisible(w, SenderFontSample, false);
    AddButton(w, SenderFontButton, {110, 100, 90, 30}, "Set Sender Font");
    SampleBox box = ToFontSampleBox(book.AddressSize);
    AddLabel(w, ToFontSample, {box.x, box.y, box.w, box.h}, "Sample To Address Font", Align::Left);
    platform::SetControlVisible(w, ToFontSample, false);
    AddButton(w, ToFontButton, {570, 160, 80, 30}, "Set To Font");
}

// What each control is called, for tests and style sheets, and for a screen reader.
const platform::ControlDescription kMainControls[] = {
    {LogoBox, "LogoBox", "Logo", "The picture printed beside the return address; double-click to choose one"},
    {SenderNameField, "SenderNameField", "Sender name", "Line 1 of the return address"},
    {SenderStreetField, "SenderStreetField", "Sender street", "Line 2 of the return address"},
    {SenderCityStateZipField, "SenderCityStateZipField", "Sender city, state and ZIP", "Line 3 of the return address"},
    {AddresseeNameField, "AddresseeNameField", "Addressee name", "The addressee's name or company"},
    {AddresseeStreetField, "AddresseeStreetField", "Addressee street", "Street address or ATTN: line"},
    {AddresseeSuiteField, "AddresseeSuiteField", "Addressee suite", "Optional suite or apartment"},
    {AddresseeCityField, "AddresseeCityField", "Addressee city", ""},
    {AddresseeStateField, "AddresseeStateField", "Addressee state", ""},
    {AddresseeZipField, "AddresseeZipField", "Addressee ZIP code", "Leaving it fills in city and state"},
    {PrinterList, "PrinterList", "Printer", "The printer the envelope prints on"},
    {PrinterStateLine, "PrinterStateLine", "Printer state", "What the chosen printer is doing"},
    {PrintButton, "PrintButton", "Print", "Prints the envelope and files the addressee (F6)"},
    {SearchButton, "SearchButton", "Search", "Looks up an addressee in the address book (F3)"},
    {ClearButton, "ClearButton", "Clear", "Empties the addressee fields"},
    {SaveButton, "SaveButton", "Save", "Saves the addressee in the address book (F4)"},
    {DeleteButton, "DeleteButton", "Delete", "Deletes the addressee from the address book (F8)"},
    {ToLabel, "ToLabel", "", ""},
    {VerticalLocationsLabel, "VerticalLocationsLabel", "", ""},
    {HorizontalLocationsLabel, "HorizontalLocationsLabel", "", ""},
    {SenderColumnLabel, "SenderColumnLabel", "", ""},
    {AddresseeColumnLabel, "AddresseeColumnLabel", "", ""},
    {PrinterLabel, "PrinterLabel", "", ""},
    {SenderVerticalField, "SenderVerticalField", "Sender vertical position", "Moves the return address down"},
    {SenderHorizontalField, "SenderHorizontalField", "Sender horizontal position", "Moves the return address right"},
    {AddresseeVerticalField, "AddresseeVerticalField", "Addressee vertical position", "Moves the address down"},
    {AddresseeHorizontalField, "AddresseeHorizontalField", "Addressee horizontal position", "Moves the address right"},
    {NameHintLabel, "NameHintLabel", "", ""},
    {StreetHintLabel, "StreetHintLabel", "", ""},
    {SuiteHintLabel, "SuiteHintLabel", "", ""},
    {CityStateZipHintLabel, "CityStateZipHintLabel", "", ""},
    {HintLine, "HintLine", "Hint", "What the last command did"},
    {SenderFontButton, "SenderFontButton", "Set sender font", "Chooses the font of the return address"},
    {ToFontButton, "ToFontButton", "Set addressee font", "Chooses the font of the address"},
    {ToFontSample, "ToFontSample", "Addressee font sample", ""},
    {SenderFontSample, "SenderFontSample", "Sender font sample", ""},
    {BookPathLine, "BookPathLine", "Address book", "The address book in use"},
    {EnvelopeSizeLine, "EnvelopeSizeLine", "Envelope size", "The envelope printed on (Options > Envelope Size)"},
    {CopiesLabel, "CopiesLabel", "", ""},
    {LogoHint, "LogoHint", "", ""},
    {CopiesField, "CopiesField", "Number of copies", ""},
    {CountryLabel, "CountryLabel", "", ""},
    {CountryList, "CountryList", "Country", "Where the addressee lives; empty for the United States"},
};

// The order of the five Add calls sets the Tab order, and every control must exist before the
// descriptions, buddies and byte filters below refer to it.
void AddControls(int w, BookSettings& book, const CountryTable& countries) {
    AddSenderAndAddresseeFields(w);
    AddPrintAndRecordControls(w, book);
    AddLabelsAndStatusLines(w);
    AddPositionsAndFonts(w, book);
    AddCountryField(w, countries);
    // The country is chosen right after the ZIP code, before the city and
    // state it decides the meaning of.
    platform::PlaceInTabOrderAfter(w, CountryList, AddresseeZipField);
    // Gives each control its name, label and description from kMainControls.
    platform::DescribeControls(w, {std::begin(kMainControls), std::end(kMainControls)});
    // These four labels are marked as status lines, apart from the fields.
    platform::MarkStatusLines(w, {HintLine, PrinterStateLine, BookPathLine, EnvelopeSizeLine});
    // Each label is paired with the field it names. The city, state and ZIP label pairs with the
    // city field, the first of its line in position.
    const std::pair<int, int> buddies[] = {
        {NameHintLabel, AddresseeNameField},   {StreetHintLabel, AddresseeStreetField},
        {SuiteHintLabel, AddresseeSuiteField}, {CityStateZipHintLabel, AddresseeCityField},
        {PrinterLabel, PrinterList},           {CopiesLabel, CopiesField}};
    for (auto [label, field] : buddies) platform::SetBuddy(w, label, field);

    // A "^" would split a record of the address book.
    for (int field : {AddresseeNameField, AddresseeStreetField, AddresseeSuiteField, AddresseeCityField,
                      AddresseeStateField, AddresseeZipField}) {
        platform::SetRefusedBytes(w, field, "^");
    }
}

}  // namespace

// Sizes above 22 give the wide box at the left. For example, "24" gives x 10 and width 400, while
// "12" gives x 230 and width 280. Both boxes sit at y 198.
SampleBox ToFontSampleBox(const std::string& addressSize) {
    if (TextToInt32(addressSize) > 22) return {10, 198, 400, 40};
    return {230, 198, 280, 40};
}

bool BuildMainWindow(Program& program, int x, int y, const std::string& title) {
    // A stored position of zero or less falls back to 250 by 200.
    if (x <= 0) x = 250;
    if (y <= 0) y = 200;
    const int w = platform::OpenWindow(x, y, kClientWidth, kClientHeight, title, true);
    // On failure program.ui is left untouched and the caller gets false.
    if (!w) return false;
    // Only updateWindow survives the reset of MainWindowState. Every other field starts from its
    // default, since controls and hints refer to the new window.
    const int updateWindow = program.ui.updateWindow;  // a check window left by the start-up reminder
    program.ui = MainWindowState{};
    program.ui.updateWindow = updateWindow;
    program.ui.window = w;
    AddMenus(w);
    AddToolbarAndShortcuts(w);
    AddControls(w, program.book, program.countries);

    const platform::FontSpec labelFont{"Times New Roman", 9, true, true};
    const platform::FontSpec hintFont{"Times New Roman", 11, true, false};
    for (int label : {NameHintLabel, StreetHintLabel, SuiteHintLabel, CityStateZipHintLabel}) {
        platform::SetControlFont(w, label, labelFont);
        platform::SetControlColor(w, label, kBlue);
    }
    platform::SetControlFont(w, HintLine, hintFont);
    platform::SetLabelEliding(w, HintLine, true);  // a long "Saved to" keeps its file name in sight
    platform::SetControlColor(w, HintLine, kHintRed);
    // The hint labels are visible from creation, so the flag starts true to match
    // SetBlueHintsShown's record.
    program.ui.blueHintsShown = true;

    // Zip lookup is switched on again at every build, and its menu check is cleared to match.
    program.zips.disabled = false;
    platform::SetMenuChecked(w, MenuDisableZipLookup, false);

    const BookSettings& book = program.book;
    // The samples get their fonts from the book now, though they stay hidden until shown
    // elsewhere.
    platform::SetControlFont(w, SenderFontSample, SampleFont(book.ReturnFont, book.ReturnSize, book.ReturnStyle));
    platform::SetControlFont(w, ToFontSample, SampleFont(book.AddressFont, book.AddressSize, book.AddressStyle));
    RefreshPrinterState(program);
    return true;
}

void CloseMainWindow(Program& program) {
    // The handle is zeroed afterwards, so a second call makes no platform call.
    if (program.ui.window) platform::CloseWindow(program.ui.window);
    program.ui.window = 0;
}

// Fills only the sender side, the positions, the book path and the envelope size. The addressee
// fields are filled through FillAddresseeForm.
void FillMainWindow(const Program& program) {
    const int w = program.ui.window;
    const BookSettings& book = program.book;
    platform::SetControlText(w, SenderNameField, book.SenderName);
    platform::SetControlText(w, SenderStreetField, book.SenderStreet);
    platform::SetControlText(w, SenderCityStateZipField, book.SenderCSZ);
    platform::SetControlText(w, SenderVerticalField, NumberToText(book.SenderVertical));
    platform::SetControlText(w, SenderHorizontalField, NumberToText(book.SenderHorizontal));
    platform::SetControlText(w, AddresseeVerticalField, NumberToText(book.AddresseeVertical));
    platform::SetControlText(w, AddresseeHorizontalField, NumberToText(book.AddresseeHorizontal));
    platform::SetControlPathText(w, BookPathLine, "", program.app.BookPath());
    ShowEnvelopeSizeChecked(program);
}

// The line shows the size's name above its dimensions. Each menu entry is checked only when its
// name equals the stored one, so a stored name matching no entry checks none of them.
void ShowEnvelopeSizeChecked(const Program& program) {
    const EnvelopeSize& size = EnvelopeSizeNamed(program.book.EnvelopeSize);
    platform::SetControlText(program.ui.window, EnvelopeSizeLine,
                             std::string(size.name) + "\n" + EnvelopeSizeDimensions(size));
    const std::vector<EnvelopeSize>& sizes = EnvelopeSizes();
    for (size_t i = 0; i < sizes.size(); ++i) {
        platform::SetMenuChecked(program.ui.window, MenuEnvelopeSizeFirst + static_cast<int>(i),
                                 program.book.EnvelopeSize == sizes[i].name);
    }
}

void ChooseEnvelopeSize(Program& program, int command) {
    const std::vector<EnvelopeSize>& sizes = EnvelopeSizes();
    // For example, command MenuEnvelopeSizeFirst plus 2 picks the third size. A command outside
    // the range returns without changing anything.
    const int index = command - MenuEnvelopeSizeFirst;
    if (index < 0 || static_cast<size_t>(index) >= sizes.size()) return;
    program.book.EnvelopeSize = sizes[static_cast<size_t>(index)].name;
    ShowEnvelopeSizeChecked(program);
    // Settings are saved at once, so the new size is stored without a separate save.
    SaveSettingsFromWindow(program);
}

// All values are the raw control texts, so numbers are still text. The window position and the
// printer text shown are read along with them.
BookSettingsForm ReadBookSettingsForm(const Program& program) {
    const int w = program.ui.window;
    BookSettingsForm form;
    form.SenderName = platform::ControlText(w, SenderNameField);
    form.SenderStreet = platform::ControlText(w, SenderStreetField);
    form.SenderCSZ = platform::ControlText(w, SenderCityStateZipField);
    form.SenderVertical = platform::ControlText(w, SenderVerticalField);
    form.SenderHorizontal = platform::ControlText(w, SenderHorizontalField);
    form.AddresseeVertical = platform::ControlText(w, AddresseeVerticalField);
    form.AddresseeHorizontal = platform::ControlText(w, AddresseeHorizontalField);
    platform::Point position = platform::WindowPosition(w);
    form.WindowX = position.x;
    form.WindowY = position.y;
    form.PrinterShown = platform::ControlText(w, PrinterList);
    return form;
}

AddresseeForm ReadAddresseeForm(const Program& program) {
    const int w = program.ui.window;
    // The braces fill AddresseeForm's members in declaration order, so this list must follow that
    // order. The country comes from the country list, empty for the United States.
    return {platform::ControlText(w, AddresseeNameField),
            platform::ControlText(w, AddresseeStreetField),
            platform::ControlText(w, AddresseeSuiteField),
            platform::ControlText(w, AddresseeCityField),
            platform::ControlText(w, AddresseeStateField),
            platform::ControlText(w, AddresseeZipField),
            CountryCodeShown(program)};
}

void FillAddresseeForm(const Program& program, const AddresseeForm& f) {
    const int w = program.ui.window;
    platform::SetControlText(w, AddresseeNameField, f.Name);
    platform::SetControlText(w, AddresseeStreetField, f.Street);
    platform::SetControlText(w, AddresseeSuiteField, f.Suite);
    platform::SetControlText(w, AddresseeCityField, f.City);
    platform::SetControlText(w, AddresseeStateField, f.State);
    platform::SetControlText(w, AddresseeZipField, f.Zip);
    // The country is set after the texts, so the city line's labels match the country being shown.
    ShowCountry(program, f.Country);
}

void EmptyAddresseeForm(const Program& program) {
    AddresseeForm empty;
    // Empty is left as the default for every field but the country.
    empty.Country = program.app.HomeCountry;  // a new addressee is at home
    FillAddresseeForm(program, empty);
    // The focus goes to the addressee's name, so typing starts a new entry at once.
    platform::FocusControl(program.ui.window, AddresseeNameField);
}

EnvelopeTexts ReadEnvelopeFields(const Program& program) {
    const int w = program.ui.window;
    // Reading the addressee through ReadAddresseeForm brings its country code along with the other
    // fields.
    const AddresseeForm a = ReadAddresseeForm(program);
    EnvelopeTexts t;
    t.SenderName = platform::ControlText(w, SenderNameField);
    t.SenderStreet = platform::ControlText(w, SenderStreetField);
    t.SenderCSZ = platform::ControlText(w, SenderCityStateZipField);
    t.Name = a.Name;
    t.Street = a.Street;
    t.Suite = a.Suite;
    t.City = a.City;
    t.State = a.State;
    t.Zip = a.Zip;
    t.Country = a.Country;
    t.SenderVertical = platform::ControlText(w, SenderVerticalField);
    t.SenderHorizontal = platform::ControlText(w, SenderHorizontalField);
    t.AddresseeVertical = platform::ControlText(w, AddresseeVerticalField);
    t.AddresseeHorizontal = platform::ControlText(w, AddresseeHorizontalField);
    return t;
}

// Hides or shows the four blue labels together and records the choice in blueHintsShown.
void SetBlueHintsShown(Program& program, bool shown) {
    for (int label : {NameHintLabel, StreetHintLabel, SuiteHintLabel, CityStateZipHintLabel}) {
        platform::SetControlVisible(program.ui.window, label, shown);
    }
    program.ui.blueHintsShown = shown;
}

// The settings are read from the window at each save, so edits still in the sender and position
// fields are stored along with whatever command calls this.
void SaveSettingsFromWindow(Program& program) {
    SaveBookSettings(program.app, program.book, ReadBookSettingsForm(program));
}

void FocusFirstField(Program& program) {
    const int main = MainWindow(program);
    // An empty sender name draws the focus to the sender fields, which a first run needs filled.
    // Otherwise the focus starts at the addressee.
    const bool noSender = platform::ControlText(main, SenderNameField).empty();
    platform::FocusControl(main, noSender ? SenderNameField : AddresseeNameField);
    // Restarts the hint time-out and resets the shown hint's id after the focus is placed.
    StartHintTimer(program);
}

}  // namespace qm

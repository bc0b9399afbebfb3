/*
 * Creates, reads and writes the settings files: the program's qm.inf and each book's own file,
 * grouped under Application, Sender Address, Printer Defaults and Windows Defaults. The writers
 * fill whichever group the caller last selected, except WriteWindowDefaults, which selects its
 * own, so the order of SelectGroup and write calls decides where each key lands. LoadBookSettings
 * opens a book's file for update and creates it from the current values when it cannot;
 * ReadBookSettings only reads; SaveBookSettings copies the form into the settings before writing
 * them back.
 */
#include "model/settings/book_settings.h"

#include "model/countries/countries.h"
#include "model/envelope/envelope_size.h"
#include "model/settings/settings_file.h"
#include "os/files.h"
#include "text/text.h"

namespace qm {

namespace {

// Written as the first comment line of each new file.
const char kHeading[] = "Quillmark Initalization Information";

// Writes into the group already selected; both callers select Sender Address first.
void WriteSenderFonts(SettingsFile& file, const BookSettings& book) {
    file.WriteText("Return Font", book.ReturnFont);
    file.WriteText("Return Size", book.ReturnSize);
    file.WriteText("Return Style", book.ReturnStyle);
    file.WritePath("Logo Filename", book.LogoFilename);
}

void WritePrinterDefaults(SettingsFile& file, const BookSettings& book) {
    file.WriteText("Default Printer", book.DefaultPrinter);
    file.WriteInteger("Sender Horizontal", book.SenderHorizontal);
    file.WriteInteger("Sender Vertical", book.SenderVertical);
    file.WriteInteger("Addressee Horizontal", book.AddresseeHorizontal);
    file.WriteInteger("Addressee Vertical", book.AddresseeVertical);
    file.WriteText("Address Font", book.AddressFont);
    file.WriteText("Address Size", book.AddressSize);
    file.WriteText("Address Style", book.AddressStyle);
    // A #10 book's file stays as it has always been, and so does the file of
    // a book whose labels keep their defaults.
    if (book.EnvelopeSize != kDefaultEnvelopeSize || file.ReadText("Envelope Size", "") != "") {
        file.WriteText("Envelope Size", book.EnvelopeSize);
    }
    for (const auto& [key, value] : {std::pair{"Label Font", &book.LabelFont}, std::pair{"Label Size", &book.LabelSize},
                                     std::pair{"Label Style", &book.LabelStyle}}) {
        // A label key is written only when it has a value or the file already holds one, so
        // clearing a stored value still overwrites it, while an untouched file gains no empty
        // keys.
        if (!value->empty() || file.ReadText(key, "") != "") file.WriteText(key, *value);
    }
}

void WriteWindowDefaults(SettingsFile& file, const BookSettings& book) {
    // Selects its group itself, unlike the other writers.
    file.SelectGroup("Windows Defaults");
    file.WriteInteger("WindowX", book.WindowX);
    file.WriteInteger("WindowY", book.WindowY);
}

// Reads every value but the book folder from an open book settings file.
void ReadValues(SettingsFile& file, BookSettings& book) {
    // Each read falls under the group selected just above it, so a read moved past a SelectGroup
    // reads from a different group.
    file.SelectGroup("Sender Address");
    book.SenderName = file.ReadText("Name", "");
    book.SenderStreet = file.ReadText("Street", "");
    book.SenderCSZ = file.ReadText("CSZ", "");
    book.ReturnFont = file.ReadText("Return Font", "");
    book.ReturnSize = file.ReadText("Return Size", "");
    book.ReturnStyle = file.ReadText("Return Style", "");
    // A missing logo key keeps the path the settings already held.
    book.LogoFilename = file.ReadPath("Logo Filename", book.LogoFilename);

    file.SelectGroup("Printer Defaults");
    book.DefaultPrinter = file.ReadText("Default Printer", "");
    book.SenderVertical = file.ReadInteger("Sender Vertical", 0);
    book.SenderHorizontal = file.ReadInteger("Sender Horizontal", 0);
    book.AddresseeVertical = file.ReadInteger("Addressee Vertical", 0);
    book.AddresseeHorizontal = file.ReadInteger("Addressee Horizontal", 0);
    book.AddressFont = file.ReadText("Address Font", "");
    book.AddressSize = file.ReadText("Address Size", "");
    book.AddressStyle = file.ReadText("Address Style", "");
    // The stored name passes through EnvelopeSizeNamed and is replaced by the name of the size it
    // resolves to; a missing key reads as the default size.
    book.EnvelopeSize = EnvelopeSizeNamed(file.ReadText("Envelope Size", kDefaultEnvelopeSize)).name;
    book.LabelFont = file.ReadText("Label Font", "");
    book.LabelSize = file.ReadText("Label Size", "");
    book.LabelStyle = file.ReadText("Label Style", "");

    file.SelectGroup("Windows Defaults");
    book.WindowX = file.ReadInteger("WindowX", 0);
    book.WindowY = file.ReadInteger("WindowY", 0);
}

}  // namespace

const char* DefaultSenderSize() { return "12"; }

// Drawing gets 16, and any other use gets 14.
const char* DefaultAddresseeSize(SizeUse use) { return use == SizeUse::Drawing ? "16" : "14"; }

// Only empty values are filled, so a chosen font or size is kept.
void ApplyFontDefaults(BookSettings& book, SizeUse use) {
    if (book.ReturnFont.empty()) book.ReturnFont = kDefaultFontFace;
    if (book.ReturnSize.empty()) book.ReturnSize = DefaultSenderSize();
    if (book.AddressFont.empty()) book.AddressFont = kDefaultFontFace;
    if (book.AddressSize.empty()) book.AddressSize = DefaultAddresseeSize(use);
}

void CreateProgramSettings(const std::string& dataFolder) {
    SettingsFile file;
    // If the file cannot be created, nothing is written.
    if (!file.CreateNew(dataFolder + "qm.inf")) return;
    file.WriteComment(kHeading);
    file.WriteComment("");
    file.SelectGroup("Application");
    file.WriteText("Version", "2.57");
    // A new program file points at the "Addresses" book in the data folder.
    file.WriteText("CurrentAddressbook", "Addresses");
    file.WritePath("CurrentAddressbookDirectory", dataFolder);
    file.CloseSettings();
}

void CreateBookSettings(const AppState& app, BookSettings& book) {
    // A new book starts with no sender; the positions are kept only when CarryLayoutFlag asks for
    // it.
    book.SenderName.clear();
    book.SenderStreet.clear();
    book.SenderCSZ.clear();
    if (!app.CarryLayoutFlag) {
        book.SenderHorizontal = book.SenderVertical = 0;
        book.AddresseeHorizontal = book.AddresseeVertical = 0;
    }
    book.WindowX = app.WindowAnchor.x;
    book.WindowY = app.WindowAnchor.y;
    // Where A4 is the paper, DL is the envelope.
    if (!app.HomeCountry.empty() && PaperIsA4(app.HomeCountry)) book.EnvelopeSize = kA4CountryEnvelope;

    SettingsFile file;
    // The settings are already reset in memory even when the file cannot be created.
    if (!file.CreateNew(app.BookSettingsPath())) return;
    file.WriteComment(kHeading);
    file.WriteComment("");
    file.SelectGroup("Application");
    file.WriteText("Version", "2.57");
    file.WriteText("Addressbook", app.BookFile);
    file.WritePath("AddressbookDirectory", app.BookFolder);
    file.WriteComment("");
    file.WriteComment("Sender Address associated with this addressbook");
    file.SelectGroup("Sender Address");
    file.WriteText("Name", "");
    file.WriteText("Street", "");
    file.WriteText("CSZ", "");
    WriteSenderFonts(file, book);
    file.WriteComment("");
    file.WriteComment("Printer setup");
    file.SelectGroup("Printer Defaults");
    // A copy with no printer, so the new file names none while the book keeps its printer in
    // memory.
    BookSettings fresh = book;
    fresh.DefaultPrinter.clear();
    WritePrinterDefaults(file, fresh);
    file.WriteComment("");
    file.WriteComment("Last position of window");
    WriteWindowDefaults(file, book);
    file.CloseSettings();
}

void LoadBookSettings(AppState& app, BookSettings& book) {
    SettingsFile file;
    // A file that does not open for update is made anew from the current settings, and nothing is
    // read back.
    if (!file.OpenForUpdate(app.BookSettingsPath())) {
        file.CloseSettings();
        CreateBookSettings(app, book);
        return;
    }
    file.SelectGroup("Application");
    // The version is written only when it differs, so a current file is left as it is; a new
    // file's 2.57 becomes 2.85 on its next load.
    if (file.ReadText("Version", "") != "2.85") file.WriteText("Version", "2.85");
    // The book folder comes from the file and is empty when the key is missing.
    app.BookFolder = file.ReadPath("AddressbookDirectory", "");
    ReadValues(file, book);
    file.CloseSettings();
}

Outcome ReadBookSettings(const std::string& path, BookSettings& book, std::string& bookFolder) {
    SettingsFile file;
    if (!file.OpenForReading(path)) {
        // The system's words for why: the same read again, which fails the same way.
        std::string content;
        const platform::FileResult again = platform::ReadWholeFile(path, content, kMaxSettingsBytes);
        // When the second read succeeds, the system has reported no error, so a general reason is
        // given instead.
        return Outcome::Failed(path, again.ok ? "the settings file cannot be read" : platform::ErrorText(again.error));
    }
    file.SelectGroup("Application");
    // The folder goes to the caller's string, leaving AppState untouched.
    bookFolder = file.ReadPath("AddressbookDirectory", "");
    ReadValues(file, book);
    return Outcome::Done();
}

void SaveBookSettings(const AppState& app, BookSettings& book, const BookSettingsForm& form) {
    // The form is copied into the settings before the file opens, so they change even when nothing
    // is written.
    book.SenderName = form.SenderName;
    book.SenderStreet = form.SenderStreet;
    book.SenderCSZ = form.SenderCSZ;
    book.SenderVertical = TextToInt32(form.SenderVertical);
    book.SenderHorizontal = TextToInt32(form.SenderHorizontal);
    book.AddresseeVertical = TextToInt32(form.AddresseeVertical);
    book.AddresseeHorizontal = TextToInt32(form.AddresseeHorizontal);
    book.WindowX = form.WindowX;
    book.WindowY = form.WindowY;
    book.DefaultPrinter = form.PrinterShown;
    // Storing fills an empty address size with 14, not the 16 used for drawing.
    ApplyFontDefaults(book, SizeUse::Storing);

    SettingsFile file;
    if (!file.OpenForUpdate(app.BookSettingsPath())) {
        file.CloseSettings();  // nothing written, so nothing is created
        return;
    }
    file.SelectGroup("Application");
    // The book's file name and folder are rewritten from AppState, so the file matches the book in
    // use.
    file.WriteText("Addressbook", app.BookFile);
    file.WritePath("AddressbookDirectory", app.BookFolder);
    file.SelectGroup("Sender Address");
    file.WriteText("Name", book.SenderName);
    file.WriteText("Street", book.SenderStreet);
    file.WriteText("CSZ", book.SenderCSZ);
    WriteSenderFonts(file, book);
    file.SelectGroup("Printer Defaults");
    // Printer Defaults is selected just above; WriteWindowDefaults then switches groups itself.
    WritePrinterDefaults(file, book);
    WriteWindowDefaults(file, book);
    file.CloseSettings();
}

}  // namespace qm

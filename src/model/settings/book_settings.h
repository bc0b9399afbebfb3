// The current address book's settings, and the program operations on the two
// kinds of settings file: qm.inf and the book settings file beside each book.
#pragma once

#include <cstdint>
#include <string>

#include "model/settings/app_state.h"
#include "os/outcome.h"

namespace qm {

struct BookSettings {
    std::string SenderName;
    std::string SenderStreet;
    std::string SenderCSZ;
    std::string ReturnFont;
    std::string ReturnSize;
    std::string ReturnStyle;
    std::string LogoFilename;
    std::string DefaultPrinter;
    int32_t SenderHorizontal = 0;
    int32_t SenderVertical = 0;
    int32_t AddresseeHorizontal = 0;
    int32_t AddresseeVertical = 0;
    std::string AddressFont;
    std::string AddressSize;
    std::string AddressStyle;
    // The labels' font: empty face, the addressee's; empty size, the size
    // that suits the sheet; kept only once chosen.
    std::string LabelFont;
    std::string LabelSize;
    std::string LabelStyle;
    int32_t WindowX = 0;
    int32_t WindowY = 0;
    std::string EnvelopeSize = "#10";  // a name of EnvelopeSizes(); "#10" is not written unless the file has one
};

// What SaveBookSettings takes from the main window at the moment it runs.
struct BookSettingsForm {
    std::string SenderName;
    std::string SenderStreet;
    std::string SenderCSZ;
    std::string SenderVertical;  // position fields' texts, read by the text-to-number rule
    std::string SenderHorizontal;
    std::string AddresseeVertical;
    std::string AddresseeHorizontal;
    int32_t WindowX = 0;  // the window's current screen position
    int32_t WindowY = 0;
    std::string PrinterShown;  // the text shown in the printer list
};

// First-run creation of qm.inf in the data folder.
void CreateProgramSettings(const std::string& dataFolder);

// Empties the sender block (and, unless CarryLayoutFlag, the positions), takes
// the window position from WindowAnchor, sets the envelope to DL when the
// user's home country uses A4 paper, and creates the current book's settings
// file from these values.
inline constexpr const char* kA4CountryEnvelope = "DL";
void CreateBookSettings(const AppState& app, BookSettings& book);

// Reads the current book's settings file into `book` and app.BookFolder,
// marking it with the current settings version; creates the file when it
// cannot be opened.
void LoadBookSettings(AppState& app, BookSettings& book);

// Reads a book settings file without writing or creating anything: the
// values into `book`, the recorded "AddressbookDirectory" into `bookFolder`.
// A file that cannot be read fails, and `book` keeps what it had.
Outcome ReadBookSettings(const std::string& path, BookSettings& book, std::string& bookFolder);

// Writes the window's contents and the settings in memory into the current
// book's settings file.
void SaveBookSettings(const AppState& app, BookSettings& book, const BookSettingsForm& form);

// The default font sizes for an empty size text. The addressee's differs by
// use: printing and the preview take "16"; the font chooser and the settings
// save take "14".
enum class SizeUse { Drawing, Storing };
const char* DefaultSenderSize();
const char* DefaultAddresseeSize(SizeUse use);
inline constexpr const char* kDefaultFontFace = "Arial";

// Empty faces become "Arial" and empty sizes the defaults for that use; the
// values stay in the settings.
void ApplyFontDefaults(BookSettings& book, SizeUse use);

}  // namespace qm

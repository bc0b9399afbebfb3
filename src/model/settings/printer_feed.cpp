/*
 * Converts a printer's envelope feed settings between PrinterFeed values and the words kept in
 * printers.inf, and reads and writes that printer's group of the file through SettingsFile.
 * Reading is lenient: each key that is missing or does not parse leaves only its own field at the
 * plain default. Saving opens the file for update, or starts it anew when it cannot be opened, and
 * sets only the keys of the selected group, so the other printers' groups keep their lines.
 */
#include "model/settings/printer_feed.h"

#include <array>
#include <cmath>
#include <utility>

#include "model/settings/settings_file.h"
#include "text/letters.h"
#include "text/text.h"

namespace qm {

namespace {

// The bound applies in both directions: LengthFromText rejects anything beyond plus or minus 100
// mm.
constexpr Length kLargestShift = Length::Mm(100);

// The first entry also serves as the text for a value outside the table.
constexpr std::array<std::pair<FeedOrientation, const char*>, 4> kOrientations = {{
    {FeedOrientation::Landscape, "Landscape"},
    {FeedOrientation::PortraitClockwise, "Portrait Clockwise"},
    {FeedOrientation::PortraitCounterClockwise, "Portrait Counter-clockwise"},
    {FeedOrientation::LandscapeTurned, "Landscape Turned"},
}};
// Printer maps to empty text, so a blank "Feed Position" reads back as Printer.
constexpr std::array<std::pair<FeedPosition, const char*>, 4> kPositions = {{
    {FeedPosition::Printer, ""},
    {FeedPosition::Left, "Left"},
    {FeedPosition::Centre, "Centre"},
    {FeedPosition::Right, "Right"},
}};

// Letters compared without regard to case.
bool SameWords(const std::string& a, const char* b) { return SameButCase(a, b); }

std::string Trimmed(const std::string& text) {
    const size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return {};
    // Example: "  Left\t" gives "Left"; text of only spaces and tabs gives an empty string.
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

std::string FilePath(const std::string& dataFolder) { return dataFolder + kPrinterFeedFile; }

}  // namespace

const char* FeedOrientationText(FeedOrientation orientation) {
    for (const auto& [value, text] : kOrientations) {
        if (value == orientation) return text;
    }
    // Reached only for a value outside the four listed, which then is written as "Landscape".
    return kOrientations[0].second;
}

const char* FeedPositionText(FeedPosition position) {
    for (const auto& [value, text] : kPositions) {
        if (value == position) return text;
    }
    return "";
}

std::optional<FeedOrientation> FeedOrientationFromText(const std::string& text) {
    const std::string words = Trimmed(text);
    for (const auto& [value, name] : kOrientations) {
        if (SameWords(words, name)) return value;
    }
    return std::nullopt;
}

std::optional<FeedPosition> FeedPositionFromText(const std::string& text) {
    const std::string words = Trimmed(text);
    for (const auto& [value, name] : kPositions) {
        if (SameWords(words, name)) return value;
    }
    // The spelling "Center" is also accepted, and is written back as "Centre".
    if (SameWords(words, "Center")) return FeedPosition::Centre;
    return std::nullopt;
}

std::optional<Length> LengthFromText(const std::string& text) {
    std::string words = Trimmed(text);
    // The unit is taken as the last two characters, so "2mm" and "2 mm" both give the number "2"
    // once it is trimmed.
    if (words.size() < 2) return std::nullopt;
    const std::string unit = words.substr(words.size() - 2);
    Length perUnit;
    if (SameWords(unit, "mm")) {
        perUnit = Length::Mm(1);
    } else if (SameWords(unit, "in")) {
        perUnit = Length::Inches(1);
    } else {
        return std::nullopt;
    }
    const std::string number = Trimmed(words.substr(0, words.size() - 2));
    // A number longer than 12 characters is rejected before it is converted.
    if (number.size() > 12) return std::nullopt;
    const std::optional<double> value = DecimalFromText(number);
    if (!value) return std::nullopt;
    // Example: "-0.06 in" gives one inch times -0.06, which is -1.524 mm, inside the bound, so it
    // is accepted.
    const Length length = perUnit * *value;
    if (length > kLargestShift || length < -kLargestShift) return std::nullopt;
    return length;
}

// Lengths are always saved in millimetres, whatever unit was typed.
std::string LengthText(Length length) { return DecimalText(length.mm(), 2, true) + " mm"; }

PrinterFeed ReadPrinterFeed(const std::string& dataFolder, const std::string& printer) {
    PrinterFeed feed;
    SettingsFile file;
    // An empty printer name, an unreadable file, or a file with no group for the printer returns
    // the plain feed untouched.
    if (printer.empty() || !file.OpenForReading(FilePath(dataFolder)) || !file.SelectGroup(printer)) return feed;
    feed.orientation = FeedOrientationFromText(file.ReadText("Feed Orientation", "")).value_or(feed.orientation);
    feed.position = FeedPositionFromText(file.ReadText("Feed Position", "")).value_or(feed.position);
    // A shift that does not read becomes zero rather than the field's previous value.
    feed.shiftRight = LengthFromText(file.ReadText("Shift Right", "")).value_or(Length());
    feed.shiftDown = LengthFromText(file.ReadText("Shift Down", "")).value_or(Length());
    // The tray paper name is only trimmed; it is not checked against the printer's sizes.
    feed.trayPaper = Trimmed(file.ReadText("Tray Paper", ""));
    return feed;
}

Outcome SavePrinterFeed(const std::string& dataFolder, const std::string& printer, const PrinterFeed& feed) {
    const std::string path = FilePath(dataFolder);
    if (printer.empty()) return Outcome::Failed(path, "no printer is chosen");
    SettingsFile file;
    // A file that cannot be read is started anew: it held nothing usable.
    if (!file.OpenForUpdate(path) && !file.CreateNew(path)) {
        return Outcome::Failed(path, "the file cannot be written");
    }
    // A printer without a group becomes pending here, and its header is appended at the end of the
    // file with the first key written.
    file.SelectGroup(printer);
    file.WriteText("Feed Orientation", FeedOrientationText(feed.orientation));
    file.WriteText("Feed Position", FeedPositionText(feed.position));
    file.WriteText("Shift Right", LengthText(feed.shiftRight));
    file.WriteText("Shift Down", LengthText(feed.shiftDown));
    file.WriteText("Tray Paper", feed.trayPaper);
    // The rewrite happens in CloseSettings, whose result is not returned, so Done is given once
    // the values are set.
    file.CloseSettings();
    return Outcome::Done();
}

}  // namespace qm

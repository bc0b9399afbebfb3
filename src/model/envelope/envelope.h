// One envelope as it is drawn: the sender and addressee texts, the four
// positions, both fonts and the logo, built once from the main window's
// texts or from a record and the book's settings. Drawing it changes nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/addressbook/record_store.h"
#include "model/envelope/fonts.h"
#include "model/envelope/logo.h"
#include "model/settings/book_settings.h"

namespace qm {

// The texts an envelope is built from, as typed: the window's fields, or a
// record with the book's sender block and positions.
struct EnvelopeTexts {
    std::string SenderName, SenderStreet, SenderCSZ;
    std::string Name, Street, Suite, City, State, Zip;
    std::string SenderVertical, SenderHorizontal, AddresseeVertical, AddresseeHorizontal;
};

// The texts of a record printed with the book's sender block and positions.
EnvelopeTexts TextsFromRecord(const AddresseeRecord& record, const BookSettings& book);

struct EnvelopeFont {
    std::string face;
    int points = 0;
    FontStyle style = FontStyle::Regular;
};

struct EnvelopeLogo {
    Picture picture;
    float aspect = 0;  // height / width of the file's picture
};

struct Envelope {
    std::string title;      // the job title: "Quillmark - " and the upper-cased name
    std::string sender;     // three upper-cased lines joined by line feeds
    std::string addressee;  // three or four lines (see AddresseeText)
    int32_t senderVertical = 0, senderHorizontal = 0;
    int32_t addresseeVertical = 0, addresseeHorizontal = 0;
    EnvelopeFont senderFont, addresseeFont;
    std::optional<EnvelopeLogo> logo;  // only when the logo is printed
};

// Builds the envelope. The book's fonts get their defaults for drawing (empty
// faces "Arial", sizes "12" and "16") and sizes below 10 points, numbers or
// not, become "10": these changes stay in `book`, as the next settings save
// stores them.
Envelope BuildEnvelope(const EnvelopeTexts& texts, BookSettings& book, const LogoState& logo);

// The three sender lines joined by line feeds.
std::string SenderText(const std::string& name, const std::string& street, const std::string& csz);

// Name, street and (when not blank) suite lines, then "CITY ST  ZIP"; the
// name and street change places when the street holds "ATTN". The texts are
// taken as given (upper-cased by the caller).
std::string AddresseeText(const std::string& name, const std::string& street, const std::string& suite,
                          const std::string& city, const std::string& state, const std::string& zip);

inline constexpr int kSmallestFontSize = 10;

// Where the blocks go: printer pixels at 600 dpi from the top-left corner of
// the printable area, on paper and, scaled, in the preview.
namespace layout {
inline constexpr int kPrintDpi = 600;
// The addressee block's measuring corner before the Addressee positions move
// it: 4.18 in from the left and 1.5 in from the top.
inline constexpr double kAddresseeLeft = 2508;  // 4.18 in at 600 dpi
inline constexpr double kAddresseeTop = 900;    // 1.5 in at 600 dpi
// Each unit of Addressee Horizontal / Vertical moves the block by these,
// applied once to the measuring corner and once more when drawing.
inline constexpr double kAddresseeStepX = 12;
inline constexpr double kAddresseeStepY = 9;
inline constexpr double kAddresseeMeasureWidth = 80;
inline constexpr double kAddresseeMeasureHeight = 100;
inline constexpr double kSenderMeasureSize = 100;  // the sender block is measured from a 100 x 100 box
inline constexpr double kLogoWidth = 250;          // the printed logo is 250 wide
inline constexpr double kLogoMargin = 5;           // below the centring of a logo flatter than square
inline constexpr double kPrintLogoGap = 272;       // the sender block moves right by this with a logo
// The preview box the envelope is drawn into, scaled to fit.
inline constexpr int kPreviewWidth = 684;
inline constexpr int kPreviewHeight = 297;
}  // namespace layout

}  // namespace qm

// One envelope as it is drawn: the sender and addressee texts, the four
// positions, both fonts and the logo, built once from the main window's
// texts or from a record and the book's settings. Drawing it changes nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/addressbook/record_store.h"
#include "model/countries/countries.h"
#include "model/envelope/envelope_size.h"
#include "model/envelope/fonts.h"
#include "model/envelope/logo.h"
#include "model/settings/book_settings.h"

namespace qm {

// The texts an envelope is built from, as typed: the window's fields, or a
// record with the book's sender block and positions.
struct EnvelopeTexts {
    std::string SenderName, SenderStreet, SenderCSZ;
    std::string Name, Street, Suite, City, State, Zip;
    std::string Country;  // the ISO code; empty: the United States
    std::string SenderVertical, SenderHorizontal, AddresseeVertical, AddresseeHorizontal;
};

// The texts of a record printed with the book's sender block and positions.
EnvelopeTexts TextsFromRecord(const AddresseeRecord& record, const BookSettings& book);

// The envelope in words, for a screen reader: "A #10 (4 1/8 x 9 1/2 in)
// envelope from <sender lines> to <addressee lines>." Blank lines are left
// out; with no sender, "from" is left out too.
std::string EnvelopeDescription(const EnvelopeTexts& texts, const EnvelopeSize& size);

struct EnvelopeFont {
    std::string face;
    int points = 0;
    FontStyle style = FontStyle::Regular;
};

struct EnvelopeLogo {
    Picture picture;
    float aspect = 0;  // height / width of the file's picture
};

// Where the blocks go: printer pixels at 600 dpi from the top-left corner of
// the printable area, on paper and, scaled, in the preview.
namespace layout {
inline constexpr int kPrintDpi = static_cast<int>(Length::kDeviceUnitsPerInch);
// The addressee block's measuring corner before the Addressee positions move
// it: 4.18 in from the left and 1.5 in from the top.
inline constexpr double kAddresseeLeft = 2508;  // 4.18 in at 600 dpi
inline constexpr double kAddresseeTop = 900;    // 1.5 in at 600 dpi
// The printable area's nominal corner, a quarter inch in, and the reading
// area's bounds from the right and bottom edges.
inline constexpr double kNominalMargin = 150;
inline constexpr double kReadingAreaRight = 300;   // 1/2 in
inline constexpr double kReadingAreaBottom = 375;  // 5/8 in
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

// Where the addressee block goes on an envelope of some size, in printer
// pixels from the printable area's corner (a quarter inch in from the edges,
// as on the PDF printer): its measuring corner before the Addressee
// positions move it, and on sizes other than #10 the right and bottom bounds
// its block keeps inside (the post's address-reading area).
struct AddresseePlace {
    double left = layout::kAddresseeLeft, top = layout::kAddresseeTop;
    bool bounded = false;
    double right = 0, bottom = 0;
    double edge = 0;  // the printable area's right edge: no word goes past it
};

// The #10 block's place relative to the envelope's centre, scaled by the
// envelope's size: on #10 exactly kAddresseeLeft, kAddresseeTop, unbounded;
// elsewhere bounded 1/2 in from the right edge and 5/8 in from the bottom.
// On every size no word passes the printable area's right edge.
AddresseePlace PlaceAddressee(const EnvelopeSize& size);

// The default addressee size on the envelope: 16 points on #10 and larger,
// less by the envelope's scale on smaller ones, never below 10.
int DefaultAddresseePoints(const EnvelopeSize& size);

struct Envelope {
    std::string title;      // the job title: "Quillmark - " and the upper-cased name
    std::string sender;     // three upper-cased lines joined by line feeds, and the country's name abroad
    std::string addressee;  // three or four lines (see AddresseeText)
    int32_t senderVertical = 0, senderHorizontal = 0;
    int32_t addresseeVertical = 0, addresseeHorizontal = 0;
    EnvelopeFont senderFont, addresseeFont;
    std::optional<EnvelopeLogo> logo;  // only when the logo is printed
    std::string sizeName = kDefaultEnvelopeSize;
    AddresseePlace addresseePlace;
};

// Builds the envelope on the book's envelope size. The book's fonts get
// their defaults for drawing (empty faces "Arial", sizes "12" and "16") and
// sizes below 10 points, numbers or not, become "10": these changes stay in
// `book`, as the next settings save stores them. On an envelope smaller than
// #10 an addressee size left at its default is drawn smaller (see
// DefaultAddresseePoints); the book keeps "16". A record abroad is laid
// out by its country's format (AddressLinesAbroad); a country the table does
// not know gets the city line as in the United States and its code as the
// last line. The table's home country decides what is abroad: an addressee
// there gets no country line, one elsewhere (the United States too) its
// country's name last, and the sender block then ends with the home
// country's name.
Envelope BuildEnvelope(const EnvelopeTexts& texts, BookSettings& book, const LogoState& logo,
                       const CountryTable& countries);

// The three sender lines joined by line feeds.
std::string SenderText(const std::string& name, const std::string& street, const std::string& csz);

// Name, street and (when not blank) suite lines, then "CITY ST  ZIP"; the
// name and street change places when the street holds "ATTN". The texts are
// taken as given (upper-cased by the caller).
std::string AddresseeText(const std::string& name, const std::string& street, const std::string& suite,
                          const std::string& city, const std::string& state, const std::string& zip);

inline constexpr int kSmallestFontSize = 10;

}  // namespace qm

/*
 * Turns typed texts and the book's settings into an Envelope ready to draw, and into a sentence
 * for a screen reader. TextsFromRecord fills EnvelopeTexts from a record and the book;
 * BuildEnvelope then upper-cases the texts and lays out both blocks, either United States style or
 * by the country table's format. It also writes font defaults and floored sizes back into the
 * book, and places the addressee block through PlaceAddressee. On sizes other than #10 it shrinks
 * a default addressee size through DefaultAddresseePoints.
 */
#include "model/envelope/envelope.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "text/text.h"
#include "text/letters.h"

namespace qm {

namespace {

// Sizes below the smallest, numbers or not, are raised to it in the settings.
int FloorSize(std::string& size) {
    // The size text is rewritten in place, so the raised value stays in the book; the second parse
    // reads the rewritten text, for example "8" becomes "10" and 10 is returned.
    if (TextToInt32(size) < kSmallestFontSize) size = NumberToText(kSmallestFontSize);
    return TextToInt32(size);
}

// Compares by name text, so any size named "#10" counts as the default.
bool IsDefaultSize(const EnvelopeSize& size) { return std::string_view(size.name) == kDefaultEnvelopeSize; }

}  // namespace

AddresseePlace PlaceAddressee(const EnvelopeSize& size) {
    using namespace layout;
    AddresseePlace place{kAddresseeLeft, kAddresseeTop};
    const double width = size.width.deviceUnits(), height = size.height.deviceUnits();
    // The right edge is set on every size, #10 included; at 600 dpi a #10 envelope 5700 wide gives
    // 5400.
    place.edge = width - 2 * kNominalMargin;
    // On #10 the corner stays at the constants and no reading-area bounds apply.
    if (IsDefaultSize(size)) return place;
    const EnvelopeSize& ten = EnvelopeSizeNamed(kDefaultEnvelopeSize);
    const double tenWidth = ten.width.deviceUnits(), tenHeight = ten.height.deviceUnits();
    // From the centre, in printable-area pixels.
    const double fromCentreX = kAddresseeLeft - (tenWidth / 2 - kNominalMargin);
    const double fromCentreY = kAddresseeTop - (tenHeight / 2 - kNominalMargin);
    // The #10 corner's offset from the centre is scaled by the size's ratio to #10; on #10 itself
    // this gives back 2850 - 150 - 192 = 2508, the unscaled left.
    place.left = width / 2 - kNominalMargin + fromCentreX * width / tenWidth;
    place.top = height / 2 - kNominalMargin + fromCentreY * height / tenHeight;
    place.bounded = true;
    place.right = width - kReadingAreaRight - kNominalMargin;
    place.bottom = height - kReadingAreaBottom - kNominalMargin;
    return place;
}

// The smaller of the two side ratios to #10 decides; sizes at least as large on both sides keep
// the default.
int DefaultAddresseePoints(const EnvelopeSize& size) {
    const int points = TextToInt32(DefaultAddresseeSize(SizeUse::Drawing));
    const EnvelopeSize& ten = EnvelopeSizeNamed(kDefaultEnvelopeSize);
    const double scale = std::min(size.width / ten.width, size.height / ten.height);
    if (scale >= 1) return points;
    // With a default of 16 on DL (220 x 110 mm), the ratio is 220 / 241.3 = 0.912 and the result
    // is lround(14.6) = 15; the result is never below kSmallestFontSize.
    return std::max(kSmallestFontSize, static_cast<int>(std::lround(points * scale)));
}

// Positions are turned into text here and parsed back by BuildEnvelope; the sender block comes
// from the book, not the record.
EnvelopeTexts TextsFromRecord(const AddresseeRecord& r, const BookSettings& book) {
    EnvelopeTexts t;
    t.SenderName = book.SenderName;
    t.SenderStreet = book.SenderStreet;
    t.SenderCSZ = book.SenderCSZ;
    t.Name = std::string(r.Get(AddresseeRecord::Name));
    t.Street = std::string(r.Get(AddresseeRecord::Street));
    t.Suite = std::string(r.Get(AddresseeRecord::Suite));
    t.City = std::string(r.Get(AddresseeRecord::City));
    t.State = std::string(r.Get(AddresseeRecord::State));
    t.Zip = std::string(r.Get(AddresseeRecord::Zip));
    t.Country = std::string(r.Get(AddresseeRecord::Country));
    t.SenderVertical = NumberToText(book.SenderVertical);
    t.SenderHorizontal = NumberToText(book.SenderHorizontal);
    t.AddresseeVertical = NumberToText(book.AddresseeVertical);
    t.AddresseeHorizontal = NumberToText(book.AddresseeHorizontal);
    return t;
}

namespace {

// The texts that are not blank, apart by `between`.
std::string Joined(std::initializer_list<const std::string*> parts, const char* between = ", ") {
    std::string joined;
    for (const std::string* part : parts) {
        if (IsBlank(*part)) continue;
        if (!joined.empty()) joined += between;
        joined += *part;
    }
    return joined;
}

}  // namespace

std::string EnvelopeDescription(const EnvelopeTexts& t, const EnvelopeSize& size) {
    const std::string sender = Joined({&t.SenderName, &t.SenderStreet, &t.SenderCSZ});
    // City, state and zip form one part of the addressee, joined by spaces; the country is not
    // named in the description.
    const std::string cityLine = Joined({&t.City, &t.State, &t.Zip}, " ");
    const std::string addressee = Joined({&t.Name, &t.Street, &t.Suite, &cityLine});
    std::string text = "A " + EnvelopeSizeLabel(size) + " envelope";
    if (!sender.empty()) text += " from " + sender;
    text += addressee.empty() ? " with no addressee" : " to " + addressee;
    return text + ".";
}

std::string SenderText(const std::string& name, const std::string& street, const std::string& csz) {
    // Blank sender lines are kept, so the block is always three lines.
    return name + "\n" + street + "\n" + csz;
}

std::string AddresseeText(const std::string& name, const std::string& street, const std::string& suite,
                          const std::string& city, const std::string& state, const std::string& zip) {
    std::string first = name, second = street;
    // The "ATTN" test is case-sensitive here, which is why callers pass upper-cased texts.
    if (street.find("ATTN") != std::string::npos) std::swap(first, second);
    std::string text = first + "\n" + second + "\n";
    if (!IsBlank(suite)) text += suite + "\n";
    // Two spaces separate the state from the zip.
    return text + city + " " + state + "  " + zip;
}

namespace {

// The addressee block of a record abroad: name and street as the United
// States block has them (an ATTN line first), then the country's lines, its
// name last unless it is the user's own country.
std::string AddresseeTextAbroad(const EnvelopeTexts& t, const CountryTable& countries, bool countryLine) {
    AddressParts parts{t.Name, t.Street, t.Suite, t.City, t.State, t.Zip};
    // The street is upper-cased for the test because the texts here are as typed.
    if (UpperCase(t.Street).find("ATTN") != std::string::npos) std::swap(parts.name, parts.street);
    const Country* known = countries.Find(t.Country);
    // A code the table does not know becomes its own upper-cased name, with a fallback format.
    Country unknown;
    unknown.code = unknown.name = UpperCase(t.Country);
    unknown.format = "%N%n%O%n%A%n%C %S %Z";
    std::string text;
    for (const std::string& line : AddressLinesAbroad(known ? *known : unknown, parts, countryLine)) {
        if (!text.empty()) text += "\n";
        text += line;
    }
    return text;
}

// The country's name on its own line, as the country table has it; nothing
// when the table does not know the code.
std::string CountryLine(const CountryTable& countries, const std::string& code) {
    // An empty code looks up "US".
    const Country* country = countries.Find(code.empty() ? "US" : code);
    return country ? "\n" + country->name : std::string();
}

// Matches an empty code, or "us" in any case.
bool IsUnitedStates(const std::string& code) { return code.empty() || UpperCase(code) == "US"; }

}  // namespace

Envelope BuildEnvelope(const EnvelopeTexts& t, BookSettings& book, const LogoState& logo,
                       const CountryTable& countries) {
    // This must be read before ApplyFontDefaults and FloorSize change the book's size text;
    // otherwise a filled-in or raised default could not be told from a size the user chose.
    const bool defaultAddresseeSize =
        book.AddressSize.empty() || book.AddressSize == DefaultAddresseeSize(SizeUse::Drawing);
    ApplyFontDefaults(book, SizeUse::Drawing);
    Envelope e;
    const std::string name = UpperCase(t.Name);
    e.title = "Quillmark - " + name;
    e.sender = SenderText(UpperCase(t.SenderName), UpperCase(t.SenderStreet), UpperCase(t.SenderCSZ));
    // Mail within the user's country carries no country line; mail abroad
    // names the destination last and, in the return address, the user's country.
    const bool domestic = countries.IsHome(t.Country);
    if (IsUnitedStates(t.Country)) {
        e.addressee =
            AddresseeText(name, UpperCase(t.Street), UpperCase(t.Suite), UpperCase(t.City), UpperCase(t.State), t.Zip);
        // A United States addressee gets a country line only when the table's home is elsewhere.
        if (!domestic) e.addressee += CountryLine(countries, "US");
    } else {
        e.addressee = AddresseeTextAbroad(t, countries, !domestic);
    }
    const bool anySender = !IsBlank(t.SenderName) || !IsBlank(t.SenderStreet) || !IsBlank(t.SenderCSZ);
    // The home country is added only when some sender line is filled, so an empty return block
    // gets no lone country name.
    if (!domestic && anySender) e.sender += CountryLine(countries, countries.Home());
    e.senderVertical = TextToInt32(t.SenderVertical);
    e.senderHorizontal = TextToInt32(t.SenderHorizontal);
    e.addresseeVertical = TextToInt32(t.AddresseeVertical);
    e.addresseeHorizontal = TextToInt32(t.AddresseeHorizontal);
    // FloorSize writes floored sizes back into the book; DrawingFontSize then caps them for
    // drawing only.
    e.senderFont = {book.ReturnFont, DrawingFontSize(FloorSize(book.ReturnSize)), StyleOf(book.ReturnStyle)};
    e.addresseeFont = {book.AddressFont, DrawingFontSize(FloorSize(book.AddressSize)), StyleOf(book.AddressStyle)};
    if (logo.present) e.logo = EnvelopeLogo{logo.picture, logo.aspect};
    // An unknown size name in the book falls back to #10.
    const EnvelopeSize& size = EnvelopeSizeNamed(book.EnvelopeSize);
    e.sizeName = size.name;
    e.addresseePlace = PlaceAddressee(size);
    // Only a size left at its default is shrunk; a size the user chose is drawn as given.
    if (defaultAddresseeSize && !IsDefaultSize(size))
        e.addresseeFont.points = DrawingFontSize(DefaultAddresseePoints(size));
    return e;
}

}  // namespace qm

// The model on its own: a book read without a window or Qt, and the envelope
// value built from its records.
#include "model/envelope/envelope.h"

#include <gtest/gtest.h>

#include "support/sample_envelope.h"

#include "model/addressbook/address_book.h"
#include "model/settings/book_settings.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

// Each case starts from its own copy of the sample texts, so a change made for one case never
// reaches another.
EnvelopeTexts Fields() { return test::SampleTexts(); }

// This builds with default book settings, no logo and a country table with nothing loaded, so only
// the US-style layout is exercised and only the addressee text is compared.
std::string Addressee(const EnvelopeTexts& t) {
    BookSettings book;
    return BuildEnvelope(t, book, {}, CountryTable{}).addressee;
}

TEST(EnvelopeValue, AddresseeLines) {
    struct Case {
        const char* what;
        EnvelopeTexts t;
        std::string text;
    };
    // The lambda is generic, so each case can pass a lambda of its own type; it copies the sample,
    // applies the change and returns the copy.
    auto with = [](auto change) {
        EnvelopeTexts t = Fields();
        change(t);
        return t;
    };
    // The last line is city, a space, state, two spaces, ZIP. With all three empty that gives "" +
    // " " + "" + "  " + "", the three spaces the empty case expects. Every field is upper-cased
    // except the ZIP, which stays as typed.
    const Case cases[] = {
        {"plain", Fields(), "JOHN SMITH\n12 ELM ST\nAUSTIN TX  78701"},
        {"ATTN swaps", with([](auto& t) {
             t.Name = "Acme Corp";
             t.Street = "Attn: Billing";
         }),
         "ATTN: BILLING\nACME CORP\nAUSTIN TX  78701"},
        {"Mattner swaps too", with([](auto& t) { t.Street = "12 Mattner Rd"; }),
         "12 MATTNER RD\nJOHN SMITH\nAUSTIN TX  78701"},
        {"suite of spaces left out", with([](auto& t) { t.Suite = "   "; }), "JOHN SMITH\n12 ELM ST\nAUSTIN TX  78701"},
        {"suite kept untrimmed", with([](auto& t) { t.Suite = "  Apt 4"; }),
         "JOHN SMITH\n12 ELM ST\n  APT 4\nAUSTIN TX  78701"},
        {"empty city, state, ZIP", with([](auto& t) { t.City = t.State = t.Zip = ""; }), "JOHN SMITH\n12 ELM ST\n   "},
        {"ZIP as typed", with([](auto& t) { t.Zip = "k1a 0b1"; }), "JOHN SMITH\n12 ELM ST\nAUSTIN TX  k1a 0b1"},
        {"empty name, accents", with([](auto& t) {
             t.Name = "";
             t.City = "Sa\u00efnt \u00e9tienne";
         }),
         "\n12 ELM ST\nSA\u00cfNT \u00c9TIENNE TX  78701"},
        {"ampersand", with([](auto& t) { t.Name = "Smith & Sons"; }), "SMITH & SONS\n12 ELM ST\nAUSTIN TX  78701"},
    };
    // The case's own description tags any failure, since every case compares the same function's
    // output.
    for (const Case& c : cases) EXPECT_EQ(Addressee(c.t), c.text) << c.what;
}

// Where the user posts from decides what is abroad: no country line at home,
// the destination's name last elsewhere and the sender's country at the end of
// the return address; a US user's domestic envelope is as it always was.
TEST(EnvelopeValue, TheHomeCountryDecidesWhatIsAbroad) {
    // The country line and the home country both need the delivered table; the same table is
    // reused with a new home set in each case.
    CountryTable countries;
    ASSERT_TRUE(countries.Load(std::string(QUILLMARK_SOURCE_DIR) + "/data/countries.dat"));
    EnvelopeTexts us = Fields();
    us.SenderName = "Pat Lee";
    us.SenderStreet = "1 Main St";
    us.SenderCSZ = "Springfield IL 62701";
    // Germany copies the US texts, so the sender stays the same and only the destination differs
    // between the two.
    EnvelopeTexts germany = us;
    germany.Name = "Kai Becker";
    germany.Street = "Invalidenstr. 117";
    germany.City = "Berlin";
    germany.State = "";
    germany.Zip = "10115";
    germany.Country = "DE";
    // With the sender emptied, the three sender lines join to "\n\n", as the last case expects.
    EnvelopeTexts unsent = germany;
    unsent.SenderName = unsent.SenderStreet = unsent.SenderCSZ = "";
    // An empty home gives the same envelopes as "US", and "de" in lower case is taken as DE.
    const struct {
        const char* home;
        const EnvelopeTexts* to;
        std::string addressee, sender;
    } cases[] = {
        {"", &us, "JOHN SMITH\n12 ELM ST\nAUSTIN TX  78701", "PAT LEE\n1 MAIN ST\nSPRINGFIELD IL 62701"},
        {"US", &us, "JOHN SMITH\n12 ELM ST\nAUSTIN TX  78701", "PAT LEE\n1 MAIN ST\nSPRINGFIELD IL 62701"},
        {"", &germany, "KAI BECKER\nINVALIDENSTR. 117\n10115 BERLIN\nGERMANY",
         "PAT LEE\n1 MAIN ST\nSPRINGFIELD IL 62701\nUNITED STATES"},
        {"de", &germany, "KAI BECKER\nINVALIDENSTR. 117\n10115 BERLIN", "PAT LEE\n1 MAIN ST\nSPRINGFIELD IL 62701"},
        {"DE", &us, "JOHN SMITH\n12 ELM ST\nAUSTIN TX  78701\nUNITED STATES",
         "PAT LEE\n1 MAIN ST\nSPRINGFIELD IL 62701\nGERMANY"},
        {"CA", &germany, "KAI BECKER\nINVALIDENSTR. 117\n10115 BERLIN\nGERMANY",
         "PAT LEE\n1 MAIN ST\nSPRINGFIELD IL 62701\nCANADA"},
        {"CA", &unsent, "KAI BECKER\nINVALIDENSTR. 117\n10115 BERLIN\nGERMANY", "\n\n"},
    };
    for (const auto& c : cases) {
        countries.SetHome(c.home);
        BookSettings book;
        const Envelope e = BuildEnvelope(*c.to, book, {}, countries);
        EXPECT_EQ(e.addressee, c.addressee) << c.home << " to " << c.to->Name;
        EXPECT_EQ(e.sender, c.sender) << c.home << " to " << c.to->Name;
    }
}

// Reading the book and its settings must leave both files byte for byte as written, and must
// create no backup.
TEST(EnvelopeValue, FromARecordReadWithoutWriting) {
    test::TempFolder folder;
    // Fields are split by '^' and records end in CRLF. "zed" is written first but comes back
    // second, which shows that loading orders the records by name.
    const std::string bookBytes =
        "zed^9 Oak Rd^^Reno^nv^89501^0^1\r\nAcme Corp^Attn: Billing^Suite 5^Austin^tx^78701^1^1\r\n";
    test::WriteBytes(folder.File("Clients.adb"), bookBytes);
    test::WriteBytes(folder.File("Clients.inf"),
                     "[Application]\r\nAddressbookDirectory = /elsewhere/\r\n[Sender Address]\r\nName = Pat\r\n"
                     "Street = 1 Main St\r\nCSZ = Springfield IL\r\nReturn Size = 8\r\nReturn Style = Bold & Italic\r\n"
                     "[Printer Defaults]\r\nSender Horizontal = 10\r\nSender Vertical = 20\r\n"
                     "Addressee Horizontal = 5\r\nAddressee Vertical = -4\r\nAddress Font = Times New Roman\r\n");
    // The settings bytes are read back before any loading, so the later comparison shows the reads
    // changed nothing.
    const std::string settingsBytes = test::ReadBytes(folder.File("Clients.inf"));

    std::vector<AddresseeRecord> records;
    ASSERT_TRUE(ReadAddressBook(folder.File("Clients.adb"), records));
    BookSettings book;
    std::string recordedFolder;
    // The folder recorded in the settings is handed back as written, not resolved or checked.
    ASSERT_TRUE(ReadBookSettings(folder.File("Clients.inf"), book, recordedFolder));
    EXPECT_EQ(recordedFolder, "/elsewhere/");

    // Nothing was rewritten, sorted on disk or created.
    EXPECT_EQ(test::ReadBytes(folder.File("Clients.adb")), bookBytes);
    EXPECT_EQ(test::ReadBytes(folder.File("Clients.inf")), settingsBytes);
    EXPECT_FALSE(test::Exists(folder.File("Clients.bak")));

    // The records come in the order a load gives: by name, numbered afresh.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Get(AddresseeRecord::Name), "Acme Corp");
    EXPECT_EQ(records[0].Get(AddresseeRecord::RecordNumber), "0");

    // TextsFromRecord turns the stored record into envelope texts. The title is the upper-cased
    // name, and the stored "tx" is printed as "TX".
    const Envelope e = BuildEnvelope(TextsFromRecord(records[0], book), book, {}, CountryTable{});
    EXPECT_EQ(e.title, "Quillmark - ACME CORP");
    EXPECT_EQ(e.sender, "PAT\n1 MAIN ST\nSPRINGFIELD IL");
    EXPECT_EQ(e.addressee, "ATTN: BILLING\nACME CORP\nSUITE 5\nAUSTIN TX  78701");
    EXPECT_EQ(e.senderHorizontal, 10);
    EXPECT_EQ(e.senderVertical, 20);
    EXPECT_EQ(e.addresseeHorizontal, 5);
    EXPECT_EQ(e.addresseeVertical, -4);
    EXPECT_EQ(e.senderFont.face, "Arial");  // an empty face gets the default
    EXPECT_EQ(e.senderFont.points, 10);     // 8 is raised to the smallest size
    EXPECT_EQ(e.senderFont.style, FontStyle::BoldItalic);
    EXPECT_EQ(e.addresseeFont.face, "Times New Roman");
    EXPECT_EQ(e.addresseeFont.points, 16);  // the drawing default
    EXPECT_FALSE(e.logo);
    // After reading and building, the book's stored size is "10", not the file's "8".
    EXPECT_EQ(book.ReturnSize, "10");  // kept for the next settings save

    // A missing book or settings file fails, names its path and is not created by the failed read.
    std::vector<AddresseeRecord> none;
    const Outcome missing = ReadAddressBook(folder.File("Missing.adb"), none);
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.path, folder.File("Missing.adb"));
    EXPECT_FALSE(test::Exists(folder.File("Missing.adb")));
    EXPECT_FALSE(ReadBookSettings(folder.File("Missing.inf"), book, recordedFolder));
    EXPECT_FALSE(test::Exists(folder.File("Missing.inf")));
}

// The picture is 100 by 50, hence 5000 pixels. Whether it is carried depends only on the present
// flag, not on whether a picture is held.
TEST(EnvelopeValue, TheLogoIsCarriedOnlyWhenPrinted) {
    LogoState logo;
    logo.picture.width = 100;
    logo.picture.height = 50;
    logo.picture.pixels.assign(5000, 0xFF000000);
    logo.aspect = 0.5f;
    BookSettings book;
    EXPECT_FALSE(BuildEnvelope(Fields(), book, logo, CountryTable{}).logo);  // the placeholder is shown, never printed
    logo.present = true;
    const Envelope e = BuildEnvelope(Fields(), book, logo, CountryTable{});
    ASSERT_TRUE(e.logo);
    EXPECT_EQ(e.logo->aspect, 0.5f);
    EXPECT_EQ(e.logo->picture.height, 50);
}

// "99999999999" does not fit a 32-bit int. Both sizes are still clamped to kLargestFontSize for
// drawing, while the stored text is left alone.
TEST(EnvelopeValue, HugeFontSizesAreBoundedForDrawingAndKeptAsStored) {
    BookSettings book;
    book.ReturnSize = "3579140";
    book.AddressSize = "99999999999";
    const Envelope e = BuildEnvelope(Fields(), book, {}, CountryTable{});
    EXPECT_EQ(e.senderFont.points, kLargestFontSize);
    EXPECT_EQ(e.addresseeFont.points, kLargestFontSize);
    EXPECT_EQ(book.ReturnSize, "3579140");
    EXPECT_EQ(book.AddressSize, "99999999999");
}

// Only the addressee default differs by use, 16 for drawing and 14 for storing; the return size is
// 12 either way.
TEST(EnvelopeValue, DefaultSizesDependOnTheUse) {
    BookSettings drawing, storing;
    ApplyFontDefaults(drawing, SizeUse::Drawing);
    ApplyFontDefaults(storing, SizeUse::Storing);
    EXPECT_EQ(drawing.AddressSize, "16");
    EXPECT_EQ(storing.AddressSize, "14");
    EXPECT_EQ(drawing.ReturnSize, "12");
    EXPECT_EQ(storing.ReturnSize, "12");
    EXPECT_EQ(drawing.ReturnFont, "Arial");
    // The layout's corner is 4.18 in from the left and 1.5 in from the top at 600 dpi.
    EXPECT_DOUBLE_EQ(layout::kAddresseeLeft / layout::kPrintDpi, 4.18);
    // Dividing by the print resolution converts the layout's dot offsets into inches.
    EXPECT_DOUBLE_EQ(layout::kAddresseeTop / layout::kPrintDpi, 1.5);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// On envelopes smaller than #10 an addressee size left at its default is
// drawn smaller by the envelope's scale, never below 10 points; a size the
// user chose stays, and the book keeps its text.
TEST(EnvelopeSizes, TheDefaultAddresseeSizeFollowsTheEnvelope) {
    // A stored "16" is treated like an empty size and still scaled (A2 gives 10), while "20" is
    // kept. An envelope larger than #10, such as 9x12, stays at 16 and is never scaled up.
    const struct {
        const char* envelope;
        const char* bookSize;
        int points;
    } cases[] = {
        {"#10", "", 16},      {"9x12", "", 16}, {"A7", "", 12},   {"#9", "", 15}, {"A2", "", 10},
        {"#6\u00be", "", 11}, {"A2", "16", 10}, {"A2", "20", 20}, {"C6", "", 11},
    };
    for (const auto& c : cases) {
        BookSettings book;
        book.EnvelopeSize = c.envelope;
        book.AddressSize = c.bookSize;
        // The texts are empty because only the addressee font size and the size name are checked.
        const Envelope e = BuildEnvelope({}, book, {}, CountryTable{});
        EXPECT_EQ(e.addresseeFont.points, c.points) << c.envelope << " " << c.bookSize;
        EXPECT_EQ(e.sizeName, c.envelope);
        // An empty stored size is filled in with "16"; a size the user typed stays as typed.
        EXPECT_EQ(book.AddressSize, *c.bookSize ? c.bookSize : "16");
    }
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// Inch sizes print in fractions and metric sizes in millimetres, always short side first, with the
// name kept exactly as given, ¾ included.
TEST(EnvelopeSizes, EachSizeReadsWithItsDimensionsShortSideFirst) {
    const std::pair<const char*, const char*> cases[] = {
        {"#10", "#10 (4 1/8 x 9 1/2 in)"},
        {"#6\u00be", "#6\u00be (3 5/8 x 6 1/2 in)"},
        {"#12", "#12 (4 3/4 x 11 in)"},
        {"9x12", "9x12 (9 x 12 in)"},
        {"Monarch (#7\u00be)", "Monarch (#7\u00be) (3 7/8 x 7 1/2 in)"},
        {"DL", "DL (110 x 220 mm)"},
        {"C6/C5", "C6/C5 (114 x 229 mm)"},
        {"B4", "B4 (250 x 353 mm)"},
    };
    // Each name is looked up, then labelled, so the check covers both the lookup and the label
    // text.
    for (const auto& [name, label] : cases) EXPECT_EQ(EnvelopeSizeLabel(EnvelopeSizeNamed(name)), label) << name;
}

}  // namespace
}  // namespace qm

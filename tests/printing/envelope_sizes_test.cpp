// Envelope sizes and printer feeds, printed to PDF with no display and read
// back with poppler: the page each size gives, where the addressee lands,
// and how turns, tray positions and shifts move the drawing.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "model/envelope/envelope.h"
#include "model/envelope/envelope_size.h"
#include "printing/print_pack.h"
#include "printing/render_envelope.h"
#include "printing/test_envelope.h"
#include "support/pdf_words.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

// Points per millimetre: 72 points per inch over 25.4 mm per inch, about 2.835.
constexpr double kPtPerMm = 72 / 25.4;

// The name and street are long, so the addressee block is wide enough to test the margins. Its
// words come out in capitals in the PDF, which is what AddresseeBox and FindWord look for.
EnvelopeTexts Texts() {
    EnvelopeTexts t;
    t.SenderName = "Pat Sender";
    t.SenderStreet = "1 Main St";
    t.SenderCSZ = "Springfield IL 62701";
    t.Name = "Johanna Featherstonehaugh";
    t.Street = "12345 Longer Boulevard Name";
    t.Suite = "Apartment 1200";
    t.City = "Austin";
    t.State = "TX";
    t.Zip = "78701-1234";
    return t;
}

struct PageSize {
    double width = 0, height = 0;
};

PageSize ReadPageSize(const std::string& pdf) {
    PageSize size;
    std::istringstream(test::PdfPageSize(pdf)) >> size.width;
    std::string x;
    // PdfPageSize gives text like "684 x 297 pts": the width, a separator word kept in x, then the
    // height.
    std::istringstream in(test::PdfPageSize(pdf));
    in >> size.width >> x >> size.height;
    return size;
}

class EnvelopeSizesTest : public ::testing::Test {
protected:
    // One envelope on the size, fed as given, into a PDF; returns its path.
    std::string Print(const std::string& size, const PrinterFeed& feed, const std::string& name = "envelope") {
        // Every call writes its own file under the given name, so several prints in one test keep
        // separate PDFs.
        const std::string pdf = folder.File(name + ".pdf");
        platform::PrintPack& pack = platform::Printing();
        BookSettings book;
        book.EnvelopeSize = size;
        // The page is sized from the envelope size name and the feed. The book's EnvelopeSize is
        // set to the same name so BuildEnvelope lays out for that size.
        EXPECT_TRUE(OpenEnvelopePdfFile(pack, pdf, size, feed));
        pack.SetUnit(0);
        EXPECT_TRUE(pack.StartJob("Quillmark - Sizes"));
        DrawEnvelope(pack, BuildEnvelope(Texts(), book, {}, CountryTable{}));
        EXPECT_TRUE(pack.EndJob());
        return pdf;
    }
    platform::PrintSystem system;
    test::TempFolder folder;
};

// The addressee's words, as one box.
test::PdfWord AddresseeBox(const std::vector<test::PdfWord>& words) {
    // The box starts inverted, so the first matching word sets all four edges. If no word matches,
    // xMin stays above xMax, which the caller checks.
    test::PdfWord box{"", 1e9, 1e9, -1e9, -1e9};
    for (const test::PdfWord& w : words) {
        for (const char* word :
             {"JOHANNA", "FEATHERSTONEHAUGH", "12345", "BOULEVARD", "APARTMENT", "AUSTIN", "78701-1234"}) {
            if (w.text != word) continue;
            box.xMin = std::min(box.xMin, w.xMin);
            box.yMin = std::min(box.yMin, w.yMin);
            box.xMax = std::max(box.xMax, w.xMax);
            box.yMax = std::max(box.yMax, w.yMax);
        }
    }
    return box;
}

TEST_F(EnvelopeSizesTest, EverySizeIsItsOwnPageWithTheAddresseeInTheReadingArea) {
    for (const EnvelopeSize& size : EnvelopeSizes()) {
        const std::string pdf = Print(size.name, {});
        const PageSize page = ReadPageSize(pdf);
        // Within the whole points some papers are given in.
        EXPECT_NEAR(page.width, size.width.points(), 1.5) << size.name;
        EXPECT_NEAR(page.height, size.height.points(), 1.5) << size.name;
        const test::PdfWord box = AddresseeBox(test::PdfWords(pdf));
        ASSERT_LT(box.xMin, box.xMax) << size.name << ": the addressee was printed";
        // At least 1/2 in from the right and 5/8 in from the bottom; right of the centre's left.
        EXPECT_LE(box.xMax, page.width - 36 + 0.5) << size.name;
        EXPECT_LE(box.yMax, page.height - 45 + 0.5) << size.name;
        // y grows downward in the word boxes. So the addressee must start right of the first
        // quarter of the width and below the top quarter.
        EXPECT_GT(box.xMin, page.width * 0.25) << size.name;
        EXPECT_GT(box.yMin, page.height * 0.25) << size.name;
    }
}

// The #10 envelope with no feed settings is the page the program has always made.
TEST_F(EnvelopeSizesTest, TheTenWithNoSettingsPrintsAsBefore) {
    // The same envelope is printed twice: once through the size and feed path, and once on
    // kEnvelopePageSettings directly.
    const std::string placed = Print("#10", {}, "placed");
    const std::string before = folder.File("before.pdf");
    platform::PrintPack& pack = platform::Printing();
    BookSettings book;
    ASSERT_TRUE(pack.OpenPdfFile(before, kEnvelopePageSettings));
    pack.SetUnit(0);
    ASSERT_TRUE(pack.StartJob("Quillmark - Sizes"));
    DrawEnvelope(pack, BuildEnvelope(Texts(), book, {}, CountryTable{}));
    ASSERT_TRUE(pack.EndJob());
    // 684 x 297 pts is 9.5 x 4.125 in.
    EXPECT_EQ(test::PdfPageSize(placed), "684 x 297 pts");
    EXPECT_EQ(test::RunCommand("pdftotext -bbox " + test::Quote(placed) + " - | grep word"),
              test::RunCommand("pdftotext -bbox " + test::Quote(before) + " - | grep word"));
    // The pages are rasterised at 100 dpi in gray and compared by md5 digest. This catches drawing
    // differences that word positions alone would miss.
    const std::string raster = "pdftoppm -r 100 -gray ";
    EXPECT_EQ(test::RunCommand(raster + test::Quote(placed) + " | md5sum"),
              test::RunCommand(raster + test::Quote(before) + " | md5sum"));
}

// 5 mm right and 3 mm down should move every word by about 14.17 and 8.50 points.
TEST_F(EnvelopeSizesTest, AShiftMovesEveryWordByExactlyThatMuch) {
    const std::vector<test::PdfWord> plain = test::PdfWords(Print("#10", {}, "plain"));
    PrinterFeed feed;
    feed.shiftRight = Length::Mm(5);
    feed.shiftDown = Length::Mm(3);
    const std::vector<test::PdfWord> shifted = test::PdfWords(Print("#10", feed, "shifted"));
    // Both prints have the same words in the same order, so words can be paired by index.
    ASSERT_EQ(plain.size(), shifted.size());
    ASSERT_GT(plain.size(), 10u);
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_NEAR(shifted[i].xMin - plain[i].xMin, 5 * kPtPerMm, 0.1) << plain[i].text;
        EXPECT_NEAR(shifted[i].yMin - plain[i].yMin, 3 * kPtPerMm, 0.1) << plain[i].text;
    }
}

// Each turn gives its page, and the addressee's name lands where the turned
// envelope puts it.
TEST_F(EnvelopeSizesTest, EachFeedTurnsThePageAndTheDrawingWithIt) {
    const EnvelopeSize& ten = EnvelopeSizeNamed("#10");
    const double w = ten.width.points(), h = ten.height.points();
    const test::PdfWord* plainName = nullptr;
    const std::vector<test::PdfWord> plain = test::PdfWords(Print("#10", {}, "plain"));
    plainName = test::FindWord(plain, "JOHANNA");
    ASSERT_TRUE(plainName);
    const double x = (plainName->xMin + plainName->xMax) / 2, y = (plainName->yMin + plainName->yMax) / 2;
    const double letter = 612;
    struct Case {
        FeedOrientation orientation;
        FeedPosition position;
        PageSize page;
        double x, y;  // where the name's centre must land
    };
    // A 180° turn mirrors both axes to (w−x, h−y). Clockwise swaps the page to h × w and puts the
    // point at (h−y, x), and counter-clockwise at (y, w−x). On a 612 × 792 tray, Left starts at 0,
    // Centre at (612 − 297) / 2 = 157.5 for a #10, and Right at 612 − h.
    const Case cases[] = {
        {FeedOrientation::LandscapeTurned, FeedPosition::Printer, {w, h}, w - x, h - y},
        {FeedOrientation::PortraitClockwise, FeedPosition::Printer, {h, w}, h - y, x},
        {FeedOrientation::PortraitCounterClockwise, FeedPosition::Printer, {h, w}, y, w - x},
        {FeedOrientation::PortraitClockwise, FeedPosition::Left, {letter, 792}, h - y, x},
        {FeedOrientation::PortraitClockwise, FeedPosition::Centre, {letter, 792}, (letter - h) / 2 + h - y, x},
        {FeedOrientation::PortraitCounterClockwise, FeedPosition::Right, {letter, 792}, letter - h + y, w - x},
    };
    int n = 0;
    for (const Case& c : cases) {
        PrinterFeed feed;
        feed.orientation = c.orientation;
        feed.position = c.position;
        const std::string what = std::string(FeedOrientationText(c.orientation)) + " " + FeedPositionText(c.position);
        const std::string pdf = Print("#10", feed, "feed" + std::to_string(n++));
        const PageSize page = ReadPageSize(pdf);
        EXPECT_NEAR(page.width, c.page.width, 1) << what;
        EXPECT_NEAR(page.height, c.page.height, 1) << what;
        const std::vector<test::PdfWord> words = test::PdfWords(pdf);
        const test::PdfWord* name = test::FindWord(words, "JOHANNA");
        ASSERT_TRUE(name) << what;
        EXPECT_NEAR((name->xMin + name->xMax) / 2, c.x, 2) << what;
        EXPECT_NEAR((name->yMin + name->yMax) / 2, c.y, 2) << what;
    }
}

// The test envelope's rulers give distances from the envelope's edges, and a
// shift moves them with everything else.
TEST_F(EnvelopeSizesTest, TheTestEnvelopeRulersMeasureFromTheEdges) {
    // The same A7 test envelope is printed with no shift and with 5 mm to the right.
    for (const double shift : {0.0, 5.0}) {
        const std::string pdf = folder.File("test" + std::to_string(static_cast<int>(shift)) + ".pdf");
        platform::PrintPack& pack = platform::Printing();
        BookSettings book;
        book.EnvelopeSize = "A7";
        const Envelope envelope = BuildEnvelope(Texts(), book, {}, CountryTable{});
        PrinterFeed feed;
        feed.shiftRight = Length::Mm(shift);
        ASSERT_TRUE(OpenEnvelopePdfFile(pack, pdf, "A7", feed));
        pack.SetUnit(0);
        ASSERT_TRUE(pack.StartJob("Quillmark - test envelope"));
        DrawTestEnvelope(pack, envelope);
        ASSERT_TRUE(pack.EndJob());
        const std::vector<test::PdfWord> words = test::PdfWords(pdf);
        // "100" on the top ruler stands just right of its mark, 100 mm from the left edge.
        const test::PdfWord* hundred = nullptr;
        for (const test::PdfWord& w : words) {
            // Only a "100" lying within 30 mm of the top, about 85 points, belongs to the top
            // ruler.
            if (w.text == "100" && w.yMin < 30 * kPtPerMm) hundred = &w;
        }
        ASSERT_TRUE(hundred) << shift;
        // The label starts 0.5 mm right of its 100 mm mark, plus the shift.
        EXPECT_NEAR(hundred->xMin, (100.5 + shift) * kPtPerMm, 1) << shift;
        const test::PdfWord* addressee = test::FindWord(words, "Addressee");
        ASSERT_TRUE(addressee);
        const BlockCorners corners = CornersOf(envelope);
        EXPECT_NEAR(addressee->xMin,
                    (corners.addresseeX + layout::kNominalMargin) * 72 / 600 + (1.5 + shift) * kPtPerMm, 1);
        EXPECT_NE(test::FindWord(words, "Shift"), nullptr);
    }
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// On every size, every word of the test envelope lies on the envelope and
// no word is printed over another (a caption over a ruler's number, the
// instruction past the envelope's end).
TEST_F(EnvelopeSizesTest, EveryWordOfTheTestEnvelopeLiesOnTheEnvelopeOnEverySize) {
    for (const EnvelopeSize& size : EnvelopeSizes()) {
        const std::string name(size.name);
        const std::string pdf = folder.File("test.pdf");
        // The PDF from the previous size is removed before this size writes to the same path.
        std::remove(pdf.c_str());
        platform::PrintPack& pack = platform::Printing();
        BookSettings book;
        book.EnvelopeSize = name;
        const Envelope envelope = BuildEnvelope(Texts(), book, {}, CountryTable{});
        const Outcome opened = OpenEnvelopePdfFile(pack, pdf, name, {});
        ASSERT_TRUE(opened) << name << ": " << opened.reason;
        pack.SetUnit(0);
        ASSERT_TRUE(pack.StartJob("Quillmark - test envelope"));
        DrawTestEnvelope(pack, envelope);
        ASSERT_TRUE(pack.EndJob());
        const std::vector<test::PdfWord> words = test::PdfWords(pdf);
        ASSERT_NE(test::FindWord(words, "Setup."), nullptr) << name << ": the instruction is whole";
        // The envelope is fed landscape, so its width runs along x and its height along y.
        const double length = size.width.mm() * kPtPerMm, across = size.height.mm() * kPtPerMm;  // fed landscape
        for (size_t i = 0; i < words.size(); ++i) {
            const test::PdfWord& w = words[i];
            EXPECT_TRUE(w.xMin >= 0 && w.yMin >= 0 && w.xMax <= length + 0.5 && w.yMax <= across + 0.5)
                << name << ": \"" << w.text << "\" at " << w.xMin << "," << w.yMin << " - " << w.xMax << "," << w.yMax
                << " leaves the envelope " << length << " x " << across;
            for (size_t j = i + 1; j < words.size(); ++j) {
                const test::PdfWord& v = words[j];
                // Two boxes count as apart when they are separated along either axis. The 0.3
                // point allowance lets boxes that merely touch pass.
                const bool apart = w.xMax <= v.xMin + 0.3 || v.xMax <= w.xMin + 0.3 || w.yMax <= v.yMin + 0.3 ||
                                   v.yMax <= w.yMin + 0.3;
                EXPECT_TRUE(apart) << name << ": \"" << w.text << "\" and \"" << v.text << "\" overprint";
            }
        }
    }
}

}  // namespace
}  // namespace qm

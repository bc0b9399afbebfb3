// Printing where there is no display at all: a two-envelope PDF made through
// the print system's own offscreen application, read back with poppler.
#include <gtest/gtest.h>

#include <cstdlib>

#include "model/envelope/envelope.h"
#include "printing/print_pack.h"
#include "printing/render_envelope.h"
#include "support/pdf_words.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

// Only the addressee's name and street change between calls, so each page can be told apart by its
// words; the sender and its position strings stay fixed.
EnvelopeTexts Texts(const std::string& name, const std::string& street) {
    EnvelopeTexts t;
    t.SenderName = "Pat Sender";
    t.SenderStreet = "1 Main St";
    t.SenderCSZ = "Springfield IL 62701";
    t.Name = name;
    t.Street = street;
    t.City = "Austin";
    t.State = "TX";
    t.Zip = "78701";
    t.SenderHorizontal = "300";
    t.SenderVertical = "240";
    return t;
}

TEST(HeadlessPrinting, TwoEnvelopesInOneNamedPdf) {
    // With both variables unset, nothing in the environment picks a display or a Qt platform, so
    // the PDF below comes from the print system alone.
    ASSERT_EQ(std::getenv("DISPLAY"), nullptr) << "this test must run without a display";
    ASSERT_EQ(std::getenv("QT_QPA_PLATFORM"), nullptr);
    test::TempFolder folder;
    const std::string pdf = folder.File("two envelopes.pdf");

    platform::PrintSystem system;
    platform::PrintPack& pack = platform::Printing();
    // The free accessor and the system object hand out the same pack, so drawing through either
    // goes into one job.
    ASSERT_EQ(&pack, &system.Pack());
    BookSettings book;
    // The calls run in order: open the PDF, set the unit, start the job, draw, NewPage between
    // envelopes, then EndJob to finish the file.
    ASSERT_TRUE(pack.OpenPdfFile(pdf, kEnvelopePageSettings));
    pack.SetUnit(0);
    ASSERT_TRUE(pack.StartJob("Quillmark - Batch"));
    DrawEnvelope(pack, BuildEnvelope(Texts("John Smith", "12 Elm St"), book, {}, CountryTable{}));
    ASSERT_TRUE(pack.NewPage());
    DrawEnvelope(pack, BuildEnvelope(Texts("Mary Major", "9 Oak Ave"), book, {}, CountryTable{}));
    ASSERT_TRUE(pack.EndJob());
    EXPECT_EQ(pack.LastPdfFile(), pdf);

    EXPECT_EQ(test::PdfPageCount(pdf), 2);
    // 684 x 297 points is 9.5 x 4.125 inches at 72 points an inch.
    EXPECT_EQ(test::PdfPageSize(pdf), "684 x 297 pts");
    const auto first = test::PdfWords(pdf, 1);
    const auto second = test::PdfWords(pdf, 2);
    // Names come out upper-cased, and MAJOR missing from page one shows the second envelope stayed
    // on its own page.
    EXPECT_NE(test::FindWord(first, "SMITH"), nullptr);
    EXPECT_EQ(test::FindWord(first, "MAJOR"), nullptr);
    EXPECT_NE(test::FindWord(second, "MAJOR"), nullptr);
    EXPECT_NE(test::FindWord(second, "SENDER"), nullptr);
    // The addressee block starts 4.18 in from the left and 1.5 in from the top
    // of the printable area, which begins a quarter inch in.
    const test::PdfWord* name = test::FindWord(second, "MARY");
    ASSERT_NE(name, nullptr);
    // Worked: x is 4.43 in times 72, about 318.96 pt, and y is 1.75 in times 72, 126 pt, each
    // allowed 3 pt either way.
    EXPECT_NEAR(name->xMin, (0.25 + 4.18) * 72, 3);
    EXPECT_NEAR(name->yMin, (0.25 + 1.5) * 72, 3);
}

TEST(HeadlessPrinting, LinesStandOneCellHeightApart) {
    test::TempFolder folder;
    platform::PrintSystem system;
    platform::PrintPack& pack = platform::Printing();
    ASSERT_TRUE(pack.OpenPdfFile(folder.File("lines.pdf"), kEnvelopePageSettings));
    pack.SetUnit(0);
    // The cell height is points x 600 / 72 in whole pixels: 100, 116 and 191.
    for (auto [points, height] : {std::pair{12, 100}, std::pair{14, 116}, std::pair{23, 191}}) {
        pack.SelectFont("Arial", points, 0);
        // Three lines measure exactly three cells, so nothing is added between lines; 14 pt gives
        // 116.67 and 23 pt gives 191.67, both cut down, not rounded.
        EXPECT_EQ(pack.MeasureTextBox(0, 0, 100, 100, "A\nB\nC").h, 3 * height) << points;
    }
}

TEST(HeadlessPrinting, HugeFontSizesNeverOverflow) {
    test::TempFolder folder;
    platform::PrintSystem system;
    platform::PrintPack& pack = platform::Printing();
    ASSERT_TRUE(pack.OpenPdfFile(folder.File("huge.pdf"), kEnvelopePageSettings));
    pack.SetUnit(0);
    ASSERT_TRUE(pack.StartJob("Quillmark - Huge"));
    // 3579140 is the smallest size whose product with 600 passes the int maximum: 2,147,484,000
    // against 2,147,483,647; INT_MAX, a negative and zero follow.
    for (int points : {3579140, 2147483647, -5, 0}) {
        pack.SelectFont("Arial", points, 0);
        const platform::BoxF box = pack.MeasureTextBox(0, 0, 100, 100, "W");
        EXPECT_GT(box.h, 0) << points;
        // Worked: 1000 * 600 / 72 is 8333 in integer division, so the bound is 16666.
        EXPECT_LE(box.h, 1000 * 600 / 72 * 2) << points;  // no larger than the largest size drawn
        pack.DrawTextBox(0, 0, box.w, box.h, "W");
    }
    EXPECT_TRUE(pack.EndJob());
}

TEST(HeadlessPrinting, APrinterThatIsNotInstalledFailsWithAReason) {
    test::TempFolder folder;
    // CUPS_SERVER points at a socket path that is never created, so the spooler cannot be reached.
    test::ScopedEnv spooler("CUPS_SERVER", folder.File("no-spooler.sock").c_str());
    platform::PrintSystem system;
    platform::PrintPack& pack = platform::Printing();
    const Outcome opened = pack.OpenPrinter("No Such Printer", kEnvelopePageSettings);
    EXPECT_FALSE(opened);
    EXPECT_EQ(opened.path, "No Such Printer");
    // rfind at position 0 returning 0 means the reason starts with this prefix; what follows it
    // may vary.
    EXPECT_EQ(opened.reason.rfind("the print spooler cannot be reached: ", 0), 0u) << opened.reason;
    EXPECT_EQ(pack.StartJob("Quillmark - X").reason, "no printer is open");
    EXPECT_FALSE(pack.EndJob());
}

}  // namespace
}  // namespace qm

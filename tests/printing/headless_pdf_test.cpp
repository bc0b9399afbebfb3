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
    ASSERT_EQ(std::getenv("DISPLAY"), nullptr) << "this test must run without a display";
    ASSERT_EQ(std::getenv("QT_QPA_PLATFORM"), nullptr);
    test::TempFolder folder;
    const std::string pdf = folder.File("two envelopes.pdf");

    platform::PrintSystem system;
    platform::PrintPack& pack = platform::Printing();
    ASSERT_EQ(&pack, &system.Pack());
    BookSettings book;
    ASSERT_TRUE(pack.OpenPdfFile(pdf, kEnvelopePageSettings));
    pack.SetUnit(0);
    ASSERT_NE(pack.StartJob("Quillmark - Batch"), 0) << pack.LastError();
    DrawEnvelope(pack, BuildEnvelope(Texts("John Smith", "12 Elm St"), book, {}), Geometry::Print);
    ASSERT_TRUE(pack.NewPage()) << pack.LastError();
    DrawEnvelope(pack, BuildEnvelope(Texts("Mary Major", "9 Oak Ave"), book, {}), Geometry::Print);
    ASSERT_TRUE(pack.EndJob()) << pack.LastError();
    EXPECT_EQ(pack.LastPdfFile(), pdf);

    EXPECT_EQ(test::PdfPageCount(pdf), 2);
    EXPECT_EQ(test::PdfPageSize(pdf), "684 x 297 pts");
    const auto first = test::PdfWords(pdf, 1);
    const auto second = test::PdfWords(pdf, 2);
    EXPECT_NE(test::FindWord(first, "SMITH"), nullptr);
    EXPECT_EQ(test::FindWord(first, "MAJOR"), nullptr);
    EXPECT_NE(test::FindWord(second, "MAJOR"), nullptr);
    EXPECT_NE(test::FindWord(second, "SENDER"), nullptr);
    // The addressee block starts 4.18 in from the left and 1.5 in from the top.
    const test::PdfWord* name = test::FindWord(second, "MARY");
    ASSERT_NE(name, nullptr);
    EXPECT_NEAR(name->xMin, 4.18 * 72, 3);
    EXPECT_NEAR(name->yMin, 1.5 * 72, 3);
}

TEST(HeadlessPrinting, APrinterThatIsNotInstalledFailsWithAReason) {
    platform::PrintSystem system;
    platform::PrintPack& pack = platform::Printing();
    EXPECT_FALSE(pack.OpenPrinter("No Such Printer", kEnvelopePageSettings));
    EXPECT_FALSE(pack.LastError().empty());
    EXPECT_EQ(pack.StartJob("Quillmark - X"), 0);  // nothing is open
    EXPECT_FALSE(pack.EndJob());
}

}  // namespace
}  // namespace qm

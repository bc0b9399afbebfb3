// The preview against paper: the same envelope drawn into the preview picture
// and printed to a PDF page, the page rastered by poppler at the preview's
// width. Every block must land in the same place and have the same size.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "model/envelope/envelope.h"
#include "printing/print_pack.h"
#include "printing/printers.h"
#include "printing/render_envelope.h"
#include "printing/render_labels.h"
#include "support/pdf_words.h"
#include "support/sample_envelope.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

struct Box {
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
    void Add(int x, int y) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
};

// The three blocks of a rastered envelope: the logo is pure red, text is
// dark; text left of the envelope's middle third is the sender's.
struct Blocks {
    Box logo, sender, addressee;
};

Blocks FindBlocks(const QImage& image) {
    Blocks blocks;
    const int split = image.width() * 38 / 100;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 160 && c.green() < 90 && c.blue() < 90) {
                blocks.logo.Add(x, y);
            } else if (qGray(c.rgb()) < 110 && c.red() < 140) {
                (x < split ? blocks.sender : blocks.addressee).Add(x, y);
            }
        }
    }
    return blocks;
}

LogoState RedLogo() {
    LogoState logo;
    logo.present = true;
    logo.aspect = 0.5F;  // 250 x 125 on paper
    logo.picture.width = 100;
    logo.picture.height = 50;
    logo.picture.pixels.assign(100 * 50, 0xFFFF0000);
    return logo;
}

Envelope SampleEnvelope(const char* sv, const char* sh, const char* av, const char* ah, const char* name = nullptr,
                        const char* street = nullptr) {
    EnvelopeTexts t = test::SampleTexts();
    if (name) t.Name = name;
    if (street) t.Street = street;
    t.SenderVertical = sv;
    t.SenderHorizontal = sh;
    t.AddresseeVertical = av;
    t.AddresseeHorizontal = ah;
    BookSettings book;
    book.ReturnFont = "Liberation Serif";
    book.ReturnSize = "14";
    book.ReturnStyle = "Bold & Italic";
    book.AddressFont = "Liberation Sans";
    book.AddressSize = "18";
    return BuildEnvelope(t, book, RedLogo(), CountryTable{});
}

QImage ToImage(const Picture& picture) {
    QImage image(picture.width, picture.height, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            image.setPixel(
                x, y,
                picture.pixels[static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)]);
        }
    }
    return image;
}

// The two pictures side by side, kept in the build folder to look at.
void KeepSideBySide(const QImage& preview, const QImage& paper, const std::string& name) {
    QImage both(preview.width() + paper.width() + 10, std::max(preview.height(), paper.height()), QImage::Format_RGB32);
    both.fill(Qt::darkGray);
    QPainter painter(&both);
    painter.drawImage(0, 0, preview);
    painter.drawImage(preview.width() + 10, 0, paper);
    painter.end();
    both.save(QString::fromStdString(std::string(QUILLMARK_BINARY_DIR) + "/" + name));
}

TEST(PreviewMatchesPaper, EveryBlockWithinOnePercentOfTheEnvelopeWidth) {
    struct Case {
        const char *sv, *sh, *av, *ah;
        const char* picture;
        const char* name = nullptr;  // the sample's when none
        const char* street = nullptr;
    };
    // The last: a name in Chinese and a street in Arabic, drawn with the
    // fonts the fallback finds for them, right to left where Arabic is.
    for (const Case& c : {Case{"0", "0", "0", "0", "preview-and-paper-0-0-0-0.png"},
                          Case{"75", "75", "8", "12", "preview-and-paper-75-75-8-12.png"},
                          Case{"0", "0", "0", "0", "preview-and-paper-scripts.png", "\u738b\u5c0f\u660e",
                               "\u0634\u0627\u0631\u0639 \u0627\u0644\u0646\u064a\u0644 5"}}) {
        SCOPED_TRACE(c.picture);
        const Envelope envelope = SampleEnvelope(c.sv, c.sh, c.av, c.ah, c.name, c.street);
        platform::PrintSystem system;
        platform::PrintPack& pack = platform::Printing();

        ASSERT_TRUE(pack.OpenPrinter(platform::kPdfPrinterName, kEnvelopePageSettings));
        pack.SetUnit(0);
        ASSERT_EQ(pack.StartPreview(layout::kPreviewWidth, layout::kPreviewHeight), 1);
        DrawEnvelope(pack, envelope);
        pack.StopPreview();
        const std::optional<Picture> preview = pack.PreviewPicture(0);
        ASSERT_TRUE(preview);
        ASSERT_EQ(preview->width, 684);  // 9.5 x 4.125 in fills the 684 x 297 box
        ASSERT_EQ(preview->height, 297);

        test::TempFolder folder;
        ASSERT_TRUE(pack.OpenPdfFile(folder.File("envelope.pdf"), kEnvelopePageSettings));
        pack.SetUnit(0);
        ASSERT_TRUE(pack.StartJob("Quillmark - JOHN SMITH"));
        DrawEnvelope(pack, envelope);
        ASSERT_TRUE(pack.EndJob());
        int exit = -1;
        test::RunCommand("pdftoppm -r 72 -png -singlefile " + test::Quote(folder.File("envelope.pdf")) + " " +
                             test::Quote(folder.File("paper")),
                         &exit);
        ASSERT_EQ(exit, 0);
        QImage paper;
        ASSERT_TRUE(paper.load(QString::fromStdString(folder.File("paper.png"))));
        ASSERT_EQ(paper.size(), QSize(684, 297));

        const QImage shown = ToImage(*preview);
        KeepSideBySide(shown, paper, c.picture);
        const Blocks inPreview = FindBlocks(shown), onPaper = FindBlocks(paper);
        const double tolerance = 0.01 * 684;
        for (auto [what, a, b] :
             {std::tuple{"logo", inPreview.logo, onPaper.logo}, std::tuple{"sender", inPreview.sender, onPaper.sender},
              std::tuple{"addressee", inPreview.addressee, onPaper.addressee}}) {
            ASSERT_FALSE(a.Empty()) << what << " missing in the preview";
            ASSERT_FALSE(b.Empty()) << what << " missing on paper";
            EXPECT_NEAR(a.left, b.left, tolerance) << what;
            EXPECT_NEAR(a.top, b.top, tolerance) << what;
            EXPECT_NEAR(a.right, b.right, tolerance) << what;
            EXPECT_NEAR(a.bottom, b.bottom, tolerance) << what;
        }
        // The printable area starts a quarter inch in: the band is shown, and nothing is drawn on it.
        const QColor band = shown.pixelColor(5, 5);
        EXPECT_TRUE(band != Qt::white && qGray(band.rgb()) > 200) << qGray(band.rgb());
        EXPECT_EQ(shown.pixelColor(100, 150), Qt::white);
    }
}

// One unit of a position moves its block by the same share of the envelope
// in the preview as on paper: 1/600 in for the sender, 1/25 in for the addressee.
TEST(PreviewMatchesPaper, PositionUnitsMoveBlocksAsOnPaper) {
    platform::PrintSystem system;
    platform::PrintPack& pack = platform::Printing();
    auto blocks = [&pack](const char* sh, const char* ah) {
        ASSERT_TRUE(pack.OpenPrinter(platform::kPdfPrinterName, kEnvelopePageSettings));
        pack.SetUnit(0);
        ASSERT_EQ(pack.StartPreview(layout::kPreviewWidth, layout::kPreviewHeight), 1);
        DrawEnvelope(pack, SampleEnvelope("0", sh, "0", ah));
        pack.StopPreview();
    };
    blocks("0", "0");
    const Blocks before = FindBlocks(ToImage(*pack.PreviewPicture(0)));
    blocks("600", "25");  // one inch each
    const Blocks after = FindBlocks(ToImage(*pack.PreviewPicture(0)));
    EXPECT_NEAR(after.logo.left - before.logo.left, 72, 1);
    EXPECT_NEAR(after.addressee.left - before.addressee.left, 72, 1);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// A label sheet's preview draws every label's outline, those reaching into
// the band the printer does not print too: on the PDF printer (a quarter inch
// each way) the left edge of Avery 5160's first column lies in that band.
TEST(PreviewMatchesPaper, ALabelSheetsOutlinesShowOverTheUnprintedBand) {
    LabelCatalogue sheets;
    ASSERT_TRUE(sheets.Load(std::string(QUILLMARK_SOURCE_DIR) + "/data/labels.dat"));
    const LabelSheet& sheet = *sheets.Find("Avery 5160");
    platform::PrintSystem system;
    platform::PrintPack& pack = platform::Printing();
    ASSERT_TRUE(OpenSheetPrinter(pack, platform::kPdfPrinterName, sheet));
    const std::vector<LabelContent> none;
    const LabelFit fit = FitLabels(pack, sheet, none);
    constexpr int kWidth = 612, kHeight = 792;  // a point a pixel on US Letter
    ASSERT_EQ(pack.StartPreview(kWidth, kHeight), 1);
    DrawLabelSheet(pack, sheet, none, fit, 1, 0, PrinterFeed{}, true);
    pack.StopPreview();
    const std::optional<Picture> preview = pack.PreviewPicture(0);
    ASSERT_TRUE(preview);
    ASSERT_EQ(preview->width, kWidth);
    const int edge = static_cast<int>(std::lround(sheet.left.mm() * 72 / 25.4));  // 13.5 pt: inside the band
    ASSERT_LT(edge, 18);
    const int middle = static_cast<int>(std::lround((sheet.top + sheet.labelHeight / 2).mm() * 72 / 25.4));
    int darkest = 255;
    for (int x = edge - 1; x <= edge + 1; ++x)
        darkest = std::min(darkest, qGray(preview->pixels[static_cast<size_t>(middle) * kWidth + x]));
    EXPECT_LT(darkest, 210) << "the first column's left edge is drawn over the band (grey 228)";
}

}  // namespace
}  // namespace qm

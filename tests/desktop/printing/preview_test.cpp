#include <QLabel>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <functional>

#include "model/settings/book_settings.h"
#include "desktop/printing/preview.h"
#include "desktop/program_fixture.h"
#include "support/recording_pack.h"
#include "desktop/state/controls.h"

namespace qm {
namespace {

class PreviewTest : public test::ProgramTest {
protected:
    PreviewTest() : home_("HOME", home.path().c_str()) {}
    // The preview window is the newest window: the main window's number + 1.
    int PreviewWindow() { return MainWindow() + 1; }
    QImage Picture() {
        auto* box = qobject_cast<QLabel*>(platform::ControlWidget(PreviewWindow(), PreviewBox));
        return box ? box->pixmap().toImage() : QImage();
    }
    // Counts dark pixels in a rectangle of the preview picture.
    int Ink(const QImage& image, QRect area) {
        int ink = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) ink += qGray(image.pixel(x, y)) < 128;
        }
        return ink;
    }
    test::TempFolder home;

private:
    test::ScopedEnv home_;
};

TEST_F(PreviewTest, ShowsTheEnvelopeUntilClosedAndDropsEverythingElse) {
    Start();
    Book().WindowX = 300;
    Book().WindowY = 200;
    SetText(SenderNameField, "Pat Sender");
    SetText(AddresseeNameField, "John Smith");
    SetText(AddresseeCityField, "Austin");
    SetText(CopiesField, "1");
    // An F6 that got through would leave a PDF file.
    platform::SelectDropDownEntry(MainWindow(), PrinterList, "Save as PDF");

    QImage picture;
    platform::Rect box;
    std::string title, notice;
    platform::Point position;
    // Waits (about five seconds at most) until the preview shows its picture.
    bool ran = false, done = false;
    int tries = 0;
    std::function<void()> inspect = [&] {
        if (!platform::WindowExists(PreviewWindow()) || Picture().isNull()) {
            if (++tries < 500)
                QTimer::singleShot(10, inspect);
            else
                done = true;
            return;
        }
        ran = true;
        title = platform::WindowTitle(PreviewWindow());
        position = platform::WindowPosition(PreviewWindow());
        QRect g = platform::ControlWidget(PreviewWindow(), PreviewBox)->geometry();
        box = {g.x(), g.y(), g.width(), g.height()};
        notice = platform::ControlText(PreviewWindow(), PreviewNotice);
        picture = Picture();
        // The main window takes no input meanwhile, and what reaches the queue is dropped.
        QTest::keyClick(platform::TopWidget(MainWindow())->windowHandle(), Qt::Key_F6);
        platform::TopWidget(PreviewWindow())->close();
        done = true;
    };
    QTimer::singleShot(10, inspect);
    DispatchEvent(program, {platform::EventKind::Command, MainWindow(), MenuPrintPreview});
    Pump();
    while (!done) QTest::qWait(10);  // a preview that never showed: let the waiting end
    ASSERT_TRUE(ran);

    EXPECT_EQ(title, "Print Preview");
    EXPECT_EQ(position, (platform::Point{275, 190}));
    EXPECT_EQ(box, (platform::Rect{5, 5, 684, 297}));
    EXPECT_EQ(notice, "Actual Placement on Printed envelopes may vary from this preview");
    // The PDF printer's envelope at 72 pixels an inch, its printable area a quarter inch in.
    ASSERT_EQ(picture.size(), QSize(684, 297));
    EXPECT_GT(Ink(picture, QRect(18, 18, 120, 20)), 20);                     // the sender block
    EXPECT_GT(Ink(picture, QRect(319, 126, 150, 50)), 20);                   // the addressee, 4.18 x 1.5 in further
    EXPECT_EQ(Ink(picture, QRect(0, 200, 684, picture.height() - 200)), 0);  // nothing else
    picture.save(QString(QUILLMARK_BINARY_DIR) + "/preview.png");
    EXPECT_FALSE(platform::WindowExists(PreviewWindow()));
    Pump();
    EXPECT_FALSE(test::Exists(home.path() + "Documents/Quillmark Envelopes/Quillmark - JOHN SMITH.pdf"));
    EXPECT_EQ(Text(AddresseeNameField), "John Smith");  // the form is left as it was
}

// The preview shows an address too wide for the envelope as it prints:
// smaller and broken, every word inside the printable area, and says so.
TEST_F(PreviewTest, AnAddressTooWideIsShownAsItWillFit) {
    Start();
    auto ToImage = [](const qm::Picture& p) {
        QImage image(p.width, p.height, QImage::Format_ARGB32);
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) image.setPixel(x, y, p.pixels[static_cast<size_t>(y * p.width + x)]);
        }
        return image;
    };
    for (const bool wide : {false, true}) {
        EnvelopeTexts texts;
        texts.Name = "Chan Tai Man";
        texts.Street =
            wide ? "Flat 5A, 18/F, Harbour Centre, 25 Harbour Road, Wan Chai Waterfront District" : "25 Harbour Road";
        texts.City = "Wan Chai";
        texts.Country = "HK";
        bool fitted = !wide;
        const std::optional<qm::Picture> picture = RenderPreviewPicture(program, texts, "Save as PDF", &fitted);
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(fitted, wide);
        const QImage image = ToImage(*picture);
        EXPECT_EQ(Ink(image, QRect(684 - 18, 0, 18, 297)), 0) << "wide: " << wide;  // past the printable area
        EXPECT_GT(Ink(image, QRect(319, 120, 340, 80)), 20) << "wide: " << wide;
    }
}

TEST_F(PreviewTest, UsesThePrinterTheListShows) {
    Start();
    test::RecordingPack pack;
    std::optional<qm::Picture> picture = RenderPreviewPicture(program, {}, "Office Laser");
    EXPECT_EQ(pack.Calls("open"), std::vector<std::string>{"open 'Office Laser' Orientation=2,Papersize=20"});
    EXPECT_EQ(pack.Calls("preview"), std::vector<std::string>{"preview 684x297"});
    EXPECT_TRUE(picture.has_value());
    EXPECT_TRUE(pack.Calls("start").empty());  // no job
    pack.openSucceeds = false;                 // a printer that went away: an empty box
    EXPECT_FALSE(RenderPreviewPicture(program, {}, "Gone").has_value());
}

}  // namespace
}  // namespace qm

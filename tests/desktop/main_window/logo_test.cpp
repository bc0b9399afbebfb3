/*
 * These tests choose a sender logo by double-clicking the logo box, with the fixture's recording
 * dialogs answering the file request. Each choice is then checked in three places: the picture
 * shown in the box, the Logo() state with its presence and aspect, and the "Logo Filename" line
 * written at once to Addresses.inf. A placeholder picture from the start folder stands for no
 * logo: it is shown at 100 by 100 and does not count as present. Restart reloads the settings from
 * disk, so the tests use it to see what a later start makes of a stored choice, including refusals
 * shown as messages.
 */
#include <QLabel>
#include <QPixmap>
#include <QTest>

#include "model/settings/book_settings.h"
#include "printing/logo.h"
#include "desktop/program_fixture.h"
#include "support/picture_files.h"
#include "desktop/state/controls.h"
#include "desktop/main_window/main_window.h"
#include "os/files.h"

namespace qm {
namespace {

class LogoTest : public test::ProgramTest {
protected:
    // Pictures are written into a temporary folder that the fixture owns.
    std::string Pictures(const std::string& name) const { return pictures.File(name); }
    // Double-clicks the logo box with the file requester answering `answer`.
    void ChooseLogo(std::optional<std::string> answer) {
        dialogs.ExpectFileRequest(std::move(answer));
        QTest::mouseDClick(Widget(LogoBox), Qt::LeftButton);
        Pump();
    }
    // A null pixmap gives an empty size, which tells "nothing shown" apart from the 100 by 100
    // placeholder.
    QSize Shown() const {
        QPixmap pixmap = qobject_cast<QLabel*>(Widget(LogoBox))->pixmap();
        return pixmap.isNull() ? QSize() : pixmap.size();
    }
    // 16 is the length of "Logo Filename = ". The value runs to the next CRLF; with none, npos
    // minus the offset wraps to a huge length and substr takes the rest of the file.
    std::string StoredLogo() const {
        std::string settings = test::ReadBytes(DataFolder() + "Addresses.inf");
        size_t at = settings.find("Logo Filename = ");
        return at == std::string::npos ? "" : settings.substr(at + 16, settings.find("\r\n", at) - at - 16);
    }
    test::TempFolder pictures;
};

TEST_F(LogoTest, StartShowsThePlaceholderAndCountsNoLogo) {
    Start();
    EXPECT_EQ(PlaceholderPath(App().StartFolder), std::string(QUILLMARK_SOURCE_DIR) + "/data//NoImage.bmp");
    // A fresh start stores the placeholder's own path as the logo file, yet reports no logo.
    EXPECT_EQ(Book().LogoFilename, PlaceholderPath(App().StartFolder));
    EXPECT_EQ(Shown(), QSize(100, 100));
    EXPECT_FALSE(Logo().present);
}

TEST_F(LogoTest, ChosenPicturesAreShownOneHundredPixelsWide) {
    Start();
    test::WritePng(Pictures("wide.png"), 400, 200, 0x0000FF);
    test::WriteJpeg(Pictures("banner.jpg"), 400, 100, 0xFF0000);
    test::WriteTiff(Pictures("mark.tif"), 200, 200, 0x00FF00);
    test::WriteTiff(Pictures("mark.tiff"), 50, 100, 0x00FF00);
    test::WriteBytes(Pictures("logo.bmp"), test::BmpBytes({24, false, false, {}, {{1, 2, 3, 4}, {5, 6, 7, 8}}}));
    struct Case {
        const char* file;
        QSize shown;
        float aspect;
    };
    // Aspect is height over width, and the shown size keeps it at 100 wide. So 400 by 200 gives
    // 0.5 and 100 by 50, and the 50 by 100 TIFF is scaled up to 100 by 200. The BMP has two rows
    // of four pixels, so it also reads as 0.5.
    for (Case c :
         {Case{"wide.png", {100, 50}, 0.5f}, Case{"banner.jpg", {100, 25}, 0.25f}, Case{"mark.tif", {100, 100}, 1.0f},
          Case{"mark.tiff", {100, 200}, 2.0f}, Case{"logo.bmp", {100, 50}, 0.5f}}) {
        ChooseLogo(Pictures(c.file));
        EXPECT_EQ(Shown(), c.shown) << c.file;
        EXPECT_TRUE(Logo().present) << c.file;
        EXPECT_FLOAT_EQ(Logo().aspect, c.aspect) << c.file;
        EXPECT_EQ(StoredLogo(), Pictures(c.file)) << c.file;  // stored at once
    }
    ASSERT_FALSE(dialogs.fileRequests().empty());
    // The request is titled "Sender Logo" and starts with an empty file name, and its filter lists
    // both TIFF extensions in one entry.
    EXPECT_EQ(dialogs.fileRequests()[0].title, "Sender Logo");
    EXPECT_EQ(dialogs.fileRequests()[0].filter, "JPEG |*.jpg| BitMap |*.bmp| PNG |*.png| TIFF |*.tiff ; *.tif");
    EXPECT_EQ(dialogs.fileRequests()[0].fileName, "");
}

TEST_F(LogoTest, CancelOrAnUnsupportedFileRemovesTheLogo) {
    Start();
    test::WritePng(Pictures("logo.png"), 40, 40, 0x123456);
    // logo.gif and the extensionless file hold valid PNG data, so any refusal comes from the name
    // and not the content.
    test::WritePng(Pictures("logo.gif"), 40, 40, 0x123456);
    test::WritePng(Pictures("logo"), 40, 40, 0x123456);
    struct Case {
        const char* what;
        std::optional<std::string> answer;
        bool message;
    };
    const Case cases[] = {
        {"cancel", std::nullopt, false},
        {"an unsupported extension", Pictures("logo.gif"), true},
        {"no extension", Pictures("logo"), false},
    };
    // Each case first chooses a real logo so that its removal can be seen. Only the unsupported
    // extension brings a message; cancel and a name with no extension drop the logo silently.
    for (const Case& c : cases) {
        ChooseLogo(Pictures("logo.png"));
        ASSERT_TRUE(Logo().present) << c.what;
        const size_t messages = dialogs.messages().size();
        if (c.message) dialogs.ExpectMessage();
        ChooseLogo(c.answer);
        EXPECT_FALSE(Logo().present) << c.what;
        EXPECT_EQ(Shown(), QSize(100, 100)) << c.what;  // the placeholder
        EXPECT_EQ(StoredLogo(), PlaceholderPath(App().StartFolder)) << c.what;
        EXPECT_EQ(dialogs.messages().size(), messages + (c.message ? 1 : 0)) << c.what;
    }
    EXPECT_EQ(dialogs.messages().back().title, "Unsupported File");
    EXPECT_EQ(dialogs.messages().back().text, "File Format not supported for images");

    Restart();  // the stored placeholder counts as no logo
    EXPECT_FALSE(Logo().present);
    EXPECT_EQ(Book().LogoFilename, PlaceholderPath(App().StartFolder));
}

TEST_F(LogoTest, AFileThatDoesNotDecodeShowsNothingAndIsNoLogo) {
    Start();
    test::WriteBytes(Pictures("broken.png"), "not a picture at all");
    ChooseLogo(Pictures("broken.png"));
    // A file that fails to decode leaves the box empty, without even the placeholder, yet its name
    // stays the stored choice across a restart.
    EXPECT_FALSE(Logo().present);
    EXPECT_EQ(Shown(), QSize());
    Restart();
    EXPECT_FALSE(Logo().present);
    EXPECT_EQ(Book().LogoFilename, Pictures("broken.png"));  // the choice itself is kept
}

TEST_F(LogoTest, APictureTooTallForALogoIsRefusedOnceAndReplacedByThePlaceholder) {
    Start();
    // A picture 1 pixel wide and 100000 tall is refused with an "Error" message: the file name, a
    // carriage return, then kLogoTooTall. The placeholder is stored in its place.
    test::WritePng(Pictures("tall.png"), 1, 100000, 0x000000);
    dialogs.ExpectMessage();
    ChooseLogo(Pictures("tall.png"));
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].title, "Error");
    EXPECT_EQ(dialogs.messages()[0].text, Pictures("tall.png") + "\r" + kLogoTooTall);
    EXPECT_EQ(Shown(), QSize(100, 100));  // the placeholder
    EXPECT_FALSE(Logo().present);
    EXPECT_EQ(StoredLogo(), PlaceholderPath(App().StartFolder));

    // A stored logo that has grown too large since is refused at the start, once.
    test::WritePng(Pictures("fine.png"), 40, 20, 0x0000FF);
    ChooseLogo(Pictures("fine.png"));
    ASSERT_TRUE(Logo().present);
    // The chosen file is rewritten at 20001 by 2 pixels, so the next start reads a stored logo it
    // now refuses. That gives one more message, and the placeholder is stored.
    test::WritePng(Pictures("fine.png"), 20001, 2, 0x0000FF);
    dialogs.ExpectMessage();
    Restart();
    EXPECT_EQ(dialogs.messages().size(), 2u);
    EXPECT_FALSE(Logo().present);
    EXPECT_EQ(Book().LogoFilename, PlaceholderPath(App().StartFolder));
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

TEST_F(LogoTest, ThePlaceholderStoredFromAnotherFolderIsNoLogo) {
    // Stored while the program ran from another start folder or installation.
    test::TempFolder elsewhere;
    test::WriteBytes(elsewhere.File("NoImage.bmp"),
                     test::ReadBytes(std::string(QUILLMARK_SOURCE_DIR) + "/data/NoImage.bmp"));
    Start();
    // Stores the path of a copy of the placeholder in another folder, as a settings file from
    // another installation would hold it.
    Book().LogoFilename = elsewhere.File("NoImage.bmp");
    SaveSettingsFromWindow(program);
    Restart();
    EXPECT_FALSE(Logo().present);  // never printed: the sender block keeps its place
    EXPECT_EQ(Book().LogoFilename, PlaceholderPath(App().StartFolder));
    const std::string delivered = PlaceholderPath(App().StartFolder);
    // The cases show IsPlaceholderPath accepting NoImage.bmp in any folder, even one that does not
    // exist, but not a name that merely ends in it.
    EXPECT_TRUE(IsPlaceholderPath(elsewhere.File("NoImage.bmp"), delivered));
    EXPECT_TRUE(IsPlaceholderPath(elsewhere.File("gone/NoImage.bmp"), delivered));
    EXPECT_FALSE(IsPlaceholderPath(elsewhere.File("MyNoImage.bmp"), delivered));
}

// A picture of the user's that happens to be named NoImage.bmp is a logo, and
// stays one after a restart.
TEST_F(LogoTest, AUsersOwnPictureNamedLikeThePlaceholderIsALogo) {
    Start();
    // A 40 by 20 picture of the user's own, saved under the placeholder's file name in the
    // pictures folder.
    test::BmpLayout bmp;
    bmp.rows.assign(20, std::vector<uint32_t>(40, 0x0000FF));
    test::WriteBytes(Pictures("NoImage.bmp"), test::BmpBytes(bmp));
    ChooseLogo(Pictures("NoImage.bmp"));
    EXPECT_TRUE(Logo().present);
    Restart();
    EXPECT_TRUE(Logo().present);
    EXPECT_EQ(Book().LogoFilename, Pictures("NoImage.bmp"));
    EXPECT_EQ(StoredLogo(), Pictures("NoImage.bmp"));
}

TEST_F(LogoTest, ExtensionsInAnyCaseVeryWidePicturesRefusedAndTheRequesterStartsAtTheLogo) {
    test::TempFolder home;
    ASSERT_TRUE(platform::CreateFolder(home.File("Pictures")));
    test::ScopedEnv homeEnv("HOME", home.path().c_str());
    // HOME is redirected to a folder with Pictures, and XDG_PICTURES_DIR is unset, so the
    // requester's first start folder is predictable.
    test::ScopedEnv noXdg("XDG_PICTURES_DIR", nullptr);
    Start();
    test::WriteJpeg(Pictures("PHOTO.JPG"), 40, 30, 0x123456);
    test::WritePng(Pictures("ribbon.png"), 1010, 10, 0x123456);  // more than a hundred times wider than tall
    struct Case {
        const char* what;
        std::string file;
        bool present;
        std::string message;  // empty: none
    };
    // The capital .JPG is accepted. The ribbon, 1010 by 10, is 101 times wider than tall and is
    // refused with kLogoTooWide.
    const Case cases[] = {
        {"a capital extension", Pictures("PHOTO.JPG"), true, ""},
        {"a ribbon", Pictures("ribbon.png"), false, Pictures("ribbon.png") + "\r" + kLogoTooWide},
    };
    for (const Case& c : cases) {
        // Only the refused ribbon expects a message; counting before the choice lets the test see
        // exactly one new one.
        if (!c.message.empty()) dialogs.ExpectMessage();
        const size_t before = dialogs.messages().size();
        ChooseLogo(c.file);
        EXPECT_EQ(Logo().present, c.present) << c.what;
        if (!c.message.empty()) {
            ASSERT_EQ(dialogs.messages().size(), before + 1) << c.what;
            EXPECT_EQ(dialogs.messages().back().text, c.message) << c.what;
        }
    }
    // The first request had only the placeholder: the user's pictures; the
    // second opened where the JPEG lies.
    ASSERT_EQ(dialogs.fileRequests().size(), 2u);
    EXPECT_EQ(dialogs.fileRequests()[0].startFolder, home.path() + "/Pictures/");
    EXPECT_EQ(dialogs.fileRequests()[1].startFolder, pictures.path());
}

}  // namespace
}  // namespace qm

// The font choice and the About window through the real main window.
#include <QApplication>
#include <QCheckBox>
#include <QFontDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "support/qt_hooks.h"
#include "desktop/help/about_window.h"
#include "desktop/state/controls.h"
#include "desktop/main_window/hint_line.h"
#include "desktop/main_window/font_commands.h"
#include "desktop/program_fixture.h"
#include "support/pdf_words.h"
#include "support/recording_pack.h"
#include "support/when_modal.h"

namespace qm {
namespace {

// Drives the program's font commands through its event dispatcher. The fixture's recording dialogs
// answer each font request, and the settings file is read back from disk.
class FontChoiceTest : public test::ProgramTest {
protected:
    // Sends a menu or key command to the main window as the event loop would, then pumps so
    // deferred work and file writes finish before the test looks.
    void Command(int number) {
        DispatchEvent(program, {platform::EventKind::Command, MainWindow(), number});
        Pump();
    }
    // Sends a click on control `id` of the main window, pumped the same way as Command.
    void Click(int id) {
        DispatchEvent(program, {platform::EventKind::Control, MainWindow(), id, platform::EventType::Click});
        Pump();
    }
    // The whole settings file as raw bytes, so the CRLF line ends the program writes can be
    // matched exactly.
    std::string Settings() const { return test::ReadBytes(DataFolder() + "Addresses.inf"); }
};

TEST_F(FontChoiceTest, ACancelStoresTheDefaults) {
    Start();
    // A nullopt answer plays a cancelled chooser, yet the defaults it was opened on are still
    // written to the settings.
    dialogs.ExpectFontChoice(std::nullopt);
    Click(ToFontButton);
    // The recorded request shows what the chooser opened on: Arial at 14 points with no style bits
    // for the addressee font.
    ASSERT_EQ(dialogs.fontRequests().size(), 1u);
    EXPECT_EQ(dialogs.fontRequests()[0].face, "Arial");
    EXPECT_EQ(dialogs.fontRequests()[0].points, 14);
    EXPECT_EQ(dialogs.fontRequests()[0].styleBits, 0);
    EXPECT_NE(Settings().find("Address Font = Arial\r\nAddress Size = 14\r\nAddress Style = Regular\r\n"),
              std::string::npos);
    // The sender font is a separate setting with its own keys and a default of 12 points.
    dialogs.ExpectFontChoice(std::nullopt);
    Command(MenuSetSenderFont);
    EXPECT_EQ(dialogs.fontRequests()[1].points, 12);
    EXPECT_NE(Settings().find("Return Font = Arial\r\nReturn Size = 12\r\nReturn Style = Regular\r\n"),
              std::string::npos);
}

TEST_F(FontChoiceTest, TheChoiceIsStoredShownAndPrinted) {
    Start();
    struct Case {
        int command;  // button or menu
        platform::FontChoice chosen;
        std::string style;
        platform::Rect sample;  // ToFontSample afterwards
    };
    // Each choice is stored as a face, a size text and a style text. The cases show 256 read as
    // bold, 512 as italic and 4 as underline. 256|4 is stored as "Underlined", and the 8 beside
    // 512 leaves the text at "Italic". After the large bold italic first choice the sample box is
    // {10,198,400,40}; after each later one it is {230,198,280,40}.
    const Case cases[] = {
        {MenuSetToFont, {"Times New Roman", 24, 256 | 512}, "Bold & Italic", {10, 198, 400, 40}},
        {ToFontButton, {"Arial", 22, 256 | 4}, "Underlined", {230, 198, 280, 40}},
        {MenuSetToFont, {"Arial", 9, 512 | 8}, "Italic", {230, 198, 280, 40}},
        {ToFontButton, {"Arial", 16, 0}, "None", {230, 198, 280, 40}},
    };
    for (const Case& c : cases) {
        dialogs.ExpectFontChoice(c.chosen);
        // The button arrives as a control click and the menu entry as a command; both must end in
        // the same stored and shown results.
        if (c.command == ToFontButton)
            Click(ToFontButton);
        else
            Command(c.command);
        EXPECT_EQ(Book().AddressFont, c.chosen.face);
        EXPECT_EQ(Book().AddressSize, std::to_string(c.chosen.points));
        EXPECT_EQ(Book().AddressStyle, c.style);
        EXPECT_EQ(platform::ControlGeometry(MainWindow(), ToFontSample), c.sample) << c.style;
        EXPECT_NE(Settings().find("Address Style = " + c.style + "\r\n"), std::string::npos);
    }
    // The chooser opens on what is stored now.
    dialogs.ExpectFontChoice(platform::FontChoice{"Times New Roman", 24, 256 | 512});
    Command(MenuSetToFont);
    EXPECT_EQ(dialogs.fontRequests().back().face, "Arial");
    EXPECT_EQ(dialogs.fontRequests().back().points, 16);
    EXPECT_EQ(Widget(ToFontSample)->font().family(), "Times New Roman");
    EXPECT_TRUE(Widget(ToFontSample)->font().bold() && Widget(ToFontSample)->font().italic());

    // The recording pack captures print calls instead of printing, and F6 prints through it. In
    // the second font call, 768 is 256|512, the stored bold and italic bits, given after face and
    // points.
    test::RecordingPack pack;
    SetText(AddresseeNameField, "Bold Person");
    Command(KeyF6);
    EXPECT_EQ(pack.Calls("font")[1], "font Times New Roman 24 768");
}

TEST_F(FontChoiceTest, TheChoosersAnswerIsReadByItsWeightAndWholePoints) {
    struct Case {
        const char* what;
        int weight;
        bool italic, underline;
        double points;
        int bits, size;
    };
    // Only the QFont::Bold weight counts as bold, so DemiBold and Black both give no 256 bit.
    // Italic adds 512 and underline adds 4, and 10.5 points is cut to 10, not rounded.
    const Case cases[] = {
        {"bold", QFont::Bold, false, false, 12, 256, 12},
        {"semi-bold is not bold", QFont::DemiBold, false, false, 12, 0, 12},
        {"black is not bold", QFont::Black, true, false, 12, 512, 12},
        {"tenths dropped", QFont::Normal, false, true, 10.5, 4, 10},
    };
    for (const Case& c : cases) {
        QFont font("DejaVu Sans");
        font.setWeight(static_cast<QFont::Weight>(c.weight));
        font.setItalic(c.italic);
        font.setUnderline(c.underline);
        font.setPointSizeF(c.points);
        const platform::FontChoice choice = platform::FontChoiceOf(font);
        EXPECT_EQ(choice.styleBits, c.bits) << c.what;
        EXPECT_EQ(choice.points, c.size) << c.what;
    }
    // StyleTextOf gives "None" for no bits and "Bold & Italic" even when underline is also set,
    // while italic with underline gives just "Italic".
    EXPECT_EQ(StyleTextOf(0), "None");
    EXPECT_EQ(StyleTextOf(256 | 4 | 512), "Bold & Italic");
    EXPECT_EQ(StyleTextOf(512 | 4), "Italic");
}

TEST_F(FontChoiceTest, TheRealChooserOpensOnTheStoredFace) {
    Start();
    // Swaps in the window-system dialogs so a real QFontDialog opens. WhenModal runs the callback
    // once the dialog is shown, and the accept or reject there ends its modal loop.
    platform::InstallDialogs(&platform::WindowSystemDialogs());
    struct Seen {
        bool ran = false;
        QString family;
        int points = 0;
    } seen;
    test::WhenModal<QFontDialog>([&seen](QFontDialog* chooser) {
        seen.ran = true;
        seen.family = chooser->currentFont().family();
        seen.points = chooser->currentFont().pointSize();
        chooser->accept();
    });
    Command(MenuSetToFont);  // "Arial", 14 by default
    // Reinstalled before any assertion, so a failing ASSERT_TRUE cannot return with the real
    // dialogs still installed.
    platform::InstallDialogs(&dialogs);
    ASSERT_TRUE(seen.ran);
    EXPECT_EQ(seen.family, "Liberation Sans");  // Arial's metric-compatible face
    EXPECT_EQ(seen.points, 14);
    EXPECT_EQ(Book().AddressFont, "Arial");  // accepted as shown: the stored name stays
    EXPECT_EQ(Book().AddressSize, "14");
}

TEST_F(FontChoiceTest, TheRealChooserOffersNoUnderlineOrStrikeout) {
    Start();
    platform::InstallDialogs(&platform::WindowSystemDialogs());
    struct Seen {
        bool ran = false;
        QStringList effects;  // the check boxes a user could tick
    } seen;
    test::WhenModal<QFontDialog>([&seen](QFontDialog* chooser) {
        seen.ran = true;
        // Hidden children are skipped, so only boxes a user could see count as offered effects.
        for (QCheckBox* box : chooser->findChildren<QCheckBox*>()) {
            if (box->isVisibleTo(chooser)) seen.effects << box->text();
        }
        chooser->reject();
    });
    Command(MenuSetSenderFont);
    platform::InstallDialogs(&dialogs);
    ASSERT_TRUE(seen.ran);
    EXPECT_TRUE(seen.effects.isEmpty()) << seen.effects.join(QStringLiteral(", ")).toStdString();
}

TEST_F(FontChoiceTest, PrintingEmbedsTheMetricCompatibleFaces) {
    // HOME points at a temporary folder, so the PDF is written under its Documents folder instead
    // of the real home.
    test::TempFolder home;
    test::ScopedEnv homeEnv("HOME", home.path().c_str());
    Start();
    Book().ReturnFont = "Times New Roman";
    SetText(SenderNameField, "Serif Sender");
    SetText(AddresseeNameField, "Font Person");
    // Picking the PDF printer makes F6 write a file whose name carries the addressee in capitals.
    platform::SelectDropDownEntry(MainWindow(), PrinterList, "Save as PDF");
    Command(KeyF6);
    // pdffonts lists the fonts in the PDF. The Arial address face and the Times New Roman sender
    // face must appear as their Liberation equivalents.
    const std::string fonts = test::RunCommand(
        "pdffonts " + test::Quote(home.path() + "Documents/Quillmark Envelopes/Quillmark - FONT PERSON.pdf"));
    EXPECT_NE(fonts.find("LiberationSans"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("LiberationSerif"), std::string::npos) << fonts;
}

class AboutTest : public test::ProgramTest {
protected:
    // Replaces the desktop opener for the fixture's lifetime, recording each path the About window
    // asks to open instead of launching anything.
    const test::HookGuard opener_ = test::DesktopOpener([this](const std::string& path) { opened.push_back(path); });
    // The About window is taken to be the most recently opened window, so this is only meaningful
    // while it is open or just after it closes.
    int AboutWindow() const { return platform::LastOpenedWindow(); }
    QWidget* About(int id) const { return platform::ControlWidget(AboutWindow(), id); }
    // Opens the About window with F1 and runs `inside` once it is shown; true
    // when `inside` ran. `inside` must end with a click on Done.
    bool WithAboutWindow(const std::function<void()>& inside) {
        struct Waiting {
            bool ran = false;
            bool done = false;
            int tries = 0;
        };
        // The state and the polling function live in shared pointers because copies of the
        // function, held by queued timers, outlive this call.
        auto state = std::make_shared<Waiting>();
        const int before = platform::LastOpenedWindow();
        auto wait = std::make_shared<std::function<void()>>();
        *wait = [this, state, before, inside, weak = std::weak_ptr(wait)] {
            // Polls every 10 ms until a new window has opened and its Done button exists. After
            // 500 tries, about five seconds, it gives up with `ran` still false.
            if (platform::LastOpenedWindow() == before || !About(DoneButton)) {
                if (++state->tries < 500) {
                    if (auto again = weak.lock()) QTimer::singleShot(10, *again);
                } else {
                    state->done = true;
                }
                return;
            }
            state->ran = true;
            inside();
            state->done = true;
        };
        // Armed before F1 is dispatched, so the poll is already queued whatever the dispatch and
        // pump do while the window is up.
        QTimer::singleShot(10, *wait);
        DispatchEvent(program, {platform::EventKind::Command, MainWindow(), KeyF1});
        Pump();
        while (!state->done) QTest::qWait(10);  // a window that never opened: let the waiting end
        return state->ran;
    }
    void ClickAbout(int id) { QTest::mouseClick(About(id), Qt::LeftButton); }
    std::vector<std::string> opened;
};

TEST_F(AboutTest, TheWindowItsTextsAndItsButtons) {
    Start();
    SetText(HintLine, "a hint");
    struct Row {
        int id;
        platform::Rect box;
        const char* text;
        const char* family;
        int points;
        bool bold;
    };
    std::vector<std::string> problems;
    std::string title, hint = "not read";
    int hintId = -1;
    platform::Point size;
    bool closeBox = true;
    // The checks inside only collect problems instead of asserting, because a failed ASSERT would
    // leave the lambda before Done is clicked.
    const bool ran = WithAboutWindow([&] {
        const int w = AboutWindow();
        hint = Text(HintLine);  // cleared on opening
        hintId = CurrentHintId(program);
        title = platform::WindowTitle(w);
        size = {platform::ClientArea(w).w, platform::ClientArea(w).h};
        closeBox = platform::TopWidget(w)->windowFlags().testFlag(Qt::WindowCloseButtonHint);
        // Only rows with a family have their font checked; the shortcut lines and buttons are
        // checked for box and text only. Shortcut ids count up from AboutShortcutFirst, and +6 is
        // the indented continuation of the F8 line.
        const Row rows[] = {
            {AboutAuthorHeading, {1, 10, 299, 20}, "Design and Programming by", "Times New Roman", 11, true},
            {AboutAuthor, {1, 30, 299, 20}, "The Quillmark developers", "Times New Roman", 11, false},
            {AboutVersionHeading, {1, 60, 299, 20}, "Version", "Times New Roman", 11, true},
            {AboutVersion, {1, 80, 299, 20}, "2.80", "Times New Roman", 11, false},
            {AboutCopyrightHeading, {1, 100, 299, 20}, "Copyright", "Times New Roman", 11, true},
            {AboutCopyright, {1, 120, 299, 20}, "(c) 2026 The Quillmark developers", "Times New Roman", 11, false},
            {AboutCompany, {1, 140, 299, 20}, "Quillmark", "Times New Roman", 8, false},
            {SiteLink, {80, 160, 200, 20}, "Quillmark user guide", "Times New Roman", 11, true},
            {AboutShortcutFirst, {80, 200, 299, 20}, "F1 = About/Help (this window)", nullptr, 0, false},
            {AboutShortcutFirst + 5, {80, 300, 299, 20}, "F8 = Delete current Record", nullptr, 0, false},
            {AboutShortcutFirst + 6, {85, 319, 299, 20}, "      (must use search first)", nullptr, 0, false},
            {ReadmeButton, {50, 360, 110, 30}, "README/License", nullptr, 0, false},
            {DoneButton, {200, 360, 60, 30}, "Done", nullptr, 0, false},
        };
        for (const Row& r : rows) {
            if (platform::ControlGeometry(w, r.id) != r.box) problems.push_back(std::string(r.text) + ": box");
            if (platform::ControlText(w, r.id) != r.text) problems.push_back(std::string(r.text) + ": text");
            if (r.family) {
                const QFont font = About(r.id)->font();
                if (font.family() != r.family || font.pointSize() != r.points || font.bold() != r.bold) {
                    problems.push_back(std::string(r.text) + ": font");
                }
            }
        }
        QWidget* link = About(SiteLink);
        // The link must look clickable by its pointing-hand cursor alone, with no underline.
        if (link->cursor().shape() != Qt::PointingHandCursor || link->font().underline()) problems.push_back("link");
        ClickAbout(ReadmeButton);
        ClickAbout(ReadmeButton);  // twice: two openings
        QTest::mouseClick(link, Qt::LeftButton);
        ClickAbout(DoneButton);
    });
    ASSERT_TRUE(ran);
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    EXPECT_EQ(title, "About");
    EXPECT_EQ(size, (platform::Point{300, 400}));
    EXPECT_FALSE(closeBox);
    const std::string start = std::string(QUILLMARK_SOURCE_DIR) + "/data/";
    // The two README clicks open the file twice and the link opens the guide, all from the data
    // folder under the source tree.
    EXPECT_EQ(opened, (std::vector<std::string>{start + "README.txt", start + "README.txt", start + "guide.html"}));
    // While the window is open the hint line is empty and the current hint id is 0.
    EXPECT_EQ(hint, "");
    EXPECT_EQ(hintId, 0);
}

TEST_F(AboutTest, TheMainWindowIsInertAndAWindowOffTheCornerPutsItAtZero) {
    Start();
    // Moving the main window above and left of the screen corner checks that the About window is
    // then placed at 0,0 instead of off screen.
    platform::TopWidget(MainWindow())->move(-200, -150);
    test::RecordingPack pack;
    SetText(AddresseeNameField, "Not Printed");
    platform::Point position{-1, -1};
    const bool ran = WithAboutWindow([&] {
        position = platform::WindowPosition(AboutWindow());
        // F1, F6, a click on Print and Escape go straight to the main window's native window while
        // About is open. The test then expects no print, no quit request and the name field
        // unchanged.
        QWindow* main = platform::TopWidget(MainWindow())->windowHandle();
        QTest::keyClick(main, Qt::Key_F1);
        QTest::keyClick(main, Qt::Key_F6);
        // The click lands 5,5 inside the Print button, mapped into its top-level window's
        // coordinates.
        QTest::mouseClick(main, Qt::LeftButton, {},
                          Widget(PrintButton)->mapTo(Widget(PrintButton)->window(), QPoint(5, 5)));
        QTest::keyClick(main, Qt::Key_Escape);
        ClickAbout(DoneButton);
    });
    ASSERT_TRUE(ran);
    // One more pump, so anything the ignored input might have queued would run before the checks.
    Pump();
    EXPECT_EQ(position, (platform::Point{0, 0}));
    EXPECT_TRUE(pack.titles.empty());  // nothing printed, then or later
    EXPECT_FALSE(App().QuitRequested);
    EXPECT_FALSE(platform::WindowExists(AboutWindow()));
    EXPECT_EQ(Text(AddresseeNameField), "Not Printed");
}

}  // namespace
}  // namespace qm

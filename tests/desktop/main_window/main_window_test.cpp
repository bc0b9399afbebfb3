/*
 * Starts the program through the ProgramTest fixture and checks what the main window offers: each
 * control's kind, box, text and visibility, the hint label fonts, the settings files of a first
 * start, the messages for missing data files, tab order, the command numbers that menus, toolbar
 * and keys put on the event queue, the position rule, the font sample boxes and the printer list.
 * Most tests call Start() first. A test that rebuilds the window calls CloseMainWindow and then
 * BuildMainWindow with fixture state such as `printers` or Book() already changed. TakeEvents
 * empties the platform queue, so a test calls it before triggering anything to drop the events of
 * start-up.
 */
#include <QApplication>
#include <QComboBox>
#include <QEnterEvent>
#include <QLabel>
#include <QPushButton>

#include "model/settings/app_state.h"
#include "model/settings/book_settings.h"
#include "desktop/program_fixture.h"
#include "desktop/state/controls.h"
#include "model/envelope/envelope_size.h"
#include "printing/qt_text.h"

namespace qm {
namespace {

// Adds nothing to ProgramTest, so these tests share its helpers (Start, Widget, Text, Focus,
// dialogs) under their own suite name.
class MainWindowTest : public test::ProgramTest {};

// Names the Qt class each control row must cast to; a Picture is checked as a QLabel, like a
// Label.
enum class Kind { Field, Label, Button, Picture, DropDown };

TEST_F(MainWindowTest, ControlsStandWhereTheTableSays) {
    Start();
    struct Row {
        int id;
        Kind kind;
        platform::Rect box;
        const char* text;
        bool visible;
    };
    // One row per control: id, expected kind, geometry, text and whether it is shown; a nullptr
    // text skips the text check, as for 36, whose text is the start-up hint, and 66.
    const Row rows[] = {
        {0, Kind::Picture, {5, 32, 100, 100}, "", true},
        {69,
         Kind::Label,
         {5, 137, 120, 98},
         "Double Click image/ box above to change logo\nNOTE: Cancelling file dialog will delete current logo",
         true},
        {1, Kind::Field, {110, 32, 210, 20}, "", true},
        {2, Kind::Field, {110, 53, 210, 20}, "", true},
        {3, Kind::Field, {110, 74, 210, 20}, "", true},
        {5, Kind::Field, {330, 110, 230, 20}, "", true},
        {6, Kind::Field, {330, 131, 230, 20}, "", true},
        {7, Kind::Field, {330, 152, 230, 20}, "", true},
        {10, Kind::Field, {490, 173, 70, 20}, "", true},
        {8, Kind::Field, {330, 173, 130, 20}, "", true},
        {9, Kind::Field, {460, 173, 30, 20}, "", true},
        {25, Kind::Label, {10, 237, 40, 20}, "Printer", true},
        {11, Kind::DropDown, {60, 235, 300, 20}, "Office Laser", true},
        {12, Kind::Button, {570, 230, 80, 30}, "Print", true},
        {68, Kind::Label, {370, 237, 80, 20}, "Number Copies", true},
        {71, Kind::Field, {460, 237, 40, 20}, "1", true},
        {13, Kind::Button, {570, 106, 30, 20}, "...", true},
        {14, Kind::Button, {610, 106, 40, 20}, "Clear", true},
        {15, Kind::Button, {570, 133, 30, 20}, "Save", true},
        {16, Kind::Button, {610, 133, 40, 20}, "Delete", true},
        {19, Kind::Label, {307, 90, 40, 20}, "TO:", true},
        {32, Kind::Label, {185, 113, 140, 20}, "Name", true},
        {33, Kind::Label, {185, 135, 140, 20}, "Street Address/Attn:", true},
        {34, Kind::Label, {185, 155, 140, 20}, "Optional Suite, Apt", true},
        {35, Kind::Label, {185, 175, 140, 20}, "City, State, Zipcode", true},
        {36, Kind::Label, {150, 200, 500, 20}, nullptr, true},  // the start-up focus puts a hint here
        {66, Kind::Label, {10, 272, 560, 20}, nullptr, true},
        {20, Kind::Label, {378, 35, 110, 20}, "Vertical Locations", true},
        {21, Kind::Label, {378, 65, 110, 20}, "Horizontal Locations", true},
        {22, Kind::Label, {502, 52, 50, 20}, "Sender", true},
        {23, Kind::Label, {573, 52, 50, 20}, "Addressee", true},
        {26, Kind::Field, {490, 32, 60, 20}, "0", true},
        {27, Kind::Field, {490, 65, 60, 20}, "0", true},
        {28, Kind::Field, {570, 32, 60, 20}, "0", true},
        {29, Kind::Field, {570, 65, 60, 20}, "0", true},
        {62, Kind::Label, {10, 97, 185, 36}, "Sample Sender Font", false},
        {52, Kind::Button, {110, 100, 90, 30}, "Set Sender Font", true},
        {61, Kind::Label, {230, 198, 280, 40}, "Sample To Address Font", false},
        {53, Kind::Button, {570, 160, 80, 30}, "Set To Font", true},
    };
    for (const Row& row : rows) {
        // Failures inside the loop are tagged with the control id, because all rows share the same
        // EXPECT lines.
        SCOPED_TRACE("control " + std::to_string(row.id));
        QWidget* widget = Widget(row.id);
        // ASSERT_NE returns from the whole test, so a missing control stops every row after it
        // from being checked.
        ASSERT_NE(widget, nullptr);
        switch (row.kind) {
            case Kind::Field: EXPECT_NE(qobject_cast<QLineEdit*>(widget), nullptr); break;
            case Kind::Label: EXPECT_NE(qobject_cast<QLabel*>(widget), nullptr); break;
            case Kind::Button: EXPECT_NE(qobject_cast<QPushButton*>(widget), nullptr); break;
            case Kind::Picture: EXPECT_NE(qobject_cast<QLabel*>(widget), nullptr); break;
            case Kind::DropDown: {
                auto* combo = qobject_cast<QComboBox*>(widget);
                ASSERT_NE(combo, nullptr);
                // A non-editable combo only lets the user pick one of its listed entries, never
                // type a new name.
                EXPECT_FALSE(combo->isEditable());
                break;
            }
        }
        const QRect g = widget->geometry();
        // The extra parentheses keep the braced initializer's commas from being read as macro
        // argument separators.
        EXPECT_EQ((platform::Rect{g.x(), g.y(), g.width(), g.height()}), row.box);
        if (row.text) {
            EXPECT_EQ(Text(row.id), row.text);
        }
        // isHidden reflects only an explicit hide, so this check holds even though it does not
        // depend on whether the top window is on screen yet; the two font samples (62, 61) are the
        // only rows expected hidden.
        EXPECT_EQ(!widget->isHidden(), row.visible);
    }
    // The area below the menu bar holds the controls; together they fill 660 x 310.
    platform::Rect area = platform::ClientArea(MainWindow());
    // Bottom is compared as y + h rather than h alone, so the check does not depend on how tall
    // the menu bar and toolbar above the client area are.
    EXPECT_EQ(area.w, 660);
    EXPECT_EQ(area.y + area.h, 310);
    // The book path label shows the full path: the data folder followed by the default book file
    // name.
    EXPECT_EQ(Text(BookPathLine), DataFolder() + "Addresses.adb");
}

// The four address hint labels must be 9 pt bold italic in blue (0, 102, 255); the hint line is 11
// pt, bold but not italic, in red.
TEST_F(MainWindowTest, LabelFontsAndColours) {
    Start();
    for (int id : {NameHintLabel, StreetHintLabel, SuiteHintLabel, CityStateZipHintLabel}) {
        QWidget* label = Widget(id);
        EXPECT_EQ(label->font().pointSize(), 9) << id;
        EXPECT_TRUE(label->font().bold() && label->font().italic()) << id;
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 102, 255)) << id;
    }
    QWidget* hint = Widget(HintLine);
    EXPECT_EQ(hint->font().pointSize(), 11);
    EXPECT_TRUE(hint->font().bold());
    EXPECT_FALSE(hint->font().italic());
    EXPECT_EQ(hint->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

// A first start writes two settings files byte for byte with CRLF line ends: the program file
// names the current book and its folder, and the book file holds empty sender, font, logo and
// printer keys with every position and window coordinate at 0.
TEST_F(MainWindowTest, FirstStartWritesTheSettingsAndFocusesTheSenderName) {
    Start();
    EXPECT_EQ(platform::WindowTitle(MainWindow()), "Quillmark 2.80 - Addresses.adb");
    EXPECT_EQ(test::ReadBytes(DataFolder() + "qm.inf"),
              "; Quillmark Initalization Information\r\n; \r\n[Application]\r\nVersion = 2.80\r\n"
              "CurrentAddressbook = Addresses\r\nCurrentAddressbookDirectory = " +
                  DataFolder() +
                  "\r\n"
                  "LastCheckValue = 1\r\n");
    EXPECT_EQ(test::ReadBytes(DataFolder() + "Addresses.inf"),
              "; Quillmark Initalization Information\r\n; \r\n[Application]\r\nVersion = 2.57\r\n"
              "Addressbook = Addresses.adb\r\nAddressbookDirectory = " +
                  DataFolder() +
                  "\r\n; \r\n"
                  "; Sender Address associated with this addressbook\r\n[Sender Address]\r\nName = \r\n"
                  "Street = \r\nCSZ = \r\nReturn Font = \r\nReturn Size = \r\nReturn Style = \r\n"
                  "Logo Filename = \r\n; \r\n; Printer setup\r\n[Printer Defaults]\r\nDefault Printer = \r\n"
                  "Sender Horizontal = 0\r\nSender Vertical = 0\r\nAddressee Horizontal = 0\r\n"
                  "Addressee Vertical = 0\r\nAddress Font = \r\nAddress Size = \r\nAddress Style = \r\n; \r\n"
                  "; Last position of window\r\n[Windows Defaults]\r\nWindowX = 0\r\nWindowY = 0\r\n");
    // After start-up the sender name field has the focus and the hint line carries that field's
    // prompt.
    EXPECT_EQ(platform::FocusedControl(MainWindow()), SenderNameField);
    EXPECT_EQ(Text(HintLine), "Enter YOUR name or Company name");

    // A person can look at the window.
    Widget(SenderNameField)->window()->grab().save(QString(QUILLMARK_BINARY_DIR) + "/main-window.png");
}

}  // namespace
}  // namespace qm

#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <algorithm>

#include "model/envelope/fonts.h"
#include "model/zip/zip_table.h"

namespace qm {
namespace {

// Raw events, without running them through the dispatch table.
std::vector<platform::Event> TakeEvents() {
    // Calls PollEvent until it reports nothing left, so a later call sees only the events raised
    // after this one.
    std::vector<platform::Event> events;
    platform::Event e;
    while (platform::PollEvent(e)) events.push_back(e);
    return events;
}

// Keeps only Command events, in queue order, so a run of triggers can be compared against an
// ordered list of numbers.
std::vector<int> CommandNumbers(const std::vector<platform::Event>& events) {
    std::vector<int> numbers;
    for (const platform::Event& e : events) {
        if (e.kind == platform::EventKind::Command) numbers.push_back(e.number);
    }
    return numbers;
}

// Starts in an empty working folder, where the country data, the label sheets and the zip database
// are all missing; three expected messages are queued for them.
TEST_F(MainWindowTest, AStartFolderWithoutTheZipDatabaseSaysSoOnce) {
    test::TempFolder empty;
    test::WorkingFolder cwd(empty.path());
    // The country data and the label sheets are missing too: each is said once.
    for (int i = 0; i < 3; ++i) dialogs.ExpectMessage();
    Start();
    ASSERT_EQ(dialogs.messages().size(), 3u);
    // rfind with position 0 can only match at the start, so this is a starts-with check and the
    // message may go on after the file name.
    EXPECT_EQ(dialogs.messages()[0].text.rfind("Quillmark cannot read its file " + empty.path() + "countries.dat", 0),
              0u)
        << dialogs.messages()[0].text;
    EXPECT_EQ(dialogs.messages()[1].text.rfind("Quillmark cannot read its file " + empty.path() + "labels.dat", 0), 0u)
        << dialogs.messages()[1].text;
    EXPECT_EQ(dialogs.messages()[2].title, "Error");
    EXPECT_EQ(dialogs.messages()[2].text,
              "You do not have the zipcode database installed\rAuto-fill of City, State based on zipcode disabled");
    // Leaving the zip field with a zip code would normally look up the city; here the city stays
    // empty and no fourth message appears.
    SetText(AddresseeZipField, "90210");
    Focus(AddresseeZipField);
    Focus(AddresseeNameField);
    EXPECT_EQ(Text(AddresseeCityField), "");  // and nothing more is said
    EXPECT_EQ(dialogs.messages().size(), 3u);
}

// The sender's lines in any script are kept in the book's settings: a file
// in the Western code page becomes UTF-8 when it needs to, and nothing is lost
// or said.
TEST_F(MainWindowTest, TheSendersLinesKeepEveryLetter) {
    // The book settings file starts without a UTF-8 byte order mark, gains one once the sender
    // lines hold non-Western letters, and reads those letters back after a restart.
    Start();
    const std::string settings = DataFolder() + "Addresses.inf";
    // EF BB BF is the UTF-8 byte order mark.
    EXPECT_FALSE(test::ReadBytes(settings).starts_with("\xEF\xBB\xBF"));  // the first start's file, all ASCII
    SetText(SenderNameField, "Zofia \u0141\u0119cka");
    SetText(SenderStreetField, "\u0443\u043b. \u0422\u0432\u0435\u0440\u0441\u043a\u0430\u044f 1");
    SaveSettingsFromWindow(program);
    const std::string written = test::ReadBytes(settings);
    EXPECT_TRUE(written.starts_with("\xEF\xBB\xBF")) << written;
    EXPECT_NE(written.find("Name = Zofia \u0141\u0119cka\r\n"), std::string::npos) << written;
    StopProgram(program);
    Pump();
    Start();
    EXPECT_EQ(Text(SenderNameField), "Zofia \u0141\u0119cka");
    EXPECT_EQ(Text(SenderStreetField), "\u0443\u043b. \u0422\u0432\u0435\u0440\u0441\u043a\u0430\u044f 1");
    // No ".orig" copy of the settings file is left beside it, and no message was shown on the way.
    EXPECT_FALSE(test::Exists(settings + ".orig"));
    EXPECT_TRUE(dialogs.messages().empty());
}

// Ten Tab presses from the sender name give eleven focus stops; Pump after each key lets the focus
// change land before it is read.
TEST_F(MainWindowTest, TabRunsThroughTheSenderThenTheAddresseeWithZipBeforeCity) {
    Start();
    Focus(SenderNameField);
    std::vector<int> order{platform::FocusedControl(MainWindow())};
    for (int i = 0; i < 10; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        Pump();
        order.push_back(platform::FocusedControl(MainWindow()));
    }
    // The country follows the ZIP code, before the city and state it decides.
    EXPECT_EQ(order, (std::vector<int>{SenderNameField, SenderStreetField, SenderCityStateZipField, AddresseeNameField,
                                       AddresseeStreetField, AddresseeSuiteField, AddresseeZipField, CountryList,
                                       AddresseeCityField, AddresseeStateField, PrinterList}));
}

// Every non-separator menu item is triggered and the resulting command numbers are compared per
// menu. File has 14 items with 3 separators, so it yields 11 numbers. Options has 5 items but only
// 4 numbers, because Envelope Size opens a submenu and sends nothing itself.
TEST_F(MainWindowTest, MenusToolbarAndShortcutsSendTheirNumbers) {
    Start();
    // Drops the start-up events, so the first menu's comparison sees only its own commands.
    TakeEvents();
    struct MenuRow {
        const char* title;
        std::vector<std::string> items;  // "-" for a separator
        std::vector<int> numbers;
    };
    const MenuRow menus[] = {
        {"&File",
         {"&New", "&Load", "&Save", "-", "&Print", "Print Preview", "Print Lis&t...", "&Import Contacts...",
          "&Export Contacts...", "-", "&Connect Address Book...", "&Refresh", "-", "&Quit"},
         {39, 40, 41, 54, 55, 97, 98, 99, 104, 105, 42}},
        {"&Edit", {"Cut", "Copy", "Paste", "-", "Set Sender Font", "Set To Font"}, {43, 44, 45, 46, 47}},
        {"&Options",
         {"Disable Zipcode Lookup", "Envelope Size", "Printer Setup...", "Return Address Labels...", "Home Country..."},
         {58, 96, 102, 103}},
        {"&Help", {"Check for Updates", "About"}, {48, 51}},
    };
    QList<QAction*> bar = platform::MenuBarOf(MainWindow())->actions();
    ASSERT_EQ(bar.size(), 4);
    for (int m = 0; m < 4; ++m) {
        EXPECT_EQ(bar[m]->text().toStdString(), menus[m].title);
        std::vector<std::string> items;
        for (QAction* action : bar[m]->menu()->actions()) {
            items.push_back(action->isSeparator() ? "-" : action->text().toStdString());
            // Separators are recorded as "-" but never triggered, since they carry no command.
            if (!action->isSeparator()) action->trigger();
        }
        EXPECT_EQ(items, menus[m].items);
        EXPECT_EQ(CommandNumbers(TakeEvents()), menus[m].numbers) << menus[m].title;
    }
    EXPECT_TRUE(platform::MenuAction(MainWindow(), MenuDisableZipLookup)->isCheckable());
    // Options > Envelope Size: every size, checkable, one command each.
    QMenu* sizes = bar[2]->menu()->actions()[1]->menu();
    ASSERT_TRUE(sizes);
    std::vector<std::string> sizeNames;
    std::vector<int> sizeNumbers;
    for (QAction* action : sizes->actions()) {
        sizeNames.push_back(platform::FromQt(action->text()));
        EXPECT_TRUE(action->isCheckable());
        action->trigger();
    }
    // The expected numbers are the whole range from MenuEnvelopeSizeFirst to MenuEnvelopeSizeLast,
    // one per size in the order EnvelopeSizes() lists them.
    for (int number = MenuEnvelopeSizeFirst; number <= MenuEnvelopeSizeLast; ++number) sizeNumbers.push_back(number);
    std::vector<std::string> expectedNames;
    for (const EnvelopeSize& size : EnvelopeSizes()) expectedNames.push_back(EnvelopeSizeLabel(size));
    EXPECT_EQ(sizeNames, expectedNames);
    EXPECT_EQ(sizeNames.front(), "#10 (4 1/8 x 9 1/2 in)");
    EXPECT_EQ(CommandNumbers(TakeEvents()), sizeNumbers);

    std::vector<std::string> tips;
    for (QAction* action : platform::ToolbarOf(MainWindow())->actions()) {
        if (action->isSeparator()) {
            tips.push_back("-");
            continue;
        }
        EXPECT_FALSE(action->icon().isNull()) << action->toolTip().toStdString();
        tips.push_back(action->toolTip().toStdString());
        action->trigger();
    }
    // 12 toolbar entries with 3 separators give 9 commands: the same numbers as File's New, Load,
    // Save, Print and Print Preview, Edit's Cut, Copy and Paste, and Help's About (51).
    EXPECT_EQ(tips, (std::vector<std::string>{"New Addressbook", "Load Addressbook", "Save Addresses", "-", "Print",
                                              "Print Preview", "-", "Cut", "Copy", "Paste", "-", "Help"}));
    EXPECT_EQ(CommandNumbers(TakeEvents()), (std::vector<int>{39, 40, 41, 54, 55, 43, 44, 45, 51}));
    EXPECT_GE(platform::ToolbarOf(MainWindow())->geometry().bottom(), 0);
    // The topmost controls in the table start at y = 32, so a toolbar bottom under 32 cannot cover
    // any control.
    EXPECT_LT(platform::ToolbarOf(MainWindow())->geometry().bottom(), 32);  // above every control

    // Keys are sent to whichever widget has the focus, so a field is focused first; F5 and F7 are
    // not pressed and so are not checked.
    Focus(AddresseeNameField);
    TakeEvents();
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F6, Qt::Key_F8}) {
        QTest::keyClick(QApplication::focusWidget(), key);
    }
    // Escape maps to 100, and each pressed function key Fn to n × 1000.
    EXPECT_EQ(CommandNumbers(TakeEvents()), (std::vector<int>{100, 1000, 2000, 3000, 4000, 6000, 8000}));
}

// While a window owned by the main window is open, F2 and Escape sent to the main window raise no
// command; once it is closed, F2 does again.
TEST_F(MainWindowTest, AnOwnedWindowMakesTheMainWindowInert) {
    Start();
    TakeEvents();
    const int owned = platform::OpenWindow(300, 300, 200, 100, "Owned", false, MainWindow());
    ASSERT_GT(owned, 0);
    QTest::keyClick(platform::TopWidget(MainWindow())->windowHandle(), Qt::Key_F2);
    QTest::keyClick(platform::TopWidget(MainWindow())->windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(CommandNumbers(TakeEvents()).empty());
    platform::CloseWindow(owned);
    QTest::keyClick(platform::TopWidget(MainWindow())->windowHandle(), Qt::Key_F2);
    EXPECT_EQ(CommandNumbers(TakeEvents()), std::vector<int>{KeyF2});
}

TEST_F(MainWindowTest, WindowPositionRule) {
    Start();
    struct Case {
        int x, y;
        platform::Point expected;
    };
    // From these cases: an x of 0 or −5 becomes 250 and a y of −40 becomes 200, while 300, 150 and
    // 7 are kept.
    for (Case c : {Case{0, -40, {250, 200}}, Case{300, 150, {300, 150}}, Case{-5, 7, {250, 7}}}) {
        // The window is closed before each rebuild, so every case starts from a fresh
        // BuildMainWindow.
        CloseMainWindow(program);
        ASSERT_TRUE(BuildMainWindow(program, c.x, c.y, "t"));
        EXPECT_EQ(platform::WindowPosition(MainWindow()), c.expected) << c.x << "," << c.y;
    }
}

TEST_F(MainWindowTest, SampleFontsFollowTheBookSettings) {
    // These checks need no running program. Size "23" moves the To sample to x 10 and widens it to
    // 400, "22" keeps x 230, and an empty size keeps width 280.
    EXPECT_EQ(ToFontSampleBox("23").x, 10);
    EXPECT_EQ(ToFontSampleBox("23").w, 400);
    EXPECT_EQ(ToFontSampleBox("22").x, 230);
    EXPECT_EQ(ToFontSampleBox("").w, 280);
    EXPECT_EQ(ToFontSampleBox("$17").w, 400);  // the text-to-number rule

    struct Style {
        const char* word;
        int flags;
    };
    // Only the exact words count: "Bold & Italic" is 768 (256 for bold plus 512 for italic), and
    // lower-case "bold" or any other word gives 0.
    for (Style s : {Style{"Bold & Italic", 768}, Style{"Italic", 512}, Style{"Bold", 256}, Style{"Underlined", 0},
                    Style{"bold", 0}, Style{"None", 0}, Style{"Regular", 0}, Style{"", 0}}) {
        EXPECT_EQ(StyleFlags(s.word), s.flags) << s.word;
    }

    Start();
    // The book settings are changed while the window is closed, so the rebuild reads the new font,
    // size and styles.
    CloseMainWindow(program);
    Book().AddressFont = "Times New Roman";
    Book().AddressSize = "23";
    Book().AddressStyle = "Bold & Italic";
    Book().ReturnStyle = "Underlined";
    ASSERT_TRUE(BuildMainWindow(program, 10, 10, "t"));
    EXPECT_EQ(Widget(ToFontSample)->geometry(), QRect(10, 198, 400, 40));
    EXPECT_TRUE(Widget(ToFontSample)->font().bold() && Widget(ToFontSample)->font().italic());
    EXPECT_EQ(Widget(ToFontSample)->font().pointSize(), 23);
    // The sender's "Underlined" style maps to flags 0, so its sample is neither bold nor italic.
    EXPECT_FALSE(Widget(SenderFontSample)->font().bold() || Widget(SenderFontSample)->font().italic());
}

TEST_F(MainWindowTest, PrinterListRules) {
    Start();
    struct Case {
        const char* what;
        std::vector<std::string> printers;
        std::string defaultPrinter;
        bool listed;
        std::string shown;
        std::string defaultAfter;
    };
    // Each case gives the printers found, the book's default printer, whether a list control is
    // made, the entry shown and the default after the build. A name differing only in case counts
    // as no match, and a default with no match stays as it was. A single printer replaces the
    // default. With no printers there is no list and the default is kept.
    const Case cases[] = {
        {"match", {"A", "B", "C"}, "B", true, "B", "B"},
        {"no match: the first", {"A", "B"}, "Z", true, "A", "Z"},
        {"letter case differs: the first", {"Laser", "laser2", "LASER"}, "laser", true, "Laser", "laser"},
        {"a later equal name wins", {"A", "B", "B"}, "B", true, "B", "B"},
        {"one printer becomes the default", {"Only"}, "Other", true, "Only", "Only"},
        {"none: no list", {}, "X", false, "", "X"},
    };
    for (const Case& c : cases) {
        CloseMainWindow(program);
        // The fixture's `printers` are what the rebuilt window lists.
        printers = c.printers;
        Book().DefaultPrinter = c.defaultPrinter;
        ASSERT_TRUE(BuildMainWindow(program, 10, 10, "t"));
        EXPECT_EQ(platform::HasControl(MainWindow(), PrinterList), c.listed) << c.what;
        EXPECT_EQ(Text(PrinterList), c.shown) << c.what;
        EXPECT_EQ(Book().DefaultPrinter, c.defaultAfter) << c.what;
        // `what` is a const char*, so it is wrapped in a std::string to compare by contents
        // instead of by pointer.
        if (c.what == std::string("a later equal name wins")) {
            // With two entries named "B", the one at index 2 is selected, not the one at index 1.
            EXPECT_EQ(qobject_cast<QComboBox*>(Widget(PrinterList))->currentIndex(), 2);
        }
    }
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

TEST_F(MainWindowTest, PrinterListSelectsByNameWithoutRegardToCase) {
    // The printers are set before Start, so the first build already lists them.
    printers = {"Office Laser", "Label Writer", "Save as PDF"};
    Start();
    // Selection by name ignores letter case; an unknown name leaves the current entry, and an
    // empty name clears the shown text.
    platform::SelectDropDownEntry(MainWindow(), PrinterList, "LABEL writer");
    EXPECT_EQ(Text(PrinterList), "Label Writer");
    platform::SelectDropDownEntry(MainWindow(), PrinterList, "No Such Printer");
    EXPECT_EQ(Text(PrinterList), "Label Writer");  // unchanged
    platform::SelectDropDownEntry(MainWindow(), PrinterList, "");
    EXPECT_EQ(Text(PrinterList), "");  // cleared
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

TEST_F(MainWindowTest, ProgressBarsAndTextLinks) {
    Start();
    TakeEvents();
    const int w = platform::OpenWindow(100, 100, 300, 100, "Controls", true, MainWindow());
    // Adds a progress bar as control 80 of a new window, then reads back the value just set.
    platform::AddProgressBar(w, 80, {10, 10, 200, 20}, 50);
    platform::SetProgress(w, 80, 20);
    EXPECT_EQ(platform::Progress(w, 80), 20);
    platform::AddTextLink(w, 81, {10, 40, 200, 20}, "quillmark.example");
    QWidget* link = platform::ControlWidget(w, 81);
    // A text link shows a pointing-hand cursor and no underline, turns blue (0, 0, 255) on a mouse
    // enter and takes back its earlier colour on leave.
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(link->font().underline());
    const QColor resting = link->palette().color(QPalette::WindowText);
    // QEnterEvent takes local, scene and global positions; all three are the same point inside the
    // link.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(link, &enter);
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));  // blue while hovered
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(link, &leave);
    EXPECT_EQ(link->palette().color(QPalette::WindowText), resting);
    QTest::mouseClick(link, Qt::LeftButton);
    std::vector<platform::Event> events = TakeEvents();
    // any_of is used because the queue can hold other events besides the link's click.
    const bool clicked = std::any_of(events.begin(), events.end(), [w](const platform::Event& e) {
        return e.window == w && e.number == 81 && e.type == platform::EventType::Click;
    });
    EXPECT_TRUE(clicked);
    platform::CloseWindow(w);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// The menu bar from the keyboard: Alt and a title's access letter opens its
// menu (the field keeps its text), and F10 opens the first menu.
TEST_F(MainWindowTest, TheMenusAreReachedFromTheKeyboard) {
    Start();
    QWidget* top = platform::TopWidget(MainWindow());
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* menu;
    } cases[] = {
        {Qt::Key_F, Qt::AltModifier, "&File"},    {Qt::Key_E, Qt::AltModifier, "&Edit"},
        {Qt::Key_O, Qt::AltModifier, "&Options"}, {Qt::Key_H, Qt::AltModifier, "&Help"},
        {Qt::Key_F10, Qt::NoModifier, "&File"},
    };
    for (const auto& c : cases) {
        // Each round refills and refocuses the name field, so the later check shows that Alt plus
        // a letter opened the menu without typing that letter into the field.
        SetText(AddresseeNameField, "Ann");
        Focus(AddresseeNameField);
        top->activateWindow();
        (void)QTest::qWaitForWindowActive(top, 1000);
        QTest::keyClick(top->windowHandle(), c.key, c.modifiers);
        // The opened menu is the active popup widget; a null or non-QMenu popup fails this case.
        QWidget* popup = QApplication::activePopupWidget();
        auto* menu = qobject_cast<QMenu*>(popup);
        ASSERT_NE(menu, nullptr) << c.menu;
        EXPECT_EQ(menu->title().toStdString(), c.menu);
        EXPECT_EQ(Text(AddresseeNameField), "Ann") << c.menu;
        // The menu is closed and events pumped, so the next key goes to the window and not into
        // this menu.
        menu->close();
        Pump();
    }
}

}  // namespace
}  // namespace qm

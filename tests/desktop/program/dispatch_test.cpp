/*
 * Tests how the running program handles what happens in its main window: typing, focus moving
 * between fields, menu and key commands, field hints, the clipboard, the ZIP lookup, the ways of
 * quitting, Escape in an open drop-down list, and damaged country data at start-up. DispatchTest
 * adds three helpers to ProgramTest, each built on MainWindow(), so each test must call Start or
 * Restart before using them. Pump drives every pending event through DispatchEvent, so a check
 * sees a field's change or focus event only after a Pump has run. Tests that loop over cases call
 * Restart each time, so the record store and settings of one case do not carry into the next.
 */
#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "support/hooks.h"
#include "support/recording_pack.h"
#include "model/addressbook/record_store.h"
#include "model/settings/app_state.h"
#include "desktop/program_fixture.h"
#include "support/temp_folder.h"
#include "desktop/state/controls.h"
#include "os/test_seams.h"
#include "desktop/main_window/hint_line.h"
#include "model/zip/zip_table.h"

namespace qm {
namespace {

class DispatchTest : public test::ProgramTest {
protected:
    // Reads the raw bytes of the book settings file, so a test can compare two reads to see
    // whether a save happened, or search them for one "key = value\r\n" line.
    std::string BookSettingsBytes() const { return test::ReadBytes(DataFolder() + "Addresses.inf"); }
    // Focuses first, so the keys reach this widget and the focus change is handled before typing.
    // The Pump afterwards handles the change events the typing raised.
    void Type(int id, const char* text) {
        Focus(id);
        QTest::keyClicks(Widget(id), text);
        Pump();
    }
    // Calls DispatchEvent directly instead of queueing the event, so the command's own work is
    // done on return; any events it raised still need a Pump.
    void Command(int number) { DispatchEvent(program, {platform::EventKind::Command, MainWindow(), number}); }
};

// The flag is decided at each keystroke in the name field. "Jo" with every other field empty sets
// it. After "90210" goes into the ZIP field, the next "e" clears it, and once the ZIP is emptied
// again, "y" sets it once more.
TEST_F(DispatchTest, TypingANameWithTheRestEmptyStartsANewEntry) {
    Start();
    Type(AddresseeNameField, "Jo");
    EXPECT_TRUE(Store().NewEntryFlag);
    // SetText raises no event, so the flag changes only at the next keystroke in the name field.
    SetText(AddresseeZipField, "90210");
    Type(AddresseeNameField, "e");
    EXPECT_FALSE(Store().NewEntryFlag);
    SetText(AddresseeZipField, "");
    Type(AddresseeNameField, "y");
    EXPECT_TRUE(Store().NewEntryFlag);
    SetText(AddresseeNameField, "set by the program");  // raises no event
    // A street set by the program raises nothing either, so the flag set by the last keystroke
    // stands after the Pump.
    SetText(AddresseeStreetField, "x");
    Pump();
    EXPECT_TRUE(Store().NewEntryFlag);
}

TEST_F(DispatchTest, LeavingASenderOrPositionFieldSavesTheBookSettingsAtOnce) {
    Start();
    Focus(AddresseeNameField);  // leaving the sender name, where start-up put the focus, saves
    // The snapshot is taken after that save, so any later difference comes only from the steps
    // below.
    const std::string before = BookSettingsBytes();
    Type(AddresseeNameField, "Jane Roe");
    Type(AddresseeStreetField, "1 Elm St");
    EXPECT_EQ(BookSettingsBytes(), before);  // addressee fields are not settings

    Type(SenderStreetField, "12 Oak Ave");
    // Moving the focus to the next field is what leaves the street field and saves it.
    Focus(SenderCityStateZipField);
    EXPECT_NE(BookSettingsBytes().find("Street = 12 Oak Ave\r\n"), std::string::npos);

    // SetText raises nothing, so focusing into the field and then out of it makes the leave event
    // that saves. The text "$20" is stored as 32, as the check below requires.
    SetText(AddresseeHorizontalField, "$20");
    Focus(AddresseeHorizontalField);
    Focus(SenderNameField);
    EXPECT_NE(BookSettingsBytes().find("Addressee Horizontal = 32\r\n"), std::string::npos);
}

TEST_F(DispatchTest, FieldHintsAndTheirTimeout) {
    // The clock starts at 1000, so the hint shown at focus is timed from there.
    const test::HookGuard clock = test::FixedClock(1000);
    Start();
    Focus(AddresseeZipField);
    EXPECT_EQ(Text(HintLine), "Zipcode - will autofill City/State if found in database");
    EXPECT_EQ(CurrentHintId(program), 4);
    platform::SetClockForTesting(11000);  // exactly 10 seconds: still shown
    // F2 serves here as an event that lets the program compare the clock with the hint's start. At
    // 11000 the elapsed time is 10000, and the hint stays. At 11001 it is 10001, and the hint
    // goes, with id 0.
    Command(KeyF2);
    EXPECT_EQ(CurrentHintId(program), 4);
    platform::SetClockForTesting(11001);
    Command(KeyF2);
    EXPECT_EQ(Text(HintLine), "");
    EXPECT_EQ(CurrentHintId(program), 0);
    Focus(SenderVerticalField);
    EXPECT_EQ(Text(HintLine), "This is the Vertical (up/down) Location of the Sender Address");
    Focus(PrintButton);  // no hint of its own: the last one stays, its time starts again
    // 10 is the id of the sender vertical hint, kept because the button has none.
    EXPECT_EQ(CurrentHintId(program), 10);
}

// F2 toggles the four blue labels, so two presses bring them back. Both states are checked.
TEST_F(DispatchTest, F2HidesAndShowsTheBlueHints) {
    Start();
    Command(KeyF2);
    for (int id : {NameHintLabel, StreetHintLabel, SuiteHintLabel, CityStateZipHintLabel}) {
        EXPECT_FALSE(platform::ControlVisible(MainWindow(), id));
    }
    Command(KeyF2);
    for (int id : {NameHintLabel, StreetHintLabel, SuiteHintLabel, CityStateZipHintLabel}) {
        EXPECT_TRUE(platform::ControlVisible(MainWindow(), id));
    }
}

TEST_F(DispatchTest, CutCopyAndPasteTakeTheWholeText) {
    Start();
    SetText(AddresseeCityField, "Springfield");
    Focus(AddresseeCityField);
    // Only "Spr" is selected, yet Copy below takes all of "Springfield", and Cut empties the whole
    // field.
    Field(AddresseeCityField)->setSelection(0, 3);
    Command(MenuCopy);
    EXPECT_EQ(platform::ClipboardText(), "Springfield");
    Command(MenuCut);
    EXPECT_EQ(Text(AddresseeCityField), "");
    Focus(AddresseeStateField);
    Command(MenuPaste);
    EXPECT_EQ(Text(AddresseeStateField), "Springfield");

    // With an empty clipboard, Paste still replaces the whole text, leaving the field empty.
    QApplication::clipboard()->clear();
    Command(MenuPaste);
    EXPECT_EQ(Text(AddresseeStateField), "");

    SetText(AddresseeStateField, "IL");
    platform::SetClipboardText("kept");
    // The focus is on a button, not a field, so Cut and Paste leave both the clipboard and the
    // field as they were.
    Focus(SaveButton);
    Command(MenuCut);
    Command(MenuPaste);
    EXPECT_EQ(platform::ClipboardText(), "kept");
    EXPECT_EQ(Text(AddresseeStateField), "IL");
}

// Qt's own paste is filtered as well as typing. In the addressee fields a "^" is dropped. In a
// pasted text each "\r\n", "\r" or "\n" becomes one space, so "line one\r\nline two\rthree\nfour"
// becomes "line one line two three four".
TEST_F(DispatchTest, FieldsDropBytesThatWouldBreakTheBook) {
    Start();
    Type(AddresseeNameField, "Smith^Co");
    EXPECT_EQ(Text(AddresseeNameField), "SmithCo");
    platform::SetClipboardText("a^b");
    Focus(AddresseeStreetField);
    Field(AddresseeStreetField)->paste();  // Qt's own paste, as a middle click does it
    EXPECT_EQ(Text(AddresseeStreetField), "ab");
    platform::SetClipboardText("line one\r\nline two\rthree\nfour");
    Focus(SenderNameField);
    Field(SenderNameField)->paste();
    EXPECT_EQ(Text(SenderNameField), "line one line two three four");
    Type(SenderStreetField, "x^y");  // "^" typed is fine outside the addressee
    EXPECT_EQ(Text(SenderStreetField), "x^y");
}

TEST_F(DispatchTest, LeavingTheZipFieldFillsCityAndStateUnlessSwitchedOff) {
    Start();
    Type(AddresseeZipField, "90210");
    Focus(AddresseeCityField);
    EXPECT_EQ(Text(AddresseeCityField), "Beverly Hills");
    EXPECT_EQ(Text(AddresseeStateField), "CA");

    // The menu item is triggered directly, and the Pump handles what that raised. The check mark
    // and program.zips.disabled must then both show the lookup as off.
    QAction* item = platform::MenuAction(MainWindow(), MenuDisableZipLookup);
    item->trigger();
    Pump();
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(program.zips.disabled);
    SetText(AddresseeCityField, "");
    SetText(AddresseeStateField, "");
    Focus(AddresseeZipField);
    Focus(AddresseeNameField);
    EXPECT_EQ(Text(AddresseeCityField), "");

    // A rebuilt window has the lookup on again.
    CloseMainWindow(program);
    // Rebuilding the window must succeed, since the checks that follow need it.
    ASSERT_TRUE(BuildMainWindow(program, 10, 10, "t"));
    EXPECT_FALSE(platform::MenuAction(MainWindow(), MenuDisableZipLookup)->isChecked());
    EXPECT_FALSE(program.zips.disabled);
    Type(AddresseeZipField, "10001");
    Focus(AddresseeNameField);
    EXPECT_EQ(Text(AddresseeCityField), "New York");
}

TEST_F(DispatchTest, SavePrintAndPreviewFromTheZipFieldFillCityAndStateFirst) {
    struct Case {
        const char* what;
        int command;
        bool files;  // whether the command files the addressee
    };
    const Case cases[] = {
        {"Save (F4)", KeyF4, true},
        {"Print (F6)", KeyF6, true},
        {"Print Preview", MenuPrintPreview, false},
    };
    for (const Case& c : cases) {
        // Restart per case, so Store().entries.back() below is this case's filing.
        Restart();
        // Created after Restart, so it records only the drawing done in this case.
        test::RecordingPack pack;
        platform::SelectDropDownEntry(MainWindow(), PrinterList, "Office Laser");
        Type(AddresseeNameField, "Pat Rivera");
        Type(AddresseeStreetField, "77 Harbor Way");
        Type(AddresseeZipField, "98101");  // the cursor stays in the ZIP field
        bool previewClosed = false;
        // The timer is armed before Command, because the preview is open while Command runs. The
        // lambda looks again every 10 ms until the window numbered one past the main window
        // exists, then closes it.
        std::function<void()> closePreview = [&] {
            const int preview = MainWindow() + 1;  // the newest window
            if (!platform::WindowExists(preview)) {
                QTimer::singleShot(10, closePreview);
                return;
            }
            platform::TopWidget(preview)->close();
            previewClosed = true;
        };
        if (c.command == MenuPrintPreview) QTimer::singleShot(10, closePreview);
        Command(c.command);
        Pump();
        EXPECT_EQ(previewClosed, c.command == MenuPrintPreview) << c.what;
        // Save and Print file the addressee, so the filed record must already carry the city and
        // state found from 98101. Preview files nothing, so the fields themselves are checked.
        if (c.files) {
            ASSERT_FALSE(Store().entries.empty()) << c.what;
            const AddresseeRecord& filed = Store().entries.back();
            EXPECT_EQ(filed.Get(AddresseeRecord::City), "Seattle") << c.what;
            EXPECT_EQ(filed.Get(AddresseeRecord::State), "WA") << c.what;
        } else {
            EXPECT_EQ(Text(AddresseeCityField), "Seattle") << c.what;
            EXPECT_EQ(Text(AddresseeStateField), "WA") << c.what;
        }
        const std::vector<std::string> drawn = pack.Calls("text");
        // Save draws nothing, so only Print and Preview must draw the upper-case city line, with
        // two spaces before the ZIP.
        if (c.command != KeyF4) {
            const bool cityLine = std::any_of(drawn.begin(), drawn.end(), [](const std::string& call) {
                return call.find("SEATTLE WA  98101") != std::string::npos;
            });
            EXPECT_TRUE(cityLine) << c.what << ": the envelope carries the city line";
        }
    }
}

TEST_F(DispatchTest, EveryWayOfQuittingSavesTheSettingsWithThePrinterShown) {
    enum class Way { CloseBox, Escape, FileQuit };
    for (Way way : {Way::CloseBox, Way::Escape, Way::FileQuit}) {
        Restart();
        // Cleared each round, so each way of quitting must set it itself.
        App().QuitRequested = false;
        qobject_cast<QComboBox*>(Widget(PrinterList))->setCurrentIndex(1);  // "Save as PDF"
        SetText(SenderNameField, "Pat Sender");
        switch (way) {
            case Way::CloseBox: platform::TopWidget(MainWindow())->close(); break;
            case Way::Escape: QTest::keyClick(platform::TopWidget(MainWindow())->windowHandle(), Qt::Key_Escape); break;
            case Way::FileQuit: platform::MenuAction(MainWindow(), MenuQuit)->trigger(); break;
        }
        Pump();
        EXPECT_TRUE(App().QuitRequested) << static_cast<int>(way);
        const std::string settings = BookSettingsBytes();
        EXPECT_NE(settings.find("Default Printer = Save as PDF\r\n"), std::string::npos) << static_cast<int>(way);
        EXPECT_NE(settings.find("Name = Pat Sender\r\n"), std::string::npos) << static_cast<int>(way);
        // Removing the file means a leftover line cannot satisfy the checks for the next way of
        // quitting.
        test::WriteBytes(DataFolder() + "Addresses.inf", "");  // the next start creates it again
        std::remove((DataFolder() + "Addresses.inf").c_str());
    }
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// Escape that an open list takes closes the list and nothing else; Escape in
// the main window itself still quits.
TEST_F(DispatchTest, EscapeInAnOpenListClosesTheListOnly) {
    // The list is opened either by a mouse click or by Alt+Down sent to the main window.
    enum class Opened { Mouse, AltDown };
    for (int list : {CountryList, PrinterList}) {
        for (Opened how : {Opened::Mouse, Opened::AltDown}) {
            Restart();
            App().QuitRequested = false;
            // The name must survive the Escape, showing that it neither quit nor cleared the
            // fields.
            SetText(AddresseeNameField, "Kai Becker");
            auto* combo = qobject_cast<QComboBox*>(Widget(list));
            ASSERT_NE(combo, nullptr);
            combo->setFocus();
            if (how == Opened::Mouse) {
                QTest::mouseClick(combo, Qt::LeftButton);
            } else {
                QTest::keyClick(platform::TopWidget(MainWindow())->windowHandle(), Qt::Key_Down, Qt::AltModifier);
            }
            // The open list is the active popup. The assert makes sure the list really opened
            // before Escape is tested.
            QWidget* popup = QApplication::activePopupWidget();
            ASSERT_NE(popup, nullptr) << list << " " << static_cast<int>(how);
            QTest::keyClick(popup->windowHandle(), Qt::Key_Escape);
            Pump();
            EXPECT_FALSE(App().QuitRequested) << list << " " << static_cast<int>(how);
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << list << " " << static_cast<int>(how);
            EXPECT_EQ(Text(AddresseeNameField), "Kai Becker");
        }
    }
    // After all the cases, Escape sent to the main window itself must still quit.
    QTest::keyClick(platform::TopWidget(MainWindow())->windowHandle(), Qt::Key_Escape);
    Pump();
    EXPECT_TRUE(App().QuitRequested);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// Damaged country data is said once at the start, naming the file; the
// program goes on without it.
TEST_F(DispatchTest, DamagedCountryDataIsSaidAtTheStart) {
    // A start folder holding the delivered files, except for a countries.dat whose header states
    // format 7 and zero countries.
    test::TempFolder delivered;
    const std::string data = std::string(QUILLMARK_SOURCE_DIR) + "/data/";
    for (const char* file : {"envelope.dat", "NoImage.bmp", "labels.dat"})
        test::WriteBytes(delivered.File(file), test::ReadBytes(data + file));
    test::WriteBytes(delivered.File("countries.dat"), "# Quillmark countries, format 7: a later one; 0 countries\r\n");
    // The program starts from this folder, so it reads the damaged file from here.
    test::WorkingFolder there(delivered.path());
    // The scripted dialogs are told a message is due. Exactly one must come, naming the file.
    dialogs.ExpectMessage();
    Start();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text, "Quillmark cannot read its file " + delivered.File("countries.dat") +
                                              ": its format is version 7, this Quillmark reads version 2; reinstall "
                                              "Quillmark.\rAddresses abroad print without their country's format and "
                                              "name.");
    // The country data stays empty, while the labels, read from an intact file, still load.
    EXPECT_TRUE(program.countries.Empty());
    EXPECT_FALSE(program.labels.Empty());
}

}  // namespace
}  // namespace qm

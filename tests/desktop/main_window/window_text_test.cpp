// What a new user meets first: folders with non-ASCII names, pasting
// addresses, and the window's labels and boxes.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "support/qt_hooks.h"
#include "desktop/state/controls.h"
#include "desktop/main_window/hint_line.h"
#include "desktop/program_fixture.h"
#include "os/files.h"
#include "support/picture_files.h"
#include "support/recording_pack.h"
#include "support/when_modal.h"

namespace qm {
namespace {

class WindowTextTest : public test::ProgramTest {
protected:
    void Command(int number) {
        DispatchEvent(program, {platform::EventKind::Command, MainWindow(), number});
        Pump();
    }
    std::vector<std::string> Form() const {
        return {Text(AddresseeNameField), Text(AddresseeStreetField), Text(AddresseeSuiteField),
                Text(AddresseeCityField), Text(AddresseeStateField),  Text(AddresseeZipField)};
    }
    QLabel* Label(int id) const { return qobject_cast<QLabel*>(Widget(id)); }
};

// A folder named with accented and Cyrillic letters, in the file system's
// own bytes (UTF-8 here).
const std::string kFolderName = "jos\xC3\xA9 \xC3\xBC \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";

class NonAsciiFoldersTest : public WindowTextTest {
protected:
    NonAsciiFoldersTest() : profileEnv_("ALLUSERSPROFILE", (profile.path() + kFolderName).c_str()) {
        platform::CreateFolder(profile.path() + kFolderName);
    }

    // The file requester of the window system, answered as the Qt dialog
    // answers: with a QString.
    std::optional<std::string> ChooseThroughTheDialog(const QString& answer) {
        const test::HookGuard dialog =
            test::AnsweredFileDialog([answer](const platform::FileRequest&) { return answer; });
        return platform::WindowSystemDialogs().RequestFile({});
    }

private:
    test::ScopedEnv profileEnv_;
};

TEST_F(NonAsciiFoldersTest, TheBookLogoAndPathLineKeepTheFolderAsItIsNamed) {
    Start();
    const std::string data = profile.path() + kFolderName + "/Quillmark/";
    EXPECT_EQ(App().DataFolder, data);
    EXPECT_EQ(Label(BookPathLine)->text(), QString::fromUtf8((data + "Addresses.adb").c_str()));

    // A logo in another such folder, chosen through the real dialog's conversion.
    test::TempFolder pictures;
    const std::string logoFolder = pictures.path() + "Bilder \xC3\xBC \xD0\x9B\xD0\xBE\xD0\xB3\xD0\xBE/";
    ASSERT_TRUE(platform::CreateFolder(logoFolder));
    test::WritePng(logoFolder + "logo.png", 40, 20, 0x0000FF);
    const std::optional<std::string> chosen =
        ChooseThroughTheDialog(QString::fromUtf8((logoFolder + "logo.png").c_str()));
    ASSERT_EQ(chosen, logoFolder + "logo.png");
    dialogs.ExpectFileRequest(chosen);
    QTest::mouseDClick(Widget(LogoBox), Qt::LeftButton);
    Pump();
    EXPECT_TRUE(Logo().present);
    EXPECT_EQ(Book().LogoFilename, logoFolder + "logo.png");
    EXPECT_NE(test::ReadBytes(data + "Addresses.inf").find("Logo Filename = " + logoFolder + "logo.png\r\n"),
              std::string::npos);
    {
        test::RecordingPack pack;
        SetText(AddresseeNameField, "Printed Person");
        Command(KeyF6);
        EXPECT_EQ(pack.Calls("picture").size(), 1u);  // the logo prints
    }

    // The book in that folder loads and saves, and a restart finds the logo again.
    SetText(AddresseeNameField, "Zoe Zed");
    Command(KeyF4);
    Restart();
    EXPECT_TRUE(Logo().present);
    ASSERT_EQ(Store().entries.size(), 2u);
    EXPECT_EQ(Store().entries[1].Get(AddresseeRecord::Name), "Zoe Zed");
}

TEST_F(WindowTextTest, PastingAnAddressBlockFillsTheAddresseeFields) {
    Start();
    platform::SetClipboardText("Acme Corp\r\nAttn: Billing\r\nSuite 400\r\nNew York, NY 10001-2345\r\n");
    Focus(AddresseeNameField);
    Command(MenuPaste);
    EXPECT_EQ(Form(),
              (std::vector<std::string>{"Acme Corp", "Attn: Billing", "Suite 400", "New York", "NY", "10001-2345"}));
    EXPECT_EQ(platform::FocusedControl(MainWindow()), AddresseeZipField);
    EXPECT_TRUE(Store().NewEntryFlag);

    // By the keyboard the same; into a name already typed it goes in as one line.
    SetText(AddresseeNameField, "");
    for (int id :
         {AddresseeStreetField, AddresseeSuiteField, AddresseeCityField, AddresseeStateField, AddresseeZipField}) {
        SetText(id, "");
    }
    platform::SetClipboardText("Jane Doe\n100 Main St\nSpringfield IL 62701");
    Focus(AddresseeNameField);
    QTest::keyClick(Widget(AddresseeNameField), Qt::Key_V, Qt::ControlModifier);
    Pump();
    EXPECT_EQ(Form(), (std::vector<std::string>{"Jane Doe", "100 Main St", "", "Springfield", "IL", "62701"}));
    Focus(AddresseeNameField);
    Field(AddresseeNameField)->setCursorPosition(4);
    QTest::keyClick(Widget(AddresseeNameField), Qt::Key_V, Qt::ControlModifier);
    Pump();
    EXPECT_EQ(Text(AddresseeNameField), "JaneJane Doe 100 Main St Springfield IL 62701 Doe");
}

TEST_F(WindowTextTest, PastedTextIsWhatIsStoredAndPrinted) {
    Start();
    struct Case {
        const char* what;
        int field;
        std::string clipboard;
        bool keyboard;
        std::string after;
    };
    const Case cases[] = {
        {"menu, caret", AddresseeStreetField, "a^b", false, "ab"},
        {"keyboard, caret", AddresseeStreetField, "a^b", true, "ab"},
        {"menu, two lines", AddresseeSuiteField, "Floor 3\r\nRoom 12", false, "Floor 3 Room 12"},
        {"keyboard, two lines", AddresseeSuiteField, "Floor 3\nRoom 12", true, "Floor 3 Room 12"},
        // Only an addressee field refuses "^" (a record is "^"-separated); line breaks go everywhere.
        {"keyboard, a sender field", SenderNameField, "Pat\rSender^s", true, "Pat Sender^s"},
        {"menu, a sender field", SenderStreetField, "1^2\nMain", false, "1^2 Main"},
        {"menu, a position field", SenderVerticalField, "^1", false, "^1"},
        {"keyboard, the copies field", CopiesField, "2^", true, "2^"},
        {"menu, no address in the street", AddresseeStreetField, "Jane\n1 A St\nAustin, TX 78701", false,
         "Jane 1 A St Austin, TX 78701"},
    };
    for (const Case& c : cases) {
        SetText(c.field, "");
        platform::SetClipboardText(c.clipboard);
        Focus(c.field);
        if (c.keyboard)
            QTest::keyClick(Widget(c.field), Qt::Key_V, Qt::ControlModifier);
        else
            Command(MenuPaste);
        Pump();
        EXPECT_EQ(Text(c.field), c.after) << c.what;
    }
    // What is printed is the one line the field holds.
    test::RecordingPack pack;
    SetText(AddresseeNameField, "Multi Line");
    Command(KeyF6);
    ASSERT_FALSE(pack.Calls("text").empty());
    EXPECT_NE(pack.Calls("text").back().find("FLOOR 3 ROOM 12\n"), std::string::npos);
}

TEST_F(WindowTextTest, LabelsFitTheirBoxesAndLongHintsKeepTheirEnd) {
    Start();
    QLabel* addressee = Label(AddresseeColumnLabel);
    EXPECT_EQ(addressee->geometry(), QRect(573, 52, 50, 20));  // the box stays
    EXPECT_LE(QFontMetrics(addressee->font()).horizontalAdvance("Addressee"), 50);
    EXPECT_LT(addressee->font().stretch(), 100);
    EXPECT_EQ(Label(SenderColumnLabel)->font().stretch() % 100, 0);  // a word that fits is not condensed

    // A path too long even condensed is shortened in its middle, whole in its tip.
    const std::string longPath =
        "/home/somebody/Documents/Quillmark Envelopes/Archive of the year/Clients of the north office/"
        "Quillmark - ACME CORPORATION OF AMERICA.pdf";
    platform::SetControlPathText(MainWindow(), HintLine, "Saved to ", longPath);
    EXPECT_EQ(Text(HintLine), "Saved to " + longPath);
    EXPECT_EQ(Label(HintLine)->toolTip().toStdString(), "Saved to " + longPath);
    // A sentence a little too wide is condensed, never cut mid-word.
    const std::string sentence =
        "1011 is not a postal code of GERMANY as its post writes them: Postal code like 26133 or 53225";
    SetText(HintLine, sentence);
    EXPECT_TRUE(Label(HintLine)->toolTip().isEmpty()) << "nothing elided";
    EXPECT_LE(QFontMetrics(Label(HintLine)->font()).horizontalAdvance(QString::fromStdString(sentence)),
              Label(HintLine)->width());
    SetText(HintLine, "Enter Company Name or Addressee Name");
    EXPECT_TRUE(Label(HintLine)->toolTip().isEmpty());
    EXPECT_EQ(Label(HintLine)->font().stretch() % 100, 0) << "a line that fits is not condensed";
}

TEST_F(WindowTextTest, ErrorBoxesCarryTheWarningIcon) {
    Start();
    struct Seen {
        bool ran = false;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
    };
    for (auto [title, expected] :
         {std::pair{"Error", QMessageBox::Warning}, std::pair{"Error! No Printer Selected", QMessageBox::Warning},
          std::pair{"Invalid Name", QMessageBox::Information}}) {
        Seen seen;
        test::WhenModal<QMessageBox>([&seen](QMessageBox* box) {
            seen.ran = true;
            seen.icon = box->icon();
            box->accept();
        });
        platform::WindowSystemDialogs().ShowMessage(title, "text", platform::MessageButtons::Ok);
        ASSERT_TRUE(seen.ran) << title;
        EXPECT_EQ(seen.icon, expected) << title;
    }
}

// A record another tool wrote with a longer field is cut to what a field
// holds, as a typed or pasted text is, so every check of the field works on a
// bounded text.
TEST_F(WindowTextTest, ALongLineTheProgramSetsIsCutAsATypedOneIs) {
    Start();
    const std::string name(40'000, 'n');  // more than Qt's own 32,767
    SetText(AddresseeNameField, name);
    EXPECT_EQ(Text(AddresseeNameField), std::string(1000, 'n'));
    QTest::keyClick(Widget(AddresseeNameField), Qt::Key_End);
    QTest::keyClicks(Widget(AddresseeNameField), "x");
    EXPECT_EQ(Text(AddresseeNameField), std::string(1000, 'n'));
    SetText(AddresseeNameField, "");
    QTest::keyClicks(Widget(AddresseeNameField), "Ann");
    EXPECT_EQ(Text(AddresseeNameField), "Ann");
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

TEST_F(WindowTextTest, EveryLetterTypedIsKeptAndFiled) {
    Start();
    // Typed as a keyboard of that language sends it: one key event with the text.
    const auto Type = [this](const QString& text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(Widget(AddresseeNameField), &press);
    };
    struct Case {
        const char* what;
        const char* typed;  // UTF-8
    };
    const Case cases[] = {
        {"a letter of the Western code page", "Jos\u00e9"},
        {"Polish letters", "\u0141\u00f3d\u017a"},
        {"Chinese", "\u738b\u5c0f\u660e"},
        {"Arabic, right to left", "\u0645\u062d\u0645\u062f"},
        {"a character beyond the first plane", "Bo \U0001F600!"},
    };
    for (const Case& c : cases) {
        SetText(AddresseeNameField, "");
        Focus(AddresseeNameField);
        Type(QString::fromUtf8(c.typed));
        Pump();
        EXPECT_EQ(Text(AddresseeNameField), c.typed) << c.what;
    }
    // What is shown is what is stored, and the book keeps it.
    SetText(AddresseeNameField, "");
    Type(QStringLiteral("Zo\u0105 Nowak"));
    Pump();
    Command(MenuSave);
    EXPECT_EQ(std::string(Store().entries.at(0).Get(AddresseeRecord::Name)), "Zo\u0105 Nowak");
    const std::string book = test::ReadBytes(program.CurrentBook().Path());
    EXPECT_TRUE(book.starts_with("\xEF\xBB\xBFZo\u0105 Nowak^")) << book;
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// What the program writes it can read back: a field holds 1000 characters,
// and a settings file that cannot be read is said at the start.
TEST_F(WindowTextTest, AFieldHoldsAThousandCharactersAndUnreadableSettingsAreSaid) {
    Start();
    platform::SetClipboardText(std::string(1500, 'x'));
    Focus(SenderNameField);
    Command(MenuPaste);
    Pump();
    EXPECT_EQ(Text(SenderNameField), std::string(1000, 'x'));
    EXPECT_EQ(Text(HintLine), kPasteCutHint);
    // The bound counts characters, not their bytes: 1000 Polish letters fit.
    auto repeated = [](const std::string& letter, int times) {
        std::string text;
        for (int i = 0; i < times; ++i) text += letter;
        return text;
    };
    platform::SetClipboardText(repeated("\u017c", 1500));
    Focus(SenderStreetField);
    Command(MenuPaste);
    Pump();
    EXPECT_EQ(Text(SenderStreetField), repeated("\u017c", 1000));
    Focus(SenderNameField);  // saves the book settings
    Restart();
    EXPECT_EQ(Text(SenderNameField), std::string(1000, 'x'));  // read back as written
    EXPECT_EQ(Text(SenderStreetField), repeated("\u017c", 1000));

    StopProgram(program);
    const std::string settings = DataFolder() + "Addresses.inf";
    test::WriteBytes(settings, "[Sender Address]\r\nName = " + std::string(300 * 1024, 'y') + "\r\n");
    dialogs.ExpectMessage();
    Start();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text, "The settings of the address book " + settings +
                                              " cannot be read: File too large.\rThe return address, positions, fonts, "
                                              "logo and printer are the defaults, and changes to them are not saved.");
    EXPECT_EQ(Text(SenderNameField), "");
}

}  // namespace
}  // namespace qm

/*
 * Checks how a book's settings file, named after the book and kept in the book folder, is created,
 * upgraded, read and rewritten through LoadBookSettings, CreateBookSettings, SaveBookSettings and
 * ReadBookSettings. The fixture points the AppState at a fresh temporary folder and names the book
 * before each test, so every test starts with no settings file, and Created() spells out byte for
 * byte what a first load writes. Loads copy the file's values into BookSettings and its folder key
 * back into AppState. Saves take the user's typed entries from a BookSettingsForm and rewrite the
 * existing file where its keys stand.
 */
#include "model/settings/book_settings.h"

#include <gtest/gtest.h>

#include "text/encoding.h"

#include "model/settings/app_state.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

using test::ReadBytes;
using test::WriteBytes;

class BookSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs before every test; Path() and the AddressbookDirectory line in Created() both rely
        // on the book folder being this temporary one.
        App().BookFolder = folder.path();
        App().NameBook("Addresses");
    }
    AppState& App() { return app_; }
    BookSettings& Book() { return book_; }
    std::string Path() const { return folder.File("Addresses.inf"); }
    // The exact bytes a first load writes: CRLF line ends, version 2.57, every offset 0, and the
    // window position taken from the app's anchor, which the first test sets to 10 and -20.
    std::string Created() const {
        return "; Quillmark Initalization Information\r\n"
               "; \r\n"
               "[Application]\r\n"
               "Version = 2.57\r\n"
               "Addressbook = Addresses.adb\r\n"
               "AddressbookDirectory = " +
               folder.path() +
               "\r\n"
               "; \r\n"
               "; Sender Address associated with this addressbook\r\n"
               "[Sender Address]\r\n"
               "Name = \r\n"
               "Street = \r\n"
               "CSZ = \r\n"
               "Return Font = \r\n"
               "Return Size = \r\n"
               "Return Style = \r\n"
               "Logo Filename = \r\n"
               "; \r\n"
               "; Printer setup\r\n"
               "[Printer Defaults]\r\n"
               "Default Printer = \r\n"
               "Sender Horizontal = 0\r\n"
               "Sender Vertical = 0\r\n"
               "Addressee Horizontal = 0\r\n"
               "Addressee Vertical = 0\r\n"
               "Address Font = \r\n"
               "Address Size = \r\n"
               "Address Style = \r\n"
               "; \r\n"
               "; Last position of window\r\n"
               "[Windows Defaults]\r\n"
               "WindowX = 10\r\n"
               "WindowY = -20\r\n";
    }
    // Each test gets its own folder, app state and book settings, so nothing carries over from one
    // test to the next.
    test::TempFolder folder;
    AppState app_;
    BookSettings book_;
};

TEST_F(BookSettingsTest, CreatedFileIsUpgradedOnceByTheNextLoads) {
    App().WindowAnchor = {10, -20};
    // A stale value in memory, which creation must replace with the file's 0.
    Book().SenderHorizontal = 99;
    LoadBookSettings(App(), Book());  // no file yet: creates it
    EXPECT_EQ(ReadBytes(Path()), Created());
    EXPECT_EQ(Book().SenderHorizontal, 0);
    EXPECT_EQ(Book().WindowX, 10);

    // The second load finds 2.57 and changes only the version to 2.85, so the expected text is
    // Created() with that one number replaced.
    LoadBookSettings(App(), Book());
    std::string upgraded = Created();
    upgraded.replace(upgraded.find("2.57"), 4, "2.85");
    EXPECT_EQ(ReadBytes(Path()), upgraded);
    // The load also reads AddressbookDirectory back into the app's book folder.
    EXPECT_EQ(App().BookFolder, folder.path());
    EXPECT_EQ(Book().WindowY, -20);

    // Later loads find 2.85 and leave every byte alone.
    WriteBytes(Path(), upgraded + "; hand-added\n");
    LoadBookSettings(App(), Book());
    EXPECT_EQ(ReadBytes(Path()), upgraded + "; hand-added\n");
}

TEST_F(BookSettingsTest, CarriedLayoutKeepsThePositions) {
    // With the carry flag set, creation keeps the offsets already in memory and writes them into
    // the new file, yet still clears the sender's address.
    App().CarryLayoutFlag = true;
    Book().SenderHorizontal = 5;
    Book().AddresseeVertical = -3;
    Book().SenderName = "Old sender";
    CreateBookSettings(App(), Book());
    EXPECT_EQ(Book().SenderHorizontal, 5);
    EXPECT_EQ(Book().SenderName, "");
    std::string text = ReadBytes(Path());
    EXPECT_NE(text.find("Sender Horizontal = 5\r\n"), std::string::npos);
    EXPECT_NE(text.find("Addressee Vertical = -3\r\n"), std::string::npos);
}

// The hand-written file has a lower-case key, a value that is no number, a number padded with
// spaces and a key this program does not know, and it lacks the folder key and the logo key.
TEST_F(BookSettingsTest, LoadReadsHandEditedFilesAndSaveRewritesInPlace) {
    WriteBytes(Path(),
               "[Application]\r\nVersion = 2.85\r\n"
               "[Sender Address]\r\nname=Alice\r\nStreet = 1 Main St\r\n"
               "[Printer Defaults]\r\nSender Vertical = abc\r\nAddressee Horizontal =  -40  \r\n"
               "Unknown = kept\r\n");
    Book().LogoFilename = "/pictures/logo.png";
    LoadBookSettings(App(), Book());
    EXPECT_EQ(Book().SenderName, "Alice");
    EXPECT_EQ(Book().SenderStreet, "1 Main St");
    EXPECT_EQ(Book().SenderVertical, 0);
    EXPECT_EQ(Book().AddresseeHorizontal, -40);
    EXPECT_EQ(Book().LogoFilename, "/pictures/logo.png");  // missing key keeps the logo in memory
    EXPECT_EQ(App().BookFolder, "");                       // missing directory key
    // Restored because the save writes the book folder as AddressbookDirectory, and the load above
    // left it empty.
    App().BookFolder = folder.path();

    BookSettingsForm form;
    form.SenderName = "Alice Smith";
    form.SenderStreet = "1 Main St";
    form.SenderCSZ = "Springfield, IL 62701";
    // Offsets arrive as typed text: going by the results below, "$10" reads as 16 and "%11" as 3,
    // so a leading "$" or "%" picks another base; " -5x" reads as -5 and an empty entry as 0.
    form.SenderVertical = "$10";
    form.SenderHorizontal = " -5x";
    form.AddresseeVertical = "";
    form.AddresseeHorizontal = "%11";
    form.WindowX = 100;
    form.WindowY = 200;
    form.PrinterShown = "Save as PDF";
    // The save keeps existing keys where they stand, writes "name" as "Name", keeps the unknown
    // key, appends missing keys at the end of their group, adds the whole Windows Defaults group,
    // and fills empty fonts and sizes with Arial, 12 and 14.
    SaveBookSettings(App(), Book(), form);
    EXPECT_EQ(ReadBytes(Path()),
              "[Application]\r\nVersion = 2.85\r\nAddressbook = Addresses.adb\r\n"
              "AddressbookDirectory = " +
                  folder.path() +
                  "\r\n"
                  "[Sender Address]\r\nName = Alice Smith\r\nStreet = 1 Main St\r\n"
                  "CSZ = Springfield, IL 62701\r\nReturn Font = Arial\r\nReturn Size = 12\r\n"
                  "Return Style = \r\nLogo Filename = /pictures/logo.png\r\n"
                  "[Printer Defaults]\r\nSender Vertical = 16\r\nAddressee Horizontal = 3\r\n"
                  "Unknown = kept\r\nDefault Printer = Save as PDF\r\nSender Horizontal = -5\r\n"
                  "Addressee Vertical = 0\r\nAddress Font = Arial\r\nAddress Size = 14\r\n"
                  "Address Style = \r\n"
                  "[Windows Defaults]\r\nWindowX = 100\r\nWindowY = 200\r\n");
    // The save updates BookSettings in memory as well as the file.
    EXPECT_EQ(Book().AddressSize, "14");
    EXPECT_EQ(Book().DefaultPrinter, "Save as PDF");
}

TEST_F(BookSettingsTest, SaveWritesNothingWhenTheFileIsMissing) {
    // With no file on disk the save creates none, but the default return font still reaches
    // memory.
    SaveBookSettings(App(), Book(), {});
    EXPECT_FALSE(test::Exists(Path()));
    EXPECT_EQ(Book().ReturnFont, "Arial");
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// A #10 book's file never gets the key; another size is written and read
// back; an unknown name reads as #10; going back to #10 keeps the key.
TEST_F(BookSettingsTest, TheEnvelopeSizeIsWrittenOnlyWhenItIsNotTheDefault) {
    // Creating the file and saving with the default #10 size leave no Envelope Size key at all.
    CreateBookSettings(App(), Book());
    BookSettingsForm form;
    SaveBookSettings(App(), Book(), form);
    EXPECT_EQ(ReadBytes(Path()).find("Envelope Size"), std::string::npos);

    // Sizes other than #10, two of them with characters beyond ASCII, are written and read back
    // unchanged as program text.
    for (const char* size : {"A7", "DL", "#6\u00be", "Monarch (#7\u00be)"}) {
        Book().EnvelopeSize = size;
        SaveBookSettings(App(), Book(), form);
        BookSettings read;
        std::string folderRead;
        // ReadBookSettings only reads, reports whether it could, and hands back the folder key in
        // its own string.
        ASSERT_TRUE(ReadBookSettings(Path(), read, folderRead));
        EXPECT_EQ(read.EnvelopeSize, size);
        // The file stays in the Western code page, as it always was.
        EXPECT_NE(ReadBytes(Path()).find("Envelope Size = " + Utf8ToCp1252(size) + "\r\n"), std::string::npos) << size;
    }
    // Once the key is in the file, saving #10 rewrites its value rather than removing it.
    Book().EnvelopeSize = "#10";
    SaveBookSettings(App(), Book(), form);
    EXPECT_NE(ReadBytes(Path()).find("Envelope Size = #10\r\n"), std::string::npos);

    // Swaps the key's value in the file for a name the program does not know, keeping the lines
    // around it.
    const std::string text = ReadBytes(Path());
    WriteBytes(Path(), text.substr(0, text.find("Envelope Size")) + "Envelope Size = Foolscap\r\n" +
                           text.substr(text.find("\r\n", text.find("Envelope Size")) + 2));
    BookSettings read;
    std::string folderRead;
    ASSERT_TRUE(ReadBookSettings(Path(), read, folderRead));
    // An unknown size reads as the default #10.
    EXPECT_EQ(read.EnvelopeSize, "#10");
}

}  // namespace
}  // namespace qm

// New and Load through the real main window, the requester answered by a script.
#include <QLabel>
#include <functional>
#include <regex>

#include "desktop/books/book_commands.h"
#include "desktop/state/controls.h"
#include "desktop/program_fixture.h"
#include "model/addressbook/address_book.h"
#include "os/files.h"

namespace qm {
namespace {

class BookCommandsTest : public test::ProgramTest {
protected:
    // Sends the command to the main window as a command event, then pumps events so its handlers
    // and any scripted requester or message answers have run before the test reads the results.
    void Command(int number) {
        DispatchEvent(program, {platform::EventKind::Command, MainWindow(), number});
        Pump();
    }
    std::string Data(const std::string& name) const { return DataFolder() + name; }
    std::string QmInf() const { return test::ReadBytes(Data("qm.inf")); }
    // Looks for the text as a whole line ended by CRLF, so "Version = 2.5" does not match a
    // "Version = 2.50" line. The start is not anchored, so "AddressbookDirectory = X" also matches
    // inside a "CurrentAddressbookDirectory = X" line.
    static bool Holds(const std::string& text, const std::string& line) {
        return text.find(line + "\r\n") != std::string::npos;
    }
    std::string Title() const { return platform::WindowTitle(MainWindow()); }
    // Returns an empty string when the store holds no entries, so the test never indexes an empty
    // vector.
    std::string FirstName() {
        return Store().entries.empty() ? std::string() : std::string(Store().entries[0].Get(AddresseeRecord::Name));
    }
    // A started program with a sender and positions of its own.
    void StartWithSender() {
        Start();
        SetText(SenderNameField, "Pat Sender");
        SetText(SenderVerticalField, "30");
        SetText(SenderHorizontalField, "-5");
        SetText(AddresseeVerticalField, "7");
        SetText(AddresseeHorizontalField, "11");
    }
    test::TempFolder other;
    // Zed comes before Al and the seventh field reads 0 then 1. After a load, the file must come
    // back sorted, with Al first and that field renumbered 0, 1.
    const std::string kClients = "Zed^9 Z St^^Zville^ZZ^99999^0^1\r\nAl^1 A St^^Aville^AA^11111^1^1\r\n";
    const std::string kClientsSettings =
        "[Application]\r\nAddressbookDirectory = REPLACE\r\n[Sender Address]\r\nName = Clients Inc\r\nStreet = 5 "
        "Market St\r\n"
        "CSZ = Boston MA\r\n[Printer Defaults]\r\nSender Vertical = 12\r\nAddressee Horizontal = 3\r\n";
    // Puts the folder where the placeholder stands. The 7 is the length of "REPLACE", so the whole
    // placeholder is replaced.
    std::string ClientsSettings(const std::string& folder) const {
        std::string s = kClientsSettings;
        s.replace(s.find("REPLACE"), 7, folder);
        return s;
    }
};

TEST_F(BookCommandsTest, LoadOfABookInAnotherFolder) {
    StartWithSender();
    test::WriteBytes(other.File("Clients.adb"), kClients);
    test::WriteBytes(other.File("Clients.inf"), ClientsSettings(other.path()));
    // Keeps qm.inf as it was before the load, to compare with the qm.bak the load must leave.
    const std::string qmBefore = QmInf();
    dialogs.ExpectFileRequest(other.File("Clients.adb"));
    Command(MenuLoad);

    ASSERT_EQ(dialogs.fileRequests().size(), 1u);
    const platform::FileRequest& asked = dialogs.fileRequests()[0];
    EXPECT_EQ(asked.title, "Please choose Address Book file to load");
    EXPECT_EQ(asked.startFolder, DataFolder());
    EXPECT_EQ(asked.fileName, "");
    EXPECT_EQ(asked.filter, "ADdressBook (*.adb)|*.adb|Backup Files (*.bak)|*.bak|All files (*.*)|*.*");
    EXPECT_TRUE(asked.mayNotExist);

    // The load first copies qm.inf to qm.bak, then rewrites qm.inf with version 2.50 and the new
    // book's name and folder.
    EXPECT_EQ(test::ReadBytes(Data("qm.bak")), qmBefore);
    EXPECT_TRUE(Holds(QmInf(), "Version = 2.50"));
    EXPECT_TRUE(Holds(QmInf(), "CurrentAddressbook = Clients"));
    EXPECT_TRUE(Holds(QmInf(), "CurrentAddressbookDirectory = " + other.path()));
    EXPECT_EQ(Title(), "Quillmark 2.80 - Clients.adb");
    EXPECT_EQ(Text(BookPathLine), other.File("Clients.adb"));
    EXPECT_EQ(Text(SenderNameField), "Clients Inc");
    EXPECT_EQ(Text(SenderVerticalField), "12");
    EXPECT_EQ(Text(AddresseeHorizontalField), "3");
    EXPECT_EQ(FirstName(), "Al");  // loaded and sorted
    EXPECT_EQ(test::ReadBytes(other.File("Clients.adb")),
              "Al^1 A St^^Aville^AA^11111^0^1\r\nZed^9 Z St^^Zville^ZZ^99999^1^1\r\n");
    // The book left kept what the window showed.
    EXPECT_TRUE(Holds(test::ReadBytes(Data("Addresses.inf")), "Name = Pat Sender"));

    // The next start opens the book last chosen.
    Restart();
    EXPECT_EQ(Title(), "Quillmark 2.80 - Clients.adb");
    EXPECT_EQ(Text(SenderNameField), "Clients Inc");
    EXPECT_EQ(FirstName(), "Al");
}

TEST_F(BookCommandsTest, LoadNamesTheBookByTheRulesOfItsName) {
    struct Case {
        const char* what;
        std::string chosen;    // the file name the requester gives, in `other`
        std::string bookFile;  // the book that becomes current
        std::string baseName;  // what qm.inf records
        std::string settings;  // the settings file made beside it
    };
    // The three cases show the rules. A name without a lower-case ".adb" gets ".adb" appended, and
    // the whole chosen name is recorded. "notes.adb.txt" is kept as the file name, but the
    // recorded base ends before ".adb".
    const Case cases[] = {
        {"a backup copy", "Clients.bak", "Clients.bak.adb", "Clients.bak", "Clients.bak.inf"},
        {"capitals are no extension", "CLIENTS.ADB", "CLIENTS.ADB.adb", "CLIENTS.ADB", "CLIENTS.ADB.inf"},
        {"the name is kept, the base cut", "notes.adb.txt", "notes.adb.txt", "notes", "notes.inf"},
    };
    Start();
    // Only Clients.bak is written, and each load opens a different name, so every book loaded here
    // is new and empty.
    test::WriteBytes(other.File("Clients.bak"), kClients);
    for (const Case& c : cases) {
        dialogs.ExpectFileRequest(other.File(c.chosen));
        Command(MenuLoad);
        EXPECT_EQ(App().BookFile, c.bookFile) << c.what;
        EXPECT_EQ(Title(), "Quillmark 2.80 - " + c.bookFile) << c.what;
        EXPECT_TRUE(Holds(QmInf(), "CurrentAddressbook = " + c.baseName)) << c.what;
        EXPECT_TRUE(test::Exists(other.File(c.settings))) << c.what;
        EXPECT_TRUE(Store().entries.empty()) << c.what;
    }
    EXPECT_EQ(test::ReadBytes(other.File("Clients.bak")), kClients);  // the backup itself is not read
}

TEST_F(BookCommandsTest, AMovedBookIsReadWhereItStands) {
    Start();
    // Clients.inf still names the folder the two files were moved away from.
    test::WriteBytes(other.File("Clients.adb"), kClients);
    // Clients.inf names a folder the files are not in, so the loaded book must be found beside the
    // chosen file and not at the stored path.
    test::WriteBytes(other.File("Clients.inf"), ClientsSettings("/old/place/"));
    dialogs.ExpectFileRequest(other.File("Clients.adb"));
    Command(MenuLoad);
    EXPECT_EQ(Text(BookPathLine), other.File("Clients.adb"));
    EXPECT_EQ(FirstName(), "Al");
    SetText(AddresseeNameField, "New Client");
    Command(KeyF4);  // saved beside the settings, not in the old place
    EXPECT_NE(test::ReadBytes(other.File("Clients.adb")).find("New Client^"), std::string::npos);
    Focus(SenderNameField);
    Focus(AddresseeNameField);  // the settings are saved with the folder the book stands in
    // The match is unanchored, so this accepts the AddressbookDirectory line Clients.inf carries.
    EXPECT_TRUE(Holds(test::ReadBytes(other.File("Clients.inf")), "AddressbookDirectory = " + other.path()));
}

TEST_F(BookCommandsTest, NewMakesABookWithTheSampleRecordAndTheLayoutShown) {
    StartWithSender();
    const std::string qmBefore = QmInf();
    // The answer has no extension; New adds ".adb" and makes Family.inf beside it.
    dialogs.ExpectFileRequest(Data("Family"));
    Command(MenuNew);
    EXPECT_EQ(test::ReadBytes(Data("Family.adb")), "Jane Doe^100 Main Street^^Springfield^IL^62701^0^1\r\n");
    const std::string settings = test::ReadBytes(Data("Family.inf"));
    // Matches only an empty "Name = " line. New does not carry the sender name, only the four
    // positions.
    EXPECT_TRUE(Holds(settings, "Name = "));
    EXPECT_TRUE(Holds(settings, "Sender Vertical = 30"));
    EXPECT_TRUE(Holds(settings, "Sender Horizontal = -5"));
    EXPECT_TRUE(Holds(settings, "Addressee Vertical = 7"));
    EXPECT_TRUE(Holds(settings, "Addressee Horizontal = 11"));
    // Unlike Load, this New leaves no qm.bak and keeps version 2.80 in qm.inf.
    EXPECT_FALSE(test::Exists(Data("qm.bak")));
    EXPECT_TRUE(Holds(QmInf(), "Version = 2.80"));  // not changed
    EXPECT_TRUE(Holds(QmInf(), "CurrentAddressbook = Family"));
    EXPECT_EQ(Title(), "Quillmark 2.80 - Family.adb");
    EXPECT_EQ(Text(SenderNameField), "");
    EXPECT_EQ(Text(SenderVerticalField), "30");
    EXPECT_EQ(FirstName(), "Jane Doe");
    EXPECT_FALSE(App().CarryLayoutFlag);
    Restart();
    EXPECT_EQ(Title(), "Quillmark 2.80 - Family.adb");
}

TEST_F(BookCommandsTest, NewOnAnExistingBookAsksAndKeepsItsRecords) {
    Start();
    test::WriteBytes(Data("Clients.adb"), kClients);
    // No: as if cancelled; the book it had opens again and Clients stays whole.
    dialogs.ExpectFileRequest(Data("Clients.adb"));
    // The scripted "No" to the replace question makes New behave as a cancel.
    dialogs.ExpectMessage(platform::MessageAnswer::No);
    Command(MenuNew);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].title, "New Address Book");
    // The kept file's name carries a stamp: a four-digit year, then two-digit month, day and hour,
    // with a dot between hour and minute.
    const std::regex asked(
        "Clients already exists\\. Replace it with a new book\\? Its records are kept in "
        "Clients \\(replaced [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}\\.[0-9]{2}\\)\\.adb\\.");
    EXPECT_TRUE(std::regex_match(dialogs.messages()[0].text, asked)) << dialogs.messages()[0].text;
    EXPECT_EQ(dialogs.messages()[0].buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(Title(), "Quillmark 2.80 - Addresses.adb");
    EXPECT_EQ(test::ReadBytes(Data("Clients.adb")), kClients);

    // Yes: the old records are kept first, in the file the question named,
    // where the saves that follow (which rewrite Clients.bak) never write.
    dialogs.ExpectFileRequest(Data("Clients.adb"));
    dialogs.ExpectMessage(platform::MessageAnswer::Yes);
    Command(MenuNew);
    const std::string& text = dialogs.messages()[1].text;
    // Starts just past "kept in " (8 characters) and drops the sentence's closing period, leaving
    // the bare kept file name, which Data puts in the data folder.
    const size_t from = text.find("kept in ") + 8;
    const std::string kept = Data(text.substr(from, text.size() - from - 1));
    EXPECT_EQ(test::ReadBytes(kept), kClients);
    EXPECT_EQ(test::ReadBytes(Data("Clients.adb")), "Jane Doe^100 Main Street^^Springfield^IL^62701^0^1\r\n");
    EXPECT_EQ(Title(), "Quillmark 2.80 - Clients.adb");
    for (const char* name : {"Ann Lee", "Bo Brown"}) {
        SetText(AddresseeNameField, name);
        Command(MenuSave);
    }
    // Holds the sample record from New plus the two saved names.
    EXPECT_EQ(Store().entries.size(), 3u);
    EXPECT_EQ(test::ReadBytes(kept), kClients);  // still there after New, Save, Save

    // A second replacement keeps its records in a file of its own.
    dialogs.ExpectFileRequest(Data("Clients.adb"));
    dialogs.ExpectMessage(platform::MessageAnswer::Yes);
    Command(MenuNew);
    EXPECT_EQ(test::ReadBytes(kept), kClients);
    // The third question must name a file other than the one the second replacement kept, so the
    // first kept copy is never overwritten.
    EXPECT_EQ(dialogs.messages()[2].text.find(kept.substr(kept.rfind('/') + 1)), std::string::npos);
}

TEST_F(BookCommandsTest, ACancelOpensTheBookItHadAgain) {
    for (int command : {MenuLoad, MenuNew}) {
        Start();
        test::WriteBytes(Data("Addresses.adb"), "b^^^^^^0^1\r\na^^^^^^1^1\r\n");
        // Removing qm.bak proves that the command itself, even when cancelled, makes a new one.
        std::remove(Data("qm.bak").c_str());
        const std::string qmBefore = QmInf();
        dialogs.ExpectFileRequest(std::nullopt);
        Command(command);
        EXPECT_EQ(test::ReadBytes(Data("qm.bak")), qmBefore) << command;
        EXPECT_TRUE(Holds(QmInf(), "Version = 2.50")) << command;
        EXPECT_TRUE(Holds(QmInf(), "CurrentAddressbook = Addresses")) << command;
        EXPECT_EQ(Title(), "Quillmark 2.80 - Addresses.adb") << command;
        EXPECT_EQ(test::ReadBytes(Data("Addresses.adb")), "a^^^^^^0^1\r\nb^^^^^^1^1\r\n") << command;  // sorted again
        EXPECT_FALSE(App().CarryLayoutFlag) << command;
        EXPECT_TRUE(dialogs.messages().empty()) << command;
        // Stops the program so the next loop pass starts it fresh.
        StopProgram(program);
    }
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

TEST_F(BookCommandsTest, ARequestedFolderThatDoesNotExistIsAskedForAgain) {
    Start();
    const std::string missing = other.path() + "no such folder/Clients.adb";
    // Queues three answers in order: a path in a missing folder, the message that follows, then a
    // path whose folder exists.
    dialogs.ExpectFileRequest(missing);
    dialogs.ExpectMessage();
    dialogs.ExpectFileRequest(other.File("Clients.adb"));
    Command(MenuLoad);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].title, "Please choose Address Book file to load");
    EXPECT_EQ(dialogs.messages()[0].text,
              "The folder " + other.path() + "no such folder/ does not exist.\rCheck the path and try again.");
    EXPECT_EQ(dialogs.fileRequests().size(), 2u);
    EXPECT_EQ(App().BookFolder, other.path());  // the second answer, whose folder exists
    EXPECT_TRUE(Holds(QmInf(), "CurrentAddressbookDirectory = " + other.path()));
}

TEST_F(BookCommandsTest, TheBooksPrinterIsFoundWithoutRegardToCaseAndNoneLeavesNoSelection) {
    // Sets the printer list before Start, so the window's list offers these names.
    printers = {"Office_Laser", "Photo Printer", "Save as PDF"};
    Start();
    struct Case {
        const char* what;
        std::string stored;
        std::string shown;
    };
    const Case cases[] = {
        {"another letter case", "office_laser", "Office_Laser"},
        {"exactly", "Photo Printer", "Photo Printer"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        const std::string book = std::string("Book ") + c.what;  // a book of its own: Load saves the one left
        // Appends the printer line to the settings. No .adb is written, so each loaded book starts
        // empty.
        test::WriteBytes(other.File(book + ".inf"),
                         ClientsSettings(other.path()) + "Default Printer = " + c.stored + "\r\n");
        dialogs.ExpectFileRequest(other.File(book + ".adb"));
        Command(MenuLoad);
        EXPECT_EQ(Text(PrinterList), c.shown) << c.what;
        EXPECT_EQ(Book().DefaultPrinter, c.stored) << c.what;  // not rewritten by the showing
    }
}

TEST_F(BookCommandsTest, NewCarriesThePositionsReadAsPlainDecimals) {
    Start();
    // The next lines show what the expected results need. A leading blank and a sign are read,
    // trailing letters are dropped, and a leading "$" or "%" gives 0.
    SetText(SenderVerticalField, "$10");
    SetText(SenderHorizontalField, " -7x");
    SetText(AddresseeVerticalField, "%11");
    SetText(AddresseeHorizontalField, "+12");
    dialogs.ExpectFileRequest(other.File("Family.adb"));
    Command(MenuNew);
    EXPECT_EQ(Text(SenderVerticalField), "0");
    EXPECT_EQ(Text(SenderHorizontalField), "-7");
    EXPECT_EQ(Text(AddresseeVerticalField), "0");
    EXPECT_EQ(Text(AddresseeHorizontalField), "12");
}

TEST_F(BookCommandsTest, ALockFileLivesOnlyWhileTheBookIsHeld) {
    Start();
    // Named after the book with a leading dot, in the book's folder.
    const std::string lock = Data(".Addresses.adb.lock");
    EXPECT_FALSE(test::Exists(Data("Addresses.adb")));
    EXPECT_FALSE(test::Exists(lock)) << "a book not yet saved gets no lock file";
    SetText(AddresseeNameField, "Ann Lee");
    Command(MenuSave);
    EXPECT_TRUE(test::Exists(Data("Addresses.adb")));
    EXPECT_TRUE(test::Exists(lock)) << "held from its first save on";

    test::WriteBytes(other.File("Clients.adb"), kClients);
    dialogs.ExpectFileRequest(other.File("Clients.adb"));
    Command(MenuLoad);
    EXPECT_FALSE(test::Exists(lock)) << "let go on the switch";
    EXPECT_TRUE(test::Exists(other.File(".Clients.adb.lock")));
    // Stopping the program must remove the lock of the book it held last.
    StopProgram(program);
    EXPECT_FALSE(test::Exists(other.File(".Clients.adb.lock"))) << "let go at the end";
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

TEST_F(BookCommandsTest, ABookThatCannotBeReadIsSaidOnceAndNeverWritten) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        std::string reason;
    };
    const Case cases[] = {
        {"a folder in its place", [](const std::string& path) { ASSERT_TRUE(platform::CreateFolder(path)); },
         "Is a directory"},
        {"over the record bound",
         [](const std::string& path) {
             std::string lines;
             // Writes kMaxBookRecords + 1 lines, one over the bound, so the read is refused with
             // kBookTooLarge.
             for (size_t i = 0; i <= kMaxBookRecords; ++i) lines += "a\n";
             test::WriteBytes(path, lines);
         },
         kBookTooLarge},
    };
    for (const Case& c : cases) {
        test::TempFolder fresh;
        // Points ALLUSERSPROFILE at a fresh folder. The data folder is then that folder's
        // Quillmark subfolder, where the bad book is placed.
        test::ScopedEnv freshProfile("ALLUSERSPROFILE", fresh.path().c_str());
        ASSERT_TRUE(platform::CreateFolder(fresh.path() + "/Quillmark"));
        const std::string book = fresh.path() + "/Quillmark/Addresses.adb";
        c.make(book);
        // Kept so the test can show the failed save left the file's size unchanged.
        const auto before = platform::FileSize(book);
        // Messages pile up across loop passes, so this pass's messages are counted from here.
        const size_t said = dialogs.messages().size();
        dialogs.ExpectMessage();
        Restart();
        ASSERT_EQ(dialogs.messages().size(), said + 1) << c.what;
        EXPECT_EQ(dialogs.messages()[said].text, "The address book " + book + " cannot be read: " + c.reason +
                                                     ".\rIts addresses are not shown, and nothing is saved to it.")
            << c.what;
        SetText(AddresseeNameField, "Ann Lee");
        dialogs.ExpectMessage();
        Command(MenuSave);
        ASSERT_EQ(dialogs.messages().size(), said + 2) << c.what;
        EXPECT_EQ(dialogs.messages()[said + 1].text,
                  "Could not save the address book " + book + ": it cannot be read: " + c.reason)
            << c.what;
        EXPECT_EQ(platform::FileSize(book), before) << c.what;
        EXPECT_FALSE(test::Exists(fresh.path() + "/Quillmark/Addresses.bak")) << c.what;
        StopProgram(program);
        // Pumps after stopping so the closing window's pending events end before the next pass
        // starts.
        Pump();
    }
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

TEST_F(BookCommandsTest, LeftoversOfAKilledSaveGoAtTheStart) {
    Start();
    SetText(AddresseeNameField, "Ann Lee");
    Command(MenuSave);
    StopProgram(program);
    // 2147483600 is no process; process 1 always runs.
    const std::string dead[] = {Data(".Addresses.adb.2147483600.Ab12Cd"), Data(".Addresses.bak.2147483600.Ef34Gh")};
    const std::string running = Data(".Addresses.adb.1.Ij56Kl");
    for (const std::string& file : dead) test::WriteBytes(file, std::string(4096, 'x'));
    test::WriteBytes(running, "x");
    Start();
    for (const std::string& file : dead) EXPECT_FALSE(test::Exists(file)) << file;
    // The leftover of a process that still runs must stay at the start.
    EXPECT_TRUE(test::Exists(running));
}

}  // namespace
}  // namespace qm

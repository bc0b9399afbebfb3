/*
 * Tests the address book's record commands (Save F4, Print F6, Delete F8 and Clear) and the F3
 * search window, driving the running program with command events and Qt input. After each step
 * they check the book file's bytes, the form's six fields, the picked record and the dialogs
 * shown. Each test seeds the book by writing its bytes between a start and a restart. The search
 * window is modal, so the command that opens it returns only after it closes. Its clicks are
 * therefore queued beforehand on timers that poll for the window. Other tests cover the lock file
 * against a second program and the batch import, and call SearchRows directly.
 */
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>

#include "support/hooks.h"
#include "support/pdf_words.h"
#include "model/addressbook/record_store.h"
#include "desktop/books/search_window.h"
#include "model/settings/app_state.h"
#include "os/files.h"
#include "desktop/program/program.h"
#include "desktop/program_fixture.h"
#include "support/recording_pack.h"
#include "desktop/state/controls.h"

namespace qm {
namespace {

class RecordCommandsTest : public test::ProgramTest {
protected:
    std::string BookFile() const { return DataFolder() + "Addresses.adb"; }
    std::string BookBytes() const { return test::ReadBytes(BookFile()); }
    // Writing between a first start and a restart makes the program open a book holding exactly
    // these bytes.
    void StartWithBook(const std::string& bytes) {
        Start();
        test::WriteBytes(BookFile(), bytes);
        Restart();  // loads and sorts it
    }
    // Pump runs the events queued by the command, so the checks after it see their effects.
    void Command(int number) {
        DispatchEvent(program, {platform::EventKind::Command, MainWindow(), number});
        Pump();
    }
    void Type(int id, const char* text) {
        Focus(id);
        QTest::keyClicks(Widget(id), text);
        Pump();
    }
    // SetText sends no keystrokes, unlike Type. Cases that need the effect of typing a name call
    // Type before this. The id order matches Form.
    void FillForm(const std::vector<std::string>& six) {
        const int ids[] = {AddresseeNameField, AddresseeStreetField, AddresseeSuiteField,
                           AddresseeCityField, AddresseeStateField,  AddresseeZipField};
        for (int i = 0; i < 6; ++i) SetText(ids[i], six[static_cast<size_t>(i)]);
    }
    std::vector<std::string> Form() const {
        return {Text(AddresseeNameField), Text(AddresseeStreetField), Text(AddresseeSuiteField),
                Text(AddresseeCityField), Text(AddresseeStateField),  Text(AddresseeZipField)};
    }
    // Valid only while the search window is the most recently opened one. After it closes, this
    // still names it, which lets tests check that it no longer exists.
    int SearchWindow() { return platform::LastOpenedWindow(); }
    QTreeView* List() { return qobject_cast<QTreeView*>(platform::ControlWidget(SearchWindow(), SearchList)); }

    // Opens the search window with F3 and runs `inside` once it is shown;
    // `inside` must end the window (a pick or Cancel). True when `inside` ran.
    bool WithSearchWindow(const std::function<void()>& inside) {
        // A later window is recognised only by an id that differs from this one.
        const int before = platform::LastOpenedWindow();
        // The flags are shared between the timer callbacks and this frame, which checks them after
        // the modal command returns.
        auto ran = std::make_shared<bool>(false);
        auto done = RunWhenSearchWindowIsShown(before, [ran, inside] {
            *ran = true;
            inside();
        });
        // A window still open long after is a failure, not a hang.
        auto closed = std::make_shared<bool>(false);
        // After five seconds, clicking Cancel ends the modal loop, so Command returns and the test
        // can report the failure.
        QTimer::singleShot(5000, [this, before, closed] {
            if (*closed) return;
            const int w = platform::LastOpenedWindow();
            if (w != before && platform::WindowExists(w)) {
                ADD_FAILURE() << "the search window did not close";
                ClickInSearch(SearchCancelButton);
            }
        });
        // Runs a modal loop until the search window closes; the queued timers fire inside it.
        Command(KeyF3);
        *closed = true;  // the command returns once its window has closed
        // A window that never opened leaves the timers waiting: let them end.
        while (!*done) QTest::qWait(10);
        return *ran;
    }
    // Runs `inside` once the search window has all its controls. Gives up,
    // failing the test, when none has opened after about five seconds. The
    // flag returned is set once `inside` has run or the waiting has ended.
    std::shared_ptr<bool> RunWhenSearchWindowIsShown(int before, std::function<void()> inside) {
        auto done = std::make_shared<bool>(false);
        // 500 tries at 10 ms each give the five seconds of waiting.
        WaitForSearchWindow(before, std::move(inside), done, 500);
        return done;
    }
    void WaitForSearchWindow(int before, std::function<void()> inside, std::shared_ptr<bool> done, int tries) {
        QTimer::singleShot(10, [this, before, inside, done, tries] {
            const int w = platform::LastOpenedWindow();
            // The third hint line serves as the sign that the window has finished building its
            // controls, not merely been registered.
            if (w != before && platform::ControlWidget(w, SearchHintLine3)) {
                inside();
                *done = true;
            } else if (tries > 0) {
                // Re-arming a fresh single-shot timer instead of looping keeps the event loop
                // running, so the window can appear between tries.
                WaitForSearchWindow(before, inside, done, tries - 1);
            } else {
                ADD_FAILURE() << "the search window never opened";
                *done = true;
            }
        });
    }
    void ClickInSearch(int id) { QTest::mouseClick(platform::ControlWidget(SearchWindow(), id), Qt::LeftButton); }
    // Selects without a click and without picking. Used before the Select button, which acts on
    // the selection.
    void SelectRow(int row) {
        QModelIndex index = List()->model()->index(row, 0);
        List()->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        List()->setCurrentIndex(index);
    }
    // Picks a row of the search window the way the user does most: a double-click.
    void PickRow(int row) {
        EXPECT_TRUE(WithSearchWindow([this, row] {
            QModelIndex index = List()->model()->index(row, 0);
            const QPoint at = List()->visualRect(index).center();
            // A single click first makes the row current, as a real user's double-click does, then
            // the double-click picks it.
            QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, at);
        }));
    }
};

// Three listed records in name order. The seventh field counts 0, 1 and 2, and the cases below
// show it renumbered after an insert or delete.
const std::string kThree =
    "Alice Adams^1 A St^^Aville^AA^11111^0^1\r\nBob Brown^2 B St^Apt 2^Bville^BB^22222^1^1\r\n"
    "Carol Clark^3 C St^^Cville^CC^33333^2^1\r\n";

TEST_F(RecordCommandsTest, SaveOutcomes) {
    struct Case {
        const char* what;
        std::function<void()> steps;
        std::string book;  // afterwards
    };
    const Case cases[] = {
        {"an empty form typed in is added at its place by name",
         [&] {
             // Typing the name with keystrokes is what marks the form as a new entry; FillForm
             // then sets all six fields. Bea sorts between Alice and Bob, so she lands at position
             // 1, and Bob and Carol become 2 and 3.
             Type(AddresseeNameField, "Bea Best");
             FillForm({"Bea Best", "5 E St", "", "Eville", "EE", "55555"});
             Command(KeyF4);
         },
         "Alice Adams^1 A St^^Aville^AA^11111^0^1\r\nBea Best^5 E St^^Eville^EE^55555^1^1\r\n"
         "Bob Brown^2 B St^Apt 2^Bville^BB^22222^2^1\r\nCarol Clark^3 C St^^Cville^CC^33333^3^1\r\n"},
        {"a picked record with a changed city is replaced",
         [&] {
             // Row 1 is Bob. Save rewrites his line in place, keeping position 1.
             PickRow(1);
             SetText(AddresseeCityField, "Newtown");
             Command(KeyF4);
         },
         "Alice Adams^1 A St^^Aville^AA^11111^0^1\r\nBob Brown^2 B St^Apt 2^Newtown^BB^22222^1^1\r\n"
         "Carol Clark^3 C St^^Cville^CC^33333^2^1\r\n"},
        {"a pick emptied by hand and typed anew is added",
         [&] {
             PickRow(1);
             FillForm({"", "", "", "", "", ""});
             // Typing after the form was emptied sets the new-entry flag, so Save adds instead of
             // replacing Bob. Dan sorts after Carol and takes position 3.
             Type(AddresseeNameField, "Dan Dunn");
             FillForm({"Dan Dunn", "4 D St", "", "Dville", "DD", "44444"});
             Command(KeyF4);
         },
         kThree.substr(0, kThree.find("Carol")) + "Carol Clark^3 C St^^Cville^CC^33333^2^1\r\n"
                                                  "Dan Dunn^4 D St^^Dville^DD^44444^3^1\r\n"},
        {"a picked record with a changed name is renamed",
         [&] {
             // Row 0 is Alice. "Alice Adamss" still sorts first, so the renamed line stays at
             // position 0.
             PickRow(0);
             Focus(AddresseeNameField);
             QTest::keyClick(Widget(AddresseeNameField), Qt::Key_End);  // Tab selected the text
             QTest::keyClicks(Widget(AddresseeNameField), "s");
             Pump();
             Command(KeyF4);
         },
         "Alice Adamss^1 A St^^Aville^AA^11111^0^1\r\nBob Brown^2 B St^Apt 2^Bville^BB^22222^1^1\r\n"
         "Carol Clark^3 C St^^Cville^CC^33333^2^1\r\n"},
        {"Cancel after a pick makes the next Save add",
         [&] {
             PickRow(2);
             // Cancel leaves Carol's fields in the form but drops the pick. Save then files a
             // second, identical Carol at position 3.
             EXPECT_TRUE(WithSearchWindow([&] { ClickInSearch(SearchCancelButton); }));
             Command(KeyF4);
         },
         kThree.substr(0, kThree.find("Carol")) + "Carol Clark^3 C St^^Cville^CC^33333^2^1\r\n"
                                                  "Carol Clark^3 C St^^Cville^CC^33333^3^1\r\n"},
    };
    for (const Case& c : cases) {
        // Each case restarts on the same three records, so cases do not see each other's writes.
        StartWithBook(kThree);
        c.steps();
        EXPECT_EQ(BookBytes(), c.book) << c.what;
        // After every successful Save the form is emptied, focus returns to the name field and no
        // record stays picked.
        EXPECT_EQ(Form(), std::vector<std::string>(6)) << c.what;
        EXPECT_EQ(platform::FocusedControl(MainWindow()), AddresseeNameField) << c.what;
        EXPECT_EQ(Store().CurrentRecord, -1) << c.what;
    }
}

// Records abroad keep their ninth field through every command that rewrites
// the picked record; the others are rewritten byte for byte.
TEST_F(RecordCommandsTest, APickedRecordAbroadKeepsItsCountry) {
    // Nine fields per line, the ninth following the list flag; the Delete case shows Yuki
    // renumbered from 2 to 1.
    const std::string abroad =
        "Dupont^12 rue de la Paix^^Paris^^75002^0^1^FR\r\nKai Becker^Invalidenstr. 117^^Berlin^^10115^1^1^DE\r\n"
        "Yuki Sato^1-1 Marunouchi^^Chiyoda-ku^Tokyo^100-0005^2^1^JP\r\n";
    struct Case {
        const char* what;
        int command;
        std::string book;  // afterwards
    };
    const Case cases[] = {
        {"Save", KeyF4, abroad},
        {"Print", KeyF6, abroad},
        {"Delete", KeyF8,
         "Dupont^12 rue de la Paix^^Paris^^75002^0^1^FR\r\nYuki Sato^1-1 "
         "Marunouchi^^Chiyoda-ku^Tokyo^100-0005^1^1^JP\r\n"},
    };
    for (const Case& c : cases) {
        StartWithBook(abroad);
        // The pack records what printing produces, so the Print case runs here without checking
        // its output.
        test::RecordingPack pack;
        PickRow(1);
        // Stops the case if the double-click did not pick Kai, since the byte check would then be
        // meaningless.
        ASSERT_EQ(Text(AddresseeNameField), "Kai Becker") << c.what;
        Command(c.command);
        EXPECT_EQ(BookBytes(), c.book) << c.what;
    }
}

TEST_F(RecordCommandsTest, ANameOfSpacesIsRefusedBySaveButFiledByPrinting) {
    StartWithBook(kThree);
    test::RecordingPack pack;
    FillForm({"   ", "1 Way", "", "", "", ""});
    dialogs.ExpectMessage();
    Command(KeyF4);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].title, "Invalid Name");
    EXPECT_EQ(dialogs.messages()[0].text, "You must at least enter a Name to associate this information with");
    EXPECT_EQ(BookBytes(), kThree);
    // The refused Save leaves the form as typed.
    EXPECT_EQ(Text(AddresseeStreetField), "1 Way");

    Command(KeyF6);
    // The print title is the name as typed, spaces and all, after the fixed prefix; the next test
    // shows it upper-cased.
    EXPECT_EQ(pack.titles, std::vector<std::string>{"Quillmark -    "});
    // Written in front, the blank name never moves in the sort.
    EXPECT_EQ(BookBytes(),
              "   ^1 Way^^^^^0^1\r\nAlice Adams^1 A St^^Aville^AA^11111^1^1\r\n"
              "Bob Brown^2 B St^Apt 2^Bville^BB^22222^2^1\r\nCarol Clark^3 C St^^Cville^CC^33333^3^1\r\n");
}

// With a pick and the new-entry flag both set, Print rewrites the picked Alice with the form and
// also adds a copy. Both Ann Other lines appear, at positions 0 and 1.
TEST_F(RecordCommandsTest, PrintingAPickWithANewEntryFlagLeavesTwoEqualRecords) {
    StartWithBook(kThree);
    test::RecordingPack pack;
    PickRow(0);
    // Empty the other five by hand, type a name (which sets the flag), then the address.
    FillForm({"", "", "", "", "", ""});
    Type(AddresseeNameField, "Ann Other");
    // The flag must be set, or the case would test a plain replace.
    ASSERT_TRUE(Store().NewEntryFlag);
    FillForm({"Ann Other", "7 G St", "", "Gville", "GG", "77777"});
    Command(KeyF6);
    EXPECT_EQ(pack.titles, std::vector<std::string>{"Quillmark - ANN OTHER"});
    EXPECT_EQ(BookBytes(),
              "Ann Other^7 G St^^Gville^GG^77777^0^1\r\nAnn Other^7 G St^^Gville^GG^77777^1^1\r\n"
              "Bob Brown^2 B St^Apt 2^Bville^BB^22222^2^1\r\nCarol Clark^3 C St^^Cville^CC^33333^3^1\r\n");
}

TEST_F(RecordCommandsTest, PrintingWithAnEmptyNameStoresNothingAndKeepsTheFields) {
    StartWithBook(kThree);
    test::RecordingPack pack;
    FillForm({"", "1 Way", "", "Town", "ST", "12345"});
    Command(KeyF6);
    // The page is still printed once, but with an empty name nothing is filed and the fields are
    // kept.
    EXPECT_EQ(pack.titles.size(), 1u);
    EXPECT_EQ(BookBytes(), kThree);
    EXPECT_EQ(Form(), (std::vector<std::string>{"", "1 Way", "", "Town", "ST", "12345"}));
}

TEST_F(RecordCommandsTest, ClearNeverTouchesTheBook) {
    StartWithBook(kThree);
    PickRow(1);
    // Clear is a button, not a command number, so it is clicked directly.
    QTest::mouseClick(Widget(ClearButton), Qt::LeftButton);
    Pump();
    EXPECT_EQ(Form(), std::vector<std::string>(6));
    EXPECT_EQ(Store().CurrentRecord, -1);
    EXPECT_EQ(BookBytes(), kThree);
    // No backup appears because nothing was rewritten.
    EXPECT_FALSE(test::Exists(DataFolder() + "Addresses.bak"));
}

TEST_F(RecordCommandsTest, DeleteRemovesThePickedRecordOnly) {
    StartWithBook(kThree);
    Command(KeyF8);  // nothing picked
    // With nothing picked, Delete only shows this hint.
    EXPECT_EQ(Text(HintLine), "Pick the record to delete with the search window (F3) first");
    EXPECT_EQ(BookBytes(), kThree);

    PickRow(1);
    Command(KeyF8);
    // Bob's line is gone and Carol is renumbered from 2 to 1.
    EXPECT_EQ(BookBytes(), "Alice Adams^1 A St^^Aville^AA^11111^0^1\r\nCarol Clark^3 C St^^Cville^CC^33333^1^1\r\n");
    // The backup holds the book as it was before the delete.
    EXPECT_EQ(test::ReadBytes(DataFolder() + "Addresses.bak"), kThree);
    EXPECT_EQ(Form(), std::vector<std::string>(6));
    EXPECT_EQ(Store().CurrentRecord, -1);
}

TEST_F(RecordCommandsTest, AFailedRewriteKeepsTheForm) {
    StartWithBook(kThree);
    test::RecordingPack pack;
    PickRow(1);
    SetText(AddresseeCityField, "Newtown");
    const std::vector<std::string> typed = Form();
    // Each command runs against the same form and pick, because a failure must leave both as they
    // were.
    for (int command : {KeyF4, KeyF6, KeyF8}) {
        dialogs.ExpectMessage();
        // The backup copy works (printing saves the book settings first), the book does not.
        const test::HookGuard failing = test::FailingReplacements(1, ENOSPC, command == KeyF6 ? 2 : 1);
        Command(command);
        // The form, the pick (Bob, record 1) and the file all survive the failure.
        EXPECT_EQ(Form(), typed) << command;
        EXPECT_EQ(Store().CurrentRecord, 1) << command;
        EXPECT_EQ(BookBytes(), kThree) << command;
    }
    // The last message ends with the system text for ENOSPC.
    EXPECT_EQ(dialogs.messages().back().text,
              "Could not save the address book " + BookFile() + ": No space left on device");
    // The guard went out of scope with its loop pass, so the book can be replaced again.
    Command(KeyF4);  // and the save can be tried again
    EXPECT_NE(BookBytes().find("Bob Brown^2 B St^Apt 2^Newtown^BB^22222^1^1\r\n"), std::string::npos);
}

TEST_F(RecordCommandsTest, ASecondProgramOnTheBookReadsItButNeverWritesIt) {
    StartWithBook(kThree);
    Program second;
    dialogs.ExpectMessage();
    // The first program holds the book's lock, so the second starts read-only and says so once.
    ASSERT_TRUE(StartProgram(second, FoldersFromEnvironment()));
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].title, "Address Book in Use");
    EXPECT_EQ(dialogs.messages()[0].text,
              "The address book " + BookFile() +
                  " is open in another Quillmark program.\rYou can look up and print its addresses here, but "
                  "changes to it are not saved.");
    // Read-only still loads all three records.
    EXPECT_EQ(second.store.entries.size(), 3u);

    // Saving in the second program is refused and keeps what was typed.
    const int other = second.ui.window;
    // Sets the text directly on the second program's window, which the fixture helpers do not
    // address.
    platform::SetControlText(other, AddresseeNameField, "Dora Second");
    dialogs.ExpectMessage();
    DispatchEvent(second, {platform::EventKind::Command, other, KeyF4});
    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_EQ(dialogs.messages()[1].title, "Error");
    EXPECT_EQ(dialogs.messages()[1].text,
              "Could not save the address book " + BookFile() + ": it is open in another Quillmark program");
    EXPECT_EQ(platform::ControlText(other, AddresseeNameField), "Dora Second");
    EXPECT_EQ(BookBytes(), kThree);

    // The first program's saves all land.
    FillForm({"Dan First", "4 D St", "", "Dville", "DD", "44444"});
    Command(KeyF4);
    EXPECT_NE(BookBytes().find("Dan First^"), std::string::npos);
    // The second program is stopped before the fixture tears the first one down.
    StopProgram(second);
}

// Another writer that got round the lock (its file deleted under the running
// program) adds records; the program's next save keeps them.
TEST_F(RecordCommandsTest, TwoProgramsOnABookWhoseLockWasDeletedLoseNoRecord) {
    StartWithBook(kThree);
    // The lock is a hidden file named after the book, beside it; removing it lets the second
    // program start as a writer.
    ASSERT_EQ(::unlink((DataFolder() + ".Addresses.adb.lock").c_str()), 0);
    Program second;
    ASSERT_TRUE(StartProgram(second, FoldersFromEnvironment()));
    EXPECT_TRUE(dialogs.messages().empty()) << "the second program found no lock";
    platform::SetControlText(second.ui.window, AddresseeNameField, "Dora Second");
    // The second program files Dora while the first still holds its own copy of three records.
    DispatchEvent(second, {platform::EventKind::Command, second.ui.window, KeyF4});

    FillForm({"Dan First", "4 D St", "", "Dville", "DD", "44444"});
    Command(KeyF4);
    PickRow(0);  // Alice Adams, in the book as it is now
    // The first program saves and deletes afterwards. The checks show Dora kept: its rewrites
    // start from the file on disk, not only from its store.
    Command(KeyF8);
    const std::string book = BookBytes();
    EXPECT_NE(book.find("Dora Second^"), std::string::npos) << book;
    EXPECT_NE(book.find("Dan First^"), std::string::npos) << book;
    EXPECT_EQ(book.find("Alice Adams^"), std::string::npos) << book;
    EXPECT_NE(book.find("Carol Clark^"), std::string::npos) << book;
    StopProgram(second);
}

// quillmark-batch import, run as its own process beside the running program.
TEST_F(RecordCommandsTest, AnImportBesideTheProgramIsRefusedThroughLinksAndKeptWithoutTheLock) {
    test::TempFolder elsewhere;
    // The book lives in another folder and is reached through a link that carries the book's name.
    const std::string real = elsewhere.File("real.adb");
    test::WriteBytes(real, kThree);
    Start();
    std::remove(BookFile().c_str());
    ASSERT_EQ(::symlink(real.c_str(), BookFile().c_str()), 0);
    Restart();  // on the book through the link
    const std::string contacts = elsewhere.File("eve.vcf");
    test::WriteBytes(contacts,
                     "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Eve Import\r\nADR:;;5 E St;New York;NY;10001;\r\n"
                     "END:VCARD\r\n");
    // Paths are single-quoted for the shell, and stderr is joined to stdout so the refusal text
    // can be found.
    const std::string import = "'" + std::string(QUILLMARK_BINARY_DIR) + "/bin/quillmark-batch' import --book '" +
                               real + "' '" + contacts + "' 2>&1";
    int code = -1;
    std::string out = test::RunCommand(import, &code);
    // The import names the link's target, yet finds it locked, so the program locked beside the
    // real file.
    EXPECT_EQ(code, 1) << out;
    EXPECT_NE(out.find("is open in another Quillmark program"), std::string::npos) << out;
    EXPECT_EQ(test::ReadBytes(real), kThree);

    // The lock is named after the target, as ".real.adb.lock" in its folder.
    ASSERT_EQ(::unlink(elsewhere.File(".real.adb.lock").c_str()), 0);
    out = test::RunCommand(import, &code);
    ASSERT_EQ(code, 0) << out;
    FillForm({"Dan First", "4 D St", "", "Dville", "DD", "44444"});
    // The program's next save must keep the record the import added behind it.
    Command(KeyF4);
    const std::string book = test::ReadBytes(real);
    EXPECT_NE(book.find("Eve Import^5 E St^^New York^NY^10001^"), std::string::npos) << book;
    EXPECT_NE(book.find("Dan First^"), std::string::npos) << book;
}

TEST(SearchRows, FilterByNamePrefixAndListFlag) {
    RecordStore store;
    // The seventh field is the record's position and the eighth its list flag. Only an exact "1"
    // lists a row, so Smithers ("0") and Smee ("1 ") are left out.
    const std::vector<std::vector<std::string_view>> book = {
        {"Mr Smith", "", "", "", "", "", "0", "1"}, {"Smith", "", "", "", "", "", "1", "1"},
        {"Smyth", "", "", "", "", "", "2", "1"},    {"S", "", "", "", "", "", "3", "1"},
        {"Smithers", "", "", "", "", "", "4", "0"}, {"smith", "", "", "", "", "", "5", "1"},
        {"Smee", "", "", "", "", "", "6", "1 "},    {"", "", "", "", "", "", "7", "1"},
    };
    for (const auto& fields : book) store.entries.push_back(AddresseeRecord::FromFields(fields));
    // Matching is a case-sensitive prefix of the name, so "Mr Smith" and "smith" are left out;
    // Smithers has flag "0".
    EXPECT_EQ(SearchRows(store, "Sm"), (std::vector<int64_t>{1, 2}));
    // An empty prefix lists every row flagged "1" except row 7, whose name is empty.
    EXPECT_EQ(SearchRows(store, ""), (std::vector<int64_t>{0, 1, 2, 3, 5}));
    EXPECT_EQ(SearchRows(store, "Smith"), (std::vector<int64_t>{1}));
    // A prefix longer than every name matches nothing.
    EXPECT_EQ(SearchRows(store, "Smithy"), (std::vector<int64_t>{}));
    EXPECT_EQ(SearchRows(store, " Sm"), (std::vector<int64_t>{}));  // taken unaltered, not trimmed
}

class SearchWindowTest : public RecordCommandsTest {};

TEST_F(SearchWindowTest, TheWindowItsListAndAPickOfEverySixFields) {
    // Zed has list flag "0": kept in the book but not listed.
    StartWithBook(kThree + "Zed Zane^9 Z St^^Z^ZZ^99999^3^0\r\n");
    // An empty name field puts no filter on the list.
    SetText(AddresseeNameField, "");
    int rows = 0;
    std::vector<std::string> headers;
    std::vector<int> widths;
    std::string title, line1, line2, line3;
    platform::Point size, position;
    bool closeButton = true;
    // Values are only collected inside, because a failed check there would run within the modal
    // loop.
    auto shown = RunWhenSearchWindowIsShown(platform::LastOpenedWindow(), [&] {
        const int w = SearchWindow();
        title = platform::WindowTitle(w);
        size = {platform::ClientArea(w).w, platform::ClientArea(w).h};
        position = platform::WindowPosition(w);
        closeButton = platform::TopWidget(w)->windowFlags().testFlag(Qt::WindowCloseButtonHint);
        rows = platform::ListRowCount(w, SearchList);
        for (int c = 0; c < 5; ++c) {
            headers.push_back(List()->model()->headerData(c, Qt::Horizontal).toString().toStdString());
            widths.push_back(List()->columnWidth(c));
        }
        line1 = platform::ControlText(w, SearchHintLine1);
        line2 = platform::ControlText(w, SearchHintLine2);
        line3 = platform::ControlText(w, SearchHintLine3);
        ClickInSearch(SearchSelectButton);  // no row selected: ignored
        // The row is selected a moment later, after the ignored click, so Select then picks Bob.
        QTimer::singleShot(20, [&] {
            SelectRow(1);
            ClickInSearch(SearchSelectButton);
        });
    });
    Command(KeyF3);
    while (!*shown) QTest::qWait(10);
    EXPECT_EQ(title, "Get Addressee");
    // The client area is 640 by 340.
    EXPECT_EQ(size, (platform::Point{640, 340}));
    // Centred over the main window, which stands at (250, 200) after a first start.
    EXPECT_EQ(position, (platform::Point{260, 185}));
    EXPECT_FALSE(closeButton);
    EXPECT_EQ(rows, 3);  // Zed's list flag is not "1"
    EXPECT_EQ(headers, (std::vector<std::string>{"Name", "Address", "City", "State", "Zip"}));
    EXPECT_EQ(widths, (std::vector<int>{185, 190, 120, 40, 78}));
    EXPECT_EQ(line1, "You can Left Double Click any name to auto select -or- you can");
    EXPECT_EQ(line2, "highlight a name and click SELECT to return that name and address for printing");
    EXPECT_EQ(line3, "To exit without selecting a name and address click CANCEL");
    EXPECT_EQ(Form(), (std::vector<std::string>{"Bob Brown", "2 B St", "Apt 2", "Bville", "BB", "22222"}));
    EXPECT_EQ(Store().CurrentRecord, 1);
    EXPECT_FALSE(Store().NewEntryFlag);
    // A pick closes the window.
    EXPECT_FALSE(platform::WindowExists(SearchWindow()));
    // Zed survives the rewrites.
    Command(KeyF4);
    EXPECT_NE(BookBytes().find("Zed Zane^9 Z St^^Z^ZZ^99999^3^0\r\n"), std::string::npos);
}

TEST_F(SearchWindowTest, ANegativeCornerIsRaisedToZero) {
    Start();
    CloseMainWindow(program);
    // Puts the main window's corner at (5, 5), so the offset takes y below zero.
    ASSERT_TRUE(BuildMainWindow(program, 5, 5, "t"));
    platform::Point position;
    EXPECT_TRUE(WithSearchWindow([&] {
        position = platform::WindowPosition(SearchWindow());
        ClickInSearch(SearchCancelButton);
    }));
    // x is 5 plus 10.
    EXPECT_EQ(position, (platform::Point{15, 0}));  // y would be 5 - 15
}

TEST_F(SearchWindowTest, TheNameFieldFiltersTheList) {
    StartWithBook("Mr Smith^^^^^^0^1\r\nSmith^^^^^^1^1\r\nsmith^^^^^^2^1\r\nSmyth^^^^^^3^1\r\n");
    SetText(AddresseeNameField, "Sm");
    std::vector<std::string> names;
    EXPECT_TRUE(WithSearchWindow([&] {
        for (int r = 0; r < platform::ListRowCount(SearchWindow(), SearchList); ++r) {
            names.push_back(List()->model()->index(r, 0).data().toString().toStdString());
        }
        ClickInSearch(SearchCancelButton);
    }));
    // With "Sm", only names starting with it in that exact case are listed.
    EXPECT_EQ(names, (std::vector<std::string>{"Smith", "Smyth"}));
    // Cancel leaves the filter text in the name field.
    EXPECT_EQ(Text(AddresseeNameField), "Sm");
}

TEST_F(SearchWindowTest, AMissingBookIsCreatedEmptyAndListsNothing) {
    Start();
    ASSERT_FALSE(test::Exists(BookFile()));
    int rows = -1;
    EXPECT_TRUE(WithSearchWindow([&] {
        rows = platform::ListRowCount(SearchWindow(), SearchList);
        ClickInSearch(SearchCancelButton);
    }));
    EXPECT_EQ(rows, 0);
    EXPECT_TRUE(test::Exists(BookFile()));
    // Opening the search on a missing book writes an empty one.
    EXPECT_EQ(BookBytes(), "");
}

TEST_F(SearchWindowTest, TheMainWindowIsInertWhileItIsOpen) {
    StartWithBook(kThree);
    test::RecordingPack pack;
    SetText(AddresseeNameField, "Alice");
    EXPECT_TRUE(WithSearchWindow([&] {
        // Keys and clicks go to the main window's own handle, so they reach it only if the modal
        // state lets them through.
        QWindow* main = platform::TopWidget(MainWindow())->windowHandle();
        QTest::keyClick(main, Qt::Key_F6);
        QTest::mouseClick(main, Qt::LeftButton, {},
                          Widget(PrintButton)->mapTo(Widget(PrintButton)->window(), QPoint(5, 5)));
        QTest::keyClick(main, Qt::Key_Escape);
        ClickInSearch(SearchCancelButton);
    }));
    Pump();
    // Neither F6 nor the Print button printed, and Escape did not request quitting.
    EXPECT_TRUE(pack.titles.empty());
    EXPECT_FALSE(App().QuitRequested);
    EXPECT_EQ(Text(AddresseeNameField), "Alice");
}

TEST_F(SearchWindowTest, ARecordNumberOutsideTheStoreIsNeverRead) {
    StartWithBook(kThree);
    // The program's store still has three records. The list is built from the file, whose only row
    // claims position 7.
    test::WriteBytes(BookFile(), "Hand Edited^^^^^^7^1\r\n");  // edited behind the program's back
    EXPECT_TRUE(WithSearchWindow([&] {
        SelectRow(0);
        ClickInSearch(SearchSelectButton);
    }));
    // Picking the row whose position is not in the store fills nothing and picks nothing.
    EXPECT_EQ(Form(), std::vector<std::string>(6));
    EXPECT_EQ(Store().CurrentRecord, -1);
    Command(KeyF8);  // nothing is picked: nothing is deleted
    // Delete with no pick leaves the edited file as it is.
    EXPECT_EQ(BookBytes(), "Hand Edited^^^^^^7^1\r\n");
}

}  // namespace
}  // namespace qm

/*
 * Tests for loading, reloading, saving, sorting and removing address book records. Each test
 * writes raw bytes as the book through the BookTest fixture, runs the book functions on the
 * fixture's one store and lock, then compares the store's lines and the bytes left on disk. A load
 * sorts by name, renumbers the seventh field from zero by position, rewrites the file with CRLF
 * endings and clears the pick to -1, while a reload keeps the file's order and fields. The store
 * and lock persist through each test, so a write sees whatever the preceding load or write left in
 * the store.
 */
#include "support/hooks.h"
#include "model/addressbook/address_book.h"

#include <sys/stat.h>

#include <cerrno>

#include "model/addressbook/book_format.h"
#include "model/addressbook/book_fixture.h"

namespace qm {
namespace {

using Lines = std::vector<std::string>;

class AddressBookTest : public test::BookTest {};

// The numbers in the file (7, 3, 0) are discarded: after sorting, Alice gets 0, bob 1 and carol 2,
// taken from their positions.
TEST_F(AddressBookTest, LoadSortsByNameAndNumbersFromZero) {
    WriteBook("bob^1 B St^^Bville^BB^11111^7^1\r\nAlice^2 A St^^Aville^AA^22222^3^1\r\ncarol^^^^^^0^1\r\n");
    // A pick is set beforehand so the test can see the load clear it to -1.
    Store().CurrentRecord = 2;
    EXPECT_TRUE(LoadAddressBook(Location(), &Lock(), Store()));
    EXPECT_EQ(StoreLines(),
              (Lines{"Alice^2 A St^^Aville^AA^22222^0^1", "bob^1 B St^^Bville^BB^11111^1^1", "carol^^^^^^2^1"}));
    EXPECT_EQ(BookBytes(),
              "Alice^2 A St^^Aville^AA^22222^0^1\r\nbob^1 B St^^Bville^BB^11111^1^1\r\ncarol^^^^^^2^1\r\n");
    EXPECT_EQ(Store().CurrentRecord, -1);
    EXPECT_FALSE(test::Exists(folder.File("Addresses.bak")));  // the load's own rewrite makes no backup
}

// One odd input: the file's bytes, the store lines the load gives, and the bytes it leaves on
// disk.
struct ReadCase {
    const char* what;
    std::string file;
    Lines store;        // after LoadAddressBook
    std::string after;  // the file afterwards
};

TEST_F(AddressBookTest, LoadReadsOddFilesAndRewritesThemClean) {
    // A million-byte name shows that a long line is read and written whole, not cut.
    const std::string bigName(1'000'000, 'x');
    // Each record is padded to eight fields, and a missing eighth field stays empty rather than
    // becoming 1. Fields past the eighth are dropped unless a ninth field holds a code, as the
    // twelve-fields and countries cases show.
    const ReadCase cases[] = {
        {"LF only", "b^^^^^^0^1\na^^^^^^1^1\n", {"a^^^^^^0^1", "b^^^^^^1^1"}, "a^^^^^^0^1\r\nb^^^^^^1^1\r\n"},
        {"CR only", "b^^^^^^0^1\ra^^^^^^1^1\r", {"a^^^^^^0^1", "b^^^^^^1^1"}, "a^^^^^^0^1\r\nb^^^^^^1^1\r\n"},
        {"mixed, no final ending",
         "c\r\nb\ra\n\r\nd",
         {"a^^^^^^0^", "b^^^^^^1^", "c^^^^^^2^", "d^^^^^^3^"},
         "a^^^^^^0^\r\nb^^^^^^1^\r\nc^^^^^^2^\r\nd^^^^^^3^\r\n"},
        {"NUL ends a line",
         std::string("b^x\0a^y\r\n", 9),
         {"a^y^^^^^0^", "b^x^^^^^1^"},
         "a^y^^^^^0^\r\nb^x^^^^^1^\r\n"},
        {"blank lines only", "\r\n\n\r\r\n", {}, ""},
        {"two fields", "Jane^1 Elm St\r\n", {"Jane^1 Elm St^^^^^0^"}, "Jane^1 Elm St^^^^^0^\r\n"},
        {"twelve fields", "A^B^C^D^E^F^G^H^I^J^K^L\r\n", {"A^B^C^D^E^F^0^H"}, "A^B^C^D^E^F^0^H\r\n"},
        {"three spaces", "   ^1 Way^^^^^0^1\r\n", {"   ^1 Way^^^^^0^1"}, "   ^1 Way^^^^^0^1\r\n"},
        {"accented names",
         "\xE9mile\r\nEve\r\n\xC9lise\r\n",
         {"Eve^^^^^^0^", "\u00c9lise^^^^^^1^", "\u00e9mile^^^^^^2^"},
         "Eve^^^^^^0^\r\n\xC9lise^^^^^^1^\r\n\xE9mile^^^^^^2^\r\n"},
        // Its Western bytes would begin as the UTF-8 mark does: written as
        // UTF-8, it reads back the same.
        {"a first name that would read as the mark",
         "\n\xEF\xBB\xBF",
         {"\u00ef\u00bb\u00bf^^^^^^0^"},
         "\xEF\xBB\xBF\u00ef\u00bb\u00bf^^^^^^0^\r\n"},
        {"a 1 MB line", bigName + "^^^^^^0^1", {bigName + "^^^^^^0^1"}, bigName + "^^^^^^0^1\r\n"},
        // A ninth field is a country: a code is kept in capitals, the United
        // States and anything that is no code are written as eight fields.
        {"countries",
         "Ann^1 Rue^^Paris^^75001^0^1^fr\r\nBo^2 St^^Austin^TX^78701^1^1^US\r\nCy^^^^^^2^1^\r\n"
         "Di^^^^^^3^1^Canada\r\nEd^^^^^^4^1^DE^x\r\n",
         {"Ann^1 Rue^^Paris^^75001^0^1^FR", "Bo^2 St^^Austin^TX^78701^1^1", "Cy^^^^^^2^1", "Di^^^^^^3^1",
          "Ed^^^^^^4^1^DE"},
         "Ann^1 Rue^^Paris^^75001^0^1^FR\r\nBo^2 St^^Austin^TX^78701^1^1\r\nCy^^^^^^2^1\r\nDi^^^^^^3^1\r\n"
         "Ed^^^^^^4^1^DE\r\n"},
    };
    // Every case writes the same path and loads into the same store, so each load must replace the
    // store's entries rather than add to them.
    for (const ReadCase& c : cases) {
        WriteBook(c.file);
        EXPECT_TRUE(LoadAddressBook(Location(), &Lock(), Store()));
        EXPECT_EQ(StoreLines(), c.store) << c.what;
        EXPECT_EQ(BookBytes(), c.after) << c.what;
    }
}

// Both the three-space name and the empty name split the sort into separate runs: {d, c} becomes
// c, d, and b and a each stand alone. The empty-name record is dropped and the blank one kept,
// which gives c 0, d 1, blank 2, b 3, a 4.
TEST_F(AddressBookTest, BlankNamesSplitTheSortAndNeverMove) {
    WriteBook("d\r\nc\r\n   \r\nb\r\n^empty name\r\na\r\n");
    EXPECT_TRUE(LoadAddressBook(Location(), &Lock(), Store()));
    EXPECT_EQ(BookBytes(), "c^^^^^^0^\r\nd^^^^^^1^\r\n   ^^^^^^2^\r\nb^^^^^^3^\r\na^^^^^^4^\r\n");
}

// A missing book is not an error: the load empties the stale store but creates no file, and the
// reload leaves an empty file behind.
TEST_F(AddressBookTest, MissingBookLoadsEmptyAndOnlyReloadCreatesIt) {
    Store().entries.push_back(AddresseeRecord::FromFields({"stale"}));
    EXPECT_TRUE(LoadAddressBook(Location(), &Lock(), Store()));
    EXPECT_TRUE(Store().entries.empty());
    EXPECT_FALSE(test::Exists(BookPath()));
    ReloadAddressBook(Location(), Store());
    EXPECT_TRUE(Store().entries.empty());
    EXPECT_TRUE(test::Exists(BookPath()));
    EXPECT_EQ(BookBytes(), "");
}

// The reload keeps the order and numbers as written, "5" and "x" included. It also leaves
// CurrentRecord and NewEntryFlag untouched, unlike the load.
TEST_F(AddressBookTest, ReloadKeepsTheFileOrderAndFields) {
    WriteBook("b^^^^^^5^0\r\na^^^^^^x^1\r\n");
    Store().CurrentRecord = 1;
    Store().NewEntryFlag = true;
    ReloadAddressBook(Location(), Store());
    EXPECT_EQ(StoreLines(), (Lines{"b^^^^^^5^0", "a^^^^^^x^1"}));
    EXPECT_EQ(Store().CurrentRecord, 1);
    EXPECT_TRUE(Store().NewEntryFlag);
}

TEST_F(AddressBookTest, UnreadableBookGivesAnEmptyStoreAndIsLeftAlone) {
    // A folder and a pipe where the book should be: neither can be read, and
    // neither may hang the loaders or be replaced.
    ASSERT_EQ(::mkdir(BookPath().c_str(), 0755), 0);
    // The reason is the system's error text for the failed read of a folder.
    EXPECT_EQ(LoadAddressBook(Location(), &Lock(), Store()).reason, "Is a directory");
    ReloadAddressBook(Location(), Store());
    EXPECT_TRUE(Store().entries.empty());
    struct stat info {};
    ASSERT_EQ(::stat(BookPath().c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));

    // The FIFO needs its own book name because the folder still sits at the first path. If the
    // load tried to read it and blocked, this test would hang.
    UseBook("Pipe");
    ASSERT_EQ(::mkfifo(BookPath().c_str(), 0644), 0);
    EXPECT_FALSE(LoadAddressBook(Location(), &Lock(), Store()));
    ReloadAddressBook(Location(), Store());
    EXPECT_TRUE(Store().entries.empty());
    ASSERT_EQ(::stat(BookPath().c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// The new record goes in by name, ahead of carol, which is renumbered to 1. The backup holds the
// bytes from just before this save.
TEST_F(AddressBookTest, SaveAddsRecordsAndKeepsOneGenerationOfBackup) {
    WriteBook("carol^^^^^^0^1\r\n");
    EXPECT_TRUE(LoadAddressBook(Location(), &Lock(), Store()));
    ASSERT_TRUE(WriteAddressBook(Location(), Lock(), Store(), {"Bob", "1 Elm St", "", "Springfield", "IL", "62701"}));
    const std::string afterFirst = "Bob^1 Elm St^^Springfield^IL^62701^0^1\r\ncarol^^^^^^1^1\r\n";
    EXPECT_EQ(BookBytes(), afterFirst);
    EXPECT_EQ(test::ReadBytes(folder.File("Addresses.bak")), "carol^^^^^^0^1\r\n");

    // After the second save the backup holds the first save's result, not the original, so only
    // one earlier state is kept.
    ASSERT_TRUE(WriteAddressBook(Location(), Lock(), Store(), {"alice", "", "", "", "", ""}));
    EXPECT_EQ(BookBytes(), "alice^^^^^^0^1\r\nBob^1 Elm St^^Springfield^IL^62701^1^1\r\ncarol^^^^^^2^1\r\n");
    EXPECT_EQ(test::ReadBytes(folder.File("Addresses.bak")), afterFirst);
    EXPECT_EQ(Store().CurrentRecord, -1);
}

// A record's country goes with it through every rewrite: a save, a sort, the
// backup; a saved form's country is written as the ninth field.
TEST_F(AddressBookTest, TheCountryStaysWithItsRecordThroughSavesSortsAndTheBackup) {
    // zed comes first in the file; the load moves it after Amy and keeps its CA field.
    const std::string book = "zed^9 Z St^^Toronto^ON^M5V 3L9^0^1^CA\r\nAmy^1 A St^^Austin^TX^78701^1^1\r\n";
    WriteBook(book);
    EXPECT_TRUE(LoadAddressBook(Location(), &Lock(), Store()));
    const std::string sorted = "Amy^1 A St^^Austin^TX^78701^0^1\r\nzed^9 Z St^^Toronto^ON^M5V 3L9^1^1^CA\r\n";
    EXPECT_EQ(BookBytes(), sorted);
    // An AddresseeForm's seventh member is the country. Here it is written as the record's ninth
    // field, DE.
    AddresseeForm berlin{"Kai", "Invalidenstr. 117", "", "Berlin", "", "10115", "DE"};
    ASSERT_TRUE(WriteAddressBook(Location(), Lock(), Store(), berlin));
    EXPECT_EQ(BookBytes(),
              "Amy^1 A St^^Austin^TX^78701^0^1\r\nKai^Invalidenstr. 117^^Berlin^^10115^1^1^DE\r\n"
              "zed^9 Z St^^Toronto^ON^M5V 3L9^2^1^CA\r\n");
    EXPECT_EQ(test::ReadBytes(folder.File("Addresses.bak")), sorted);
    EXPECT_EQ(FormOf(Store().entries[1]).Country, "DE");
    // Sorting a book that is already in order leaves Kai's line, DE included, unchanged.
    ASSERT_TRUE(SortAddressBook(Location(), &Lock(), Store()));
    EXPECT_NE(BookBytes().find("Kai^Invalidenstr. 117^^Berlin^^10115^1^1^DE\r\n"), std::string::npos);

    // A book of United States records only is the same bytes after the same.
    const std::string us = "Amy^1 A St^^Austin^TX^78701^0^1\r\nBo^2 B St^Apt 2^Denver^CO^80202^1^1\r\n";
    // Records without a country keep eight fields, so the sort leaves their bytes identical.
    WriteBook(us);
    EXPECT_TRUE(LoadAddressBook(Location(), &Lock(), Store()));
    ASSERT_TRUE(SortAddressBook(Location(), &Lock(), Store()));
    EXPECT_EQ(BookBytes(), us);
}

// A book in the Western code page stays byte for byte until a record needs
// a letter it has not; the book then becomes UTF-8 with its mark, every
// record whole, and its backup keeps the bytes it had.
TEST_F(AddressBookTest, ABookBecomesUtf8WhenARecordNeedsIt) {
    const std::string western =
        "Jos\xE9 Mar\xEDn^5 Caf\xE9 Rd^^Reno^NV^89501^0^1\r\n\x8Aimon^1 A St^^Ames^IA^50010^1^1\r\n";
    WriteBook(western);
    // The load rewrites nothing here: the sorted Western bytes are identical to what was written.
    EXPECT_TRUE(LoadAddressBook(Location(), &Lock(), Store()));
    EXPECT_EQ(BookBytes(), western);
    EXPECT_EQ(Store().entries[0].Get(AddresseeRecord::Name), "Jos\u00e9 Mar\u00edn");

    // These letters are outside the Western code page, so this save switches the whole book to
    // UTF-8 with a mark.
    AddresseeForm krakow{
        "\u0141ukasz \u017b\u00f3\u0142w", "ul. Floria\u0144ska 1", "", "Krak\u00f3w", "", "31-019", "PL"};
    ASSERT_TRUE(WriteAddressBook(Location(), Lock(), Store(), krakow));
    const std::string utf8 =
        "\xEF\xBB\xBF"
        "Jos\u00e9 Mar\u00edn^5 Caf\u00e9 Rd^^Reno^NV^89501^0^1\r\n"
        "\u0160imon^1 A St^^Ames^IA^50010^1^1\r\n"
        "\u0141ukasz \u017b\u00f3\u0142w^ul. Floria\u0144ska 1^^Krak\u00f3w^^31-019^2^1^PL\r\n";
    EXPECT_EQ(BookBytes(), utf8);
    EXPECT_EQ(test::ReadBytes(folder.File("Addresses.bak")), western);

    // Read back whole, and rewritten unchanged by a load.
    std::vector<AddresseeRecord> read;
    // ReadAddressBook takes a path and no lock, and it fills a separate vector.
    ASSERT_TRUE(ReadAddressBook(Location().Path(), read));
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(FormOf(read[2]).Street, "ul. Floria\u0144ska 1");
    // A load of the UTF-8 book keeps the mark and changes no byte.
    EXPECT_TRUE(LoadAddressBook(Location(), &Lock(), Store()));
    EXPECT_EQ(BookBytes(), utf8);
}

// With a record picked, a save replaces that record in place instead of adding a new one.
TEST_F(AddressBookTest, SaveOfAPickedRecordReplacesIt) {
    WriteBook("Ann^^^^^^0^1\r\nZed^^^^^^1^0\r\n");
    EXPECT_TRUE(LoadAddressBook(Location(), &Lock(), Store()));
    Store().CurrentRecord = 0;
    Store().entries[0].Set(AddresseeRecord::Name, "Tom");  // as the Save command copies the form in
    ASSERT_TRUE(WriteAddressBook(Location(), Lock(), Store(), {"Tom", "", "", "", "", ""}));
    // Zed's 0 in the eighth field shows that the save writes each record's flag as stored.
    EXPECT_EQ(BookBytes(), "Tom^^^^^^0^1\r\nZed^^^^^^1^0\r\n");  // other flags are carried unchanged
}

TEST_F(AddressBookTest, NamesDifferingInCaseKeepFileOrderUntilASaveReordersThem) {
    WriteBook("bob^^^^^^0^1\r\nBob^^^^^^1^1\r\n   ^^^^^^2^1\r\n");
    EXPECT_TRUE(LoadAddressBook(Location(), &Lock(), Store()));
    // The load keeps bob before Bob as the file has them and keeps the blank name third. No byte
    // changes.
    EXPECT_EQ(BookBytes(), "bob^^^^^^0^1\r\nBob^^^^^^1^1\r\n   ^^^^^^2^1\r\n");
    ASSERT_TRUE(WriteAddressBook(Location(), Lock(), Store(), {"carl", "", "", "", "", ""}));
    // The in-memory order after the save puts the blank name first and Bob before bob.
    EXPECT_EQ(StoreLines(), (Lines{"   ^^^^^^0^1", "Bob^^^^^^1^1", "bob^^^^^^2^1", "carl^^^^^^3^1"}));
    ASSERT_TRUE(WriteAddressBook(Location(), Lock(), Store(), {"dave", "", "", "", "", ""}));
    // The new record goes in front of the blank name, which splits the sort.
    EXPECT_EQ(BookBytes(), "dave^^^^^^0^1\r\n   ^^^^^^1^1\r\nBob^^^^^^2^1\r\nbob^^^^^^3^1\r\ncarl^^^^^^4^1\r\n");
}

TEST_F(AddressBookTest, BackupNameCutsAtTheFirstAdb) {
    // Switches the fixture to a book named Trip.adb, so its backup becomes Trip.bak.
    UseBook("Trip.adb");
    WriteBook("x^^^^^^0^1\r\n");
    EXPECT_TRUE(LoadAddressBook(Location(), &Lock(), Store()));
    ASSERT_TRUE(WriteAddressBook(Location(), Lock(), Store(), {"y", "", "", "", "", ""}));
    EXPECT_EQ(test::ReadBytes(folder.File("Trip.bak")), "x^^^^^^0^1\r\n");
    EXPECT_EQ(BackupFileName("Addresses.adb"), "Addresses.bak");
    EXPECT_EQ(BackupFileName(".adb"), ".bak");
}

// Each caret, CR, LF and NUL inside a field becomes one space. A CRLF pair therefore becomes two
// spaces, as in "1 Main  St".
TEST_F(AddressBookTest, FieldBytesThatWouldSplitARecordAreWrittenAsSpaces) {
    ASSERT_TRUE(WriteAddressBook(Location(), Lock(), Store(),
                                 {"Smith^Co", "1 Main\r\nSt", std::string("A\0B", 3), "X\rY", "I\nL", "6^2"}));
    EXPECT_EQ(BookBytes(), "Smith Co^1 Main  St^A B^X Y^I L^6 2^0^1\r\n");
    EXPECT_EQ(StoreLines(), (Lines{"Smith Co^1 Main  St^A B^X Y^I L^6 2^0^1"}));
    // The reload reads the spaces back, so the record still has the same eight fields.
    ReloadAddressBook(Location(), Store());
    EXPECT_EQ(StoreLines(), (Lines{"Smith Co^1 Main  St^A B^X Y^I L^6 2^0^1"}));
}

// A failed save reports the book's path and the system's reason. It leaves both the file and the
// store as they were before the call.
TEST_F(AddressBookTest, FailedSaveKeepsTheBookAndStoreAndSaysWhy) {
    const std::string original = "Ann^^^^^^0^1\r\n";
    WriteBook(original);
    EXPECT_TRUE(LoadAddressBook(Location(), &Lock(), Store()));
    const Lines loaded = StoreLines();
    // The backup copy works, the book does not.
    const test::HookGuard failing = test::FailingReplacements(1, ENOSPC, 1);
    const Outcome written = WriteAddressBook(Location(), Lock(), Store(), {"Bob", "", "", "", "", ""});
    EXPECT_FALSE(written.ok);
    EXPECT_EQ(written.path, BookPath());
    EXPECT_EQ(written.reason, "No space left on device");
    EXPECT_EQ(BookBytes(), original);
    EXPECT_EQ(StoreLines(), loaded);

    Store().CurrentRecord = 0;
    // A fresh guard installs the same failure for the remove, which must also leave the file and
    // the store unchanged.
    const test::HookGuard failingAgain = test::FailingReplacements(1, ENOSPC, 1);
    EXPECT_FALSE(RemoveRecord(Location(), Lock(), Store()));
    EXPECT_EQ(BookBytes(), original);
    EXPECT_EQ(StoreLines(), loaded);
}

TEST_F(AddressBookTest, ReadOnlyBookIsNeverReplaced) {
    WriteBook("b^^^^^^0^1\r\na^^^^^^1^1\r\n");
    // Making the file read-only stops the load's sorted rewrite without turning the load into a
    // failure.
    ASSERT_EQ(::chmod(BookPath().c_str(), 0444), 0);
    // The sort cannot be written: the store reads the file as it is, silently.
    EXPECT_TRUE(LoadAddressBook(Location(), &Lock(), Store()));
    // The store keeps the file's order and numbers, b before a, because the sorted version could
    // not be written.
    EXPECT_EQ(StoreLines(), (Lines{"b^^^^^^0^1", "a^^^^^^1^1"}));
    const Outcome written = WriteAddressBook(Location(), Lock(), Store(), {"c", "", "", "", "", ""});
    EXPECT_FALSE(written.ok);
    EXPECT_EQ(written.path + ": " + written.reason, BookPath() + ": Permission denied");
    EXPECT_EQ(BookBytes(), "b^^^^^^0^1\r\na^^^^^^1^1\r\n");
}

// Removing the middle record renumbers c from 2 to 1. The backup keeps all three records from
// before the removal.
TEST_F(AddressBookTest, RemoveTakesOutThePickedRecordAndRenumbers) {
    WriteBook("a^^^^^^0^1\r\nb^^^^^^1^1\r\nc^^^^^^2^1\r\n");
    EXPECT_TRUE(LoadAddressBook(Location(), &Lock(), Store()));
    Store().CurrentRecord = 1;
    ASSERT_TRUE(RemoveRecord(Location(), Lock(), Store()));
    EXPECT_EQ(BookBytes(), "a^^^^^^0^1\r\nc^^^^^^1^1\r\n");
    EXPECT_EQ(StoreLines(), (Lines{"a^^^^^^0^1", "c^^^^^^1^1"}));
    EXPECT_EQ(test::ReadBytes(folder.File("Addresses.bak")), "a^^^^^^0^1\r\nb^^^^^^1^1\r\nc^^^^^^2^1\r\n");

    // A pick outside the store's range makes the remove fail without touching the file.
    Store().CurrentRecord = 5;  // not a position in the store
    EXPECT_FALSE(RemoveRecord(Location(), Lock(), Store()));
    EXPECT_EQ(BookBytes(), "a^^^^^^0^1\r\nc^^^^^^1^1\r\n");
}

// The reload keeps this book unsorted and unrenumbered, so record 0 is "a" with number 4.
TEST_F(AddressBookTest, RemoveDropsEveryRecordCarryingTheNumber) {
    WriteBook("a^^^^^^4^1\r\nb^^^^^^ +4x^1\r\nc^^^^^^1^1\r\n");  // a hand-edited book
    ReloadAddressBook(Location(), Store());
    Store().CurrentRecord = 0;
    // Removing "a" also drops "b", whose " +4x" field reads as the number 4. Only c is left,
    // renumbered to 0.
    ASSERT_TRUE(RemoveRecord(Location(), Lock(), Store()));
    EXPECT_EQ(BookBytes(), "c^^^^^^0^1\r\n");
}

}  // namespace
}  // namespace qm

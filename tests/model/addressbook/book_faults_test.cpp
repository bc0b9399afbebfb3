// Hostile books and faults around saving: memory that follows the content,
// bounds, backups, links, leftovers of killed saves, and two writers.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <functional>

#include "model/addressbook/address_book.h"
#include "model/addressbook/book_fixture.h"

namespace qm {
namespace {

using Lines = std::vector<std::string>;

class BookFaultsTest : public test::BookTest {
protected:
    static int ModeOf(const std::string& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
    }
    const AddresseeForm kNew{"Nell", "1 New St", "", "Newtown", "NT", "11111"};
};

TEST_F(BookFaultsTest, RunsOfBlankLinesCostNoMemory) {
    for (char blank : {'\n', '\0'}) {
        WriteBook("b^^^^^^0^1\r\n" + std::string(10'000'000, blank) + "a^^^^^^1^1\r\n");
        (void)LoadAddressBook(Location(), &Lock(), Store());           // what it left in the store and file is checked
        EXPECT_EQ(StoreLines(), (Lines{"b^^^^^^0^1", "a^^^^^^1^1"}));  // the blank run still parts the sort
        EXPECT_LE(Store().entries.capacity(), 3u);
        EXPECT_EQ(BookBytes(), "b^^^^^^0^1\r\na^^^^^^1^1\r\n");
    }
}

TEST_F(BookFaultsTest, ABookBeyondTheBoundsIsUnreadableAndNeverRewritten) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"a sparse 100 GB file",
         [](const std::string& path) {
             std::ofstream{path};
             ASSERT_EQ(::truncate(path.c_str(), 100LL << 30), 0);
         }},
        {"more records than a book holds",
         [](const std::string& path) {
             std::string lines;
             lines.reserve(2 * (kMaxBookRecords + 1));
             for (size_t i = 0; i <= kMaxBookRecords; ++i) lines += "z\n";
             test::WriteBytes(path, lines);
         }},
    };
    for (const Case& c : cases) {
        c.make(BookPath());
        const auto sizeBefore = platform::FileSize(BookPath());
        (void)LoadAddressBook(Location(), &Lock(), Store());  // what it left in the store and file is checked
        EXPECT_TRUE(Store().entries.empty()) << c.what;
        std::vector<AddresseeRecord> read;
        const Outcome outcome = ReadAddressBook(BookPath(), read);
        EXPECT_FALSE(outcome.ok) << c.what;
        EXPECT_EQ(outcome.reason, "File too large") << c.what;
        EXPECT_EQ(WriteAddressBook(Location(), Lock(), Store(), kNew).reason, "File too large") << c.what;
        EXPECT_EQ(platform::FileSize(BookPath()), sizeBefore) << c.what;
        EXPECT_FALSE(test::Exists(folder.File("Addresses.bak"))) << c.what;
    }
}

TEST_F(BookFaultsTest, ABackupThatCannotBeWrittenIsSkipped) {
    WriteBook("a^^^^^^0^1\r\n");
    test::WriteBytes(folder.File("Addresses.bak"), "old backup\r\n");
    ASSERT_EQ(::chmod(folder.File("Addresses.bak").c_str(), 0444), 0);
    (void)LoadAddressBook(Location(), &Lock(), Store());  // what it left in the store and file is checked
    EXPECT_TRUE(WriteAddressBook(Location(), Lock(), Store(), kNew).ok);
    Store().CurrentRecord = 0;
    EXPECT_TRUE(RemoveRecord(Location(), Lock(), Store()).ok);
    EXPECT_EQ(BookBytes(), "a^^^^^^0^1\r\n");
    EXPECT_EQ(test::ReadBytes(folder.File("Addresses.bak")), "old backup\r\n");
}

TEST_F(BookFaultsTest, TheBackupGetsTheBooksPermissions) {
    WriteBook("a^^^^^^0^1\r\n");
    ASSERT_EQ(::chmod(BookPath().c_str(), 0600), 0);
    (void)LoadAddressBook(Location(), &Lock(), Store());  // what it left in the store and file is checked
    ASSERT_TRUE(WriteAddressBook(Location(), Lock(), Store(), kNew).ok);
    EXPECT_EQ(ModeOf(folder.File("Addresses.bak")), 0600);
    EXPECT_EQ(ModeOf(BookPath()), 0600);
    ASSERT_EQ(::chmod(folder.File("Addresses.bak").c_str(), 0644), 0);  // an older, more open backup
    ASSERT_TRUE(WriteAddressBook(Location(), Lock(), Store(), {"Ola", "", "", "", "", ""}).ok);
    EXPECT_EQ(ModeOf(folder.File("Addresses.bak")), 0600);
}

TEST_F(BookFaultsTest, ALinkedBookStaysALinkAndItsTargetIsRewritten) {
    test::TempFolder elsewhere;
    const std::string target = elsewhere.File("real.adb");
    test::WriteBytes(target, "b^^^^^^0^1\r\na^^^^^^1^1\r\n");
    ASSERT_EQ(::symlink(target.c_str(), BookPath().c_str()), 0);
    (void)LoadAddressBook(Location(), &Lock(), Store());  // what it left in the store and file is checked
    ASSERT_TRUE(WriteAddressBook(Location(), Lock(), Store(), kNew).ok);
    struct stat info {};
    ASSERT_EQ(::lstat(BookPath().c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(test::ReadBytes(target), "a^^^^^^0^1\r\nb^^^^^^1^1\r\nNell^1 New St^^Newtown^NT^11111^2^1\r\n");
}

// A process that has ended: its number is free (until the system reuses it).
pid_t EndedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST_F(BookFaultsTest, TemporaryFilesOfEndedProcessesAreRemovedAtTheNextWrite) {
    WriteBook("a^^^^^^0^1\r\n");
    const std::string dead = folder.File(".Addresses.adb." + std::to_string(EndedProcess()) + ".Ab12Cd");
    const std::string running = folder.File(".Addresses.adb." + std::to_string(::getppid()) + ".Ef34Gh");
    const std::string other = folder.File(".Other.adb." + std::to_string(EndedProcess()) + ".Ij56Kl");
    for (const std::string& leftover : {dead, running, other}) test::WriteBytes(leftover, std::string(1000, 'x'));
    (void)LoadAddressBook(Location(), &Lock(), Store());  // what it left in the store and file is checked
    ASSERT_TRUE(WriteAddressBook(Location(), Lock(), Store(), kNew).ok);
    EXPECT_FALSE(test::Exists(dead));
    EXPECT_TRUE(test::Exists(running));  // a save still going on elsewhere
    EXPECT_TRUE(test::Exists(other));    // another file's
}

TEST_F(BookFaultsTest, OneWriterAtATime) {
    WriteBook("a^^^^^^0^1\r\n");
    (void)LoadAddressBook(Location(), &Lock(), Store());  // what it left in the store and file is checked

    Outcome second;
    EXPECT_FALSE(BookLock::Acquire(Location(), second));
    EXPECT_EQ(second.path, BookPath());
    EXPECT_EQ(second.reason, kBookInUse);

    // A hold on another book is no hold on this one.
    Outcome otherHeld;
    std::optional<BookLock> other = BookLock::Acquire({folder.path(), "Other.adb"}, otherHeld);
    ASSERT_TRUE(other);
    const Outcome refused = WriteAddressBook(Location(), *other, Store(), kNew);
    EXPECT_EQ(refused.reason, kBookInUse);
    EXPECT_EQ(BookBytes(), "a^^^^^^0^1\r\n");

    // Without the hold a load reads but does not sort the file on disk.
    WriteBook("b^^^^^^0^1\r\na^^^^^^1^1\r\n");
    RecordStore reader;
    EXPECT_TRUE(LoadAddressBook(Location(), nullptr, reader));
    EXPECT_EQ(reader.entries.size(), 2u);
    EXPECT_EQ(BookBytes(), "b^^^^^^0^1\r\na^^^^^^1^1\r\n");
}

TEST_F(BookFaultsTest, TheHoldEndsWithItsProgram) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        Outcome held;
        std::optional<BookLock> lock = BookLock::Acquire(Location(), held);
        const char byte = lock ? 'y' : 'n';
        if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
        ::pause();  // until killed
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 'y');
    Outcome outcome;
    EXPECT_FALSE(BookLock::Acquire(Location(), outcome));
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_TRUE(BookLock::Acquire(Location(), outcome));
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST_F(BookFaultsTest, TheLockIsTheRealFilesWhateverLinkLeadsToIt) {
    test::TempFolder elsewhere;
    const std::string target = elsewhere.File("real.adb");
    test::WriteBytes(target, "a^^^^^^0^1\r\n");
    ASSERT_EQ(::symlink(target.c_str(), BookPath().c_str()), 0);
    ASSERT_EQ(::symlink("Addresses.adb", folder.File("Second.adb").c_str()), 0);  // a link to the link
    (void)Lock();                                                                 // held through the link
    for (const BookLocation& other :
         {BookLocation{elsewhere.path(), "real.adb"}, BookLocation{folder.path(), "Second.adb"}}) {
        Outcome refused;
        EXPECT_FALSE(BookLock::Acquire(other, refused)) << other.Path();
        EXPECT_EQ(refused.reason, kBookInUse) << other.Path();
    }
    EXPECT_TRUE(test::Exists(elsewhere.File(".real.adb.lock")));
    EXPECT_FALSE(test::Exists(folder.File(".Addresses.adb.lock")));
}

// Another program that took the book while the lock file was deleted changes
// it and ends; this store's next change must keep what it did. The other
// writer runs in a child process, as it would in life.
class SecondWriterTest : public BookFaultsTest {
protected:
    using OtherChange = std::function<void(const BookLocation&, RecordStore&, const BookLock&)>;
    // The other program: its own lock (on a new lock file, the first one
    // deleted), a load, its change; then it ends.
    void OtherProgramWrites(const OtherChange& change) {
        ASSERT_EQ(::unlink(Location().LockPath().c_str()), 0);
        const pid_t other = ::fork();
        if (other == 0) {
            Outcome held;
            std::optional<BookLock> lock = BookLock::Acquire(Location(), held);
            RecordStore store;
            if (!lock || !LoadAddressBook(Location(), &*lock, store)) ::_exit(2);
            change(Location(), store, *lock);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(other, &status, 0), other);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other program could not write";
    }
    void Pick(const std::string& name) {
        for (size_t i = 0; i < Store().entries.size(); ++i) {
            if (Store().entries[i].Get(AddresseeRecord::Name) == name) Store().CurrentRecord = static_cast<int32_t>(i);
        }
    }
    static constexpr const char* kBook = "Ann^1 A St^^Aville^AA^11111^0^1\r\nBob^2 B St^^Bville^BB^22222^1^1\r\n";
};

TEST_F(SecondWriterTest, EveryChangeIsAppliedToTheBookAsTheOtherWriterLeftIt) {
    using Change = std::function<Outcome()>;
    const OtherChange addZed = [](const BookLocation& book, RecordStore& store, const BookLock& lock) {
        (void)WriteAddressBook(book, lock, store, {"Zed", "9 Z St", "", "Zville", "ZZ", "99999"});
    };
    const OtherChange moveBob = [](const BookLocation& book, RecordStore& store, const BookLock& lock) {
        store.CurrentRecord = 1;
        store.entries[1] = AddresseeRecord::FromFields({"Bob", "7 Other St", "", "Bville", "BB", "22222", "1", "1"});
        (void)WriteAddressBook(book, lock, store, {"Bob", "7 Other St", "", "Bville", "BB", "22222"});
    };
    const OtherChange removeAnn = [](const BookLocation& book, RecordStore& store, const BookLock& lock) {
        store.CurrentRecord = 0;
        (void)RemoveRecord(book, lock, store);
    };
    const Change saveCy = [this] {
        return WriteAddressBook(Location(), Lock(), Store(), {"Cy", "3 C St", "", "Cville", "CC", "33333"});
    };
    const Change replaceBob = [this] {
        Pick("Bob");
        const auto at = static_cast<size_t>(Store().CurrentRecord);
        const AddresseeRecord before = Store().entries[at];
        Store().entries[at] = AddresseeRecord::FromFields({"Bob", "5 New St", "", "Bville", "BB", "22222", "1", "1"});
        return WriteAddressBook(Location(), Lock(), Store(), {"Bob", "5 New St", "", "Bville", "BB", "22222"}, &before);
    };
    const Change deleteAnn = [this] {
        Pick("Ann");
        return RemoveRecord(Location(), Lock(), Store());
    };
    const Change import = [this] {
        return AddRecords(
            Location(), Lock(), Store(),
            {{"Cy", "3 C St", "", "Cville", "CC", "33333"}, {"Di", "4 D St", "", "Dville", "DD", "44444"}});
    };
    struct Case {
        const char* what;
        OtherChange other;
        Change change;
        std::vector<std::string> expected;  // names and streets
    };
    const Case cases[] = {
        {"a new record", addZed, saveCy, {"Ann^1 A St", "Bob^2 B St", "Cy^3 C St", "Zed^9 Z St"}},
        {"a record replaced", addZed, replaceBob, {"Ann^1 A St", "Bob^5 New St", "Zed^9 Z St"}},
        {"a record deleted", addZed, deleteAnn, {"Bob^2 B St", "Zed^9 Z St"}},
        {"an import", addZed, import, {"Ann^1 A St", "Bob^2 B St", "Cy^3 C St", "Di^4 D St", "Zed^9 Z St"}},
        // Both changed Bob: neither version is lost.
        {"a record the other changed too", moveBob, replaceBob, {"Ann^1 A St", "Bob^5 New St", "Bob^7 Other St"}},
        {"a record the other deleted first", removeAnn, deleteAnn, {"Bob^2 B St"}},
    };
    for (const Case& c : cases) {
        WriteBook(kBook);
        ASSERT_TRUE(LoadAddressBook(Location(), &Lock(), Store())) << c.what;
        OtherProgramWrites(c.other);
        ASSERT_TRUE(c.change()) << c.what;
        std::vector<std::string> names;
        for (const AddresseeRecord& r : Store().entries) {
            names.push_back(std::string(r.Get(AddresseeRecord::Name)) + "^" +
                            std::string(r.Get(AddresseeRecord::Street)));
        }
        EXPECT_EQ(names, c.expected) << c.what << ": the store is the book as written";
        std::vector<AddresseeRecord> onDisk;
        ASSERT_TRUE(ReadAddressBook(BookPath(), onDisk));
        EXPECT_EQ(onDisk, Store().entries) << c.what;
    }
}

#if !defined(__SANITIZE_ADDRESS__)
// The address space the process has now, in bytes.
uint64_t AddressSpaceInUse() {
    std::ifstream statm("/proc/self/statm");
    uint64_t pages = 0;
    statm >> pages;
    return pages * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
}

TEST_F(BookFaultsTest, RunningOutOfMemoryMakesTheBookUnreadableNotTheProgramEnd) {
    std::string lines;
    for (int i = 0; i < 1'200'000; ++i)
        lines += "Person Number " + std::to_string(i) + "^1 Street^^City^ST^12345^0^1\n";
    WriteBook(lines);
    ASSERT_LT(lines.size(), kMaxBookBytes);  // within the bounds: memory alone runs out
    const std::string before = BookBytes();
    // In a child process whose address space ends a little above what it uses.
    auto loadWithLittleMemory = [this] {
        const uint64_t limit = AddressSpaceInUse() + (160ull << 20);
        const rlimit cap{limit, limit};
        ::setrlimit(RLIMIT_AS, &cap);
        (void)LoadAddressBook(Location(), &Lock(), Store());  // what it left in the store and file is checked
        std::vector<AddresseeRecord> read;
        const bool refused = !ReadAddressBook(BookPath(), read).ok;
        std::_Exit(Store().entries.empty() && refused ? 0 : 1);
    };
    EXPECT_EXIT(loadWithLittleMemory(), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(BookBytes(), before);
}
#endif

}  // namespace
}  // namespace qm

// An address book file and the record store it is read into.
//
// Every change rewrites the whole file from the store, after copying it to the
// backup copy, and every load sorts the file by name first; so after every
// change the file is in name order with its records numbered 0, 1, 2, ...
// Rewrites go through a temporary file that replaces the book, so the book is
// never missing or cut short; when one fails the book keeps its content, the
// store stays as it was, and the outcome says what failed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/addressbook/record_store.h"
#include "os/files.h"
#include "os/outcome.h"

namespace qm {

// Where a book lives: its folder (with the trailing separator) and file name.
struct BookLocation {
    std::string folder;
    std::string file;
    std::string Path() const { return folder + file; }
    // The backup copy beside it (see BackupFileName).
    std::string BackupPath() const;
    // The lock file that says which program holds the book: ".FILE.lock"
    // beside the real file, the target of any link.
    std::string LockPath() const;
    friend bool operator==(const BookLocation&, const BookLocation&) = default;
};

// The files Quillmark keeps for a book, which no output (a PDF, an export)
// may replace: the book, its backup, its settings, its lock and its
// connection to a server, and the program's own settings files in the data
// folder.
struct KeptFiles {
    BookLocation book;
    std::string bookSettings;  // the book's .inf
    std::string dataFolder;    // with its separator: qm.inf, qm.bak, printers.inf
};

// Why an output may not be written at `path`, in words ("the address book",
// "the address book's lock", "the program settings", "a folder"); empty when
// it may. Files are compared as the same file (links followed) or, when not
// made yet, as the same name in the same folder.
std::string OutputRefusal(const std::string& path, const KeptFiles& kept);

// Bounds on what is read of a book; a larger one counts as unreadable and is
// never rewritten.
inline constexpr uint64_t kMaxBookBytes = 64ull << 20;
inline constexpr size_t kMaxBookRecords = 2'000'000;

// Holding a book: one program at a time writes a book, so no program's
// records are ever lost to another's rewrite. A second program (a second
// window, an import) can read the book but not change it. The hold ends with
// the object, or with the program however it ends.
//
// The hold is not the only guard (a lock file can be deleted under a running
// program): every rewrite first checks that the book is still the file the
// store was read from or last wrote (RecordStore::bookStamp). When another
// writer has changed it, the book is re-read and the one change (the record
// saved, replaced, added or deleted) is applied to it as it is now, so that
// nothing the other writer put in it is lost.
class BookLock {
public:
    // Fails with the reason kBookInUse when another program holds the book.
    static std::optional<BookLock> Acquire(const BookLocation& book, Outcome& outcome);
    bool Holds(const BookLocation& book) const { return book == book_; }

private:
    BookLock(BookLocation book, platform::FileLock lock) : book_(std::move(book)), lock_(std::move(lock)) {}
    BookLocation book_;
    platform::FileLock lock_;
};

inline constexpr const char* kBookInUse = "it is open in another Quillmark program";

// Sorts and rewrites the book, then fills the store with record numbers equal
// to positions; CurrentRecord becomes -1. A missing book gives an empty store
// and creates nothing. An unreadable one (no permission, a folder in its
// place, over kMaxBookBytes or kMaxBookRecords) gives an empty store, is left
// alone and fails with the reason. Without the book's lock (null) nothing is
// rewritten: an unsorted book then loads in its file order.
Outcome LoadAddressBook(const BookLocation& book, const BookLock* lock, RecordStore& store);

// The reason given for a book over the bounds.
inline constexpr const char* kBookTooLarge = "it is larger than 64 MiB or holds more than 2,000,000 records";

// The records a load would give, in the same order and numbering, read
// without writing, sorting on disk or creating anything. Fails, with no
// records, when the file is missing or cannot be read.
// `stamp`, when given, gets the stamp of the file read.
Outcome ReadAddressBook(const std::string& path, std::vector<AddresseeRecord>& records,
                        std::optional<platform::FileStamp>* stamp = nullptr);

// Fills the store from the file without sorting it, creating an empty file
// when none exists. Leaves CurrentRecord and NewEntryFlag alone.
void ReloadAddressBook(const BookLocation& book, RecordStore& store);

// Reads, sorts and (holding the lock) rewrites the book; no backup copy is made.
Outcome SortAddressBook(const BookLocation& book, const BookLock* lock, RecordStore& store);

// Rewrites the book from the store after a backup copy. In new-entry mode
// (NewEntryFlag set or CurrentRecord -1) the form goes in as an extra record
// with list flag "1". Then the store is put in the order that decides names
// differing only in letter case (Bob before bob), and CurrentRecord becomes
// -1. Fails, with the store and book unchanged, when the book could not be
// rewritten or the lock is not the book's. A backup copy that cannot be
// written is skipped; a book that cannot be read is never replaced.
// Outside new-entry mode the form is already in the entry at CurrentRecord,
// and `replaced` is that entry as it was read: when another writer changed
// the book, the form takes the place of the record with replaced's six texts
// (or is added, when that record is gone).
Outcome WriteAddressBook(const BookLocation& book, const BookLock& lock, RecordStore& store, const AddresseeForm& form,
                         const AddresseeRecord* replaced = nullptr);

// Adds the forms as new records (list flag "1") in one rewrite after one
// backup copy, as WriteAddressBook adds one; CurrentRecord becomes -1.
Outcome AddRecords(const BookLocation& book, const BookLock& lock, RecordStore& store,
                   const std::vector<AddresseeForm>& forms);

// Rewrites the book after a backup copy with exactly these records (each
// keeps its list flag), sorted and numbered as a load gives them; the store
// then holds them. Fails, with the store and book unchanged, as WriteAddressBook.
Outcome ReplaceRecords(const BookLocation& book, const BookLock& lock, RecordStore& store,
                       std::vector<AddresseeRecord> records);

// Rewrites the book after a backup copy without the records carrying the
// record number of the entry at CurrentRecord, then reloads the store. Fails
// when CurrentRecord is not a position in the store or the book could not be
// rewritten (the store and book then stay unchanged).
Outcome RemoveRecord(const BookLocation& book, const BookLock& lock, RecordStore& store);

}  // namespace qm

#include "model/addressbook/address_book.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "model/addressbook/book_format.h"
#include "model/carddav/mirror.h"
#include "model/addressbook/book_sort.h"
#include "model/settings/file_in_folder.h"
#include "model/settings/printer_feed.h"
#include "os/files.h"
#include "os/paths.h"
#include "text/text.h"

namespace qm {

namespace {

bool BookPresent(const BookLocation& book) { return FileInFolder(book.folder, book.file); }

Outcome SaveFailure(const BookLocation& book, int error) {
    return Outcome::Failed(book.Path(), platform::ErrorText(error));
}

// Reads the book's bytes whole, within the size and record bounds, and
// gives its text (see BookText); `records` gets how many records it holds.
platform::FileResult ReadBookFile(const std::string& path, std::string& bytes, std::string& content, size_t& records,
                                  platform::FileStamp* stamp = nullptr) {
    platform::FileResult read = platform::ReadWholeFile(path, bytes, kMaxBookBytes, stamp);
    content = read.ok ? BookText(bytes) : std::string();
    records = read.ok ? CountBookRecords(content) : 0;
    if (records > kMaxBookRecords) {
        std::string().swap(content);
        return platform::FileResult::Failure(EFBIG);
    }
    return read;
}

// The same when the bytes themselves are not wanted.
platform::FileResult ReadBookText(const std::string& path, std::string& content, size_t& records,
                                  platform::FileStamp* stamp = nullptr) {
    std::string bytes;
    return ReadBookFile(path, bytes, content, records, stamp);
}

// Writes the book's text as its file's bytes (see BookBytes).
platform::FileResult WriteBookText(const BookLocation& book, const std::string& text, platform::FileStamp* written) {
    return platform::ReplaceFile(book.Path(), BookBytes(text), -1, written);
}

// The book's old content goes to its backup copy, with the book's
// permissions. A book that cannot be read is never replaced, so that fails
// the save; a backup that cannot be written is skipped.
Outcome MakeBackupCopy(const BookLocation& book) {
    if (!BookPresent(book)) return Outcome::Done();
    std::string bytes, content;
    size_t records = 0;
    const platform::FileResult read = ReadBookFile(book.Path(), bytes, content, records);
    if (!read.ok) return SaveFailure(book, read.error);
    // A backup that cannot be written is skipped: the save itself decides.
    (void)platform::ReplaceFile(book.BackupPath(), bytes, platform::FileMode(book.Path()));
    return Outcome::Done();
}

Outcome NotHeld(const BookLocation& book) { return Outcome::Failed(book.Path(), kBookInUse); }

// The file text of the records taken in the given order, skipping empty
// names and numbering the rest 0, 1, 2, ...
template <typename RecordAt>
std::string FormatInOrder(size_t count, const RecordOrder& order, RecordAt recordAt, size_t sizeHint) {
    std::string text;
    text.reserve(sizeHint);
    int64_t counter = 0;
    for (size_t i = 0; i < count; ++i) {
        const AddresseeRecord& r = recordAt(order[i]);
        if (!r.Get(AddresseeRecord::Name).empty()) AppendRecordLine(text, r, NumberToText(counter++));
    }
    return text;
}

// Leaves only the records with a name, each as its line reads back, numbered
// by position.
void KeepWrittenRecords(std::vector<AddresseeRecord>& records) {
    std::erase_if(records, [](const AddresseeRecord& r) { return r.Get(AddresseeRecord::Name).empty(); });
    for (size_t i = 0; i < records.size(); ++i) MakeWritten(records[i], NumberToText(static_cast<int64_t>(i)));
}

// The file's records and the text the file has in its sorted order.
struct SortedBook {
    std::vector<AddresseeRecord> records;  // as parsed, in file order
    RecordOrder order;
    std::string text;
};

SortedBook SortContent(const std::string& content, size_t recordCount) {
    SortedBook sorted;
    sorted.records = ParseBook(content, recordCount);
    const std::vector<AddresseeRecord>& records = sorted.records;
    std::vector<std::string_view> names;
    names.reserve(records.size());
    for (const AddresseeRecord& r : records) names.push_back(r.Get(AddresseeRecord::Name));
    sorted.order = FileOrder(names);
    sorted.text = FormatInOrder(
        records.size(), sorted.order, [&records](uint32_t i) -> const AddresseeRecord& { return records[i]; },
        content.size());
    return sorted;
}

}  // namespace

std::string BookLocation::BackupPath() const { return folder + BackupFileName(file); }

std::string BookLocation::LockPath() const {
    // The lock is the real file's: a book reached through a link and the
    // same book by its own name share one.
    const std::string real = platform::FollowLinks(Path());
    const size_t slash = real.rfind(platform::kPathSeparator);
    const size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
    return real.substr(0, nameAt) + "." + real.substr(nameAt) + ".lock";
}

std::string OutputRefusal(const std::string& path, const KeptFiles& kept) {
    if (platform::IsFolder(path)) return "a folder";
    const std::pair<std::string, const char*> files[] = {
        {kept.book.Path(), "the address book"},
        {kept.book.BackupPath(), "the address book's backup"},
        {kept.bookSettings, "the address book's settings"},
        {kept.book.LockPath(), "the address book's lock"},
        {MirrorPath(kept.book), "the address book's connection to its server"},
        {kept.dataFolder + "qm.inf", "the program settings"},
        {kept.dataFolder + "qm.bak", "the program settings' backup"},
        {kept.dataFolder + kPrinterFeedFile, "the printer settings"},
    };
    for (const auto& [file, what] : files) {
        if (platform::SamePlace(path, file)) return what;
    }
    return {};
}

std::optional<BookLock> BookLock::Acquire(const BookLocation& book, Outcome& outcome) {
    platform::FileResult result;
    std::optional<platform::FileLock> lock = platform::FileLock::Acquire(book.LockPath(), result);
    if (!lock) {
        outcome = result.error == EWOULDBLOCK ? NotHeld(book) : SaveFailure(book, result.error);
        return std::nullopt;
    }
    outcome = Outcome::Done();
    return BookLock(book, std::move(*lock));
}

Outcome SortAddressBook(const BookLocation& book, const BookLock* lock, RecordStore& store) {
    std::string content;
    store.entries.clear();
    try {
        size_t count = 0;
        platform::FileStamp stamp;
        store.bookStamp.reset();
        if (const platform::FileResult read = ReadBookText(book.Path(), content, count, &stamp); !read.ok) {
            // Unreadable: left alone.
            return Outcome::Failed(book.Path(), read.error == EFBIG ? kBookTooLarge : platform::ErrorText(read.error));
        }
        SortedBook sorted = SortContent(content, count);
        std::vector<AddresseeRecord>& records = store.entries;
        records = std::move(sorted.records);

        // A file already in order is not written again, nor one held by
        // another program. A failed sort rewrite is not reported: the book
        // keeps its order, and the store then reads the file as it is.
        const bool holds = lock && lock->Holds(book);
        store.bookStamp = stamp;
        if (sorted.text != content && !(holds && WriteBookText(book, sorted.text, &*store.bookStamp).ok)) {
            for (size_t i = 0; i < records.size(); ++i) {
                records[i].Set(AddresseeRecord::RecordNumber, NumberToText(static_cast<int64_t>(i)));
            }
            return Outcome::Done();
        }
        ApplyOrder(records, sorted.order);
        KeepWrittenRecords(records);
    } catch (const std::bad_alloc&) {
        std::vector<AddresseeRecord>().swap(store.entries);  // too large to hold: unreadable, left alone
        return Outcome::Failed(book.Path(), platform::ErrorText(ENOMEM));
    }
    return Outcome::Done();
}

Outcome LoadAddressBook(const BookLocation& book, const BookLock* lock, RecordStore& store) {
    store.CurrentRecord = -1;
    if (!BookPresent(book)) {
        store.entries.clear();
        store.bookStamp.reset();
        return Outcome::Done();
    }
    // Leaves the store as a read of the file gives it, numbered by position.
    return SortAddressBook(book, lock, store);
}

Outcome ReadAddressBook(const std::string& path, std::vector<AddresseeRecord>& records,
                        std::optional<platform::FileStamp>* stamp) {
    records.clear();
    if (stamp) stamp->reset();
    try {
        std::string content;
        size_t count = 0;
        platform::FileStamp read_stamp;
        const platform::FileResult read = ReadBookText(path, content, count, &read_stamp);
        if (!read.ok) return Outcome::Failed(path, platform::ErrorText(read.error));
        SortedBook sorted = SortContent(content, count);
        records = std::move(sorted.records);
        ApplyOrder(records, sorted.order);
        KeepWrittenRecords(records);
        if (stamp) *stamp = read_stamp;
    } catch (const std::bad_alloc&) {
        std::vector<AddresseeRecord>().swap(records);
        return Outcome::Failed(path, platform::ErrorText(ENOMEM));
    }
    return Outcome::Done();
}

void ReloadAddressBook(const BookLocation& book, RecordStore& store) {
    // A book that cannot be made reads as empty below; the next save reports it.
    (void)platform::CreateFileIfMissing(book.Path());
    try {
        std::string content;
        size_t count = 0;
        platform::FileStamp stamp;
        store.bookStamp.reset();
        if (ReadBookText(book.Path(), content, count, &stamp).ok) {
            store.entries = ParseBook(content, count);
            store.bookStamp = stamp;
        } else {
            store.entries.clear();
        }
    } catch (const std::bad_alloc&) {
        std::vector<AddresseeRecord>().swap(store.entries);
        store.bookStamp.reset();
    }
}

namespace {

// Whether the book on disk is still the file the store was read from or last
// wrote; another program's rewrite or edit gives it another stamp.
bool StillTheFileRead(const BookLocation& book, const RecordStore& store) {
    return platform::StampOf(book.Path()) == store.bookStamp;
}

// Fills `now` with the book as it is on disk now, as a load gives it. A book
// that cannot be read fails, so that it is never replaced.
Outcome RereadBook(const BookLocation& book, RecordStore& now) {
    now.CurrentRecord = -1;
    if (!platform::StampOf(book.Path())) {
        now.entries.clear();
        now.bookStamp.reset();
        return Outcome::Done();
    }
    return ReadAddressBook(book.Path(), now.entries, &now.bookStamp);
}

// The same addressee: the six texts of the form alike.
bool SameAddressee(const AddresseeRecord& a, const AddresseeRecord& b) {
    for (int f = AddresseeRecord::Name; f <= AddresseeRecord::Zip; ++f) {
        if (a.Get(f) != b.Get(f)) return false;
    }
    return true;
}

// Writes the store and the new records sorted, after one backup copy.
Outcome WriteWithNewRecords(const BookLocation& book, RecordStore& store, std::vector<AddresseeRecord>& fresh) {
    if (Outcome backup = MakeBackupCopy(book); !backup) return backup;

    // The rewrite is followed by a load that sorts the file: sort first and
    // write once. The store is changed only once the file is written.
    std::vector<AddresseeRecord*> items;
    items.reserve(store.entries.size() + fresh.size());
    size_t sizeHint = 0;
    for (AddresseeRecord& r : fresh) {
        items.push_back(&r);
        sizeHint += r.TextSize() + 24;
    }
    for (AddresseeRecord& r : store.entries) {
        if (r.Get(AddresseeRecord::Name).empty()) continue;
        items.push_back(&r);
        sizeHint += r.TextSize() + 24;
    }
    std::vector<std::string_view> names;
    names.reserve(items.size());
    for (const AddresseeRecord* r : items) names.push_back(r->Get(AddresseeRecord::Name));
    const RecordOrder order = FileOrder(names);
    const std::string text = FormatInOrder(
        items.size(), order, [&items](uint32_t i) -> const AddresseeRecord& { return *items[i]; }, sizeHint);

    platform::FileStamp written;
    platform::FileResult result = WriteBookText(book, text, &written);
    if (!result.ok) return SaveFailure(book, result.error);
    std::vector<AddresseeRecord> loaded;
    loaded.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        loaded.push_back(std::move(*items[order[i]]));
        MakeWritten(loaded.back(), NumberToText(static_cast<int64_t>(i)));
    }
    SortByTrimmedName(loaded);
    store.entries = std::move(loaded);
    store.CurrentRecord = -1;
    store.bookStamp = written;
    return Outcome::Done();
}

// Adds the new records to the book as another writer left it, re-read, so
// that nothing that writer put in it is lost. `replaced`, when given, is an
// entry as it was read that the new record takes the place of; it is found
// by its six texts, and when the other writer has changed or removed it the
// new record is added beside the others instead.
Outcome AddToRereadBook(const BookLocation& book, RecordStore& store, std::vector<AddresseeRecord> fresh,
                        const AddresseeRecord* replaced) {
    RecordStore now;
    if (Outcome reread = RereadBook(book, now); !reread) return reread;
    if (replaced) {
        auto same = std::ranges::find_if(now.entries,
                                         [replaced](const AddresseeRecord& r) { return SameAddressee(r, *replaced); });
        if (same != now.entries.end()) now.entries.erase(same);
    }
    Outcome written = WriteWithNewRecords(book, now, fresh);
    if (written) store = std::move(now);
    return written;
}

// Adds the new records to the book as it is now.
Outcome AddToBookAsItIsNow(const BookLocation& book, RecordStore& store, std::vector<AddresseeRecord> fresh) {
    if (StillTheFileRead(book, store)) return WriteWithNewRecords(book, store, fresh);
    return AddToRereadBook(book, store, std::move(fresh), nullptr);
}

AddresseeRecord NewRecord(const AddresseeForm& form) {
    return AddresseeRecord::FromFields(
        {form.Name, form.Street, form.Suite, form.City, form.State, form.Zip, "0", "1", form.Country});
}

}  // namespace

Outcome WriteAddressBook(const BookLocation& book, const BookLock& lock, RecordStore& store, const AddresseeForm& form,
                         const AddresseeRecord* replaced) try {
    if (!lock.Holds(book)) return NotHeld(book);
    const bool newEntry = store.NewEntryFlag || store.CurrentRecord == -1;
    if (newEntry) return AddToBookAsItIsNow(book, store, {NewRecord(form)});
    if (StillTheFileRead(book, store)) {
        std::vector<AddresseeRecord> none;  // the form is already in the shown entry
        return WriteWithNewRecords(book, store, none);
    }
    return AddToRereadBook(book, store, {NewRecord(form)}, replaced);
} catch (const std::bad_alloc&) {
    return SaveFailure(book, ENOMEM);
}

Outcome AddRecords(const BookLocation& book, const BookLock& lock, RecordStore& store,
                   const std::vector<AddresseeForm>& forms) try {
    if (!lock.Holds(book)) return NotHeld(book);
    std::vector<AddresseeRecord> fresh;
    fresh.reserve(forms.size());
    for (const AddresseeForm& form : forms) fresh.push_back(NewRecord(form));
    return AddToBookAsItIsNow(book, store, std::move(fresh));
} catch (const std::bad_alloc&) {
    return SaveFailure(book, ENOMEM);
}

Outcome ReplaceRecords(const BookLocation& book, const BookLock& lock, RecordStore& store,
                       std::vector<AddresseeRecord> records) try {
    if (!lock.Holds(book)) return NotHeld(book);
    RecordStore written;
    Outcome outcome = WriteWithNewRecords(book, written, records);
    if (outcome) store = std::move(written);
    return outcome;
} catch (const std::bad_alloc&) {
    return SaveFailure(book, ENOMEM);
}

Outcome RemoveRecord(const BookLocation& book, const BookLock& lock, RecordStore& store) try {
    if (!lock.Holds(book)) return NotHeld(book);
    if (store.CurrentRecord < 0 || static_cast<size_t>(store.CurrentRecord) >= store.entries.size()) {
        return Outcome::Failed(book.Path(), "no record is picked");
    }
    const AddresseeRecord& picked = store.entries[static_cast<size_t>(store.CurrentRecord)];
    // When another writer changed the book, the picked record is looked up
    // in the book as it is now by its six texts; one already gone is done.
    RecordStore now;
    RecordStore* target = &store;
    int64_t number = RecordNumberValue(picked.Get(AddresseeRecord::RecordNumber));
    if (!StillTheFileRead(book, store)) {
        if (Outcome reread = RereadBook(book, now); !reread) return reread;
        target = &now;
        auto same =
            std::ranges::find_if(now.entries, [&picked](const AddresseeRecord& r) { return SameAddressee(r, picked); });
        if (same == now.entries.end()) {
            store = std::move(now);
            return Outcome::Done();
        }
        number = RecordNumberValue(same->Get(AddresseeRecord::RecordNumber));
    }
    if (Outcome backup = MakeBackupCopy(book); !backup) return backup;

    auto removed = [number](const AddresseeRecord& r) {
        return RecordNumberValue(r.Get(AddresseeRecord::RecordNumber)) == number;
    };
    std::string text;
    int64_t counter = 0;
    for (const AddresseeRecord& r : target->entries) {
        if (!removed(r) && !r.Get(AddresseeRecord::Name).empty()) AppendRecordLine(text, r, NumberToText(counter++));
    }
    platform::FileStamp written;
    platform::FileResult result = WriteBookText(book, text, &written);
    if (!result.ok) return SaveFailure(book, result.error);
    // What reloading the file reads back.
    std::erase_if(target->entries, removed);
    KeepWrittenRecords(target->entries);
    target->bookStamp = written;
    if (target == &now) store = std::move(now);
    return Outcome::Done();
} catch (const std::bad_alloc&) {
    return SaveFailure(book, ENOMEM);
}

}  // namespace qm

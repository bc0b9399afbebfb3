// An address book file and the record store it is read into.
//
// Every change rewrites the whole file from the store, after copying it to the
// backup copy, and every load sorts the file by name first; so after every
// change the file is in name order with its records numbered 0, 1, 2, ...
// Rewrites go through a temporary file that replaces the book, so the book is
// never missing or cut short; when one fails the book keeps its content, the
// store stays as it was, and the outcome says what failed.
#pragma once

#include <string>
#include <vector>

#include "model/addressbook/record_store.h"
#include "os/outcome.h"

namespace qm {

// Where a book lives: its folder (with the trailing separator) and file name.
struct BookLocation {
    std::string folder;
    std::string file;
    std::string Path() const { return folder + file; }
    // The backup copy beside it (see BackupFileName).
    std::string BackupPath() const;
};

// Sorts and rewrites the book, then fills the store with record numbers equal
// to positions; CurrentRecord becomes -1. A missing book gives an empty store
// and creates nothing; an unreadable one gives an empty store and is left
// alone.
void LoadAddressBook(const BookLocation& book, RecordStore& store);

// The records a load would give, in the same order and numbering, read
// without writing, sorting on disk or creating anything. Fails, with no
// records, when the file is missing or cannot be read.
Outcome ReadAddressBook(const std::string& path, std::vector<AddresseeRecord>& records);

// Fills the store from the file without sorting it, creating an empty file
// when none exists. Leaves CurrentRecord and NewEntryFlag alone.
void ReloadAddressBook(const BookLocation& book, RecordStore& store);

// Reads, sorts and rewrites the book; no backup copy is made.
void SortAddressBook(const BookLocation& book, RecordStore& store);

// Rewrites the book from the store after a backup copy. In new-entry mode
// (NewEntryFlag set or CurrentRecord -1) the form goes in as an extra record
// with list flag "1". Then the store is put in the order that decides names
// differing only in letter case (Bob before bob), and CurrentRecord becomes
// -1. Fails, with the store and book unchanged, when the book could not be
// rewritten.
Outcome WriteAddressBook(const BookLocation& book, RecordStore& store, const AddresseeForm& form);

// Rewrites the book after a backup copy without the records carrying the
// record number of the entry at CurrentRecord, then reloads the store. Fails
// when CurrentRecord is not a position in the store or the book could not be
// rewritten (the store and book then stay unchanged).
Outcome RemoveRecord(const BookLocation& book, RecordStore& store);

}  // namespace qm

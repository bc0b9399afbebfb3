// Bringing a connected book and its address book on the server in step.
//
// The book stays the one every window, command and print reads, so all
// works offline; a sync first takes what changed on the server (each card
// read with the import rules), then sends what changed in the book since the
// last sync: a new record as a new card (If-None-Match: *), a changed one as
// its card with the new address (If-Match: the card's ETag, every other
// property kept), a deleted one deleted (If-Match). Nothing is lost when both
// sides changed a card: a change of other fields on each side is merged; a
// change of the same field keeps both, the server's card as it is and the
// book's record as a new card, and says so. A sync that cannot reach the
// server changes nothing; what the book changed waits for the next one.
#pragma once

#include <string>
#include <vector>

#include "model/addressbook/address_book.h"
#include "model/carddav/mirror.h"
#include "model/carddav/server.h"
#include "model/countries/countries.h"
#include "model/zip/zip_table.h"

namespace qm {

struct SyncReport {
    int added = 0, changed = 0, removed = 0;     // in the book, from the server
    int sent = 0, sentChanges = 0, deleted = 0;  // on the server, from the book
    std::vector<std::string> notes;              // both kept, a card skipped, a change merged

    // "2 records from the server, 1 changed, 0 removed; 1 card sent, ..." as one line.
    std::string Summary() const;
};

// Connects the book to the address book at `collection`: writes the
// connection file (no card known yet; the first sync reads them all). A
// book already connected fails.
Outcome ConnectBook(const BookLocation& book, const std::string& collection, const std::string& user);

// Syncs the book (held by `lock`) with its address book. Fails, with the
// book and its connection file unchanged, when the server cannot be reached
// or answers with an error before anything was sent; what was sent before a
// failure is kept in both.
Outcome SyncBook(const BookLocation& book, const BookLock& lock, const carddav::Account& account, const ZipTable& zips,
                 const CountryTable& countries, SyncReport& report);

}  // namespace qm

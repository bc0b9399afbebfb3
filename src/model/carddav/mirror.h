// A book connected to an address book on a CardDAV server keeps, beside it,
// what it last had in step with the server: the collection's address, the
// user, the sync token, and for each card its address on the server, its
// ETag and the record it gave. What differs between that and the book now
// is what Quillmark changed since (saved, deleted, filed by a print, while
// offline or not); what the server reports is what changed there.
//
// The file, NAME.carddav beside NAME.adb, is UTF-8 text, one item a line,
// fields apart by tabs, a tab, line feed or backslash in a field written
// \t, \n or \\:
//   # Quillmark address book connection, format 1
//   collection  URL
//   user        NAME
//   token       SYNC-TOKEN
//   card        HREF  ETAG  NAME  STREET  SUITE  CITY  STATE  ZIP  COUNTRY
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/addressbook/address_book.h"
#include "os/outcome.h"

namespace qm {

// A record's seven texts as the connection compares them: name, street,
// suite, city, state, ZIP and country code.
using RecordTexts = std::array<std::string, 7>;
RecordTexts TextsOf(const AddresseeRecord& record);
AddresseeRecord RecordOfTexts(const RecordTexts& texts);

struct MirroredCard {
    std::string href;  // the card's path on the server, as the server writes it
    std::string etag;
    RecordTexts record;
    friend bool operator==(const MirroredCard&, const MirroredCard&) = default;
};

struct Mirror {
    std::string collection;  // the address book's address
    std::string user;
    std::string syncToken;  // empty: the next sync lists every card
    std::vector<MirroredCard> cards;
    friend bool operator==(const Mirror&, const Mirror&) = default;
};

// NAME.carddav beside the book NAME.adb.
std::string MirrorPath(const BookLocation& book);

// Whether the book is connected: its connection file is there.
bool IsConnected(const BookLocation& book);

// Reads the connection file; fails with the reason when it is missing, of
// another format or damaged (a card line of the wrong number of fields).
Outcome ReadMirror(const std::string& path, Mirror& mirror);

// Writes it whole, replacing the file at no moment missing or partial.
Outcome WriteMirror(const std::string& path, const Mirror& mirror);

}  // namespace qm

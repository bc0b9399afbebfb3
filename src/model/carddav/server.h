// Talking to a CardDAV server (RFC 6352) about one user's address books:
// finding them (RFC 6764: the well-known address, the principal, the
// address-book home), listing what changed in one (RFC 6578 sync-collection,
// or every card's ETag where the server has no sync), fetching cards, and
// writing and deleting a card only when it is still as Quillmark last saw it
// (If-Match, If-None-Match). Every answer is bounded in size and time; a
// failure says what the server answered in words.
#pragma once

#include <string>
#include <vector>

#include "os/http.h"
#include "os/outcome.h"

namespace qm::carddav {

struct Account {
    std::string user;
    std::string password;
};

struct AddressBookFound {
    std::string url;
    std::string name;  // the display name, else the last part of the address
};

// The address books the user has on the server at `url` (the server's
// address, or an address book's own address).
Outcome DiscoverAddressBooks(const std::string& url, const Account& account, std::vector<AddressBookFound>& found);

struct CardVersion {
    std::string href;
    std::string etag;
};

struct Changes {
    std::vector<CardVersion> changed;  // new or changed since the token
    std::vector<std::string> removed;  // hrefs
    std::string syncToken;             // the token to ask with next time
    bool everyCard = false;            // `changed` lists every card (no token, or the server has no sync)
};

// What changed in the collection since `syncToken` (empty: every card). A
// token the server no longer knows gives every card.
Outcome ListChanges(const std::string& collection, const Account& account, const std::string& syncToken,
                    Changes& changes);

struct Card {
    std::string href;
    std::string etag;
    std::string text;  // the vCard
};

// The cards at the hrefs (asked a hundred at a time, or one by one from a
// server that cannot send several); a card the server no longer has is left out.
Outcome FetchCards(const std::string& collection, const Account& account, const std::vector<std::string>& hrefs,
                   std::vector<Card>& cards);

// What a write found on the server.
enum class WriteResult {
    Done,
    Changed,  // the card is not as Quillmark last saw it (412)
    Gone,     // the card is not there (404)
};

// One card, read again. `result` is Gone when the server has no such card.
Outcome FetchCard(const std::string& collection, const Account& account, const std::string& href, Card& card,
                  WriteResult& result);

// Writes the card: a new one (`etag` empty) only when none is at the href,
// a changed one only when the server's card still has `etag`. `newEtag`
// gets the server's ETag for it when it says.
Outcome PutCard(const std::string& collection, const Account& account, const std::string& href, const std::string& text,
                const std::string& etag, std::string& newEtag, WriteResult& result);

// Deletes the card when the server's card still has `etag`.
Outcome DeleteCard(const std::string& collection, const Account& account, const std::string& href,
                   const std::string& etag, WriteResult& result);

// The reason for a status the server answered, in words.
std::string StatusReason(long status);

// The bounds every exchange keeps to.
platform::HttpLimits ServerLimits();

}  // namespace qm::carddav

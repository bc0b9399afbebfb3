/*
 * Syncs an address book both ways with a CardDAV collection, using a mirror of the cards as they
 * stood at the last sync as the common base. ChangesInBook compares the book with the mirror to
 * find records changed, deleted and new here. Sync::TakeServerChanges applies the server's changes
 * since the sync token to book and mirror, merging field by field with local changes, then
 * SendBookChanges sends what remains. Cards leaving the mirror are only marked in gone_ and
 * dropped by DropGoneCards at the end, so mirror positions stay valid throughout. SyncBook ties
 * this together and writes book and mirror only when they changed.
 */
#include "model/carddav/book_sync.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include "model/carddav/card_record.h"
#include "text/letters.h"

namespace qm {

namespace {

using carddav::WriteResult;

// A record needs a name; a card that does not read as a record is mirrored with all texts empty.
bool IsRecord(const RecordTexts& texts) { return !texts[0].empty(); }

std::string KeyOf(const RecordTexts& texts) {
    std::string key;
    // A separator byte after each text keeps "ab","c" apart from "a","bc".
    for (const std::string& t : texts) key += t + '\x1f';
    return key;
}

// What the book changed since the last sync, by the mirror's cards.
struct LocalChanges {
    std::map<size_t, RecordTexts> changed;  // mirror card: the book's record now
    std::set<size_t> deleted;               // mirror cards
    std::vector<RecordTexts> fresh;         // records no card has
};

// A record gone from the book and one new in it are one record changed
// when they have the same name, or else the same street and ZIP.
bool SameAddressee(const RecordTexts& before, const RecordTexts& now, bool byName) {
    // Names compare by FoldedLetters; the address test needs a non-empty street, so two records
    // without one never pair.
    if (byName) return FoldedLetters(before[0]) == FoldedLetters(now[0]);
    return !before[1].empty() && before[1] == now[1] && before[5] == now[5];
}

LocalChanges ChangesInBook(const std::vector<AddresseeRecord>& book, const Mirror& mirror) {
    // A count per exact key, since the book can hold the same record twice.
    std::unordered_map<std::string, int> inBook;
    std::vector<RecordTexts> texts;
    for (const AddresseeRecord& r : book) {
        texts.push_back(TextsOf(r));
        ++inBook[KeyOf(texts.back())];
    }
    std::vector<size_t> gone;
    for (size_t i = 0; i < mirror.cards.size(); ++i) {
        if (!IsRecord(mirror.cards[i].record)) continue;
        auto found = inBook.find(KeyOf(mirror.cards[i].record));
        // Each mirror card uses up one book record with its texts; a card with none left is gone
        // from the book, as changed or deleted.
        if (found != inBook.end() && found->second > 0)
            --found->second;
        else
            gone.push_back(i);
    }
    LocalChanges changes;
    // Counts left over are book records no card accounts for, each new here. Example: two
    // identical records and one card for them leave a count of one, so one copy is fresh.
    for (const RecordTexts& t : texts) {
        int& left = inBook[KeyOf(t)];
        if (left > 0) {
            --left;
            changes.fresh.push_back(t);
        }
    }
    // Pairing by name runs over every gone card before pairing by street and ZIP, so a name match
    // wins; each fresh record pairs with at most one card.
    for (const bool byName : {true, false}) {
        for (size_t i : gone) {
            if (changes.changed.count(i)) continue;
            auto now = std::ranges::find_if(
                changes.fresh, [&](const RecordTexts& t) { return SameAddressee(mirror.cards[i].record, t, byName); });
            if (now == changes.fresh.end()) continue;
            changes.changed[i] = *now;
            changes.fresh.erase(now);
        }
    }
    // Gone cards that no new record took were deleted here.
    for (size_t i : gone) {
        if (!changes.changed.count(i)) changes.deleted.insert(i);
    }
    return changes;
}

// Each field as the side that changed it has it; none when both changed one.
std::optional<RecordTexts> Merged(const RecordTexts& base, const RecordTexts& local, const RecordTexts& server) {
    RecordTexts merged;
    for (size_t i = 0; i < merged.size(); ++i) {
        // Per field: if the server kept the base or both sides agree, the local text; if only the
        // server changed it, the server's; if both changed it differently, no merge. Example: base
        // "1 Elm", here "2 Elm", server "1 Elm" gives "2 Elm".
        if (local[i] == server[i] || server[i] == base[i])
            merged[i] = local[i];
        else if (local[i] == base[i])
            merged[i] = server[i];
        else
            return std::nullopt;
    }
    return merged;
}

std::string Named(const RecordTexts& r) { return "\"" + r[0] + "\""; }

// The sync's working state: the book's records as they will be written, and
// the mirror as it will be.
class Sync {
public:
    Sync(const carddav::Account& account, const ZipTable& zips, const CountryTable& countries, Mirror& mirror,
         std::vector<AddresseeRecord>& book, SyncReport& report)
        : account_(account), zips_(zips), countries_(countries), mirror_(mirror), book_(book), report_(report) {
        // index_ maps each href to its mirror position; AddCard keeps it in step and DropGoneCards
        // rebuilds it.
        for (size_t i = 0; i < mirror_.cards.size(); ++i) index_.emplace(mirror_.cards[i].href, i);
    }

    Outcome TakeServerChanges(LocalChanges& local, std::string& token);
    Outcome SendBookChanges(LocalChanges& local);
    void DropGoneCards();

private:
    std::optional<size_t> CardAt(const std::string& href) const {
        const auto found = index_.find(href);
        if (found == index_.end()) return std::nullopt;
        return found->second;
    }
    void AddCard(MirroredCard card) {
        index_.emplace(card.href, mirror_.cards.size());
        mirror_.cards.push_back(std::move(card));
    }
    // The book's record with these texts takes the new ones, keeping its list
    // flag; with no new ones it leaves the book. False when none has them.
    bool Replace(const RecordTexts& before, const std::optional<RecordTexts>& after) {
        // The first book record with exactly these texts is the one changed.
        auto found = std::ranges::find_if(book_, [&](const AddresseeRecord& r) { return TextsOf(r) == before; });
        if (found == book_.end()) return false;
        if (!after) {
            book_.erase(found);
            return true;
        }
        // The list flag is not among the synced texts, so the replaced record's flag is carried
        // over.
        const std::string flag(found->Get(AddresseeRecord::ListFlag));
        *found = RecordOfTexts(*after);
        found->Set(AddresseeRecord::ListFlag, flag);
        return true;
    }
    void Add(const RecordTexts& record) { book_.push_back(RecordOfTexts(record)); }
    void TakeCard(const carddav::Card& card, LocalChanges& local);
    Outcome SendChange(size_t index, RecordTexts record, LocalChanges& local);
    Outcome SendDelete(size_t index);
    Outcome SendNew(const RecordTexts& record);

    const carddav::Account& account_;
    const ZipTable& zips_;
    const CountryTable& countries_;
    Mirror& mirror_;
    std::vector<AddresseeRecord>& book_;
    SyncReport& report_;
    std::set<size_t> gone_;                          // mirror cards to drop at the end
    std::unordered_map<std::string, size_t> index_;  // mirror cards by href
};

void Sync::TakeCard(const carddav::Card& card, LocalChanges& local) {
    // A card that does not read as a record still enters the mirror, with empty texts.
    const CardRecord read = RecordOfCard(card.text, zips_, countries_);
    const RecordTexts server = read.record.value_or(RecordTexts{});
    const std::optional<size_t> at = CardAt(card.href);
    if (!at) {
        AddCard({card.href, card.etag, server});
        if (!read.record) return;
        // The book's own new record, sent by another sync that did not finish, or the same addressee filed at two desks.
        auto same = std::ranges::find(local.fresh, server);
        if (same != local.fresh.end()) {
            local.fresh.erase(same);
            return;
        }
        Add(server);
        ++report_.added;
        return;
    }
    // The mirror now takes the server's version; base keeps the texts of the last sync for the
    // merge.
    MirroredCard& mirrored = mirror_.cards[*at];
    const RecordTexts base = mirrored.record;
    mirrored.etag = card.etag;
    mirrored.record = server;
    if (auto changedHere = local.changed.find(*at); changedHere != local.changed.end()) {
        const RecordTexts mine = changedHere->second;
        // A card that no longer reads as a record cannot be merged.
        const std::optional<RecordTexts> merged = read.record ? Merged(base, mine, server) : std::nullopt;
        if (merged) {
            Replace(mine, merged);
            // When the merge equals the server's texts nothing is left to send; otherwise the
            // merged texts stay pending for SendBookChanges.
            if (*merged == server)
                local.changed.erase(changedHere);
            else
                changedHere->second = *merged;
            if (*merged != mine)
                report_.notes.push_back(Named(mine) + ": changed here and on the server; both changes kept");
            return;
        }
        // No merge: this side's version is sent later as a new card, and the server's record joins
        // the book beside it.
        local.changed.erase(changedHere);
        local.fresh.push_back(mine);
        if (read.record) Add(server);
        report_.notes.push_back(Named(mine) +
                                ": changed here and on the server in the same place; both kept, the "
                                "server's card as it is and this one as a new card");
        return;
    }
    // The local deletion is dropped and the server's changed card comes back into the book.
    if (local.deleted.count(*at)) {
        local.deleted.erase(*at);
        if (read.record) Add(server);
        report_.notes.push_back(Named(server) + ": deleted here but changed on the server; the server's card is kept");
        return;
    }
    // No conflict: the server's texts replace the base record, or join the book when that record
    // is no longer there; a card that no longer reads as a record removes it.
    if (IsRecord(base)) {
        if (!Replace(base, read.record) && read.record) Add(server);
    } else if (read.record) {
        Add(server);
    }
    // A base record whose card no longer reads counts as removed; otherwise a readable card counts
    // as changed over a base record, added over none.
    if (IsRecord(base) && !read.record)
        ++report_.removed;
    else if (read.record)
        ++(IsRecord(base) ? report_.changed : report_.added);
}

Outcome Sync::TakeServerChanges(LocalChanges& local, std::string& token) {
    carddav::Changes changes;
    // Fails before book or mirror is touched.
    if (Outcome listed = carddav::ListChanges(mirror_.collection, account_, mirror_.syncToken, changes); !listed)
        return listed;
    std::map<std::string, std::string> listed;  // href: ETag
    std::vector<std::string> wanted;
    for (const carddav::CardVersion& v : changes.changed) {
        listed.emplace(v.href, v.etag);
        const std::optional<size_t> at = CardAt(v.href);
        // Fetched when the mirror lacks the card, the listing gives no ETag, or the ETag differs;
        // unchanged cards are skipped.
        if (!at || v.etag.empty() || mirror_.cards[*at].etag != v.etag) wanted.push_back(v.href);
    }
    std::vector<std::string> removed = changes.removed;
    // A full listing: any mirrored card missing from it is gone from the server.
    if (changes.everyCard) {
        for (const MirroredCard& c : mirror_.cards) {
            if (!listed.count(c.href)) removed.push_back(c.href);
        }
    }
    std::vector<carddav::Card> cards;
    // All cards are fetched before any removal is applied, so a failed fetch leaves book and
    // mirror untouched.
    if (Outcome fetched = carddav::FetchCards(mirror_.collection, account_, wanted, cards); !fetched) return fetched;
    for (const std::string& href : removed) {
        const std::optional<size_t> at = CardAt(href);
        // Unknown hrefs and cards already marked gone are skipped, so a card removed twice counts
        // once.
        if (!at || gone_.count(*at)) continue;
        gone_.insert(*at);
        const RecordTexts& base = mirror_.cards[*at].record;
        if (auto changedHere = local.changed.find(*at); changedHere != local.changed.end()) {
            local.fresh.push_back(changedHere->second);
            report_.notes.push_back(Named(changedHere->second) +
                                    ": deleted on the server but changed here; sent again as a new card");
            local.changed.erase(changedHere);
        } else if (!local.deleted.erase(*at) && IsRecord(base)) {
            Replace(base, std::nullopt);
            ++report_.removed;
        }
    }
    for (carddav::Card& card : cards) {
        // A card fetched by itself may come without its ETag; the listing has it.
        if (card.etag.empty()) card.etag = listed[card.href];
        TakeCard(card, local);
    }
    // The token is handed back only once every server change is taken.
    token = changes.syncToken;
    return Outcome::Done();
}

Outcome Sync::SendChange(size_t index, RecordTexts record, LocalChanges& local) {
    // Up to three rounds of fetch, merge and write; a write that does not report Done starts
    // another round with a fresh fetch.
    for (int attempt = 0; attempt < 3; ++attempt) {
        MirroredCard& mirrored = mirror_.cards[index];
        carddav::Card card;
        WriteResult found = WriteResult::Done;
        if (Outcome read = carddav::FetchCard(mirror_.collection, account_, mirrored.href, card, found); !read)
            return read;
        // Deleted on the server meanwhile: the local version goes up as a new card.
        if (found == WriteResult::Gone) {
            gone_.insert(index);
            return SendNew(record);
        }
        RecordTexts before = mirrored.record;
        if (card.etag != mirrored.etag) {
            // Changed on the server since the last sync: merged, or both kept.
            const CardRecord server = RecordOfCard(card.text, zips_, countries_);
            const std::optional<RecordTexts> merged =
                server.record ? Merged(mirrored.record, record, *server.record) : std::nullopt;
            mirrored.etag = card.etag;
            mirrored.record = server.record.value_or(RecordTexts{});
            if (!merged) {
                if (server.record) Add(*server.record);
                report_.notes.push_back(Named(record) +
                                        ": changed here and on the server in the same place; both "
                                        "kept, the server's card as it is and this one as a new card");
                return SendNew(record);
            }
            Replace(record, merged);
            record = *merged;
            before = mirrored.record;
            // The merge equals the server's card, so there is nothing to write.
            if (record == before) return Outcome::Done();
        }
        const std::string text = CardWithRecord(card.text, before, record, countries_);
        std::string etag;
        WriteResult written = WriteResult::Done;
        // The fetched card's ETag goes with the write.
        if (Outcome put = carddav::PutCard(mirror_.collection, account_, mirrored.href, text, card.etag, etag, written);
            !put)
            return put;
        if (written == WriteResult::Done) {
            mirrored.etag = etag;
            mirrored.record = record;
            ++report_.sentChanges;
            return Outcome::Done();
        }
    }
    (void)local;
    return Outcome::Failed(mirror_.collection, "the card keeps changing on the server; try again");
}

Outcome Sync::SendDelete(size_t index) {
    MirroredCard& mirrored = mirror_.cards[index];
    WriteResult result = WriteResult::Done;
    if (Outcome deleted = carddav::DeleteCard(mirror_.collection, account_, mirrored.href, mirrored.etag, result);
        !deleted)
        return deleted;
    // Done and Gone both drop the card from the mirror; only Done counts as deleted.
    if (result != WriteResult::Changed) {
        gone_.insert(index);
        if (result == WriteResult::Done) ++report_.deleted;
        return Outcome::Done();
    }
    // Changed on the server since: the server's card is kept, and comes back.
    carddav::Card card;
    WriteResult found = WriteResult::Done;
    if (Outcome read = carddav::FetchCard(mirror_.collection, account_, mirrored.href, card, found); !read) return read;
    if (found == WriteResult::Gone) {
        gone_.insert(index);
        return Outcome::Done();
    }
    const CardRecord server = RecordOfCard(card.text, zips_, countries_);
    mirrored.etag = card.etag;
    mirrored.record = server.record.value_or(RecordTexts{});
    if (server.record) {
        Add(*server.record);
        report_.notes.push_back(Named(*server.record) +
                                ": deleted here but changed on the server; the server's card is kept");
    }
    return Outcome::Done();
}

Outcome Sync::SendNew(const RecordTexts& record) {
    // The card's path comes from the collection address: any query removed, a trailing slash
    // ensured, then everything up to the first slash after "://" (the scheme and host) dropped.
    std::string folder = mirror_.collection.substr(0, mirror_.collection.find('?'));
    if (folder.empty() || folder.back() != '/') folder += '/';
    const size_t scheme = folder.find("://");
    const std::string path = folder.substr(folder.find('/', scheme == std::string::npos ? 0 : scheme + 3));
    // Each attempt takes a fresh uid and so a fresh href; a result other than Done tries another.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::string uid = NewCardUid();
        const std::string href = path + uid + ".vcf";
        std::string etag;
        WriteResult written = WriteResult::Done;
        if (Outcome put = carddav::PutCard(mirror_.collection, account_, href, NewCard(record, uid, countries_), "",
                                           etag, written);
            !put)
            return put;
        if (written == WriteResult::Done) {
            AddCard({href, etag, record});
            ++report_.sent;
            return Outcome::Done();
        }
    }
    return Outcome::Failed(mirror_.collection, "the server refuses every new card's address");
}

Outcome Sync::SendBookChanges(LocalChanges& local) {
    // Iterates a copy because entries are erased as they are sent; each is erased only after
    // success, so on failure the unsent ones remain.
    const std::map<size_t, RecordTexts> changed = local.changed;
    for (const auto& [index, record] : changed) {
        if (Outcome sent = SendChange(index, record, local); !sent) return sent;
        local.changed.erase(index);
    }
    for (const size_t index : std::set<size_t>(local.deleted)) {
        if (Outcome sent = SendDelete(index); !sent) return sent;
        local.deleted.erase(index);
    }
    // Sent from the back and popped only after success.
    while (!local.fresh.empty()) {
        if (Outcome sent = SendNew(local.fresh.back()); !sent) return sent;
        local.fresh.pop_back();
    }
    return Outcome::Done();
}

void Sync::DropGoneCards() {
    std::vector<MirroredCard> kept;
    for (size_t i = 0; i < mirror_.cards.size(); ++i) {
        // Kept cards close ranks, so every position after a gone one shifts and the index is
        // rebuilt.
        if (!gone_.count(i)) kept.push_back(std::move(mirror_.cards[i]));
    }
    mirror_.cards = std::move(kept);
    gone_.clear();
    index_.clear();
    for (size_t i = 0; i < mirror_.cards.size(); ++i) index_.emplace(mirror_.cards[i].href, i);
}

// Count(1, ...) gives "1 record added", Count(2, ...) "2 records added".
std::string Count(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

}  // namespace

std::string SyncReport::Summary() const {
    return "from the server: " + Count(added, "record added", "records added") + ", " + std::to_string(changed) +
           " changed, " + std::to_string(removed) + " removed; to the server: " + Count(sent, "new card", "new cards") +
           ", " + std::to_string(sentChanges) + " changed, " + std::to_string(deleted) + " deleted";
}

Outcome ConnectBook(const BookLocation& book, const std::string& collection, const std::string& user) {
    const std::string path = MirrorPath(book);
    // A book joins at most one collection; a new mirror holds only the collection and user.
    if (IsConnected(book)) return Outcome::Failed(path, "the book is already connected to an address book");
    Mirror mirror;
    mirror.collection = collection;
    mirror.user = user;
    return WriteMirror(path, mirror);
}

Outcome SyncBook(const BookLocation& book, const BookLock& lock, const carddav::Account& account, const ZipTable& zips,
                 const CountryTable& countries, SyncReport& report) {
    // Reset, so counts from an earlier call do not carry over.
    report = SyncReport{};
    if (!lock.Holds(book)) return Outcome::Failed(book.Path(), kBookInUse);
    Mirror mirror;
    if (Outcome read = ReadMirror(MirrorPath(book), mirror); !read) return read;
    std::vector<AddresseeRecord> records;
    // A book file that does not exist yet syncs as empty.
    if (platform::StampOf(book.Path())) {
        if (Outcome read = ReadAddressBook(book.Path(), records); !read) return read;
    }
    // Nameless records take no part in the sync.
    std::erase_if(records, [](const AddresseeRecord& r) { return r.Get(AddresseeRecord::Name).empty(); });
    // Snapshots, so each file is written only if the sync changed it.
    const std::vector<AddresseeRecord> before = records;
    const Mirror mirrorBefore = mirror;
    LocalChanges local = ChangesInBook(records, mirror);

    Sync sync(account, zips, countries, mirror, records, report);
    std::string token;
    if (Outcome taken = sync.TakeServerChanges(local, token); !taken) return taken;
    // Stored even if sending fails below, since the server's changes are already in book and
    // mirror.
    mirror.syncToken = token;
    // What was sent before a failure is written down, so it is not sent twice.
    Outcome sent = sync.SendBookChanges(local);
    // Gone cards are dropped before the mirror is compared and written.
    sync.DropGoneCards();
    if (records != before) {
        RecordStore store;
        if (Outcome written = ReplaceRecords(book, lock, store, records); !written) return written;
    }
    if (mirror != mirrorBefore) {
        if (Outcome written = WriteMirror(MirrorPath(book), mirror); !written) return written;
    }
    // Book and mirror are written first; the send outcome is reported last.
    return sent;
}

}  // namespace qm

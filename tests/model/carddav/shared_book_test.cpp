// A book connected to an address book on a real CardDAV server (Radicale on
// loopback), with curl as the other desk's client: discovery, a first sync,
// changes both ways with every other property of a card kept, conflicts, a
// server that is away, deletes, and two desks on one address book.
#include <gtest/gtest.h>

#include <algorithm>

#include "model/carddav/book_sync.h"
#include "model/carddav/card_record.h"
#include "support/radicale_server.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

using test::CurlDelete;
using test::CurlGet;
using test::CurlPut;

// The data folder under the source tree, with its trailing slash, so a file name can be appended
// directly, as SetUp does with countries.dat.
const std::string kData = std::string(QUILLMARK_SOURCE_DIR) + "/data/";

// A card put or deleted: Radicale answers 201, 200 or 204.
bool Done(int status) { return status / 100 == 2; }

// Builds a vCard 3.0 text with CRLF line ends. `more` is inserted before the ADR line and must
// carry its own CRLF. An empty `adr` leaves the ADR line out entirely, which is how the "No
// Address" cards of the first-sync test are made. For example, Card("a", "Ann Able", ";;1 First
// St;Springfield;IL;62701;") gives BEGIN, VERSION, UID:a, FN:Ann Able, ADR;TYPE=HOME:;;1 First
// St;... and END.
std::string Card(const std::string& uid, const std::string& fn, const std::string& adr, const std::string& more = "") {
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid + "\r\nFN:" + fn + "\r\n" + more +
           (adr.empty() ? "" : "ADR;TYPE=HOME:" + adr + "\r\n") + "END:VCARD\r\n";
}

// One desk: its own folder, its own book, connected to alice's address book.
struct Desk {
    // Each Desk owns its temporary folder, so two desks in one test keep separate book files and
    // separate connection mirrors.
    test::TempFolder folder;
    // Declared after `folder` on purpose: members are built in declaration order, so folder.path()
    // already exists when the book location is made from it.
    BookLocation book{folder.path(), "Office.adb"};
};

// gtest builds a new fixture for each test, so every test gets its own RadicaleServer object and
// freshly loaded country and ZIP tables. Every SyncBook call below is given these tables.
class SharedBook : public ::testing::Test {
protected:
    void SetUp() override {
        // ASSERT in SetUp stops the test before any sync if the data files are missing, because
        // every sync needs both tables.
        ASSERT_TRUE(countries.Load(kData + "countries.dat"));
        ASSERT_TRUE(LoadZipTable(kData, zips));
    }

    // Must run before the first Sync of a desk. The ASSERT returns only from this helper, so a
    // failed connect is reported while the calling test carries on.
    void Connect(Desk& desk) { ASSERT_TRUE(ConnectBook(desk.book, server.Office(), "alice")); }

    // Takes the book lock the way any writer must. If the lock cannot be had, the Outcome that
    // Acquire filled is returned and nothing is sent. The default account is alice/secret; the
    // wrong-password test passes another one to get a 401.
    Outcome Sync(Desk& desk, SyncReport& report, const carddav::Account& account = {"alice", "secret"}) {
        Outcome held;
        std::optional<BookLock> lock = BookLock::Acquire(desk.book, held);
        if (!lock) return held;
        // The lock is handed to SyncBook by reference and released when `lock` goes out of scope
        // on return, so the next Save or Sync on this desk can take it.
        return SyncBook(desk.book, *lock, account, zips, countries, report);
    }
    // Any failure is reported with the outcome's path and reason, but the report is still
    // returned, so the counts a test checks afterwards show what was done before the failure.
    SyncReport Synced(Desk& desk) {
        SyncReport report;
        const Outcome synced = Sync(desk, report);
        EXPECT_TRUE(synced) << synced.path << ": " << synced.reason;
        return report;
    }

    // A book that has not been written yet (StampOf is false, as for a desk before its first sync)
    // reads as empty instead of failing. Each record comes back as texts in the order the tests
    // write them: name, street, suite, city, state, ZIP, country.
    static std::vector<RecordTexts> Records(const Desk& desk) {
        std::vector<AddresseeRecord> records;
        if (platform::StampOf(desk.book.Path())) {
            EXPECT_TRUE(ReadAddressBook(desk.book.Path(), records));
        }
        std::vector<RecordTexts> texts;
        for (const AddresseeRecord& r : records) texts.push_back(TextsOf(r));
        return texts;
    }
    // Rereads the book on every call and returns the first record whose name matches exactly, or
    // nullopt, which the tests use as false.
    static std::optional<RecordTexts> Named(const Desk& desk, const std::string& name) {
        for (const RecordTexts& r : Records(desk)) {
            if (r[0] == name) return r;
        }
        return std::nullopt;
    }
    // The book as a window leaves it: the record of that name changed to `now`, or a new one.
    void Save(Desk& desk, const std::string& name, const RecordTexts& now) {
        // Save follows the same lock, read, change, and ReplaceRecords sequence as Sync, so a sync
        // never sees a half-written book.
        Outcome held;
        std::optional<BookLock> lock = BookLock::Acquire(desk.book, held);
        ASSERT_TRUE(lock);
        std::vector<AddresseeRecord> records;
        if (platform::StampOf(desk.book.Path())) {
            ASSERT_TRUE(ReadAddressBook(desk.book.Path(), records));
        }
        // The record is looked up by its old name, so a rename keeps the same record. Saving "Pat
        // Smith" with the texts of "Patricia Smith" changes that record instead of adding a second
        // one.
        auto found = std::ranges::find_if(
            records, [&](const AddresseeRecord& r) { return r.Get(AddresseeRecord::Name) == name; });
        if (found == records.end())
            records.push_back(RecordOfTexts(now));
        else
            *found = RecordOfTexts(now);
        // A fresh, empty RecordStore is passed for each write; nothing is kept between saves.
        RecordStore store;
        ASSERT_TRUE(ReplaceRecords(desk.book, *lock, store, records));
    }
    // Unlike Save, this reads the book without checking that it exists, so it needs a book already
    // written. Every record of that name is removed.
    void Delete(Desk& desk, const std::string& name) {
        Outcome held;
        std::optional<BookLock> lock = BookLock::Acquire(desk.book, held);
        ASSERT_TRUE(lock);
        std::vector<AddresseeRecord> records;
        ASSERT_TRUE(ReadAddressBook(desk.book.Path(), records));
        std::erase_if(records, [&](const AddresseeRecord& r) { return r.Get(AddresseeRecord::Name) == name; });
        RecordStore store;
        ASSERT_TRUE(ReplaceRecords(desk.book, *lock, store, records));
    }

    // The card is fetched as <address book URL><uid>.vcf, the same name the tests PUT it under,
    // and a status other than 200 is reported. The raw body lets a test search for exact property
    // lines.
    std::string ServerCard(const std::string& uid) {
        std::string body;
        EXPECT_EQ(CurlGet(server.Office() + uid + ".vcf", body), 200);
        return body;
    }
    // The address books's cards as Quillmark reads them, fetched by another sync.
    std::vector<RecordTexts> ServerRecords() {
        Desk reader;
        Connect(reader);
        Synced(reader);
        return Records(reader);
    }

    test::RadicaleServer server;
    CountryTable countries;
    ZipTable zips;
};

// Discovery is checked against the server's root, alice's home, and an address book's own URL,
// with a wrong password, a user without books, and plain http.
TEST_F(SharedBook, FindsTheUsersAddressBooksFromTheServersAddress) {
    // From here on alice has two address books, so discovery from the root or her home finds 2,
    // while the Office URL finds only itself.
    server.AddAddressBook("family", "Family");
    struct Case {
        std::string url, user, password;
        size_t books;
        std::string reason;  // in the failure, when none
    };
    const std::vector<Case> cases = {
        {server.Root(), "alice", "secret", 2, ""},
        {server.Office(), "alice", "secret", 1, ""},  // an address book's own address
        {server.Root() + "alice/", "alice", "secret", 2, ""},
        {server.Root(), "alice", "wrong", 0, "user name or password"},
        {server.Root() + "bob/", "bob", "hidden", 0, "no address book"},
        {"http://192.0.2.1/", "alice", "secret", 0, "https://"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url + " " + c.user);
        std::vector<carddav::AddressBookFound> found;
        const Outcome outcome = carddav::DiscoverAddressBooks(c.url, {c.user, c.password}, found);
        // A count of zero marks a case that must fail, and its reason must contain the case's
        // text; found books are not checked for these cases.
        if (c.books == 0) {
            EXPECT_FALSE(outcome);
            EXPECT_NE(outcome.reason.find(c.reason), std::string::npos) << outcome.reason;
            continue;
        }
        ASSERT_TRUE(outcome) << outcome.reason;
        ASSERT_EQ(found.size(), c.books);
        // Every successful case must list Office at exactly server.Office(), the same URL that
        // Connect ties a book to.
        auto office = std::ranges::find_if(found, [](const auto& b) { return b.name == "Office"; });
        ASSERT_NE(office, found.end());
        EXPECT_EQ(office->url, server.Office());
    }
}

TEST_F(SharedBook, AFirstSyncFilesEveryCardWithAPostalAddressAndSendsTheBooksOwn) {
    test::TempFolder cards;
    // A base64 photo of 3000 bytes, added to each case-3 card so that some cards are large.
    const std::string photo = "PHOTO;ENCODING=b;TYPE=JPEG:" + std::string(3000, 'A') + "\r\n";
    // i % 5 picks the kind of card: 0 a US address, 1 a French one, 2 a company with no country, 3
    // a US address with a photo, 4 no address. Four kinds in five have an address, so 200 cards
    // give the 160 added below.
    for (int i = 0; i < 200; ++i) {
        std::string card;
        const std::string uid = "c" + std::to_string(i);
        switch (i % 5) {
            case 0:
                card = Card(uid, "Pat Person" + std::to_string(i),
                            ";;" + std::to_string(i) + " Maple Ave;Springfield;IL;62701;USA");
                break;
            case 1:
                card = Card(uid, "Kim Abroad" + std::to_string(i),
                            ";;" + std::to_string(i) + " Rue de Rivoli;Paris;;75001;France");
                break;
            case 2:
                card = Card(uid, "Acme Works " + std::to_string(i),
                            ";;" + std::to_string(i) + " Industry Rd;Portland;OR;97201;",
                            "ORG:Acme Works " + std::to_string(i) + "\r\n");
                break;
            case 3:
                card = Card(uid, "Lee Photo" + std::to_string(i),
                            ";;" + std::to_string(i) + " Oak St;Austin;TX;78701;US", photo);
                break;
            default: card = Card(uid, "No Address" + std::to_string(i), "", "TEL:+1 555 0100\r\n"); break;
        }
        test::WriteBytes(cards.File("card" + std::to_string(i) + ".vcf"), card);
    }
    // Puts all 200 files in one curl call through the bracketed range; a return of 0 means curl
    // succeeded.
    ASSERT_EQ(test::CurlPutFolder(cards.path(), "card[0-199].vcf", server.Office()), 0);

    Desk desk;
    // Saved before Connect, so the book already holds one record of its own, which the first sync
    // sends (sent == 1). That makes 160 + 1 = 161 records.
    Save(desk, "Dana Local", {"Dana Local", "1 Main St", "", "Springfield", "IL", "62701", ""});
    Connect(desk);
    const SyncReport report = Synced(desk);
    EXPECT_EQ(report.added, 160);
    EXPECT_EQ(report.sent, 1);
    const std::vector<RecordTexts> records = Records(desk);
    EXPECT_EQ(records.size(), 161u);
    const RecordTexts paris = Named(desk, "Kim Abroad1").value_or(RecordTexts{});
    // France becomes the country code FR, with an empty state, while "USA" cards keep an empty
    // country.
    EXPECT_EQ(paris, (RecordTexts{"Kim Abroad1", "1 Rue de Rivoli", "", "Paris", "", "75001", "FR"}));
    EXPECT_TRUE(Named(desk, "Lee Photo3"));
    EXPECT_TRUE(Named(desk, "Acme Works 2"));
    EXPECT_FALSE(Named(desk, "No Address4"));

    // The book's own record is a card now, which another desk reads.
    Desk other;
    Connect(other);
    Synced(other);
    EXPECT_TRUE(Named(other, "Dana Local"));
    EXPECT_EQ(Records(other).size(), 161u);
    // A second sync with nothing changed changes nothing.
    const SyncReport again = Synced(desk);
    // Comparing with an empty report's summary checks that every count is zero without naming each
    // field.
    EXPECT_EQ(again.Summary(), SyncReport{}.Summary());
}

TEST_F(SharedBook, ARecordSavedHereChangesOnlyTheAddressOfItsCard) {
    const std::string more =
        "N:Smith;Pat;;;\r\nTEL;TYPE=CELL:+1 555 0100\r\nEMAIL:pat@example.org\r\nNOTE:Likes long letters\\, "
        "and stamps\r\nX-FAVOURITE-COLOUR:green\r\nPHOTO;ENCODING=b;TYPE=PNG:iVBORw0KGgo=\r\n";
    ASSERT_EQ(
        CurlPut(server.Office() + "pat.vcf", Card("pat", "Pat Smith", ";;12 Elm St;Springfield;IL;62701;USA", more)),
        201);
    Desk desk;
    Connect(desk);
    Synced(desk);
    Save(desk, "Pat Smith", {"Pat Smith", "9 Birch Rd", "Apt 4", "Portland", "OR", "97201", ""});
    // Only the one saved record counts as a change sent.
    EXPECT_EQ(Synced(desk).sentChanges, 1);

    const std::string card = ServerCard("pat");
    // The suite goes into the ADR's second component and the street into the third, with an empty
    // country: ";Apt 4;9 Birch Rd;Portland;OR;97201;".
    EXPECT_NE(card.find("ADR;TYPE=HOME:;Apt 4;9 Birch Rd;Portland;OR;97201;"), std::string::npos) << card;
    EXPECT_EQ(card.find("12 Elm St"), std::string::npos) << card;
    // Each property that the book does not hold must come back byte for byte, including the
    // escaped comma in NOTE and the photo.
    for (const char* kept :
         {"TEL;TYPE=CELL:+1 555 0100", "EMAIL:pat@example.org", "NOTE:Likes long letters\\, and stamps",
          "X-FAVOURITE-COLOUR:green", "PHOTO;ENCODING=b;TYPE=PNG:iVBORw0KGgo=", "UID:pat", "FN:Pat Smith"}) {
        EXPECT_NE(card.find(kept), std::string::npos) << kept << " in\n" << card;
    }
    // A changed name changes the card's names too.
    Save(desk, "Pat Smith", {"Patricia Smith", "9 Birch Rd", "Apt 4", "Portland", "OR", "97201", ""});
    Synced(desk);
    const std::string renamed = ServerCard("pat");
    EXPECT_NE(renamed.find("FN:Patricia Smith"), std::string::npos) << renamed;
    EXPECT_NE(renamed.find("N:Smith;Patricia;;;"), std::string::npos) << renamed;
    EXPECT_NE(renamed.find("EMAIL:pat@example.org"), std::string::npos) << renamed;
}

TEST_F(SharedBook, ChangesAndDeletesOnEitherSideReachTheOther) {
    ASSERT_EQ(CurlPut(server.Office() + "a.vcf", Card("a", "Ann Able", ";;1 First St;Springfield;IL;62701;")), 201);
    ASSERT_EQ(CurlPut(server.Office() + "b.vcf", Card("b", "Ben Baker", ";;2 Second St;Springfield;IL;62701;")), 201);
    ASSERT_EQ(CurlPut(server.Office() + "c.vcf", Card("c", "Cal Cole", ";;3 Third St;Springfield;IL;62701;")), 201);
    Desk desk;
    Connect(desk);
    Synced(desk);
    ASSERT_EQ(Records(desk).size(), 3u);

    // Changed and deleted by the other client.
    ASSERT_TRUE(Done(CurlPut(server.Office() + "a.vcf", Card("a", "Ann Able", ";;100 New Rd;Portland;OR;97201;"))));
    ASSERT_TRUE(Done(CurlDelete(server.Office() + "b.vcf")));
    SyncReport report = Synced(desk);
    EXPECT_EQ(report.changed, 1);
    EXPECT_EQ(report.removed, 1);
    // Index 1 is the street.
    EXPECT_EQ(Named(desk, "Ann Able").value_or(RecordTexts{})[1], "100 New Rd");
    EXPECT_FALSE(Named(desk, "Ben Baker"));

    // Deleted here: gone on the server.
    Delete(desk, "Cal Cole");
    report = Synced(desk);
    EXPECT_EQ(report.deleted, 1);
    std::string body;
    EXPECT_EQ(CurlGet(server.Office() + "c.vcf", body), 404);
    EXPECT_EQ(Records(desk).size(), 1u);
}

// Changes to different properties of one card are merged, while a clash in the same property keeps
// both versions.
TEST_F(SharedBook, NoEditIsLostWhenBothSidesChangedACard) {
    ASSERT_EQ(CurlPut(server.Office() + "a.vcf",
                      Card("a", "Ann Able", ";;1 First St;Springfield;IL;62701;", "TEL:+1 555 0101\r\n")),
              201);
    ASSERT_EQ(CurlPut(server.Office() + "b.vcf", Card("b", "Ben Baker", ";;2 Second St;Springfield;IL;62701;")), 201);
    Desk desk;
    Connect(desk);
    Synced(desk);

    // Ann: the server changes her telephone, this desk her address: both kept.
    ASSERT_TRUE(Done(CurlPut(server.Office() + "a.vcf",
                             Card("a", "Ann Able", ";;1 First St;Springfield;IL;62701;", "TEL:+1 555 0199\r\n"))));
    // Ann: the server changed her TEL and this desk her address; the sync must keep both in one
    // card.
    Save(desk, "Ann Able", {"Ann Able", "7 Seventh Ave", "", "Springfield", "IL", "62701", ""});
    // Ben: both change his street: the server's card stays, this desk's goes as a new card.
    ASSERT_TRUE(
        Done(CurlPut(server.Office() + "b.vcf", Card("b", "Ben Baker", ";;20 Server Way;Springfield;IL;62701;"))));
    // Ben: both sides changed the street, so the server's card stays and the desk's version goes
    // as a new card, with one note in the report.
    Save(desk, "Ben Baker", {"Ben Baker", "30 Desk Lane", "", "Springfield", "IL", "62701", ""});

    const SyncReport report = Synced(desk);
    const std::string ann = ServerCard("a");
    EXPECT_NE(ann.find("TEL:+1 555 0199"), std::string::npos) << ann;
    EXPECT_NE(ann.find("7 Seventh Ave"), std::string::npos) << ann;
    EXPECT_EQ(ServerCard("b").find("30 Desk Lane"), std::string::npos);
    ASSERT_EQ(report.notes.size(), 1u);
    EXPECT_NE(report.notes[0].find("\"Ben Baker\": changed here and on the server in the same place; both kept"),
              std::string::npos)
        << report.notes[0];

    // The server ends with three addressed cards: the merged Ann, the server's Ben and the desk's
    // Ben. The desk holds the same three streets, so it also received the server's Ben.
    std::vector<std::string> streets;
    for (const RecordTexts& r : ServerRecords()) streets.push_back(r[1]);
    std::ranges::sort(streets);
    EXPECT_EQ(streets, (std::vector<std::string>{"20 Server Way", "30 Desk Lane", "7 Seventh Ave"}));
    std::vector<std::string> here;
    for (const RecordTexts& r : Records(desk)) here.push_back(r[1]);
    std::ranges::sort(here);
    EXPECT_EQ(here, streets);
}

TEST_F(SharedBook, WhatIsSavedWhileTheServerIsAwayGoesWhenItIsBack) {
    ASSERT_EQ(CurlPut(server.Office() + "a.vcf", Card("a", "Ann Able", ";;1 First St;Springfield;IL;62701;")), 201);
    Desk desk;
    Connect(desk);
    Synced(desk);
    // Snapshot of the connection's mirror file, compared byte for byte after the failed sync.
    const std::string connection = test::ReadBytes(MirrorPath(desk.book));

    server.Stop();
    Save(desk, "Ann Able", {"Ann Able", "5 Offline Rd", "", "Springfield", "IL", "62701", ""});
    Save(desk, "Zed New", {"Zed New", "9 Later St", "", "Springfield", "IL", "62701", ""});
    const std::string book = test::ReadBytes(desk.book.Path());
    SyncReport report;
    // With the server stopped, the sync must fail naming the loopback address in its path, and
    // must leave both the book and the mirror exactly as they were.
    const Outcome away = Sync(desk, report);
    EXPECT_FALSE(away);
    EXPECT_NE(away.path.find("127.0.0.1"), std::string::npos) << away.path;
    EXPECT_EQ(test::ReadBytes(desk.book.Path()), book);
    EXPECT_EQ(test::ReadBytes(MirrorPath(desk.book)), connection);

    server.Start();
    report = Synced(desk);
    // Once the server is back, the edit to Ann counts as one change sent and Zed as one new record
    // sent.
    EXPECT_EQ(report.sentChanges, 1);
    EXPECT_EQ(report.sent, 1);
    EXPECT_NE(ServerCard("a").find("5 Offline Rd"), std::string::npos);
    std::vector<std::string> names;
    for (const RecordTexts& r : ServerRecords()) names.push_back(r[0]);
    std::ranges::sort(names);
    EXPECT_EQ(names, (std::vector<std::string>{"Ann Able", "Zed New"}));
}

TEST_F(SharedBook, TwoDesksSeeEachOthersFiledAddresseesAfterASync) {
    Desk front, back;
    Connect(front);
    Connect(back);
    // Order matters: front sends Fay; back then receives Fay and sends Bo; front's second sync
    // receives Bo.
    Save(front, "Fay Front", {"Fay Front", "1 Front St", "", "Springfield", "IL", "62701", ""});
    Synced(front);
    Save(back, "Bo Back", {"Bo Back", "2 Back St", "", "Springfield", "IL", "62701", ""});
    Synced(back);
    Synced(front);
    for (Desk* desk : {&front, &back}) {
        EXPECT_TRUE(Named(*desk, "Fay Front"));
        EXPECT_TRUE(Named(*desk, "Bo Back"));
        EXPECT_EQ(Records(*desk).size(), 2u);
    }
    // The same addressee filed at both desks before either synced is one card.
    Save(front, "Sam Same", {"Sam Same", "3 Same St", "", "Springfield", "IL", "62701", ""});
    Save(back, "Sam Same", {"Sam Same", "3 Same St", "", "Springfield", "IL", "62701", ""});
    Synced(front);
    Synced(back);
    Synced(front);
    EXPECT_EQ(ServerRecords().size(), 3u);
    EXPECT_EQ(Records(front).size(), 3u);
    EXPECT_EQ(Records(back).size(), 3u);
}

TEST_F(SharedBook, AWrongPasswordLeavesTheBookAsItWasAndTheChangeWaiting) {
    ASSERT_EQ(CurlPut(server.Office() + "a.vcf", Card("a", "Ann Able", ";;1 First St;Springfield;IL;62701;")), 201);
    Desk desk;
    Connect(desk);
    Synced(desk);
    Save(desk, "Ann Able", {"Ann Able", "2 Waiting St", "", "Springfield", "IL", "62701", ""});
    const std::string book = test::ReadBytes(desk.book.Path());
    const std::string connection = test::ReadBytes(MirrorPath(desk.book));

    // A wrong password: 401.
    SyncReport report;
    // A wrong password must fail with the status in its reason and leave the book and mirror bytes
    // unchanged, so the saved change is still waiting for the next sync.
    Outcome refused = Sync(desk, report, {"alice", "wrong"});
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.reason.find("(401)"), std::string::npos) << refused.reason;
    EXPECT_EQ(test::ReadBytes(desk.book.Path()), book);
    EXPECT_EQ(test::ReadBytes(MirrorPath(desk.book)), connection);
    // With the right one, the waiting change goes.
    EXPECT_EQ(Synced(desk).sentChanges, 1);
    EXPECT_NE(ServerCard("a").find("2 Waiting St"), std::string::npos);
}

}  // namespace
}  // namespace qm

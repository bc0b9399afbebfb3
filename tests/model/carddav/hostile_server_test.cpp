// A connected book against servers that answer badly: broken or hostile
// XML, errors, an answer cut off, too large, or sent elsewhere. Each sync
// fails with words for what happened, and leaves the book and its
// connection file as they were.
#include <gtest/gtest.h>

#include <algorithm>

#include "model/carddav/book_sync.h"
#include "support/loopback_server.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

// Wraps the given elements in a multistatus root whose d prefix is bound to the DAV: namespace,
// the frame of every well-formed answer below.
std::string MultiStatus(const std::string& inside) {
    return "<?xml version=\"1.0\"?>\n<d:multistatus xmlns:d=\"DAV:\">" + inside + "</d:multistatus>";
}

// Joins a status line and headers to a body across the blank line that ends HTTP headers, for
// answers sent byte for byte through ServeRaw.
std::string Raw(const std::string& head, const std::string& body) { return head + "\r\n\r\n" + body; }

TEST(HostileServer, ABadAnswerIsSaidAndChangesNothing) {
    // Each entity holds ten of the one before: a is 10 letters, b is 100 and c is 1,000, which the
    // href refers to; the case expects the reason "not XML".
    const std::string laughs =
        "<?xml version=\"1.0\"?><!DOCTYPE d:multistatus [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;"
        "&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]><d:multistatus xmlns:d=\"DAV:\"><d:response>"
        "<d:href>&c;</d:href><d:status>HTTP/1.1 200 OK</d:status></d:response></d:multistatus>";
    std::string deep;
    // 100,000 opening prop tags with no closing tag, placed inside an unfinished response.
    for (int i = 0; i < 100000; ++i) deep += "<d:prop>";
    struct Case {
        const char* what;
        test::LoopbackServer::Answer answer;
        std::string raw;  // sent instead, when given
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"malformed XML", {207, MultiStatus("<d:response><d:href>/x</d:href>")}, "", "not XML"},
        {"no multi-status", {207, "<?xml version=\"1.0\"?><html/>"}, "", "not a WebDAV multi-status"},
        {"an entity declared",
         {207,
          "<?xml version=\"1.0\"?><!DOCTYPE d:multistatus [<!ENTITY a \"A\">]><d:multistatus xmlns:d=\"DAV:\">&a;"
          "</d:multistatus>"},
         "",
         "declares entities"},
        {"entities a billion letters long", {207, laughs}, "", "not XML"},
        {"nested without end", {207, MultiStatus("<d:response>" + deep)}, "", "not XML"},
        {"401", {401, ""}, "", "user name or password (401)"},
        {"403", {403, ""}, "", "does not allow it (403)"},
        {"404", {404, ""}, "", "nothing at that address (404)"},
        {"409", {409, ""}, "", "in conflict with what it holds (409)"},
        {"507", {507, ""}, "", "no room left for it (507)"},
        {"500", {500, ""}, "", "the server failed (500)"},
        {"stops mid-answer",
         {},
         Raw("HTTP/1.1 207 Multi-Status\r\nContent-Length: 5000\r\nConnection: close", "<d:multistatus"),
         "bytes remaining"},
        {"a card of 20 MB",
         {207,
          MultiStatus("<d:response><d:href>/dav/book/huge.vcf</d:href><d:propstat><d:prop><d:getetag>\"1\"</d:getetag>"
                      "</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>"
                      "<d:sync-token>t</d:sync-token><!-- " +
                      std::string(20 << 20, 'A') + " -->")},
         "",
         "larger than allowed"},
        {"sent to another server",
         {},
         Raw("HTTP/1.1 301 Moved\r\nLocation: http://127.0.0.2:9/dav/\r\nContent-Length: 0", ""),
         "sends the request to another server"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh server and folder for each case keep one case's answers and files from reaching
        // the next.
        test::LoopbackServer server;
        // An empty raw string selects the structured answer; otherwise the bytes are sent as
        // written, for faults in the status line or headers.
        if (c.raw.empty())
            server.Serve("/dav/book/", c.answer);
        else
            server.ServeRaw("/dav/book/", c.raw);
        test::TempFolder folder;
        const BookLocation book{folder.path(), "Office.adb"};
        // The book starts as an empty file before it is connected.
        test::WriteBytes(book.Path(), "");
        ASSERT_TRUE(ConnectBook(book, "http://127.0.0.1:" + std::to_string(server.Port()) + "/dav/book/", "alice"));
        // Both files are read after connecting and before syncing, so the checks at the end
        // compare against the connected state, not a blank one.
        const std::string bookBefore = test::ReadBytes(book.Path());
        const std::string connection = test::ReadBytes(MirrorPath(book));

        Outcome held;
        std::optional<BookLock> lock = BookLock::Acquire(book, held);
        ASSERT_TRUE(lock);
        SyncReport report;
        const Outcome synced = SyncBook(book, *lock, {"alice", "secret"}, ZipTable{}, CountryTable{}, report);
        EXPECT_FALSE(synced);
        // Every failure must carry both its reason words and, in path, the collection address it
        // was talking to.
        EXPECT_NE(synced.reason.find(c.reason), std::string::npos) << synced.reason;
        EXPECT_NE(synced.path.find("/dav/book/"), std::string::npos) << synced.path;
        // Nothing partial may be written: the book and its connection file must match their
        // earlier bytes exactly.
        EXPECT_EQ(test::ReadBytes(book.Path()), bookBefore);
        EXPECT_EQ(test::ReadBytes(MirrorPath(book)), connection);
    }
}

// A server with neither sync nor multiget: every card's ETag listed, and
// each new or changed card fetched by itself; nothing fetched again when
// nothing changed.
TEST(HostileServer, AServerWithoutSyncIsReadByItsListing) {
    test::LoopbackServer server;
    // Builds a vCard 3.0 with the name as both UID and FN and an address whose street varies,
    // while city, state and ZIP are fixed.
    const auto card = [](const std::string& name, const std::string& street) {
        return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + name + "\r\nFN:" + name + "\r\nADR:;;" + street +
               ";Springfield;IL;62701;\r\nEND:VCARD\r\n";
    };
    // Lists the collection itself, marked as a collection by its trailing slash, plus two cards;
    // only the ETag of b.vcf varies, so a change to it is the only change a listing can show.
    const auto listing = [](const std::string& etagOfB) {
        std::string body;
        for (const auto& [href, etag] : {std::pair<std::string, std::string>{"/dav/book/", "\"c\""},
                                         {"/dav/book/a.vcf", "\"a1\""},
                                         {"/dav/book/b.vcf", etagOfB}}) {
            body += "<d:response><d:href>" + href + "</d:href><d:propstat><d:prop><d:getetag>" + etag +
                    "</d:getetag><d:resourcetype>" + (href.back() == '/' ? "<d:collection/>" : "") +
                    "</d:resourcetype></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>";
        }
        return MultiStatus(body);
    };
    // These keys carry a method: REPORT is refused with 501, which leaves the PROPFIND listing and
    // single GETs as the way to read the book.
    server.Serve("REPORT /dav/book/", {501, "no reports here"});
    server.Serve("PROPFIND /dav/book/", {207, listing("\"b1\"")});
    server.Serve("GET /dav/book/a.vcf", {200, card("Ann Able", "1 First St")});
    server.Serve("GET /dav/book/b.vcf", {200, card("Ben Baker", "2 Second St")});
    test::TempFolder folder;
    const BookLocation book{folder.path(), "Office.adb"};
    ASSERT_TRUE(ConnectBook(book, "http://127.0.0.1:" + std::to_string(server.Port()) + "/dav/book/", "alice"));
    const auto sync = [&book](SyncReport& report) {
        Outcome held;
        std::optional<BookLock> lock = BookLock::Acquire(book, held);
        return lock && SyncBook(book, *lock, {"alice", "secret"}, ZipTable{}, CountryTable{}, report);
    };
    SyncReport report;
    // The first sync fetches both cards.
    ASSERT_TRUE(sync(report));
    EXPECT_EQ(report.added, 2);
    // Requests are counted from here, so the next check measures only the second sync.
    const size_t asked = server.Requests().size();

    ASSERT_TRUE(sync(report));
    // The same report object is passed again, so this holds only when the counts from the first
    // sync do not carry over.
    EXPECT_EQ(report.Summary(), SyncReport{}.Summary());
    EXPECT_EQ(server.Requests().size(), asked + 2) << "a report refused and a listing, no card fetched again";

    // Ben's card changed: only his is fetched.
    server.Serve("PROPFIND /dav/book/", {207, listing("\"b2\"")});
    // The GET now returns a new street to go with the new ETag in the listing.
    server.Serve("GET /dav/book/b.vcf", {200, card("Ben Baker", "20 New St")});
    ASSERT_TRUE(sync(report));
    EXPECT_EQ(report.changed, 1);
    // Requests() holds paths only, so the last request being b.vcf shows that the card was fetched
    // after the listing.
    EXPECT_EQ(server.Requests().back(), "/dav/book/b.vcf");
    std::vector<AddresseeRecord> records;
    ASSERT_TRUE(ReadAddressBook(book.Path(), records));
    ASSERT_EQ(records.size(), 2u);
    // The second record carries the street from the refetched card.
    EXPECT_EQ(records[1].Get(AddresseeRecord::Street), "20 New St");
}

// A server that answers every write of a card with 412 (another desk keeps
// changing it): a few tries, then a failure in words; the change stays in
// the book and goes when the server takes it.
TEST(HostileServer, ACardRefusedAsChangedKeepsTheChangeForTheNextSync) {
    test::LoopbackServer server;
    const std::string ann =
        "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:a\r\nFN:Ann Able\r\nTEL:+1 555 0100\r\nADR:;;1 First St;Springfield;IL;"
        "62701;\r\nEND:VCARD\r\n";
    // One answer on the collection path carries sync token t1 and Ann's card inline as
    // address-data, so the first sync needs no separate fetch.
    server.Serve("/dav/book/", {207, MultiStatus("<d:sync-token>t1</d:sync-token><d:response><d:href>/dav/book/a.vcf"
                                                 "</d:href><d:propstat><d:prop><d:getetag>\"e1\"</d:getetag>"
                                                 "<c:address-data xmlns:c=\"urn:ietf:params:xml:ns:carddav\">" +
                                                 ann +
                                                 "</c:address-data></d:prop><d:status>HTTP/1.1 200 OK</d:status>"
                                                 "</d:propstat></d:response>")});
    test::TempFolder folder;
    const BookLocation book{folder.path(), "Office.adb"};
    ASSERT_TRUE(ConnectBook(book, "http://127.0.0.1:" + std::to_string(server.Port()) + "/dav/book/", "alice"));
    Outcome held;
    std::optional<BookLock> lock = BookLock::Acquire(book, held);
    ASSERT_TRUE(lock);
    SyncReport report;
    ASSERT_TRUE(SyncBook(book, *lock, {"alice", "secret"}, ZipTable{}, CountryTable{}, report));
    RecordStore store;
    // A local edit moves Ann to 2 Local St through the lock already held, giving a change the next
    // sync must send.
    ASSERT_TRUE(ReplaceRecords(book, *lock, store,
                               {RecordOfTexts({"Ann Able", "2 Local St", "", "Springfield", "IL", "62701", ""})}));

    // The next report has only a new token, so the server offers no change and the only work left
    // is sending Ann's edit.
    server.Serve("/dav/book/", {207, MultiStatus("<d:sync-token>t2</d:sync-token>")});
    // The card is served raw to set its ETag header and exact Content-Length, and that ETag
    // matches the one from the first sync.
    server.ServeRaw("GET /dav/book/a.vcf", "HTTP/1.1 200 OK\r\nETag: \"e1\"\r\nContent-Length: " +
                                               std::to_string(ann.size()) + "\r\nConnection: close\r\n\r\n" + ann);
    // Every PUT is refused with 412, as if the card had changed since it was read.
    server.Serve("PUT /dav/book/a.vcf", {412, ""});
    const Outcome refused = SyncBook(book, *lock, {"alice", "secret"}, ZipTable{}, CountryTable{}, report);
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.reason.find("keeps changing on the server"), std::string::npos) << refused.reason;
    std::vector<AddresseeRecord> records;
    ASSERT_TRUE(ReadAddressBook(book.Path(), records));
    ASSERT_EQ(records.size(), 1u);
    // The refused edit is kept in the book rather than replaced by the server's copy.
    EXPECT_EQ(records[0].Get(AddresseeRecord::Street), "2 Local St");

    // Once a PUT is answered 204, the kept edit goes through on the next sync.
    server.Serve("PUT /dav/book/a.vcf", {204, ""});
    ASSERT_TRUE(SyncBook(book, *lock, {"alice", "secret"}, ZipTable{}, CountryTable{}, report));
    EXPECT_EQ(report.sentChanges, 1);
    const std::vector<std::string> asked = server.Requests();
    // Requests() records paths without methods, so GETs and PUTs of a.vcf count together: 3 × 2
    // from the refused sync plus 2 now make 8.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "/dav/book/a.vcf"), 3 * 2 + 2)
        << "three tries of a read and a write, then one of each";
}

// A server whose card has no UID (Radicale refuses such a card; others keep
// what a phone sent): the card is read by its address on the server, as any other.
TEST(HostileServer, ACardWithNoUidIsReadAsAnyOther) {
    test::LoopbackServer server;
    // One answer serves both the sync report and the fetch of the card.
    server.Serve("/dav/book/",
                 {207, MultiStatus("<d:sync-token>t1</d:sync-token><d:response><d:href>/dav/book/nouid.vcf</d:href>"
                                   "<d:propstat><d:prop><d:getetag>\"e1\"</d:getetag><c:address-data xmlns:c=\""
                                   "urn:ietf:params:xml:ns:carddav\">BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Nan Nouid\r\n"
                                   "ADR:;;1 First St;Springfield;IL;62701;\r\nEND:VCARD\r\n</c:address-data></d:prop>"
                                   "<d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>")});
    test::TempFolder folder;
    const BookLocation book{folder.path(), "Office.adb"};
    ASSERT_TRUE(ConnectBook(book, "http://127.0.0.1:" + std::to_string(server.Port()) + "/dav/book/", "alice"));
    Outcome held;
    std::optional<BookLock> lock = BookLock::Acquire(book, held);
    ASSERT_TRUE(lock);
    SyncReport report;
    // A card without a UID must still sync, and the reason is printed if it does not.
    const Outcome synced = SyncBook(book, *lock, {"alice", "secret"}, ZipTable{}, CountryTable{}, report);
    ASSERT_TRUE(synced) << synced.reason;
    EXPECT_EQ(report.added, 1);
    std::vector<AddresseeRecord> records;
    ASSERT_TRUE(ReadAddressBook(book.Path(), records));
    ASSERT_EQ(records.size(), 1u);
    // The name comes from the card's FN line.
    EXPECT_EQ(records[0].Get(AddresseeRecord::Name), "Nan Nouid");
    Mirror mirror;
    ASSERT_TRUE(ReadMirror(MirrorPath(book), mirror));
    ASSERT_EQ(mirror.cards.size(), 1u);
    // With no UID, the mirror still keys the card by its href on the server, and it keeps the sync
    // token t1 from the report.
    EXPECT_EQ(mirror.cards[0].href, "/dav/book/nouid.vcf");
    EXPECT_EQ(mirror.syncToken, "t1");
}

}  // namespace
}  // namespace qm

/*
 * Talks CardDAV over HTTP for an account: finding the user's address books, listing what changed
 * in one, fetching cards, and writing or deleting them. Each call builds a request carrying the
 * account's credentials and sends it through Exchange under the same limits; multi-status answers
 * go through ReadMultiStatus. Discovery walks from the given address to the address book home,
 * through the principal when needed. Change listing prefers a sync-collection report and falls
 * back to a full PROPFIND. A conflicting or vanished card comes back as a WriteResult, not a
 * failure, for the caller to settle.
 */
#include "model/carddav/server.h"

#include "model/carddav/dav_xml.h"

namespace qm::carddav {

namespace {

// The number of cards asked for in one multiget report: 250 hrefs go as three requests of 100, 100
// and 50.
constexpr size_t kCardsPerMultiget = 100;

// A request on the server with the account's credentials.
platform::HttpRequest Request(const std::string& method, const std::string& url, const Account& account) {
    platform::HttpRequest request;
    request.method = method;
    request.url = url;
    request.user = account.user;
    request.password = account.password;
    return request;
}

Outcome Exchange(const platform::HttpRequest& request, platform::HttpResponse& response) {
    return platform::ExchangeHttp(request, ServerLimits(), response);
}

Outcome StatusFailure(const std::string& url, long status) { return Outcome::Failed(url, StatusReason(status)); }

// A PROPFIND of the properties at `depth`, read as a multi-status.
Outcome Propfind(const std::string& url, const Account& account, const char* depth, const std::string& body,
                 dav::MultiStatus& status, std::string* answeredAt = nullptr) {
    platform::HttpRequest request = Request("PROPFIND", url, account);
    request.headers = {{"Depth", depth}, {"Content-Type", "application/xml; charset=utf-8"}};
    request.body = body;
    platform::HttpResponse response;
    if (Outcome sent = Exchange(request, response); !sent) return sent;
    if (response.status != 207) return StatusFailure(url, response.status);
    if (answeredAt) *answeredAt = response.url;
    Outcome read = dav::ReadMultiStatus(response.body, status);
    if (!read) read.path = url;
    return read;
}

// The resource of a multi-status at the address (its own properties).
const dav::Resource* Self(const dav::MultiStatus& status) {
    for (const dav::Resource& r : status.resources) {
        if (r.status / 100 == 2) return &r;
    }
    return nullptr;
}

// The last path segment without trailing slashes: "/books/family/" gives "family"; a text with no
// slash is returned whole.
std::string LastPart(std::string path) {
    while (!path.empty() && path.back() == '/') path.pop_back();
    return path.substr(path.rfind('/') + 1);
}

// The part from the first slash after "://" on, or "/" when there is none; a query stays attached.
std::string PathOf(const std::string& url) {
    const size_t scheme = url.find("://");
    const size_t slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    return slash == std::string::npos ? "/" : url.substr(slash);
}

// Paths are compared as written, percent-encoding included, ignoring only trailing slashes, so
// "/books/family/" equals "/books/family".
bool SamePath(std::string a, std::string b) {
    while (!a.empty() && a.back() == '/') a.pop_back();
    while (!b.empty() && b.back() == '/') b.pop_back();
    return a == b;
}

// The address books in the home (one level down).
Outcome AddressBooksIn(const std::string& home, const Account& account, std::vector<AddressBookFound>& found) {
    dav::MultiStatus status;
    std::string at = home;
    if (Outcome listed =
            Propfind(home, account, "1", dav::PropfindBody({"resourcetype", "displayname"}, {}), status, &at);
        !listed)
        return listed;
    for (const dav::Resource& r : status.resources) {
        if (r.status / 100 != 2 || !r.isAddressBook) continue;
        found.push_back({platform::ResolvedUrl(at, r.href), r.displayName.empty() ? LastPart(r.href) : r.displayName});
    }
    return Outcome::Done();
}

// The user's principal: said at the address itself, else at the server's
// well-known address.
Outcome PrincipalOf(const std::string& url, const Account& account, const dav::Resource* self, std::string& principal) {
    if (self && !self->principal.empty()) {
        principal = platform::ResolvedUrl(url, self->principal);
        return Outcome::Done();
    }
    const std::string wellKnown = platform::ResolvedUrl(url, "/.well-known/carddav");
    dav::MultiStatus status;
    std::string at = wellKnown;
    if (Outcome asked =
            Propfind(wellKnown, account, "0", dav::PropfindBody({"current-user-principal"}, {}), status, &at);
        !asked)
        return asked;
    const dav::Resource* known = Self(status);
    if (!known || known->principal.empty())
        return Outcome::Failed(url, "the server does not say where the user's address books are");
    principal = platform::ResolvedUrl(at, known->principal);
    return Outcome::Done();
}

// Any failed GET ends the whole fetch; a card reported gone is left out without failing.
Outcome FetchEachCard(const std::string& collection, const Account& account, const std::vector<std::string>& hrefs,
                      std::vector<Card>& cards) {
    cards.clear();
    for (const std::string& href : hrefs) {
        Card card;
        WriteResult found = WriteResult::Done;
        if (Outcome fetched = FetchCard(collection, account, href, card, found); !fetched) return fetched;
        if (found == WriteResult::Done) cards.push_back(std::move(card));
    }
    return Outcome::Done();
}

}  // namespace

// Bounds every exchange: 16 MiB of answer, 120 seconds in all and 10 seconds to connect.
platform::HttpLimits ServerLimits() {
    platform::HttpLimits limits;
    limits.maxBytes = 16ull << 20;
    limits.totalSeconds = 120;
    limits.connectSeconds = 10;
    return limits;
}

// A status without its own text reads "the server failed (N)" from 500 up and "the server answered
// N" below.
std::string StatusReason(long status) {
    switch (status) {
        case 401: return "the server refused the user name or password (401)";
        case 403: return "the server does not allow it (403)";
        case 404: return "the server has nothing at that address (404)";
        case 405: return "the server does not offer that at this address; is it a CardDAV address book? (405)";
        case 409: return "the server refused it as in conflict with what it holds (409)";
        case 412: return "the card was changed on the server meanwhile (412)";
        case 413: return "the card is larger than the server takes (413)";
        case 507: return "the server has no room left for it (507)";
        default: break;
    }
    if (status >= 500) return "the server failed (" + std::to_string(status) + ")";
    return "the server answered " + std::to_string(status);
}

Outcome DiscoverAddressBooks(const std::string& url, const Account& account, std::vector<AddressBookFound>& found) {
    found.clear();
    dav::MultiStatus status;
    std::string at = url;
    const std::string body =
        dav::PropfindBody({"resourcetype", "displayname", "current-user-principal"}, {"addressbook-home-set"});
    // A failure here other than a refused login does not end discovery: self stays null, and the
    // principal is sought at the well-known address.
    Outcome asked = Propfind(url, account, "0", body, status, &at);
    // A server whose root answers nothing useful may still have the well-known address.
    if (!asked && asked.reason.find("(401)") != std::string::npos) return asked;
    const dav::Resource* self = asked ? Self(status) : nullptr;
    // An address that is itself an address book is the only one found, named by its display name
    // or else the last segment of its path.
    if (self && self->isAddressBook) {
        found.push_back({at, self->displayName.empty() ? LastPart(PathOf(at)) : self->displayName});
        return Outcome::Done();
    }
    std::string home = self && !self->addressBookHome.empty() ? platform::ResolvedUrl(at, self->addressBookHome) : "";
    if (home.empty()) {
        std::string principal;
        // When both the first ask and the principal lookup failed, the first failure is returned,
        // naming the address the user gave.
        if (Outcome known = PrincipalOf(at, account, self, principal); !known) return asked ? known : asked;
        dav::MultiStatus principalStatus;
        std::string principalAt = principal;
        if (Outcome homeAsked = Propfind(principal, account, "0", dav::PropfindBody({}, {"addressbook-home-set"}),
                                         principalStatus, &principalAt);
            !homeAsked)
            return homeAsked;
        const dav::Resource* p = Self(principalStatus);
        if (!p || p->addressBookHome.empty())
            return Outcome::Failed(principal, "the server names no address books for the user");
        home = platform::ResolvedUrl(principalAt, p->addressBookHome);
    }
    if (Outcome listed = AddressBooksIn(home, account, found); !listed) return listed;
    if (found.empty()) return Outcome::Failed(home, "the user has no address book on the server");
    return Outcome::Done();
}

// Asks in a sync-collection report for the changes since `syncToken`. On a 207, a 404 response is
// a removed card and any other 2xx response a changed card with its ETag; the collection's own
// entry is skipped. everyCard is set only when the token was empty.
Outcome ListChanges(const std::string& collection, const Account& account, const std::string& syncToken,
                    Changes& changes) {
    changes = Changes{};
    platform::HttpRequest request = Request("REPORT", collection, account);
    request.headers = {{"Content-Type", "application/xml; charset=utf-8"}};
    request.body = dav::SyncCollectionBody(syncToken);
    platform::HttpResponse response;
    if (Outcome sent = Exchange(request, response); !sent) return sent;
    if (response.status == 207) {
        dav::MultiStatus status;
        if (Outcome read = dav::ReadMultiStatus(response.body, status); !read) {
            read.path = collection;
            return read;
        }
        for (const dav::Resource& r : status.resources) {
            if (SamePath(r.href, PathOf(collection))) continue;
            if (r.status == 404)
                changes.removed.push_back(r.href);
            else if (r.status / 100 == 2)
                changes.changed.push_back({r.href, r.etag});
        }
        changes.syncToken = status.syncToken;
        changes.everyCard = syncToken.empty();
        return Outcome::Done();
    }
    // A refused login or a missing collection fails outright instead of falling back.
    if (response.status == 401 || response.status == 404) return StatusFailure(collection, response.status);
    // A token the server no longer knows: every card again.
    if (!syncToken.empty() && (response.status == 403 || response.status == 409))
        return ListChanges(collection, account, "", changes);
    // A server without sync: every card's ETag.
    dav::MultiStatus status;
    // Any other status lands here, such as 405, 501 or a 403 with an empty token. This listing
    // gives no sync token, so changes.syncToken stays empty and the next sync lists every card
    // again.
    if (Outcome listed = Propfind(collection, account, "1", dav::PropfindBody({"getetag", "resourcetype"}, {}), status);
        !listed)
        return listed;
    for (const dav::Resource& r : status.resources) {
        if (r.status / 100 == 2 && !r.isCollection && !SamePath(r.href, PathOf(collection)))
            changes.changed.push_back({r.href, r.etag});
    }
    changes.everyCard = true;
    return Outcome::Done();
}

Outcome FetchCards(const std::string& collection, const Account& account, const std::vector<std::string>& hrefs,
                   std::vector<Card>& cards) {
    // A response without address data or with a non-2xx status is dropped without a note; callers
    // find such cards only by their hrefs missing from the result.
    cards.clear();
    for (size_t first = 0; first < hrefs.size(); first += kCardsPerMultiget) {
        const size_t last = std::min(hrefs.size(), first + kCardsPerMultiget);
        platform::HttpRequest request = Request("REPORT", collection, account);
        request.headers = {{"Depth", "1"}, {"Content-Type", "application/xml; charset=utf-8"}};
        request.body = dav::MultigetBody(std::vector<std::string>(hrefs.begin() + static_cast<long>(first),
                                                                  hrefs.begin() + static_cast<long>(last)));
        platform::HttpResponse response;
        if (Outcome sent = Exchange(request, response); !sent) return sent;
        // A server without multiget: each card by itself.
        if (response.status == 405 || response.status == 501) return FetchEachCard(collection, account, hrefs, cards);
        if (response.status != 207) return StatusFailure(collection, response.status);
        dav::MultiStatus status;
        if (Outcome read = dav::ReadMultiStatus(response.body, status); !read) {
            read.path = collection;
            return read;
        }
        for (dav::Resource& r : status.resources) {
            if (r.status / 100 == 2 && !r.addressData.empty())
                cards.push_back({r.href, r.etag, std::move(r.addressData)});
        }
    }
    return Outcome::Done();
}

// `result` is set only once the exchange went through: Done with the card filled on a 200, or Gone
// on 404 or 410 with the card untouched. Any other status fails.
Outcome FetchCard(const std::string& collection, const Account& account, const std::string& href, Card& card,
                  WriteResult& result) {
    const std::string url = platform::ResolvedUrl(collection, href);
    platform::HttpResponse response;
    if (Outcome sent = Exchange(Request("GET", url, account), response); !sent) return sent;
    result = WriteResult::Done;
    if (response.status == 404 || response.status == 410) {
        result = WriteResult::Gone;
        return Outcome::Done();
    }
    if (response.status != 200) return StatusFailure(url, response.status);
    card = {href, response.Header("etag"), std::move(response.body)};
    return Outcome::Done();
}

// An empty `etag` writes a new card with If-None-Match: *, so a card already at that href is not
// overwritten. Otherwise If-Match makes the server refuse the write when the card changed since
// that ETag; that refusal comes back as Changed with an empty newEtag.
Outcome PutCard(const std::string& collection, const Account& account, const std::string& href, const std::string& text,
                const std::string& etag, std::string& newEtag, WriteResult& result) {
    const std::string url = platform::ResolvedUrl(collection, href);
    platform::HttpRequest request = Request("PUT", url, account);
    request.headers = {{"Content-Type", "text/vcard; charset=utf-8"}};
    request.headers.emplace_back(etag.empty() ? "If-None-Match" : "If-Match", etag.empty() ? "*" : etag);
    request.body = text;
    platform::HttpResponse response;
    if (Outcome sent = Exchange(request, response); !sent) return sent;
    result = WriteResult::Done;
    newEtag.clear();
    if (response.status == 412) {
        result = WriteResult::Changed;
        return Outcome::Done();
    }
    if (response.status == 404) {
        result = WriteResult::Gone;
        return Outcome::Done();
    }
    if (response.status / 100 != 2) return StatusFailure(url, response.status);
    newEtag = response.Header("etag");
    return Outcome::Done();
}

// Without an ETag the delete is unconditional. A 412 gives Changed, a 404 or 410 gives Gone and
// any 2xx gives Done; other statuses fail.
Outcome DeleteCard(const std::string& collection, const Account& account, const std::string& href,
                   const std::string& etag, WriteResult& result) {
    const std::string url = platform::ResolvedUrl(collection, href);
    platform::HttpRequest request = Request("DELETE", url, account);
    if (!etag.empty()) request.headers = {{"If-Match", etag}};
    platform::HttpResponse response;
    if (Outcome sent = Exchange(request, response); !sent) return sent;
    result = WriteResult::Done;
    if (response.status == 412)
        result = WriteResult::Changed;
    else if (response.status == 404 || response.status == 410)
        result = WriteResult::Gone;
    else if (response.status / 100 != 2)
        return StatusFailure(url, response.status);
    return Outcome::Done();
}

}  // namespace qm::carddav

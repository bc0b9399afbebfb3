/*
 * Reads WebDAV multi-status answers with libxml2 into Resource records and writes the XML bodies
 * of the requests. ReadMultiStatus parses the body, checks the root and hands each response
 * element to ReadResponse. ReadResponse takes the response's status and reads, through
 * ReadProperty, the properties of each successful propstat. Elements are matched by namespace URI
 * and local name, so any prefix the server chooses works.
 */
#include "model/carddav/dav_xml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>
#include <memory>

namespace qm::dav {

namespace {

constexpr const char* kDav = "DAV:";
constexpr const char* kCardDav = "urn:ietf:params:xml:ns:carddav";

struct DocDeleter {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// Compares the namespace URI, not the prefix: both D:href and an href in a default DAV: namespace
// match. Text and other non-element nodes never match.
bool Is(const xmlNode* node, const char* ns, const char* name) {
    return node && node->type == XML_ELEMENT_NODE && node->ns && node->ns->href &&
           std::strcmp(reinterpret_cast<const char*>(node->ns->href), ns) == 0 &&
           std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// All the text within the node, descendants' included, copied before the libxml2 buffer is freed.
std::string TextOf(const xmlNode* node) {
    xmlChar* content = xmlNodeGetContent(node);
    if (!content) return {};
    std::string text(reinterpret_cast<const char*>(content));
    xmlFree(content);
    return text;
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

const xmlNode* Child(const xmlNode* node, const char* ns, const char* name) {
    for (const xmlNode* c = node ? node->children : nullptr; c; c = c->next) {
        if (Is(c, ns, name)) return c;
    }
    return nullptr;
}

std::string HrefIn(const xmlNode* node) { return Trimmed(TextOf(Child(node, kDav, "href"))); }

void ReadProperty(const xmlNode* property, Resource& resource) {
    if (Is(property, kDav, "getetag"))
        resource.etag = Trimmed(TextOf(property));
    else if (Is(property, kDav, "displayname"))
        resource.displayName = Trimmed(TextOf(property));
    else if (Is(property, kCardDav, "address-data"))
        resource.addressData = TextOf(property);
    else if (Is(property, kDav, "current-user-principal"))
        resource.principal = HrefIn(property);
    else if (Is(property, kCardDav, "addressbook-home-set"))
        resource.addressBookHome = HrefIn(property);
    else if (Is(property, kDav, "resourcetype")) {
        resource.isCollection = Child(property, kDav, "collection") != nullptr;
        resource.isAddressBook = Child(property, kCardDav, "addressbook") != nullptr;
    }
}

// A response-level status element, as sync-collection sends for a removed card ("HTTP/1.1 404 Not
// Found"), sets the status directly. A propstat whose status is not 2xx is skipped, so properties
// the server reports as missing cannot overwrite found ones with empty text.
Resource ReadResponse(const xmlNode* response) {
    Resource resource;
    resource.href = HrefIn(response);
    bool propertiesFound = false;
    for (const xmlNode* c = response->children; c; c = c->next) {
        if (Is(c, kDav, "status")) resource.status = StatusOfLine(Trimmed(TextOf(c)));
        if (!Is(c, kDav, "propstat")) continue;
        // A propstat without a status line gives 0 here and is skipped as well.
        if (StatusOfLine(Trimmed(TextOf(Child(c, kDav, "status")))) / 100 != 2) continue;
        propertiesFound = true;
        for (const xmlNode* p = Child(c, kDav, "prop") ? Child(c, kDav, "prop")->children : nullptr; p; p = p->next)
            ReadProperty(p, resource);
    }
    if (propertiesFound && !Child(response, kDav, "status")) resource.status = 200;
    return resource;
}

}  // namespace

// Reads the three characters right after the first space: "HTTP/1.1 207 Multi-Status" gives 207.
// No space, fewer than three characters after it, or a non-digit among them gives 0.
int StatusOfLine(std::string_view line) {
    const size_t space = line.find(' ');
    if (space == std::string_view::npos || space + 4 > line.size()) return 0;
    int code = 0;
    for (size_t i = space + 1; i < space + 4; ++i) {
        if (line[i] < '0' || line[i] > '9') return 0;
        code = code * 10 + (line[i] - '0');
    }
    return code;
}

Outcome ReadMultiStatus(std::string_view body, MultiStatus& status) {
    // Cleared first, so a failed read leaves no resources from an earlier call.
    status = MultiStatus{};
    // xmlReadMemory takes the length as an int, so a larger body is refused before the cast.
    if (body.size() > static_cast<size_t>(INT32_MAX)) return Outcome::Failed({}, "the server's answer is too large");
    // NONET keeps the parser from fetching anything over the network; NOERROR and NOWARNING keep
    // libxml2 from printing its own messages.
    std::unique_ptr<xmlDoc, DocDeleter> doc(xmlReadMemory(body.data(), static_cast<int>(body.size()), nullptr, nullptr,
                                                          XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc) return Outcome::Failed({}, "the server's answer is not XML a WebDAV server writes");
    // No WebDAV server declares entities; a declaration is refused before any is expanded.
    if (doc->intSubset || doc->extSubset) return Outcome::Failed({}, "the server's answer declares entities");
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!Is(root, kDav, "multistatus")) return Outcome::Failed({}, "the server's answer is not a WebDAV multi-status");
    // Only direct children of the root are read; with more than one sync-token, the last one wins.
    for (const xmlNode* c = root->children; c; c = c->next) {
        if (Is(c, kDav, "response")) status.resources.push_back(ReadResponse(c));
        if (Is(c, kDav, "sync-token")) status.syncToken = Trimmed(TextOf(c));
    }
    return Outcome::Done();
}

// The apostrophe is left as it is; the bodies here put escaped text only in element content.
std::string XmlEscaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// Property names go in as given, unescaped, as empty elements with the d: (DAV:) or c: (CardDAV)
// prefix: {"getetag"} and {"address-data"} give <d:getetag/><c:address-data/>.
std::string PropfindBody(const std::vector<std::string>& davProperties,
                         const std::vector<std::string>& cardProperties) {
    std::string body =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<d:propfind xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:carddav\"><d:prop>";
    for (const std::string& p : davProperties) body += "<d:" + p + "/>";
    for (const std::string& p : cardProperties) body += "<c:" + p + "/>";
    return body + "</d:prop></d:propfind>";
}

// An empty token gives an empty sync-token element, which asks for every member as an initial
// sync. Level 1 lists only the collection's direct members, each with its ETag.
std::string SyncCollectionBody(const std::string& syncToken) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<d:sync-collection xmlns:d=\"DAV:\"><d:sync-token>" +
           XmlEscaped(syncToken) +
           "</d:sync-token><d:sync-level>1</d:sync-level><d:prop><d:getetag/></d:prop>"
           "</d:sync-collection>";
}

// One report asks for the ETag and vCard of each listed card; the caller bounds how many hrefs go
// into one body.
std::string MultigetBody(const std::vector<std::string>& hrefs) {
    std::string body =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<c:addressbook-multiget xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:carddav\">"
        "<d:prop><d:getetag/><c:address-data/></d:prop>";
    for (const std::string& href : hrefs) body += "<d:href>" + XmlEscaped(href) + "</d:href>";
    return body + "</c:addressbook-multiget>";
}

}  // namespace qm::dav

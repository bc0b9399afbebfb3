// What a WebDAV server answers, read from its XML: the multi-status of a
// PROPFIND or REPORT (each resource's address and the properties found for
// it) and the sync token of a sync-collection report; and the bodies of the
// requests an address book asks with. Read with libxml2, no network access,
// no entities expanded, within its bounds on depth and size.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "os/outcome.h"

namespace qm::dav {

// One <response> of a multi-status.
struct Resource {
    std::string href;             // as the server wrote it, percent-encoded
    int status = 200;             // the response's own status, or 200 when it has properties
    std::string etag;             // getetag, quotes kept
    std::string displayName;      // displayname
    std::string addressData;      // address-data: the vCard
    std::string principal;        // current-user-principal's href
    std::string addressBookHome;  // addressbook-home-set's href
    bool isCollection = false;    // resourcetype has collection
    bool isAddressBook = false;   // resourcetype has addressbook
};

struct MultiStatus {
    std::vector<Resource> resources;
    std::string syncToken;
};

// The multi-status of a body; fails with the reason when the body is not XML
// or not a multi-status.
Outcome ReadMultiStatus(std::string_view body, MultiStatus& status);

// The status code of an HTTP status line ("HTTP/1.1 404 Not Found": 404); 0 when none.
int StatusOfLine(std::string_view line);

// Request bodies.
std::string PropfindBody(const std::vector<std::string>& davProperties, const std::vector<std::string>& cardProperties);
std::string SyncCollectionBody(const std::string& syncToken);
std::string MultigetBody(const std::vector<std::string>& hrefs);

// A text with the XML characters written as entities.
std::string XmlEscaped(std::string_view text);

}  // namespace qm::dav

// One HTTP exchange with a server, for protocols spoken over HTTP (an address
// book on a CardDAV server): any method, headers and a body, the answer's
// status, headers and body, within bounds of size and time. The same rules
// as downloads: HTTPS with the certificate and name checked, plain HTTP only
// to this machine itself; redirects only within the same server.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "os/outcome.h"

namespace qm::platform {

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;  // name, value
    std::string body;
    std::string user, password;  // sent (Basic or Digest, as the server asks) when a user is given
};

struct HttpResponse {
    long status = 0;
    std::vector<std::pair<std::string, std::string>> headers;  // names in small letters
    std::string body;
    std::string url;  // the address that answered, after redirects

    // The first header of that name (in small letters), empty when none.
    std::string Header(const std::string& name) const;
};

struct HttpLimits {
    uint64_t maxBytes = 16ull << 20;  // a larger answer fails
    long totalSeconds = 60;
    long connectSeconds = 10;
    int redirects = 5;
};

// The reason of an exchange refused for its address, before any connection.
inline constexpr const char* kHttpAddressRefused =
    "the address is not an https:// address (plain http:// is only for this machine)";
// The reason of an answer over the size bound.
inline constexpr const char* kHttpTooLarge = "the server's answer is larger than allowed";

// Sends the request and fills `response` with the answer, whatever its
// status. A redirect (301, 302, 303, 307, 308) is followed with the same
// method and body (303: GET) when it stays on the same scheme, host and
// port; one elsewhere fails. Fails, naming the address, when the address is
// refused, the server cannot be reached, the answer breaks a bound or stops
// midway.
Outcome ExchangeHttp(const HttpRequest& request, const HttpLimits& limits, HttpResponse& response);

// The scheme, host and port of an address ("https://dav.example.org:443"),
// the port written out; empty when the address has none.
std::string OriginOf(const std::string& url);

// An address resolved against the address it was found at: an absolute
// address as it is, "/path" on the same origin, else beside the base.
std::string ResolvedUrl(const std::string& base, const std::string& reference);

}  // namespace qm::platform

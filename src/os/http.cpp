#include "os/http.h"

#include <curl/curl.h>

#include <memory>

#include "os/download.h"

namespace qm::platform {

namespace {

std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return text;
}

struct Received {
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    uint64_t maxBytes = 0;
    bool tooLarge = false;
};

size_t TakeBody(char* data, size_t size, size_t count, void* user) {
    auto* received = static_cast<Received*>(user);
    const size_t bytes = size * count;
    if (received->body.size() + bytes > received->maxBytes) {
        received->tooLarge = true;
        return 0;  // ends the transfer
    }
    received->body.append(data, bytes);
    return bytes;
}

// Each answer's headers; those of an earlier answer (an authentication
// challenge, a redirect) are dropped when the next status line comes.
size_t TakeHeader(char* data, size_t size, size_t count, void* user) {
    auto* received = static_cast<Received*>(user);
    const std::string line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
        received->headers.clear();
        return size * count;
    }
    const size_t colon = line.find(':');
    if (colon == std::string::npos) return size * count;
    std::string value = line.substr(colon + 1);
    const size_t first = value.find_first_not_of(" \t");
    const size_t last = value.find_last_not_of(" \t\r\n");
    value = first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
    received->headers.emplace_back(Lower(line.substr(0, colon)), std::move(value));
    return size * count;
}

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { curl_global_cleanup(); }
};

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

bool IsRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// One request to one address, no redirect followed.
Outcome ExchangeOnce(const HttpRequest& request, const HttpLimits& limits, HttpResponse& response) {
    static CurlGlobal global;
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) return Outcome::Failed(request.url, "the connection cannot start");
    std::unique_ptr<curl_slist, HeaderListDeleter> headers;
    for (const auto& [name, value] : request.headers) {
        std::string line = name;
        line += ": ";
        line += value;
        curl_slist* longer = curl_slist_append(headers.get(), line.c_str());
        if (!longer) return Outcome::Failed(request.url, "out of memory");
        (void)headers.release();
        headers.reset(longer);
    }
    // No "Expect: 100-continue": a body is sent at once, not after a wait for a server that never says go on.
    curl_slist* expect = curl_slist_append(headers.get(), "Expect:");
    if (!expect) return Outcome::Failed(request.url, "out of memory");
    (void)headers.release();
    headers.reset(expect);
    Received received;
    received.maxBytes = limits.maxBytes;
    char error[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, Lower(request.url).rfind("https://", 0) == 0 ? "https" : "http");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, limits.connectSeconds);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, limits.totalSeconds);
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    if (request.method == "HEAD") curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    if (!request.body.empty() || request.method == "PUT") {
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
    if (!request.user.empty()) {
        curl_easy_setopt(c, CURLOPT_HTTPAUTH, CURLAUTH_BASIC | CURLAUTH_DIGEST);
        curl_easy_setopt(c, CURLOPT_USERNAME, request.user.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, request.password.c_str());
    }
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, TakeBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &received);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, TakeHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &received);
    const CURLcode code = curl_easy_perform(c);
    if (received.tooLarge || code == CURLE_FILESIZE_EXCEEDED) return Outcome::Failed(request.url, kHttpTooLarge);
    if (code != CURLE_OK) return Outcome::Failed(request.url, error[0] ? error : curl_easy_strerror(code));
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.status);
    response.body = std::move(received.body);
    response.headers = std::move(received.headers);
    response.url = request.url;
    return Outcome::Done();
}

}  // namespace

std::string HttpResponse::Header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (key == name) return value;
    }
    return {};
}

std::string OriginOf(const std::string& url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos) return {};
    const std::string lowerScheme = Lower(url.substr(0, scheme));
    const size_t end = url.find_first_of("/?#", scheme + 3);
    std::string authority =
        Lower(url.substr(scheme + 3, end == std::string::npos ? std::string::npos : end - scheme - 3));
    if (const size_t at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
    if (authority.empty()) return {};
    const size_t bracket = authority.rfind(']');
    const size_t colon = authority.rfind(':');
    const bool hasPort = colon != std::string::npos && (bracket == std::string::npos || colon > bracket);
    if (!hasPort) authority += lowerScheme == "https" ? ":443" : ":80";
    return lowerScheme + "://" + authority;
}

std::string ResolvedUrl(const std::string& base, const std::string& reference) {
    if (reference.find("://") != std::string::npos) return reference;
    if (reference.empty()) return base;
    const size_t scheme = base.find("://");
    if (scheme == std::string::npos) return reference;
    const size_t pathStart = base.find('/', scheme + 3);
    const std::string origin = pathStart == std::string::npos ? base : base.substr(0, pathStart);
    if (reference[0] == '/') return origin + reference;
    const std::string path = pathStart == std::string::npos ? "/" : base.substr(pathStart);
    return origin + path.substr(0, path.rfind('/') + 1) + reference;
}

Outcome ExchangeHttp(const HttpRequest& request, const HttpLimits& limits, HttpResponse& response) {
    HttpRequest current = request;
    for (int hop = 0;; ++hop) {
        if (!AddressAllowed(current.url)) return Outcome::Failed(current.url, kHttpAddressRefused);
        response = HttpResponse{};
        if (Outcome sent = ExchangeOnce(current, limits, response); !sent) return sent;
        if (!IsRedirect(response.status)) return Outcome::Done();
        const std::string location = response.Header("location");
        if (location.empty()) return Outcome::Done();
        const std::string next = ResolvedUrl(current.url, location);
        if (OriginOf(next) != OriginOf(current.url)) {
            return Outcome::Failed(current.url, "the server sends the request to another server (" + next + ")");
        }
        if (hop >= limits.redirects) return Outcome::Failed(current.url, "the server redirects too many times");
        if (response.status == 303) {
            current.method = "GET";
            current.body.clear();
        }
        current.url = next;
    }
}

}  // namespace qm::platform

/*
 * Downloads one address into a new local file with curl. AddressAllowed admits https with any
 * non-empty host, and plain http only for loopback names. FetchUrlToFile creates the file
 * exclusively and streams the body through Write into a Sink that enforces the byte limit, calling
 * whileWaiting through Progress during the transfer. On any failure it removes the partial file
 * and reports a single reason.
 */
#include "os/download.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qm::platform {

namespace {

// Folds only ASCII letters; other bytes pass unchanged.
std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return text;
}

// The host of an address: between "://" and the next "/", ":" (or "]").
std::string HostOf(const std::string& url) {
    const size_t start = url.find("://");
    if (start == std::string::npos) return {};
    std::string rest = url.substr(start + 3);
    rest = rest.substr(0, rest.find('/'));
    // User information before the last '@' is dropped.
    if (const size_t at = rest.rfind('@'); at != std::string::npos) rest = rest.substr(at + 1);
    if (!rest.empty() && rest[0] == '[') return rest.substr(1, rest.find(']') - 1);
    return rest.substr(0, rest.find(':'));
}

struct Sink {
    int fd = -1;
    uint64_t written = 0;
    uint64_t maxBytes = 0;
    bool tooLarge = false;
    bool writeFailed = false;
};

size_t Write(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const size_t bytes = size * count;
    // The whole chunk is refused before any of it is written, so the file never exceeds maxBytes.
    if (sink->written + bytes > sink->maxBytes) {
        sink->tooLarge = true;
        return 0;  // ends the transfer
    }
    size_t done = 0;
    while (done < bytes) {
        const ssize_t n = ::write(sink->fd, data + done, bytes - done);
        // An interrupted write is retried, while a zero return counts as failure so the loop
        // cannot spin forever.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            sink->writeFailed = true;
            return 0;
        }
        done += static_cast<size_t>(n);
    }
    sink->written += bytes;
    return bytes;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* limits = static_cast<const DownloadLimits*>(user);
    if (limits->whileWaiting) limits->whileWaiting();
    // Returning zero lets the transfer continue; the callback cannot cancel it.
    return 0;
}

// curl's global state for the program's lifetime.
struct CurlLibrary {
    // Constructed as a function-local static on the first fetch and cleaned up at program exit.
    CurlLibrary() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlLibrary() { curl_global_cleanup(); }
};

}  // namespace

bool AddressAllowed(const std::string& url) {
    const std::string lower = Lower(url);
    // For https only the host's presence is checked; any host is allowed.
    if (lower.rfind("https://", 0) == 0) return !HostOf(url).empty();
    if (lower.rfind("http://", 0) != 0) return false;
    const std::string host = Lower(HostOf(url));
    return host == "127.0.0.1" || host == "::1" || host == "localhost";
}

Outcome FetchUrlToFile(const std::string& url, const std::string& localFile, const DownloadLimits& limits) {
    if (!AddressAllowed(url)) return Outcome::Failed(url, kAddressRefused);
    static CurlLibrary library;
    Sink sink;
    sink.maxBytes = limits.maxBytes;
    // O_EXCL makes an existing file an error and O_NOFOLLOW refuses a symbolic link; the file is
    // readable by its owner only.
    sink.fd = ::open(localFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (sink.fd < 0) return Outcome::Failed(localFile, std::strerror(errno));
    CURL* curl = curl_easy_init();
    if (!curl) {
        ::close(sink.fd);
        ::unlink(localFile.c_str());
        return Outcome::Failed(url, "the download cannot start");
    }
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    // An https start may use only https, while a loopback http start may move to https. Redirects
    // may go only to https.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, Lower(url).rfind("https://", 0) == 0 ? "https" : "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // HTTP error statuses fail the transfer, so an error page is never saved as the file.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limits.connectSeconds);
    // A total time of zero or less sets no overall limit.
    if (limits.totalSeconds > 0) curl_easy_setopt(curl, CURLOPT_TIMEOUT, limits.totalSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytes);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
    // A size the server announces is refused up front; a body without an announced size is caught
    // by Write.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    if (limits.whileWaiting) {
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
        // The limits are passed by address, which holds because curl_easy_perform returns only
        // when the transfer is over.
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &limits);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    }
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    // Sync and close run even after a failed transfer, so the descriptor is always closed.
    const bool synced = ::fsync(sink.fd) == 0;
    const bool closed = ::close(sink.fd) == 0;
    if (code == CURLE_OK && synced && closed) return Outcome::Done();
    std::string reason;
    // The size limit is reported first, then a local write failure, then curl's own message.
    if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        reason = "the file is larger than allowed";
    else if (sink.writeFailed)
        reason = "the file cannot be written";
    else
        reason = error[0] ? error : curl_easy_strerror(code);
    ::unlink(localFile.c_str());
    return Outcome::Failed(url, reason);
}

}  // namespace qm::platform

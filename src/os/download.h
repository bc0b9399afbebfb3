// Downloading a file over HTTPS (plain HTTP only from this machine itself),
// within bounds of size and time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "os/outcome.h"

namespace qm::platform {

struct DownloadLimits {
    uint64_t maxBytes = 1ull << 30;
    long totalSeconds = 0;  // 0: no bound on the whole transfer
    long connectSeconds = 10;
    long lowSpeedBytes = 1024;  // slower than this ...
    long lowSpeedSeconds = 30;  // ... for this long fails
    // Called now and then while the transfer runs (a window kept drawn).
    std::function<void()> whileWaiting;
};

// The reason of a download refused for its address, before any connection.
inline constexpr const char* kAddressRefused = "the address is not an https:// address";

// Downloads `url` into `localFile`, which is created exclusively (never
// through a link). Only https:// addresses are fetched, with the server's
// certificate and name checked, and redirects only to https://; http:// only
// for a loopback host (127.0.0.1, ::1, localhost). Another address is
// refused without connecting. A download that fails or breaks a limit leaves
// no file. A failure names the address (or the local file that cannot be
// made) and why.
Outcome FetchUrlToFile(const std::string& url, const std::string& localFile, const DownloadLimits& limits);

// Whether the address may be fetched at all (the rule above).
bool AddressAllowed(const std::string& url);

}  // namespace qm::platform

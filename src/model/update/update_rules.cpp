/*
 * Pure rules for the update check that take text or an environment list and return a value without
 * touching files or the network. They cover the server address and whether it names no server, the
 * two-line information file and the up-to-date test, the installer file-name check, the start-up
 * reminder counter and the temporary folder.
 */
#include "model/update/update_rules.h"

#include "text/text.h"

namespace qm {

namespace {

// Folds only `a`'s ASCII lower-case letters, so `b` must be given in upper case; the two match
// only when both end at the same index.
bool SameIgnoringCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        const char x = static_cast<char>(a[i] >= 'a' && a[i] <= 'z' ? a[i] - 32 : a[i]);
        if (x != b[i]) return false;
    }
    return i == a.size() && !b[i];
}

}  // namespace

std::string UpdateBaseAddress(const platform::EnvironmentList& environment, const std::string& built) {
    std::string address = built;
    for (const auto& [name, value] : environment) {
        // An empty value is ignored, so only a set, non-empty variable overrides the built-in
        // address, the last one winning.
        if (name == "QUILLMARK_UPDATE_URL" && !value.empty()) address = value;
    }
    return address;
}

bool NamesNoUpdateServer(const std::string& base) {
    const size_t scheme = base.find("://");
    const size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    std::string host = AsciiLower(base.substr(start, base.find_first_of(":/", start) - start));
    while (!host.empty() && host.back() == '.') host.pop_back();
    // The length test makes sure something stands before ".invalid", so a host of ".invalid" alone
    // matches neither branch.
    return host == "invalid" || (host.size() > 8 && host.compare(host.size() - 8, 8, ".invalid") == 0);
}

UpdateInfo ReadUpdateInfo(const std::string& content) {
    UpdateInfo info;
    size_t pos = 0;
    // CRLF counts as one break and a lone CR or LF as one each. For "2.9" the first pass sets
    // `pos` past the end, so the second line stays empty; "2.9\n" also leaves it empty.
    for (std::string* line : {&info.release, &info.installer}) {
        if (pos > content.size()) break;
        size_t end = content.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = content.size();
        *line = content.substr(pos, end - pos);
        pos = (end + 1 < content.size() && content[end] == '\r' && content[end + 1] == '\n') ? end + 2 : end + 1;
    }
    return info;
}

bool UpToDate(const UpdateInfo& info, const std::string& version) {
    // Only the release line is trimmed; the installer line must equal "NOFILE" exactly.
    return TrimSpaces(info.release) == TrimSpaces(version) || info.installer == kNoFile;
}

bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
    if (name[0] == '.' || name[0] == '-') return false;
    for (unsigned char c : name) {
        // Compared as unsigned bytes, so bytes from 128 up are allowed and only ASCII control
        // bytes and both slashes are refused.
        if (c < 32 || c == 127 || c == '/' || c == '\\') return false;
    }
    return true;
}

Reminder RemindAt(const std::string& lastCheckValue, int restart) {
    // "24" gives next 25 without asking; "25" or more gives `restart` and asks.
    const int64_t value = LeadingDecimal(lastCheckValue);
    if (value < 25) return {static_cast<int>(value + 1), false};
    return {restart, true};
}

std::string UpdateTempFolder(const platform::EnvironmentList& environment, const std::string& workingFolder) {
    std::string folder;
    for (const auto& [name, value] : environment) {
        // The last match wins even when empty, and an empty result falls back to the working
        // folder.
        if (SameIgnoringCase(name, "TEMP")) folder = value;
    }
    if (folder.empty()) folder = workingFolder;
    // Only '/' is recognised as an existing trailing separator.
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace qm

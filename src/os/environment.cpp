/*
 * Reads the process environment and a few well-known folders from it, fills in the two variables
 * the rest of the program expects when the system lacks them, and tunes the allocator for large
 * buffers. ProcessEnvironment and PrepareSuppliedFolders share the fallback rules in
 * SuppliedDataFolder and SuppliedTempFolder, so the folder that one names is the one the other
 * creates.
 */
#include "os/environment.h"

#include "os/files.h"

#include <malloc.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>

extern char** environ;

namespace qm::platform {

namespace {

// An unset variable and one set to the empty text both give the empty string, so callers treat
// them alike.
std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string SuppliedDataFolder() {
    std::string xdg = Variable("XDG_DATA_HOME");
    if (!xdg.empty()) return xdg;
    // With neither XDG_DATA_HOME nor HOME set, this yields "/.local/share".
    return Variable("HOME") + "/.local/share";
}

std::string SuppliedTempFolder() {
    std::string tmp = Variable("TMPDIR");
    return tmp.empty() ? std::string("/tmp") : tmp;
}

}  // namespace

EnvironmentList ProcessEnvironment() {
    EnvironmentList list;
    bool hasProfile = false;
    bool hasTemp = false;
    for (char** entry = environ; entry && *entry; ++entry) {
        std::string text(*entry);
        size_t eq = text.find('=');
        std::string name = text.substr(0, eq);
        // An entry without '=' keeps its whole text as the name and gets an empty value.
        std::string value = eq == std::string::npos ? std::string() : text.substr(eq + 1);
        // An empty profile folder ("ALLUSERSPROFILE=") counts as none: the
        // data folder would otherwise be "/Quillmark/" at the root.
        if (name == "ALLUSERSPROFILE" && value.empty()) continue;
        hasProfile = hasProfile || name == "ALLUSERSPROFILE";
        // Unlike the profile, an empty TEMP still counts as defined, so no fallback is appended
        // for it.
        hasTemp = hasTemp || name == "TEMP";
        list.emplace_back(std::move(name), std::move(value));
    }
    if (!hasProfile) list.emplace_back("ALLUSERSPROFILE", SuppliedDataFolder());
    if (!hasTemp) list.emplace_back("TEMP", SuppliedTempFolder());
    return list;
}

void PrepareSuppliedFolders() {
    const char* profile = std::getenv("ALLUSERSPROFILE");
    // Returns early exactly when ProcessEnvironment would pass the system's own value through;
    // otherwise the supplied data folder is created with all its parents, and a failure is
    // ignored.
    if (profile && *profile) return;
    std::error_code ignored;
    std::filesystem::create_directories(SuppliedDataFolder(), ignored);
}

std::string CurrentFolder() {
    std::error_code error;
    auto path = std::filesystem::current_path(error);
    return error ? std::string() : path.string();
}

std::string InstalledDataFolder() {
    std::string self(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", self.data(), self.size());
    if (n <= 0) return {};
    self.resize(static_cast<size_t>(n));
    // Keeps the executable's folder with its trailing slash and appends the build's relative part;
    // for "/opt/app/bin/prog" the folder starts as "/opt/app/bin/".
    const std::string folder = self.substr(0, self.rfind('/') + 1) + QUILLMARK_DATA_FROM_BIN;
    char resolved[PATH_MAX];
    // When realpath fails, for example because the folder does not exist, the unresolved text is
    // returned, still with a trailing separator.
    return (::realpath(folder.c_str(), resolved) ? std::string(resolved) : folder) + "/";
}

std::string PicturesFolder() {
    const char* home = std::getenv("HOME");
    std::string homeFolder = home && *home ? std::string(home) + "/" : std::string("/");
    const char* xdg = std::getenv("XDG_PICTURES_DIR");
    // ListFolder serves as an existence check here: it yields a value, even an empty list,
    // whenever the folder can be opened.
    if (xdg && *xdg && ListFolder(std::string(xdg) + "/", "*")) return std::string(xdg) + "/";
    if (ListFolder(homeFolder + "Pictures/", "*")) return homeFolder + "Pictures/";
    return homeFolder;
}

void KeepLargeBuffersOnHeap() {
    // 16 << 20 is 16 MiB, so smaller allocations come from the heap; 64 << 20 is 64 MiB of free
    // memory at the heap's top that is kept before any is trimmed.
    constexpr int kMappedFrom = 16 << 20;   // bytes: larger buffers are still mapped on their own
    constexpr int kTrimmedFrom = 64 << 20;  // free heap kept before any is given back
    (void)::mallopt(M_MMAP_THRESHOLD, kMappedFrom);
    (void)::mallopt(M_TRIM_THRESHOLD, kTrimmedFrom);
}

}  // namespace qm::platform

// The update check's rules that need no window: the server's address, the
// information file, the start-up reminder's counter and the temporary folder.
#pragma once

#include <optional>
#include <string>

#include "os/environment.h"

namespace qm {

inline constexpr const char* kUpdateInfoFile = "update285.txt";
inline constexpr const char* kNoFile = "NOFILE";

// The base address, ending in "/updates/qm/": the environment's
// QUILLMARK_UPDATE_URL when set, else the one the program was built with.
std::string UpdateBaseAddress(const platform::EnvironmentList& environment, const std::string& built);

// Whether the address can name no server at all: its host is under the
// reserved ".invalid" domain (the default of a build made without an update
// server, whose updates come through the system's package manager).
bool NamesNoUpdateServer(const std::string& base);

inline constexpr const char* kUpdatesByPackageManager =
    "This build of Quillmark receives its updates through the system's package manager.";

// The two lines of the information file; missing lines read as empty.
struct UpdateInfo {
    std::string release;    // line 1
    std::string installer;  // line 2
};
UpdateInfo ReadUpdateInfo(const std::string& content);

// Up to date: line 1 equals the version text, both without surrounding
// spaces, or line 2 is "NOFILE".
bool UpToDate(const UpdateInfo& info, const std::string& version);

// Whether line 2 may be used as a file name at all: not empty, no "/" or
// "\", not "." or "..", not beginning with "." or "-", no control bytes, at
// most 255 bytes.
bool IsPlainFileName(const std::string& name);

// The reminder: the counter's next value and whether to ask. Below 25 the
// counter grows by one and nothing is asked; from 25 on it restarts at
// `restart` (0 to 18) and the user is asked.
struct Reminder {
    int next = 0;
    bool ask = false;
};
Reminder RemindAt(const std::string& lastCheckValue, int restart);

// The temporary folder: the last "TEMP" of the environment (name compared
// without regard to case) when not empty, else the working folder; with a
// trailing separator.
std::string UpdateTempFolder(const platform::EnvironmentList& environment, const std::string& workingFolder);

}  // namespace qm

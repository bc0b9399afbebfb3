// The update check: Help > "Check for Updates" and the start-up reminder's
// question. The check reads the update information file from the update
// server; when a newer release is offered it downloads the installer into a
// folder of the check's own and hands it to the desktop, which lets the
// user's package tool show it, and the program ends.
#pragma once

#include <functional>
#include <string>

#include "desktop/state/program_state.h"

namespace qm {

enum UpdateControlId : int {
    UpdateProgress = 500,
    UpdateStatus = 501,
    UpdateCountdown = 502,
    UpdateError = 503,
};

inline constexpr const char* kUpdateDownloadError =
    "Error Downloading... please try again shortly...if the problem persist please contact support";

// Runs the check in its window at (x, y). After a download that failed the
// window stays open; after an update the program's quit is requested without
// the book settings save.
void RunUpdateCheck(Program& program, int x, int y);

// Help > "Check for Updates": the check window half way across the main
// window.
void CheckForUpdatesCommand(Program& program);

// The reminder's question at start-up, before the main window exists; Yes
// runs the check in the middle of the desktop.
void AskToCheckForUpdates(Program& program);

}  // namespace qm

// Test hooks of the printing, window and desktop layers held for a scope
// (see hooks.h).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "desktop/help/update_check.h"
#include "printing/print_pack.h"
#include "printing/printers.h"
#include "printing/spooler.h"
#include "support/hooks.h"
#include "widgets/qt_access.h"

namespace qm::test {

// The printer list holds these names.
[[nodiscard]] inline HookGuard ListedPrinters(std::function<bool(std::vector<std::string>&)> listing) {
    platform::SetPrinterListingForTesting(std::move(listing));
    return HookGuard([] { platform::SetPrinterListingForTesting(nullptr); });
}

// The spooler's answers about printers come from `answer` (called on the
// watch's own thread as well as the event thread).
[[nodiscard]] inline HookGuard AnsweredPrinterStates(std::function<platform::PrinterState(const std::string&)> answer) {
    platform::SetPrinterStateForTesting(std::move(answer));
    return HookGuard([] { platform::SetPrinterStateForTesting(nullptr); });
}

// A printer that is idle and takes jobs.
inline platform::PrinterState ReadyPrinter() {
    platform::PrinterState state;
    state.answered = true;
    state.kind = platform::PrinterState::Kind::Idle;
    return state;
}

// Printing goes through this pack.
[[nodiscard]] inline HookGuard PrintingThrough(platform::PrintPack& pack) {
    platform::SetPrintPackForTesting(&pack);
    return HookGuard([] { platform::SetPrintPackForTesting(nullptr); });
}

// The file requester answers through `runner`.
[[nodiscard]] inline HookGuard AnsweredFileDialog(platform::FileDialogRunner runner) {
    platform::SetFileDialogForTesting(std::move(runner));
    return HookGuard([] { platform::SetFileDialogForTesting(nullptr); });
}

// Files handed to the desktop go to `opener`.
[[nodiscard]] inline HookGuard DesktopOpener(std::function<void(const std::string&)> opener) {
    platform::SetDesktopOpenerForTesting(std::move(opener));
    return HookGuard([] { platform::SetDesktopOpenerForTesting(nullptr); });
}

// The update check's pauses call `pause` instead of waiting.
[[nodiscard]] inline HookGuard UpdatePauses(std::function<void(int)> pause) {
    SetUpdatePauseForTesting(std::move(pause));
    return HookGuard([] { SetUpdatePauseForTesting(nullptr); });
}

}  // namespace qm::test

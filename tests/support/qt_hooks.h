// Test hooks of the printing, window and desktop layers held for a scope
// (see hooks.h): each puts back what was there before it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop/help/update_check_seams.h"
#include "printing/test_seams.h"
#include "support/hooks.h"
#include "widgets/test_seams.h"

namespace qm::test {

// The printer list holds these names.
[[nodiscard]] inline HookGuard ListedPrinters(platform::PrinterListing listing) {
    auto before = std::make_shared<platform::PrinterListing>(platform::SetPrinterListingForTesting(std::move(listing)));
    return HookGuard([before] { platform::SetPrinterListingForTesting(std::move(*before)); });
}

// The spooler's answers about printers come from `answer` (called on the
// watch's own thread as well as the event thread).
[[nodiscard]] inline HookGuard AnsweredPrinterStates(platform::PrinterStateAnswer answer) {
    auto before =
        std::make_shared<platform::PrinterStateAnswer>(platform::SetPrinterStateForTesting(std::move(answer)));
    return HookGuard([before] { platform::SetPrinterStateForTesting(std::move(*before)); });
}

// `hook` runs on the thread that sends a job's document, just before.
[[nodiscard]] inline HookGuard BeforeSending(std::function<void()> hook) {
    auto before = std::make_shared<std::function<void()>>(platform::SetBeforeSendingForTesting(std::move(hook)));
    return HookGuard([before] { platform::SetBeforeSendingForTesting(std::move(*before)); });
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
    platform::PrintPack* before = platform::SetPrintPackForTesting(&pack);
    return HookGuard([before] { platform::SetPrintPackForTesting(before); });
}

// The file requester answers through `runner`.
[[nodiscard]] inline HookGuard AnsweredFileDialog(platform::FileDialogRunner runner) {
    auto before = std::make_shared<platform::FileDialogRunner>(platform::SetFileDialogForTesting(std::move(runner)));
    return HookGuard([before] { platform::SetFileDialogForTesting(std::move(*before)); });
}

// Files handed to the desktop go to `opener`.
[[nodiscard]] inline HookGuard DesktopOpener(platform::DesktopOpener opener) {
    auto before = std::make_shared<platform::DesktopOpener>(platform::SetDesktopOpenerForTesting(std::move(opener)));
    return HookGuard([before] { platform::SetDesktopOpenerForTesting(std::move(*before)); });
}

// The update check's pauses call `pause` instead of waiting.
[[nodiscard]] inline HookGuard UpdatePauses(std::function<void(int)> pause) {
    auto before = std::make_shared<std::function<void(int)>>(SetUpdatePauseForTesting(std::move(pause)));
    return HookGuard([before] { SetUpdatePauseForTesting(std::move(*before)); });
}

}  // namespace qm::test

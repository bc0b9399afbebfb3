#include <gtest/gtest.h>

#include "printing/spooler.h"

namespace qm {
namespace {

using platform::PrinterState;
using Kind = PrinterState::Kind;

PrinterState Answer(Kind kind, bool accepting, std::vector<std::string> reasons, std::string message) {
    PrinterState state;
    state.answered = true;
    state.kind = kind;
    state.accepting = accepting;
    state.reasons = std::move(reasons);
    state.message = std::move(message);
    return state;
}

TEST(PrinterStateText, EveryStateHasItsWord) {
    PrinterState unreachable;
    unreachable.error = "the print spooler cannot be reached: Connection refused";
    const struct {
        const char* what;
        PrinterState state;
        const char* line;
        bool holdsJobs;
    } cases[] = {
        {"idle", Answer(Kind::Idle, true, {}, ""), "Ready", false},
        {"idle with a note", Answer(Kind::Idle, true, {"toner-low-warning"}, "Toner low"), "Ready: Toner low", false},
        {"printing", Answer(Kind::Processing, true, {}, ""), "Printing", false},
        {"paused (cupsdisable)", Answer(Kind::Stopped, true, {"paused"}, "Paused"), "Paused", true},
        {"stopped by a failing backend", Answer(Kind::Stopped, true, {}, "Backend failed"), "Paused: Backend failed",
         true},
        // Refusing jobs matters more than being paused: a job would not even wait.
        {"rejecting (cupsreject)", Answer(Kind::Idle, false, {}, "Rejecting Jobs"),
         "Not accepting jobs: Rejecting Jobs", false},
        {"rejecting and paused", Answer(Kind::Stopped, false, {"paused"}, ""), "Not accepting jobs", false},
        {"offline", Answer(Kind::Idle, true, {"offline-report"}, ""), "Offline", false},
        {"processing but offline", Answer(Kind::Processing, true, {"offline-report"}, "Waiting for printer"),
         "Offline: Waiting for printer", false},
        {"no answer", unreachable, "Offline: the print spooler cannot be reached: Connection refused", false},
        {"no answer, no reason", PrinterState{}, "Offline", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::PrinterStateText(c.state), c.line) << c.what;
        EXPECT_EQ(platform::HoldsJobs(c.state), c.holdsJobs) << c.what;
    }
}

}  // namespace
}  // namespace qm

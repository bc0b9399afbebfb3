// The system's print spooler (CUPS), asked directly: whether it takes a job,
// with its own reason when it does not, and what a printer is doing. Every
// question waits a bounded time, so a spooler that does not answer gives a
// reason instead of a hang.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qm::platform {

// What the spooler says of one printer.
struct PrinterState {
    enum class Kind { Idle, Processing, Stopped, Unknown };
    bool answered = false;  // false: `error` says why there is no answer
    std::string error;      // the spooler's own reason, e.g. the queue does not exist
    Kind kind = Kind::Unknown;
    bool accepting = true;             // printer-is-accepting-jobs
    std::vector<std::string> reasons;  // printer-state-reasons, "none" left out
    std::string message;               // printer-state-message
};

// How long a question about a printer waits for the spooler.
inline constexpr int kPrinterStateTimeoutMs = 2000;

// Asks the spooler about the queue, waiting at most `timeoutMs` for the
// connection and again for the answer.
PrinterState AskPrinterState(const std::string& queue, int timeoutMs);

// The short line shown beside the printer list: "Ready", "Printing",
// "Paused", "Not accepting jobs", "Offline", with the printer's state message
// after a colon when it says more; the spooler's reason when it gave no state.
std::string PrinterStateText(const PrinterState& state);

// Whether a job sent now waits in the queue instead of printing.
inline bool HoldsJobs(const PrinterState& state) {
    return state.answered && state.accepting && state.kind == PrinterState::Kind::Stopped;
}

// One job handed to the spooler: created at once, so that a queue that
// refuses jobs says so before anything is drawn, its document sent when it is
// complete. A job whose document was never sent is cancelled when it goes.
class SpoolerJob {
public:
    using Options = std::vector<std::pair<std::string, std::string>>;

    // Creates the job on the queue; on a refusal, none and the spooler's reason.
    static std::unique_ptr<SpoolerJob> Create(const std::string& queue, const std::string& title,
                                              const Options& options, std::string& reason);
    ~SpoolerJob();
    SpoolerJob(const SpoolerJob&) = delete;
    SpoolerJob& operator=(const SpoolerJob&) = delete;

    // Sends the PDF document, read by `read` in pieces until it gives 0 (a
    // negative count is a read error), and closes the job's document. False
    // with the spooler's reason when it does not take it; a document that
    // could not be sent whole is cancelled before it is finished, so no part
    // of it prints.
    bool SendPdf(const std::function<int64_t(char*, int64_t)>& read, std::string& reason);

    int Id() const { return id_; }

private:
    void Abandon();
    struct Connection;
    SpoolerJob(std::unique_ptr<Connection> connection, std::string queue, int id);
    std::unique_ptr<Connection> connection_;
    std::string queue_;
    int id_ = 0;
    bool sent_ = false;
};

}  // namespace qm::platform

/*
 * Sends questions and jobs straight to the CUPS spooler. Each connection gives up after a set
 * time, both when connecting and when waiting for an answer. AskPrinterState uses an answer
 * installed by a test when there is one, and asks the spooler otherwise; PrinterStateText then
 * turns the result into one short line. A SpoolerJob is created first, then sent its PDF once. It
 * is cancelled when destroyed if it was never sent, and abandoned over a separate connection when
 * sending fails partway.
 */
#include "printing/spooler.h"

#include "printing/test_seams.h"

#include <cups/cups.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <utility>

namespace qm::platform {

namespace {

// A test's answers, read by the printer-state watch's thread too.
std::mutex g_answerLock;
// Empty means the spooler itself is asked; only SetPrinterStateForTesting replaces it, and only
// under g_answerLock.
PrinterStateAnswer g_answer;

// Returns a copy, so the lock is already released when AskPrinterState calls the answer.
PrinterStateAnswer InstalledAnswer() {
    const std::lock_guard<std::mutex> hold(g_answerLock);
    return g_answer;
}

// Covers connecting and each later wait on a job's connection, including while its document is
// being written.
constexpr int kJobTimeoutMs = 30000;  // sending a document to a spooler that stalls

// Deleters, so connections and responses are released on every early return.
struct HttpClose {
    void operator()(http_t* http) const { httpClose(http); }
};
struct IppDelete {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using Http = std::unique_ptr<http_t, HttpClose>;
using Ipp = std::unique_ptr<ipp_t, IppDelete>;

// A connection to the spooler that gives up after `timeoutMs`, connecting
// and again waiting for each answer.
Http Connect(int timeoutMs, std::string& reason) {
    // The timeout is in milliseconds here; the spooler's error text is added to the reason only
    // when it is not empty.
    Http http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, timeoutMs, nullptr));
    if (!http) {
        const char* why = cupsLastErrorString();
        reason = std::string("the print spooler cannot be reached") + (why && *why ? std::string(": ") + why : "");
        return http;
    }
    // This call takes seconds, so a timeoutMs of 2000 becomes 2.0 seconds for each later answer.
    httpSetTimeout(http.get(), timeoutMs / 1000.0, nullptr, nullptr);
    return http;
}

std::string LastReason() {
    const char* text = cupsLastErrorString();
    return text && *text ? text : "the print spooler gave no reason";
}

std::string PrinterUri(const std::string& queue) {
    std::array<char, HTTP_MAX_URI> uri{};
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri.data(), static_cast<int>(uri.size()), "ipp", nullptr, "localhost",
                     ippPort(), "/printers/%s", queue.c_str());
    return uri.data();
}

// Requests only the four attributes read below; any failure leaves answered false with the reason
// in error.
PrinterState AskSpooler(const std::string& queue, int timeoutMs) {
    PrinterState state;
    Http http = Connect(timeoutMs, state.error);
    if (!http) return state;
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, PrinterUri(queue).c_str());
    static const char* const kWanted[] = {"printer-state", "printer-state-reasons", "printer-state-message",
                                          "printer-is-accepting-jobs"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 4, nullptr, kWanted);
    // Any status above IPP_STATUS_OK_CONFLICTING is an error; the three OK statuses count as an
    // answer.
    const Ipp response(cupsDoRequest(http.get(), request, "/"));  // takes the request
    if (!response || cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
        state.error = LastReason();
        return state;
    }
    state.answered = true;
    // A missing or unlisted printer-state leaves Kind::Unknown, and a missing accepting flag
    // leaves accepting true.
    if (ipp_attribute_t* a = ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM)) {
        switch (ippGetInteger(a, 0)) {
            case IPP_PSTATE_IDLE: state.kind = PrinterState::Kind::Idle; break;
            case IPP_PSTATE_PROCESSING: state.kind = PrinterState::Kind::Processing; break;
            case IPP_PSTATE_STOPPED: state.kind = PrinterState::Kind::Stopped; break;
            default: break;
        }
    }
    if (ipp_attribute_t* a = ippFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN)) {
        state.accepting = ippGetBoolean(a, 0) != 0;
    }
    if (ipp_attribute_t* a = ippFindAttribute(response.get(), "printer-state-reasons", IPP_TAG_KEYWORD)) {
        for (int i = 0; i < ippGetCount(a); ++i) {
            const char* reason = ippGetString(a, i, nullptr);
            if (reason && std::strcmp(reason, "none") != 0) state.reasons.emplace_back(reason);
        }
    }
    if (ipp_attribute_t* a = ippFindAttribute(response.get(), "printer-state-message", IPP_TAG_TEXT)) {
        if (const char* message = ippGetString(a, 0, nullptr)) state.message = message;
    }
    return state;
}

// Matches by prefix, so a reason such as "offline-report" also counts as offline.
bool Offline(const PrinterState& state) {
    return std::any_of(state.reasons.begin(), state.reasons.end(),
                       [](const std::string& r) { return r.rfind("offline", 0) == 0; });
}

// The message when it says more than the state's own word.
std::string WithMessage(const std::string& word, const std::string& message) {
    // With the word "Paused", a message of "Paused" gives "Paused", while "Out of paper" gives
    // "Paused: Out of paper".
    if (message.empty() || message == word) return word;
    return word + ": " + message;
}

}  // namespace

PrinterState AskPrinterState(const std::string& queue, int timeoutMs) {
    if (const PrinterStateAnswer answer = InstalledAnswer()) return answer(queue);
    return AskSpooler(queue, timeoutMs);
}

// Checks run in priority order, so a stopped printer that also refuses jobs shows "Not accepting
// jobs", not "Paused".
std::string PrinterStateText(const PrinterState& state) {
    if (!state.answered) return state.error.empty() ? "Offline" : "Offline: " + state.error;
    if (!state.accepting) return WithMessage("Not accepting jobs", state.message);
    if (state.kind == PrinterState::Kind::Stopped) return WithMessage("Paused", state.message);
    if (Offline(state)) return WithMessage("Offline", state.message);
    if (state.kind == PrinterState::Kind::Processing) return WithMessage("Printing", state.message);
    return WithMessage("Ready", state.message);
}

// Returns the answer it replaces, so a test can put it back afterwards.
PrinterStateAnswer SetPrinterStateForTesting(PrinterStateAnswer answer) {
    const std::lock_guard<std::mutex> hold(g_answerLock);
    return std::exchange(g_answer, std::move(answer));
}

struct SpoolerJob::Connection {
    Http http;
};

SpoolerJob::SpoolerJob(std::unique_ptr<Connection> connection, std::string queue, int id)
    : connection_(std::move(connection)), queue_(std::move(queue)), id_(id) {}

std::unique_ptr<SpoolerJob> SpoolerJob::Create(const std::string& queue, const std::string& title,
                                               const Options& options, std::string& reason) {
    // The options are freed whether or not creation succeeds; a job id of 0 or less means the
    // spooler refused the job.
    auto connection = std::make_unique<Connection>();
    connection->http = Connect(kJobTimeoutMs, reason);
    if (!connection->http) return nullptr;
    cups_option_t* cupsOptions = nullptr;
    int count = 0;
    for (const auto& [name, value] : options) count = cupsAddOption(name.c_str(), value.c_str(), count, &cupsOptions);
    const int id = cupsCreateJob(connection->http.get(), queue.c_str(), title.c_str(), count, cupsOptions);
    cupsFreeOptions(count, cupsOptions);
    if (id <= 0) {
        reason = LastReason();
        return nullptr;
    }
    return std::unique_ptr<SpoolerJob>(new SpoolerJob(std::move(connection), queue, id));
}

// Abandon resets the connection, so an abandoned job is not cancelled a second time here.
SpoolerJob::~SpoolerJob() {
    if (!sent_ && connection_->http) (void)cupsCancelJob2(connection_->http.get(), queue_.c_str(), id_, 0);
}

// The job is cancelled first, over a connection of its own (the job's is in
// the middle of its document), then the half-sent document is dropped
// unfinished: what was sent never prints.
void SpoolerJob::Abandon() {
    std::string ignored;
    // Uses the shorter state timeout, and a failure to connect is ignored: the connection is
    // dropped either way.
    if (const Http other = Connect(kPrinterStateTimeoutMs, ignored)) {
        (void)cupsCancelJob2(other.get(), queue_.c_str(), id_, 0);
    }
    connection_->http.reset();
}

bool SpoolerJob::SendPdf(const std::function<int64_t(char*, int64_t)>& read, std::string& reason) {
    http_t* http = connection_->http.get();
    // The final argument marks this as the job's last document.
    if (cupsStartDocument(http, queue_.c_str(), id_, "envelope", CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE) {
        reason = LastReason();
        return false;
    }
    std::array<char, 64 * 1024> buffer{};
    for (;;) {
        const int64_t got = read(buffer.data(), static_cast<int64_t>(buffer.size()));
        if (got < 0) {
            reason = "the job's document could not be read back";
            Abandon();
            return false;
        }
        if (got == 0) break;
        if (cupsWriteRequestData(http, buffer.data(), static_cast<size_t>(got)) != HTTP_STATUS_CONTINUE) {
            reason = LastReason();
            Abandon();
            return false;
        }
    }
    // When finishing fails, sent_ stays false, so the destructor cancels the job over its own
    // connection.
    if (cupsFinishDocument(http, queue_.c_str()) > IPP_STATUS_OK_CONFLICTING) {
        reason = LastReason();
        return false;
    }
    sent_ = true;
    return true;
}

}  // namespace qm::platform

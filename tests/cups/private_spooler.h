// A CUPS daemon of the test suite's own, in a private folder, with cups-pdf
// queues whose PDF files land in that folder. Nothing of the machine's own
// printing is touched: clients reach this daemon through CUPS_SERVER.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace qm::test {

class PrivateSpooler {
public:
    PrivateSpooler() = default;
    ~PrivateSpooler();  // stops the daemon and removes what it set up
    PrivateSpooler(const PrivateSpooler&) = delete;
    PrivateSpooler& operator=(const PrivateSpooler&) = delete;

    // Starts the daemon; empty on success, else what went wrong.
    std::string Start();

    // Adds a cups-pdf queue; empty on success.
    std::string AddQueue(const std::string& name);
    // Adds a queue whose every job fails in its backend: its device cannot
    // be written. Empty on success.
    std::string AddFailingQueue(const std::string& name);
    // Adds a queue with a real printer driver (a model `lpinfo -m` lists, from
    // Debian's PPD packages), its device a file that captures what the
    // printer would get: DriverOutput(name). Options are "name=value" PPD
    // defaults. Empty on success.
    std::string AddDriverQueue(const std::string& name, const std::string& model,
                               const std::vector<std::string>& options = {});
    std::string DriverOutput(const std::string& queue) const { return folder_ + "/out/" + queue + ".prn"; }
    void RemoveQueue(const std::string& name);

    // Runs a CUPS command (cupsreject, cupsdisable, ...) against this daemon;
    // its exit code.
    int Admin(const std::vector<std::string>& command) const;

    // How many jobs of the queue are not completed yet (pending, held,
    // processing or stopped).
    int UnfinishedJobs(const std::string& queue) const;
    // The attribute of every job the queue has had, oldest first: its text,
    // "true" or "false", or "(none)" for a job without it.
    std::vector<std::string> JobAttribute(const std::string& queue, const std::string& attribute) const;

    // The state of every job the queue has had, oldest first: "pending",
    // "held", "processing", "stopped", "canceled", "aborted" or "completed".
    std::vector<std::string> JobStates(const std::string& queue) const;

    // The folder where the queues' PDF files are written.
    std::string PdfFolder() const { return folder_ + "/pdf"; }

    // Waits up to `seconds` until `count` jobs titled `title` are completed;
    // returns how many were.
    int WaitForCompletedJobs(const std::string& queue, const std::string& title, int count, int seconds) const;

    void Stop();

private:
    std::string folder_;
    pid_t pid_ = -1;
    std::vector<std::string> queues_;
};

}  // namespace qm::test

/*
 * Runs a private cupsd out of a temporary folder and manages its test queues. Start builds the
 * folder and the daemon's two config files, links the system's filters and backends beside a
 * script backend that always fails, forks cupsd and waits for its socket. It then sets
 * CUPS_SERVER, so later CUPS library calls and each lpadmin child reach this daemon. The Add
 * methods record each name in queues_ before lpadmin runs, so Stop removes their cups-pdf files
 * under /etc/cups even when lpadmin failed. Stop then ends cupsd and deletes the folder; the job
 * queries return one entry per job, in ascending job id.
 */
#include "cups/private_spooler.h"

#include <algorithm>

#include <cups/cups.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace qm::test {

namespace {

// cups-pdf reads a per-queue config file from /etc/cups, outside the private folder, so Stop and
// RemoveQueue must delete it themselves.
std::string CupsPdfConf(const std::string& queue) { return "/etc/cups/cups-pdf-" + queue + ".conf"; }

// Forks and execs args[0], searched on PATH. A failed exec exits 127, and the parent returns the
// child's exit code, or -1 if a signal ended it.
int Run(const std::vector<std::string>& args) {
    pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

PrivateSpooler::~PrivateSpooler() { Stop(); }

std::string PrivateSpooler::Start() {
    // mkdtemp replaces the XXXXXX in place, so the pattern must be a writable array, not a
    // literal.
    char pattern[] = "/tmp/quillmark-cups-XXXXXX";
    if (!::mkdtemp(pattern)) return "mkdtemp failed";
    folder_ = pattern;
    ::chmod(folder_.c_str(), 0755);  // filters run as user lp
    for (const char* sub : {"spool", "tmp", "cache", "state", "log", "pdf", "ppd", "out"}) {
        std::filesystem::create_directories(folder_ + "/" + sub);
    }
    ::chmod((folder_ + "/tmp").c_str(), 01777);
    ::chmod((folder_ + "/pdf").c_str(), 0777);
    ::chmod((folder_ + "/out").c_str(), 0777);
    std::ofstream(folder_ + "/cups-files.conf")
        << "ServerRoot " << folder_ << "\nRequestRoot " << folder_ << "/spool\nTempDir " << folder_ << "/tmp\nCacheDir "
        << folder_ << "/cache\nStateDir " << folder_ << "/state\nAccessLog " << folder_ << "/log/access_log\nErrorLog "
        << folder_ << "/log/error_log\nPageLog " << folder_ << "/log/page_log\nPrintcap " << folder_
        << "/printcap\nSystemGroup root\nFileDevice Yes\nServerBin " << folder_ << "/serverbin\n";
    // The system's filters and backends, and one backend of the suite's own
    // whose every job fails as a jammed printer's would.
    std::filesystem::create_directories(folder_ + "/serverbin/backend");
    // Every other ServerBin subfolder links whole to the system's.
    for (const char* sub : {"cgi-bin", "daemon", "driver", "filter", "monitor", "notifier"}) {
        std::filesystem::create_directory_symlink(std::string("/usr/lib/cups/") + sub, folder_ + "/serverbin/" + sub);
    }
    // Backends are linked one by one rather than as a folder, so the extra script can be added
    // beside them.
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/cups/backend")) {
        std::filesystem::create_symlink(entry.path(),
                                        folder_ + "/serverbin/backend/" + entry.path().filename().string());
    }
    const std::string failing = folder_ + "/serverbin/backend/failing";
    // Called with no arguments it lists no devices; for a job it consumes the data, reports an
    // ERROR line and exits 1, the CUPS code for a failed backend.
    std::ofstream(failing) << "#!/bin/sh\n"
                              "# Without arguments a backend lists its devices: none.\n"
                              "[ $# -eq 0 ] && exit 0\n"
                              "cat >/dev/null\n"
                              "echo 'ERROR: The envelope feeder is jammed' >&2\n"
                              "exit 1\n";
    ::chmod(failing.c_str(), 0700);  // run as root: a backend others can read runs as lp
    // The daemon listens only on a Unix socket in the folder, and its policy allows every
    // operation to anyone, so lpadmin needs no authentication.
    std::ofstream(folder_ + "/cupsd.conf")
        << "Listen " << folder_ << "/cups.sock\nBrowsing No\nWebInterface No\nDefaultAuthType None\nLogLevel warn\n"
        << "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n  </Limit>\n</Policy>\n"
        << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n";

    // -f keeps cupsd in the foreground, so pid_ is the daemon itself and Stop can signal and reap
    // it.
    pid_ = ::fork();
    if (pid_ == 0) {
        const std::string c = folder_ + "/cupsd.conf", s = folder_ + "/cups-files.conf";
        ::execl("/usr/sbin/cupsd", "cupsd", "-f", "-c", c.c_str(), "-s", s.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const std::string socket = folder_ + "/cups.sock";
    // Polls up to 100 times at 50 ms, about 5 seconds in all, for the socket to appear.
    for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!std::filesystem::exists(socket)) return "cupsd did not start";
    ::setenv("CUPS_SERVER", socket.c_str(), 1);
    return {};
}

// The config's Out line sends this queue's PDFs into PdfFolder(). If the file cannot be written,
// the name is not recorded and lpadmin is not run.
std::string PrivateSpooler::AddQueue(const std::string& name) {
    std::ofstream conf(CupsPdfConf(name));
    if (!conf) return "cannot write " + CupsPdfConf(name);
    conf << "Out " << PdfFolder() << "\n";
    conf.close();
    queues_.push_back(name);
    // The part after cups-pdf:/ matches the name in the config file written above.
    const int rc =
        Run({"lpadmin", "-p", name, "-E", "-v", "cups-pdf:/" + name, "-m", "lsb/usr/cups-pdf/CUPS-PDF_opt.ppd", "-o",
             "pdftops-renderer-default=pdftocairo", "-o", "TitlePref=1"});
    return rc == 0 ? std::string() : "lpadmin failed for " + name;
}

std::string PrivateSpooler::AddFailingQueue(const std::string& name) {
    queues_.push_back(name);
    // The URI selects the script backend. With the stop-printer policy its failure stops the queue
    // instead of discarding the job.
    const int rc = Run({"lpadmin", "-p", name, "-E", "-v", "failing:/jam", "-m", "lsb/usr/cups-pdf/CUPS-PDF_opt.ppd",
                        "-o", "printer-error-policy=stop-printer"});
    return rc == 0 ? std::string() : "lpadmin failed for " + name;
}

std::string PrivateSpooler::AddDriverQueue(const std::string& name, const std::string& model,
                                           const std::vector<std::string>& options) {
    queues_.push_back(name);
    // Each option becomes its own -o pair: {"PageSize=A4"} adds "-o", "PageSize=A4".
    std::vector<std::string> command = {"lpadmin", "-p", name, "-E", "-v", "file://" + DriverOutput(name), "-m", model};
    for (const std::string& option : options) {
        command.push_back("-o");
        command.push_back(option);
    }
    return Run(command) == 0 ? std::string() : "lpadmin failed for " + name + " (" + model + ")";
}

int PrivateSpooler::Admin(const std::vector<std::string>& command) const { return Run(command); }

int PrivateSpooler::UnfinishedJobs(const std::string& queue) const {
    cups_job_t* jobs = nullptr;
    // Active jobs are those not yet completed, canceled or aborted.
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(n, jobs);
    return n;
}

std::vector<std::string> PrivateSpooler::JobAttribute(const std::string& queue, const std::string& attribute) const {
    // Asks Get-Jobs for every job of the queue, with only job-id and the wanted attribute
    // returned; cupsDoRequest frees the request.
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
    char uri[1024];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                     queue.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
    const char* wanted[] = {"job-id", attribute.c_str()};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    // One group of attributes a job, the groups apart by an attribute without a name.
    std::vector<std::pair<int, std::string>> jobs;
    std::pair<int, std::string> job{0, "(none)"};
    // Keeps the job gathered so far only if it had an id, then resets it. A job without the
    // attribute thus yields "(none)".
    auto finish = [&] {
        if (job.first > 0) jobs.push_back(job);
        job = {0, "(none)"};
    };
    for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
        const char* name = ippGetName(a);
        // A nameless attribute separates one job's group from the next, so it closes the current
        // job.
        if (!name) {
            finish();
            continue;
        }
        // Skips the response's operation group, whose attributes belong to no job.
        if (ippGetGroupTag(a) != IPP_TAG_JOB) continue;
        if (std::string(name) == "job-id") job.first = ippGetInteger(a, 0);
        if (std::string(name) != attribute) continue;
        // Booleans become "true" or "false"; any other value is taken as the first value's string.
        job.second = ippGetValueTag(a) == IPP_TAG_BOOLEAN ? (ippGetBoolean(a, 0) ? "true" : "false")
                                                          : std::string(ippGetString(a, 0, nullptr));
    }
    // The last job has no separator after it.
    finish();
    ippDelete(response);
    // Pairs compare by id first, so values come out in ascending job id.
    std::sort(jobs.begin(), jobs.end());
    std::vector<std::string> values;
    for (auto& [id, value] : jobs) values.push_back(std::move(value));
    return values;
}

std::vector<std::string> PrivateSpooler::JobStates(const std::string& queue) const {
    cups_job_t* jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
    std::vector<std::pair<int, std::string>> states;
    for (int i = 0; i < n; ++i) {
        static const char* const kNames[] = {"pending",  "held",    "processing", "stopped",
                                             "canceled", "aborted", "completed"};
        // IPP job states run from pending (3) to completed (9). For example processing (5) gives
        // index 2, "processing"; anything outside 0 to 6 is "unknown".
        const int index = jobs[i].state - IPP_JSTATE_PENDING;
        states.emplace_back(jobs[i].id, index >= 0 && index < 7 ? kNames[index] : "unknown");
    }
    cupsFreeJobs(n, jobs);
    std::sort(states.begin(), states.end());
    std::vector<std::string> names;
    for (auto& [id, name] : states) names.push_back(std::move(name));
    return names;
}

void PrivateSpooler::RemoveQueue(const std::string& name) {
    Run({"lpadmin", "-x", name});
    std::filesystem::remove(CupsPdfConf(name));
    // Removes every entry equal to the name.
    std::erase(queues_, name);
}

int PrivateSpooler::WaitForCompletedJobs(const std::string& queue, const std::string& title, int count,
                                         int seconds) const {
    int completed = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // do-while queries at least once, even with seconds 0.
    do {
        cups_job_t* jobs = nullptr;
        const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
        completed = 0;
        for (int i = 0; i < n; ++i) {
            if (jobs[i].state == IPP_JSTATE_COMPLETED && title == jobs[i].title) ++completed;
        }
        cupsFreeJobs(n, jobs);
        // On timeout the last count is returned, which can be below count.
        if (completed >= count) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    } while (std::chrono::steady_clock::now() < deadline);
    return completed;
}

void PrivateSpooler::Stop() {
    // Only the config files are removed here; the queues themselves go with the daemon and its
    // folder.
    for (const std::string& queue : std::vector<std::string>(queues_)) std::filesystem::remove(CupsPdfConf(queue));
    queues_.clear();
    // Checking pid_ makes Stop harmless before Start and when the destructor calls it again after
    // an explicit Stop.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    if (!folder_.empty()) {
        // The error_code overload keeps a failed removal from throwing, since the destructor calls
        // Stop.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        folder_.clear();
    }
}

}  // namespace qm::test

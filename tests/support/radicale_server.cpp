#include "support/radicale_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>

namespace qm::test {

namespace {

int FreePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(s);
    return ntohs(address.sin_port);
}

bool Answers(int port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(s);
    return connected;
}

void MakeFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
    ::mkdir(path.c_str(), 0700);
}

std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// "Expect:" unset: the server answers no 100 Continue, which curl would wait a second for.
constexpr const char* kCurl = "curl -s -g -u alice:secret -H 'Expect:' -o /dev/null -w '%{http_code}' ";

}  // namespace

RadicaleServer::RadicaleServer() {
    port_ = FreePort();
    WriteBytes(folder_.File("users"), "alice:secret\nbob:hidden\n");
    WriteBytes(folder_.File("config"), "[server]\nhosts = 127.0.0.1:" + std::to_string(port_) +
                                           "\nmax_content_length = 50000000\n"
                                           "[auth]\ntype = htpasswd\nhtpasswd_filename = " +
                                           folder_.File("users") +
                                           "\nhtpasswd_encryption = plain\n"
                                           "[storage]\nfilesystem_folder = " +
                                           folder_.File("collections") +
                                           "\n[rights]\ntype = owner_only\n[web]\ntype = none\n"
                                           "[logging]\nlevel = warning\n");
    AddAddressBook("contacts", "Office");
    Start();
}

RadicaleServer::~RadicaleServer() { Stop(); }

void RadicaleServer::AddAddressBook(const std::string& name, const std::string& displayName) {
    const std::string folder = folder_.File("collections/collection-root/alice/" + name);
    MakeFolders(folder);
    WriteBytes(folder + "/.Radicale.props", "{\"tag\": \"VADDRESSBOOK\", \"D:displayname\": \"" + displayName + "\"}");
}

std::string RadicaleServer::OfficeFolder() const { return folder_.File("collections/collection-root/alice/contacts/"); }

void RadicaleServer::Start() {
    if (pid_ > 0) return;
    const std::string config = folder_.File("config");
    const std::string log = folder_.File("log");
    pid_ = ::fork();
    if (pid_ == 0) {
        FILE* out = std::freopen(log.c_str(), "a", stderr);
        (void)out;
        ::execlp("radicale", "radicale", "--config", config.c_str(), static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    for (int i = 0; i < 200 && !Answers(port_); ++i) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            throw std::runtime_error("radicale did not start: " + ReadBytes(log));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!Answers(port_)) throw std::runtime_error("radicale does not answer: " + ReadBytes(log));
}

void RadicaleServer::Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

int RunShell(const std::string& command, std::string& output) {
    output.clear();
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    const int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {
int Status(const std::string& command) {
    std::string out;
    RunShell(command, out);
    return std::atoi(out.c_str());
}
}  // namespace

int CurlPut(const std::string& url, const std::string& card) {
    TempFolder folder;
    WriteBytes(folder.File("card.vcf"), card);
    return Status(std::string(kCurl) + "-H 'Content-Type: text/vcard' -T " + Quoted(folder.File("card.vcf")) + " " +
                  Quoted(url));
}

int CurlGet(const std::string& url, std::string& body) {
    TempFolder folder;
    const int status =
        Status("curl -s -g -u alice:secret -o " + Quoted(folder.File("body")) + " -w '%{http_code}' " + Quoted(url));
    body = Exists(folder.File("body")) ? ReadBytes(folder.File("body")) : "";
    return status;
}

int CurlDelete(const std::string& url) { return Status(std::string(kCurl) + "-X DELETE " + Quoted(url)); }

int CurlPutFolder(const std::string& folder, const std::string& pattern, const std::string& bookUrl) {
    std::string out;
    return RunShell("curl -s -f -u alice:secret -H 'Expect:' -H 'Content-Type: text/vcard' -T " +
                        Quoted(folder + pattern) + " " + Quoted(bookUrl) + " -o /dev/null",
                    out);
}

}  // namespace qm::test

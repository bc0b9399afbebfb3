// An HTTP server on 127.0.0.1 for one test: answers requests from a table of
// paths (or of a method and a path: "REPORT /dav/"), one request per connection, and records the paths asked for.
// It runs on a thread of its own and stops with the object.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qm::test {

class LoopbackServer {
public:
    struct Answer {
        int status = 200;
        std::string body;
    };
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return port_; }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/updates/qm/"; }
    void Serve(const std::string& path, Answer answer);
    // The bytes sent as they are: an answer broken off, a redirect.
    void ServeRaw(const std::string& path, std::string bytes);
    std::vector<std::string> Requests() const;

private:
    void Run();
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::map<std::string, Answer> answers_;
    std::map<std::string, std::string> rawAnswers_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

}  // namespace qm::test

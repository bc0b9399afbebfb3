#include "support/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace qm::test {

LoopbackServer::LoopbackServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 8) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("the loopback server cannot listen");
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Run(); });
}

LoopbackServer::~LoopbackServer() {
    stop_ = true;
    thread_.join();
    ::close(listener_);
}

void LoopbackServer::Serve(const std::string& path, Answer answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_[path] = std::move(answer);
}

void LoopbackServer::ServeRaw(const std::string& path, std::string bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    rawAnswers_[path] = std::move(bytes);
}

std::vector<std::string> LoopbackServer::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void LoopbackServer::Run() {
    while (!stop_) {
        pollfd waiting{listener_, POLLIN, 0};
        if (::poll(&waiting, 1, 50) <= 0) continue;  // looks at `stop_` every 50 ms
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        std::string request;
        char buffer[4096];
        for (int reads = 0; request.find("\r\n\r\n") == std::string::npos && reads < 100; ++reads) {
            pollfd readable{client, POLLIN, 0};
            if (::poll(&readable, 1, 2000) <= 0) break;
            const ssize_t n = ::read(client, buffer, sizeof buffer);
            if (n <= 0) break;
            request.append(buffer, static_cast<size_t>(n));
        }
        // The body, read whole, so that closing the connection resets nothing the client still sends.
        const size_t headerEnd = request.find("\r\n\r\n");
        const size_t lengthAt = request.find("Content-Length: ");
        if (headerEnd != std::string::npos && lengthAt != std::string::npos && lengthAt < headerEnd) {
            const size_t wanted = headerEnd + 4 + std::stoul(request.substr(lengthAt + 16));
            while (request.size() < wanted) {
                pollfd readable{client, POLLIN, 0};
                if (::poll(&readable, 1, 2000) <= 0) break;
                const ssize_t n = ::read(client, buffer, sizeof buffer);
                if (n <= 0) break;
                request.append(buffer, static_cast<size_t>(n));
            }
        }
        const size_t start = request.find(' ') + 1;
        const std::string path = request.substr(start, request.find(' ', start) - start);
        Answer answer{404, "not here"};
        std::string raw;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(path);
            const std::string method = request.substr(0, start - 1);
            if (auto found = answers_.find(path); found != answers_.end()) answer = found->second;
            if (auto found = answers_.find(method + " " + path); found != answers_.end()) answer = found->second;
            if (auto found = rawAnswers_.find(path); found != rawAnswers_.end()) raw = found->second;
            if (auto found = rawAnswers_.find(method + " " + path); found != rawAnswers_.end()) raw = found->second;
        }
        const std::string response = !raw.empty() ? raw
                                                  : "HTTP/1.1 " + std::to_string(answer.status) +
                                                        (answer.status == 200 ? " OK" : " Error") +
                                                        "\r\nContent-Length: " + std::to_string(answer.body.size()) +
                                                        "\r\nConnection: close\r\n\r\n" + answer.body;
        for (size_t done = 0; done < response.size();) {
            const ssize_t n = ::write(client, response.data() + done, response.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        ::close(client);
    }
}

}  // namespace qm::test

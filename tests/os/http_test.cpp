// HTTP exchanges against a TLS server on loopback whose certificate no
// authority signed (openssl s_server): refused before anything is sent or
// read, with the reason in words.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "os/http.h"
#include "support/radicale_server.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

TEST(HttpExchange, ASelfSignedCertificateIsRefused) {
    test::TempFolder folder;
    std::string out;
    ASSERT_EQ(test::RunShell("openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout '" +
                                 folder.File("key.pem") + "' -out '" + folder.File("cert.pem") + "' 2>&1",
                             out),
              0)
        << out;
    ASSERT_EQ(test::RunShell("python3 -c 'import socket; s=socket.socket(); s.bind((\"127.0.0.1\", 0)); "
                             "print(s.getsockname()[1])'",
                             out),
              0);
    const std::string port = std::to_string(std::stoi(out));
    const pid_t server = ::fork();
    if (server == 0) {
        ::execlp("openssl", "openssl", "s_server", "-quiet", "-www", "-accept", port.c_str(), "-cert",
                 folder.File("cert.pem").c_str(), "-key", folder.File("key.pem").c_str(), static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    platform::HttpRequest request;
    request.url = "https://127.0.0.1:" + port + "/";
    platform::HttpResponse response;
    Outcome outcome;
    // Until the server listens: a refused connection says "connect", a certificate refused says "certificate".
    for (int i = 0; i < 100; ++i) {
        outcome = platform::ExchangeHttp(request, {}, response);
        if (outcome.reason.find("onnect") == std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(server, SIGTERM);
    ::waitpid(server, nullptr, 0);
    EXPECT_FALSE(outcome);
    EXPECT_NE(outcome.reason.find("certificate"), std::string::npos) << outcome.reason;
    EXPECT_EQ(outcome.path, request.url);
    EXPECT_EQ(response.status, 0);
}

// A server that takes the connection and never answers: the exchange ends
// at its bound on time, naming the address.
TEST(HttpExchange, AServerThatNeverAnswersIsLeftAtTheBound) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    platform::HttpRequest request;
    request.method = "PROPFIND";
    request.url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/dav/";
    platform::HttpLimits limits;
    limits.totalSeconds = 1;
    platform::HttpResponse response;
    const Outcome outcome = platform::ExchangeHttp(request, limits, response);
    ::close(listener);
    EXPECT_FALSE(outcome);
    EXPECT_NE(outcome.reason.find("timed out"), std::string::npos) << outcome.reason;
    EXPECT_EQ(outcome.path, request.url);
}

}  // namespace
}  // namespace qm

// A Radicale CardDAV server (Debian's radicale) on 127.0.0.1 for the tests:
// its own folder, users "alice" (password "secret") and "bob" ("hidden"),
// and alice's address book "Office" at /alice/contacts/. Started by the
// object, stopped with it; it can be stopped and started again on the same
// port with what it holds, as a server that was away.
#pragma once

#include <string>
#include <sys/types.h>

#include "support/temp_folder.h"

namespace qm::test {

class RadicaleServer {
public:
    RadicaleServer();
    ~RadicaleServer();
    RadicaleServer(const RadicaleServer&) = delete;
    RadicaleServer& operator=(const RadicaleServer&) = delete;

    std::string Root() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    std::string Office() const { return Root() + "alice/contacts/"; }
    // Another address book of alice's, made on the server.
    void AddAddressBook(const std::string& name, const std::string& displayName);
    // Where the server keeps alice's address book "Office": a card is a file
    // NAME.vcf there, put in while the server is stopped.
    std::string OfficeFolder() const;
    void Start();
    void Stop();
    bool Running() const { return pid_ > 0; }

private:
    TempFolder folder_;
    int port_ = 0;
    pid_t pid_ = -1;
};

// What a second CardDAV client does, with the curl command (alice's
// password): a card put, read, deleted; the HTTP status, and the body read.
int CurlPut(const std::string& url, const std::string& card);
int CurlGet(const std::string& url, std::string& body);
int CurlDelete(const std::string& url);
// Many cards put in one curl run: the files NAME.vcf of the folder into the address book.
int CurlPutFolder(const std::string& folder, const std::string& pattern, const std::string& bookUrl);

// Runs a shell command, its standard output into `output`; the exit status.
int RunShell(const std::string& command, std::string& output);

}  // namespace qm::test

// "Connect Address Book": the server's address, the user name and the
// password, a button that finds the user's address books there, and the list
// of them to pick one from; OK (once one is picked) and Cancel. And the
// question for a password that is not kept.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qm::platform {

struct ServerBookChoice {
    std::string user;
    std::string password;
    std::string bookUrl;  // the address book picked
    std::string bookName;
};

// Finds the address books (address, name) of the user at the address; the
// reason in words when none can be found.
using FindServerBooks =
    std::function<std::string(const std::string& url, const std::string& user, const std::string& password,
                              std::vector<std::pair<std::string, std::string>>& found)>;

std::optional<ServerBookChoice> AskServerBook(int owner, const FindServerBooks& find);

// The password of the user at the address, asked; none when cancelled.
std::optional<std::string> AskServerPassword(int owner, const std::string& server, const std::string& user);

}  // namespace qm::platform

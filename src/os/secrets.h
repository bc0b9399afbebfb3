// Passwords kept in the desktop's secret store (the Secret Service: GNOME
// Keyring, KWallet) through libsecret, never in a file of Quillmark's, each
// found by the server's address and the user name. Without a session bus or
// a secret store, nothing is kept and nothing is found.
#pragma once

#include <optional>
#include <string>

#include "os/outcome.h"

namespace qm::platform {

// Whether a secret store may be asked: a session bus is there.
bool SecretStoreReachable();

// Keeps the password for the user on the server; fails with the store's reason.
Outcome StorePassword(const std::string& server, const std::string& user, const std::string& password);

// The password kept for the user on the server; none when there is none or no store.
std::optional<std::string> StoredPassword(const std::string& server, const std::string& user);

}  // namespace qm::platform

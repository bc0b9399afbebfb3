#include "os/secrets.h"

#include <libsecret/secret.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>

namespace qm::platform {

namespace {

const SecretSchema* Schema() {
    static const SecretSchema schema = {"org.quillmark.Quillmark.AddressBook",
                                        SECRET_SCHEMA_NONE,
                                        {{"server", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    return &schema;
}

struct ErrorDeleter {
    void operator()(GError* error) const { g_error_free(error); }
};
struct PasswordDeleter {
    void operator()(gchar* password) const { secret_password_free(password); }
};

}  // namespace

bool SecretStoreReachable() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return true;
    // The bus systemd starts for the user's session.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info {};
    return runtime && *runtime && ::stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

Outcome StorePassword(const std::string& server, const std::string& user, const std::string& password) {
    if (!SecretStoreReachable()) return Outcome::Failed({}, "no secret store is running");
    GError* raw = nullptr;
    const std::string label = "Quillmark address book " + user + " at " + server;
    const gboolean stored =
        secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), password.c_str(), nullptr, &raw,
                                   "server", server.c_str(), "user", user.c_str(), nullptr);
    std::unique_ptr<GError, ErrorDeleter> error(raw);
    if (stored) return Outcome::Done();
    return Outcome::Failed({}, error ? error->message : "the secret store refused it");
}

std::optional<std::string> StoredPassword(const std::string& server, const std::string& user) {
    if (!SecretStoreReachable()) return std::nullopt;
    GError* raw = nullptr;
    std::unique_ptr<gchar, PasswordDeleter> password(
        secret_password_lookup_sync(Schema(), nullptr, &raw, "server", server.c_str(), "user", user.c_str(), nullptr));
    std::unique_ptr<GError, ErrorDeleter> error(raw);
    if (!password) return std::nullopt;
    return std::string(password.get());
}

}  // namespace qm::platform

// What connect and sync share: the password (the standard input, else the
// secret store) and one sync of a book with its address book, said.
#pragma once

#include <optional>
#include <string>

#include "batch/command.h"
#include "model/carddav/server.h"

namespace qm::batch {

inline const QCommandLineOption kUserOption(QStringLiteral("user"), QStringLiteral("user"), QStringLiteral("NAME"));
inline const QCommandLineOption kPasswordStdinOption(QStringLiteral("password-stdin"),
                                                     QStringLiteral("password from standard input"));

// The password for the user at the address: the first line of the standard
// input with --password-stdin, else the one the secret store keeps; none,
// said, when there is neither.
std::optional<std::string> PasswordFor(const QCommandLineParser& parser, const std::string& url,
                                       const std::string& user, BatchStreams& io);

// Syncs the book with its address book under the book's lock and says what
// came and went; the exit code.
int SyncAndSay(const Book& book, const carddav::Account& account, BatchStreams& io);

}  // namespace qm::batch

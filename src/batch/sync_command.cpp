// quillmark-batch sync: a connected book and its address book on the server
// brought in step.
#include "batch/server_book.h"
#include "model/carddav/mirror.h"

namespace qm::batch {

namespace {

int Sync(const QCommandLineParser& parser, BatchStreams& io) {
    Book book = ResolveBook(parser, BookUse::Write);
    if (!NamesABook(book, io)) return kBatchFailed;
    Mirror mirror;
    // When the book's connection cannot be read, the reason is looked for: a book that is not
    // connected is told to see connect, while any other failure names the path and the reason.
    if (Outcome read = ReadMirror(MirrorPath(book.location), mirror); !read) {
        if (!IsConnected(book.location))
            return Fail(io, "the address book " + book.location.Path() + " is not connected to a server; see connect");
        return Fail(io,
                    "the connection of " + book.location.Path() + " cannot be read: " + read.path + ": " + read.reason);
    }
    // The password is looked for under the address and user kept in the connection, so the book's
    // own connection decides which account is asked for.
    std::optional<std::string> password = PasswordFor(parser, mirror.collection, mirror.user, io);
    // Without a password nothing is locked or synced; PasswordFor has already said why.
    if (!password) return kBatchFailed;
    // The account is made of the user kept in the connection and the password just found.
    return SyncAndSay(book, {mirror.user, *password}, io);
}

}  // namespace

const BatchCommand& SyncCommand() {
    // Built once, on the first call, and returned by reference; no extra help is given, and Sync
    // handles the command.
    static const BatchCommand command{"sync",
                                      "bring a connected book and its address book on the server in step",
                                      "Usage: quillmark-batch sync [--book PATH] [--password-stdin]\n"
                                      "Takes what changed on the server since the last sync into the book, then\n"
                                      "sends what changed in the book: new, changed and deleted records. A card\n"
                                      "changed on both sides keeps both changes, or both versions when they\n"
                                      "changed the same line, and says so. Without the server, nothing changes\n"
                                      "and what the book changed waits for the next sync.\n",
                                      nullptr,
                                      {&kPasswordStdinOption},
                                      false,
                                      Sync};
    return command;
}

}  // namespace qm::batch

// quillmark-batch connect: a book made the mirror of an address book on a
// CardDAV server, and its first sync.
#include "batch/server_book.h"
#include "model/carddav/book_sync.h"
#include "os/download.h"
#include "os/http.h"
#include "os/secrets.h"

namespace qm::batch {

namespace {

// The checks come before any network call: the URL, --user, the book, its connection, and the
// address being allowed. The password is asked for only then, so a bad command line never prompts
// for one.
int Connect(const QCommandLineParser& parser, BatchStreams& io) {
    const QStringList positional = parser.positionalArguments();
    // Exactly one positional word, the server's address, is accepted.
    if (positional.size() != 1) return Usage(io, "connect needs the server's address");
    if (!parser.isSet(kUserOption)) return Usage(io, "connect needs --user NAME");
    const std::string url = positional.front().toStdString();
    const std::string user = parser.value(kUserOption).toStdString();
    // Write lets the program's files be made when no --book is given, as the desktop program's
    // first start does.
    Book book = ResolveBook(parser, BookUse::Write);
    if (!NamesABook(book, io)) return kBatchFailed;
    if (IsConnected(book.location))
        return Fail(io, "the address book " + book.location.Path() + " is already connected");
    // The address is refused before the password is read, so a refused URL never prompts for one.
    if (!platform::AddressAllowed(url)) return Fail(io, url + ": " + platform::kHttpAddressRefused);
    std::optional<std::string> password = PasswordFor(parser, url, user, io);
    if (!password) return kBatchFailed;
    const carddav::Account account{user, *password};

    std::vector<carddav::AddressBookFound> found;
    if (Outcome discovered = carddav::DiscoverAddressBooks(url, account, found); !discovered)
        return Fail(io, "no address book found at " + url + ": " + discovered.reason);
    // More than one book fails on purpose and lists each one's address, so the user can run
    // connect again with the one wanted.
    if (found.size() > 1) {
        io.err << "quillmark-batch: " << user << " has " << found.size()
               << " address books there; connect to one by its address:\n";
        for (const carddav::AddressBookFound& b : found) io.err << "  " << b.url << "  (" << b.name << ")\n";
        return kBatchFailed;
    }
    if (Outcome connected = ConnectBook(book.location, found.front().url, user); !connected)
        return Fail(io, "cannot connect " + book.location.Path() + ": " + connected.path + ": " + connected.reason);
    io.err << "quillmark-batch: " << book.location.Path() << " is connected to \"" << found.front().name << "\" ("
           << found.front().url << ")\n";
    // The password is kept only when it came from the standard input and a secret store answers.
    // It is stored under the origin of the found book's URL, and a failure to keep it is said
    // without failing the command.
    if (parser.isSet(kPasswordStdinOption) && platform::SecretStoreReachable()) {
        if (Outcome kept = platform::StorePassword(platform::OriginOf(found.front().url), user, *password); !kept)
            io.err << "quillmark-batch: the password was not kept in the secret store: " << kept.reason << "\n";
    }
    // The exit code is that of the first sync.
    return SyncAndSay(book, account, io);
}

}  // namespace

const BatchCommand& ConnectCommand() {
    // takesFiles is true so that the URL passes RunBatch's positional check. moreHelp is null, so
    // --help prints only the help text.
    static const BatchCommand command{
        "connect",
        "connect the book to an address book on a CardDAV server",
        "Usage: quillmark-batch connect [--book PATH] --user NAME [--password-stdin] URL\n"
        "Connects the book to the user's address book on the CardDAV server at URL\n"
        "(the server's address, or the address book's own), and syncs it: the\n"
        "server's cards with a postal address become records, the book's records\n"
        "go to the server as cards. The book stays a file every command reads, so\n"
        "all works offline; `sync` brings both in step again. The password is read\n"
        "from the desktop's secret store, or, with --password-stdin, as the first\n"
        "line of the standard input (and then kept in the secret store when there\n"
        "is one). URL is https://, or http:// on this machine only.\n",
        nullptr,
        {&kUserOption, &kPasswordStdinOption},
        true,
        Connect};
    return command;
}

}  // namespace qm::batch

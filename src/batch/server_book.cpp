/*
 * Gives the password for a server account and runs one sync of a book, saying the outcome.
 * PasswordFor reads the first line of the standard input under --password-stdin, or else asks the
 * secret store. SyncAndSay holds the book's lock for the whole sync, loads the ZIP table, and
 * writes the notes to the error stream and the summary to the output.
 */
#include "batch/server_book.h"

#include <iostream>

#include "model/carddav/book_sync.h"
#include "model/settings/startup.h"
#include "model/zip/zip_table.h"
#include "os/http.h"
#include "os/secrets.h"

namespace qm::batch {

std::optional<std::string> PasswordFor(const QCommandLineParser& parser, const std::string& url,
                                       const std::string& user, BatchStreams& io) {
    if (parser.isSet(kPasswordStdinOption)) {
        std::string password;
        // Only the first line is read; std::getline drops its newline.
        std::getline(std::cin, password);
        // A carriage return left by a CRLF line is dropped. An empty line gives an empty password,
        // which still counts as given.
        if (!password.empty() && password.back() == '\r') password.pop_back();
        return password;
    }
    // The secret store is asked by the origin of the address and the user, not by the full
    // address.
    if (std::optional<std::string> stored = platform::StoredPassword(platform::OriginOf(url), user)) return stored;
    io.err << "quillmark-batch: no password for " << user << " at " << url
           << ": give it with --password-stdin, or keep it in the desktop's secret store\n";
    return std::nullopt;
}

int SyncAndSay(const Book& book, const carddav::Account& account, BatchStreams& io) {
    Outcome held;
    std::optional<BookLock> lock = BookLock::Acquire(book.location, held);
    // The lock is held until SyncAndSay returns, so the whole sync runs under it.
    if (!lock) return Fail(io, "the address book " + held.path + " was not synced: " + held.reason);
    ZipTable zips;
    (void)LoadZipTable(DeliveredFolder(DeliveredFiles(), "envelope.dat"), zips);
    SyncReport report;
    const Outcome synced = SyncBook(book.location, *lock, account, zips, DeliveredCountries(io), report);
    // The notes are written even when the sync fails, before the failure is reported.
    for (const std::string& note : report.notes) io.err << "quillmark-batch: " << note << "\n";
    if (!synced) {
        return Fail(io, "the address book " + book.location.Path() + " was not synced with " + synced.path + ": " +
                            synced.reason);
    }
    io.out << report.Summary() << "\n";
    return kBatchDone;
}

}  // namespace qm::batch

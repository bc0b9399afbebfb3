/*
 * Connects the current book to an address book on a CardDAV server and syncs the two, either on
 * request or quietly on a repeating SyncDue command. Every sync reads the book's mirror file for
 * the collection and user, needs this program's hold on the book, and takes a password from the
 * session cache, the secret store or, when the user asked for the sync, a dialog. After SyncBook
 * the store is reloaded and the record picked into the form is found again by its texts. Asked
 * syncs report in message boxes, quiet ones in the hint line.
 */
#include "desktop/books/shared_book.h"

#include "desktop/books/current_book.h"
#include "desktop/main_window/hint_line.h"
#include "desktop/state/controls.h"
#include "model/carddav/book_sync.h"
#include "model/carddav/server.h"
#include "os/http.h"
#include "os/secrets.h"
#include "widgets/dialogs.h"
#include "widgets/program_dialogs/server_book_dialog.h"
#include "widgets/window.h"

namespace qm {

namespace {

// Keys the session cache by the URL's origin and the user, so two collections on one server with
// the same user share one password.
std::string PasswordKey(const std::string& url, const std::string& user) {
    return platform::OriginOf(url) + '\n' + user;
}

void Say(const std::string& title, const std::string& text) {
    platform::SystemDialogs().ShowMessage(title, text, platform::MessageButtons::Ok);
}

// The password for the connection: this session's, the secret store's, or
// (when the user asked for the sync) asked now.
std::optional<std::string> PasswordFor(Program& program, const Mirror& mirror, bool asked) {
    const std::string key = PasswordKey(mirror.collection, mirror.user);
    // The session cache comes first, so a password given once is not asked for again while the
    // program runs.
    if (auto known = program.serverPasswords.find(key); known != program.serverPasswords.end()) return known->second;
    std::optional<std::string> password = platform::StoredPassword(platform::OriginOf(mirror.collection), mirror.user);
    // Quiet syncs never open the password dialog; they get nothing, and SyncNow says so in the
    // hint line.
    if (!password && asked) {
        password = platform::AskServerPassword(program.ui.window, platform::OriginOf(mirror.collection), mirror.user);
    }
    if (password) program.serverPasswords[key] = *password;
    return password;
}

std::optional<AddresseeRecord> PickedRecord(const RecordStore& store) {
    if (store.CurrentRecord < 0 || static_cast<size_t>(store.CurrentRecord) >= store.entries.size())
        return std::nullopt;
    // A copy, since LoadAddressBook afterwards replaces the entries it would point into.
    return store.entries[static_cast<size_t>(store.CurrentRecord)];
}

// Where the record with the same seven texts is now; -1 when none is.
int PositionOf(const RecordStore& store, const AddresseeRecord& record) {
    const RecordTexts texts = TextsOf(record);
    for (size_t i = 0; i < store.entries.size(); ++i) {
        // The first entry with equal texts wins, so of two identical records the earlier one is
        // picked.
        if (TextsOf(store.entries[i]) == texts) return static_cast<int>(i);
    }
    return -1;
}

void SyncNow(Program& program, bool asked) {
    const BookLocation book = program.CurrentBook();
    if (!IsConnected(book)) {
        if (asked) {
            Say("Refresh",
                "This address book is not connected to a server.\rFile > Connect Address Book... "
                "connects it to an address book on a CardDAV server.");
        }
        return;
    }
    Mirror mirror;
    if (const Outcome read = ReadMirror(MirrorPath(book), mirror); !read) {
        if (asked)
            Say("Error",
                "The connection " + platform::DisplayPath(read.path) + " cannot be read: " + read.reason + ".");
        else
            ShowHintText(program, "The address book's connection cannot be read: " + read.reason);
        return;
    }
    // Syncing writes the book, so a book held by another program is left to that program.
    if (!HoldCurrentBook(program)) {
        if (asked) Say("Refresh", "The address book is open in another Quillmark program; it syncs there.");
        return;
    }
    const std::optional<std::string> password = PasswordFor(program, mirror, asked);
    if (!password) {
        ShowHintText(program, "Not synced: File > Refresh asks for the password of " + mirror.user + ".");
        return;
    }
    SyncReport report;
    const Outcome synced =
        SyncBook(book, *program.bookLock, {mirror.user, *password}, program.zips.table, program.countries, report);
    // A 401 in the reason drops the cached password, so the next sync goes back to the secret
    // store and, when asked, the dialog.
    if (!synced && synced.reason.find("(401)") != std::string::npos)
        program.serverPasswords.erase(PasswordKey(mirror.collection, mirror.user));
    // What the sync wrote (all, or what was done before a failure) is what
    // the window shows; a record picked into the form stays picked, so that
    // Save changes it rather than adding another.
    const std::optional<AddresseeRecord> picked = PickedRecord(program.store);
    const bool newEntry = program.store.NewEntryFlag;
    (void)LoadAddressBook(book, &*program.bookLock, program.store);
    // When the sync changed or removed the picked record, its texts no longer match, CurrentRecord
    // becomes -1, and Save then adds a record.
    program.store.CurrentRecord = picked ? PositionOf(program.store, *picked) : -1;
    program.store.NewEntryFlag = newEntry;
    // The notes are shown in one box, a line each, whether or not the sync succeeded.
    if (!report.notes.empty()) {
        std::string text;
        for (const std::string& note : report.notes) text += note + "\r";
        Say("Address Book Synced", text);
    }
    if (synced) {
        ShowHintText(program, "Synced with the server: " + report.Summary() + ".");
        return;
    }
    const std::string failure = "The address book was not synced with " + synced.path + ": " + synced.reason +
                                ". What you changed here is sent at the next sync.";
    if (asked)
        Say("Refresh", failure);
    else
        ShowHintText(program, failure);
}

}  // namespace

// Only a connected book starts the repeat: first after kFirstSyncMilliseconds, then every
// kSyncEveryMilliseconds.
void StartSyncing(Program& program) {
    if (IsConnected(program.CurrentBook()))
        platform::RepeatCommand(program.ui.window, SyncDue, kFirstSyncMilliseconds, kSyncEveryMilliseconds);
}

void ConnectBookCommand(Program& program) {
    const BookLocation book = program.CurrentBook();
    if (IsConnected(book)) {
        Mirror mirror;
        (void)ReadMirror(MirrorPath(book), mirror);
        Say("Connect Address Book", "This address book is already connected to " + mirror.collection + ".");
        return;
    }
    // Turns each discovered book into a pair of URL and name for the dialog; an empty string means
    // discovery succeeded.
    const platform::FindServerBooks find = [](const std::string& url, const std::string& user,
                                              const std::string& password,
                                              std::vector<std::pair<std::string, std::string>>& found) {
        std::vector<carddav::AddressBookFound> books;
        const Outcome outcome = carddav::DiscoverAddressBooks(url, {user, password}, books);
        for (const carddav::AddressBookFound& b : books) found.emplace_back(b.url, b.name);
        return outcome ? std::string() : "No address book was found: " + outcome.reason + ".";
    };
    const std::optional<platform::ServerBookChoice> choice = platform::AskServerBook(program.ui.window, find);
    if (!choice) return;
    // The hold is taken after the dialog, so a book held elsewhere is refused only once a server
    // book was chosen.
    if (!HoldCurrentBook(program)) {
        Say("Connect Address Book", "The address book is open in another Quillmark program; connect it there.");
        return;
    }
    if (const Outcome connected = ConnectBook(book, choice->bookUrl, choice->user); !connected) {
        Say("Error", "The address book cannot be connected: " + platform::DisplayPath(connected.path) + ": " +
                         connected.reason + ".");
        return;
    }
    // Caching the typed password before the first sync lets that sync run without asking for it
    // again.
    program.serverPasswords[PasswordKey(choice->bookUrl, choice->user)] = choice->password;
    if (platform::SecretStoreReachable())
        (void)platform::StorePassword(platform::OriginOf(choice->bookUrl), choice->user, choice->password);
    SyncNow(program, true);
    // The first quiet sync waits a full interval, since a sync has just run.
    platform::RepeatCommand(program.ui.window, SyncDue, kSyncEveryMilliseconds, kSyncEveryMilliseconds);
}

void RefreshBookCommand(Program& program) { SyncNow(program, true); }

void SyncBookQuietly(Program& program) { SyncNow(program, false); }

}  // namespace qm

/*
 * Turns a file requester's answer into the folder and file of the current book, records a switch
 * in qm.inf, and keeps a copy of a book before New replaces it. ChooseBook's result goes to
 * MakeBookCurrent, which derives the base name and the settings file name from it;
 * RecordCurrentBook then writes the book's name and folder into qm.inf's "Application" group.
 * ReplacedBookPath picks an unused name beside the book, and KeepReplacedBook copies the book to
 * that name.
 */
#include "model/settings/book_switch.h"

#include "model/addressbook/address_book.h"
#include "model/settings/file_in_folder.h"
#include "model/settings/settings_file.h"
#include "os/files.h"
#include "os/paths.h"

namespace qm {

BookChoice ChooseBook(const std::optional<std::string>& answer, const AppState& current) {
    // An absent answer becomes an empty path, which ends below as the file ".adb" and so counts as
    // cancelled.
    const std::string path = answer.value_or("");
    const size_t slash = path.rfind(platform::kPathSeparator);
    BookChoice choice;
    // Example: "/home/a/Friends" splits at the last separator into folder "/home/a/" (separator
    // kept) and file "Friends", which then becomes "Friends.adb"; a path with no separator gets an
    // empty folder.
    choice.folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    choice.file = slash == std::string::npos ? path : path.substr(slash + 1);
    if (choice.file.find(".adb") == std::string::npos) choice.file += ".adb";
    // Both an empty name and a bare ".adb" reach exactly ".adb" here; the current book's folder
    // and file are returned so that the caller keeps them.
    if (choice.file == ".adb") {
        choice.folder = current.BookFolder;
        choice.file = current.BookFile;
        choice.cancelled = true;
    }
    return choice;
}

// With no ".adb", find gives npos and substr returns the whole name; "Friends.adb" gives
// "Friends".
std::string BookBaseName(const std::string& file) { return file.substr(0, file.find(".adb")); }

void MakeBookCurrent(AppState& app, const BookChoice& choice) {
    app.BookFolder = choice.folder;
    app.BookFile = choice.file;
    app.BookName = BookBaseName(choice.file);
    // The settings file name carries no folder: "Friends.adb" gives "Friends.inf".
    app.BookSettingsFile = app.BookName + ".inf";
}

void RecordCurrentBook(const AppState& app, bool asLoad) {
    if (!FileInFolder(app.DataFolder, "qm.inf")) return;
    const std::string programSettings = app.DataFolder + "qm.inf";
    // The backup of qm.inf is a courtesy: a switch goes on without it.
    if (asLoad) (void)CopyFileOver(programSettings, app.DataFolder + "qm.bak", kMaxSettingsBytes);
    // The writes below reach the disk when `file` leaves scope, because its destructor closes it.
    SettingsFile file;
    if (!file.OpenForUpdate(programSettings)) return;
    file.SelectGroup("Application");
    if (asLoad) file.WriteText("Version", "2.50");
    file.WriteText("CurrentAddressbook", app.BookName);
    file.WritePath("CurrentAddressbookDirectory", app.BookFolder);
}

Outcome CopyFileOver(const std::string& from, const std::string& to, uint64_t maxBytes) {
    std::string content;
    platform::FileResult result = platform::ReadWholeFile(from, content, maxBytes);
    if (!result.ok) return Outcome::Failed(from, platform::ErrorText(result.error));
    // The copy is given the permissions of the source file.
    result = platform::ReplaceFile(to, content, platform::FileMode(from));
    if (!result.ok) return Outcome::Failed(to, platform::ErrorText(result.error));
    return Outcome::Done();
}

std::string ReplacedBookPath(const std::string& folder, const std::string& base, std::time_t now) {
    std::tm local{};
    ::localtime_r(&now, &local);
    char stamp[32];
    // The stamp has minute precision, so two replacements within one minute share a stem and the
    // loop below numbers the second one.
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H.%M", &local);
    const std::string stem = folder + base + " (replaced " + stamp + ")";
    std::string path = stem + ".adb";
    // A name counts as taken when FileSize gives any value, even for an empty file, or when the
    // path resolves through links to another path; numbering starts at " (2)".
    for (int n = 2; platform::FileSize(path) || platform::FollowLinks(path) != path; ++n) {
        path = stem + " (" + std::to_string(n) + ").adb";
    }
    return path;
}

Outcome KeepReplacedBook(const std::string& bookPath, const std::string& keptPath) {
    std::string content;
    platform::FileResult result = platform::ReadWholeFile(bookPath, content, kMaxBookBytes);
    if (!result.ok) return Outcome::Failed(bookPath, platform::ErrorText(result.error));
    // The limit here is kMaxBookBytes, not the settings limit used by CopyFileOver's callers.
    result = platform::CreateNewFile(keptPath, content);
    if (!result.ok) return Outcome::Failed(keptPath, platform::ErrorText(result.error));
    return Outcome::Done();
}

}  // namespace qm

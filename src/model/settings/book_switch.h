// Switching the current address book: the names a chosen file gives, and
// what qm.inf records of the switch.
#pragma once

#include <cstdint>
#include <optional>
#include <ctime>
#include <string>

#include "model/settings/app_state.h"
#include "os/outcome.h"

namespace qm {

// The book a file requester's answer names: its folder (up to and including
// the last separator) and file name, ".adb" appended when the name holds no
// ".adb" (case-sensitive). A cancelled requester, or a name that is nothing
// but ".adb", counts as cancelled: the current book is kept.
struct BookChoice {
    std::string folder;
    std::string file;
    bool cancelled = false;
};
BookChoice ChooseBook(const std::optional<std::string>& answer, const AppState& current);

// The part of a book file name before its first ".adb".
std::string BookBaseName(const std::string& file);

// Makes the chosen book current in `app`: folder, file, base name and the
// settings file name.
void MakeBookCurrent(AppState& app, const BookChoice& choice);

// Records the current book in qm.inf ("CurrentAddressbook" and
// "CurrentAddressbookDirectory", group "Application"), with "Version" =
// "2.50" and a copy of qm.inf to qm.bak first when `asLoad`. Nothing is
// written when qm.inf is missing or cannot be opened.
void RecordCurrentBook(const AppState& app, bool asLoad);

// The one line a new book holds.
inline constexpr const char* kSampleBook = "Jane Doe^100 Main Street^^Springfield^IL^62701^0^1\r\n";

// The file a book replaced by New is kept in, beside it, where no later save
// writes: "BASE (replaced YYYY-MM-DD HH.MM).adb" at the local time `now`, or
// with " (2)", " (3)" ... before ".adb" when that name is taken.
std::string ReplacedBookPath(const std::string& folder, const std::string& base, std::time_t now);

// Copies the book's content to a new file at `keptPath`, never over one.
Outcome KeepReplacedBook(const std::string& bookPath, const std::string& keptPath);

// Copies a file of at most `maxBytes` over another by a safe replacement;
// the copy gets the original's permissions.
Outcome CopyFileOver(const std::string& from, const std::string& to, uint64_t maxBytes);

}  // namespace qm

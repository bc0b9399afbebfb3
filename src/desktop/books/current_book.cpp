#include "desktop/books/current_book.h"

#include "model/addressbook/address_book.h"
#include "os/files.h"
#include "widgets/dialogs.h"
#include "widgets/window.h"

namespace qm {

bool HoldCurrentBook(Program& program) {
    if (program.bookLock) return true;
    if (!program.bookHold) return false;  // held elsewhere or unreadable: said once at opening; changes stay unsaved
    program.bookLock = BookLock::Acquire(program.CurrentBook(), program.bookHold);
    return program.bookLock.has_value();
}

void HoldAndLoadCurrentBook(Program& program) {
    program.bookLock.reset();
    program.bookHold = Outcome::Done();
    // What a save or sort killed halfway left beside the book and its backup.
    for (const std::string& file : {program.CurrentBook().Path(), program.CurrentBook().BackupPath()}) {
        platform::RemoveLeftoverTemporaries(file);
    }
    // A book that does not exist yet is held from its first save on: no lock
    // file is made beside a book that may never be.
    if (platform::FileSize(program.CurrentBook().Path())) {
        program.bookLock = BookLock::Acquire(program.CurrentBook(), program.bookHold);
    }
    if (!program.bookLock && program.bookHold.reason == kBookInUse) {
        platform::SystemDialogs().ShowMessage("Address Book in Use",
                                              "The address book " + platform::DisplayPath(program.bookHold.path) +
                                                  " is open in another Quillmark program.\rYou can look up and "
                                                  "print its addresses here, but changes to it are not saved.",
                                              platform::MessageButtons::Ok);
    }
    if (const Outcome loaded =
            LoadAddressBook(program.CurrentBook(), program.bookLock ? &*program.bookLock : nullptr, program.store);
        !loaded) {
        // Said once; the book is never written while it cannot be read.
        program.bookLock.reset();
        program.bookHold = Outcome::Failed(loaded.path, "it cannot be read: " + loaded.reason);
        platform::SystemDialogs().ShowMessage("Error",
                                              "The address book " + platform::DisplayPath(loaded.path) +
                                                  " cannot be read: " + loaded.reason +
                                                  ".\rIts addresses are not shown, and nothing is saved to it.",
                                              platform::MessageButtons::Ok);
    }
    program.store.CurrentRecord = -1;
    program.store.NewEntryFlag = false;
}

void ReportUnreadableBookSettings(const Program& program) {
    const std::string path = program.app.BookSettingsPath();
    if (!platform::FileSize(path)) return;  // made afresh when missing
    BookSettings ignored;
    std::string folder;
    if (const Outcome read = ReadBookSettings(path, ignored, folder); !read) {
        platform::SystemDialogs().ShowMessage("Error",
                                              "The settings of the address book " + platform::DisplayPath(path) +
                                                  " cannot be read: " + read.reason +
                                                  ".\rThe return address, positions, fonts, logo and printer are "
                                                  "the defaults, and changes to them are not saved.",
                                              platform::MessageButtons::Ok);
    }
}

}  // namespace qm

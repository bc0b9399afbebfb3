#include "desktop/program.h"

#include <cstdio>
#include <random>

#include "desktop/controls.h"
#include "desktop/event_loop.h"
#include "desktop/logo_commands.h"
#include "desktop/main_window.h"
#include "desktop/update_check.h"
#include "model/addressbook/address_book.h"
#include "model/zip/zip_table.h"
#include "os/files.h"
#include "printing/print_pack.h"
#include "widgets/dialogs.h"
#include "widgets/window.h"

namespace qm {

namespace {

void ReportMissingZipDatabase() {
    platform::SystemDialogs().ShowMessage(
        "Error", "You do not have the zipcode database installed\rAuto-fill of City, State based on zipcode disabled",
        platform::MessageButtons::Ok);
}

}  // namespace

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

void FocusFirstField(Program& program) {
    const int main = MainWindow(program);
    const bool noSender = platform::ControlText(main, SenderNameField).empty();
    platform::FocusControl(main, noSender ? SenderNameField : AddresseeNameField);
    StartHintTimer(program);
}

namespace {

// Start-up after the window is built: the current address book and the ZIP
// code database, and no record picked.
void StartProgramData(Program& program) {
    HoldAndLoadCurrentBook(program);
    const std::string delivered = DeliveredFolder(program.app, "envelope.dat");
    if (!LoadZipTable(delivered, program.zips.table)) ReportMissingZipDatabase();
}

}  // namespace

bool StartProgram(Program& program, const ProgramFolders& folders) {
    program = Program{};
    std::random_device seed;
    const int restart = std::uniform_int_distribution<int>(0, 18)(seed);
    if (StartProgramSettings(folders, program.app, program.book, restart)) {
        AskToCheckForUpdates(program);
        if (program.app.QuitRequested) return true;  // an update is being installed: no window
    }

    ReportUnreadableBookSettings(program);
    const AppState& app = program.app;
    const std::string title = "Quillmark " + app.ProgramVersion + " - " + app.BookFile;
    if (!BuildMainWindow(program, program.book.WindowX, program.book.WindowY, title)) {
        std::fprintf(stderr, "Quillmark could not open its window.\n");
        return false;
    }
    FillMainWindow(program);
    ShowStoredLogo(program);
    StartProgramData(program);
    FocusFirstField(program);
    return true;
}

void StopProgram(Program& program) {
    program.printerStates.reset();
    CloseMainWindow(program);
    program.bookLock.reset();
}

int RunProgram() {
    platform::WindowSystem windows;
    if (!windows.Started()) {
        std::fprintf(stderr, "Quillmark could not start its window system.\n");
        return 1;
    }
    platform::PrintSystem printing;
    const bool ownDialogs = !platform::DialogsInstalled();
    if (ownDialogs) platform::InstallDialogs(&platform::WindowSystemDialogs());

    Program program;
    int exitCode = 1;
    if (StartProgram(program, FoldersFromEnvironment())) {
        RunEventLoop(program);
        StopProgram(program);
        exitCode = 0;
    }
    if (ownDialogs) platform::InstallDialogs(nullptr);
    return exitCode;
}

}  // namespace qm

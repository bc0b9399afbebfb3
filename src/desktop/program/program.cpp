#include "desktop/program/program.h"

#include <cstdio>
#include <random>

#include "desktop/state/controls.h"
#include "desktop/books/current_book.h"
#include "desktop/books/shared_book.h"
#include "desktop/program/event_loop.h"
#include "desktop/main_window/hint_line.h"
#include "desktop/main_window/logo_commands.h"
#include "desktop/main_window/main_window.h"
#include "desktop/help/update_check.h"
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

// A delivered data file that cannot be read (missing, cut short, of another
// version), said once at the start with what the program does without it.
void ReportUnreadableDataFile(const Outcome& read, const std::string& without) {
    platform::SystemDialogs().ShowMessage(
        "Error",
        "Quillmark cannot read its file " + platform::DisplayPath(read.path) + ": " + read.reason + ".\r" + without,
        platform::MessageButtons::Ok);
}

// The country data and the label sheets.
void LoadDeliveredData(Program& program) {
    // Without the country data the Country list is empty, and a record abroad
    // prints its country's code as its last line.
    if (const Outcome read = program.countries.Load(DeliveredFolder(program.app, kCountryFile) + kCountryFile); !read)
        ReportUnreadableDataFile(read, "Addresses abroad print without their country's format and name.");
    program.countries.SetHome(program.app.HomeCountry);
    // Without the label sheets the print list prints envelopes only.
    if (const Outcome read = program.labels.Load(DeliveredFolder(program.app, kLabelSheetFile) + kLabelSheetFile);
        !read)
        ReportUnreadableDataFile(read, "Labels cannot be printed.");
}

}  // namespace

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
    LoadDeliveredData(program);
    const AppState& app = program.app;
    const std::string title = "Quillmark " + app.ProgramVersion + " - " + app.BookFile;
    if (!BuildMainWindow(program, program.book.WindowX, program.book.WindowY, title)) {
        std::fprintf(stderr, "Quillmark could not open its window.\n");
        return false;
    }
    FillMainWindow(program);
    ShowStoredLogo(program);
    StartProgramData(program);
    StartSyncing(program);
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

// Start-up steps that need no window: the data folder, qm.inf, the current
// book's names and settings.
#pragma once

#include <string>

#include "model/settings/app_state.h"
#include "model/settings/book_settings.h"
#include "os/environment.h"
#include "os/outcome.h"

namespace qm {

// The data folder named by the last "ALLUSERSPROFILE" (exact name) in the
// list, followed by "/Quillmark/"; with none, "/Quillmark/".
std::string DataFolderFromEnvironment(const platform::EnvironmentList& environment);

// Creates the data folder (one level) when it cannot be listed. Failure is
// ignored: the program then runs with defaults and nothing persists.
void PrepareDataFolder(const std::string& folder);

// The two folders a front end starts from: where the program's own files live
// and where the delivered files (envelope.dat, NoImage.bmp) are looked up.
// Both keep their trailing separator.
struct ProgramFolders {
    std::string dataFolder;
    std::string startFolder;
    std::string installedFolder;  // where an installed program keeps its delivered files
};

// The folder a delivered file is read from: the start folder when it holds
// the file, else the installed program's folder when that does, else the
// start folder (where the file is then missing).
std::string DeliveredFolder(const AppState& app, const std::string& name);

// The data folder from the process environment and the working folder; also
// creates the folders the platform supplies itself (a fresh ~/.local/share).
ProgramFolders FoldersFromEnvironment();

// Start-up up to the update reminder's question: finds or creates the data
// folder, creates qm.inf on first run, reads the current book from it and
// stores "Version" = kProgramVersion ("2.80"), loads the book's settings, reads the version back
// into ProgramVersion, and counts the start in "LastCheckValue" (restarting
// it at `reminderRestart`, 0 to 18, when it has reached 25). `app` and `book`
// start afresh. True when the reminder asks the user whether to check for
// updates. Nothing is counted when qm.inf cannot be opened.
bool StartProgramSettings(const ProgramFolders& folders, AppState& app, BookSettings& book, int reminderRestart = 0);

// The program's files as the desktop program's first start leaves them, for a
// front end without the window: the data folder, qm.inf (created on first run,
// "Version" = kProgramVersion stored), the current book's names in `app` and its
// settings file (created when missing) read into `book`. Starts are not
// counted for the update reminder.
void PrepareProgramFiles(const ProgramFolders& folders, AppState& app, BookSettings& book);

// The country the user posts from: its ISO 3166-1 code as "HomeCountry" in
// qm.inf, empty for the United States (also when qm.inf or the key is
// missing, as on a first start).
inline constexpr const char* kHomeCountryKey = "HomeCountry";
std::string ReadHomeCountry(const std::string& dataFolder);
// Stores it in qm.inf; false when it could not be written and read back.
bool StoreHomeCountry(const std::string& dataFolder, const std::string& code);

// The current book recorded in qm.inf, read without writing or creating
// anything: "CurrentAddressbook" and "CurrentAddressbookDirectory".
struct RecordedBook {
    std::string name;
    std::string folder;
};
Outcome ReadRecordedBook(const std::string& dataFolder, RecordedBook& book);

}  // namespace qm

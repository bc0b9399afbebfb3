/*
 * Works out the program's folders from the environment and runs the start-up sequence over qm.inf
 * in the data folder. OpenProgramSettings does the shared part: it resets `app` and `book`, makes
 * sure the data folder exists, creates qm.inf when absent, reads the current book and home
 * country, stores the version and loads the book's settings, leaving qm.inf open in memory.
 * StartProgramSettings then advances the update-reminder counter before closing, while
 * PrepareProgramFiles closes without counting. The home-country and recorded-book readers open
 * qm.inf read-only, and StoreHomeCountry writes the code and then checks it by reading it back.
 */
#include "model/settings/startup.h"

#include "model/settings/file_in_folder.h"
#include "model/settings/settings_file.h"
#include "model/update/update_rules.h"
#include "text/program_version.h"
#include "text/text.h"
#include "os/files.h"
#include "os/paths.h"

namespace qm {

namespace {
// A one-character string of the platform separator, so that folder names end in it and file names
// can be appended directly.
const std::string kSep(1, platform::kPathSeparator);
}

std::string DataFolderFromEnvironment(const platform::EnvironmentList& environment) {
    std::string profile;
    for (const auto& [name, value] : environment) {
        // Later matches overwrite earlier ones, so the last one wins. With none, the result is
        // just separator, "Quillmark", separator; with "/srv" and '/' it is "/srv/Quillmark/".
        if (name == "ALLUSERSPROFILE") profile = value;
    }
    return profile + kSep + "Quillmark" + kSep;
}

void PrepareDataFolder(const std::string& folder) {
    // A folder that can be listed is taken as existing and left alone.
    if (platform::ListFolder(folder, "*")) return;
    // Trailing spaces and both kinds of slash are stripped before creating, so "/srv/Quillmark/"
    // is created as "/srv/Quillmark"; only that last level is made.
    std::string path = folder;
    while (!path.empty() && (path.back() == ' ' || path.back() == '/' || path.back() == '\\')) path.pop_back();
    platform::CreateFolder(path);
}

ProgramFolders FoldersFromEnvironment() {
    platform::PrepareSuppliedFolders();
    ProgramFolders folders;
    folders.dataFolder = DataFolderFromEnvironment(platform::ProcessEnvironment());
    folders.startFolder = platform::CurrentFolder();
    // A current folder that is empty becomes the separator alone; any other gets one appended
    // unless it already ends in it.
    if (folders.startFolder.empty() || folders.startFolder.back() != platform::kPathSeparator) {
        folders.startFolder += kSep;
    }
    folders.installedFolder = platform::InstalledDataFolder();
    return folders;
}

std::string DeliveredFolder(const AppState& app, const std::string& name) {
    // The start folder is preferred; an empty installed folder is never probed, and the final
    // fallback names a folder known not to hold the file.
    if (FileInFolder(app.StartFolder, name)) return app.StartFolder;
    if (!app.InstalledFolder.empty() && FileInFolder(app.InstalledFolder, name)) return app.InstalledFolder;
    return app.StartFolder;
}

namespace {

// The start-up steps both front ends share, up to the book's settings: the
// data folder, qm.inf (created on first run, "Version" = kProgramVersion stored), the
// current book's names and its settings file. qm.inf stays open in `file`
// (in memory) so that what the caller writes next reaches the disk in the
// same rewrite. False when qm.inf cannot be opened.
bool OpenProgramSettings(const ProgramFolders& folders, AppState& app, BookSettings& book, SettingsFile& file) {
    // Both outputs are rebuilt from scratch, so nothing from an earlier start leaks into this one.
    app = AppState{};
    book = BookSettings{};

    app.DataFolder = folders.dataFolder;
    PrepareDataFolder(app.DataFolder);
    // The book folder defaults to the data folder and keeps that value only when qm.inf cannot be
    // opened.
    app.BookFolder = app.DataFolder;
    app.StartFolder = folders.startFolder;
    app.InstalledFolder = folders.installedFolder;

    if (!FileInFolder(app.DataFolder, "qm.inf")) CreateProgramSettings(app.DataFolder);

    // This can still fail after the creation above, for instance when the data folder could not be
    // made.
    const bool opened = file.OpenForUpdate(app.DataFolder + "qm.inf");
    if (opened) {
        file.SelectGroup("Application");
        app.NameBook(file.ReadText("CurrentAddressbook", ""));
        app.BookFolder = file.ReadPath("CurrentAddressbookDirectory", "");
        app.HomeCountry = file.ReadText(kHomeCountryKey, "");
        // The version is written before the book's settings are loaded and is read back
        // afterwards, so ProgramVersion shows what the open file holds.
        file.WriteText("Version", kProgramVersion);
    } else {
        // Without qm.inf the book gets this fixed name, and no version or home country is set.
        app.NameBook("Addresses");
    }

    // Runs whether or not qm.inf opened, so `book` is loaded from the names chosen above in either
    // case.
    LoadBookSettings(app, book);
    if (opened) app.ProgramVersion = file.ReadText("Version", "");
    return opened;
}

}  // namespace

bool StartProgramSettings(const ProgramFolders& folders, AppState& app, BookSettings& book, int reminderRestart) {
    SettingsFile file;
    if (!OpenProgramSettings(folders, app, book, file)) return false;
    // The update reminder: the counter is written before any question.
    const Reminder reminder = RemindAt(file.ReadText("LastCheckValue", ""), reminderRestart);
    // With "7" stored, "8" is written and nothing is asked; with "25" and a restart of 3, "3" is
    // written and the user is asked.
    file.WriteText("LastCheckValue", NumberToText(reminder.next));
    file.CloseSettings();
    return reminder.ask;
}

void PrepareProgramFiles(const ProgramFolders& folders, AppState& app, BookSettings& book) {
    SettingsFile file;
    // Closing only happens on a successful open; a failure leaves `app` and `book` with the
    // fallback names and nothing is reported.
    if (OpenProgramSettings(folders, app, book, file)) file.CloseSettings();
}

std::string ReadHomeCountry(const std::string& dataFolder) {
    SettingsFile file;
    // A missing or unreadable qm.inf reads as an empty code.
    if (!file.OpenForReading(dataFolder + "qm.inf")) return {};
    file.SelectGroup("Application");
    return file.ReadText(kHomeCountryKey, "");
}

bool StoreHomeCountry(const std::string& dataFolder, const std::string& code) {
    SettingsFile file;
    (void)file.OpenForUpdate(dataFolder + "qm.inf");  // a missing file is made at close
    file.SelectGroup("Application");
    file.WriteText(kHomeCountryKey, code);
    file.CloseSettings();
    // The read-back is what decides the result, so a write that never reached the disk returns
    // false.
    return ReadHomeCountry(dataFolder) == code;
}

Outcome ReadRecordedBook(const std::string& dataFolder, RecordedBook& book) {
    const std::string path = dataFolder + "qm.inf";
    SettingsFile file;
    // Unlike the start-up path, a missing qm.inf is an error here and nothing is created.
    if (!file.OpenForReading(path)) return Outcome::Failed(path, "the program settings cannot be read");
    file.SelectGroup("Application");
    book.name = file.ReadText("CurrentAddressbook", "");
    book.folder = file.ReadPath("CurrentAddressbookDirectory", "");
    return Outcome::Done();
}

}  // namespace qm

#include "desktop/help/update_check.h"
#include "desktop/help/update_check_seams.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "desktop/state/controls.h"
#include "model/update/update_rules.h"
#include "os/download.h"
#include "os/environment.h"
#include "os/files.h"
#include "widgets/dialogs.h"
#include "widgets/window.h"

namespace qm {

namespace {

std::function<void(int)> g_pause;

void Pause(int milliseconds) {
    if (g_pause)
        g_pause(milliseconds);
    else
        platform::Pause(milliseconds);
}

constexpr uint64_t kMaxInfoBytes = 64 << 10;
constexpr long kInfoSeconds = 30;
constexpr uint64_t kMaxInstallerBytes = 1ull << 30;

// A folder of the check's own in the temporary folder (mode 0700), so that
// nothing another user planted there is ever written through; removed, with
// what is left in it, when the check is done with it.
class CheckFolder {
public:
    explicit CheckFolder(const std::string& temporary) {
        std::string pattern = temporary + "quillmark-update-XXXXXX";
        if (::mkdtemp(pattern.data())) path_ = pattern + "/";
    }
    ~CheckFolder() {
        if (!path_.empty() && !keep_) {
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
        }
    }
    CheckFolder(const CheckFolder&) = delete;
    CheckFolder& operator=(const CheckFolder&) = delete;
    bool Made() const { return !path_.empty(); }
    const std::string& Path() const { return path_; }
    void Keep() { keep_ = true; }  // the installer in it goes to the desktop

private:
    std::string path_;
    bool keep_ = false;
};

class CheckWindow {
public:
    CheckWindow(int x, int y) : window_(platform::OpenWindow(x, y, 400, 100, "Checking for Updates", true)) {
        if (!window_) return;
        platform::AddProgressBar(window_, UpdateProgress, {25, 20, 350, 20}, 100);
        platform::AddLabel(window_, UpdateStatus, {25, 50, 350, 20}, "", platform::Align::Left);
        platform::AddLabel(window_, UpdateCountdown, {20, 70, 350, 20}, "", platform::Align::Left);
        platform::DescribeControls(window_, {{UpdateProgress, "UpdateProgress", "Update check progress", ""},
                                             {UpdateStatus, "UpdateStatus", "Update check status", ""},
                                             {UpdateCountdown, "UpdateCountdown", "Time left", ""}});
    }
    int Number() const { return window_; }
    void Progress(int value) {
        if (window_) platform::SetProgress(window_, UpdateProgress, value);
    }
    void Status(const std::string& text) {
        if (window_) platform::SetControlText(window_, UpdateStatus, text);
    }
    void Countdown(int n) {
        if (window_)
            platform::SetControlText(window_, UpdateCountdown,
                                     "Closing program to run update in . . ." + std::to_string(n));
    }
    void ShowError() {
        if (!window_) return;
        platform::SetControlVisible(window_, UpdateStatus, false);
        platform::AddLabel(window_, UpdateError, {25, 50, 350, 40}, kUpdateDownloadError, platform::Align::Left);
        platform::DescribeControls(window_, {{UpdateError, "UpdateError", "", ""}});
        // The check has ended: Escape closes the window, as its close box does.
        platform::AddShortcut(window_, platform::Key::Escape, KeyEscape);
    }
    void Close() {
        if (window_) platform::CloseWindow(window_);
        window_ = 0;
    }

private:
    int window_;
};

std::string BuiltUpdateAddress() { return QUILLMARK_UPDATE_URL; }

}  // namespace

std::function<void(int)> SetUpdatePauseForTesting(std::function<void(int)> pause) {
    return std::exchange(g_pause, std::move(pause));
}

namespace {

// The update information from the server, read from the check's folder; empty
// when the download or the read failed (the check then says it failed).
UpdateInfo FetchUpdateInfo(const std::string& base, const CheckFolder& folder) {
    const std::string infoFile = folder.Path() + kUpdateInfoFile;
    if (folder.Made()) {
        platform::DownloadLimits limits;
        limits.maxBytes = kMaxInfoBytes;
        limits.totalSeconds = kInfoSeconds;
        limits.whileWaiting = platform::KeepWindowsDrawn;
        // A failed download leaves no file: the empty information below says the check failed.
        (void)platform::FetchUrlToFile(base + kUpdateInfoFile, infoFile, limits);
        Pause(1000);
    }
    Pause(20);
    std::string content;
    // An information file that cannot be read is empty: the check then says the download failed.
    if (folder.Made()) (void)platform::ReadWholeFile(infoFile, content, kMaxInfoBytes);
    return ReadUpdateInfo(content);
}

// Downloads the installer the information names into the check's folder;
// its path, or nothing when it did not come.
std::optional<std::string> FetchInstaller(const std::string& base, const CheckFolder& folder, const UpdateInfo& info) {
    // The installer's name must be a plain file name in the check's folder.
    if (!folder.Made() || !IsPlainFileName(info.installer)) return std::nullopt;
    const std::string installer = folder.Path() + info.installer;
    platform::DownloadLimits limits;
    limits.maxBytes = kMaxInstallerBytes;
    limits.whileWaiting = platform::KeepWindowsDrawn;
    const bool downloaded = platform::FetchUrlToFile(base + info.installer, installer, limits).ok;
    Pause(1000);
    if (!downloaded) return std::nullopt;
    return installer;
}

// The installer has come: the countdown, then the desktop's package tool.
void HandOverToInstaller(Program& program, CheckWindow& window, CheckFolder& folder, const std::string& installer) {
    window.Progress(90);
    window.Status("Download successful...preparing to update");
    Pause(20);
    std::remove((folder.Path() + kUpdateInfoFile).c_str());
    window.Progress(100);
    window.Status("Closing program to update");
    Pause(20);
    for (int n = 10; n >= 0; --n) {
        Pause(125);
        window.Countdown(n);
    }
    folder.Keep();
    platform::OpenWithDesktop(installer);  // the package tool shows it and asks
    window.Close();
    program.app.QuitRequested = true;  // ends without the quit command's settings save
}

}  // namespace

void RunUpdateCheck(Program& program, int x, int y) {
    if (program.ui.updateWindow && platform::WindowExists(program.ui.updateWindow)) {
        platform::CloseWindow(program.ui.updateWindow);  // a window left by an earlier check
    }
    program.ui.updateWindow = 0;
    CheckWindow window(x, y);
    window.Progress(5);
    Pause(100);
    window.Status("Getting current version information");
    Pause(20);
    const platform::EnvironmentList environment = platform::ProcessEnvironment();
    const std::string base = UpdateBaseAddress(environment, BuiltUpdateAddress());
    window.Progress(10);
    window.Status("Getting current release version information from website");
    Pause(20);
    std::string working = platform::CurrentFolder();
    CheckFolder folder(UpdateTempFolder(environment, working));
    window.Progress(25);
    window.Status("Verifying file integrity");
    Pause(20);
    const UpdateInfo info = FetchUpdateInfo(base, folder);
    window.Progress(50);
    Pause(20);
    window.Progress(60);
    window.Status("Comparing Versions");
    Pause(20);
    if (UpToDate(info, program.app.ProgramVersion)) {
        window.Progress(100);
        Pause(20);
        window.Close();
        platform::SystemDialogs().ShowMessage("Update Info", "Your version of the software is up to date",
                                              platform::MessageButtons::Ok);
        return;
    }
    window.Progress(75);
    window.Status("Version Update available....downloading");
    Pause(20);
    const std::optional<std::string> installer = FetchInstaller(base, folder, info);
    if (!installer) {
        window.Progress(90);
        window.ShowError();
        Pause(20);
        program.ui.updateWindow = window.Number();  // it stays open
        return;
    }
    HandOverToInstaller(program, window, folder, *installer);
}

namespace {

bool NoUpdateServer() {
    return NamesNoUpdateServer(UpdateBaseAddress(platform::ProcessEnvironment(), BuiltUpdateAddress()));
}

}  // namespace

void CheckForUpdatesCommand(Program& program) {
    const int main = program.ui.window;
    const platform::Point corner = platform::WindowPosition(main);
    program.app.WindowAnchor = {corner.x, corner.y};  // recorded whether or not there is a server to ask
    if (NoUpdateServer()) {
        platform::SystemDialogs().ShowMessage("Check for Updates", kUpdatesByPackageManager,
                                              platform::MessageButtons::Ok);
        return;
    }
    const platform::Rect area = platform::ClientArea(main);
    const int innerHeight = area.y + area.h;  // the client area and the menu bar
    RunUpdateCheck(program, corner.x + area.w / 2 - 200, corner.y + innerHeight / 2 + 50);
}

void AskToCheckForUpdates(Program& program) {
    // The anchor is recorded whenever the question is due, whatever the answer.
    const platform::Point desktop = platform::DesktopSize();
    program.app.WindowAnchor = {desktop.x / 2 - 200, desktop.y / 2 - 50};
    if (NoUpdateServer()) return;  // the starts were counted; there is nothing to ask
    const platform::MessageAnswer answer = platform::SystemDialogs().ShowMessage(
        "Update Check", "Would you like to check for any updates now?", platform::MessageButtons::YesNo);
    if (answer == platform::MessageAnswer::Yes)
        RunUpdateCheck(program, program.app.WindowAnchor.x, program.app.WindowAnchor.y);
}

}  // namespace qm

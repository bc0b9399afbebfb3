// The update check against a server on this machine, and the start-up
// reminder. The check's pauses take no time here.
#include <sys/stat.h>
#include <unistd.h>

#include <QTest>
#include <QWidget>
#include <filesystem>

#include "support/qt_hooks.h"
#include "desktop/state/controls.h"
#include "desktop/program_fixture.h"
#include "desktop/help/update_check.h"
#include "model/update/update_rules.h"
#include "os/download.h"
#include "os/files.h"
#include "support/loopback_server.h"

namespace qm {
namespace {

// Lists every path under folder, subfolders included, so an empty result means nothing was left
// there. std::filesystem throws if the folder is missing, and symlinks are listed but not
// followed.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        names.push_back(entry.path().string());
    }
    return names;
}

// Runs the update check against a LoopbackServer on this machine, with TEMP pointing at a
// temporary folder. Hooks catch the check's pauses and its hand-off to the desktop and only record
// what they are given.
class UpdateCheckTest : public test::ProgramTest {
protected:
    // Members are built in declaration order, so server and temp, declared before url_ and temp_,
    // already exist when their address and path are put into the environment.
    UpdateCheckTest() : url_("QUILLMARK_UPDATE_URL", server.Base().c_str()), temp_("TEMP", temp.path().c_str()) {}
    void Check() {
        DispatchEvent(program, {platform::EventKind::Command, MainWindow(), MenuCheckUpdates});
        Pump();
    }
    // The check window left open, or 0.
    int LeftOpen() const { return program.ui.updateWindow; }

    test::LoopbackServer server;
    test::TempFolder temp;
    // Total milliseconds the check asked to pause, summed by the hook instead of waited.
    int paused = 0;
    // Paths handed to the desktop opener, in order. openedBytes holds the last one's content, read
    // at the moment of hand-off.
    std::vector<std::string> opened;
    std::string openedBytes;

private:
    // Both hooks capture this and write to paused, opened and openedBytes, which are declared
    // above them and so are built first.
    const test::HookGuard pauses_ = test::UpdatePauses([this](int ms) { paused += ms; });
    const test::HookGuard opener_ = test::DesktopOpener([this](const std::string& path) {
        opened.push_back(path);
        openedBytes = test::ReadBytes(path);
    });

    test::ScopedEnv url_, temp_;
};

TEST_F(UpdateCheckTest, UpToDateIsReportedAndLeavesNothing) {
    Start();
    // Both information files must report up to date. " 2.80  " matches the running version 2.80
    // despite its spaces, and "3.00" is higher but names NOFILE as its installer.
    for (const char* info : {" 2.80  \r\nquillmark-9.99.deb\r\n", "3.00\r\nNOFILE\r\n"}) {
        // Each pass replaces what the server answers for the information file, with status 200.
        server.Serve("/updates/qm/update285.txt", {200, info});
        dialogs.ExpectMessage();
        Check();
        ASSERT_FALSE(dialogs.messages().empty()) << info;
        EXPECT_EQ(dialogs.messages().back().title, "Update Info");
        EXPECT_EQ(dialogs.messages().back().text, "Your version of the software is up to date");
        EXPECT_EQ(LeftOpen(), 0);
        // Nothing may remain in the temp folder after an up-to-date answer, not even the
        // downloaded information file.
        EXPECT_TRUE(Entries(temp.path()).empty()) << info;
        EXPECT_TRUE(opened.empty());
        EXPECT_FALSE(App().QuitRequested);
    }
    // Each check pauses 100 + 20 × 6 + 1000 + 20 = 1240 ms before its box, so the two passes sum
    // to 2480.
    EXPECT_EQ(paused, 2 * (100 + 20 * 6 + 1000 + 20));  // the pauses as they come, up to the box
    EXPECT_EQ(App().ProgramVersion, "2.80");            // unchanged by a check
}

TEST_F(UpdateCheckTest, AnUpdateIsDownloadedIntoTheChecksFolderAndHandedToTheDesktop) {
    Start();
    Focus(AddresseeNameField);  // leaving this field saves nothing
    // Snapshot of the settings file, compared again after the quit request has been pumped.
    const std::string settingsBefore = test::ReadBytes(DataFolder() + "Addresses.inf");
    // 300000 bytes, compared whole with what the opener read.
    const std::string installer(300000, 'Q');
    server.Serve("/updates/qm/update285.txt", {200, "3.00\r\nquillmark_3.00_amd64.deb\r\n"});
    server.Serve("/updates/qm/quillmark_3.00_amd64.deb", {200, installer});
    SetText(SenderNameField, "Typed but never saved");
    Check();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(std::filesystem::path(opened[0]).filename(), "quillmark_3.00_amd64.deb");
    // The installer lands in a folder inside TEMP: its parent's parent is temp.path(), which ends
    // in a slash, hence the "/" added here.
    EXPECT_EQ(std::filesystem::path(opened[0]).parent_path().parent_path().string() + "/", temp.path());
    EXPECT_EQ(openedBytes, installer);
    EXPECT_FALSE(test::Exists(std::filesystem::path(opened[0]).parent_path().string() + "/update285.txt"));
    // Handing the installer over asks the program to quit; Pump below lets that run before the
    // settings are compared.
    EXPECT_TRUE(App().QuitRequested);
    Pump();
    EXPECT_EQ(test::ReadBytes(DataFolder() + "Addresses.inf"), settingsBefore);  // no settings save
    EXPECT_EQ(server.Requests(),
              (std::vector<std::string>{"/updates/qm/update285.txt", "/updates/qm/quillmark_3.00_amd64.deb"}));
}

// Each failure leaves the check window open with its error text and the progress bar at 90. No
// case closes the window before the next check.
TEST_F(UpdateCheckTest, AFailedDownloadShowsTheErrorAndTheWindowStays) {
    Start();
    struct Case {
        const char* what;
        std::function<void()> arrange;
    };
    // More than 70 KiB of padding after a valid version and name, which this case expects to end
    // as a download error.
    const std::string hugeInfo = "3.00\r\nquillmark.deb\r\n" + std::string(70 * 1024, '#');
    const Case cases[] = {
        {"the information file is missing", [] {}},
        {"the installer is missing",
         [this] {
             // The information file names q.deb, which the server never serves.
             server.Serve("/updates/qm/update285.txt", {200, "3.00\r\nq.deb\r\n"});
         }},
        {"the information file is too large",
         [&] {
             server.Serve("/updates/qm/update285.txt", {200, hugeInfo});
         }},
    };
    // The cases share one fixture, so what each serves stays served for the next; the
    // missing-information case runs first, before anything is served.
    for (const Case& c : cases) {
        c.arrange();
        Check();
        ASSERT_NE(LeftOpen(), 0) << c.what;
        EXPECT_TRUE(platform::WindowExists(LeftOpen()));
        EXPECT_EQ(platform::ControlText(LeftOpen(), UpdateError), kUpdateDownloadError) << c.what;
        EXPECT_EQ(platform::Progress(LeftOpen(), UpdateProgress), 90);
        EXPECT_TRUE(Entries(temp.path()).empty()) << c.what;
        EXPECT_FALSE(App().QuitRequested);
        EXPECT_TRUE(opened.empty());
    }
    // Title, width 400 and the absence of message boxes are checked once, on the window the last
    // case left.
    EXPECT_EQ(platform::WindowTitle(LeftOpen()), "Checking for Updates");
    EXPECT_EQ(platform::ClientArea(LeftOpen()).w, 400);
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(UpdateCheckTest, HostileInstallerNamesAreNeverFetchedOrWritten) {
    Start();
    const std::string names[] = {
        "../evil", "/etc/x", "a/b", ".hidden", "-x", std::string("name\x01", 5), "", std::string(300, 'n')};
    for (const std::string& name : names) {
        server.Serve("/updates/qm/update285.txt", {200, "3.00\r\n" + name + "\r\n"});
        Check();
        EXPECT_EQ(platform::ControlText(LeftOpen(), UpdateError), kUpdateDownloadError) << name;
        EXPECT_TRUE(Entries(temp.path()).empty()) << name;
    }
    // Only the information file was ever requested, so no name led to a fetch.
    for (const std::string& request : server.Requests()) EXPECT_EQ(request, "/updates/qm/update285.txt");
    EXPECT_TRUE(opened.empty());
}

TEST_F(UpdateCheckTest, NoServerListeningIsAFailedDownload) {
    Start();
    int port = 0;
    {
        // The server is built and destroyed inside this block, leaving a port that was just in use
        // and now has no listener.
        test::LoopbackServer gone;
        port = gone.Port();
    }
    // This local setting overrides the fixture's address for the rest of the test, keeping the
    // same /updates/qm/ path.
    test::ScopedEnv url("QUILLMARK_UPDATE_URL", ("http://127.0.0.1:" + std::to_string(port) + "/updates/qm/").c_str());
    Check();
    EXPECT_EQ(platform::ControlText(LeftOpen(), UpdateError), kUpdateDownloadError);
    EXPECT_TRUE(Entries(temp.path()).empty());
}

TEST_F(UpdateCheckTest, WithoutTempTheWorkingFolderIsUsedAndALinkPlantedThereIsLeftAlone) {
    Start();
    test::TempFolder working;
    // The working folder becomes the current folder and TEMP is unset, so the check writes its
    // information file there.
    test::WorkingFolder cwd(working.path());
    test::ScopedEnv noTemp("TEMP", nullptr);
    const std::string target = temp.File("planted-target");
    // A link named like the information file points at a path in the other temp folder that does
    // not exist yet; writing through it would create that target.
    ASSERT_EQ(::symlink(target.c_str(), working.File("update285.txt").c_str()), 0);
    server.Serve("/updates/qm/update285.txt", {200, "3.00\r\nNOFILE\r\n"});
    dialogs.ExpectMessage();
    Check();
    EXPECT_EQ(dialogs.messages().back().title, "Update Info");
    EXPECT_FALSE(test::Exists(target));  // nothing was written through the link
    // Only the link remains in the working folder afterwards.
    EXPECT_EQ(Entries(working.path()), std::vector<std::string>{working.File("update285.txt")});
    // One request only: with NOFILE no installer was fetched.
    EXPECT_EQ(server.Requests().size(), 1u);
}

// https is allowed to the host shown, plain http only to loopback names. Another IP address, a
// host that merely starts with localhost, and ftp are refused.
TEST(UpdateRules, AddressesTheCheckMayFetch) {
    EXPECT_TRUE(platform::AddressAllowed("https://updates.example.org/updates/qm/x"));
    EXPECT_TRUE(platform::AddressAllowed("http://127.0.0.1:8080/updates/qm/x"));
    EXPECT_TRUE(platform::AddressAllowed("http://localhost/updates/qm/x"));
    EXPECT_TRUE(platform::AddressAllowed("http://[::1]:80/updates/qm/x"));
    EXPECT_FALSE(platform::AddressAllowed("http://192.0.2.1/updates/qm/x"));
    EXPECT_FALSE(platform::AddressAllowed("http://localhost.example.org/x"));
    EXPECT_FALSE(platform::AddressAllowed("ftp://127.0.0.1/x"));
    test::TempFolder folder;
    // The refusal comes back as kAddressRefused, and no file is created.
    EXPECT_EQ(platform::FetchUrlToFile("http://192.0.2.1/updates/qm/update285.txt", folder.File("x"), {}).reason,
              platform::kAddressRefused);  // refused before any connection
    EXPECT_FALSE(test::Exists(folder.File("x")));
    // With no environment entries the built-in address passes through; QUILLMARK_UPDATE_URL
    // replaces it.
    EXPECT_EQ(UpdateBaseAddress({}, "https://built.invalid/updates/qm/"), "https://built.invalid/updates/qm/");
    EXPECT_EQ(UpdateBaseAddress({{"QUILLMARK_UPDATE_URL", "http://127.0.0.1:9/updates/qm/"}}, "x"),
              "http://127.0.0.1:9/updates/qm/");
    // Of three spellings of the name, the expected result is the value of "Temp", "/c/", kept as
    // given since it already ends in a slash.
    EXPECT_EQ(UpdateTempFolder({{"temp", "/a"}, {"TEMP", "/b"}, {"Temp", "/c/"}}, "/w"), "/c/");
    // An empty TEMP falls back to the working folder with a slash added: "/work" becomes "/work/".
    EXPECT_EQ(UpdateTempFolder({{"TEMP", ""}}, "/work"), "/work/");
}

// The reminder's question, seen with what qm.inf held when it was asked.
class PeekingDialogs final : public platform::Dialogs {
public:
    // Installs itself as the program's dialogs on construction and installs null on destruction,
    // so its lifetime must span the restart it watches.
    PeekingDialogs(std::string settings, platform::MessageAnswer answer)
        : settings_(std::move(settings)), answer_(answer) {
        platform::InstallDialogs(this);
    }
    ~PeekingDialogs() override { platform::InstallDialogs(nullptr); }
    // Records each message as "title: text" and reads the settings file at that moment. Only the
    // Update Check question gets the scripted answer; every other message gets Ok.
    platform::MessageAnswer ShowMessage(const std::string& title, const std::string& text,
                                        platform::MessageButtons) override {
        asked.push_back(title + ": " + text);
        settingsWhenAsked = test::ReadBytes(settings_);
        return title == "Update Check" ? answer_ : platform::MessageAnswer::Ok;
    }
    // File and font requests are answered as dismissed.
    std::optional<std::string> RequestFile(const platform::FileRequest&) override { return std::nullopt; }
    std::optional<platform::FontChoice> ChooseFont(const platform::FontChoice&) override { return std::nullopt; }
    std::vector<std::string> asked;
    std::string settingsWhenAsked;

private:
    std::string settings_;
    platform::MessageAnswer answer_;
};

// Starts are counted in LastCheckValue. Below 25 the count rises by one with no question, from 25
// the question is asked, and only Yes runs the check.
TEST_F(UpdateCheckTest, TheReminderCountsStartsAndAsksFromTwentyFive) {
    struct Case {
        std::string stored;  // "LastCheckValue", or none
        platform::MessageAnswer answer;
        bool asks;
    };
    const Case cases[] = {
        {"", platform::MessageAnswer::No, false},
        {"24", platform::MessageAnswer::No, false},
        {"25", platform::MessageAnswer::No, true},
        {"100", platform::MessageAnswer::Yes, true},
    };
    // Version 2.80 is up to date, so a check that runs makes one request and ends in a box that
    // peek answers.
    server.Serve("/updates/qm/update285.txt", {200, "2.80\r\n"});
    for (const Case& c : cases) {
        const std::string qm = DataFolder() + "qm.inf";
        // The data folder is created without its trailing slash before qm.inf is written into it.
        platform::CreateFolder(DataFolder().substr(0, DataFolder().size() - 1));
        test::WriteBytes(
            qm, "[Application]\r\nCurrentAddressbook = Addresses\r\nCurrentAddressbookDirectory = " + DataFolder() +
                    "\r\n" + (c.stored.empty() ? "" : "LastCheckValue = " + c.stored + "\r\n"));
        // Requests are counted from here, so each case sees only its own.
        const size_t requestsBefore = server.Requests().size();
        {
            // peek stays installed through the stop, start and pump, and is removed at the end of
            // the block.
            PeekingDialogs peek(qm, c.answer);
            StopProgram(program);
            ASSERT_TRUE(StartProgram(program, FoldersFromEnvironment()));
            Pump();
            EXPECT_EQ(
                peek.asked.size() >= 1 && peek.asked[0] == "Update Check: Would you like to check for any updates now?",
                c.asks)
                << c.stored;
            if (c.asks) {
                // The count written before the question lies in 0 to 18. The 17 below is the
                // length of "LastCheckValue = ", 14 letters plus " = ".
                const size_t at = peek.settingsWhenAsked.find("LastCheckValue = ");
                ASSERT_NE(at, std::string::npos);
                const int written = std::stoi(peek.settingsWhenAsked.substr(at + 17));
                EXPECT_GE(written, 0);
                EXPECT_LE(written, 18);
            }
        }
        const std::string after = test::ReadBytes(qm);
        if (!c.asks) {
            // Without a question the count rises by one: none stored becomes 1, and 24 becomes 25.
            const int expected = c.stored.empty() ? 1 : std::stoi(c.stored) + 1;
            EXPECT_NE(after.find("LastCheckValue = " + std::to_string(expected) + "\r\n"), std::string::npos) << after;
        }
        // Yes runs the check; No does not.
        EXPECT_EQ(server.Requests().size() > requestsBefore, c.answer == platform::MessageAnswer::Yes && c.asks)
            << c.stored;
    }
}

// qm.inf is made a folder, so the settings file cannot be opened; startup must leave the folder as
// it is and show no message.
TEST_F(UpdateCheckTest, ASettingsFileThatCannotBeOpenedCountsNothing) {
    platform::CreateFolder(DataFolder().substr(0, DataFolder().size() - 1));
    ASSERT_TRUE(platform::CreateFolder(DataFolder() + "qm.inf"));  // a folder where the file should be
    Start();
    struct stat info {};
    ASSERT_EQ(::stat((DataFolder() + "qm.inf").c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_TRUE(dialogs.messages().empty());
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// Each way of closing the failed check's window removes it and clears LeftOpen while the main
// window stays. Nothing is served in this test, so every check here fails and leaves its window.
TEST_F(UpdateCheckTest, TheWindowLeftByAFailedCheckClosesAndIsNeverTwo) {
    Start();
    struct Case {
        const char* what;
        std::function<void(int window)> close;
    };
    const Case cases[] = {
        {"the close box or Alt+F4", [](int w) { platform::TopWidget(w)->close(); }},
        {"Escape", [](int w) { QTest::keyClick(platform::TopWidget(w), Qt::Key_Escape); }},
    };
    for (const Case& c : cases) {
        Check();
        const int left = LeftOpen();
        ASSERT_TRUE(platform::WindowExists(left)) << c.what;
        c.close(left);
        Pump();
        EXPECT_FALSE(platform::WindowExists(left)) << c.what;
        EXPECT_EQ(LeftOpen(), 0) << c.what;
        EXPECT_TRUE(platform::WindowExists(MainWindow())) << c.what << ": the program goes on";
    }

    // A window left by the start-up reminder is still known after the main
    // window is built: a later check replaces it instead of opening a second.
    const std::string qm = DataFolder() + "qm.inf";
    // A stored count of 25 makes the next start ask. The Yes armed below runs the check, which
    // fails and leaves a window.
    test::WriteBytes(qm, "[Application]\r\nCurrentAddressbook = Addresses\r\nCurrentAddressbookDirectory = " +
                             DataFolder() + "\r\nLastCheckValue = 25\r\n");
    StopProgram(program);
    dialogs.ExpectMessage(platform::MessageAnswer::Yes);
    ASSERT_TRUE(StartProgram(program, FoldersFromEnvironment()));
    Pump();
    const int fromReminder = LeftOpen();
    ASSERT_TRUE(platform::WindowExists(fromReminder));
    // A second check must close the reminder's window and open its own, so two are never open at
    // once.
    Check();
    EXPECT_FALSE(platform::WindowExists(fromReminder));
    EXPECT_TRUE(platform::WindowExists(LeftOpen()));
}

TEST_F(UpdateCheckTest, ABuildWithoutAnUpdateServerCountsStartsAndAsksNothing) {
    // An address under .invalid marks a build with no update server. A count of 25 is still
    // counted and restarted, but no question is asked and no request is made.
    test::ScopedEnv reserved("QUILLMARK_UPDATE_URL", "https://updates.quillmark.invalid/updates/qm/");
    const std::string qm = DataFolder() + "qm.inf";
    ASSERT_TRUE(platform::CreateFolder(DataFolder().substr(0, DataFolder().size() - 1)));
    test::WriteBytes(qm, "[Application]\r\nCurrentAddressbook = Addresses\r\nCurrentAddressbookDirectory = " +
                             DataFolder() + "\r\nLastCheckValue = 25\r\n");
    Start();  // no question: the scripted dialogs expect none
    const std::string after = test::ReadBytes(qm);
    const size_t at = after.find("LastCheckValue = ");
    ASSERT_NE(at, std::string::npos) << after;
    EXPECT_LE(std::stoi(after.substr(at + 17)), 18);  // counted and restarted as ever
    // The anchor a new book's window takes is recorded all the same.
    const platform::Point desktop = platform::DesktopSize();
    // The anchor is half the desktop size less 200 across and 50 down; on a 1920 by 1080 desktop
    // that gives 760, 490.
    EXPECT_EQ(App().WindowAnchor.x, desktop.x / 2 - 200);
    EXPECT_EQ(App().WindowAnchor.y, desktop.y / 2 - 50);

    // Moving the main window changes the anchor only once a check runs. The check records the
    // window's corner even though it then shows only the package manager message.
    platform::TopWidget(MainWindow())->move(123, 77);
    const platform::Point corner = platform::WindowPosition(MainWindow());
    dialogs.ExpectMessage();
    Check();
    EXPECT_EQ(App().WindowAnchor.x, corner.x);
    EXPECT_EQ(App().WindowAnchor.y, corner.y);
    EXPECT_NE(App().WindowAnchor.x, desktop.x / 2 - 200);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text,
              "This build of Quillmark receives its updates through the system's package manager.");
    EXPECT_EQ(LeftOpen(), 0);
    EXPECT_TRUE(server.Requests().empty());

    // A host ending in .invalid, in any letter case and with or without a trailing dot, or a host
    // named just invalid, names no server. A host that merely starts with "invalid." does.
    for (const char* address :
         {"https://updates.quillmark.invalid/updates/qm/", "http://x.INVALID./u/", "https://invalid/"}) {
        EXPECT_TRUE(NamesNoUpdateServer(address)) << address;
    }
    for (const char* address : {"https://updates.example.org/updates/qm/", "http://127.0.0.1:9/updates/qm/",
                                "https://invalid.example.org/"}) {
        EXPECT_FALSE(NamesNoUpdateServer(address)) << address;
    }
}

}  // namespace
}  // namespace qm

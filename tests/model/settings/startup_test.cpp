/*
 * Tests how program settings are set up at startup. FileInFolder looks for a file by exact name,
 * and DataFolderFromEnvironment picks the data folder from the environment. PrepareDataFolder
 * makes that folder, and StartProgramSettings fills AppState and BookSettings from qm.inf and the
 * book's .inf file, writing both on a first start. Each startup test gives itself a temporary
 * profile through ALLUSERSPROFILE and a temporary working folder, then calls
 * FoldersFromEnvironment, so every StartProgramSettings call sees only that setup. The last test
 * covers how a replaced book is named and kept.
 */
#include "model/settings/startup.h"

#include <gtest/gtest.h>

#include "model/envelope/envelope_size.h"
#include "model/settings/app_state.h"
#include "model/settings/book_settings.h"
#include "model/settings/book_switch.h"
#include "model/settings/file_in_folder.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

using test::ReadBytes;

// FileInFolder finds a name only when its extension has three letters and every letter matches in
// case. A folder that does not exist gives false, not an error.
TEST(FileInFolder, ComparesNamesExactlyWithinTheThreeLetterPattern) {
    test::TempFolder folder;
    test::WriteBytes(folder.File("qm.inf"), "");
    test::WriteBytes(folder.File("logo.jpeg"), "");
    test::WriteBytes(folder.File("Book.ADB"), "");
    struct Case {
        std::string folder;
        std::string name;
        bool found;
    };
    // "logo.jpeg" and "Book.ADB" both exist on disk. The expected false for them comes from the
    // matching rules, not from a missing file.
    const Case cases[] = {
        {folder.path(), "qm.inf", true},
        {folder.path(), "other.inf", false},
        {folder.path() + "missing/", "qm.inf", false},
        {folder.path(), "logo.jpeg", false},  // a four-letter extension is never found
        {folder.path(), "book.adb", false},   // differs only in letter case
        {folder.path(), "Book.ADB", true},
    };
    // The folder and name are streamed into the failure message so a failing case can be told
    // apart from the others.
    for (const Case& c : cases) EXPECT_EQ(FileInFolder(c.folder, c.name), c.found) << c.folder << c.name;
}

// The pairs are read in order and a repeated exact key replaces the earlier value, so "/c" wins
// over "/a". The lowercase key is a different variable and is ignored. With only HOME set, the
// result is the program folder added to an empty profile, giving "/Quillmark/".
TEST(DataFolder, TakesTheLastExactAllUsersProfile) {
    EXPECT_EQ(DataFolderFromEnvironment(
                  {{"HOME", "/h"}, {"ALLUSERSPROFILE", "/a"}, {"allusersprofile", "/b"}, {"ALLUSERSPROFILE", "/c"}}),
              "/c/Quillmark/");
    EXPECT_EQ(DataFolderFromEnvironment({{"HOME", "/h"}}), "/Quillmark/");
}

// An empty ALLUSERSPROFILE falls back exactly as an unset one does. The fallback is XDG_DATA_HOME
// with the program folder appended.
TEST(DataFolder, AnEmptyAllUsersProfileCountsAsUnset) {
    const struct {
        const char* what;
        const char* profile;  // nullptr: unset
        std::string folder;
    } cases[] = {
        {"set", "/srv/shared", "/srv/shared/Quillmark/"},
        {"empty", "", "/home/pat/data/Quillmark/"},
        {"unset", nullptr, "/home/pat/data/Quillmark/"},
    };
    for (const auto& c : cases) {
        // A null profile means the variable is removed for this case, following the field's own
        // note.
        test::ScopedEnv profile("ALLUSERSPROFILE", c.profile);
        test::ScopedEnv xdg("XDG_DATA_HOME", "/home/pat/data");
        EXPECT_EQ(DataFolderFromEnvironment(platform::ProcessEnvironment()), c.folder) << c.what;
    }
}

// Only the last level of the path is created. For "a/b/" the parent "a" is missing, so nothing is
// made and "a" does not appear either.
TEST(DataFolder, CreatesOneMissingLevel) {
    test::TempFolder folder;
    PrepareDataFolder(folder.path() + "Quillmark/");
    EXPECT_TRUE(test::Exists(folder.File("Quillmark")));
    PrepareDataFolder(folder.path() + "a/b/");  // two missing levels: only one is ever made
    EXPECT_FALSE(test::Exists(folder.File("a")));
}

// A first start runs on an empty profile. It must create the data folder, qm.inf and the default
// book "Addresses" in that folder.
TEST(Startup, FirstStartWritesProgramAndBookSettings) {
    test::TempFolder profile;
    test::TempFolder start;
    test::ScopedEnv env("ALLUSERSPROFILE", profile.path().c_str());
    test::WorkingFolder cwd(start.path());
    const std::string data = profile.path() + "/Quillmark/";
    AppState app;
    BookSettings book;

    // FoldersFromEnvironment is called after the guards are in place, so it reads this test's
    // profile and working folder.
    StartProgramSettings(FoldersFromEnvironment(), app, book);

    EXPECT_EQ(app.DataFolder, data);
    EXPECT_EQ(app.StartFolder, start.path());
    EXPECT_EQ(app.ProgramVersion, "2.80");
    EXPECT_EQ(app.BookFile, "Addresses.adb");
    EXPECT_EQ(app.BookFolder, data);
    // The whole file is compared byte for byte, including the header's spelling and the CRLF line
    // endings. LastCheckValue is 1 because the reminder counter of the update rules starts at 1.
    EXPECT_EQ(ReadBytes(data + "qm.inf"),
              "; Quillmark Initalization Information\r\n; \r\n[Application]\r\nVersion = 2.80\r\n"
              "CurrentAddressbook = Addresses\r\nCurrentAddressbookDirectory = " +
                  data +
                  "\r\n"
                  "LastCheckValue = 1\r\n");  // the update reminder counts the first start
    // rfind with position 0 only tests that the file starts with this text. The lines that follow
    // in the book's settings are not fixed by this test.
    std::string bookFile = ReadBytes(data + "Addresses.inf");
    EXPECT_EQ(bookFile.rfind("; Quillmark Initalization Information\r\n; \r\n[Application]\r\nVersion = 2.57\r\n"
                             "Addressbook = Addresses.adb\r\nAddressbookDirectory = " +
                                 data + "\r\n",
                             0),
              0u);

    // A second start upgrades the book settings and keeps qm.inf as it is.
    StartProgramSettings(FoldersFromEnvironment(), app, book);
    // Book settings and program settings carry separate versions. The book file is raised to 2.85,
    // while app.ProgramVersion, read from the untouched qm.inf, stays 2.80.
    EXPECT_NE(ReadBytes(data + "Addresses.inf").find("Version = 2.85\r\n"), std::string::npos);
    EXPECT_EQ(app.ProgramVersion, "2.80");
}

// The home country is a program setting: absent on a first start (the United
// States), kept in qm.inf once chosen, read back by the next start; a new book
// made from a country where A4 is the paper gets DL envelopes.
TEST(Startup, TheHomeCountryIsKeptAndANewBookAbroadGetsDlEnvelopes) {
    test::TempFolder profile;
    test::TempFolder start;
    test::ScopedEnv env("ALLUSERSPROFILE", profile.path().c_str());
    test::WorkingFolder cwd(start.path());
    const std::string data = profile.path() + "/Quillmark/";
    AppState app;
    BookSettings book;
    // On a first start nothing has stored a home country. HomeCountry is empty both in memory and
    // in qm.inf, and the book keeps the default envelope size.
    StartProgramSettings(FoldersFromEnvironment(), app, book);
    EXPECT_EQ(app.HomeCountry, "");
    EXPECT_EQ(ReadHomeCountry(data), "");
    EXPECT_EQ(book.EnvelopeSize, kDefaultEnvelopeSize);

    // This is an ASSERT because every later step reads back the "DE" stored here.
    ASSERT_TRUE(StoreHomeCountry(data, "DE"));
    StartProgramSettings(FoldersFromEnvironment(), app, book);
    EXPECT_EQ(app.HomeCountry, "DE");
    // Storing the home country leaves the other keys of qm.inf in place, as this surviving key
    // shows.
    EXPECT_NE(ReadBytes(data + "qm.inf").find("CurrentAddressbook = Addresses\r\n"), std::string::npos);

    // DE and JP get DL envelopes. An empty home country, CA and MX keep the default size.
    const struct {
        const char* home;
        std::string envelope;
    } cases[] = {{"DE", "DL"},
                 {"JP", "DL"},
                 {"", kDefaultEnvelopeSize},
                 {"CA", kDefaultEnvelopeSize},
                 {"MX", kDefaultEnvelopeSize}};
    for (const auto& c : cases) {
        app.HomeCountry = c.home;
        // Each case names its own book ("NewDE", "New", and so on), so BookSettingsPath points to
        // a different file each time and no case reads another case's settings.
        app.NameBook(std::string("New") + c.home);
        BookSettings fresh;
        CreateBookSettings(app, fresh);
        EXPECT_EQ(fresh.EnvelopeSize, c.envelope) << c.home;
        BookSettings read;
        std::string folder;
        // Reading the file back shows the envelope size was written to the new book's settings on
        // disk, not only set in the in-memory object.
        ASSERT_TRUE(ReadBookSettings(app.BookSettingsPath(), read, folder));
        EXPECT_EQ(read.EnvelopeSize, c.envelope) << c.home << ": kept in the book's settings";
    }
}

// qm.inf names a folder but no CurrentAddressbook. The book name becomes empty, leaving the bare
// extensions ".adb" and ".inf", and a settings file named ".inf" is still written in the data
// folder.
TEST(Startup, ProgramSettingsWithoutCurrentBookGiveEmptyNames) {
    test::TempFolder profile;
    test::ScopedEnv env("ALLUSERSPROFILE", profile.path().c_str());
    test::WorkingFolder cwd(profile.path());
    const std::string data = profile.path() + "/Quillmark/";
    PrepareDataFolder(data);
    test::WriteBytes(data + "qm.inf", "[Application]\r\nCurrentAddressbookDirectory = " + data + "\r\n");
    AppState app;
    BookSettings book;
    StartProgramSettings(FoldersFromEnvironment(), app, book);
    EXPECT_EQ(app.BookFile, ".adb");
    EXPECT_EQ(app.BookSettingsFile, ".inf");
    EXPECT_TRUE(test::Exists(data + ".inf"));
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// ReplacedBookPath puts the given time, with a dot between hour and minute, into the name. Once
// that name exists on disk it adds " (2)". KeepReplacedBook refuses to write over an existing
// target, reports "File exists" and leaves the kept copy as it was.
TEST(ReplacedBook, KeptUnderADatedNameThatIsNeverTaken) {
    test::TempFolder folder;
    // tm_year counts from 1900 and tm_mon counts from 0. Setting tm_isdst to -1 lets mktime decide
    // daylight saving, so the local hour and minute read back are the ones set here.
    std::tm noon{};
    noon.tm_year = 2026 - 1900;
    noon.tm_mon = 11;
    noon.tm_mday = 12;
    noon.tm_hour = 12;
    noon.tm_min = 5;
    noon.tm_isdst = -1;
    const std::time_t when = std::mktime(&noon);
    const std::string first = ReplacedBookPath(folder.path(), "Clients", when);
    EXPECT_EQ(first, folder.File("Clients (replaced 2026-12-12 12.05).adb"));
    test::WriteBytes(folder.File("Clients.adb"), "a^^^^^^0^1\r\n");
    // After this succeeds, the first name is taken on disk. That is why the next call moves on to
    // the " (2)" name.
    ASSERT_TRUE(KeepReplacedBook(folder.File("Clients.adb"), first));
    EXPECT_EQ(ReplacedBookPath(folder.path(), "Clients", when),
              folder.File("Clients (replaced 2026-12-12 12.05) (2).adb"));
    const Outcome again = KeepReplacedBook(folder.File("Clients.adb"), first);  // never over a kept book
    EXPECT_EQ(again.reason, "File exists");
    EXPECT_EQ(test::ReadBytes(first), "a^^^^^^0^1\r\n");
}

}  // namespace
}  // namespace qm

/*
 * Checks SettingsFile, which reads and writes files of bracketed groups, "key = value" lines and
 * ";" comments. A file is opened with CreateNew, OpenForUpdate or OpenForReading, a group chosen
 * with SelectGroup, and values then read and written through ReadText, ReadInteger, ReadPath and
 * their Write counterparts. CloseSettings writes the result back, and opening another file first
 * writes back the one already open. The tests fix the reading rules, where new keys, groups and
 * comments land, when a file stays in the Western code page or turns UTF-8, and that a failed or
 * forbidden rewrite leaves the old file whole.
 */
#include "support/hooks.h"
#include "model/settings/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "os/files.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

using test::ReadBytes;
using test::WriteBytes;

class SettingsFileTest : public ::testing::Test {
protected:
    std::string Path() const { return folder.File("test.inf"); }
    test::TempFolder folder;
    SettingsFile file;
};

TEST_F(SettingsFileTest, CreateNewWritesEntriesInTheOrderWritten) {
    // A new file gets its entries exactly in call order, an empty comment as "; " and CRLF line
    // ends.
    ASSERT_TRUE(file.CreateNew(Path()));
    file.WriteComment("Top");
    file.WriteComment("");
    file.SelectGroup("One");
    file.WriteText("A", "1");
    file.WriteInteger("B", -12);
    file.WriteComment("");
    file.WriteComment("Second group");
    file.SelectGroup("Two");
    file.WriteText("Empty", "");
    file.CloseSettings();
    EXPECT_EQ(ReadBytes(Path()),
              "; Top\r\n; \r\n[One]\r\nA = 1\r\nB = -12\r\n; \r\n; Second group\r\n[Two]\r\nEmpty = \r\n");
}

TEST_F(SettingsFileTest, CreateNewOverAnExistingFileWithNothingWrittenLeavesItEmpty) {
    WriteBytes(Path(), "[Old]\r\nKey = 1\r\n");
    // CreateNew empties an existing file even when nothing is written to it.
    ASSERT_TRUE(file.CreateNew(Path()));
    file.CloseSettings();
    EXPECT_EQ(ReadBytes(Path()), "");
}

TEST_F(SettingsFileTest, CreateNewThatCannotBeWrittenLeavesNothingBehind) {
    // A path in a missing folder fails, and no folder is made for it.
    EXPECT_FALSE(file.CreateNew(folder.File("missing-folder/test.inf")));
    EXPECT_FALSE(test::Exists(folder.File("missing-folder")));
    ASSERT_TRUE(file.CreateNew(Path()));
    file.WriteComment("never written");
    // The hook makes the next replacement fail with ENOSPC, so the close leaves no file at all
    // rather than an empty one.
    const test::HookGuard failing = test::FailingReplacements(1, ENOSPC);
    file.CloseSettings();
    EXPECT_FALSE(test::Exists(Path()));  // no empty file that a later start would trust
}

TEST_F(SettingsFileTest, ReadRulesAndRewriteInPlace) {
    // Odd spacing, lower-case keys, words after "]", a header without "]",
    // comments, blank lines, a key without "=", and a value holding "=".
    WriteBytes(Path(),
               "  ; first comment\n"
               "\n"
               "[Sender Address] words after the bracket\r"
               "name=Alice\r\n"
               "\t Size \t=  12  \r\n"
               "Flag\r\n"
               "Url = a=b\r\n"
               "   \t  \r\n"
               ";no space\r\n"
               "[Open\r\n"
               "K = v\r\n");
    // Group and key names match in any letter case, spaces and tabs around keys are dropped on
    // reading, a lone CR also ends a line, a key without "=" reads as empty, only the first "="
    // splits key from value, and a header without "]" still opens a group.
    ASSERT_TRUE(file.OpenForUpdate(Path()));
    EXPECT_TRUE(file.SelectGroup("sender address"));
    EXPECT_EQ(file.ReadText("Name", "x"), "Alice");
    EXPECT_EQ(file.ReadText("SIZE", "x"), "12");
    EXPECT_EQ(file.ReadInteger("Size", 7), 12);
    EXPECT_EQ(file.ReadText("Flag", "x"), "");
    EXPECT_EQ(file.ReadText("Url", "x"), "a=b");
    EXPECT_EQ(file.ReadText("K", "x"), "x");  // belongs to the next group
    EXPECT_TRUE(file.SelectGroup("Open"));
    EXPECT_EQ(file.ReadText("K", "x"), "v");

    // One write makes the close rewrite the whole file: CRLF ends, blank lines dropped, each
    // header closed with "]" and stripped of trailing words, a space after each ";", and "Key =
    // value" spacing on every line.
    EXPECT_TRUE(file.SelectGroup("Sender Address"));
    file.WriteText("Name", "Bob");
    file.CloseSettings();
    // The key takes the case written; the untouched value keeps its trailing spaces.
    EXPECT_EQ(ReadBytes(Path()),
              "; first comment\r\n"
              "[Sender Address]\r\n"
              "Name = Bob\r\n"
              "Size = 12  \r\n"
              "Flag = \r\n"
              "Url = a=b\r\n"
              "; no space\r\n"
              "[Open]\r\n"
              "K = v\r\n");
}

TEST_F(SettingsFileTest, IntegersReadByTheDecimalRule) {
    // An integer is read from a sign and leading decimal digits: "-42x" gives -42, while text with
    // no leading digit gives 0, not the default. Only a missing key yields the default.
    WriteBytes(Path(), "[G]\r\nA = -42x\r\nB = abc\r\nC = $10\r\nD = +7\r\n");
    ASSERT_TRUE(file.OpenForUpdate(Path()));
    file.SelectGroup("G");
    EXPECT_EQ(file.ReadInteger("A", 5), -42);
    EXPECT_EQ(file.ReadInteger("B", 5), 0);
    EXPECT_EQ(file.ReadInteger("C", 5), 0);
    EXPECT_EQ(file.ReadInteger("D", 5), 7);
    EXPECT_EQ(file.ReadInteger("Missing", 5), 5);
}

TEST_F(SettingsFileTest, KeysGoIntoTheirGroupOrANewGroupAtTheEnd) {
    // A key before any header belongs to the unnamed top group.
    WriteBytes(Path(), "Loose = 1\r\n[A]\r\nX = 1\r\n[B]\r\nY = 2\r\n");
    ASSERT_TRUE(file.OpenForUpdate(Path()));
    EXPECT_TRUE(file.SelectGroup("A"));
    file.WriteText("X2", "new");
    // SelectGroup returns false for a group not in the file, and the first write into it adds that
    // group at the end.
    EXPECT_FALSE(file.SelectGroup("C"));
    EXPECT_EQ(file.ReadText("Y", "pending"), "pending");  // a pending group reads defaults
    file.WriteText("Z", "3");
    // The empty name selects the top group again; its new key goes after its existing ones and
    // before the first header.
    file.SelectGroup("");
    file.WriteText("Top", "t");
    file.CloseSettings();
    EXPECT_EQ(ReadBytes(Path()),
              "Loose = 1\r\nTop = t\r\n[A]\r\nX = 1\r\nX2 = new\r\n[B]\r\nY = 2\r\n[C]\r\nZ = 3\r\n");
}

TEST_F(SettingsFileTest, CommentsFollowTheEntryLastSelectedOrWritten) {
    WriteBytes(Path(), "[A]\r\nX = 1\r\n[B]\r\nY = 2\r\n");
    ASSERT_TRUE(file.OpenForUpdate(Path()));
    // Nothing is selected yet, so this comment goes at the very top; the later ones follow B's
    // header and X's line, the entries last selected or written.
    file.WriteComment("at the top");
    file.SelectGroup("B");
    file.WriteComment("after B");
    file.SelectGroup("A");
    file.WriteText("X", "1");
    file.WriteComment("after X");
    file.CloseSettings();
    EXPECT_EQ(ReadBytes(Path()), "; at the top\r\n[A]\r\nX = 1\r\n; after X\r\n[B]\r\n; after B\r\nY = 2\r\n");
}

TEST_F(SettingsFileTest, UnchangedFileIsNotRewritten) {
    // LF ends and a trailing blank line survive, because reading and selecting alone cause no
    // rewrite.
    const std::string original = "[A]\nX=1\n\n";
    WriteBytes(Path(), original);
    ASSERT_TRUE(file.OpenForUpdate(Path()));
    file.SelectGroup("A");
    EXPECT_EQ(file.ReadText("X", ""), "1");
    file.CloseSettings();
    EXPECT_EQ(ReadBytes(Path()), original);
}

TEST_F(SettingsFileTest, Utf8FileRoundTripsWithItsPreamble) {
    // "Zoë" in UTF-8, and a character outside the Western code page.
    WriteBytes(Path(), "\xEF\xBB\xBF[A]\r\nName = Zo\xC3\xAB\r\nOther = \xE4\xB8\xAD\r\n");
    // The preamble marks the file as UTF-8, and both values read back as the same UTF-8 text.
    ASSERT_TRUE(file.OpenForUpdate(Path()));
    file.SelectGroup("A");
    EXPECT_EQ(file.ReadText("Name", ""), "Zo\xC3\xAB");
    EXPECT_EQ(file.ReadText("Other", ""), "\xE4\xB8\xAD");
    file.WriteText("Name", "Ren\xC3\xA9");
    file.CloseSettings();
    // The rewrite keeps the preamble but gives it a line of its own, and leaves no .orig copy
    // behind.
    EXPECT_EQ(ReadBytes(Path()), "\xEF\xBB\xBF\r\n[A]\r\nName = Ren\xC3\xA9\r\nOther = \xE4\xB8\xAD\r\n");
    EXPECT_FALSE(test::Exists(Path() + ".orig"));
}

// A file in the Western code page stays in it, byte for byte, while every
// character fits; the first that does not makes it UTF-8, every letter kept.
TEST_F(SettingsFileTest, AFileBecomesUtf8OnlyWhenItsTextNeedsIt) {
    const std::string chinese = "\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E", polish = "Zo\xC5\x9B";
    const std::string western = "[A]\r\nName = Zo\xEB\r\nCity = Reno\r\n";
    // In the second case the value arrives as UTF-8 but is stored as a single code-page byte. In
    // the third, a letter outside the code page converts the whole file to UTF-8 with the
    // preamble, and the earlier code-page letter is converted with it.
    const struct {
        const char* what;
        std::string file;
        std::string key, value;  // what is written
        std::string after;
    } cases[] = {
        {"a value of the code page changed", western, "City", "Ames", "[A]\r\nName = Zo\xEB\r\nCity = Ames\r\n"},
        {"a value of the code page written in full", western, "City", "G\xC3\xB6rlitz",
         "[A]\r\nName = Zo\xEB\r\nCity = G\xF6rlitz\r\n"},
        {"a Polish letter", western, "City", polish,
         "\xEF\xBB\xBF\r\n[A]\r\nName = Zo\xC3\xAB\r\nCity = " + polish + "\r\n"},
        {"Chinese in a UTF-8 file, another value changed",
         "\xEF\xBB\xBF[A]\r\nName = " + chinese + "\r\nCity = Reno\r\n", "City", "Ames",
         "\xEF\xBB\xBF\r\n[A]\r\nName = " + chinese + "\r\nCity = Ames\r\n"},
        {"a UTF-8 file whose every letter fits stays UTF-8", "\xEF\xBB\xBF[A]\r\nCity = Reno\r\n", "City", "Ames",
         "\xEF\xBB\xBF\r\n[A]\r\nCity = Ames\r\n"},
    };
    for (const auto& c : cases) {
        WriteBytes(Path(), c.file);
        ASSERT_TRUE(file.OpenForUpdate(Path()));
        file.SelectGroup("A");
        file.WriteText(c.key, c.value);
        file.CloseSettings();
        EXPECT_EQ(ReadBytes(Path()), c.after) << c.what;
        // Reopening only to read checks that the stored bytes decode to the value given, whichever
        // encoding the file ended in.
        ASSERT_TRUE(file.OpenForReading(Path()));
        file.SelectGroup("A");
        EXPECT_EQ(file.ReadText(c.key, ""), c.value) << c.what;
        file.CloseSettings();
        EXPECT_FALSE(test::Exists(Path() + ".orig")) << c.what;
    }
}

TEST_F(SettingsFileTest, PathsInAUtf8FileAreTheBytesAfterTheMark) {
    // A bookFolder "josé" whose name the system holds in UTF-8, and a value the program rewrites unchanged.
    const std::string bookFolder = "/home/jos\xC3\xA9/books/";
    WriteBytes(Path(), "\xEF\xBB\xBF[A]\r\nDir = " + bookFolder + "\r\nName = \xE7\x8E\x8B\r\n");
    ASSERT_TRUE(file.OpenForUpdate(Path()));
    file.SelectGroup("A");
    // In a UTF-8 file ReadPath and ReadText return the same bytes, and writing them back unchanged
    // keeps the file byte for byte apart from the preamble's own line.
    EXPECT_EQ(file.ReadPath("Dir", ""), bookFolder);
    EXPECT_EQ(file.ReadText("Dir", ""), bookFolder);  // as program text
    file.WritePath("Dir", bookFolder);
    file.WriteText("Name", file.ReadText("Name", ""));
    file.CloseSettings();
    EXPECT_EQ(ReadBytes(Path()), "\xEF\xBB\xBF\r\n[A]\r\nDir = " + bookFolder + "\r\nName = \xE7\x8E\x8B\r\n");
}

TEST_F(SettingsFileTest, ReadOnlyFileIsReadButNeverRewritten) {
    const std::string original = "[A]\r\nX = 1\r\n";
    WriteBytes(Path(), original);
    // Read-only: reading works, the write is dropped at close, and CreateNew refuses the file.
    ASSERT_EQ(::chmod(Path().c_str(), 0444), 0);
    ASSERT_TRUE(file.OpenForUpdate(Path()));
    file.SelectGroup("A");
    EXPECT_EQ(file.ReadText("X", ""), "1");
    file.WriteText("X", "2");
    file.CloseSettings();
    EXPECT_EQ(ReadBytes(Path()), original);
    EXPECT_FALSE(file.CreateNew(Path()));
    EXPECT_EQ(ReadBytes(Path()), original);
}

TEST_F(SettingsFileTest, FileThatCannotBeOpenedGetsOnlyWhatIsWrittenAfterwards) {
    // As the update reminder does when qm.inf could not be opened.
    EXPECT_FALSE(file.OpenForUpdate(Path()));
    // A failed open still accepts writes: reads give only their defaults, and the close creates
    // the file holding just what was written, with no group header.
    EXPECT_EQ(file.ReadText("LastCheckValue", "dflt"), "dflt");
    file.WriteText("LastCheckValue", "5");
    file.CloseSettings();
    EXPECT_EQ(ReadBytes(Path()), "LastCheckValue = 5\r\n");
}

TEST_F(SettingsFileTest, FailedRewriteLeavesTheOldFileWhole) {
    const std::string original = "[A]\r\nX = 1\r\n";
    WriteBytes(Path(), original);
    ASSERT_TRUE(file.OpenForUpdate(Path()));
    file.SelectGroup("A");
    file.WriteText("X", "2");
    // The first rewrite fails and the file keeps its old bytes; the second open shows the same
    // SettingsFile can write again.
    const test::HookGuard failing = test::FailingReplacements(1, ENOSPC);
    file.CloseSettings();
    EXPECT_EQ(ReadBytes(Path()), original);

    ASSERT_TRUE(file.OpenForUpdate(Path()));
    file.SelectGroup("A");
    file.WriteText("X", "3");
    file.CloseSettings();
    EXPECT_EQ(ReadBytes(Path()), "[A]\r\nX = 3\r\n");
}

TEST_F(SettingsFileTest, RewriteKeepsPermissionsAndLineBreaksBecomeSpaces) {
    WriteBytes(Path(), "[A]\r\n");
    ASSERT_EQ(::chmod(Path().c_str(), 0640), 0);
    ASSERT_TRUE(file.OpenForUpdate(Path()));
    file.SelectGroup("A");
    // CR and LF in a value each become a space, so CRLF gives two spaces, and a comment's LF gives
    // one; the file's 0640 mode survives the rewrite.
    file.WriteText("X", "one\r\ntwo");
    file.WriteComment("a\nb");
    file.CloseSettings();
    EXPECT_EQ(ReadBytes(Path()), "[A]\r\nX = one  two\r\n; a b\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(Path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(SettingsFileTest, OpeningAnotherFileWritesBackTheOpenOne) {
    WriteBytes(Path(), "[A]\r\n");
    ASSERT_TRUE(file.OpenForUpdate(Path()));
    file.SelectGroup("A");
    file.WriteText("X", "1");
    // Opening another file writes back the pending change first even though that open fails, and
    // nothing of the old file can be read afterwards.
    EXPECT_FALSE(file.OpenForUpdate(folder.File("missing.inf")));
    EXPECT_EQ(ReadBytes(Path()), "[A]\r\nX = 1\r\n");
    EXPECT_EQ(file.ReadText("X", "none"), "none");
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

TEST_F(SettingsFileTest, AWrittenKeyLosesTheSpacesItWasReadWith) {
    WriteBytes(Path(), "[A]\r\nX =  12  \r\nY = 7  \r\n");
    ASSERT_TRUE(file.OpenForUpdate(Path()));
    file.SelectGroup("A");
    // Reading drops the padding, so writing the value back rewrites X without it.
    file.WriteText("X", file.ReadText("X", ""));  // "12", written
    file.WriteText("Z", "1");
    file.CloseSettings();
    EXPECT_EQ(ReadBytes(Path()), "[A]\r\nX = 12\r\nY = 7  \r\nZ = 1\r\n");  // Y was not written: kept
}

}  // namespace
}  // namespace qm

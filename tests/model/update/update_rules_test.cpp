/*
 * Tests the update rules. RemindAt turns the stored reminder counter into the next stored value
 * and a flag that says whether to ask about updates. ReadUpdateInfo splits the downloaded
 * information text into a release line and an installer line, and UpToDate compares the result
 * with the running version. IsPlainFileName decides whether an installer name can be used as a
 * bare file name.
 */
#include "model/update/update_rules.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(UpdateRules, TheReminderCounter) {
    struct Case {
        const char* stored;
        int next;
        bool ask;
    };
    // An empty, unreadable or zero value restarts the counter at 1. Below 25 it adds one, so "24"
    // gives 25. From 25 on it asks and resets to the second argument, 7. A leading number with
    // spaces or trailing letters, as in " 30x", is read as 30.
    for (Case c : {Case{"", 1, false}, Case{"abc", 1, false}, Case{"0", 1, false}, Case{"24", 25, false},
                   Case{"25", 7, true}, Case{"100", 7, true}, Case{" 30x", 7, true}}) {
        const Reminder r = RemindAt(c.stored, 7);
        EXPECT_EQ(r.next, c.next) << c.stored;
        EXPECT_EQ(r.ask, c.ask) << c.stored;
    }
}

TEST(UpdateRules, TheInformationFile) {
    // The release line is trimmed of spaces. An installer named "NOFILE" in capitals counts as up
    // to date whatever the release, while "nofile" in lowercase does not. An empty file is never
    // up to date.
    EXPECT_TRUE(UpToDate(ReadUpdateInfo("  2.80 \r\nsetup.deb\r\n"), "2.80"));
    EXPECT_TRUE(UpToDate(ReadUpdateInfo("9.99\nNOFILE"), "2.80"));
    EXPECT_FALSE(UpToDate(ReadUpdateInfo("9.99\nnofile"), "2.80"));
    EXPECT_FALSE(UpToDate(ReadUpdateInfo(""), "2.80"));
    // A lone CR also ends a line, and lines after the second are ignored.
    const UpdateInfo info = ReadUpdateInfo("3.00\rquillmark.deb\r\nignored\r\n");
    EXPECT_EQ(info.release, "3.00");
    EXPECT_EQ(info.installer, "quillmark.deb");
    // Refused names: empty names, dot names, anything with either slash, names that start with a
    // dot or a dash, control characters, and names longer than 255 bytes. A name of exactly 255
    // bytes is still accepted.
    const std::string bad[] = {"",
                               ".",
                               "..",
                               "../x",
                               "/etc/x",
                               "a/b",
                               "a\\b",
                               ".hidden",
                               "-x",
                               std::string("a\x01", 2),
                               std::string(256, 'n')};
    for (const std::string& name : bad) {
        EXPECT_FALSE(IsPlainFileName(name)) << name;
    }
    EXPECT_TRUE(IsPlainFileName("quillmark_3.00_amd64.deb"));
    EXPECT_TRUE(IsPlainFileName(std::string(255, 'n')));
}

}  // namespace
}  // namespace qm

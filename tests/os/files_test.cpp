// The file layer on its own, with no Qt: atomic replacement through links and
// over read-only files, bounded reads, the book lock, folder listing, and the
// rule of which addresses may be downloaded.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "support/hooks.h"
#include "os/download.h"
#include "os/files.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

// Writing through a symbolic link rewrites the file it points to and keeps the link itself, and
// FollowLinks resolves to that file.
TEST(ReplaceFile, ALinkKeepsItsPlaceAndItsTargetIsRewritten) {
    test::TempFolder folder;
    test::WriteBytes(folder.File("real.adb"), "old\r\n");
    ASSERT_EQ(::symlink("real.adb", folder.File("link.adb").c_str()), 0);
    ASSERT_TRUE(platform::ReplaceFile(folder.File("link.adb"), "new\r\n").ok);
    struct stat st {};
    ASSERT_EQ(::lstat(folder.File("link.adb").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(test::ReadBytes(folder.File("real.adb")), "new\r\n");
    EXPECT_EQ(platform::FollowLinks(folder.File("link.adb")), folder.File("real.adb"));
}

// A read-only file fails with EACCES without any injected failure, so its count is 0. A writable
// file gets one injected ENOSPC. In both cases the old bytes stay and no ".book.adb.*" temporary
// file is left.
TEST(ReplaceFile, ARefusalLeavesTheOldFileAndNoLeftovers) {
    test::TempFolder folder;
    struct Case {
        const char* what;
        bool readOnly;
        int error;
    };
    const Case cases[] = {{"a read-only file", true, EACCES}, {"a full disk", false, ENOSPC}};
    for (const Case& c : cases) {
        const std::string path = folder.File("book.adb");
        ::unlink(path.c_str());
        test::WriteBytes(path, "kept\r\n");
        if (c.readOnly) ::chmod(path.c_str(), 0444);
        const test::HookGuard full = test::FailingReplacements(c.readOnly ? 0 : 1, ENOSPC);
        const platform::FileResult r = platform::ReplaceFile(path, "lost\r\n");
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.error, c.error) << c.what;
        EXPECT_EQ(test::ReadBytes(path), "kept\r\n") << c.what;
        EXPECT_EQ(platform::ListFolder(folder.path(), ".book.adb.*")->size(), 0u) << c.what;
    }
}

TEST(ReplaceFile, TemporaryFilesOfEndedProcessesGoThoseOfRunningOnesStay) {
    test::TempFolder folder;
    // Process 1 (init) is always running; a huge number is no process.
    const std::string running = folder.File(".book.adb.1.abcdef");
    const std::string ended = folder.File(".book.adb.2147483600.abcdef");
    test::WriteBytes(running, "r");
    test::WriteBytes(ended, "e");
    ASSERT_TRUE(platform::ReplaceFile(folder.File("book.adb"), "x").ok);
    EXPECT_TRUE(test::Exists(running));
    EXPECT_FALSE(test::Exists(ended));
}

// The bound includes its own value: 10 bytes are read with a bound of 10 and refused with EFBIG at
// 9. A folder gives EISDIR and a missing file gives ENOENT.
TEST(ReadWholeFile, ReadsOnlyRegularFilesWithinTheBound) {
    test::TempFolder folder;
    test::WriteBytes(folder.File("ten"), "0123456789");
    struct Case {
        const char* what;
        std::string path;
        uint64_t bound;
        int error;  // 0: read
    };
    const Case cases[] = {
        {"within the bound", folder.File("ten"), 10, 0},
        {"over the bound", folder.File("ten"), 9, EFBIG},
        {"a folder", folder.path(), 100, EISDIR},
        {"missing", folder.File("none"), 100, ENOENT},
    };
    for (const Case& c : cases) {
        // The buffer starts non-empty, so the test can show that a failed read empties it.
        std::string content = "stale";
        const platform::FileResult r = platform::ReadWholeFile(c.path, content, c.bound);
        EXPECT_EQ(r.ok, c.error == 0) << c.what;
        if (c.error) {
            EXPECT_EQ(r.error, c.error) << c.what;
            EXPECT_TRUE(content.empty()) << c.what;
        } else {
            EXPECT_EQ(content, "0123456789") << c.what;
        }
    }
}

// A second Acquire on a held lock fails at once with EWOULDBLOCK instead of waiting, and releasing
// the first holder frees the path.
TEST(FileLock, OneHolderAtATimeAndFreedWhenDropped) {
    test::TempFolder folder;
    const std::string path = folder.File(".book.adb.lock");
    platform::FileResult result;
    std::optional<platform::FileLock> first = platform::FileLock::Acquire(path, result);
    ASSERT_TRUE(first) << platform::ErrorText(result.error);
    std::optional<platform::FileLock> second = platform::FileLock::Acquire(path, result);
    EXPECT_FALSE(second);
    EXPECT_EQ(result.error, EWOULDBLOCK);
    first.reset();
    EXPECT_TRUE(platform::FileLock::Acquire(path, result));

    // A holder whose lock file was deleted, and taken anew by another, leaves
    // the newer holder's file in place when it lets go.
    first = platform::FileLock::Acquire(path, result);
    ASSERT_TRUE(first);
    ASSERT_EQ(::unlink(path.c_str()), 0);
    second = platform::FileLock::Acquire(path, result);
    ASSERT_TRUE(second);
    // Releasing the first lock must not unlink the path, which now holds the second holder's file.
    first.reset();
    EXPECT_TRUE(test::Exists(path));
    EXPECT_FALSE(platform::FileLock::Acquire(path, result)) << "still held by the second";
}

// The stamp from ReadWholeFile matches StampOf. Replacing with the same bytes still gives a new
// stamp because a new file takes the name, and an in-place edit changes it too. A missing file has
// no stamp.
TEST(FileStamp, ChangesWithEveryRewriteAndEdit) {
    test::TempFolder folder;
    const std::string path = folder.File("book.adb");
    test::WriteBytes(path, "a");
    const std::optional<platform::FileStamp> read = platform::StampOf(path);
    ASSERT_TRUE(read);
    std::string content;
    platform::FileStamp stamp;
    ASSERT_TRUE(platform::ReadWholeFile(path, content, platform::kNoSizeLimit, &stamp).ok);
    EXPECT_EQ(stamp, *read);

    platform::FileStamp written;
    ASSERT_TRUE(platform::ReplaceFile(path, "a", -1, &written).ok);  // the same bytes, a new file
    EXPECT_NE(written, *read);
    EXPECT_EQ(platform::StampOf(path), written);
    test::WriteBytes(path, "ab");  // edited in place
    EXPECT_NE(platform::StampOf(path), written);
    EXPECT_FALSE(platform::StampOf(folder.File("missing.adb")));
}

// "*" and "?" match the whole name without regard to case, so "notes.adbx" is left out. A missing
// folder gives no list at all, which is different from an empty list.
TEST(ListFolder, MatchesWildcardsWithoutRegardToLetterCase) {
    test::TempFolder folder;
    for (const char* name : {"Addresses.adb", "clients.ADB", "qm.inf", "notes.adbx"})
        test::WriteBytes(folder.File(name), "");
    std::vector<std::string> found = *platform::ListFolder(folder.path(), "*.adb");
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"Addresses.adb", "clients.ADB"}));
    EXPECT_EQ(platform::ListFolder(folder.path(), "q?.inf")->size(), 1u);
    EXPECT_FALSE(platform::ListFolder(folder.File("missing/"), "*"));
}

TEST(Download, OnlyHttpsOrThisMachinesOwnHttpIsFetched) {
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://updates.example.org/updates/qm/x", true},
        {"HTTPS://updates.example.org/x", true},
        {"http://127.0.0.1:8080/updates/qm/x", true},
        {"http://localhost/x", true},
        {"http://[::1]:80/x", true},
        {"http://192.0.2.1/x", false},
        {"http://localhost.example.org/x", false},
        {"http://127.0.0.1@example.org/x", false},
        {"ftp://127.0.0.1/x", false},
        {"file:///etc/passwd", false},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::AddressAllowed(c.url), c.allowed) << c.url;
    test::TempFolder folder;
    // A refused address fails with kAddressRefused before any output file is created.
    const Outcome refused = platform::FetchUrlToFile("http://192.0.2.1/x", folder.File("x"), {});
    EXPECT_EQ(refused.reason, platform::kAddressRefused);
    EXPECT_FALSE(test::Exists(folder.File("x")));  // nothing made for a refused address
}

}  // namespace
}  // namespace qm

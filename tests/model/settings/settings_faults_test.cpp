// Settings files that are links or too large.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include "model/settings/book_settings.h"
#include "model/settings/settings_file.h"
#include "os/files.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

TEST(SettingsFaults, ALinkedSettingsFileStaysALink) {
    test::TempFolder folder, elsewhere;
    const std::string target = elsewhere.File("shared.inf");
    test::WriteBytes(target, "[Sender Address]\r\nName = Old\r\n");
    // The book's settings file is a symbolic link to a file in another folder.
    ASSERT_EQ(::symlink(target.c_str(), folder.File("Addresses.inf").c_str()), 0);
    AppState app;
    app.BookFolder = folder.path();
    app.NameBook("Addresses");
    BookSettings book;
    BookSettingsForm form;
    form.SenderName = "New";
    // The save writes through the link: the link stays a link and the new name lands in its
    // target.
    SaveBookSettings(app, book, form);
    struct stat info {};
    ASSERT_EQ(::lstat(folder.File("Addresses.inf").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_NE(test::ReadBytes(target).find("Name = New\r\n"), std::string::npos);
}

TEST(SettingsFaults, AFileTooLargeToReadIsNeverReplaced) {
    test::TempFolder folder;
    const std::string path = folder.File("Addresses.inf");
    {
        std::ofstream out(path, std::ios::binary);
        // Real content followed by kMaxSettingsBytes of padding puts the file over the limit.
        out << "[Sender Address]\r\nName = Kept\r\n" << std::string(kMaxSettingsBytes, ';');
    }
    const auto size = platform::FileSize(path);
    AppState app;
    app.BookFolder = folder.path();
    app.NameBook("Addresses");
    BookSettings book;
    LoadBookSettings(app, book);  // cannot be read: the defaults, and no fresh file in its place
    EXPECT_EQ(book.SenderName, "");
    // Neither a book save nor a direct update may touch it: OpenForUpdate reports failure, and the
    // write and close after it leave the size as it was.
    SaveBookSettings(app, book, {});
    SettingsFile file;
    EXPECT_FALSE(file.OpenForUpdate(path));
    file.WriteText("Name", "Lost");
    file.CloseSettings();
    EXPECT_EQ(platform::FileSize(path), size);
}

}  // namespace
}  // namespace qm

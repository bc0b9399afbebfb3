// Files and folders, as the program uses them: whole-file reads, whole-file
// replacements that never leave a file missing or half-written, folder
// listings with a wildcard pattern, and folder creation.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qm::platform {

// The outcome of a file operation: ok, or the system's error number.
struct [[nodiscard]] FileResult {
    bool ok = true;
    int error = 0;
    static FileResult Success() { return {}; }
    static FileResult Failure(int err) { return {false, err}; }
};

// The system's words for an error number ("No space left on device").
std::string ErrorText(int error);

// How a file can be opened: for reading and writing, for reading only, or not
// at all. A file without its owner-write permission bit counts as read-only
// even for a user the system would let write it, like a read-only file on
// other systems; only regular files can be opened.
enum class FileAccess { ReadWrite, ReadOnly, None };
FileAccess ProbeFileAccess(const std::string& path);

// What tells one version of a file from another: the file itself (device
// and inode; a replacement is a new inode), its size and its modification
// time. Another program's rewrite or edit changes the stamp.
struct FileStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t size = 0;
    int64_t modifiedNs = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of the file at the path now, links followed; none when there is
// no such file.
std::optional<FileStamp> StampOf(const std::string& path);

// Reads the whole regular file into `content`; anything else (a folder, a
// pipe) fails without waiting. `stamp`, when given, gets the stamp of the
// file read. A file larger than `maxBytes` fails with EFBIG
// before anything is read, and running out of memory fails with ENOMEM;
// `content` is then empty.
inline constexpr uint64_t kNoSizeLimit = UINT64_MAX;
FileResult ReadWholeFile(const std::string& path, std::string& content, uint64_t maxBytes = kNoSizeLimit,
                         FileStamp* stamp = nullptr);

// Reads at most `count` bytes from the start of the regular file.
FileResult ReadFileStart(const std::string& path, size_t count, std::string& content);

// Replaces the file's content with `content` so that at no moment is the file
// missing or partial: the bytes go to a temporary file in the same folder,
// which is flushed to disk and renamed over the file. A path that is a
// symbolic link replaces the file the link leads to, and the link stays. An
// existing file keeps its permissions unless `mode` (0 to 07777) is given; a
// read-only one is not replaced (EACCES). On failure the old file is
// untouched. Temporary files that a process which has ended left beside the
// file are removed first; those of running processes are left alone.
// `written`, when given, gets the stamp of the new file.
FileResult ReplaceFile(const std::string& path, const std::string& content, int mode = -1,
                       FileStamp* written = nullptr);

// Removes the temporary files that a rewrite of the file (ReplaceFile) left
// when its process ended before it was done; those of running processes stay.
void RemoveLeftoverTemporaries(const std::string& path);

// An output that is not a file to replace: "-" (the standard output), or an
// existing device or FIFO (a path to /dev/null, a pipe a reader waits on).
// Such an output is written into as it is; it is never replaced.
bool IsStreamOutput(const std::string& path);

// Opens a stream output for writing, without creating or truncating anything
// (the standard output's descriptor for "-", which the caller must not
// close). A FIFO that no program reads fails with ENXIO instead of waiting.
std::optional<int> OpenStreamOutput(const std::string& path, FileResult& result);

// Writes the content into a stream output and closes it; every write checked.
FileResult WriteStreamOutput(const std::string& path, const std::string& content);

// Creates a new file holding `content`, never over an existing one (EEXIST)
// nor through a link; a failed write leaves no file.
FileResult CreateNewFile(const std::string& path, const std::string& content);

// Whether the two paths name the same file (the same device and inode, links
// followed); false when either does not exist.
bool SameFile(const std::string& a, const std::string& b);

// Whether the two paths name the same file: the same file as SameFile
// says, or, for files not made yet, the same name in the same folder (links
// of the folders followed).
bool SamePlace(const std::string& a, const std::string& b);

// Whether the path is a folder (links followed).
bool IsFolder(const std::string& path);

// The permission bits of a file, or -1 when it cannot be examined.
int FileMode(const std::string& path);

// The size of a file in bytes; no value when it cannot be examined.
std::optional<uint64_t> FileSize(const std::string& path);

// The path with every symbolic link of its last part followed (a link may
// lead to a file that does not exist yet); the path itself when it is none.
std::string FollowLinks(const std::string& path);

// Whether a file could be created or replaced at the path: its folder exists,
// and the path is not a folder or a read-only file. Touches nothing.
bool CanCreateFile(const std::string& path);

// Creates an empty file when none exists; an existing file is left as it is.
FileResult CreateFileIfMissing(const std::string& path);

// Lists the names in a folder that match a pattern of "*" and "?" wildcards,
// compared without regard to ASCII letter case. An empty folder text lists the
// working folder. No value when the folder cannot be listed.
std::optional<std::vector<std::string>> ListFolder(const std::string& folder, const std::string& pattern);

// Creates one folder level; false when it cannot be created.
bool CreateFolder(const std::string& path);

// A new file being written. It is created exclusively, never through a link:
// at the path itself, or (`replacing`) under a temporary name beside it that
// Commit renames over the path. Dropped before Commit, it is removed.
class FileBeingWritten {
public:
    static std::optional<FileBeingWritten> Create(const std::string& path, bool replacing, FileResult& result);
    FileBeingWritten(FileBeingWritten&& other) noexcept;
    FileBeingWritten& operator=(FileBeingWritten&& other) noexcept;
    FileBeingWritten(const FileBeingWritten&) = delete;
    FileBeingWritten& operator=(const FileBeingWritten&) = delete;
    ~FileBeingWritten();

    int Descriptor() const { return fd_; }
    const std::string& Path() const { return path_; }
    // Flushes the file to disk, closes it and puts it in place; on failure
    // the file is removed.
    FileResult Commit();

private:
    FileBeingWritten(int fd, std::string written, std::string path)
        : fd_(fd), written_(std::move(written)), path_(std::move(path)) {}
    void Discard();
    int fd_ = -1;
    std::string written_;  // the name being written
    std::string path_;     // where the file ends up
};

// An exclusive advisory lock on a lock file, held while the object lives and
// released by the system when the process ends, however it ends. The lock
// file is removed when the holder lets go (unless another file has taken its
// place, a newer holder's); one left by a process that was killed is taken
// over by the next holder.
class FileLock {
public:
    // Creates the lock file when missing and takes the lock without waiting.
    // EWOULDBLOCK when another holder has it.
    static std::optional<FileLock> Acquire(const std::string& path, FileResult& result);
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

private:
    FileLock(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    void Release();
    int fd_ = -1;
    std::string path_;
};

}  // namespace qm::platform

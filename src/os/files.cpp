/*
 * Implements the file operations over POSIX calls: reads that refuse anything but regular files,
 * replacements written to a temporary file beside the target and renamed over it, exclusive
 * creation, stream outputs, folder listing and a lock file. ReplaceFile and FileBeingWritten share
 * one temporary naming scheme, ".NAME.PID.XXXXXX", which TemporaryFileOwner parses so that
 * RemoveDeadTemporaryFiles can delete the files of processes no longer running before a new one is
 * made. Descriptors and folder handles close themselves when they leave scope, and
 * FileBeingWritten and FileLock undo their work in their destructors unless committed or released.
 */
#include "os/files.h"
#include "os/test_seams.h"

#include <dirent.h>
#include <fcntl.h>
#include <csignal>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace qm::platform {

namespace {

// Test seam state set by SetReplacementFailuresForTesting: ReplaceFile lets g_failSkip calls
// through, then fails the next g_failCount calls with g_failError, and behaves normally after
// that.
int g_failSkip = 0;
int g_failCount = 0;
int g_failError = 0;

// Closes a file descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Returns close's own result so that the caller sees a failed close, which can report a write
    // error; the descriptor is marked closed either way, so the destructor never closes it twice.
    int Close() {
        int rc = 0;
        if (fd_ >= 0) rc = ::close(fd_);
        fd_ = -1;
        return rc;
    }

private:
    int fd_;
};

class FolderHandle {
public:
    // dir_ is null when the folder cannot be opened; callers check get() before reading.
    explicit FolderHandle(const std::string& path) : dir_(::opendir(path.c_str())) {}
    ~FolderHandle() {
        if (dir_) ::closedir(dir_);
    }
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;
    DIR* get() const { return dir_; }

private:
    DIR* dir_;
};

// Only A to Z are folded; every other byte, including the bytes of multibyte names, must match
// exactly.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool Matches(const char* pattern, const char* name) {
    // Iterative wildcard match with one backtrack point for the last "*".
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || LowerAscii(*pattern) == LowerAscii(*name)) {
            ++pattern;
            ++name;
        } else if (star) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    // Trailing stars match the empty rest of the name, so "a*" matches "a".
    return *pattern == '\0';
}

// "notes.txt" gives ".", "/notes.txt" gives "/", and "a/b/notes.txt" gives "a/b".
std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Avoids a double separator when the folder is the root.
std::string Joined(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// A temporary file of ours beside `name` is ".NAME.PID.XXXXXX". The process
// number, when the entry is one.
std::optional<pid_t> TemporaryFileOwner(const std::string& entry, const std::string& name) {
    const std::string prefix = "." + name + ".";
    // The shortest accepted entry is the prefix, one digit, the dot and six characters. For the
    // name "a.txt", ".a.txt.1234.AbC123" has 18 characters, its dot sits at 18 - 7 = 11, and
    // positions 7 to 10 give 1234.
    if (entry.size() < prefix.size() + 2 + 6 || entry.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    const size_t dot = entry.size() - 7;
    if (entry[dot] != '.' || dot <= prefix.size()) return std::nullopt;
    long long pid = 0;
    for (size_t i = prefix.size(); i < dot; ++i) {
        // The bound rejects a long run of digits before the value can overflow; an owner of zero
        // is not accepted either.
        if (entry[i] < '0' || entry[i] > '9' || pid > INT_MAX / 10) return std::nullopt;
        pid = pid * 10 + (entry[i] - '0');
    }
    return pid > 0 ? std::optional<pid_t>(static_cast<pid_t>(pid)) : std::nullopt;
}

// Removes what a save interrupted by the end of its process left behind.
void RemoveDeadTemporaryFiles(const std::string& folder, const std::string& name) {
    FolderHandle dir(folder);
    if (!dir.get()) return;
    std::vector<std::string> dead;
    while (dirent* entry = ::readdir(dir.get())) {
        const std::optional<pid_t> owner = TemporaryFileOwner(entry->d_name, name);
        // This process's own files are skipped, since one may belong to a save still under way.
        if (!owner || *owner == ::getpid()) continue;
        // Signal 0 only tests whether the process exists. ESRCH means there is no such process;
        // EPERM means one exists under another user, so its file is kept. A number reused by a new
        // process keeps the file as well.
        if (::kill(*owner, 0) != 0 && errno == ESRCH) dead.emplace_back(entry->d_name);
    }
    // Names are unlinked only after the listing ends, so the folder does not change while readdir
    // walks it.
    for (const std::string& entry : dead) ::unlink(Joined(folder, entry).c_str());
}

FileResult WriteAll(int fd, const std::string& content) {
    size_t done = 0;
    // write may take fewer bytes than asked, so the loop resumes at the first unwritten byte; an
    // interrupted call is retried.
    while (done < content.size()) {
        ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return FileResult::Failure(errno);
        }
        done += static_cast<size_t>(n);
    }
    return FileResult::Success();
}

FileStamp StampFrom(const struct stat& info) {
    // The modification time is folded into nanoseconds: 2 seconds and 5 nanoseconds become
    // 2000000005.
    return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino), static_cast<uint64_t>(info.st_size),
            static_cast<int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

}  // namespace

std::optional<FileStamp> StampOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return StampFrom(info);
}

std::string ErrorText(int error) { return std::strerror(error); }

FileAccess ProbeFileAccess(const std::string& path) {
    struct stat info {};
    // Links are followed; a folder, device or FIFO counts as not openable.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return FileAccess::None;
    if (::access(path.c_str(), R_OK) != 0) return FileAccess::None;
    // access checks against the process's real user and group, and a file counts as ReadWrite only
    // when its owner-write bit is also set.
    if ((info.st_mode & S_IWUSR) != 0 && ::access(path.c_str(), W_OK) == 0) return FileAccess::ReadWrite;
    return FileAccess::ReadOnly;
}

bool IsStreamOutput(const std::string& path) {
    // stat follows links, so a link to /dev/null is a stream output too.
    if (path == "-") return true;
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode));
}

std::optional<int> OpenStreamOutput(const std::string& path, FileResult& result) {
    if (path == "-") {
        result = FileResult::Success();
        return STDOUT_FILENO;
    }
    // Non-blocking for the open alone, so that a FIFO with no reader fails at once.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        result = FileResult::Failure(errno);
        return std::nullopt;
    }
    struct stat info {};
    // The type is checked on the opened descriptor, so a regular file that took the path after
    // IsStreamOutput is never written into here; without O_TRUNC, the open leaves that file
    // untouched.
    if (::fstat(fd, &info) != 0 || !(S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode))) {
        ::close(fd);
        result = FileResult::Failure(EINVAL);  // only devices and FIFOs are written into
        return std::nullopt;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // With blocking mode restored by the fcntl call above, later writes wait for a slow reader
    // instead of failing with EAGAIN.
    result = FileResult::Success();
    return fd;
}

FileResult WriteStreamOutput(const std::string& path, const std::string& content) {
    FileResult result;
    const std::optional<int> fd = OpenStreamOutput(path, result);
    if (!fd) return result;
    result = WriteAll(*fd, content);
    // The standard output is left open; a close failure is reported only when the writes
    // themselves succeeded.
    if (*fd != STDOUT_FILENO && ::close(*fd) != 0 && result.ok) result = FileResult::Failure(errno);
    return result;
}

FileResult CreateNewFile(const std::string& path, const std::string& content) {
    FileResult result;
    // Without `replacing`, Create opens the path itself with O_EXCL and O_NOFOLLOW, which fails
    // with EEXIST when a file or link is already there.
    std::optional<FileBeingWritten> file = FileBeingWritten::Create(path, false, result);
    if (!file) return result;
    if (result = WriteAll(file->Descriptor(), content); !result.ok) return result;  // dropped: removed
    return file->Commit();
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    // A missing path on either side makes the result false, even when both are missing.
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

namespace {

// The path with its folder resolved (links, "..", relative parts); empty when
// the folder does not exist.
std::string ResolvedPlace(const std::string& path) {
    // Following the last part first makes a link and its target resolve to one place, even when
    // the target does not exist yet.
    const std::string target = FollowLinks(path);
    // realpath allocates when given no buffer; the unique_ptr frees that buffer on every return.
    const std::unique_ptr<char, decltype(&std::free)> folder(::realpath(FolderOf(target).c_str(), nullptr), &std::free);
    if (!folder) return {};
    return Joined(folder.get(), NameOf(target));
}

}  // namespace

bool SamePlace(const std::string& a, const std::string& b) {
    // The inode test covers existing files, including hard links under other names; the resolved
    // text covers files not made yet.
    if (SameFile(a, b)) return true;
    const std::string first = ResolvedPlace(a);
    // The empty check keeps two paths in missing folders from comparing equal as two empty texts.
    return !first.empty() && first == ResolvedPlace(b);
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void RemoveLeftoverTemporaries(const std::string& path) {
    // Links are followed as ReplaceFile follows them, because its temporary files sit beside the
    // link's target rather than beside the link.
    const std::string target = FollowLinks(path);
    RemoveDeadTemporaryFiles(FolderOf(target), NameOf(target));
}

FileResult ReadWholeFile(const std::string& path, std::string& content, uint64_t maxBytes, FileStamp* stamp) {
    content.clear();
    // Non-blocking, so that a pipe or device in the file's place cannot hang
    // the program; only regular files are read.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid()) return FileResult::Failure(errno);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return FileResult::Failure(errno);
    if (S_ISDIR(info.st_mode)) return FileResult::Failure(EISDIR);
    if (!S_ISREG(info.st_mode)) return FileResult::Failure(EINVAL);
    // The limit is tested before any allocation; a maxBytes of kNoSizeLimit never trips it.
    if (static_cast<uint64_t>(info.st_size) > maxBytes) return FileResult::Failure(EFBIG);
    if (stamp) *stamp = StampFrom(info);
    try {
        // bad_alloc may come from this reserve or from any append below; the handler catches both.
        if (info.st_size > 0) content.reserve(static_cast<size_t>(info.st_size));
        char buffer[1 << 16];
        for (;;) {
            ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR) continue;
                int err = errno;
                content.clear();
                return FileResult::Failure(err);
            }
            if (n == 0) break;
            if (content.size() + static_cast<size_t>(n) > maxBytes) {  // it grew while being read
                // Swapping with an empty string frees the buffer, where clear would keep its
                // capacity.
                std::string().swap(content);
                return FileResult::Failure(EFBIG);
            }
            content.append(buffer, static_cast<size_t>(n));
        }
    } catch (const std::bad_alloc&) {
        std::string().swap(content);
        return FileResult::Failure(ENOMEM);
    }
    return FileResult::Success();
}

FileResult ReadFileStart(const std::string& path, size_t count, std::string& content) {
    content.clear();
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid()) return FileResult::Failure(errno);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return FileResult::Failure(errno);
    // A folder reports EISDIR; any other non-regular file reports EINVAL.
    if (!S_ISREG(info.st_mode)) return FileResult::Failure(S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
    // The string is sized for the full count and shrunk afterwards to what was read, so a file
    // shorter than count, or a count of 0, succeeds with shorter or empty content.
    content.resize(count);
    size_t done = 0;
    while (done < count) {
        const ssize_t n = ::read(fd.get(), content.data() + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int err = errno;
            content.clear();
            return FileResult::Failure(err);
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    content.resize(done);
    return FileResult::Success();
}

int FileMode(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return -1;
    // The mask 07777 keeps the setuid, setgid and sticky bits along with the rwx bits.
    return static_cast<int>(info.st_mode & 07777);
}

std::optional<uint64_t> FileSize(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return static_cast<uint64_t>(info.st_size);
}

std::string FollowLinks(const std::string& path) {
    std::string current = path;
    // At most 40 hops, so a loop of links ends; the path reached by then is returned.
    for (int depth = 0; depth < 40; ++depth) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n <= 0) return current;
        target.resize(static_cast<size_t>(n));
        // A relative target is taken from the link's own folder: the link "/a/l" holding "x" leads
        // to "/a/x".
        current = target[0] == '/' ? target : Joined(FolderOf(current), target);
    }
    return current;
}

FileResult ReplaceFile(const std::string& requested, const std::string& content, int requestedMode,
                       FileStamp* written) {
    // Test seam: the skipped calls run normally, and the next g_failCount calls fail before
    // anything is touched.
    if (g_failSkip > 0) {
        --g_failSkip;
    } else if (g_failCount > 0) {
        --g_failCount;
        return FileResult::Failure(g_failError);
    }
    // A link stays a link: the file it leads to is the one replaced.
    const std::string path = FollowLinks(requested);
    mode_t mode = 0666;
    struct stat old {};
    bool existed = ::stat(path.c_str(), &old) == 0;
    if (existed) {
        if (S_ISDIR(old.st_mode)) return FileResult::Failure(EISDIR);
        // A file the user made read-only is never replaced.
        if (ProbeFileAccess(path) != FileAccess::ReadWrite) return FileResult::Failure(EACCES);
        // ProbeFileAccess gives None for anything but a regular file, so only writable regular
        // files reach this line; their permission bits, special bits included, carry over.
        mode = old.st_mode & 07777;
    } else {
        // umask can only be read by setting it, so it is set to zero and restored at once; a new
        // file gets 0666 less the mask, the mode open would give it.
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    // A requested mode overrides both, masked to the permission bits.
    if (requestedMode >= 0) mode = static_cast<mode_t>(requestedMode & 07777);

    const std::string folder = FolderOf(path);
    const std::string name = NameOf(path);
    RemoveDeadTemporaryFiles(folder, name);
    // The temporary sits in the same folder as the target, so the rename below stays on one file
    // system and replaces the file in one step.
    std::string temp = Joined(folder, "." + name + "." + std::to_string(::getpid()) + ".XXXXXX");
    // mkostemp fills in the six X's and creates the file with mode 0600, which is why fchmod
    // follows.
    Descriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (!fd.valid()) return FileResult::Failure(errno);

    FileResult result = WriteAll(fd.get(), content);
    // Each step runs only while every step before it has succeeded, and the first failure's error
    // is the one reported.
    if (result.ok && ::fchmod(fd.get(), mode) != 0) result = FileResult::Failure(errno);
    if (result.ok && ::fsync(fd.get()) != 0) result = FileResult::Failure(errno);
    // The new file's stamp, taken before it is in place so that no later
    // writer's can be taken for it; a rename keeps it.
    struct stat made {};
    if (result.ok && ::fstat(fd.get(), &made) != 0) result = FileResult::Failure(errno);
    // The close is checked because it can report a failed write; the descriptor is closed even
    // after an earlier failure.
    if (fd.Close() != 0 && result.ok) result = FileResult::Failure(errno);
    if (result.ok && ::rename(temp.c_str(), path.c_str()) != 0) result = FileResult::Failure(errno);
    if (!result.ok) {
        ::unlink(temp.c_str());
        return result;
    }
    // Make the rename itself durable.
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A folder that cannot be opened or synced does not fail the replacement, since the file is
    // already in place.
    if (dir.valid()) ::fsync(dir.get());
    if (written) *written = StampFrom(made);
    return FileResult::Success();
}

bool CanCreateFile(const std::string& path) {
    struct stat info {};
    if (::stat(FolderOf(path).c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    // A missing path counts as creatable once its folder exists.
    if (::stat(path.c_str(), &info) != 0) return true;
    return S_ISREG(info.st_mode) && ProbeFileAccess(path) == FileAccess::ReadWrite;
}

FileResult CreateFileIfMissing(const std::string& path) {
    // Without O_TRUNC or O_EXCL, an existing file keeps its content and the call succeeds;
    // O_NONBLOCK keeps a FIFO at the path from making the open wait.
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666));
    if (!fd.valid()) return FileResult::Failure(errno);
    return FileResult::Success();
}

std::optional<std::vector<std::string>> ListFolder(const std::string& folder, const std::string& pattern) {
    FolderHandle dir(folder.empty() ? std::string(".") : folder);
    if (!dir.get()) return std::nullopt;
    std::vector<std::string> names;
    while (dirent* entry = ::readdir(dir.get())) {
        // Entries come back in the order readdir yields them, unsorted.
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        if (Matches(pattern.c_str(), entry->d_name)) names.emplace_back(entry->d_name);
    }
    return names;
}

// The parent must already exist; the 0777 mode is reduced by the umask, as for any mkdir.
bool CreateFolder(const std::string& path) { return ::mkdir(path.c_str(), 0777) == 0; }

std::optional<FileBeingWritten> FileBeingWritten::Create(const std::string& path, bool replacing, FileResult& result) {
    // The mask is read as in ReplaceFile; only the replacing branch uses it, to give the temporary
    // the mode a newly created file would get.
    mode_t mask = ::umask(0);
    ::umask(mask);
    int fd = -1;
    std::string written = path;
    if (replacing) {
        const std::string folder = FolderOf(path);
        RemoveDeadTemporaryFiles(folder, NameOf(path));
        written = Joined(folder, "." + NameOf(path) + "." + std::to_string(::getpid()) + ".XXXXXX");
        fd = ::mkostemp(written.data(), O_CLOEXEC);
        // When fchmod fails, the temporary is closed and removed here, because no object exists
        // yet whose destructor would remove it.
        if (fd >= 0 && ::fchmod(fd, 0666 & ~mask) != 0) {
            result = FileResult::Failure(errno);
            ::close(fd);
            ::unlink(written.c_str());
            return std::nullopt;
        }
    } else {
        // Here the file is created at the path itself, so written and path are equal and Commit
        // renames nothing.
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    }
    if (fd < 0) {
        result = FileResult::Failure(errno);
        return std::nullopt;
    }
    result = FileResult::Success();
    return FileBeingWritten(fd, written, path);
}

FileBeingWritten::FileBeingWritten(FileBeingWritten&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), written_(std::move(other.written_)), path_(std::move(other.path_)) {
    // A moved-from string has no guaranteed contents, so it is cleared to keep the moved-from
    // object's destructor from unlinking the file.
    other.written_.clear();
}

FileBeingWritten& FileBeingWritten::operator=(FileBeingWritten&& other) noexcept {
    if (this != &other) {
        // This object's own unfinished file is closed and removed before the other's is taken
        // over.
        Discard();
        fd_ = std::exchange(other.fd_, -1);
        written_ = std::move(other.written_);
        path_ = std::move(other.path_);
        other.written_.clear();
    }
    return *this;
}

FileBeingWritten::~FileBeingWritten() { Discard(); }

void FileBeingWritten::Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    // Without a Commit, this removes the temporary, or, for an exclusive creation, the new file at
    // the path itself.
    if (!written_.empty()) ::unlink(written_.c_str());
    written_.clear();
}

FileResult FileBeingWritten::Commit() {
    // A second Commit, or one after a failure, finds the descriptor already closed and reports
    // EBADF.
    if (fd_ < 0) return FileResult::Failure(EBADF);
    FileResult result = FileResult::Success();
    if (::fsync(fd_) != 0) result = FileResult::Failure(errno);
    if (::close(std::exchange(fd_, -1)) != 0 && result.ok) result = FileResult::Failure(errno);
    // No rename is needed when the file was created at its final path.
    if (result.ok && written_ != path_ && ::rename(written_.c_str(), path_.c_str()) != 0) {
        result = FileResult::Failure(errno);
    }
    if (!result.ok) {
        // Discard removes the written name, so a failed commit leaves neither a temporary nor a
        // new file.
        Discard();
        return result;
    }
    written_.clear();  // in place: no longer ours to remove
    platform::Descriptor dir(::open(FolderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // As in ReplaceFile, a failed folder sync does not fail the commit.
    if (dir.valid()) ::fsync(dir.get());
    return result;
}

std::optional<FileLock> FileLock::Acquire(const std::string& path, FileResult& result) {
    // A holder removes the lock file as it lets go; a lock taken on a file
    // that was removed meanwhile holds nothing, so it is taken again on the
    // file now at the path.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // O_NOFOLLOW refuses a link at the lock path; O_NONBLOCK keeps a FIFO there from blocking
        // the open.
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
        if (fd < 0) {
            result = FileResult::Failure(errno);
            return std::nullopt;
        }
        // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK instead of waiting.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            result = FileResult::Failure(errno == EWOULDBLOCK ? EWOULDBLOCK : errno);
            ::close(fd);
            return std::nullopt;
        }
        struct stat held {};
        struct stat named {};
        // The locked descriptor's inode is compared with what the path names now; a mismatch means
        // the previous holder removed the file between this open and the flock, so the loop opens
        // the newer file.
        if (::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            result = FileResult::Success();
            return FileLock(fd, path);
        }
        ::close(fd);
    }
    // Only after 100 attempts, each of which lost that race, is the lock given up with EAGAIN.
    result = FileResult::Failure(EAGAIN);
    return std::nullopt;
}

FileLock::FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        // The lock this object holds is released, and its file removed, before the other's is
        // taken over.
        Release();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

FileLock::~FileLock() { Release(); }

void FileLock::Release() {
    if (fd_ < 0) return;
    // Removed while still held, so no one takes a lock on a file about to go;
    // a file that took its place after it was deleted is a newer holder's.
    struct stat held {};
    struct stat named {};
    if (::fstat(fd_, &held) == 0 && ::lstat(path_.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino) {
        ::unlink(path_.c_str());
    }
    ::close(fd_);  // closing releases the lock
    // Marking the descriptor closed makes a later Release, from the destructor or a move, return
    // at once.
    fd_ = -1;
}

ReplacementFailures SetReplacementFailuresForTesting(ReplacementFailures failures) {
    // The previous settings are returned so that a test can restore them.
    const ReplacementFailures before{g_failCount, g_failError, g_failSkip};
    g_failSkip = failures.skip;
    g_failCount = failures.count;
    g_failError = failures.error;
    return before;
}

}  // namespace qm::platform

// The settings file component: one open settings file at a time, held in
// memory as an ordered list of group headers, comments and key lines.
//
// Reading keeps every line it does not use, so a rewrite leaves unknown keys
// and comments in place. Keys and group names compare without regard to ASCII
// letter case. A file is written back at close only when a key or comment was
// written, and never when it could only be opened for reading. Rewrites go to
// a temporary file that replaces the old one, so a failed write leaves the old
// file whole.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qm {

// A settings file larger than this counts as one that cannot be read.
inline constexpr uint64_t kMaxSettingsBytes = 256u << 10;

class SettingsFile {
public:
    SettingsFile() = default;
    ~SettingsFile();
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    // Closes any open file, then opens and reads the file. Tries reading and
    // writing, then reading only. False when the file cannot be opened at all
    // (or is too large); the path is then remembered, reads give their
    // defaults, and values written anyway are saved at close into a new file
    // holding just them. A file too large to hold in memory is never written.
    bool OpenForUpdate(const std::string& path);

    // Closes any open file, then opens and reads the file for reading only:
    // nothing written afterwards reaches the disk, and nothing is created.
    // False when the file cannot be read; reads then give their defaults.
    bool OpenForReading(const std::string& path);

    // Closes any open file, then starts the file anew with no entries; at
    // close the file becomes exactly what was written (zero bytes if
    // nothing). False when the file cannot be created (a missing folder, a
    // read-only file).
    bool CreateNew(const std::string& path);

    // Makes the first group with that name current. When the file has none,
    // keeps the current group, remembers the name as pending (its header is
    // added with the first key or comment written) and returns false. An
    // empty name leaves no group current.
    bool SelectGroup(const std::string& name);

    // The key's value in the current group, without surrounding spaces and
    // tabs; the default when the key is absent, a group is pending, or no file
    // is open.
    std::string ReadText(const std::string& key, const std::string& fallback) const;

    // The leading decimal integer of the value (optional sign; 0 when the
    // value does not start with a number); the default as for ReadText.
    int32_t ReadInteger(const std::string& key, int32_t fallback) const;

    // A folder or file path: the value's bytes as the file holds them, in
    // either encoding (a path is the system's bytes).
    std::string ReadPath(const std::string& key, const std::string& fallback) const;

    // Sets the key. A value equal to the one read keeps the bytes it was read
    // as (and its spaces).
    void WriteText(const std::string& key, const std::string& value);
    // Sets the key to a path, written as its bytes.
    void WritePath(const std::string& key, const std::string& path);
    void WriteInteger(const std::string& key, int32_t value);
    void WriteComment(const std::string& text);

    // Writes the file back when it changed, then releases it. A file read
    // in the Western European code page is written in it again while every
    // character fits; a file with a UTF-8 mark, or one that now holds a
    // character the code page has not (a sender's name in Polish or Greek),
    // is written as UTF-8 with the mark. Nothing is narrowed.
    void CloseSettings();

    bool IsOpen() const { return mode_ != Mode::Closed; }

private:
    enum class Kind { Group, Comment, Key };
    struct Entry {
        Kind kind;
        std::string name;        // group name, comment text or key
        std::string value;       // key value, as program text
        std::string bytes = {};  // the value as the file holds it
        bool asRead = false;     // written back as `bytes`
        bool path = false;       // a path: its bytes are the system's, in any encoding
    };
    enum class Mode { Closed, ReadWrite, ReadOnly, Failed };

    void Parse(const std::string& content);
    bool NeedsUtf8() const;
    std::string Render() const;
    std::optional<size_t> FindKey(const std::string& key) const;
    size_t EndOfCurrentGroup() const;
    void Insert(size_t position, Entry entry);
    void AddPendingGroup();

    std::vector<Entry> entries_;
    std::optional<size_t> currentGroup_;
    std::optional<size_t> lastTouched_;
    std::optional<std::string> pendingGroup_;
    bool changed_ = false;
    bool utf8_ = false;  // read with a UTF-8 mark
    Mode mode_ = Mode::Closed;
    std::string path_;
};

}  // namespace qm

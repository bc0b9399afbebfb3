/*
 * Holds one settings file in memory as an ordered list of entries and rewrites the whole file when
 * it has changed. Opening parses the bytes into group, comment and key entries, keeping each key's
 * raw bytes beside its converted text. SelectGroup sets the group that FindKey searches; writes
 * either update a key in place or insert it at the end of its group, adding a pending group header
 * first. CloseSettings renders the entries in the Western European code page or in UTF-8 and
 * replaces the file only when something changed and the mode allows it; the destructor calls it,
 * so leaving scope saves.
 */
#include "model/settings/settings_file.h"

#include <utility>

#include <cerrno>
#include <new>

#include "os/files.h"
#include "text/encoding.h"
#include "text/text.h"

namespace qm {

namespace {

bool SameIgnoringAsciiCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        // The folding is ASCII only: adding 32 maps 'A'..'Z' to 'a'..'z', and bytes above 127 are
        // compared as they are, so accented letters of different case differ.
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

bool IsSpaceOrTab(char c) { return c == ' ' || c == '\t'; }

std::string TrimSpacesAndTabs(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsSpaceOrTab(text[begin])) ++begin;
    while (end > begin && IsSpaceOrTab(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// A line break inside a value or comment would split the line at the next
// read; such bytes are written as spaces.
std::string OnOneLine(std::string text) {
    for (char& c : text) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    return text;
}

}  // namespace

SettingsFile::~SettingsFile() { CloseSettings(); }

bool SettingsFile::OpenForUpdate(const std::string& path) {
    CloseSettings();
    path_ = path;
    platform::FileAccess access = platform::ProbeFileAccess(path);
    std::string content;
    // With no access at all, Failed keeps path_, and CloseSettings still writes for Failed, so
    // values written anyway become a new file holding only them.
    if (access == platform::FileAccess::None) {
        mode_ = Mode::Failed;
        return false;
    }
    if (const platform::FileResult read = platform::ReadWholeFile(path, content, kMaxSettingsBytes); !read.ok) {
        // A file too large to read is still the user's: it is never replaced.
        mode_ = read.error == EFBIG ? Mode::ReadOnly : Mode::Failed;
        return false;
    }
    // A file with read access only is still parsed; ReadOnly then keeps CloseSettings from writing
    // it.
    mode_ = access == platform::FileAccess::ReadWrite ? Mode::ReadWrite : Mode::ReadOnly;
    try {
        Parse(content);
    } catch (const std::bad_alloc&) {
        // Too large to hold: the file counts as unreadable and is never rewritten.
        entries_.clear();
        // shrink_to_fit releases the memory that clear alone would keep.
        entries_.shrink_to_fit();
        mode_ = Mode::ReadOnly;
        return false;
    }
    return true;
}

bool SettingsFile::OpenForReading(const std::string& path) {
    const bool opened = OpenForUpdate(path);
    // Unlike OpenForUpdate, a failed open ends Closed here, so reads give their defaults and
    // WriteText ignores writes; after a successful open, writes change only the copy in memory.
    mode_ = opened ? Mode::ReadOnly : Mode::Closed;
    if (!opened) path_.clear();
    return opened;
}

bool SettingsFile::CreateNew(const std::string& path) {
    CloseSettings();
    // The file itself is written at close, whole, so that a failed write
    // leaves no empty file behind.
    if (!platform::CanCreateFile(path)) return false;
    // A file too large to have been read is the user's, not ours to replace.
    if (platform::FileSize(path).value_or(0) > kMaxSettingsBytes) return false;
    path_ = path;
    mode_ = Mode::ReadWrite;
    // Because changed_ is set, close writes even with no entries, and Render then gives zero
    // bytes.
    changed_ = true;  // the file becomes what is written, even if that is nothing
    return true;
}

void SettingsFile::Parse(const std::string& content) {
    size_t pos = 0;
    if (content.starts_with(kUtf8Mark)) {
        utf8_ = true;
        pos = kUtf8Mark.size();
    }
    // Without the mark, the text is taken as Western European code page and converted to UTF-8 for
    // the program; with the mark, it is passed through ValidUtf8.
    auto convert = [this](const std::string& text) { return utf8_ ? ValidUtf8(text) : Cp1252ToUtf8(text); };
    while (pos < content.size()) {
        size_t end = content.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = content.size();
        std::string line = content.substr(pos, end - pos);
        // A run of CR and LF bytes is skipped as one break, so CRLF, bare LF and blank lines all
        // separate entries alike; blank lines are not kept in the rewrite.
        pos = content.find_first_not_of("\r\n", end);
        if (pos == std::string::npos) pos = content.size();

        size_t start = 0;
        while (start < line.size() && IsSpaceOrTab(line[start])) ++start;
        // A line of only spaces and tabs is dropped.
        if (start == line.size()) continue;
        char first = line[start];
        if (first == ';') {
            size_t text = start + 1;
            // One space after ';' is dropped because Render writes "; " back, so ";  x" is stored
            // as " x" and rendered again as ";  x".
            if (text < line.size() && line[text] == ' ') ++text;
            entries_.push_back({Kind::Comment, convert(line.substr(text)), {}});
        } else if (first == '[') {
            size_t close = line.find(']', start + 1);
            // A header without ']' takes the rest of the line as its name; text after ']' is
            // dropped, so "[Office] x" becomes "Office".
            size_t count = close == std::string::npos ? std::string::npos : close - start - 1;
            entries_.push_back({Kind::Group, convert(line.substr(start + 1, count)), {}});
        } else {
            size_t eq = line.find('=', start);
            // A line without '=' becomes a key with an empty value, and is rendered back as "key =
            // ".
            std::string key = line.substr(start, eq == std::string::npos ? std::string::npos : eq - start);
            while (!key.empty() && IsSpaceOrTab(key.back())) key.pop_back();
            std::string value;
            if (eq != std::string::npos) {
                size_t v = eq + 1;
                while (v < line.size() && IsSpaceOrTab(line[v])) ++v;
                value = line.substr(v);
            }
            // The key keeps its raw value bytes with asRead set, so an untouched value can be
            // written back byte for byte.
            entries_.push_back({Kind::Key, convert(key), convert(value), value, true});
        }
    }
}

bool SettingsFile::NeedsUtf8() const {
    if (utf8_) return true;
    for (const Entry& e : entries_) {
        // Names are always checked; a value still as read is not, because in a file without the
        // mark it came from code-page bytes and is written back from them.
        if (!FitsCp1252(e.name) || (!e.asRead && !FitsCp1252(e.value))) return true;
    }
    return false;
}

std::string SettingsFile::Render() const {
    std::string out;
    // An empty list gives zero bytes, with no UTF-8 mark even for a file that had one.
    if (entries_.empty()) return out;
    // A file stays in the code page it was read in until it holds a
    // character that code page cannot; it is then written as UTF-8.
    const bool utf8 = NeedsUtf8();
    auto convert = [utf8](const std::string& text) { return utf8 ? text : Utf8ToCp1252(text); };
    // The mark gets a line of its own; when the file is read again, Parse skips the break after
    // the mark like a blank line.
    if (utf8) out += std::string(kUtf8Mark) + "\r\n";
    for (const Entry& e : entries_) {
        switch (e.kind) {
            case Kind::Group: out += "[" + convert(OnOneLine(e.name)) + "]"; break;
            case Kind::Comment: out += "; " + convert(OnOneLine(e.name)); break;
            case Kind::Key: {
                // Paths, and values as read into a file written in the same
                // encoding, keep their bytes.
                const bool keepBytes = e.asRead && (e.path || utf8 == utf8_);
                out +=
                    convert(OnOneLine(e.name)) + " = " + (keepBytes ? OnOneLine(e.bytes) : convert(OnOneLine(e.value)));
                break;
            }
        }
        out += "\r\n";
    }
    return out;
}

bool SettingsFile::SelectGroup(const std::string& name) {
    // With no group current, FindKey searches the keys above the first group header.
    if (name.empty()) {
        currentGroup_.reset();
        pendingGroup_.reset();
        return true;
    }
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].kind == Kind::Group && SameIgnoringAsciiCase(entries_[i].name, name)) {
            currentGroup_ = i;
            lastTouched_ = i;
            pendingGroup_.reset();
            return true;
        }
    }
    // currentGroup_ is left as it was, but reads give their defaults while a group is pending, so
    // they never see the keys of the earlier group.
    pendingGroup_ = name;
    return false;
}

std::optional<size_t> SettingsFile::FindKey(const std::string& key) const {
    size_t i = currentGroup_ ? *currentGroup_ + 1 : 0;
    // The search stops at the next group header, and only the first of two keys with the same name
    // is found.
    for (; i < entries_.size() && entries_[i].kind != Kind::Group; ++i) {
        if (entries_[i].kind == Kind::Key && SameIgnoringAsciiCase(entries_[i].name, key)) return i;
    }
    return std::nullopt;
}

size_t SettingsFile::EndOfCurrentGroup() const {
    size_t i = currentGroup_ ? *currentGroup_ + 1 : 0;
    while (i < entries_.size() && entries_[i].kind != Kind::Group) ++i;
    return i;
}

void SettingsFile::Insert(size_t position, Entry entry) {
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(position), std::move(entry));
    // Inserting at or before the current header moves it down one place; the index is moved with
    // it.
    if (currentGroup_ && *currentGroup_ >= position) ++*currentGroup_;
    lastTouched_ = position;
}

void SettingsFile::AddPendingGroup() {
    if (!pendingGroup_) return;
    // The new header is appended at the end of the file, whatever group was current.
    entries_.push_back({Kind::Group, *pendingGroup_, {}});
    currentGroup_ = entries_.size() - 1;
    lastTouched_ = currentGroup_;
    pendingGroup_.reset();
}

std::string SettingsFile::ReadText(const std::string& key, const std::string& fallback) const {
    if (mode_ == Mode::Closed || pendingGroup_) return fallback;
    auto found = FindKey(key);
    return found ? TrimSpacesAndTabs(entries_[*found].value) : fallback;
}

int32_t SettingsFile::ReadInteger(const std::string& key, int32_t fallback) const {
    if (mode_ == Mode::Closed || pendingGroup_) return fallback;
    auto found = FindKey(key);
    if (!found) return fallback;
    // Only the low 32 bits are kept, as two's complement: if LeadingDecimal gives 4294967295, the
    // result is -1.
    const uint64_t value = static_cast<uint64_t>(LeadingDecimal(TrimSpacesAndTabs(entries_[*found].value)));
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

std::string SettingsFile::ReadPath(const std::string& key, const std::string& fallback) const {
    if (mode_ == Mode::Closed || pendingGroup_) return fallback;
    auto found = FindKey(key);
    if (!found) return fallback;
    const Entry& e = entries_[*found];
    // A value as read is returned as the file's raw bytes, not converted; a value written since is
    // returned as program text.
    return TrimSpacesAndTabs(e.asRead ? e.bytes : e.value);
}

void SettingsFile::WriteText(const std::string& key, const std::string& value) {
    if (mode_ == Mode::Closed) return;
    AddPendingGroup();
    if (auto found = FindKey(key)) {
        Entry& e = entries_[*found];
        // The key takes the caller's spelling, so a key read in a different letter case is
        // rewritten in the case just written.
        e.name = key;
        if (e.value != value) {  // a value written as it was read keeps its bytes (and its spaces)
            e.value = value;
            e.asRead = false;
        }
        lastTouched_ = *found;
    } else {
        // A new key goes just before the next group header, or, with no group current, after the
        // keys above the first header.
        Insert(EndOfCurrentGroup(), {Kind::Key, key, value});
    }
    changed_ = true;
}

void SettingsFile::WritePath(const std::string& key, const std::string& path) {
    if (mode_ == Mode::Closed) return;
    // The value is first set to the text these bytes would give when read, so ReadText agrees with
    // it; then the raw bytes replace it for writing and ReadPath.
    WriteText(key, utf8_ ? ValidUtf8(path) : Cp1252ToUtf8(path));
    if (auto found = FindKey(key)) {
        entries_[*found].bytes = path;
        entries_[*found].asRead = true;
        entries_[*found].path = true;
    }
}

void SettingsFile::WriteInteger(const std::string& key, int32_t value) { WriteText(key, NumberToText(value)); }

void SettingsFile::WriteComment(const std::string& text) {
    if (mode_ == Mode::Closed) return;
    AddPendingGroup();
    // The comment follows the entry last written or selected; with nothing touched it goes at the
    // top of the file.
    Insert(lastTouched_ ? *lastTouched_ + 1 : 0, {Kind::Comment, text, {}});
    changed_ = true;
}

void SettingsFile::CloseSettings() {
    // A failed rewrite leaves the old file whole; settings errors are silent.
    if (changed_ && (mode_ == Mode::ReadWrite || mode_ == Mode::Failed)) {
        (void)platform::ReplaceFile(path_, Render());
    }
    entries_.clear();
    currentGroup_.reset();
    lastTouched_.reset();
    pendingGroup_.reset();
    changed_ = false;
    utf8_ = false;
    // Every field is reset, so the same object can open another file, and the destructor's call
    // after an explicit close writes nothing.
    mode_ = Mode::Closed;
    path_.clear();
}

}  // namespace qm

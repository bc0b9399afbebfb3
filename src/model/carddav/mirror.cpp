/*
 * Converts records to and from the seven compared texts and reads and writes the connection file
 * beside a book. Writing escapes each field and joins the fields with tabs. Reading splits on tabs
 * before unescaping, so an escaped tab stays inside its field. ReadMirror builds into a local
 * Mirror and moves it out only when every line was understood.
 */
#include "model/carddav/mirror.h"

#include "os/files.h"
#include "text/text.h"

namespace qm {

namespace {

constexpr const char* kHeader = "# Quillmark address book connection, format 1";
constexpr uint64_t kMaxMirrorBytes = 256ull << 20;
// Position i of RecordTexts holds the record field kRecordFields[i]; TextsOf relies on this order.
constexpr int kRecordFields[] = {AddresseeRecord::Name,   AddresseeRecord::Street, AddresseeRecord::Suite,
                                 AddresseeRecord::City,   AddresseeRecord::State,  AddresseeRecord::Zip,
                                 AddresseeRecord::Country};

std::string Escaped(std::string_view field) {
    std::string out;
    for (char c : field) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

std::string Unescaped(std::string_view field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\' || i + 1 == field.size()) {
            out += field[i];
            continue;
        }
        const char next = field[++i];
        out += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return out;
}

std::vector<std::string> Fields(std::string_view line) {
    std::vector<std::string> fields = SplitOn(line, '\t');
    for (std::string& f : fields) f = Unescaped(f);
    return fields;
}

}  // namespace

RecordTexts TextsOf(const AddresseeRecord& record) {
    RecordTexts texts;
    for (size_t i = 0; i < texts.size(); ++i) texts[i] = std::string(record.Get(kRecordFields[i]));
    return texts;
}

AddresseeRecord RecordOfTexts(const RecordTexts& t) {
    return AddresseeRecord::FromFields({t[0], t[1], t[2], t[3], t[4], t[5], "0", "1", t[6]});
}

std::string MirrorPath(const BookLocation& book) {
    std::string base = book.file;
    // The extension after the last dot goes, unless the dot begins the name: "Friends.adb" gives
    // "Friends.carddav", ".adb" gives ".adb.carddav". The folder is joined as it is, so it must
    // already end with a separator.
    if (const size_t dot = base.rfind('.'); dot != std::string::npos && dot > 0) base.resize(dot);
    return book.folder + base + ".carddav";
}

bool IsConnected(const BookLocation& book) { return platform::StampOf(MirrorPath(book)).has_value(); }

Outcome ReadMirror(const std::string& path, Mirror& mirror) {
    std::string content;
    // A file over 256 MiB is refused by the read limit.
    if (const platform::FileResult read = platform::ReadWholeFile(path, content, kMaxMirrorBytes); !read.ok)
        return Outcome::Failed(path, platform::ErrorText(read.error));
    Mirror read;
    const std::vector<std::string> lines = SplitOn(content, '\n');
    if (lines.empty() || lines[0] != kHeader)
        return Outcome::Failed(path, "it is not a connection file of this version");
    for (size_t n = 1; n < lines.size(); ++n) {
        if (lines[n].empty()) continue;
        const std::vector<std::string> f = Fields(lines[n]);
        const std::string where = "line " + std::to_string(n + 1);
        if (f[0] == "collection" && f.size() == 2)
            read.collection = f[1];
        else if (f[0] == "user" && f.size() == 2)
            read.user = f[1];
        else if (f[0] == "token" && f.size() == 2)
            read.syncToken = f[1];
        else if (f[0] == "card" && f.size() == 10) {
            // Ten fields: the key, href, ETag and the seven record texts in RecordTexts order.
            MirroredCard card{f[1], f[2], {}};
            for (size_t i = 0; i < card.record.size(); ++i) card.record[i] = f[3 + i];
            read.cards.push_back(std::move(card));
        } else {
            return Outcome::Failed(path, where + " is damaged");
        }
    }
    if (read.collection.empty()) return Outcome::Failed(path, "it names no address book");
    mirror = std::move(read);
    return Outcome::Done();
}

Outcome WriteMirror(const std::string& path, const Mirror& mirror) {
    std::string text = std::string(kHeader) + "\n";
    text += "collection\t" + Escaped(mirror.collection) + "\n";
    text += "user\t" + Escaped(mirror.user) + "\n";
    text += "token\t" + Escaped(mirror.syncToken) + "\n";
    for (const MirroredCard& card : mirror.cards) {
        text += "card\t" + Escaped(card.href) + "\t" + Escaped(card.etag);
        for (const std::string& field : card.record) text += "\t" + Escaped(field);
        text += "\n";
    }
    // Mode 0600 lets only the owner read the file, which holds the user name.
    if (const platform::FileResult written = platform::ReplaceFile(path, text, 0600); !written.ok)
        return Outcome::Failed(path, platform::ErrorText(written.error));
    return Outcome::Done();
}

}  // namespace qm

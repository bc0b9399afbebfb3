/*
 * Holds the ZIP database in memory and uses it for autofill. LoadZipTable reads envelope.dat,
 * skips its first line and decodes each further line from Base64, converting non-ASCII text to
 * UTF-8 before passing it to AddEntryText. AddEntryText splits the text on '^' into ZIP, city and
 * state, appends the entry to a bucket and records its position in a hash index that Find probes.
 * AutofillCityState fills empty City and State fields from Find unless the ToggleZipLookup switch
 * has turned the lookup off.
 */
#include "model/zip/zip_table.h"

#include <cerrno>
#include <new>

#include "model/settings/file_in_folder.h"
#include "model/zip/base64.h"
#include "os/files.h"
#include "text/text.h"
#include "text/encoding.h"

namespace qm {

void ZipTable::Clear() {
    for (auto& bucket : buckets_) bucket.clear();
    // The index holds positions into the buckets, so it must be emptied together with them.
    index_.clear();
}

int ZipTable::BucketOf(std::string_view text) {
    // "90210^..." goes to bucket 9; "A1" or an empty text goes to bucket 0.
    if (text.empty() || text[0] < '0' || text[0] > '9') return 0;
    return text[0] - '0';
}

void ZipTable::AddEntryText(std::string_view entryText) {
    ZipEntry entry;
    // Missing fields stay empty and text after a third '^' is ignored; "12345^Town" gives City
    // "Town" and an empty State.
    size_t first = entryText.find('^');
    entry.Zip = std::string(entryText.substr(0, first));
    if (first != std::string_view::npos) {
        size_t second = entryText.find('^', first + 1);
        entry.City = std::string(entryText.substr(
            first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1));
        if (second != std::string_view::npos) {
            size_t third = entryText.find('^', second + 1);
            entry.State = std::string(entryText.substr(
                second + 1, third == std::string_view::npos ? std::string_view::npos : third - second - 1));
        }
    }
    auto b = static_cast<uint32_t>(BucketOf(entryText));
    auto& bucket = buckets_[b];
    // An entry is found only by a ZIP text in its own bucket, which holds for
    // every non-empty ZIP: its first character is the entry text's.
    if (!entry.Zip.empty()) index_.try_emplace(entry.Zip, Position{b, static_cast<uint32_t>(bucket.size())});
    // The position was taken as the size before this push, which is exactly the new element's
    // index. try_emplace keeps an earlier entry with the same ZIP.
    bucket.push_back(std::move(entry));
}

const ZipEntry* ZipTable::Find(std::string_view zip) const {
    auto found = index_.find(std::string(zip));
    if (found == index_.end()) return nullptr;
    // Positions stay valid because buckets are only appended to, and are emptied together with the
    // index.
    return &buckets_[found->second.bucket][found->second.index];
}

size_t ZipTable::Size() const {
    size_t size = 0;
    for (const auto& bucket : buckets_) size += bucket.size();
    return size;
}

Outcome LoadZipTable(const std::string& startFolder, ZipTable& table) try {
    table.Clear();
    const std::string path = startFolder + "envelope.dat";
    if (!FileInFolder(startFolder, "envelope.dat")) return Outcome::Failed(path, "the file is missing");
    std::string content;
    const platform::FileResult read = platform::ReadWholeFile(path, content, kMaxZipDatabaseBytes);
    if (!read.ok) return Outcome::Failed(path, platform::ErrorText(read.error));
    // The first line of the file is not decoded as an entry.
    bool header = true;
    size_t pos = 0;
    while (pos < content.size()) {
        size_t end = content.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = content.size();
        if (!header) {
            // A line that decodes to nothing is no entry: it could never be found.
            // Its text is in the Western code page, as the database has always been.
            std::string text = DecodeBase64Line(std::string_view(content).substr(pos, end - pos));
            if (!IsAscii(text)) text = Cp1252ToUtf8(text);
            if (!text.empty()) table.AddEntryText(text);
            // Checked after every added entry; going over the bound discards everything loaded so
            // far.
            if (table.Size() > kMaxZipEntries) {
                table.Clear();
                return Outcome::Failed(path, "the file holds too many entries");
            }
        }
        header = false;
        // CRLF is one break; a lone CR or LF ends a line each, so a CR-only file still splits.
        pos = (end + 1 < content.size() && content[end] == '\r' && content[end + 1] == '\n') ? end + 2 : end + 1;
    }
    return Outcome::Done();
} catch (const std::bad_alloc&) {
    // An allocation failure at any point also leaves the table empty.
    table.Clear();
    return Outcome::Failed(startFolder + "envelope.dat", platform::ErrorText(ENOMEM));
}

void AutofillCityState(AutofillFields& fields, const ZipLookup& lookup) {
    if (lookup.disabled) return;
    // Text in either field means the user typed it, so nothing is touched.
    if (!IsBlank(fields.City()) || !IsBlank(fields.State())) return;
    std::string zip = fields.Zip();
    // "12345-6789" is looked up as "12345".
    if (zip.size() > 5) zip.resize(5);
    // Cleared before the lookup, so an unknown or empty ZIP leaves both fields empty.
    fields.SetCity("");
    fields.SetState("");
    if (zip.empty()) return;
    if (const ZipEntry* entry = lookup.table.Find(zip)) {
        fields.SetCity(entry->City);
        fields.SetState(entry->State);
    }
}

void ToggleZipLookup(CheckMark& mark, ZipLookup& lookup) {
    const bool check = !mark.Checked();
    mark.SetChecked(check);
    // A checked mark means the lookup is disabled.
    lookup.disabled = check;
}

}  // namespace qm

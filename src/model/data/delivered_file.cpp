/*
 * Reads the program's delivered data files: at most 8 MiB, decoded by DecodeStoredText, then
 * checked against a first line that names the kind, its format version and its record count.
 * ReadDeliveredRecords hands back the record lines only when all three agree. Each refusal is an
 * Outcome whose message ends with the reinstall advice.
 */
#include "model/data/delivered_file.h"

#include <charconv>
#include <optional>

#include "os/files.h"
#include "text/encoding.h"
#include "text/text.h"

namespace qm {

namespace {

// 8 << 20 bytes is 8 MiB (8,388,608).
constexpr uint64_t kMostBytes = 8 << 20;

// The reinstall advice every refusal ends with.
constexpr const char* kReinstall = "; reinstall Quillmark";

std::string_view FirstLine(std::string_view content) {
    std::string_view line = content.substr(0, content.find('\n'));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// The number before the last word of the first line ("...; 148 sheets").
std::optional<size_t> RecordCount(std::string_view header) {
    // Takes the text after the last ';', skips spaces, and needs digits followed by a space:
    // "format 2; 250 countries" gives 250, while "; 250" with nothing after it, or "; many", gives
    // none.
    const size_t semicolon = header.rfind(';');
    if (semicolon == std::string_view::npos) return std::nullopt;
    std::string_view rest = header.substr(semicolon + 1);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    size_t count = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), count);
    if (error != std::errc() || end == rest.data() || end == rest.data() + rest.size() || *end != ' ')
        return std::nullopt;
    return count;
}

}  // namespace

Outcome ReadDeliveredFile(const std::string& path, std::string& content) {
    if (const platform::FileResult read = platform::ReadWholeFile(path, content, kMostBytes); !read.ok) {
        return Outcome::Failed(path, platform::ErrorText(read.error));
    }
    content = DecodeStoredText(std::move(content));
    return Outcome::Done();
}

Outcome ReadDeliveredRecords(const std::string& path, const DeliveredKind& kind, std::vector<std::string>& records) {
    records.clear();
    std::string content;
    if (Outcome read = ReadDeliveredFile(path, content); !read) return read;
    const std::string_view header = FirstLine(content);
    const std::string expected = std::string("# Quillmark ") + kind.what + ", format ";
    // For kind {"countries", 2} the first line must start "# Quillmark countries, format "; the
    // version after that is then compared, so "format 3; ..." is refused as version 3.
    if (header.substr(0, expected.size()) != expected)
        return Outcome::Failed(path, std::string("it holds no Quillmark ") + kind.what + kReinstall);
    const int64_t format = LeadingDecimal(header.substr(expected.size()));
    if (format != kind.format) {
        return Outcome::Failed(path, "its format is version " + NumberToText(format) +
                                         ", this Quillmark reads version " + NumberToText(kind.format) + kReinstall);
    }
    // RecordLines drops the first line because it starts with '#', so the count compared is of
    // records alone.
    records = RecordLines(content);
    const std::optional<size_t> count = RecordCount(header);
    if (!count || *count != records.size()) {
        const std::string said = count ? NumberToText(static_cast<int64_t>(*count)) : std::string("no number of");
        const size_t held = records.size();
        // Cleared so the caller gets no records along with the refusal.
        records.clear();
        return Outcome::Failed(path, "it is cut short or damaged: it holds " +
                                         NumberToText(static_cast<int64_t>(held)) +
                                         " records where its first line says " + said + kReinstall);
    }
    return Outcome::Done();
}

// `index` counts from 0 and the message from 1, so index 0 is reported as record 1.
Outcome DamagedRecord(const std::string& path, size_t index) {
    return Outcome::Failed(path,
                           "record " + NumberToText(static_cast<int64_t>(index + 1)) + " is damaged" + kReinstall);
}

std::vector<std::string> RecordLines(std::string_view content) {
    std::vector<std::string> lines;
    for (std::string line : SplitOn(content, '\n')) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Empty lines and every '#' line, the header included, are dropped; a trailing '\r' is
        // removed first so CRLF files read the same.
        if (!line.empty() && line[0] != '#') lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace qm

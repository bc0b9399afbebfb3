#include "model/contacts/contact_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <memory>

#include "model/contacts/contact_text.h"
#include "model/contacts/csv_contacts.h"
#include "model/contacts/ldif_reader.h"
#include "os/files.h"
#include "text/text.h"
#include "text/encoding.h"

namespace qm {

namespace {

struct FileClose {
    void operator()(std::FILE* file) const { (void)std::fclose(file); }  // read only: nothing to lose
};

constexpr size_t kPieceBytes = 256 * 1024;
constexpr size_t kFormatBytes = 64 * 1024;  // enough text to tell vCard from CSV

bool IsPictureName(std::string_view line) {
    size_t end = line.find_first_of(";:");
    if (end == std::string_view::npos) return false;
    std::string_view name = line.substr(0, end);
    if (const size_t dot = name.rfind('.'); dot != std::string_view::npos) name.remove_prefix(dot + 1);
    const std::string upper = AsciiLower(name);
    return upper == "photo" || upper == "logo" || upper == "sound" || upper == "key";
}

// Splits the text into lines and hands the cards on one at a time, their
// pictures left out (as empty lines, so that line numbers stay true).
class VCardStream {
public:
    explicit VCardStream(std::vector<Contact>& contacts) : contacts_(contacts) {}

    void Add(std::string_view text) {
        size_t pos = 0;
        while (pos < text.size()) {
            const size_t end = text.find('\n', pos);
            const std::string_view piece = text.substr(pos, end == std::string_view::npos ? end : end - pos);
            // A picture's line is not held, nor a line longer than a card may
            // be (no contact's text).
            if (!dropping_) {
                const bool picture = partial_.empty() && IsPictureName(piece);
                dropping_ = picture || partial_.size() + piece.size() > kMaxCardBytes;
                if (!dropping_) partial_.append(piece);
            }
            if (end == std::string_view::npos) return;
            Line(partial_, dropping_);
            partial_.clear();
            dropping_ = false;
            pos = end + 1;
        }
    }

    void Finish() {
        if (!partial_.empty() || dropping_) Line(partial_, dropping_);
        Flush();
    }

private:
    void Line(const std::string& line, bool dropped) {
        ++lineNumber_;
        // A picture's data: its folded lines, or a 2.1 block of lines without
        // a colon up to a blank line.
        if (inPicture_) {
            const bool continues =
                !line.empty() && (line[0] == ' ' || line[0] == '\t' || line.find(':') == std::string::npos);
            if (continues || line.empty()) {
                Keep("");
                if (line.empty()) inPicture_ = false;
                return;
            }
            inPicture_ = false;
        }
        if (dropped || IsPictureName(line)) {
            inPicture_ = true;
            Keep("");
            return;
        }
        const std::string lower = AsciiLower(TrimBlanks(line));
        if (lower == "begin:vcard" || lower.ends_with(":begin:vcard")) ++depth_;
        const bool ends = lower == "end:vcard";
        if (ends && depth_ > 0) --depth_;
        Keep(line);
        if ((ends && depth_ == 0) || card_.size() > kMaxCardBytes) Flush();
    }

    void Keep(std::string_view line) {
        if (card_.empty()) firstLine_ = lineNumber_;
        card_.append(line);
        card_ += '\n';
    }

    void Flush() {
        if (card_.find_first_not_of('\n') != std::string::npos) {
            cardsSeen_ += ReadVCardPiece(card_, firstLine_, cardsSeen_, contacts_);
        }
        card_.clear();
        depth_ = 0;
    }

    std::vector<Contact>& contacts_;
    std::string partial_;  // the line being read
    bool dropping_ = false;
    bool inPicture_ = false;
    std::string card_;  // the lines of the card being read
    size_t firstLine_ = 1, lineNumber_ = 0, cardsSeen_ = 0;
    int depth_ = 0;
};

// Where the last whole row of the text ends: after its last line feed
// outside quotes; 0 when no row is whole yet.
size_t LastRowEnd(std::string_view text) {
    size_t end = 0;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') quoted = !quoted;
        if (text[i] == '\n' && !quoted) end = i + 1;
    }
    return end;
}

// The length of the text without a UTF-8 character cut off at its end (when
// more text follows).
size_t WholeUtf8(std::string_view text, bool ended) {
    if (ended) return text.size();
    size_t end = text.size();
    for (int back = 0; back < 3 && end > 0; ++back) {
        const auto c = static_cast<unsigned char>(text[end - 1]);
        if (c < 0x80) break;
        --end;
        if (c >= 0xC0) break;  // the lead byte of the cut character
    }
    return end;
}

// Opens a regular file for reading, or the standard input for "-". A pipe,
// device or folder in the file's place is refused: reading it could wait
// forever. Opened without waiting, so a named pipe with no writer is refused
// too; `reason` says why when nothing is opened.
std::FILE* OpenContactsFile(const std::string& path, std::string& reason) {
    if (path == "-") {
        const int input = ::dup(STDIN_FILENO);
        std::FILE* file = input < 0 ? nullptr : ::fdopen(input, "rb");
        if (!file) {
            reason = platform::ErrorText(errno);
            if (input >= 0) ::close(input);
        }
        return file;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        reason = platform::ErrorText(errno);
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        reason = S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file (a pipe or a device)";
        ::close(fd);
        return nullptr;
    }
    (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);  // a regular file never waits anyway
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        reason = platform::ErrorText(errno);
        ::close(fd);
    }
    return file;
}

// The file's text, decoded to UTF-8 piece by piece as it is read.
class PieceReader {
public:
    explicit PieceReader(std::FILE* file) : file_(file), buffer_(kPieceBytes) {}
    // Reads the next piece onto the text; false on a read error.
    bool Read() {
        const size_t got = std::fread(buffer_.data(), 1, buffer_.size(), file_);
        if (got > 0) decoder_.Feed(std::string_view(buffer_.data(), got), text);
        if (got < buffer_.size()) {
            if (std::ferror(file_)) return false;
            decoder_.Finish(text);
            ended = true;
        }
        return true;
    }
    std::string text;    // read and not yet taken
    bool ended = false;  // the whole file is in

private:
    std::FILE* file_;
    ContactTextDecoder decoder_;
    std::vector<char> buffer_;
};

Outcome ReadError(const std::string& path) { return Outcome::Failed(path, platform::ErrorText(EIO)); }

// Hands the text to a stream of cards or entries as it is read.
template <typename Stream>
Outcome ReadIntoStream(PieceReader& in, Stream& stream, const std::string& path) {
    for (;;) {
        stream.Add(in.text);
        in.text.clear();
        if (in.ended) break;
        if (!in.Read()) return ReadError(path);
    }
    stream.Finish();
    return Outcome::Done();
}

// Row by row: the pieces are parsed up to their last whole row.
Outcome ReadCsvStream(PieceReader& in, std::vector<Contact>& contacts, const std::string& path) {
    std::string& text = in.text;
    const bool singleByte = !IsValidUtf8(std::string_view(text).substr(0, WholeUtf8(text, in.ended)));
    const char separator = SniffSeparator(text);
    CsvContactReader reader;
    size_t line = 1;
    for (;;) {
        const size_t cut = in.ended ? text.size() : LastRowEnd(text);
        if (cut == 0 && text.size() > kMaxCsvRowBytes) {
            return Outcome::Failed("", "line " + std::to_string(line) +
                                           ": a row longer than 1 MiB (a quoted field that is never closed?)");
        }
        if (cut > 0) {
            const std::string_view part = std::string_view(text).substr(0, cut);
            // Undeclared text that is not UTF-8 is an older export's Windows-1252.
            const std::string rowsText = singleByte ? Cp1252ToUtf8(part) : std::string(part);
            std::vector<CsvRow> rows;
            if (Outcome parsed = ParseCsv(rowsText, rows, separator, line); !parsed) return parsed;
            line += static_cast<size_t>(std::count(part.begin(), part.end(), '\n'));
            reader.Add(rows, contacts);
            text.erase(0, cut);
        }
        if (in.ended) break;
        if (!in.Read()) return ReadError(path);
    }
    return reader.Finish(contacts);
}

}  // namespace

Outcome ReadContactsFile(const std::string& path, std::vector<Contact>& contacts) {
    std::string reason;
    const std::unique_ptr<std::FILE, FileClose> file(OpenContactsFile(path, reason));
    if (!file) return Outcome::Failed(path == "-" ? "the standard input" : path, reason);
    PieceReader in(file.get());
    while (!in.ended && in.text.size() < kFormatBytes) {
        if (!in.Read()) return ReadError(path);
    }
    switch (FormatOf(in.text, path)) {
        case ContactFormat::Csv: return ReadCsvStream(in, contacts, path);
        case ContactFormat::Ldif: {
            LdifEntries entries(contacts);
            return ReadIntoStream(in, entries, path);
        }
        case ContactFormat::VCard: break;
    }
    VCardStream cards(contacts);
    return ReadIntoStream(in, cards, path);
}

}  // namespace qm

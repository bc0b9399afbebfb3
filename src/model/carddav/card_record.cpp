/*
 * Turns one vCard into the seven record texts and writes records back as cards. Reading hands the
 * card to the contact import, planned against an empty store, and takes the first addressee it
 * would add. Writing a new card builds UID, FN, N and a home ADR from the texts. Changing a card
 * splits it into properties with LinesOf and rewrites only the chosen ADR and, when the name
 * differs, FN and N through Replace. It then joins every property's raw bytes back in order, so
 * untouched properties keep their folds and line ends.
 */
#include "model/carddav/card_record.h"

#include <random>
#include <vector>

#include "model/contacts/contact_text.h"
#include "model/contacts/contacts.h"
#include "model/contacts/import.h"
#include "text/text.h"

namespace qm {

namespace {

// Escapes a text for a vCard value: a backslash, comma or semicolon gets a backslash before it,
// and a line feed becomes the two characters \n, so "Apt 4, rear" gives "Apt 4\, rear".
std::string Escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == ',' || c == ';') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out;
}

// One property of a card: its lines as the card has them (folds and line
// ends kept) and, unfolded, its group-and-name part and value.
struct CardLine {
    std::string raw;
    std::string head;  // "item1.ADR;TYPE=home"
    std::string name;  // "ADR", in capitals
    std::string value;
    bool touched = false;
};

// Splits the card at each line feed. A piece starting with a space or tab continues the previous
// property: its bytes go onto raw and, without that one blank and the line end, onto value.
// Otherwise the head runs up to the first colon outside double quotes, so a quoted parameter
// holding a colon does not end it; a line without such a colon has the whole text as head and an
// empty value.
std::vector<CardLine> LinesOf(std::string_view card) {
    std::vector<CardLine> lines;
    size_t at = 0;
    while (at < card.size()) {
        size_t end = card.find('\n', at);
        end = end == std::string_view::npos ? card.size() : end + 1;
        const std::string_view piece = card.substr(at, end - at);
        std::string_view text = piece;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
        if ((piece[0] == ' ' || piece[0] == '\t') && !lines.empty()) {
            lines.back().raw += piece;
            lines.back().value += text.substr(1);
        } else {
            CardLine line;
            line.raw = std::string(piece);
            bool quoted = false;
            size_t colon = std::string_view::npos;
            for (size_t i = 0; i < text.size(); ++i) {
                if (text[i] == '"') quoted = !quoted;
                if (text[i] == ':' && !quoted) {
                    colon = i;
                    break;
                }
            }
            line.head = std::string(text.substr(0, colon));
            line.value = colon == std::string_view::npos ? std::string() : std::string(text.substr(colon + 1));
            // The name is what comes before the first semicolon, without any group before a dot,
            // in capitals: "item1.ADR;TYPE=home" gives "ADR".
            std::string name = line.head.substr(0, line.head.find(';'));
            name = name.substr(name.find('.') == std::string::npos ? 0 : name.find('.') + 1);
            line.name = AsciiLower(name);
            for (char& c : line.name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
            lines.push_back(std::move(line));
        }
        at = end;
    }
    return lines;
}

// The line folded at 75 bytes, never inside a UTF-8 character, ended by CR LF.
std::string Folded(const std::string& line) {
    std::string out;
    size_t width = 0;
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        const bool startsCharacter = (byte & 0xC0) != 0x80;
        // A break goes only before a byte that starts a character, once 74 bytes are on the line,
        // so a multi-byte character is never split; the continuation's leading space counts as its
        // first byte.
        if (startsCharacter && width >= 74) {
            out += "\r\n ";
            width = 1;
        }
        out += c;
        ++width;
    }
    return out + "\r\n";
}

// Rebuilds the raw bytes from the head and the new value, folded anew, so the group and parameters
// in the head stay.
void Replace(CardLine& line, const std::string& value) {
    line.value = value;
    line.raw = Folded(line.head + ":" + value);
    line.touched = true;
}

// Builds an ADR value in vCard order: post office box, extended address (the suite), street, city,
// region (state), postal code and country.
std::string AdrValue(const RecordTexts& r, const CountryTable& countries, std::string_view oldValue) {
    // The post office box stays as the card had it.
    std::string box;
    // Copies the old value's first component up to its first unescaped semicolon, escapes kept, so
    // "PO Box 7;;1 Main St" keeps "PO Box 7"; an empty old value gives an empty box.
    for (size_t i = 0; i < oldValue.size() && oldValue[i] != ';'; ++i) {
        if (oldValue[i] == '\\' && i + 1 < oldValue.size()) box += oldValue[i++];
        box += oldValue[i];
    }
    std::string country;
    // A known country code is written as the country's name, an unknown one as the code itself,
    // and an empty one leaves the component empty.
    if (!r[6].empty()) {
        const Country* known = countries.Find(r[6]);
        country = known ? known->name : r[6];
    }
    return box + ";" + Escaped(r[2]) + ";" + Escaped(r[1]) + ";" + Escaped(r[3]) + ";" + Escaped(r[4]) + ";" +
           Escaped(r[5]) + ";" + Escaped(country);
}

// The structured name of a plain "Given Family", else the whole as family name.
std::string NValue(const std::string& name) {
    // Exactly one space, neither first nor last, splits given from family: "Ada Lovelace" gives
    // "Lovelace;Ada;;;". Any other name, such as "Ada" or "Mary Ann Smith", goes whole into the
    // family part, as "Ada;;;;".
    const size_t space = name.find(' ');
    if (space != std::string::npos && space > 0 && name.find(' ', space + 1) == std::string::npos &&
        space + 1 < name.size())
        return Escaped(name.substr(space + 1)) + ";" + Escaped(name.substr(0, space)) + ";;;";
    return Escaped(name) + ";;;;";
}

// Looks for the type in the lowered head after "type=", a comma or a semicolon, so
// "ADR;TYPE=work,pref" has both work and pref, and a bare "ADR;HOME" has home.
bool HasType(const CardLine& line, const char* type) {
    const std::string head = AsciiLower(line.head);
    return head.find(std::string("type=") + type) != std::string::npos ||
           head.find(std::string(",") + type) != std::string::npos ||
           head.find(std::string(";") + type) != std::string::npos;
}

// The ADR Quillmark reads: the preferred, home, work or first one.
CardLine* AddressLine(std::vector<CardLine>& lines) {
    // Each type is sought over all ADR lines before the next type, so a pref address anywhere wins
    // over an earlier home one.
    for (const char* type : {"pref", "home", "work"}) {
        for (CardLine& line : lines) {
            if (line.name == "ADR" && HasType(line, type)) return &line;
        }
    }
    for (CardLine& line : lines) {
        if (line.name == "ADR") return &line;
    }
    return nullptr;
}

}  // namespace

// Fails with the reader's reason when the text is no vCard, and with "no card" when it holds none;
// otherwise only the first contact is used. The empty store means nothing counts as already in the
// book. When the import adds nothing, its first skip reason is given, or a fixed text when it
// skipped none.
CardRecord RecordOfCard(std::string_view card, const ZipTable& zips, const CountryTable& countries) {
    std::vector<Contact> contacts;
    if (Outcome read = ReadVCardContacts(ContactFileText(card), contacts); !read) return {std::nullopt, read.reason};
    if (contacts.empty()) return {std::nullopt, "no card"};
    ImportReport report;
    report.bookKnown = true;
    PlanImport("", {contacts.front()}, RecordStore{}, zips, countries, report);
    if (report.added.empty())
        return {std::nullopt, report.skipped.empty() ? "the card is already in the book" : report.skipped.front().what};
    const AddresseeForm& f = report.added.front();
    return {RecordTexts{f.Name, f.Street, f.Suite, f.City, f.State, f.Zip, f.Country}, {}};
}

std::string NewCard(const RecordTexts& record, const std::string& uid, const CountryTable& countries) {
    std::string card = "BEGIN:VCARD\r\nVERSION:3.0\r\n";
    card += Folded("UID:" + uid);
    card += Folded("FN:" + Escaped(record[0]));
    card += Folded("N:" + NValue(record[0]));
    card += Folded("ADR;TYPE=HOME:" + AdrValue(record, countries, ""));
    return card + "END:VCARD\r\n";
}

// `before` is read only to see whether the name changed; the chosen ADR line is rewritten even
// when the address is equal.
std::string CardWithRecord(std::string_view card, const RecordTexts& before, const RecordTexts& after,
                           const CountryTable& countries) {
    std::vector<CardLine> lines = LinesOf(card);
    if (CardLine* address = AddressLine(lines)) {
        Replace(*address, AdrValue(after, countries, address->value));
    } else {
        // With no ADR, a new home one goes right before the first END line; a card without an END
        // line gets none.
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].name != "END") continue;
            CardLine added;
            added.head = "ADR;TYPE=HOME";
            Replace(added, AdrValue(after, countries, ""));
            lines.insert(lines.begin() + static_cast<long>(i), std::move(added));
            break;
        }
    }
    if (after[0] != before[0]) {
        for (CardLine& line : lines) {
            if (line.name == "FN") Replace(line, Escaped(after[0]));
            if (line.name == "N") Replace(line, NValue(after[0]));
        }
    }
    std::string out;
    for (const CardLine& line : lines) out += line.raw;
    return out;
}

std::string NewCardUid() {
    std::random_device random;
    std::string uid;
    constexpr const char* kDigits = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) uid += kDigits[random() % 16];
    return uid;
}

}  // namespace qm

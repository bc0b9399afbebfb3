#include "model/contacts/contacts.h"

#include <algorithm>
#include <map>

#include "model/contacts/csv.h"
#include "text/text.h"

namespace qm {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return out;
}

std::string Trim(std::string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    return std::string(text.substr(begin, end - begin));
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + 1) {
        parts.emplace_back(text.substr(start, at - start));
    }
    parts.emplace_back(text.substr(start));
    return parts;
}

std::string JoinNonEmpty(const std::vector<std::string>& parts, const char* glue) {
    std::string out;
    for (const std::string& part : parts) {
        const std::string trimmed = Trim(part);
        if (trimmed.empty()) continue;
        if (!out.empty()) out += glue;
        out += trimmed;
    }
    return out;
}

// A street of several lines: the first is the street, the rest go to the suite.
void SetStreet(Contact& contact, std::string_view street, std::string_view extra) {
    std::string lines(street);
    std::replace(lines.begin(), lines.end(), '\r', '\n');
    std::vector<std::string> parts = Split(lines, '\n');
    std::erase_if(parts, [](const std::string& p) { return Trim(p).empty(); });
    contact.street = parts.empty() ? std::string() : Trim(parts[0]);
    std::vector<std::string> suite(parts.size() > 1 ? parts.begin() + 1 : parts.end(), parts.end());
    suite.emplace_back(extra);
    contact.suite = JoinNonEmpty(suite, ", ");
}

// ---- CSV ----

class Columns {
public:
    explicit Columns(const std::vector<std::string>& header) {
        for (size_t i = 0; i < header.size(); ++i) index_.emplace(Lower(Trim(header[i])), i);
    }
    bool Has(const std::string& name) const { return index_.count(Lower(name)) > 0; }
    // The cell of that column; several values joined by " ::: " give the first.
    std::string Get(const CsvRow& row, const std::string& name) const {
        auto found = index_.find(Lower(name));
        if (found == index_.end() || found->second >= row.fields.size()) return {};
        const std::string& cell = row.fields[found->second];
        return Trim(cell.substr(0, cell.find(" ::: ")));
    }

private:
    std::map<std::string, size_t> index_;
};

struct Address {
    std::string street, extra, city, state, zip, country;
    bool Empty() const { return street.empty() && city.empty() && zip.empty(); }
};

void UseAddress(Contact& contact, const Address& a) {
    SetStreet(contact, a.street, a.extra);
    contact.city = a.city;
    contact.state = a.state;
    contact.zip = a.zip;
    contact.country = a.country;
}

// The home address when there is one with content, else the first with content.
Address Preferred(const std::vector<std::pair<bool, Address>>& addresses) {
    for (const auto& [home, address] : addresses) {
        if (home && !address.Empty()) return address;
    }
    for (const auto& [home, address] : addresses) {
        if (!address.Empty()) return address;
    }
    return {};
}

std::string Joined(const Columns& c, const CsvRow& row, std::initializer_list<const char*> names) {
    std::vector<std::string> parts;
    for (const char* name : names) parts.push_back(c.Get(row, name));
    return JoinNonEmpty(parts, " ");
}

Contact GoogleContact(const Columns& c, const CsvRow& row) {
    Contact contact;
    if (c.Has("Name")) contact.name = c.Get(row, "Name");  // the older export
    if (contact.name.empty()) contact.name = Joined(c, row, {"First Name", "Middle Name", "Last Name"});
    if (contact.name.empty()) contact.name = Joined(c, row, {"Given Name", "Additional Name", "Family Name"});
    if (contact.name.empty()) contact.name = c.Get(row, "Organization Name");
    if (contact.name.empty()) contact.name = c.Get(row, "Organization 1 - Name");
    std::vector<std::pair<bool, Address>> addresses;
    for (int n = 1; c.Has("Address " + std::to_string(n) + " - Street") || c.Has("Address " + std::to_string(n) + " - City"); ++n) {
        const std::string p = "Address " + std::to_string(n) + " - ";
        std::string label = c.Has(p + "Label") ? c.Get(row, p + "Label") : c.Get(row, p + "Type");
        Address a{c.Get(row, p + "Street"), c.Get(row, p + "Extended Address"), c.Get(row, p + "City"),
                  c.Get(row, p + "Region"),  c.Get(row, p + "Postal Code"),     c.Get(row, p + "Country")};
        if (a.street.empty()) a.street = c.Get(row, p + "PO Box");
        addresses.emplace_back(Lower(label).find("home") != std::string::npos, a);
    }
    UseAddress(contact, Preferred(addresses));
    return contact;
}

Address OutlookAddress(const Columns& c, const CsvRow& row, const std::string& kind) {
    Address a;
    a.street = c.Get(row, kind + " Street");
    a.extra = JoinNonEmpty({c.Get(row, kind + " Street 2"), c.Get(row, kind + " Street 3")}, ", ");
    a.city = c.Get(row, kind + " City");
    a.state = c.Get(row, kind + " State");
    a.zip = c.Get(row, kind + " Postal Code");
    a.country = c.Has(kind + " Country/Region") ? c.Get(row, kind + " Country/Region") : c.Get(row, kind + " Country");
    return a;
}

Contact OutlookContact(const Columns& c, const CsvRow& row) {
    Contact contact;
    contact.name = Joined(c, row, {"First Name", "Middle Name", "Last Name"});
    if (contact.name.empty()) contact.name = c.Get(row, "Company");
    UseAddress(contact, Preferred({{true, OutlookAddress(c, row, "Home")},
                                   {false, OutlookAddress(c, row, "Business")},
                                   {false, OutlookAddress(c, row, "Other")}}));
    return contact;
}

Address ThunderbirdAddress(const Columns& c, const CsvRow& row, const std::string& kind) {
    return {c.Get(row, kind + " Address"), c.Get(row, kind + " Address 2"), c.Get(row, kind + " City"),
            c.Get(row, kind + " State"),   c.Get(row, kind + " ZipCode"),   c.Get(row, kind + " Country")};
}

Contact ThunderbirdContact(const Columns& c, const CsvRow& row) {
    Contact contact;
    contact.name = c.Get(row, "Display Name");
    if (contact.name.empty()) contact.name = Joined(c, row, {"First Name", "Last Name"});
    if (contact.name.empty()) contact.name = c.Get(row, "Organization");
    UseAddress(contact, Preferred({{true, ThunderbirdAddress(c, row, "Home")},
                                   {false, ThunderbirdAddress(c, row, "Work")}}));
    return contact;
}

Contact PlainContact(const Columns& c, const CsvRow& row) {
    Contact contact;
    contact.name = c.Get(row, "Name");
    SetStreet(contact, c.Get(row, "Street"), c.Get(row, "Suite"));
    contact.city = c.Get(row, "City");
    contact.state = c.Get(row, "State");
    contact.zip = c.Get(row, "ZIP");
    contact.country = c.Get(row, "Country");
    return contact;
}

// ---- vCard ----

struct Property {
    std::string name;  // upper-case, without its group
    std::vector<std::pair<std::string, std::string>> params;  // upper-case names; bare 2.1 values have an empty name
    std::string value;
    // Whether a parameter of that name (or a bare one) lists `wanted`.
    bool Has(const std::string& param, const std::string& wanted) const {
        for (const auto& [n, v] : params) {
            if (Lower(n) != Lower(param) && !n.empty()) continue;
            for (const std::string& item : Split(v, ',')) {
                if (Lower(Trim(item)) == Lower(wanted)) return true;
            }
        }
        return false;
    }
    std::string Param(const std::string& param) const {
        for (const auto& [n, v] : params) {
            if (Lower(n) == Lower(param)) return v;
        }
        return {};
    }
};

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string DecodeQuotedPrintable(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '=' && i + 2 < text.size() + 0 && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Latin-1 or Windows-1252 bytes to UTF-8.
std::string SingleByteToUtf8(std::string_view text) { return Cp1252ToUtf8(text); }

// Splits at unescaped `separator`s, resolving the escapes of each part.
std::vector<std::string> Components(std::string_view value, char separator) {
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\\' && i + 1 < value.size()) {
            const char next = value[++i];
            parts.back() += (next == 'n' || next == 'N') ? '\n' : next;
        } else if (c == separator) {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

// Logical lines: folded lines joined, and for quoted-printable values the soft
// line breaks ("=" at the end) joined too.
std::vector<std::pair<std::string, size_t>> LogicalLines(std::string_view text) {
    std::vector<std::pair<std::string, size_t>> lines;
    size_t pos = 0, number = 0;
    bool softBreak = false;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(pos, end - pos));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        pos = end + 1;
        ++number;
        if (softBreak && !lines.empty()) {
            lines.back().first += line;
        } else if (!line.empty() && (line[0] == ' ' || line[0] == '\t') && !lines.empty()) {
            lines.back().first += line.substr(1);
        } else {
            lines.emplace_back(line, number);
        }
        const std::string& current = lines.empty() ? line : lines.back().first;
        softBreak = !current.empty() && current.back() == '=' &&
                    Lower(current.substr(0, current.find(':'))).find("quoted-printable") != std::string::npos;
        if (softBreak) lines.back().first.pop_back();
    }
    return lines;
}

Property ParseProperty(const std::string& line) {
    Property p;
    // The name and parameters end at the first ":" outside quotes.
    size_t colon = std::string::npos;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == ':' && !quoted) {
            colon = i;
            break;
        }
    }
    if (colon == std::string::npos) return p;
    std::vector<std::string> head = Split(line.substr(0, colon), ';');
    std::string name = head[0];
    if (const size_t dot = name.find('.'); dot != std::string::npos) name = name.substr(dot + 1);
    for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    p.name = name;
    for (size_t i = 1; i < head.size(); ++i) {
        const size_t eq = head[i].find('=');
        if (eq == std::string::npos) p.params.emplace_back("", head[i]);
        else p.params.emplace_back(head[i].substr(0, eq), head[i].substr(eq + 1));
    }
    p.value = line.substr(colon + 1);
    if (Lower(p.Param("ENCODING")) == "quoted-printable" || p.Has("", "QUOTED-PRINTABLE")) {
        p.value = DecodeQuotedPrintable(p.value);
    }
    const std::string charset = Lower(p.Param("CHARSET"));
    if (!charset.empty() && charset != "utf-8" && charset != "us-ascii") p.value = SingleByteToUtf8(p.value);
    return p;
}

bool Preferred(const Property& p) {
    if (p.Has("TYPE", "pref") || p.Has("", "PREF")) return true;
    const std::string pref = p.Param("PREF");
    return !pref.empty() && pref == "1";
}

Contact CardContact(const std::vector<Property>& card) {
    Contact contact;
    std::string fn, n, org;
    const Property* address = nullptr;
    for (const Property& p : card) {
        if (p.name == "FN" && fn.empty()) fn = Trim(Components(p.value, '\x01')[0]);
        if (p.name == "N" && n.empty()) {
            const std::vector<std::string> parts = Components(p.value, ';');
            // given, additional, family
            std::vector<std::string> ordered;
            if (parts.size() > 3) ordered.push_back(parts[3]);
            if (parts.size() > 1) ordered.push_back(parts[1]);
            if (parts.size() > 2) ordered.push_back(parts[2]);
            ordered.push_back(parts[0]);
            if (parts.size() > 4) ordered.push_back(parts[4]);
            n = JoinNonEmpty(ordered, " ");
        }
        if (p.name == "ORG" && org.empty()) org = Trim(Components(p.value, ';')[0]);
        if (p.name == "ADR" && (!address || (Preferred(p) && !Preferred(*address)))) address = &p;
    }
    contact.name = !fn.empty() ? fn : !n.empty() ? n : org;
    if (address) {
        std::vector<std::string> parts = Components(address->value, ';');
        parts.resize(7);
        auto first = [](const std::string& component) { return Trim(Components(component, ',')[0]); };
        std::string street = Components(parts[2], '\x01')[0];
        if (Trim(street).empty()) street = parts[0];  // a PO box alone
        SetStreet(contact, street, parts[1]);
        contact.city = first(parts[3]);
        contact.state = first(parts[4]);
        contact.zip = first(parts[5]);
        contact.country = first(parts[6]);
    }
    return contact;
}

}  // namespace

ContactFormat FormatOf(std::string_view content, const std::string& fileName) {
    for (size_t pos = 0; pos < content.size();) {
        size_t end = content.find('\n', pos);
        if (end == std::string_view::npos) end = content.size();
        std::string line = Lower(Trim(content.substr(pos, end - pos)));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "begin:vcard" || line == "\xef\xbb\xbf" "begin:vcard") return ContactFormat::VCard;
        pos = end + 1;
    }
    const std::string lower = Lower(fileName);
    for (const char* ext : {".vcf", ".vcard"}) {
        const std::string e = ext;
        if (lower.size() >= e.size() && lower.compare(lower.size() - e.size(), e.size(), e) == 0) {
            return ContactFormat::VCard;
        }
    }
    return ContactFormat::Csv;
}

ContactFile ReadContacts(std::string_view content, ContactFormat format) {
    return format == ContactFormat::VCard ? ReadVCardContacts(content) : ReadCsvContacts(content);
}

ContactFile ReadCsvContacts(std::string_view content) {
    ContactFile file;
    std::vector<CsvRow> rows;
    if (!ParseCsv(content, rows, file.error)) return file;
    if (rows.empty()) return file;
    const Columns columns(rows[0].fields);
    Contact (*read)(const Columns&, const CsvRow&) = nullptr;
    if (columns.Has("Address 1 - Street") || columns.Has("Address 1 - City")) read = GoogleContact;
    else if (columns.Has("Home Street") || columns.Has("Business Street")) read = OutlookContact;
    else if (columns.Has("Home Address") || columns.Has("Work Address") || columns.Has("Display Name")) read = ThunderbirdContact;
    else if (columns.Has("Name") && (columns.Has("Street") || columns.Has("ZIP"))) read = PlainContact;
    if (!read) {
        file.error = "line 1: the header names no columns of a known contacts export "
                     "(Name, Street, Suite, City, State, ZIP or a contact manager's)";
        return file;
    }
    for (size_t i = 1; i < rows.size(); ++i) {
        Contact contact = read(columns, rows[i]);
        contact.where = "line " + std::to_string(rows[i].line);
        file.contacts.push_back(std::move(contact));
    }
    return file;
}

ContactFile ReadVCardContacts(std::string_view content) {
    ContactFile file;
    if (content.substr(0, 3) == "\xEF\xBB\xBF") content.remove_prefix(3);
    std::vector<Property> card;
    bool inCard = false;
    size_t cardNumber = 0, cardLine = 0;
    for (const auto& [line, number] : LogicalLines(content)) {
        const std::string trimmed = Trim(line);
        if (trimmed.empty()) continue;
        const std::string lower = Lower(trimmed);
        if (lower == "begin:vcard") {
            if (inCard) {
                file.error = "line " + std::to_string(number) + ": a card begins inside the card of line " +
                             std::to_string(cardLine);
                return file;
            }
            inCard = true;
            card.clear();
            cardLine = number;
            ++cardNumber;
        } else if (lower == "end:vcard") {
            if (!inCard) {
                file.error = "line " + std::to_string(number) + ": END:VCARD without BEGIN:VCARD";
                return file;
            }
            Contact contact = CardContact(card);
            contact.where = "card " + std::to_string(cardNumber) + " (line " + std::to_string(cardLine) + ")";
            file.contacts.push_back(std::move(contact));
            inCard = false;
        } else if (inCard) {
            card.push_back(ParseProperty(trimmed));
        }
    }
    if (inCard) file.error = "line " + std::to_string(cardLine) + ": the card is never ended (END:VCARD)";
    return file;
}

bool IsUnitedStates(std::string_view country) {
    const std::string c = Lower(Trim(country));
    return c.empty() || c == "us" || c == "usa" || c == "united states" || c == "united states of america" ||
           c == "u.s." || c == "u.s.a.";
}

std::string ToBookText(std::string_view utf8, std::vector<std::string>& replaced) {
    // Letters of Latin Extended-A (U+0100 to U+017F) by their plain letter.
    static const char kLatinExtendedA[] =
        "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUu"
        "UuUuUuUuWwYyYZzZzZzs";
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 1;
        if (i + length > utf8.size()) length = 1;
        const std::string_view character = utf8.substr(i, length);
        const std::string single = Utf8ToCp1252(character);
        if (single != "?" || character == "?") {
            out += single;
        } else {
            uint32_t code = 0;
            if (length == 2) code = (lead & 0x1Fu) << 6 | (static_cast<unsigned char>(character[1]) & 0x3Fu);
            if (length == 3) {
                code = (lead & 0x0Fu) << 12 | (static_cast<unsigned char>(character[1]) & 0x3Fu) << 6 |
                       (static_cast<unsigned char>(character[2]) & 0x3Fu);
            }
            char plain = '?';
            if (code >= 0x100 && code <= 0x17F && code - 0x100 < sizeof kLatinExtendedA - 1) {
                plain = kLatinExtendedA[code - 0x100];
            }
            out += plain;
            replaced.emplace_back(character);
        }
        i += length;
    }
    return out;
}

}  // namespace qm

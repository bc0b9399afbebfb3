// The CSV exports of contact managers: Google Contacts, Outlook, Thunderbird,
// Evolution, and a plain header of Name, Street, Suite, City, State, ZIP;
// separated by commas, semicolons or tabs, the header among the first ten
// lines. A header is read by the export whose columns it matches best.
#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "model/contacts/contact_fields.h"
#include "model/contacts/contacts.h"
#include "model/contacts/csv.h"
#include "model/contacts/csv_contacts.h"
#include "model/contacts/csv_generic.h"
#include "model/contacts/us_address.h"
#include "text/text.h"
#include "text/encoding.h"

namespace qm {

namespace {

class Columns {
public:
    explicit Columns(const std::vector<std::string>& header) {
        for (size_t i = 0; i < header.size(); ++i) index_.emplace(AsciiLower(TrimBlanks(header[i])), i);
    }
    bool Has(const std::string& name) const { return index_.count(AsciiLower(name)) > 0; }
    // The cell of that column; several values joined by " ::: " give the first.
    std::string Get(const CsvRow& row, const std::string& name) const {
        auto found = index_.find(AsciiLower(name));
        if (found == index_.end() || found->second >= row.fields.size()) return {};
        const std::string& cell = row.fields[found->second];
        return TrimBlanks(cell.substr(0, cell.find(" ::: ")));
    }

private:
    std::map<std::string, size_t> index_;
};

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
    std::vector<std::pair<bool, ContactAddress>> addresses;
    for (int n = 1;
         c.Has("Address " + std::to_string(n) + " - Street") || c.Has("Address " + std::to_string(n) + " - City");
         ++n) {
        const std::string p = "Address " + std::to_string(n) + " - ";
        std::string label = c.Has(p + "Label") ? c.Get(row, p + "Label") : c.Get(row, p + "Type");
        ContactAddress a{c.Get(row, p + "Street"), c.Get(row, p + "Extended Address"), c.Get(row, p + "City"),
                         c.Get(row, p + "Region"), c.Get(row, p + "Postal Code"),      c.Get(row, p + "Country")};
        if (a.street.empty()) a.street = c.Get(row, p + "PO Box");
        // Only the address as one text: split later like a pasted block.
        if (a.street.empty() && a.city.empty() && a.zip.empty()) a.street = c.Get(row, p + "Formatted");
        a.work = AsciiLower(label).find("work") != std::string::npos;
        addresses.emplace_back(AsciiLower(label).find("home") != std::string::npos, a);
    }
    UseAddress(contact, PreferredAddress(addresses));
    SetCompany(contact,
               c.Has("Organization Name") ? c.Get(row, "Organization Name") : c.Get(row, "Organization 1 - Name"));
    return contact;
}

// The first of the columns the row has a value in.
std::string FirstOf(const Columns& c, const CsvRow& row, std::initializer_list<std::string> names) {
    for (const std::string& name : names) {
        if (std::string value = c.Get(row, name); !value.empty()) return value;
    }
    return {};
}

// An Outlook address; exports that write "Work" for "Business" or "Zip" for
// "Postal Code" are read too, and an address kept as one text ("Home
// Address") is split later like a pasted block.
ContactAddress OutlookAddress(const Columns& c, const CsvRow& row, const std::string& kind) {
    const std::string other = kind == "Business" ? "Work" : kind;
    ContactAddress a;
    a.street = FirstOf(c, row, {kind + " Street", other + " Street", kind + " Address"});
    a.extra = JoinNonEmpty({c.Get(row, kind + " Street 2"), c.Get(row, kind + " Street 3")}, ", ");
    a.city = FirstOf(c, row, {kind + " City", other + " City"});
    a.state = FirstOf(c, row, {kind + " State", other + " State"});
    a.zip = FirstOf(c, row, {kind + " Postal Code", kind + " Zip", other + " Zip", kind + " ZIP Code"});
    a.country = FirstOf(c, row, {kind + " Country/Region", kind + " Country", other + " Country"});
    a.work = kind == "Business";
    return a;
}

Contact OutlookContact(const Columns& c, const CsvRow& row) {
    Contact contact;
    contact.name = Joined(c, row, {"First Name", "Middle Name", "Last Name"});
    if (contact.name.empty()) contact.name = c.Get(row, "Name");
    if (contact.name.empty()) contact.name = c.Get(row, "Company");
    UseAddress(contact, PreferredAddress({{true, OutlookAddress(c, row, "Home")},
                                          {false, OutlookAddress(c, row, "Business")},
                                          {false, OutlookAddress(c, row, "Other")}}));
    SetCompany(contact, c.Get(row, "Company"));
    return contact;
}

ContactAddress ThunderbirdAddress(const Columns& c, const CsvRow& row, const std::string& kind) {
    return {c.Get(row, kind + " Address"),
            c.Get(row, kind + " Address 2"),
            c.Get(row, kind + " City"),
            c.Get(row, kind + " State"),
            c.Get(row, kind + " ZipCode"),
            c.Get(row, kind + " Country"),
            kind == "Work"};
}

Contact ThunderbirdContact(const Columns& c, const CsvRow& row) {
    Contact contact;
    contact.name = c.Get(row, "Display Name");
    if (contact.name.empty()) contact.name = c.Get(row, "Name");  // a display name under another header
    if (contact.name.empty()) contact.name = Joined(c, row, {"First Name", "Last Name"});
    if (contact.name.empty()) contact.name = c.Get(row, "Organization");
    UseAddress(contact, PreferredAddress(
                            {{true, ThunderbirdAddress(c, row, "Home")}, {false, ThunderbirdAddress(c, row, "Work")}}));
    SetCompany(contact, c.Get(row, "Organization"));
    return contact;
}

// Evolution writes a line break in a value as "\n" and a backslash as "\\".
std::string EvolutionText(std::string_view value) {
    std::string text;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const char next = value[++i];
            if (next == 'n') text += '\n';
            if (next == '\\') text += '\\';
            continue;  // "\r" goes
        }
        text += value[i];
    }
    return text;
}

// An Evolution address: its street is the post office box and the street
// apart by a blank (" 12 Oak St" with no box).
ContactAddress EvolutionAddress(const Columns& c, const CsvRow& row, const std::string& kind) {
    const std::string p = kind + " Address";
    return {TrimBlanks(EvolutionText(c.Get(row, p))),
            TrimBlanks(EvolutionText(c.Get(row, p + "2"))),
            c.Get(row, p + " City"),
            c.Get(row, p + " State"),
            c.Get(row, p + " PostCode"),
            c.Get(row, p + " Country"),
            kind == "Business"};
}

Contact EvolutionContact(const Columns& c, const CsvRow& row) {
    Contact contact;
    contact.name = FirstOf(c, row, {"full_name", "file_as"});
    if (contact.name.empty()) contact.name = Joined(c, row, {"given_name", "family_name"});
    if (contact.name.empty()) contact.name = c.Get(row, "org");
    UseAddress(contact, PreferredAddress({{true, EvolutionAddress(c, row, "Home")},
                                          {false, EvolutionAddress(c, row, "Business")},
                                          {false, EvolutionAddress(c, row, "Other")}}));
    SetCompany(contact, c.Get(row, "org"));
    return contact;
}

Contact PlainContact(const Columns& c, const CsvRow& row) {
    Contact contact;
    contact.name = c.Get(row, "Name");
    SetStreet(contact, c.Get(row, "Street"), c.Get(row, "Suite"));
    contact.city = c.Get(row, "City");
    contact.state = c.Get(row, "State");
    contact.zip = c.Get(row, "ZIP");
    PartStateFromZip(contact.state, contact.zip);
    contact.country = c.Get(row, "Country");
    // One address beside a company is the company's: person, company, street.
    SetCompany(contact, c.Get(row, "Company"));
    contact.workAddress = !contact.company.empty();
    return contact;
}

}  // namespace

namespace {

using Reader = Contact (*)(const Columns&, const CsvRow&);

// The column names an export writes, in lower case, each run of digits as
// "#" ("Address 2 - City" is "address # - city").
std::string Shape(std::string_view column) {
    std::string shape;
    for (const char c : AsciiLower(TrimBlanks(column))) {
        const bool digit = c >= '0' && c <= '9';
        if (!digit)
            shape += c;
        else if (shape.empty() || shape.back() != '#')
            shape += '#';
    }
    return shape;
}

std::set<std::string> Vocabulary(std::initializer_list<const char*> kinds, std::initializer_list<const char*> parts,
                                 std::initializer_list<const char*> others) {
    std::set<std::string> words;
    for (const char* kind : kinds) {
        for (const char* part : parts) words.insert(Shape(std::string(kind) + part));
    }
    for (const char* other : others) words.insert(Shape(other));
    return words;
}

struct Dialect {
    Reader read;
    bool (*addressed)(const Columns&);  // the header has an address column of this export's own
    std::set<std::string> columns;      // every column the export writes that the reader reads
    bool typedByHand = false;           // a sheet a person made: it has no other columns of an address
};

const std::vector<Dialect>& Dialects() {
    static const std::vector<Dialect> dialects{
        {GoogleContact, [](const Columns& c) { return c.Has("Address 1 - Street") || c.Has("Address 1 - City"); },
         Vocabulary({"Address 1 - "},
                    {"Type", "Label", "Street", "Extended Address", "PO Box", "City", "Region", "Postal Code",
                     "Country", "Formatted"},
                    {"Name", "First Name", "Middle Name", "Last Name", "Given Name", "Additional Name", "Family Name",
                     "Organization Name", "Organization 1 - Name"})},
        {OutlookContact,
         [](const Columns& c) { return c.Has("Home Street") || c.Has("Business Street") || c.Has("Business Address"); },
         Vocabulary({"Home ", "Business ", "Other ", "Work "},
                    {"Street", "Street 2", "Street 3", "City", "State", "Postal Code", "Zip", "ZIP Code",
                     "Country/Region", "Country", "Address"},
                    {"First Name", "Middle Name", "Last Name", "Name", "Company"})},
        {EvolutionContact,
         [](const Columns& c) { return c.Has("Home Address City") || c.Has("Business Address City"); },
         Vocabulary({"Home Address", "Business Address", "Other Address"},
                    {"", "2", " City", " State", " PostCode", " Country"},
                    {"full_name", "file_as", "given_name", "family_name", "org"})},
        {ThunderbirdContact,
         [](const Columns& c) { return c.Has("Home Address") || c.Has("Work Address") || c.Has("Display Name"); },
         Vocabulary({"Home ", "Work "}, {"Address", "Address 2", "City", "State", "ZipCode", "Country"},
                    {"Display Name", "First Name", "Last Name", "Name", "Organization"})},
        {PlainContact, [](const Columns& c) { return c.Has("Name") && (c.Has("Street") || c.Has("ZIP")); },
         Vocabulary({}, {}, {"Name", "Street", "Suite", "City", "State", "ZIP", "Country", "Company"}), true},
    };
    return dialects;
}

// The header's columns that look like part of an address but that the
// dialect does not read.
std::vector<std::string> UnreadAddressColumns(const Dialect& dialect, const std::vector<std::string>& header) {
    std::vector<std::string> unread;
    for (const std::string& column : header) {
        if (LooksLikeAddressColumn(column) && !dialect.columns.count(Shape(column)))
            unread.push_back(TrimBlanks(column));
    }
    return unread;
}

// Of the exports that have an address column in the header, the one that
// reads most of its columns (the first of equals). A sheet typed by hand
// with address columns of other names ("State/Region", "Postal code") is
// read by its columns' words instead.
const Dialect* DialectFor(const std::vector<std::string>& header) {
    const Columns columns(header);
    const Dialect* best = nullptr;
    size_t bestScore = 0;
    for (const Dialect& dialect : Dialects()) {
        if (!dialect.addressed(columns)) continue;
        if (dialect.typedByHand && !UnreadAddressColumns(dialect, header).empty()) continue;
        const auto score =
            static_cast<size_t>(std::count_if(header.begin(), header.end(), [&](const std::string& column) {
                return dialect.columns.count(Shape(column));
            }));
        if (!best || score > bestScore) {
            best = &dialect;
            bestScore = score;
        }
    }
    return best;
}

// What is said of address columns not read, once, with the first contact.
std::string UnreadNote(const std::vector<std::string>& unread) {
    if (unread.empty()) return {};
    std::string names;
    for (const std::string& column : unread) names += (names.empty() ? "\"" : ", \"") + column + "\"";
    return (unread.size() == 1 ? "the column " + names + " looks like part of an address and is not read"
                               : "the columns " + names + " look like parts of an address and are not read");
}

constexpr size_t kHeaderSearchLines = 10;

// Whether a row holds what only a contact's data holds, never a header: an
// e-mail address, three digits in a row (a phone number, a ZIP code, a house
// number), or an empty cell between two filled ones (a header names each of
// its columns). Words in a data row ("Main Street Bakery", "Web designer")
// would otherwise be taken for a header's.
bool HoldsData(const std::vector<std::string>& fields) {
    const auto filled = [](const std::string& f) { return !IsBlank(f); };
    const auto first = std::find_if(fields.begin(), fields.end(), filled);
    const auto last = std::find_if(fields.rbegin(), fields.rend(), filled).base();
    if (first < last && std::find_if_not(first, last, filled) != last) return true;
    for (const std::string& field : fields) {
        if (field.find('@') != std::string::npos) return true;
        int digits = 0;
        for (const char c : field) {
            digits = (c >= '0' && c <= '9') ? digits + 1 : 0;
            if (digits >= 3) return true;
        }
    }
    return false;
}

}  // namespace

char SniffSeparator(std::string_view text) {
    size_t counts[3] = {0, 0, 0};
    const char separators[3] = {',', ';', '\t'};
    bool quoted = false;
    for (size_t i = 0, lines = 0; i < text.size() && lines < 10; ++i) {
        const char c = text[i];
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '\n') {
            if (counts[0] + counts[1] + counts[2] > 0) break;
            ++lines;
        }
        for (int s = 0; s < 3; ++s) counts[s] += c == separators[s];
    }
    int best = 0;
    for (int s = 1; s < 3; ++s) {
        if (counts[s] > counts[best]) best = s;
    }
    return separators[best];
}

struct CsvContactReader::Header {
    Reader read = nullptr;                 // a known export, or
    std::optional<GenericLayout> generic;  // columns known by their words
    std::optional<Columns> columns;
    mutable std::string unreadNote;  // said with the first contact read
    Contact ContactOf(const CsvRow& row) const {
        Contact contact = read ? read(*columns, row) : GenericContact(*generic, row);
        contact.where = "line " + std::to_string(row.line);
        if (!unreadNote.empty()) {
            contact.note = JoinNonEmpty({contact.note, std::exchange(unreadNote, std::string())}, "; ");
        }
        return contact;
    }
};

CsvContactReader::CsvContactReader() = default;
CsvContactReader::~CsvContactReader() = default;

// Looks for the header once ten rows are in (or the file has no more): a
// known export's first, else the first row with columns known by their words.
void CsvContactReader::Decide(bool last) {
    if (decided_ || (!last && waiting_.size() < kHeaderSearchLines)) return;
    decided_ = true;
    const size_t searched = std::min(waiting_.size(), kHeaderSearchLines);
    for (size_t row = 0; row < searched; ++row) {
        if (const Dialect* dialect = DialectFor(waiting_[row].fields)) {
            header_ = std::make_unique<Header>();
            header_->read = dialect->read;
            header_->columns.emplace(waiting_[row].fields);
            header_->unreadNote = UnreadNote(UnreadAddressColumns(*dialect, waiting_[row].fields));
            waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(row) + 1);
            return;
        }
    }
    for (size_t row = 0; row < searched; ++row) {
        // A lone "key=value" ("name=Ann Lee" in abook's own file) is a
        // setting of another program's file, never a header.
        const std::vector<std::string>& fields = waiting_[row].fields;
        if (fields.size() == 1 && fields[0].find('=') != std::string::npos) continue;
        if (HoldsData(fields)) continue;
        if (std::optional<GenericLayout> layout = GenericLayoutOf(waiting_[row].fields)) {
            header_ = std::make_unique<Header>();
            header_->unreadNote = UnreadNote(layout->unread);
            header_->generic = layout;
            waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(row) + 1);
            return;
        }
    }
}

void CsvContactReader::Add(std::vector<CsvRow>& rows, std::vector<Contact>& contacts) {
    for (CsvRow& row : rows) {
        if (header_) {
            contacts.push_back(header_->ContactOf(row));
            continue;
        }
        if (decided_) continue;  // no header: Finish says so
        waiting_.push_back(std::move(row));
        Decide(false);
        if (header_) {
            for (const CsvRow& waiting : waiting_) contacts.push_back(header_->ContactOf(waiting));
            waiting_.clear();
        }
    }
}

Outcome CsvContactReader::Finish(std::vector<Contact>& contacts) {
    Decide(true);
    if (header_) {
        for (const CsvRow& waiting : waiting_) contacts.push_back(header_->ContactOf(waiting));
        waiting_.clear();
        return Outcome::Done();
    }
    if (waiting_.empty()) return Outcome::Done();  // an empty file
    return Outcome::Failed("", kNoContactsFile);
}

Outcome ReadCsvContacts(std::string_view content, std::vector<Contact>& contacts) {
    // Undeclared text that is not UTF-8 is an older export's Windows-1252.
    std::string converted;
    if (!IsValidUtf8(content)) {
        converted = Cp1252ToUtf8(content);
        content = converted;
    }
    std::vector<CsvRow> rows;
    if (Outcome parsed = ParseCsv(content, rows, SniffSeparator(content)); !parsed) return parsed;
    CsvContactReader reader;
    reader.Add(rows, contacts);
    return reader.Finish(contacts);
}

}  // namespace qm

#include "model/contacts/ldif_reader.h"

#include <lber.h>
#include <ldif.h>

#include <cstring>
#include <map>

#include "model/contacts/contact_fields.h"
#include "model/contacts/contact_file.h"
#include "model/contacts/us_address.h"
#include "text/text.h"

namespace qm {

namespace {

// Each attribute's first value, by its name in lower case without options
// ("cn;lang-de" is "cn").
using Attributes = std::map<std::string, std::string>;

// Whether a base64 value (its folds marked by the parser with CR) is one
// the library decodes: it says so on the standard error output otherwise.
bool IsBase64(std::string_view value) {
    size_t count = 0, padding = 0;
    for (const char c : value) {
        if (c == '\r' || (c == ' ' && count == 0)) continue;
        const bool digit =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (c == '=') {
            ++padding;
        } else if (!digit || padding > 0) {
            return false;
        }
        ++count;
    }
    return count % 4 == 0 && padding <= 2;
}

// Parses one entry's lines (folded as in the file, LF line ends).
Attributes AttributesOf(std::string entry) {
    Attributes attributes;
    char* next = entry.data();
    while (char* line = ldif_getline(&next)) {
        const char* colon = std::strchr(line, ':');
        if (!colon || colon[1] == '<') continue;  // no value, or a URL never fetched
        if (colon[1] == ':' && !IsBase64(colon + 2)) continue;
        berval type{}, value{};
        int allocated = 0;
        if (ldif_parse_line2(line, &type, &value, &allocated) != 0) continue;
        std::string name = AsciiLower(std::string_view(type.bv_val, type.bv_len));
        name = name.substr(0, name.find(';'));
        if (value.bv_val) attributes.try_emplace(name, value.bv_val, value.bv_len);
        if (allocated) ber_memfree(value.bv_val);
    }
    return attributes;
}

std::string Get(const Attributes& a, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (const auto found = a.find(name); found != a.end() && !IsBlank(found->second))
            return TrimBlanks(found->second);
    }
    return {};
}

// A postal address of RFC 4517: its lines apart by "$", a "$" or "\" in a
// line written "\24" or "\5C".
std::string PostalAddressText(std::string_view value) {
    std::string text;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '$') {
            text += '\n';
        } else if (value[i] == '\\' && i + 2 < value.size() && (value.substr(i + 1, 2) == "24")) {
            text += '$';
            i += 2;
        } else if (value[i] == '\\' && i + 2 < value.size() && AsciiLower(value.substr(i + 1, 2)) == "5c") {
            text += '\\';
            i += 2;
        } else {
            text += value[i];
        }
    }
    return text;
}

std::vector<std::pair<bool, ContactAddress>> AddressesOf(const Attributes& a) {
    std::vector<std::pair<bool, ContactAddress>> addresses;
    addresses.emplace_back(
        true, ContactAddress{Get(a, {"mozillahomestreet"}), Get(a, {"mozillahomestreet2"}),
                             Get(a, {"mozillahomelocalityname"}), Get(a, {"mozillahomestate"}),
                             Get(a, {"mozillahomepostalcode"}), Get(a, {"mozillahomecountryname"}), false});
    // abook's one address, under its own names, is a home address; the
    // standard attributes are the work address Thunderbird and Evolution write.
    const bool abook = a.count("locality") || a.count("streetaddress2") || a.count("countryname");
    addresses.emplace_back(
        abook, ContactAddress{Get(a, {"street", "streetaddress"}), Get(a, {"mozillaworkstreet2", "streetaddress2"}),
                              Get(a, {"l", "locality", "localityname"}), Get(a, {"st", "stateorprovincename"}),
                              Get(a, {"postalcode"}), Get(a, {"countryname", "co", "c"}), !abook});
    // An address as one text is split later like a pasted block.
    addresses.emplace_back(true,
                           ContactAddress{PostalAddressText(Get(a, {"homepostaladdress"})), {}, {}, {}, {}, {}, false});
    addresses.emplace_back(false,
                           ContactAddress{PostalAddressText(Get(a, {"postaladdress"})), {}, {}, {}, {}, {}, true});
    return addresses;
}

std::string NameOf(const Attributes& a) {
    if (std::string name = Get(a, {"cn", "displayname"}); !name.empty()) return name;
    if (std::string name = JoinNonEmpty({Get(a, {"givenname"}), Get(a, {"sn", "surname"})}, " "); !name.empty())
        return name;
    return Get(a, {"o"});
}

Contact ContactOf(const Attributes& a) {
    Contact contact;
    contact.name = NameOf(a);
    UseAddress(contact, PreferredAddress(AddressesOf(a)));
    SetCompany(contact, Get(a, {"o"}));
    return contact;
}

// Attributes of no use on an envelope that may be large: pictures, sounds
// and certificates.
bool IsDropped(std::string_view line) {
    const std::string name = AsciiLower(line.substr(0, line.find_first_of(":;")));
    return name == "jpegphoto" || name == "photo" || name == "thumbnailphoto" || name == "audio" ||
           name.find("certificate") != std::string::npos;
}

}  // namespace

void LdifEntries::Add(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = text.find('\n', pos);
        const std::string_view piece = text.substr(pos, end == std::string_view::npos ? end : end - pos);
        if (partial_.size() + piece.size() <= kMaxCardBytes) partial_.append(piece);
        if (end == std::string_view::npos) return;
        Line(partial_);
        partial_.clear();
        pos = end + 1;
    }
}

void LdifEntries::Finish() {
    if (!partial_.empty()) Line(partial_);
    partial_.clear();
    Flush();
}

void LdifEntries::Line(std::string_view line) {
    ++lineNumber_;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) {
        Flush();
        return;
    }
    const bool continues = line[0] == ' ';
    if (!continues) dropping_ = IsDropped(line);
    if (dropping_ || entry_.size() + line.size() > kMaxCardBytes) return;
    if (entry_.empty()) firstLine_ = lineNumber_;
    entry_.append(line);
    entry_ += '\n';
}

void LdifEntries::Flush() {
    dropping_ = false;
    if (entry_.empty()) return;
    const Attributes attributes = AttributesOf(std::move(entry_));
    entry_.clear();
    if (!attributes.count("dn")) return;  // "version: 1", or a comment
    Contact contact = ContactOf(attributes);
    contact.where = "entry " + std::to_string(++entriesSeen_) + " (line " + std::to_string(firstLine_) + ")";
    contacts_.push_back(std::move(contact));
}

Outcome ReadLdifContacts(std::string_view content, std::vector<Contact>& contacts) {
    LdifEntries entries(contacts);
    entries.Add(content);
    entries.Finish();
    return Outcome::Done();
}

}  // namespace qm

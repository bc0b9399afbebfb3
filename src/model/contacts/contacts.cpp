#include "model/contacts/contacts.h"

#include "model/contacts/contact_text.h"
#include "text/text.h"

namespace qm {

namespace {

bool EndsWith(const std::string& lower, std::initializer_list<const char*> extensions) {
    for (const char* ext : extensions) {
        const std::string e = ext;
        if (lower.size() >= e.size() && lower.compare(lower.size() - e.size(), e.size(), e) == 0) return true;
    }
    return false;
}

// Whether the first line that is neither blank nor a comment begins an LDIF
// file: its version or its first entry's name.
bool BeginsAsLdif(std::string_view content) {
    for (size_t pos = 0; pos < content.size();) {
        size_t end = content.find('\n', pos);
        if (end == std::string_view::npos) end = content.size();
        const std::string line = AsciiLower(TrimBlanks(content.substr(pos, end - pos)));
        pos = end + 1;
        if (line.empty() || line[0] == '#') continue;
        if (line.starts_with("dn:")) return true;
        if (!line.starts_with("version:")) return false;
        return TrimBlanks(std::string_view(line).substr(8)) == "1";  // a vCard's is 2.1 to 4.0
    }
    return false;
}

}  // namespace

ContactFormat FormatOf(std::string_view raw, const std::string& fileName) {
    const std::string text = ContactFileText(raw);
    std::string_view content = text;
    if (content.substr(0, 3) == "\xEF\xBB\xBF") content.remove_prefix(3);
    if (BeginsAsLdif(content)) return ContactFormat::Ldif;
    for (size_t pos = 0; pos < content.size();) {
        size_t end = content.find('\n', pos);
        if (end == std::string_view::npos) end = content.size();
        std::string line = AsciiLower(TrimBlanks(content.substr(pos, end - pos)));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "begin:vcard" || line ==
                                         "\xef\xbb\xbf"
                                         "begin:vcard")
            return ContactFormat::VCard;
        pos = end + 1;
    }
    const std::string lower = AsciiLower(fileName);
    if (EndsWith(lower, {".ldif", ".ldi"})) return ContactFormat::Ldif;
    if (EndsWith(lower, {".vcf", ".vcard"})) return ContactFormat::VCard;
    return ContactFormat::Csv;
}

Outcome ReadContacts(std::string_view raw, ContactFormat format, std::vector<Contact>& contacts) {
    const std::string text = ContactFileText(raw);
    switch (format) {
        case ContactFormat::VCard: return ReadVCardContacts(text, contacts);
        case ContactFormat::Ldif: return ReadLdifContacts(text, contacts);
        case ContactFormat::Csv: break;
    }
    return ReadCsvContacts(text, contacts);
}

bool IsUnitedStates(std::string_view country) {
    const std::string c = AsciiLower(TrimBlanks(country));
    return c.empty() || c == "us" || c == "usa" || c == "united states" || c == "united states of america" ||
           c == "u.s." || c == "u.s.a.";
}

}  // namespace qm

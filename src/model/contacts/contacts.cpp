#include "model/contacts/contacts.h"

#include "model/contacts/contact_text.h"
#include "text/text.h"

namespace qm {

ContactFormat FormatOf(std::string_view raw, const std::string& fileName) {
    const std::string text = ContactFileText(raw);
    const std::string_view content = text;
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
    for (const char* ext : {".vcf", ".vcard"}) {
        const std::string e = ext;
        if (lower.size() >= e.size() && lower.compare(lower.size() - e.size(), e.size(), e) == 0) {
            return ContactFormat::VCard;
        }
    }
    return ContactFormat::Csv;
}

Outcome ReadContacts(std::string_view raw, ContactFormat format, std::vector<Contact>& contacts) {
    const std::string text = ContactFileText(raw);
    return format == ContactFormat::VCard ? ReadVCardContacts(text, contacts) : ReadCsvContacts(text, contacts);
}

bool IsUnitedStates(std::string_view country) {
    const std::string c = AsciiLower(TrimBlanks(country));
    return c.empty() || c == "us" || c == "usa" || c == "united states" || c == "united states of america" ||
           c == "u.s." || c == "u.s.a.";
}

std::string ToBookText(std::string_view utf8, std::vector<std::string>& replaced) {
    return Utf8ToCp1252Plain(utf8, &replaced);
}

}  // namespace qm

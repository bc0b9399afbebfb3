#include "model/contacts/contact_fields.h"

#include <algorithm>

#include "model/contacts/us_address.h"
#include "text/text.h"

namespace qm {

std::string JoinNonEmpty(const std::vector<std::string>& parts, const char* glue) {
    std::string out;
    for (const std::string& part : parts) {
        const std::string trimmed = TrimBlanks(part);
        if (trimmed.empty()) continue;
        if (!out.empty()) out += glue;
        out += trimmed;
    }
    return out;
}

void SetStreet(Contact& contact, std::string_view street, std::string_view extra) {
    std::string lines(street);
    std::replace(lines.begin(), lines.end(), '\r', '\n');
    std::vector<std::string> parts = SplitOn(lines, '\n');
    std::erase_if(parts, [](const std::string& p) { return TrimBlanks(p).empty(); });
    contact.street = parts.empty() ? std::string() : TrimBlanks(parts[0]);
    std::vector<std::string> suite(parts.size() > 1 ? parts.begin() + 1 : parts.end(), parts.end());
    suite.emplace_back(extra);
    contact.suite = JoinNonEmpty(suite, ", ");
}

void SetCompany(Contact& contact, const std::string& company) {
    if (contact.name != company) contact.company = company;
}

bool ContactAddress::Us(bool stated) const {
    std::string s = state, z = zip;
    PartStateFromZip(s, z);
    return !Empty() && IsUsAddress(country, s, z) && (!stated || !IsBlank(s));
}

ContactAddress PreferredAddress(const std::vector<std::pair<bool, ContactAddress>>& addresses) {
    for (const bool stated : {true, false}) {
        for (const auto& [home, address] : addresses) {
            if (home && address.Us(stated)) return address;
        }
        for (const auto& [home, address] : addresses) {
            if (address.Us(stated)) return address;
        }
    }
    for (const auto& [home, address] : addresses) {
        if (!address.Empty()) return address;
    }
    return {};
}

void UseAddress(Contact& contact, const ContactAddress& a) {
    SetStreet(contact, a.street, a.extra);
    contact.city = a.city;
    contact.state = a.state;
    contact.zip = a.zip;
    PartStateFromZip(contact.state, contact.zip);
    contact.country = a.country;
    contact.workAddress = a.work;
}

}  // namespace qm

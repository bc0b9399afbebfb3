#include "model/contacts/contact_fields.h"

#include <algorithm>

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

}  // namespace qm

// CSV headers of no export the readers know by name: localized Thunderbird
// and Outlook exports ("Vorname", "Privat: PLZ", "Ville (domicile)"), and
// any header whose columns say in English, German, French, Spanish, Italian,
// Dutch, Portuguese or Polish what they hold. Columns are known by their
// words; an e-mail column is never taken for an address.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/contacts/contacts.h"
#include "model/contacts/csv.h"

namespace qm {

struct GenericLayout {
    enum Field { Street, Street2, City, State, Zip, Country, FieldCount };
    static constexpr int kKinds = 3;  // home, work, other
    int displayName = -1, firstName = -1, lastName = -1, company = -1;
    int columns[kKinds][FieldCount];
    bool anyAddress = false;
    bool homeNamed = false;           // an address column says it is the home address
    std::vector<std::string> unread;  // address columns past the first of their kind ("Postcode 2")
};

// Whether a column's words say it holds part of an address ("State/Region",
// "Postal code", "County", "Ville").
bool LooksLikeAddressColumn(const std::string& header);

// The layout of the header, or none when no column names a contact's name,
// e-mail, phone or address.
std::optional<GenericLayout> GenericLayoutOf(const std::vector<std::string>& header);

// One row read by the layout: the name, and the home address when it is a
// US one, else the work or other one that is, else the first with content.
Contact GenericContact(const GenericLayout& layout, const CsvRow& row);

}  // namespace qm

// What the contact readers share: putting a multi-line street and the parts of
// a name or address into a contact's fields.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/contacts/contacts.h"

namespace qm {

// The parts without their surrounding blanks, the empty ones left out,
// joined by `glue`.
std::string JoinNonEmpty(const std::vector<std::string>& parts, const char* glue);

// A street of several lines: the first is the street, the rest and `extra`
// go to the suite.
void SetStreet(Contact& contact, std::string_view street, std::string_view extra);

// The company of a contact that names a person too.
void SetCompany(Contact& contact, const std::string& company);

// One postal address as an export gives it, in parts.
struct ContactAddress {
    std::string street, extra, city, state, zip, country;
    bool work = false;  // the company's address
    bool Empty() const { return street.empty() && city.empty() && zip.empty(); }
    // A US address; with `stated`, one that gives its state too.
    bool Us(bool stated = false) const;
};

// Of addresses each marked home or not: the home address when it is a US
// one, else the first US one (those that state their state first), else the
// first with content (reported then as outside the US).
ContactAddress PreferredAddress(const std::vector<std::pair<bool, ContactAddress>>& addresses);

// The address into the contact's fields; a state written in the ZIP's place is parted.
void UseAddress(Contact& contact, const ContactAddress& address);

}  // namespace qm

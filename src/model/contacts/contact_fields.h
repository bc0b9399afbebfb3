// What the contact readers share: putting a multi-line street and the parts of
// a name or address into a contact's fields.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/contacts/contacts.h"

namespace qm {

// The parts without their surrounding blanks, the empty ones left out,
// joined by `glue`.
std::string JoinNonEmpty(const std::vector<std::string>& parts, const char* glue);

// A street of several lines: the first is the street, the rest and `extra`
// go to the suite.
void SetStreet(Contact& contact, std::string_view street, std::string_view extra);

}  // namespace qm

// A book's records as the files other programs read: CSV with a header of
// Name, Street, Suite, City, State, ZIP, and vCard 4.0; both in UTF-8 with
// CR LF line ends. Reading them back gives the same records.
#pragma once

#include <string>
#include <vector>

#include "model/addressbook/record_store.h"

namespace qm {

std::string ContactsAsCsv(const std::vector<AddresseeRecord>& records);
std::string ContactsAsVCard(const std::vector<AddresseeRecord>& records);

}  // namespace qm

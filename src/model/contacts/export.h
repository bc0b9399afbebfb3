// A book's records as the files other programs read: CSV with a header of
// Name, Street, Suite, City, State, ZIP (and Country, when a record is
// abroad), and vCard 4.0 (a record abroad with its country in ADR); both in
// UTF-8 with CR LF line ends. A country is written by its English name, or
// by its code when the table does not know it. Reading them back gives the
// same records.
#pragma once

#include <string>
#include <vector>

#include "model/addressbook/record_store.h"
#include "model/countries/countries.h"

namespace qm {

std::string ContactsAsCsv(const std::vector<AddresseeRecord>& records, const CountryTable& countries);
std::string ContactsAsVCard(const std::vector<AddresseeRecord>& records, const CountryTable& countries);

}  // namespace qm

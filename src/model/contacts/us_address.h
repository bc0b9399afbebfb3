// What makes an address a US one: the country, the state (a state,
// territory or military post office, by its code or its name) and the ZIP.
#pragma once

#include <string>
#include <string_view>

namespace qm {

// The two-letter code of a US state, territory or military post office
// written as its code or its name in any letter case ("Texas", "tx" -> "TX");
// empty when it is none.
std::string UsStateCode(std::string_view state);

// Five digits, or ZIP+4 (five digits, a hyphen or blank, four digits).
bool IsUsZip(std::string_view zip);

// A city line whose state is written out before its ZIP ("Albany, New York
// 12345") with the state's code instead ("Albany, NY 12345"); any other line
// as it is.
std::string WithStateCode(std::string_view cityLine);

// A state and ZIP written together in the ZIP's place ("CA 94065") with no
// state of its own are parted.
void PartStateFromZip(std::string& state, std::string& zip);

// Whether the text is a secondary unit of an address, the part after the
// street: it begins with a unit word (Apt, Apartment, Suite, Ste, Unit, Floor,
// Fl, Room, Rm, Bldg, Building, Dept, Lot, Space, Trlr, Flat and the like, in
// any letter case, with or without a period) or with "#".
bool IsSecondaryUnit(std::string_view text);

// Whether the code is one of a territory or freely associated state the
// Postal Service serves with ZIP codes (AS, GU, MP, PR, VI, FM, MH, PW).
bool IsUsTerritoryCode(std::string_view code);

// The state code of a US territory or freely associated state that the
// Postal Service serves with ZIP codes, named as a country ("Puerto Rico",
// "U.S. Virgin Islands", "Micronesia": PR, VI, FM); empty for any other name.
std::string UsTerritoryCode(std::string_view country);

// An address is a US one when its country is empty, names the United States
// or one of its territories, its ZIP is a US ZIP, and its state is a US one
// or empty (the ZIP database then gives it).
bool IsUsAddress(std::string_view country, std::string_view state, std::string_view zip);

}  // namespace qm

// The main window's Country list: where the addressee lives. Empty is the
// United States, and the window then reads as it always has; another country
// renames the city line's fields (and the suite line, where it holds the
// district) to what that country calls them, its postal code is checked
// against the country's pattern and its required fields are asked for (hints,
// never a refusal). The ZIP autofill is for the United States only.
#pragma once

#include <string>

#include "desktop/state/program_state.h"

namespace qm {

// The label and the list, right of "TO:", after the ZIP field in the Tab
// order: an empty entry (the United States, as the window has always shown
// it), then every country by name, the United States too.
void AddCountryField(int window, const CountryTable& countries);

// The code of the country shown; empty for the United States.
std::string CountryCodeShown(const Program& program);
// Shows the country of a code (empty: the United States) and its city line.
void ShowCountry(const Program& program, const std::string& code);

// The city line's label for the country shown.
void ShowCityLineLabel(const Program& program);

// The hint for a postal code that is not one of the country shown's; empty
// when it is one, or for the United States.
std::string PostalCodeHint(const Program& program);

// The hint of the city line's field `control` for the country shown, in its
// own words ("GERMANY: Postal code like 26133 or 53225", "JAPAN: the city is
// not printed; write it with the street"); empty for the United States.
std::string CountryFieldHint(const Program& program, int control);

// Options > Home Country...: asks where the user posts from, stores it in
// qm.inf and prints by it from now on; an empty form then shows that country.
void ChooseHomeCountry(Program& program);

// Another country chosen: the city line's label, and a hint of how its
// postal codes are written.
void ShowCountryChosen(Program& program);
// The hint naming the fields the country shown requires that the form leaves
// empty; empty when none is missing, or for the United States.
std::string FieldsMissingHint(const Program& program);
// Shows a hint (if any) that stays while the user moves to the next field.
void ShowLastingHint(Program& program, const std::string& text);

}  // namespace qm

// What a country calls the three fields of the form's city line (city, region,
// postal code), which of them its post requires, and the words the form shows
// when an address abroad leaves out a required field or has a postal code its
// post does not write. These are hints: nothing here refuses an address.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/countries/countries.h"

namespace qm {

// A field's name as the form shows it, from libaddressinput's word for it:
// "post_town" is "Post town", "eircode" is "Eircode".
std::string FieldLabel(std::string_view called);

// The city line's label for the fields the country's format uses, left to
// right as the form has them, a field its post does not require marked
// "(optional)": "Post town, Postal code"; "City, County (optional), Eircode (optional)".
std::string CityLineLabel(const Country& country);

// The labels of the fields the country's post requires that the address
// leaves empty, street first: {"Postal code"}.
std::vector<std::string> MissingFields(const Country& country, const AddressParts& parts);

// How the country's postal codes are written: "Postal code like EC1Y 8SY or
// GIR 0AA"; empty when the data has no example.
std::string PostalCodeExample(const Country& country);

}  // namespace qm

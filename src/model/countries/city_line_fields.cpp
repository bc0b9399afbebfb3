/*
 * Works out a country's city-line labels, the names of required fields an address leaves empty,
 * and a postal-code hint. FieldsOf pairs the format letters C, S and Z with the country's word for
 * each field and the address's value. CityLineLabel and MissingFields walk those three in that
 * order and keep only the fields FormatPrints finds in the format.
 */
#include "model/countries/city_line_fields.h"

#include <array>
#include <utility>

#include "text/text.h"

namespace qm {

namespace {

// libaddressinput's words whose label is not the word itself, capitalised.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kLabels{{
    {"postal", "Postal code"},
    {"zip", "ZIP code"},
    {"pin", "PIN code"},
    {"do_si", "Do/Si"},
    {"post_town", "Post town"},
    {"village_township", "Village or township"},
}};

// Holds references, not copies, so it must not outlive the Country and AddressParts it was made
// from.
struct CityLineField {
    char letter;  // in the format: 'C', 'S', 'Z'
    const std::string& called;
    const std::string& value;
};

std::vector<CityLineField> FieldsOf(const Country& country, const AddressParts& parts) {
    return {{'C', country.cityCalled, parts.city},
            {'S', country.regionCalled, parts.state},
            {'Z', country.postalCalled, parts.zip}};
}

bool Requires(const Country& country, char letter) { return country.required.find(letter) != std::string::npos; }

}  // namespace

std::string FieldLabel(std::string_view called) {
    for (const auto& [word, label] : kLabels) {
        if (word == called) return std::string(label);
    }
    std::string label(called);
    for (char& c : label) {
        if (c == '_') c = ' ';
    }
    // Only an ASCII lowercase first letter is raised: "neighborhood" becomes "Neighborhood", and
    // any other first byte is kept as it is.
    if (!label.empty() && label[0] >= 'a' && label[0] <= 'z') label[0] = static_cast<char>(label[0] - 'a' + 'A');
    return label;
}

std::string CityLineLabel(const Country& country) {
    std::string label;
    // An empty AddressParts only gives FieldsOf values to bind to; the label reads none of them.
    const AddressParts none;
    for (const CityLineField& field : FieldsOf(country, none)) {
        if (!FormatPrints(country, field.letter)) continue;
        if (!label.empty()) label += ", ";
        label += FieldLabel(field.called);
        if (!Requires(country, field.letter)) label += " (optional)";
    }
    return label;
}

std::vector<std::string> MissingFields(const Country& country, const AddressParts& parts) {
    std::vector<std::string> missing;
    // The street counts only when 'A' is required and is not checked against the format. With
    // required "ACZ", an empty zip and postalCalled "postal", the result is {"Postal code"}.
    if (Requires(country, 'A') && IsBlank(parts.street)) missing.emplace_back("Street");
    for (const CityLineField& field : FieldsOf(country, parts)) {
        if (FormatPrints(country, field.letter) && Requires(country, field.letter) && IsBlank(field.value))
            missing.push_back(FieldLabel(field.called));
    }
    return missing;
}

std::string PostalCodeExample(const Country& country) {
    if (country.postalExamples.empty()) return {};
    std::string text = FieldLabel(country.postalCalled) + " like " + country.postalExamples[0];
    // Examples after the second are not shown.
    if (country.postalExamples.size() > 1) text += " or " + country.postalExamples[1];
    return text;
}

}  // namespace qm

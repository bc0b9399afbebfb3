#include "desktop/main_window/country_field.h"

#include <algorithm>
#include <vector>

#include "desktop/state/controls.h"
#include "widgets/window.h"

namespace qm {

namespace {

// The label the city line has always had, for the United States.
constexpr const char* kUsCityLine = "City, State, Zipcode";

const Country* CountryShown(const Program& program) {
    const std::string name = platform::ControlText(program.ui.window, CountryList);
    if (name.empty()) return nullptr;
    for (const Country& c : program.countries.All()) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

}  // namespace

void AddCountryField(int window, const CountryTable& countries) {
    std::vector<std::string> names{""};
    for (const Country& c : countries.All()) {
        if (c.code != "US") names.push_back(c.name);
    }
    std::sort(names.begin() + 1, names.end());
    platform::AddLabel(window, CountryLabel, {352, 90, 48, 18}, "Country", platform::Align::Right);
    platform::AddDropDown(window, CountryList, {402, 88, 158, 20}, names, 0);
    platform::SetBuddy(window, CountryLabel, CountryList);
}

std::string CountryCodeShown(const Program& program) {
    const Country* country = CountryShown(program);
    return country ? country->code : std::string();
}

void ShowCountry(const Program& program, const std::string& code) {
    const Country* country = code.empty() ? nullptr : program.countries.Find(code);
    platform::SelectDropDownEntry(program.ui.window, CountryList, country ? country->name : std::string());
    ShowCityLineLabel(program);
}

void ShowCityLineLabel(const Program& program) {
    const Country* country = CountryShown(program);
    std::string label = kUsCityLine;
    if (country) {
        // The fields the country's format uses, left to right as the form has them.
        const bool region = country->format.find("%S") != std::string::npos;
        label = region ? "City, Region, Postal code" : "City, Postal code";
    }
    if (platform::ControlText(program.ui.window, CityStateZipHintLabel) != label)
        platform::SetControlText(program.ui.window, CityStateZipHintLabel, label);
}

std::string PostalCodeHint(const Program& program) {
    const Country* country = CountryShown(program);
    const std::string code = platform::ControlText(program.ui.window, AddresseeZipField);
    if (!country || code.empty() || PostalCodeFits(*country, code)) return {};
    return code + " is not a postal code of " + country->name + " as its post writes them";
}

}  // namespace qm

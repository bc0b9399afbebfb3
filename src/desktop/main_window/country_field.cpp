/*
 * Runs the country drop-down on the main form and makes the city line follow it. The drop-down
 * lists an empty entry, then every country sorted by collation key. CountryShown reads the choice
 * back by name and treats both the empty entry and the United States as no country.
 * ShowCityLineLabel relabels, refits and re-describes the suite and city line fields only when the
 * country's words change. The hint functions build on the same country. ChooseHomeCountry stores
 * the new home country and then shows either it or the country already on the form.
 */
#include "desktop/main_window/country_field.h"

#include <algorithm>
#include <vector>

#include "desktop/main_window/hint_line.h"
#include "desktop/state/controls.h"
#include "model/countries/city_line_fields.h"
#include "model/countries/countries.h"
#include "text/letters.h"
#include "text/text.h"
#include "model/settings/startup.h"
#include "widgets/program_dialogs/home_country_dialog.h"
#include "widgets/window.h"

namespace qm {

namespace {

// The labels the city and suite lines have always had, for the United States.
constexpr const char* kUsCityLine = "City, State, Zipcode";
// The suite label used whenever the country has no district in its suite line.
constexpr const char* kUsSuiteLine = "Optional Suite, Apt";

// The country shown; none for the United States, by the empty entry or its name.
const Country* CountryShown(const Program& program) {
    // The lookup is by name, scanning the whole table on each call.
    const std::string name = platform::ControlText(program.ui.window, CountryList);
    if (name.empty()) return nullptr;
    for (const Country& c : program.countries.All()) {
        // The United States gives none, so its forms keep the original labels, widths and spoken
        // names.
        if (c.name == name) return c.code == "US" ? nullptr : &c;
    }
    return nullptr;
}

// Every country by name, sorted as people read a list: by each name's
// collation key, made once.
std::vector<std::pair<std::string, std::string>> CountriesByName(const CountryTable& countries) {
    // Each collation key is computed once per country rather than in every comparison of the sort.
    std::vector<std::pair<std::string, const Country*>> keyed;
    keyed.reserve(countries.All().size());
    for (const Country& c : countries.All()) keyed.emplace_back(CollationKey(c.name), &c);
    std::sort(keyed.begin(), keyed.end());
    std::vector<std::pair<std::string, std::string>> named;
    named.reserve(keyed.size());
    // The pairs hold code then name, in the sorted order.
    for (const auto& [key, country] : keyed) named.emplace_back(country->code, country->name);
    return named;
}

AddressParts PartsShown(int window) {
    // Read in the order name, street, suite, city, state and zip, the order in which the braces
    // fill AddressParts.
    const auto text = [window](int control) { return platform::ControlText(window, control); };
    return {text(AddresseeNameField), text(AddresseeStreetField), text(AddresseeSuiteField),
            text(AddresseeCityField), text(AddresseeStateField),  text(AddresseeZipField)};
}

std::string JoinedWithAnd(const std::vector<std::string>& words) {
    std::string text;
    for (size_t i = 0; i < words.size(); ++i) {
        // Commas between words and " and " before the last: {"city", "region", "postal code"}
        // gives "city, region and postal code".
        if (i > 0) text += i + 1 == words.size() ? " and " : ", ";
        text += words[i];
    }
    return text;
}

}  // namespace

void AddCountryField(int window, const CountryTable& countries) {
    // The empty first entry, index 0, is the one selected when the form opens.
    std::vector<std::string> names{""};
    for (auto& [code, name] : CountriesByName(countries)) names.push_back(std::move(name));
    platform::AddLabel(window, CountryLabel, {352, 90, 48, 18}, "Country", platform::Align::Right);
    platform::AddDropDown(window, CountryList, {402, 88, 158, 20}, names, 0);
    platform::SetBuddy(window, CountryLabel, CountryList);
}

std::string CountryCodeShown(const Program& program) {
    const Country* country = CountryShown(program);
    return country ? country->code : std::string();
}

void ShowCountry(const Program& program, const std::string& code) {
    // The United States shows as the empty entry to a user at home there, by
    // its name to one posting from elsewhere.
    const bool unitedStates = code.empty() || code == "US";
    // With no home set, "" or "US" shows the empty entry; with home "GB" it shows the United
    // States by name; an unknown code also falls to the empty entry.
    const Country* country =
        unitedStates && program.countries.Home().empty() ? nullptr : program.countries.Find(unitedStates ? "US" : code);
    platform::SelectDropDownEntry(program.ui.window, CountryList, country ? country->name : std::string());
    ShowCityLineLabel(program);
}

void ChooseHomeCountry(Program& program) {
    std::vector<std::pair<std::string, std::string>> named = CountriesByName(program.countries);
    // The United States first, where most users post from.
    std::stable_partition(named.begin(), named.end(), [](const auto& c) { return c.first == "US"; });
    // No home set counts as the United States, so choosing it again changes nothing.
    const std::string now = program.countries.Home().empty() ? "US" : program.countries.Home();
    const std::optional<std::string> chosen = platform::AskHomeCountry(program.ui.window, named, now);
    if (!chosen || *chosen == now) return;
    // Read before SetHome: a form with no name and no street takes the new home country, while a
    // filled one keeps the country it shows, redrawn because the United States' display depends on
    // whether a home is set.
    const bool formEmpty = IsBlank(platform::ControlText(program.ui.window, AddresseeNameField)) &&
                           IsBlank(platform::ControlText(program.ui.window, AddresseeStreetField));
    const std::string shown = CountryCodeShown(program);
    program.countries.SetHome(*chosen);
    program.app.HomeCountry = program.countries.Home();
    // A failed save only shows a hint; the new home country still holds for this session.
    if (!StoreHomeCountry(program.app.DataFolder, program.app.HomeCountry))
        ShowHintText(program, "The home country could not be saved in " + program.app.DataFolder + "qm.inf");
    ShowCountry(program, formEmpty ? program.app.HomeCountry : shown);
}

namespace {

// "Addressee postal code": what a screen reader calls a field of the
// country's city line, in the country's own words.
std::string SpokenField(const std::string& called) {
    std::string label = FieldLabel(called);
    // Only the first letter is lowered, and only when the second is a lowercase letter, so "Postal
    // code" becomes "postal code" while "ZIP" stays as it is.
    if (label.size() > 1 && label[1] >= 'a' && label[1] <= 'z' && label[0] >= 'A' && label[0] <= 'Z')
        label[0] = static_cast<char>(label[0] - 'A' + 'a');
    return "Addressee " + label;
}

// The city line's fields, and the suite line where it holds the district,
// are spoken as the country calls them.
void SpeakCityLineFields(const Program& program, const Country* country) {
    // With no country these are the United States' spoken names.
    const std::string city = country ? SpokenField(country->cityCalled) : "Addressee city";
    const std::string state = country ? SpokenField(country->regionCalled) : "Addressee state";
    const std::string zip = country ? SpokenField(country->postalCalled) : "Addressee ZIP code";
    const bool district = country && SuiteIsDistrict(*country);
    const std::string suite = district ? SpokenField(country->districtCalled) : "Addressee suite";
    platform::DescribeControls(
        program.ui.window,
        {{AddresseeSuiteField, "AddresseeSuiteField", suite.c_str(),
          district ? "Optional, printed where the post reads it" : "Optional suite or apartment"},
         {AddresseeCityField, "AddresseeCityField", city.c_str(), ""},
         {AddresseeStateField, "AddresseeStateField", state.c_str(), ""},
         {AddresseeZipField, "AddresseeZipField", zip.c_str(), country ? "" : "Leaving it fills in city and state"}});
}

// The city line's fields as wide as the country needs them: the United
// States' as they always were; abroad, a region the format prints gets room
// for a name ("TOKYO"), a postal code room for the longest ("EC1Y 8SY"), and
// the labels room for the country's words.
void FitCityLine(int w, const Country* country) {
    struct Widths {
        int city, state, zip;
    };
    // Each set sums to 230, so the zip field's right edge stays at 560 whichever country is shown.
    const Widths widths = !country                      ? Widths{130, 30, 70}
                          : FormatPrints(*country, 'S') ? Widths{95, 75, 60}
                                                        : Widths{140, 30, 60};
    constexpr int kLeft = 330, kTop = 173, kHeight = 20;
    platform::SetControlGeometry(w, AddresseeCityField, {kLeft, kTop, widths.city, kHeight});
    platform::SetControlGeometry(w, AddresseeStateField, {kLeft + widths.city, kTop, widths.state, kHeight});
    platform::SetControlGeometry(w, AddresseeZipField, {kLeft + widths.city + widths.state, kTop, widths.zip, kHeight});
    // Abroad the labels reach left to the logo's hint.
    const int labelLeft = country ? 128 : 185, labelRight = 325;
    platform::SetControlGeometry(w, SuiteHintLabel, {labelLeft, 155, labelRight - labelLeft, kHeight});
    platform::SetControlGeometry(w, CityStateZipHintLabel, {labelLeft, 175, labelRight - labelLeft, kHeight});
}

}  // namespace

void ShowCityLineLabel(const Program& program) {
    const Country* country = CountryShown(program);
    const std::string label = country ? CityLineLabel(*country) : kUsCityLine;
    const std::string suite =
        country && SuiteIsDistrict(*country) ? "Optional " + FieldLabel(country->districtCalled) : kUsSuiteLine;
    const int w = program.ui.window;
    // Fitting and re-describing happen only when a label's text differs, not on every call.
    if (platform::ControlText(w, CityStateZipHintLabel) != label || platform::ControlText(w, SuiteHintLabel) != suite) {
        FitCityLine(w, country);
        platform::SetControlText(w, CityStateZipHintLabel, label);
        platform::SetControlText(w, SuiteHintLabel, suite);
        SpeakCityLineFields(program, country);
    }
}

std::string PostalCodeHint(const Program& program) {
    const Country* country = CountryShown(program);
    const std::string code = platform::ControlText(program.ui.window, AddresseeZipField);
    // No hint for the United States, an empty code, or a code that fits.
    if (!country || code.empty() || PostalCodeFits(*country, code)) return {};
    // A code too long to be any country's is named by its start.
    const std::string named =
        CharacterCount(code) <= kLongestPostalCode ? code : TrimBlanks(FirstCharacters(code, 10)) + "...";
    std::string hint = named + " is not a postal code of " + country->name + " as its post writes them";
    if (const std::string example = PostalCodeExample(*country); !example.empty()) hint += ": " + example;
    return hint;
}

std::string CountryFieldHint(const Program& program, int control) {
    const Country* country = CountryShown(program);
    if (!country) return {};
    const auto printed = [country](char letter) { return FormatPrints(*country, letter); };
    std::string hint;
    if (control == AddresseeZipField) {
        const std::string example = PostalCodeExample(*country);
        // When the format does not print the postal code, the hint says there is none; otherwise
        // it gives the example, or the field's name when there is no example.
        hint = printed('Z') ? (example.empty() ? FieldLabel(country->postalCalled) : example) : "no postal code";
    } else if (control == AddresseeCityField) {
        hint = printed('C') ? FieldLabel(country->cityCalled) : "the city is not printed; write it with the street";
    } else if (control == AddresseeStateField) {
        hint = printed('S') ? FieldLabel(country->regionCalled) : "not printed";
    } else if (control == AddresseeSuiteField && SuiteIsDistrict(*country)) {
        hint = FieldLabel(country->districtCalled) +
               ", printed where the post reads it; a flat or suite goes with the street";
    } else {
        return {};
    }
    // Every hint starts with the country's name, e.g. "country: example".
    return country->name + ": " + hint;
}

void ShowCountryChosen(Program& program) {
    ShowCityLineLabel(program);
    const Country* country = CountryShown(program);
    // The United States gets no lasting hint.
    if (!country) return;
    const std::string example = PostalCodeExample(*country);
    ShowLastingHint(program, country->name + (example.empty() ? ": no postal code" : ": " + example));
}

std::string FieldsMissingHint(const Program& program) {
    const Country* country = CountryShown(program);
    if (!country) return {};
    // MissingFields judges the fields as the form shows them now, including unsaved edits.
    const std::vector<std::string> missing = MissingFields(*country, PartsShown(program.ui.window));
    if (missing.empty()) return {};
    return "An address in " + country->name + " needs its " + JoinedWithAnd(missing);
}

void ShowLastingHint(Program& program, const std::string& text) {
    // An empty text shows nothing and leaves postalCodeHint as it was.
    if (text.empty()) return;
    ShowHintText(program, text);
    platform::Announce(program.ui.window, text);
    // Set for every lasting hint, including the country hint from ShowCountryChosen, not only
    // postal code hints.
    program.ui.postalCodeHint = true;
}

}  // namespace qm

/*
 * Recognises US addresses from their country, state and ZIP text, using one table of two-letter
 * codes and lower-case names for states, DC, territories, freely associated states and military
 * post offices. Country names are compared after NameWords turns punctuation into single spaces.
 * States are compared case-insensitively after trimming. Parting a state from the ZIP, shortening
 * a written-out state in a city line and the final US test all rest on these lookups.
 */
#include "model/contacts/us_address.h"

#include <array>
#include <utility>

#include "model/contacts/contacts.h"
#include "text/text.h"

namespace qm {

namespace {

// Codes are upper case and names lower case with single spaces, so lookups compare directly with
// NameWords or AsciiLower output. All eight territory codes of IsUsTerritoryCode have rows here,
// which UsTerritoryCode relies on to match their plain names.
constexpr std::array<std::pair<const char*, const char*>, 62> kStates = {{
    {"AL", "alabama"},
    {"AK", "alaska"},
    {"AZ", "arizona"},
    {"AR", "arkansas"},
    {"CA", "california"},
    {"CO", "colorado"},
    {"CT", "connecticut"},
    {"DE", "delaware"},
    {"DC", "district of columbia"},
    {"FL", "florida"},
    {"GA", "georgia"},
    {"HI", "hawaii"},
    {"ID", "idaho"},
    {"IL", "illinois"},
    {"IN", "indiana"},
    {"IA", "iowa"},
    {"KS", "kansas"},
    {"KY", "kentucky"},
    {"LA", "louisiana"},
    {"ME", "maine"},
    {"MD", "maryland"},
    {"MA", "massachusetts"},
    {"MI", "michigan"},
    {"MN", "minnesota"},
    {"MS", "mississippi"},
    {"MO", "missouri"},
    {"MT", "montana"},
    {"NE", "nebraska"},
    {"NV", "nevada"},
    {"NH", "new hampshire"},
    {"NJ", "new jersey"},
    {"NM", "new mexico"},
    {"NY", "new york"},
    {"NC", "north carolina"},
    {"ND", "north dakota"},
    {"OH", "ohio"},
    {"OK", "oklahoma"},
    {"OR", "oregon"},
    {"PA", "pennsylvania"},
    {"RI", "rhode island"},
    {"SC", "south carolina"},
    {"SD", "south dakota"},
    {"TN", "tennessee"},
    {"TX", "texas"},
    {"UT", "utah"},
    {"VT", "vermont"},
    {"VA", "virginia"},
    {"WA", "washington"},
    {"WV", "west virginia"},
    {"WI", "wisconsin"},
    {"WY", "wyoming"},
    {"AS", "american samoa"},
    {"GU", "guam"},
    {"MP", "northern mariana islands"},
    {"PR", "puerto rico"},
    {"VI", "virgin islands"},
    {"FM", "federated states of micronesia"},
    {"MH", "marshall islands"},
    {"PW", "palau"},
    {"AA", "armed forces americas"},
    {"AE", "armed forces europe"},
    {"AP", "armed forces pacific"},
}};

// Returns true for empty text; IsUsZip checks the length before calling it.
bool Digits(std::string_view text) {
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// The words of a name, lower-case, each run of anything but letters one space:
// "U.S. Virgin Islands" -> "u s virgin islands".
std::string NameWords(std::string_view text) {
    // Digits count as separators too. A space is added only after a letter, so leading or repeated
    // punctuation adds nothing, and a trailing space is dropped below: "Apt3" gives "apt".
    std::string words;
    for (char c : AsciiLower(text)) {
        const bool letter = c >= 'a' && c <= 'z';
        if (letter) {
            words += c;
        } else if (!words.empty() && words.back() != ' ') {
            words += ' ';
        }
    }
    if (!words.empty() && words.back() == ' ') words.pop_back();
    return words;
}

// Other names the territories and freely associated states go by as a country.
constexpr std::array<std::pair<const char*, const char*>, 9> kTerritoryNames = {{
    {"VI", "u s virgin islands"},
    {"VI", "us virgin islands"},
    {"VI", "united states virgin islands"},
    {"VI", "virgin islands u s"},
    {"VI", "virgin islands us"},
    {"FM", "micronesia"},
    {"FM", "micronesia federated states of"},
    {"MP", "commonwealth of the northern mariana islands"},
    {"PR", "commonwealth of puerto rico"},
}};

}  // namespace

bool IsUsTerritoryCode(std::string_view code) {
    for (const char* territory : {"AS", "GU", "MP", "PR", "VI", "FM", "MH", "PW"}) {
        if (code == territory) return true;
    }
    return false;
}

bool IsSecondaryUnit(std::string_view text) {
    // Only the first blank-separated token is reduced by NameWords and compared, so "Ste. 200"
    // matches through "ste". "#12" matches by its first character alone.
    const std::string t = TrimBlanks(text);
    if (t.empty()) return false;
    if (t[0] == '#') return true;
    const std::string first = NameWords(t.substr(0, t.find(' ')));
    // The Postal Service's secondary unit designators, and the words other posts use.
    for (const char* unit : {"apt",  "apartment", "suite",    "ste",      "unit",       "floor",  "fl",    "room",
                             "rm",   "bldg",      "building", "dept",     "department", "lot",    "space", "spc",
                             "trlr", "trailer",   "hngr",     "hangar",   "pier",       "slip",   "lbby",  "lobby",
                             "ph",   "penthouse", "bsmt",     "basement", "ofc",        "office", "flat"}) {
        if (first == unit) return true;
    }
    return false;
}

std::string UsTerritoryCode(std::string_view country) {
    const std::string words = NameWords(country);
    if (words.empty()) return {};
    // Only territory rows are tried by their plain name, so "Texas" as a country gives nothing.
    // The other names below then catch forms like "U.S. Virgin Islands" -> "u s virgin islands" ->
    // VI.
    for (const auto& [code, name] : kStates) {
        if (IsUsTerritoryCode(code) && words == name) return code;
    }
    for (const auto& [code, name] : kTerritoryNames) {
        if (words == name) return code;
    }
    return {};
}

std::string UsStateCode(std::string_view state) {
    // Code and name are both compared in lower case after trimming, but punctuation is kept, so
    // "N.Y." matches neither.
    const std::string lower = AsciiLower(TrimBlanks(state));
    for (const auto& [code, name] : kStates) {
        if (lower == AsciiLower(code) || lower == name) return code;
    }
    return {};
}

bool IsUsZip(std::string_view zip) {
    // "12345-6789" passes because its separator is at index 5. Nine bare digits pass as well.
    const std::string z = TrimBlanks(zip);
    if (z.size() == 5) return Digits(z);
    if (z.size() == 10 && (z[5] == '-' || z[5] == ' ')) return Digits(z.substr(0, 5)) && Digits(z.substr(6));
    if (z.size() == 9) return Digits(z);
    return false;
}

std::string WithStateCode(std::string_view cityLine) {
    std::string line = TrimBlanks(cityLine);
    const size_t blank = line.rfind(' ');
    // Only a line ending in a blank and a US ZIP is changed; the state name must end the text
    // before that ZIP.
    if (blank == std::string::npos || !IsUsZip(line.substr(blank + 1))) return line;
    const std::string before = AsciiLower(TrimBlanks(std::string_view(line).substr(0, blank)));
    for (const auto& [code, name] : kStates) {
        const std::string n = name;
        // The first table row whose name ends the text wins. For "Albany, New York 12345", "new
        // york" sits at 8, after a blank, giving "Albany," + " NY" + " 12345".
        if (before.size() < n.size() || before.compare(before.size() - n.size(), n.size(), n) != 0) continue;
        const size_t at = before.size() - n.size();
        // A name inside a longer word is skipped, so "kansas" cannot match the end of "arkansas".
        if (at > 0 && before[at - 1] != ' ' && before[at - 1] != ',') continue;  // a whole word
        return TrimBlanks(line.substr(0, at)) + (at > 0 ? " " : "") + code + " " + line.substr(blank + 1);
    }
    return line;
}

void PartStateFromZip(std::string& state, std::string& zip) {
    // A state already given is kept, and the ZIP is left as it is.
    if (!IsBlank(state)) return;
    const std::string z = TrimBlanks(zip);
    // Only the first blank parts them: "ca 94065-1234" gives CA and the ZIP+4. "New York 10001"
    // stays unparted, since "New" is no state.
    const size_t blank = z.find(' ');
    if (blank == std::string::npos) return;
    const std::string code = UsStateCode(z.substr(0, blank));
    const std::string rest = TrimBlanks(std::string_view(z).substr(blank + 1));
    if (code.empty() || !IsUsZip(rest)) return;
    state = code;
    zip = rest;
}

bool IsUsAddress(std::string_view country, std::string_view state, std::string_view zip) {
    // With country "Puerto Rico" and ZIP "00901", a blank state passes, while a state of "Ontario"
    // fails the state check.
    if (!(IsUnitedStates(country) || !UsTerritoryCode(country).empty()) || !IsUsZip(zip)) return false;
    return IsBlank(std::string(state)) || !UsStateCode(state).empty();
}

}  // namespace qm

// What the program knows of each country's addresses, from the delivered
// data/countries.dat (scripts/make-country-data): its ISO 3166-1 code, its
// English name as the envelope's last line prints it, its address format, its
// postal code pattern, the names contacts write it by, what it calls the fields
// of its city line and which of them its post requires.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <string>
#include <string_view>
#include <vector>

#include "model/data/delivered_file.h"
#include "os/outcome.h"

namespace qm {

struct Country {
    std::string code;                         // "DE"
    std::string name;                         // "GERMANY": CLDR's English name, as written on mail
    std::string format;                       // libaddressinput's: "%N%n%O%n%A%n%Z %C"
    std::string postalPattern;                // an ECMAScript pattern of the whole code; empty: none known
    std::string englishNames;                 // "DEU;Federal Republic of Germany;...": apart by ";", split when indexed
    std::string otherNames;                   // "Deutschland;Allemagne;...": in other languages, likewise
    std::string required;                     // the format's letters of the fields its post requires: "ACZ"
    std::string cityCalled = "city";          // what it calls its city ("post_town"), its region
    std::string regionCalled = "province";    // ("county", "state") and its postal code
    std::string postalCalled = "postal";      // ("eircode", "zip"), in libaddressinput's words,
    std::string districtCalled = "suburb";    // and its district ("neighborhood", "townland")
    std::vector<std::string> postalExamples;  // "EC1Y 8SY", "GIR 0AA"
};

inline constexpr const char* kCountryFile = "countries.dat";
inline constexpr DeliveredKind kCountryData{"countries", 2};

class CountryTable {
public:
    // Reads the file (at most 8 MiB). A file that is missing, of another
    // format version, cut short or with a record that does not read is
    // refused whole: the table is then empty and the outcome says why.
    Outcome Load(const std::string& path);
    // Parses record lines (no first line); a line that does not read is skipped.
    void Read(std::string_view content);

    // The country of a code, in any letter case; none for an unknown code.
    const Country* Find(std::string_view code) const;
    // The code of the country a contact names: by code or by any of its names
    // in any language the data carries (official and short forms), without
    // regard to case, accents, dots or spaces ("Deutschland", "U.S.A."). The
    // envelope's names come first, then the other English names, then those
    // of other languages; a name two countries share at one of those steps
    // names neither.
    // "US" for the United States; none when no country has that name.
    std::optional<std::string> CodeOfName(std::string_view name) const;
    const std::vector<Country>& All() const { return countries_; }
    bool Empty() const { return countries_.empty(); }

    // The country the user posts from (a program setting): an addressee
    // there gets no country line, one elsewhere its country's line and a
    // return address that ends with this country's name. Empty, and any code
    // naming the United States, is the United States.
    void SetHome(std::string code);
    const std::string& Home() const { return home_; }
    // Whether a record's country code (empty: the United States) is home.
    bool IsHome(std::string_view code) const;

private:
    void SortByCode();
    // Each country's name becomes the one its mail is addressed with, from
    // CLDR's English names in ICU; the data's own names stay names it is
    // known by.
    void NameForMail();
    // The names are indexed on the first look-up, not at start-up: folding
    // every name in every language takes longer than the window takes to show.
    void IndexNames() const;
    std::vector<Country> countries_;                               // by code
    mutable std::unordered_map<std::string, std::string> byName_;  // folded name -> code; empty for a name two share
    mutable bool indexed_ = false;
    std::string home_;  // an ISO code in capitals; empty: the United States
};

// Whether A4 is the country's usual paper rather than US Letter, as ICU's
// CLDR data has it ("DE": yes; "US", "CA", "MX": no).
bool PaperIsA4(const std::string& code);

// The language most written in the country ("tr" for TR, "el" for GR), as
// ICU's likely-subtags data gives it; its rules put the address in capitals.
std::string LanguageOf(const Country& country);

// Whether the country's format prints the field of that letter ('C', 'S',
// 'Z', 'D'): a city the format has no place for (Singapore, the Emirates,
// Japan's Latin form) is not printed, nor asked for.
bool FormatPrints(const Country& country, char letter);

// Whether the country's format has a district (Thailand's "SUTHEP, MUEANG
// CHIANG MAI", Mexico's colonia): the record's suite line then holds the
// district, printed where the format puts it, not as a street line.
bool SuiteIsDistrict(const Country& country);

// The addressee block of a record abroad, in capitals by the rules of the
// country's language (LanguageOf): the name, the street and suite lines (the
// suite printed as the district where the format has one), the country's own
// city lines (the city, its state or province and postal code where and as
// its post reads them) and the country's name alone on the last line. Blank
// lines are left out.
struct AddressParts {
    std::string name, street, suite, city, state, zip;
};
// With `countryLine` false (an addressee in the user's own country) the
// country's name is left out.
std::vector<std::string> AddressLinesAbroad(const Country& country, const AddressParts& parts, bool countryLine = true);

// Whether the postal code has the country's pattern (compared in capitals);
// true when the country has none. A code longer than any country's never
// fits, and a match is bounded in time and memory whatever it is given.
inline constexpr size_t kLongestPostalCode = 32;
inline constexpr int32_t kPostalMatchTimeLimit = 50;        // ICU's steps, each about a millisecond
inline constexpr int32_t kPostalMatchStackBytes = 1 << 20;  // ICU's backtracking, kept on the heap
bool PostalCodeFits(const Country& country, std::string_view postalCode);

}  // namespace qm

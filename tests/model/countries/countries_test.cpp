// The delivered country data and the addressee block it lays out, checked
// against the posts' own published examples.
#include "model/countries/countries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm {
namespace {

using Lines = std::vector<std::string>;

CountryTable Delivered() {
    CountryTable table;
    EXPECT_TRUE(table.Load(std::string(QUILLMARK_SOURCE_DIR) + "/data/countries.dat"));
    return table;
}

TEST(Countries, EachCountrysBlockReadsAsItsPostPrintsIt) {
    const CountryTable table = Delivered();
    ASSERT_GT(table.All().size(), 240u);
    const struct {
        const char* code;
        AddressParts parts;
        Lines expected;
    } cases[] = {
        {"CA",
         {"Ann Lee", "111 Wellington St", "", "Ottawa", "ON", "K1A 0A9"},
         {"ANN LEE", "111 WELLINGTON ST", "OTTAWA ON K1A 0A9", "CANADA"}},
        {"GB",
         {"Ann Lee", "10 Downing Street", "", "London", "", "SW1A 2AA"},
         {"ANN LEE", "10 DOWNING STREET", "LONDON", "SW1A 2AA", "UNITED KINGDOM"}},
        {"DE",
         {"Kai Becker",
          "Invalidenstra\u00df"
          "e 117",
          "", "Berlin", "", "10115"},
         {"KAI BECKER",
          "INVALIDENSTRASS"
          "E 117",
          "10115 BERLIN", "GERMANY"}},
        {"FR",
         {"Marie Dupont", "55 rue du Faubourg Saint-Honor\u00e9", "", "Paris", "", "75008"},
         {"MARIE DUPONT", "55 RUE DU FAUBOURG SAINT-HONOR\u00c9", "75008 PARIS", "FRANCE"}},
        // Japan's Latin form writes the ward in the street, the prefecture after it.
        {"JP",
         {"Taro Yamada", "1-1 Chiyoda, Chiyoda-ku", "", "", "Tokyo", "100-8994"},
         {"TARO YAMADA", "1-1 CHIYODA, CHIYODA-KU, TOKYO", "100-8994", "JAPAN"}},
        // The lines the format has, no more: a city it has no place for is
        // not printed, and a line of the format's own is printed once.
        {"SG",
         {"Tan Wei", "1 Raffles Place", "#20-61", "Singapore", "", "048616"},
         {"TAN WEI", "1 RAFFLES PLACE", "#20-61", "SINGAPORE 048616", "SINGAPORE"}},
        {"AE",
         {"Omar Ali", "Villa 3", "", "Dubai", "Dubai", ""},
         {"OMAR ALI", "VILLA 3", "DUBAI", "UNITED ARAB EMIRATES"}},
        {"CI",
         {"Awa Kon\u00e9", "01 BP 1234", "", "Abidjan", "", ""},
         {"AWA KON\u00c9", "01 BP 1234 ABIDJAN", "C\u00d4TE D\u2019IVOIRE"}},
        {"GG",
         {"Ann Le Page", "1 High St", "", "St Peter Port", "", "GY1 1AA"},
         {"ANN LE PAGE", "1 HIGH ST", "ST PETER PORT", "GUERNSEY", "GY1 1AA"}},
        // The country line is CLDR's English name, as mail is addressed.
        {"TW",
         {"Lin Mei", "No. 7, Sec. 5, Xinyi Rd.", "", "Taipei City", "", "110"},
         {"LIN MEI", "NO. 7, SEC. 5, XINYI RD.", "TAIPEI CITY 110", "TAIWAN"}},
        {"VG",
         {"Ann Lee", "1 Main St", "", "Road Town", "", "VG1110"},
         {"ANN LEE", "1 MAIN ST", "ROAD TOWN", "VG1110", "BRITISH VIRGIN ISLANDS"}},
        {"AU",
         {"Ann Lee", "1 Macquarie St", "", "Sydney", "NSW", "2000"},
         {"ANN LEE", "1 MACQUARIE ST", "SYDNEY NSW 2000", "AUSTRALIA"}},
        // Where the format has a district, the suite line holds it and it
        // is printed where the format puts it: Mexico's colonia on its own
        // line, Thailand's and the Philippines' before the city.
        {"MX",
         {"Ana Ruiz", "Av. Reforma 222", "Col. Ju\u00e1rez", "Ciudad de M\u00e9xico", "CDMX", "06600"},
         {"ANA RUIZ", "AV. REFORMA 222", "COL. JU\u00c1REZ", "06600 CIUDAD DE M\u00c9XICO, CDMX", "MEXICO"}},
        {"TH",
         {"Somchai Dee", "239 Huay Kaew Rd", "Suthep", "Mueang Chiang Mai", "Chiang Mai", "50200"},
         {"SOMCHAI DEE", "239 HUAY KAEW RD", "SUTHEP, MUEANG CHIANG MAI", "CHIANG MAI 50200", "THAILAND"}},
        {"TH",
         {"Somchai Dee", "239 Huay Kaew Rd", "", "Mueang Chiang Mai", "Chiang Mai", "50200"},
         {"SOMCHAI DEE", "239 HUAY KAEW RD", "MUEANG CHIANG MAI", "CHIANG MAI 50200", "THAILAND"}},
        {"PH",
         {"Juan Cruz", "123 Rizal St", "Barangay San Antonio", "Pasig", "Metro Manila", "1605"},
         {"JUAN CRUZ", "123 RIZAL ST", "BARANGAY SAN ANTONIO, PASIG", "1605 METRO MANILA", "PHILIPPINES"}},
        {"BR",
         {"Jo\u00e3o Silva", "Av. Paulista, 1578", "", "S\u00e3o Paulo", "SP", "01310-200"},
         {"JO\u00c3O SILVA", "AV. PAULISTA, 1578", "S\u00c3O PAULO-SP", "01310-200", "BRAZIL"}},
        {"IE",
         {"Sean Murphy", "1 Main Street", "", "Dublin", "", "D02 X285"},
         {"SEAN MURPHY", "1 MAIN STREET", "DUBLIN", "D02 X285", "IRELAND"}},
        {"NL",
         {"Jan de Vries", "Dam 1", "", "Amsterdam", "", "1012 JS"},
         {"JAN DE VRIES", "DAM 1", "1012 JS AMSTERDAM", "NETHERLANDS"}},
    };
    for (const auto& c : cases) {
        const Country* country = table.Find(c.code);
        ASSERT_NE(country, nullptr) << c.code;
        EXPECT_EQ(AddressLinesAbroad(*country, c.parts), c.expected) << c.code;
        EXPECT_TRUE(PostalCodeFits(*country, c.parts.zip)) << c.code << " " << c.parts.zip;
    }
}

TEST(Countries, ContactsNameTheirCountryInManyWays) {
    const CountryTable table = Delivered();
    const struct {
        const char* name;
        std::optional<std::string> code;
    } cases[] = {
        {"Deutschland", "DE"},
        {"Allemagne", "DE"},
        {"de", "DE"},
        {"DEU", "DE"},
        {"Germany", "DE"},
        {"UK", "GB"},
        {"Great Britain", "GB"},
        {"Canad\u00e1", "CA"},
        {"U.S.A.", "US"},
        {"Vereinigte Staaten", "US"},
        {"Saksa", "DE"},  // Finnish, Estonian: languages past the first ten
        {"Almanya", "DE"},
        {"N\u00e9metorsz\u00e1g", "DE"},
        {"Yhdysvallat", "US"},
        {"  france ", "FR"},
        // CLDR's names in every language, official forms, and as people write them.
        {"\u010cesko", "CZ"},
        {"Suomi", "FI"},
        {"Hellas", "GR"},
        {"P.R. China", "CN"},
        {"Taiwan (R.O.C.)", "TW"},
        {"Hong Kong SAR", "HK"},
        {"Vi\u1ec7t Nam", "VN"},
        {"Rep\u00fablica Argentina", "AR"},
        {"Federal Republic of Germany", "DE"},
        {"England", "GB"},
        {"Scotland", "GB"},
        {"\u0420\u043e\u0441\u0441\u0438\u044f", "RU"},
        {"\u65e5\u672c", "JP"},
        {"Korea, Republic of", "KR"},
        // An English name beats another language's: ISO's "Congo" is the
        // Republic; Google's names are known; a name two places share says neither.
        {"Congo", "CG"},
        {"CONGO (DEM. REP.)", "CD"},
        {"PALESTINIAN TERRITORY", "PS"},
        {"Channel Islands", std::nullopt},
        {"Narnia", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(table.CodeOfName(c.name), c.code) << c.name;
}

TEST(Countries, APostalCodeIsCheckedAgainstItsCountrysPattern) {
    const CountryTable table = Delivered();
    const struct {
        const char* code;
        const char* postal;
        bool fits;
    } cases[] = {
        {"DE", "10115", true},   {"DE", "1011", false},    {"GB", "sw1a 2aa", true},
        {"GB", "12345", false},  {"CA", "K1A 0A9", true},  {"CA", "K1A", false},
        {"NL", "1012 JS", true}, {"JP", "1008994", false}, {"AE", "anything", true},  // a country with no pattern
        {"AT", "1010", true},    {"AT", "0101", false},                               // a pattern that looks ahead
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PostalCodeFits(*table.Find(c.code), c.postal), c.fits) << c.code << " " << c.postal;
    }
}

// A code of a hostile length is refused without exhausting the stack, and a
// long run of spaces inside the bound is matched without recursion.
TEST(Countries, APostalCodeOfAnyLengthIsMatchedWithinBounds) {
    const CountryTable table = Delivered();
    const Country& canada = *table.Find("CA");
    EXPECT_FALSE(PostalCodeFits(canada, "K1A" + std::string(500000, ' ') + "0A0"));
    EXPECT_TRUE(PostalCodeFits(canada, "K1A" + std::string(kLongestPostalCode - 6, ' ') + "0A0"));
}

}  // namespace
}  // namespace qm

// What the form says of a country's city line, from the delivered data.
#include "model/countries/city_line_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm {
namespace {

using Labels = std::vector<std::string>;

// Each case checks three things for one country against the delivered data file: the label of its
// city line, which required fields an almost filled address lacks, and its postal code example,
// where an empty string means no example is expected.
TEST(CityLineFields, EachCountryNamesItsFieldsAndWhatItsPostRequires) {
    CountryTable table;
    // The data path is built from QUILLMARK_SOURCE_DIR, so the test reads the file in the source
    // tree; ASSERT stops the test if loading fails, since every case needs the table.
    ASSERT_TRUE(table.Load(std::string(QUILLMARK_SOURCE_DIR) + "/data/countries.dat"));
    const struct {
        const char* code;
        const char* label;
        AddressParts parts;  // with one required field or none left out
        // Expected labels, in the order MissingFields returns them; an empty list means the
        // address passes.
        Labels missing;
        const char* example;
    } cases[] = {
        {"GB",
         "Post town, Postal code",
         {"Ann Lee", "10 Downing Street", "", "London", "", ""},
         {"Postal code"},
         "Postal code like EC1Y 8SY or GIR 0AA"},
        {"IE",
         "City, County (optional), Eircode (optional)",
         {"Sean Murphy", "1 Main Street", "", "Dublin", "", ""},
         {},
         "Eircode like A65 F4E2"},
        {"CA",
         "City, Province, Postal code",
         {"Ann Lee", "111 Wellington St", "", "Ottawa", "", "K1A 0A9"},
         {"Province"},
         "Postal code like H3Z 2Y7 or V8X 3X4"},
        {"DE",
         "City, Postal code",
         {"Kai Becker", "", "", "Berlin", "", "10115"},
         {"Street"},
         "Postal code like 26133 or 53225"},
        {"JP",
         "Prefecture, Postal code",
         {"Taro Yamada", "1-1 Chiyoda", "", "", "", "100-8994"},
         {"Prefecture"},
         "Postal code like 154-0023 or 350-1106"},
        {"IN",
         "City, State, PIN code",
         {"Ravi Rao", "12 MG Road", "", "", "Karnataka", "560001"},
         {"City"},
         "PIN code like 110034 or 110001"},
        {"AE", "Emirate", {"Omar Ali", "Villa 3", "", "Dubai", "Dubai", ""}, {}, ""},
    };
    for (const auto& c : cases) {
        const Country* country = table.Find(c.code);
        // ASSERT ends the test at the first unknown code, because the lines below dereference the
        // country; each message names the failing code.
        ASSERT_NE(country, nullptr) << c.code;
        EXPECT_EQ(CityLineLabel(*country), c.label) << c.code;
        EXPECT_EQ(MissingFields(*country, c.parts), c.missing) << c.code;
        EXPECT_EQ(PostalCodeExample(*country), c.example) << c.code;
    }
}

// Underscores are expected to become spaces and only the first letter to be capitalised, so
// some_new_word gives Some new word; an empty key stays empty.
TEST(CityLineFields, AWordTheProgramHasNoLabelForIsShownAsWritten) {
    EXPECT_EQ(FieldLabel("department"), "Department");
    EXPECT_EQ(FieldLabel("some_new_word"), "Some new word");
    EXPECT_EQ(FieldLabel(""), "");
}

}  // namespace
}  // namespace qm

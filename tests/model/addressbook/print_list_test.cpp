// The orders the print list shows its records in: by name, by ZIP (the
// United States first, then each country), or by any other text then name,
// each narrowed by a find text.
#include "model/addressbook/print_list.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

std::vector<AddresseeRecord> Records() {
    const std::vector<std::vector<std::string_view>> fields = {
        {"Alice Adams", "9 Z St", "", "Zeta", "TX", "78701", "0", "1"},
        {"Bob Brown", "1 A St", "Apt 2", "Alpha", "CO", "80202", "1", "1"},
        {"Cara Cole", "5 M St", "", "Alpha", "AK", "99501", "2", "1"},
        {"Dirk Dahl", "Storgatan 1", "", "Stockholm", "", "11122", "3", "1", "SE"},
        {"Eve Eaton", "2 B St", "", "Eugene", "OR", "97401", "4", "1"},
    };
    std::vector<AddresseeRecord> records;
    for (const auto& f : fields) records.push_back(AddresseeRecord::FromFields(f));
    return records;
}

TEST(PrintListRows, EachColumnOrdersTheListThenByName) {
    const std::vector<AddresseeRecord> records = Records();
    const PrintListRows rows(records);
    const struct {
        ListOrder order;
        std::vector<int> positions;
    } cases[] = {
        {ListOrder::Name, {0, 1, 2, 3, 4}},    {ListOrder::Street, {1, 4, 2, 0, 3}},
        {ListOrder::Suite, {0, 2, 3, 4, 1}},                                       // empty first, ties by name
        {ListOrder::City, {1, 2, 4, 3, 0}},                                        // Alpha twice: Bob before Cara
        {ListOrder::State, {3, 2, 1, 4, 0}},   {ListOrder::Zip, {0, 1, 4, 2, 3}},  // the United States first
        {ListOrder::Country, {0, 1, 2, 4, 3}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rows.All(c.order), c.positions) << static_cast<int>(c.order);
        EXPECT_EQ(rows.Shown("", c.order), c.positions) << static_cast<int>(c.order);
    }
    EXPECT_EQ(rows.Shown("alpha", ListOrder::State), (std::vector<int>{2, 1}));
}

// The find field matches whatever the letter case and accents, in every script.
TEST(PrintListRows, FindMatchesAnyCaseAndAccentInAnyScript) {
    const std::vector<std::vector<std::string_view>> fields = {
        {"\u0141ukasz \u017b\u00f3\u0142w", "ul. Floria\u0144ska 1", "", "Krak\u00f3w", "", "31-019", "0", "1", "PL"},
        {"Ji\u0159\u00ed Dvo\u0159\u00e1k", "N\u00e1m\u011bst\u00ed M\u00edru 7", "", "Praha", "", "120 00", "1", "1",
         "CZ"},
        {"\u0414\u043c\u0438\u0442\u0440\u0438\u0439", "\u0443\u043b. \u0422\u0432\u0435\u0440\u0441\u043a\u0430\u044f",
         "", "\u041c\u043e\u0441\u043a\u0432\u0430", "", "125009", "2", "1", "RU"},
        {"\u738b\u5c0f\u660e", "6 Main St", "", "Austin", "TX", "78701", "3", "1"},
    };
    std::vector<AddresseeRecord> records;
    for (const auto& f : fields) records.push_back(AddresseeRecord::FromFields(f));
    const PrintListRows rows(records);
    const struct {
        const char* find;
        std::vector<int> shown;
    } cases[] = {
        {"krakow", {0}},
        {"KRAK\u00d3W", {0}},
        {"dvorak", {1}},
        {"vo\u0159\u00e1k", {1}},
        {"\u043c\u043e\u0441\u043a\u0432\u0430", {2}},
        {"\u5c0f", {3}},
        {"floria\u0144ska 1", {0}},
        {"zolw", {0}},
    };
    for (const auto& c : cases) EXPECT_EQ(rows.Shown(c.find, ListOrder::Name), c.shown) << c.find;
}

}  // namespace
}  // namespace qm

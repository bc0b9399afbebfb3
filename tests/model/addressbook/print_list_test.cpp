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

}  // namespace
}  // namespace qm

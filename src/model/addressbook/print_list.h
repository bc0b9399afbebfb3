// The records a print list offers: every record with a name, in the book's
// order (by name), by ZIP then name (a presort for bulk mail; records
// abroad after those of the United States, grouped by country) or by any
// other of its texts then name, narrowed by
// a find text that matches any of the texts or the country code in any
// letter case.
// quillmark-batch's --zip-order takes the same order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/addressbook/record_store.h"

namespace qm {

// Positions of the records by country (the United States first), ZIP, then
// name, then their book order.
std::vector<int> ZipOrder(const std::vector<AddresseeRecord>& records);

// The order a print list shows its records in: by one of the record's
// texts, then by name, then in the book's order. By ZIP is ZipOrder's.
enum class ListOrder { Name, Street, Suite, City, State, Zip, Country };

class PrintListRows {
public:
    explicit PrintListRows(const std::vector<AddresseeRecord>& records);

    // The positions of the records shown for the find text, in the order asked.
    std::vector<int> Shown(std::string_view find, ListOrder order) const;
    std::vector<int> Shown(std::string_view find, bool byZip) const {
        return Shown(find, byZip ? ListOrder::Zip : ListOrder::Name);
    }
    // Every record with a name, in the order asked (made when first asked).
    const std::vector<int>& All(ListOrder order) const;
    const std::vector<int>& All(bool byZip) const { return All(byZip ? ListOrder::Zip : ListOrder::Name); }

private:
    const std::vector<AddresseeRecord>& records_;
    std::vector<std::string> folded_;  // each record's six texts upper-cased, apart by a byte no text holds
    std::vector<int> byName_, byZip_;
    mutable std::vector<std::vector<int>> byField_ = std::vector<std::vector<int>>(7);  // the other orders, as asked
};

}  // namespace qm

// The records a print list offers: every record with a name, in the book's
// order (by name) or by ZIP then name (a presort for bulk mail; records
// abroad after those of the United States, grouped by country), narrowed by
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

class PrintListRows {
public:
    explicit PrintListRows(const std::vector<AddresseeRecord>& records);

    // The positions of the records shown for the find text, in the order asked.
    std::vector<int> Shown(std::string_view find, bool byZip) const;
    // Every record with a name, in the order asked.
    const std::vector<int>& All(bool byZip) const { return byZip ? byZip_ : byName_; }

private:
    std::vector<std::string> folded_;  // each record's six texts upper-cased, apart by a byte no text holds
    std::vector<int> byName_, byZip_;
};

}  // namespace qm

/*
 * Builds the rows a print list offers from a book it holds by reference, so the vector must
 * outlive the object and stay unchanged. The constructor folds each named record's texts into one
 * searchable string and makes the book-order and ZIP-order lists. All makes the other field orders
 * on first request and caches them in byField_. Shown narrows any of these orders to the records
 * whose folded text contains the folded find text.
 */
#include "model/addressbook/print_list.h"

#include <tuple>

#include <algorithm>
#include <numeric>

#include "text/text.h"
#include "text/letters.h"

namespace qm {

std::vector<int> ZipOrder(const std::vector<AddresseeRecord>& records) {
    std::vector<int> order(records.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable, so records equal in country, ZIP and name keep book order. An empty country sorts
    // before any code, which puts the United States first; comparison is by bytes, so letter case
    // counts.
    std::stable_sort(order.begin(), order.end(), [&records](int a, int b) {
        const AddresseeRecord& ra = records[static_cast<size_t>(a)];
        const AddresseeRecord& rb = records[static_cast<size_t>(b)];
        // The United States first (no country), then each country's records together.
        return std::tuple(ra.Get(AddresseeRecord::Country), ra.Get(AddresseeRecord::Zip),
                          ra.Get(AddresseeRecord::Name)) < std::tuple(rb.Get(AddresseeRecord::Country),
                                                                      rb.Get(AddresseeRecord::Zip),
                                                                      rb.Get(AddresseeRecord::Name));
    });
    return order;
}

PrintListRows::PrintListRows(const std::vector<AddresseeRecord>& records) : records_(records) {
    folded_.resize(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        const AddresseeRecord& r = records[i];
        // Nameless records get no folded text and are never listed; their empty entry in folded_
        // also keeps them out of byZip_ below.
        if (r.Get(AddresseeRecord::Name).empty()) continue;
        std::string& text = folded_[i];
        for (int f : {AddresseeRecord::Name, AddresseeRecord::Street, AddresseeRecord::Suite, AddresseeRecord::City,
                      AddresseeRecord::State, AddresseeRecord::Zip, AddresseeRecord::Country}) {
            text += FoldedText(r.Get(f));
            text += '\n';  // no field holds a line break, so no match spans two
        }
        // byName_ is simply the named records in book order.
        byName_.push_back(static_cast<int>(i));
    }
    // Every named record has non-empty folded text (the separators alone make it so), so this
    // keeps exactly the named records, in ZipOrder's order.
    for (int i : ZipOrder(records)) {
        if (!folded_[static_cast<size_t>(i)].empty()) byZip_.push_back(i);
    }
}

const std::vector<int>& PrintListRows::All(ListOrder order) const {
    if (order == ListOrder::Name) return byName_;
    if (order == ListOrder::Zip) return byZip_;
    // Name and Zip have returned above, so only the cache slots of the other five orders are used,
    // indexed by the enum's value.
    std::vector<int>& sorted = byField_[static_cast<size_t>(order)];
    // An empty slot means not sorted yet; with no named records the empty slot is already the
    // answer.
    if (sorted.empty() && !byName_.empty()) {
        static constexpr int kFields[] = {AddresseeRecord::Name,   AddresseeRecord::Street, AddresseeRecord::Suite,
                                          AddresseeRecord::City,   AddresseeRecord::State,  AddresseeRecord::Zip,
                                          AddresseeRecord::Country};
        const int field = kFields[static_cast<size_t>(order)];
        // One key per record instead of two per comparison; only named records get one.
        std::vector<std::string> keys(records_.size());
        for (int i : byName_)
            keys[static_cast<size_t>(i)] = CaselessSortKey(records_[static_cast<size_t>(i)].Get(field));
        sorted = byName_;  // ties keep the order by name
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&keys](int a, int b) { return keys[static_cast<size_t>(a)] < keys[static_cast<size_t>(b)]; });
    }
    return sorted;
}

std::vector<int> PrintListRows::Shown(std::string_view find, ListOrder order) const {
    const std::vector<int>& all = All(order);
    // An empty find text shows every row of the order, copied.
    if (find.empty()) return all;
    // Needle and texts are folded alike, so "elm" finds "Elm St".
    const std::string needle = FoldedText(find);
    std::vector<int> shown;
    for (int i : all) {
        if (folded_[static_cast<size_t>(i)].find(needle) != std::string::npos) shown.push_back(i);
    }
    return shown;
}

}  // namespace qm

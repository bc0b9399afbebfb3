/*
 * Builds the modal Get Addressee list and puts the picked record into the form. OpenSearchWindow
 * reloads the book, lists the entries that Listed accepts for the name field's text, and keeps
 * rowMap parallel to the list rows, so a row index leads to a record number; Pick then uses that
 * number as a position in store.entries. SearchRows applies the same Listed test, so it returns
 * the numbers the window would show, in the same order.
 */
#include "desktop/books/search_window.h"

#include "desktop/state/placement.h"
#include "model/addressbook/address_book.h"
#include "model/addressbook/book_format.h"
#include "widgets/modal.h"
#include "widgets/window.h"

namespace qm {

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 340;
constexpr int kPickPauseMs = 200;

// number comes from rowMap, that is, from the record-number field of a listed entry, and is used
// here as a position in entries.
void Pick(RecordStore& store, int window, int64_t number, AddresseeFormAccess& form) {
    platform::Pause(kPickPauseMs);  // the row stays highlighted a moment
    platform::CloseWindow(window);
    if (number < 0 || static_cast<size_t>(number) >= store.entries.size()) return;  // a hand-edited book
    const AddresseeRecord& entry = store.entries[static_cast<size_t>(number)];
    form.Fill(FormOf(entry));
    // CurrentRecord takes the record-number field of the entry at that position, and Save later
    // overwrites entries[CurrentRecord]; clearing NewEntryFlag makes that Save replace the entry
    // instead of adding one.
    store.CurrentRecord = static_cast<int32_t>(RecordNumberValue(entry.Get(AddresseeRecord::RecordNumber)));
    store.NewEntryFlag = false;
}

bool Listed(const AddresseeRecord& entry, const std::string& filter) {
    const std::string_view name = entry.Get(AddresseeRecord::Name);
    // An empty filter lists every flagged, named entry; otherwise the comparison is
    // case-sensitive, so the filter "Sm" lists "Smith" but "sm" does not.
    const bool begins = filter.empty() || (name.size() >= filter.size() && name.substr(0, filter.size()) == filter);
    return begins && entry.Get(AddresseeRecord::ListFlag) == "1" && !name.empty();
}

}  // namespace

std::vector<int64_t> SearchRows(const RecordStore& store, const std::string& filter) {
    std::vector<int64_t> rows;
    for (const AddresseeRecord& entry : store.entries) {
        if (Listed(entry, filter)) rows.push_back(RecordNumberValue(entry.Get(AddresseeRecord::RecordNumber)));
    }
    return rows;
}

void OpenSearchWindow(Program& program, AddresseeFormAccess& form) {
    RecordStore& store = program.store;
    const int owner = program.ui.window;
    form.ClearHint();
    // Reloads before listing, so the rows, rowMap and Pick all index the entries as the file holds
    // them now.
    ReloadAddressBook(program.CurrentBook(), store);
    const platform::Point at = CentredOver(owner, kWidth, kHeight);
    const int window = platform::OpenWindow(at.x, at.y, kWidth, kHeight, "Get Addressee", false, owner);
    if (!window) return;
    // The filter is the name field as typed, spaces included.
    const std::string filter = form.Read().Name;

    platform::AddListView(window, SearchList, {10, 5, 620, 280},
                          {{"Name", 185}, {"Address", 190}, {"City", 120}, {"State", 40}, {"Zip", 78}});
    // RowMap: the record number shown in each row.
    std::vector<int64_t> rowMap;
    std::vector<platform::ListRow> rows;
    for (const AddresseeRecord& entry : store.entries) {
        if (!Listed(entry, filter)) continue;
        rows.push_back({std::string(entry.Get(AddresseeRecord::Name)), std::string(entry.Get(AddresseeRecord::Street)),
                        std::string(entry.Get(AddresseeRecord::City)), std::string(entry.Get(AddresseeRecord::State)),
                        std::string(entry.Get(AddresseeRecord::Zip))});
        // One number for each pushed row keeps rowMap[i] the record of list row i.
        rowMap.push_back(RecordNumberValue(entry.Get(AddresseeRecord::RecordNumber)));
    }
    platform::SetListRows(window, SearchList, std::move(rows));
    platform::AddButton(window, SearchCancelButton, {520, 300, 50, 30}, "Cancel");
    platform::AddButton(window, SearchSelectButton, {580, 300, 50, 30}, "Select");
    platform::AddLabel(window, SearchHintLine1, {10, 288, 400, 18},
                       "You can Left Double Click any name to auto select -or- you can", platform::Align::Left);
    platform::AddLabel(window, SearchHintLine2, {10, 305, 400, 18},
                       "highlight a name and click SELECT to return that name and address for printing",
                       platform::Align::Left);
    platform::AddLabel(window, SearchHintLine3, {10, 322, 400, 18},
                       "To exit without selecting a name and address click CANCEL", platform::Align::Left);
    platform::DescribeControls(
        window,
        {
            {SearchList, "SearchList", "Addressees", "Double-click or Select picks the addressee into the form"},
            {SearchCancelButton, "SearchCancelButton", "", "Closes the window without picking"},
            {SearchSelectButton, "SearchSelectButton", "", "Picks the selected addressee into the form"},
            {SearchHintLine1, "SearchHintLine1", "", ""},
            {SearchHintLine2, "SearchHintLine2", "", ""},
            {SearchHintLine3, "SearchHintLine3", "", ""},
        });

    platform::RunModal(window, [&](const platform::Event& e) {
        // Returning true keeps the modal loop running, so events of other kinds are dropped.
        if (e.kind != platform::EventKind::Control) return true;
        if (e.number == SearchCancelButton && e.type == platform::EventType::Click) {
            // Cancel forgets the shown record but leaves the form as it was, so a later Save adds
            // the typed text as a new record.
            store.CurrentRecord = -1;
            platform::CloseWindow(window);
            return false;
        }
        const bool select = e.number == SearchSelectButton && e.type == platform::EventType::Click;
        const bool doubleClick = e.number == SearchList && e.type == platform::EventType::DoubleClick;
        const int row = platform::SelectedListRow(window, SearchList);
        // With no row highlighted (row -1), Select and double-click do nothing and the window
        // stays open.
        if ((select || doubleClick) && row >= 0) {
            Pick(store, window, rowMap[static_cast<size_t>(row)], form);
            return false;
        }
        return true;
    });
}

}  // namespace qm

// The "Print List" dialog: every record of a book in a table with a check box
// each. The find field narrows the rows to those with the text in any column,
// as it is typed; the order is the book's (by name) or by ZIP then name. The
// checks last while the dialog is open. Its buttons hand the checked records
// to the program, which previews, prints or exports them; a double-click (or
// Return on a row) picks a record and closes the dialog.
//
// Keys: Space checks the current row, Ctrl+A checks the rows shown (from the
// find field too), Ctrl+P prints, Escape or the close box closes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/addressbook/record_store.h"
#include "model/envelope/picture.h"

namespace qm::platform {

inline constexpr const char* kByName = "Name";
inline constexpr const char* kByZip = "ZIP, then name";

// "12 of 240 envelopes", or of labels.
std::string CheckedCountText(int checked, int total, bool labels = false);

// What the list prints: envelopes, or address labels on a sheet from a
// label on (counted from 1 across the top row, then down).
struct PrintListOutput {
    bool labels = false;
    std::string sheet;  // the sheet's name
    int start = 1;
};

// A sheet the list offers: its name, what it holds in words, its grid, its
// maker and the other products that are the same sheet.
struct SheetChoice {
    std::string name;
    std::string summary;
    int columns = 1, rows = 1;
    std::string maker;
    std::vector<std::string> also;  // "Avery 5260", "Avery 8160"
};

// What the buttons do, each given the checked records' positions in the
// order the dialog shows and what to print them as.
struct PrintListActions {
    std::function<void(const std::vector<int>& checked, const PrintListOutput& output)> preview;
    std::function<void(const std::vector<int>& checked, const PrintListOutput& output)> print;
    std::function<void(const std::vector<int>& checked)> exportChecked;
    std::function<void()> labelFont;  // "Label Font...": the labels' font and size
};

struct DialogSize {
    int width = 0, height = 0;
};

struct PrintListAnswer {
    int picked = -1;  // the position of the record picked, or -1
    DialogSize size;  // the dialog's size when it closed
};

inline constexpr DialogSize kPrintListSize{760, 520};
inline constexpr DialogSize kPrintListMinimumSize{640, 360};

// Runs the dialog over the numbered window `owner` at `size` (kept within the
// minimum) until it closes.
PrintListAnswer RunPrintListDialog(int owner, const std::vector<AddresseeRecord>& records,
                                   const std::vector<SheetChoice>& sheets, DialogSize size,
                                   const PrintListActions& actions);

// "Label 5: row 2, column 2 of Avery 5160"
std::string StartLabelText(const SheetChoice& sheet, int start);

// One page of a preview: the envelope's picture (none: the box stays empty)
// and what it shows in words, for a screen reader.
struct PreviewPage {
    std::optional<Picture> picture;
    std::string description;
};

// "Print List Preview": `pages` envelopes, one at a time, with buttons to the
// previous and next; `page` draws one (counted from 0) when it is shown.
void RunListPreviewDialog(size_t pages, const std::function<PreviewPage(size_t page)>& page);

}  // namespace qm::platform

// The label sheets a dialog offers, in a list grouped by maker (a heading for
// each, which cannot be chosen) with a find field above it: a sheet that is
// the same as others is shown once with their names ("Avery 5160 (also
// 5260, 5510, 8160, ...)"), and typing in the find field narrows the list to
// the sheets whose names or descriptions hold the text.
#pragma once

#include <string>
#include <vector>

#include "widgets/program_dialogs/print_list_dialog.h"

class QComboBox;
class QLineEdit;

namespace qm::platform {

class SheetList {
public:
    // Fills `list` from `sheets` (the first of them chosen) and narrows it as
    // `find` is typed into; both stay the dialog's.
    SheetList(const std::vector<SheetChoice>& sheets, QComboBox* list, QLineEdit* find);

    // The sheet chosen; the first of the sheets when the list shows none.
    const SheetChoice& Current() const;
    // Chooses the sheet of that name (or the one it is the same as).
    void Select(const std::string& name);

private:
    void Fill(const std::string& wanted);
    const std::vector<SheetChoice>& sheets_;
    QComboBox* list_;
};

// What the list shows for a sheet: "Avery 5160 (also 5260, 5510, 8160, ...)".
std::string SheetEntryText(const SheetChoice& sheet);

}  // namespace qm::platform

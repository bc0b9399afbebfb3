// "Return Address Labels": a sheet of the book's return address with its
// logo. The user chooses the sheet, the label to start at (with a picture of
// the sheet) and how many labels (the rest of the sheet by default); Preview
// shows whole sheets, Print prints them, and Print Calibration Sheet prints
// each label's outline with a cross at its corner through the printer's
// shift, to hold against a sheet. Close or Escape closes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "widgets/program_dialogs/print_list_dialog.h"

namespace qm::platform {

struct ReturnLabelsChoice {
    std::string sheet;
    int start = 1;
    int count = 1;
};

struct ReturnLabelsActions {
    std::function<void(const ReturnLabelsChoice&)> preview;
    std::function<void(const ReturnLabelsChoice&)> print;
    std::function<void(const std::string& sheet)> calibrate;
    std::function<void()> labelFont;  // "Label Font...": the labels' font and size
};

// `preferred` names the sheet chosen at first (a return-address sheet).
void RunReturnLabelsDialog(int owner, const std::vector<SheetChoice>& sheets, const std::string& preferred,
                           const ReturnLabelsActions& actions);

}  // namespace qm::platform

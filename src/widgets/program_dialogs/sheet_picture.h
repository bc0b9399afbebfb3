// A small picture of a label sheet for the dialogs that choose where on it
// to start: the labels as a grid, those before the start grey (used
// already), the start dark, the rest white.
#pragma once

#include <QPixmap>

#include "widgets/program_dialogs/print_list_dialog.h"

namespace qm::platform {

inline constexpr int kSheetPictureWidth = 78;
inline constexpr int kSheetPictureHeight = 100;

QPixmap SheetPicture(const SheetChoice& sheet, int start);

}  // namespace qm::platform

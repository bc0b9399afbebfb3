// Small pieces the window layer and the program's own dialogs share on Qt.
#pragma once

#include <QPixmap>

#include "model/envelope/picture.h"

class QTreeView;

namespace qm::platform {

// The picture as Qt shows it; an empty picture gives an empty pixmap.
QPixmap PixmapOf(const Picture& picture);

// A table of rows read one whole row at a time: no tree lines, one row
// selected, nothing edited in place, the columns where they are.
void MakeRowTable(QTreeView& view);

}  // namespace qm::platform

/*
 * Turns a Picture's four-byte ARGB pixels into a Qt pixmap, and sets a tree view up as a flat,
 * read-only table where one whole row is selected at a time.
 */
#include "widgets/qt_views.h"

#include <QHeaderView>
#include <QImage>
#include <QTreeView>

namespace qm::platform {

QPixmap PixmapOf(const Picture& picture) {
    // A zero or negative width or height gives a null pixmap, and the pixel buffer is never read.
    if (picture.width <= 0 || picture.height <= 0) return {};
    // The image only wraps the picture's buffer, with rows packed at width * 4 bytes. copy() gives
    // it pixels of its own before the pixmap is made.
    const QImage image(reinterpret_cast<const uchar*>(picture.pixels.data()), picture.width, picture.height,
                       picture.width * 4, QImage::Format_ARGB32);
    return QPixmap::fromImage(image.copy());
}

void MakeRowTable(QTreeView& view) {
    view.setRootIsDecorated(false);
    view.setItemsExpandable(false);
    view.setUniformRowHeights(true);  // a hundred thousand rows cost only those on screen
    view.setAllColumnsShowFocus(true);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.header()->setSectionsMovable(false);
}

}  // namespace qm::platform

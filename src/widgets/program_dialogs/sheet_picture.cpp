/*
 * Draws a label sheet as a small grid picture, one box per label, numbered row by row from the top
 * left: boxes before the start are grey, the start is dark blue, the rest are white, and each is
 * outlined.
 */
#include "widgets/program_dialogs/sheet_picture.h"

#include <QPainter>
#include <algorithm>

namespace qm::platform {

QPixmap SheetPicture(const SheetChoice& sheet, int start) {
    QPixmap picture(kSheetPictureWidth, kSheetPictureHeight);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(Qt::darkGray);
    painter.drawRect(0, 0, kSheetPictureWidth - 1, kSheetPictureHeight - 1);
    const double w = (kSheetPictureWidth - 8.0) / sheet.columns, h = (kSheetPictureHeight - 8.0) / sheet.rows;
    for (int number = 1; number <= sheet.columns * sheet.rows; ++number) {
        // With 3 columns, label 5 falls in column 1, row 1: the second box of the second row.
        const int column = (number - 1) % sheet.columns, row = (number - 1) / sheet.columns;  // whole rows
        const QRectF box(4 + w * column + 1, 4 + h * row + 1, std::max(1.0, w - 2), std::max(1.0, h - 2));
        painter.fillRect(box, number < start    ? QColor(0xC8, 0xC8, 0xC8)
                              : number == start ? QColor(0x1F, 0x4E, 0x9A)
                                                : QColor(Qt::white));
        painter.drawRect(box);
    }
    return picture;
}

}  // namespace qm::platform

/*
 * Turns the printing system's paper codes, an envelope's size, a tray's paper and a
 * "KEY=value,..." settings string into Qt pages, and makes the PDF writer jobs are drawn on.
 * EnvelopePage and ReadPageSettings both go through the one table in PaperFromCode, and both can
 * build an exact page from their own millimetres instead.
 */
#include "printing/qt_pages.h"

#include <QMarginsF>
#include <QSizeF>
#include <QStringList>
#include <map>

#include "printing/qt_text.h"

namespace qm::platform {

// The table is built once, on the first call. Any code it lacks, 0 and negatives included, gives
// Letter, so 20 gives Envelope10 but 2 gives Letter.
QPageSize::PageSizeId PaperFromCode(int code) {
    static const std::map<int, QPageSize::PageSizeId> papers = {{1, QPageSize::Letter},
                                                                {5, QPageSize::Legal},
                                                                {9, QPageSize::A4},
                                                                {11, QPageSize::A5},
                                                                {19, QPageSize::Envelope9},
                                                                {20, QPageSize::Envelope10},
                                                                {21, QPageSize::Envelope11},
                                                                {22, QPageSize::Envelope12},
                                                                {23, QPageSize::Envelope14},
                                                                {27, QPageSize::EnvelopeDL},
                                                                {28, QPageSize::EnvelopeC5},
                                                                {30, QPageSize::EnvelopeC4},
                                                                {31, QPageSize::EnvelopeC6},
                                                                {32, QPageSize::EnvelopeC65},
                                                                {33, QPageSize::EnvelopeB4},
                                                                {34, QPageSize::EnvelopeB5},
                                                                {35, QPageSize::EnvelopeB6},
                                                                {37, QPageSize::EnvelopeMonarch},
                                                                {38, QPageSize::EnvelopePersonal}};
    auto it = papers.find(code);
    return it == papers.end() ? QPageSize::Letter : it->second;
}

QPageSize EnvelopePage(const EnvelopeSize& size) {
    if (size.paperCode != 0) {
        // Qt's paper, when it stands short side first as the others do (Qt's B6 envelope lies down).
        const QPageSize paper(PaperFromCode(size.paperCode));
        const QSizeF mm = paper.size(QPageSize::Millimeter);
        if (mm.width() <= mm.height()) return paper;
    }
    // The page built here takes the envelope's height as its width and its width as its length,
    // and is named by its media. ExactMatch stops Qt from snapping it to a nearby standard size.
    return QPageSize(QSizeF(size.height.mm(), size.width.mm()), QPageSize::Millimeter, QString::fromLatin1(size.media),
                     QPageSize::ExactMatch);
}

QPageSize TrayPage(const Paper& tray) {
    // FuzzyMatch lets Qt put its own standard page, with that page's key, in place of a size close
    // to one, so 215.9 x 279.4 mm reads as Letter.
    return QPageSize(QSizeF(tray.width.mm(), tray.length.mm()), QPageSize::Millimeter, ToQt(tray.name),
                     QPageSize::FuzzyMatch);
}

QPageLayout PdfLayout(const QPageSize& size, QPageLayout::Orientation orientation) {
    constexpr double kPdfMargin = 18;  // points: a quarter inch
    return QPageLayout(size, orientation, QMarginsF(kPdfMargin, kPdfMargin, kPdfMargin, kPdfMargin),
                       QPageLayout::Point);
}

std::unique_ptr<QPdfWriter> NewJobWriter(QIODevice* device, const std::string& title, const QPageLayout& layout) {
    // The writer does not take ownership of the device, which must outlive it.
    auto writer = std::make_unique<QPdfWriter>(device);
    // The resolution is kResolution so that the writer's device pixels are the same pixels that
    // layouts are measured in through paintRectPixels(kResolution).
    writer->setResolution(kResolution);
    writer->setTitle(ToQt(title));
    writer->setCreator(QStringLiteral("Quillmark"));
    writer->setPageLayout(layout);
    return writer;
}

// Pieces are split on commas, and empty ones are skipped. Each key is the text before the first
// '=', compared in upper case. Unknown keys are ignored, and a key given twice takes its last
// value.
PageSettings ReadPageSettings(const std::string& settings) {
    PageSettings page;
    bool customPaper = false;
    int customWidth = 0, customLength = 0;
    for (const QString& pair : ToQt(settings).split(u',', Qt::SkipEmptyParts)) {
        const QString key = pair.section(u'=', 0, 0).trimmed().toUpper();
        const QString text = pair.section(u'=', 1).trimmed();
        // toInt gives 0 for text that is not a number, so "PAPERSIZE=x" reads as code 0.
        const int value = text.toInt();
        if (key == QLatin1String("ORIENTATION")) {
            // Only 2 means landscape; any other value still counts as given.
            page.orientation = value == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
            page.orientationGiven = true;
        } else if (key == QLatin1String("PAPERSIZE")) {
            page.paper = QPageSize(PaperFromCode(value));
            page.paperGiven = true;
            customPaper = value == 0;
        } else if (key == QLatin1String("PAPERWIDTH")) {
            customWidth = value;
        } else if (key == QLatin1String("PAPERLENGTH")) {
            customLength = value;
        } else if (key == QLatin1String("MEDIA")) {
            page.driverMedia = FromQt(text);
        } else if (key == QLatin1String("DIECUT")) {
            page.dieCut = value == 1;
        }
    }
    // This runs after the loop, so PAPERWIDTH and PAPERLENGTH may come before or after PAPERSIZE:
    // "PAPERSIZE=0,PAPERWIDTH=280,PAPERLENGTH=890" gives a 28 x 89 mm page. Without both of them,
    // the page stays Letter and paperGiven is still true.
    if (customPaper && customWidth > 0 && customLength > 0) {  // tenths of a millimetre
        page.paper = QPageSize(QSizeF(customWidth / 10.0, customLength / 10.0), QPageSize::Millimeter, QString(),
                               QPageSize::ExactMatch);
    }
    return page;
}

}  // namespace qm::platform

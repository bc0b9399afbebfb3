#include "printing/printer_sizes.h"

#include <QPageSize>
#include <QPrinterInfo>

#include "printing/printers.h"
#include "printing/qt_text.h"

namespace qm::platform {

namespace {

Paper PaperOf(const QPageSize& size) {
    const QSizeF mm = size.size(QPageSize::Millimeter);
    const Length a = Length::Mm(mm.width()), b = Length::Mm(mm.height());
    // The spooler is asked by the driver's own name for the size, which it always knows.
    return {FromQt(size.key()), FromQt(size.name()), std::min(a, b), std::max(a, b)};
}

}  // namespace

PrinterMedia MediaOfPrinter(const std::string& printer) {
    PrinterMedia media;
    if (printer.empty() || printer == kPdfPrinterName) return media;
    const QPrinterInfo info = QPrinterInfo::printerInfo(ToQt(printer));
    if (info.isNull()) return media;
    const QList<QPageSize> sizes = info.supportedPageSizes();
    media.custom = info.supportsCustomPageSizes();
    if (sizes.isEmpty() && !media.custom) return media;  // a driver that says nothing refuses nothing
    media.known = true;
    for (const QPageSize& size : sizes) {
        if (size.isValid()) media.sizes.push_back(PaperOf(size));
    }
    if (const QPageSize paper = info.defaultPageSize(); paper.isValid()) media.defaultPaper = PaperOf(paper);
    if (media.custom) {
        const QSizeF low = info.minimumPhysicalPageSize().size(QPageSize::Millimeter);
        const QSizeF high = info.maximumPhysicalPageSize().size(QPageSize::Millimeter);
        media.minWidth = Length::Mm(low.width());
        media.minLength = Length::Mm(low.height());
        media.maxWidth = Length::Mm(high.width());
        media.maxLength = Length::Mm(high.height());
    }
    return media;
}

}  // namespace qm::platform

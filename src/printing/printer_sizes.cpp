#include "printing/printer_sizes.h"

#include <QPageSize>
#include <QPrinterInfo>
#include <chrono>
#include <map>
#include <mutex>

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

// What the driver says, asked at most once in a while: every envelope of a
// print checks its size, and asking means reading the driver's PPD again.
constexpr auto kKeptFor = std::chrono::seconds(30);
struct Known {
    std::chrono::steady_clock::time_point asked;
    PrinterMedia media;
};
std::mutex g_knownLock;
std::map<std::string, Known> g_known;

PrinterMedia AskDriver(const std::string& printer) {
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

}  // namespace

PrinterMedia MediaOfPrinter(const std::string& printer) {
    const auto now = std::chrono::steady_clock::now();
    {
        const std::lock_guard<std::mutex> hold(g_knownLock);
        const auto found = g_known.find(printer);
        if (found != g_known.end() && now - found->second.asked < kKeptFor) return found->second.media;
    }
    PrinterMedia media = AskDriver(printer);
    const std::lock_guard<std::mutex> hold(g_knownLock);
    g_known[printer] = {now, media};
    return media;
}

}  // namespace qm::platform

#include "printing/printer_sizes.h"

#include <QPageSize>
#include <QPrinterInfo>
#include <unistd.h>

#include <chrono>
#include <map>
#include <mutex>
#include <utility>

#include <cups/cups.h>
#include <cups/ppd.h>

#include "printing/printers.h"
#include "printing/qt_text.h"

namespace qm::platform {

namespace {

// The driver's own dimensions of each of its page sizes, by keyword, in
// points. Qt reads a PPD's keyword as the standard size of that name
// ("B5" as JIS B5, 182 x 257 mm) where a driver may define another (HP's
// "B5/B5 176x250mm"), so the dimensions come from the PPD itself.
using PpdSizes = std::map<std::string, std::pair<double, double>>;

// The PPD functions are the only way to a queue's sizes by the keyword Qt
// reports them by; CUPS marks them deprecated in favour of the IPP media
// functions, which name sizes by PWG names instead.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
PpdSizes SizesInPpd(const std::string& printer) {
    PpdSizes sizes;
    const char* fetched = cupsGetPPD(printer.c_str());
    if (!fetched) return sizes;
    const std::string file = fetched;
    ppd_file_t* ppd = ppdOpenFile(file.c_str());
    ::unlink(file.c_str());
    if (!ppd) return sizes;
    for (int i = 0; i < ppd->num_sizes; ++i) {
        const ppd_size_t& size = ppd->sizes[i];
        if (size.width > 0 && size.length > 0) sizes[size.name] = {size.width, size.length};
    }
    ppdClose(ppd);
    return sizes;
}
#pragma GCC diagnostic pop

Paper PaperOf(const QPageSize& size, const PpdSizes& ppd) {
    QSizeF mm = size.size(QPageSize::Millimeter);
    const std::string key = FromQt(size.key());
    if (const auto own = ppd.find(key); own != ppd.end()) {
        constexpr double kMmPerPoint = 25.4 / 72;
        mm = QSizeF(own->second.first * kMmPerPoint, own->second.second * kMmPerPoint);
    }
    const Length a = Length::Mm(mm.width()), b = Length::Mm(mm.height());
    // The spooler is asked by the driver's own name for the size, which it always knows.
    return {key, FromQt(size.name()), std::min(a, b), std::max(a, b)};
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
    const PpdSizes ppd = SizesInPpd(printer);
    for (const QPageSize& size : sizes) {
        if (size.isValid()) media.sizes.push_back(PaperOf(size, ppd));
    }
    if (const QPageSize paper = info.defaultPageSize(); paper.isValid()) media.defaultPaper = PaperOf(paper, ppd);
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

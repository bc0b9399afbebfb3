#include <QDir>
#include <QPrinterInfo>
#include <QStandardPaths>

#include "printing/printers.h"
#include "printing/qt_text.h"
#include "printing/test_seams.h"

#include <utility>

namespace qm::platform {

namespace {
std::function<bool(std::vector<std::string>&)> g_listing;
}

std::string PdfFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty()) folder = QDir::homePath();
    return FromQt(folder + QStringLiteral("/Quillmark Envelopes"));
}

bool ListPrinters(std::vector<std::string>& names) {
    names.clear();
    if (g_listing) return g_listing(names);
    for (const QString& name : QPrinterInfo::availablePrinterNames()) names.push_back(FromQt(name));
    names.emplace_back(kPdfPrinterName);
    return !names.empty();
}

PrinterListing SetPrinterListingForTesting(PrinterListing listing) {
    return std::exchange(g_listing, std::move(listing));
}

}  // namespace qm::platform

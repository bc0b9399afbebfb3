// The pages Qt lays jobs out on: the printing system's paper codes, an
// envelope's page, a tray's paper, the PDF printer's page with its quarter
// inch, and the "KEY=value,..." page settings a printer is opened with.
#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <memory>
#include <string>

#include "model/envelope/envelope_size.h"
#include "model/envelope/printer_media.h"

namespace qm::platform {

// Every job is drawn at this resolution, and the preview at it, scaled.
inline constexpr int kResolution = 600;

// The page of a printing system's paper code (20 is the #10 envelope); Letter
// for a code it has none for.
QPageSize::PageSizeId PaperFromCode(int code);

// The envelope's page: the paper of its code, or a size of its own.
QPageSize EnvelopePage(const EnvelopeSize& size);

// The tray's paper, upright: Qt's own page where the size is one (Letter, A4).
QPageSize TrayPage(const Paper& tray);

// The PDF printer's page: the sheet with a printable area a quarter inch in
// from every edge, as on a typical desktop printer, so that a PDF printed
// later puts the blocks where a direct print would.
QPageLayout PdfLayout(const QPageSize& size, QPageLayout::Orientation orientation);

// The PDF writer of a job's document on `device`: at kResolution, titled,
// made by Quillmark, on the page of `layout`.
std::unique_ptr<QPdfWriter> NewJobWriter(QIODevice* device, const std::string& title, const QPageLayout& layout);

// What "ORIENTATION=2,PAPERSIZE=0,PAPERWIDTH=280,PAPERLENGTH=890,MEDIA=w79h252,
// DIECUT=1" asks for (keys in any letter case; see PrintPack::OpenPrinter).
struct PageSettings {
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QPageSize paper = QPageSize(QPageSize::Letter);
    bool orientationGiven = false, paperGiven = false;
    std::string driverMedia;  // the driver's own name of the page, asked of the spooler as it is
    bool dieCut = false;      // a roll of die-cut labels, not continuous tape
};
PageSettings ReadPageSettings(const std::string& settings);

}  // namespace qm::platform

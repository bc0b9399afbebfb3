// PrintPack on Qt: every job is drawn by Qt's PDF writer. A job for the
// built-in PDF printer goes to its file; a job for a system printer is laid
// out on the page Qt's CUPS support reports for it (paper and printable area)
// and handed to the spooler directly, so that a refusal comes back with the
// spooler's own reason.
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QTransform>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "os/environment.h"
#include "os/files.h"
#include "model/envelope/feed_placement.h"
#include "printing/print_pack.h"
#include "printing/printers.h"
#include "printing/test_seams.h"
#include "printing/qt_text.h"
#include "printing/qt_pages.h"
#include "printing/qt_pdf_output.h"
#include "printing/qt_preview_surface.h"
#include "printing/qt_spooled_output.h"
#include "printing/spooler.h"
#include "printing/while_events_turn.h"

namespace qm::platform {

namespace {

constexpr int64_t kLargestPoints = 1000;
constexpr Length kNominalOrigin = Length::Inches(0.25);
constexpr Length kAnyPaper = Length::Inches(1000);  // the printable size where no paper is open

double Round(double v) { return std::nearbyint(v); }  // the default rounding mode: half to even

class QtPrintPack final : public PrintPack {
public:
    Outcome OpenPrinter(const std::string& name, const std::string& pageSettings) override {
        target_ = name;
        return Result(OpenNamed(name, pageSettings));
    }
    Outcome OpenPdfFile(const std::string& path, const std::string& pageSettings) override {
        target_ = path;
        return Result(OpenFile(path, pageSettings));
    }
    void PlaceNextEnvelope(const EnvelopeSize& size, const PrinterFeed& feed, const Paper& tray) override {
        nextPlacement_ = Placement{size, feed, tray};
    }
    Outcome StartJob(const std::string& title) override { return Result(Start(title)); }
    Outcome NewPage() override { return Result(AddPage()); }
    Outcome EndJob() override { return Result(End()); }

private:
    bool OpenNamed(const std::string& name, const std::string& pageSettings) {
        Release();
        placement_ = std::exchange(nextPlacement_, std::nullopt);
        QString printerName = ToQt(name);
        if (printerName.isEmpty()) printerName = QPrinterInfo::defaultPrinterName();
        if (printerName.isEmpty()) printerName = QLatin1String(kPdfPrinterName);
        if (printerName == QLatin1String(kPdfPrinterName)) {
            pdf_ = true;
            ApplyPageSettings(pageSettings, nullptr);
            feedTransform_ = FeedTransform();
            return true;
        }
        const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
        if (info.isNull()) {
            // The spooler says why, when it can: the queue was removed, or it does not answer.
            const std::string queue = FromQt(printerName);
            const PrinterState state =
                WhileEventsTurn([&queue] { return AskPrinterState(queue, kPrinterStateTimeoutMs); });
            return Fail(state.answered || state.error.empty() ? "the printer is not installed" : state.error);
        }
        QPrinter printer(info, QPrinter::HighResolution);
        if (!printer.isValid()) return Fail("the printer cannot be used");
        printer.setResolution(kResolution);
        ApplyPageSettings(pageSettings, &printer);
        queue_ = FromQt(printerName);
        printerLayout_ = printer.pageLayout();
        feedTransform_ = FeedTransform();
        return true;
    }

    bool OpenFile(const std::string& path, const std::string& pageSettings) {
        Release();
        placement_ = std::exchange(nextPlacement_, std::nullopt);
        pdf_ = true;
        namedPdf_ = path;
        ApplyPageSettings(pageSettings, nullptr);
        feedTransform_ = FeedTransform();
        return true;
    }

    Outcome Result(bool ok) const { return ok ? Outcome::Done() : Outcome::Failed(target_, lastError_); }

public:
    PagePoint DrawingOrigin() const override {
        if (queue_.empty() && !pdf_) return {kNominalOrigin, kNominalOrigin};
        const QRect printable = PageLayout().paintRectPixels(DpiX());
        return {Length::DeviceUnits(printable.left()), Length::DeviceUnits(printable.top())};
    }

    PagePoint PrintableSize() const override {
        if (queue_.empty() && !pdf_) return {kAnyPaper, kAnyPaper};
        const QRect printable = PageLayout().paintRectPixels(DpiX());
        return {Length::DeviceUnits(printable.width()), Length::DeviceUnits(printable.height())};
    }

    void SetUnit(int unit) override { unit_ = unit; }

    void SelectFont(const std::string& face, int points, int styleBits) override {
        // Sizes are bounded so the cell height never overflows.
        const int64_t bounded = std::clamp<int64_t>(points, 1, kLargestPoints);
        const int cellHeight = static_cast<int>(bounded * DpiY() / static_cast<int64_t>(Length::kPointsPerInch));
        QFont font(ToQt(face));
        font.setBold((styleBits & 256) != 0);
        font.setItalic((styleBits & 512) != 0);
        font.setPixelSize(1000);
        QFontMetricsF reference(font);
        const double cellPerPixel = (reference.ascent() + reference.descent()) / 1000.0;
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(cellHeight / cellPerPixel))));
        font_ = font;
        lineHeight_ = std::max(1, cellHeight);
    }

    BoxF MeasureTextBox(double x, double y, double, double, const std::string& text) override {
        const QStringList lines = ToQt(text).split(u'\n');
        QFontMetricsF metrics(Font());
        double width = 0;
        for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
        return {Round(ToPixels(x)), Round(ToPixels(y)), std::ceil(width),
                LineHeight() * static_cast<double>(lines.size())};
    }

    void DrawTextBox(double x, double y, double w, double h, const std::string& text) override {
        QPainter* painter = Painter();
        if (!painter) return;
        const QRectF box(Round(ToPixels(x)), Round(ToPixels(y)), Round(ToPixels(w)), Round(ToPixels(h)));
        painter->save();
        painter->setClipRect(box);
        painter->setFont(Font());
        painter->setPen(Qt::black);
        QFontMetricsF metrics(Font());
        const QStringList lines = ToQt(text).split(u'\n');
        for (int i = 0; i < lines.size(); ++i) {
            painter->drawText(QPointF(box.x(), box.y() + i * LineHeight() + metrics.ascent()), lines[i]);
        }
        painter->restore();
    }

    void DrawPicture(const Picture& picture, double x, double y, double w, double h) override {
        QPainter* painter = Painter();
        if (!painter || picture.width <= 0 || picture.height <= 0) return;
        QImage image(reinterpret_cast<const uchar*>(picture.pixels.data()), picture.width, picture.height,
                     picture.width * 4, QImage::Format_ARGB32);
        const QRectF target(Round(ToPixels(x)), Round(ToPixels(y)), Round(ToPixels(w)), Round(ToPixels(h)));
        painter->drawImage(target, image.convertToFormat(QImage::Format_RGB32));  // opaque
    }

    void DrawLine(double x1, double y1, double x2, double y2) override {
        QPainter* painter = Painter();
        if (!painter) return;
        painter->save();
        // In the preview a line is a guide (a label's outline), drawn over
        // the band the printer cannot print too.
        if (painter == preview_.Painter()) painter->setClipping(false);
        painter->setPen(QPen(Qt::black, Length::Mm(0.1).PixelsAt(DpiX())));
        painter->drawLine(QPointF(ToPixels(x1), ToPixels(y1)), QPointF(ToPixels(x2), ToPixels(y2)));
        painter->restore();
    }

private:
    bool Start(const std::string& title) {
        lastPdf_.clear();
        if (queue_.empty() && !pdf_) return Fail("no printer is open");
        if (painter_) return Fail("a job is already running");
        std::string error;
        if (pdf_ && !pdfOutput_.Start(namedPdf_, title, pdfLayout_, error)) return Fail(error);
        if (!queue_.empty() && !spooled_.Start(queue_, title, SpoolerOptions(), printerLayout_, error))
            return Fail(error);
        painter_ = std::make_unique<QPainter>();
        if (!painter_->begin(Device())) {
            painter_.reset();
            pdfOutput_.Drop();
            spooled_.Drop();
            return Fail(pdf_ ? "the file cannot be written" : "the job cannot start");
        }
        if (feedTransform_) painter_->setTransform(*feedTransform_, true);
        return true;
    }

    bool AddPage() {
        if (!painter_) return Fail("no job is running");
        if (!Device()->newPage()) return Fail("the page cannot be added");
        return true;
    }

    bool End() {
        if (!painter_) return Fail("no job is running");
        const bool ended = painter_->end();
        painter_.reset();
        std::string error;
        if (!pdf_) return spooled_.End(ended, error) ? true : Fail(error);
        return pdfOutput_.End(ended, lastPdf_, error) ? true : Fail(error);
    }

    // The spooler is asked for the page's media and one side. The document's
    // page is turned already: no "landscape" option, which would turn it
    // again (or, without a value, read as "not landscape"). A label
    // printer's roll of die-cut labels takes its driver's option for that
    // media (where it has one), not continuous tape.
    SpoolerJob::Options SpoolerOptions() const {
        SpoolerJob::Options options = {{"media", Media()}, {"sides", "one-sided"}};
        if (page_.dieCut) options.emplace_back("MediaType", "Labels");
        return options;
    }

public:
    int StartPreview(int width, int height) override {
        if (queue_.empty() && !pdf_) {
            preview_.Clear();
            return 0;
        }
        return preview_.Start(PageLayout(), width, height, feedTransform_) ? 1 : 0;
    }

    void StopPreview() override { preview_.Stop(); }

    std::optional<Picture> PreviewPicture(int page) override {
        if (page != 0) return std::nullopt;
        return preview_.Take();
    }

    std::string LastPdfFile() const override { return lastPdf_; }

    void Cleanup() override {
        Release();
        preview_.Clear();
        font_.reset();
    }

private:
    QPagedPaintDevice* Device() { return pdf_ ? pdfOutput_.Writer() : spooled_.Writer(); }
    QPageLayout PageLayout() const { return queue_.empty() ? pdfLayout_ : printerLayout_; }

    bool Fail(std::string reason) {
        lastError_ = std::move(reason);
        return false;
    }

    void Release() {
        StopPreview();
        if (painter_) painter_->end();
        painter_.reset();
        pdfOutput_.Drop();
        spooled_.Drop();
        queue_.clear();
        pdf_ = false;
        namedPdf_.clear();
        page_ = PageSettings{};
        placement_.reset();
        feedTransform_.reset();
    }

    // Sets the page of the printer, or of the PDF printer when there is none.
    void ApplyPageSettings(const std::string& settings, QPrinter* printer) {
        page_ = ReadPageSettings(settings);
        if (placement_) {
            const PrinterFeed& feed = placement_->feed;
            const bool acrossTray = feed.position != FeedPosition::Printer;
            page_.paper = acrossTray ? TrayPage(placement_->tray) : EnvelopePage(placement_->size);
            page_.orientation =
                acrossTray || TurnedAQuarter(feed.orientation) ? QPageLayout::Portrait : QPageLayout::Landscape;
            page_.orientationGiven = page_.paperGiven = true;
        }
        if (printer) {
            if (page_.orientationGiven) printer->setPageOrientation(page_.orientation);
            if (page_.paperGiven) printer->setPageSize(page_.paper);
        }
        pdfLayout_ = PdfLayout(page_.paper, page_.orientation);
    }

    // What the spooler is asked for: the placed envelope's media (the tray's
    // paper across a tray), else Qt's name for the page.
    std::string Media() const {
        if (!page_.driverMedia.empty()) return page_.driverMedia;
        if (!placement_) return FromQt(printerLayout_.pageSize().key());
        if (placement_->feed.position != FeedPosition::Printer) return placement_->tray.media;
        return placement_->size.media;
    }

    // The turn and shift of every drawing on the open page, none when the
    // envelope lies as it is drawn. Drawing is in the envelope's own frame,
    // from its printable corner; the frame is turned onto the page, placed
    // across a letter tray, and shifted as the printer's settings say.
    // The envelope's turn, place and shift onto the page, in the painter's
    // pixels (from the printable area's corner).
    std::optional<QTransform> FeedTransform() const {
        if (!placement_ || placement_->feed.IsPlain()) return std::nullopt;
        const QPageLayout layout = PageLayout();
        const QRectF printable = layout.paintRectPixels(DpiX());
        const Length sheetWidth = Length::Mm(layout.fullRect(QPageLayout::Millimeter).width());
        const EnvelopeOnPage m = PlaceEnvelope(placement_->size, placement_->feed, sheetWidth);
        const double perMm = Length::Mm(1).PixelsAt(DpiX());
        const QTransform onPage(m.xx, m.yx, m.xy, m.yy, m.dx.mm(), m.dy.mm());  // Qt's row-vector order
        return QTransform::fromTranslate(printable.left(), printable.top()) *
               QTransform::fromScale(1 / perMm, 1 / perMm) * onPage * QTransform::fromScale(perMm, perMm) *
               QTransform::fromTranslate(-printable.left(), -printable.top());
    }

    QFont Font() const { return font_ ? *font_ : QFont(); }
    // Lines stand one cell height apart: ascent plus descent, no leading.
    double LineHeight() const {
        if (font_) return lineHeight_;
        QFontMetricsF metrics(Font());
        return std::floor(metrics.ascent() + metrics.descent());
    }
    bool Previewing() const { return preview_.Painter() != nullptr; }
    QPainter* Painter() { return Previewing() ? preview_.Painter() : painter_.get(); }
    // Every job is drawn at kResolution, and the preview at it, scaled.
    static int DpiX() { return kResolution; }
    static int DpiY() { return kResolution; }

    double ToPixels(double v) const {
        switch (unit_) {
            case 0: return v;
            case 1: return v * DpiX() / 10.0;  // tenths of an inch
            default: return Length::Mm(v).PixelsAt(DpiX());
        }
    }

    struct Placement {
        EnvelopeSize size;
        PrinterFeed feed;
        Paper tray;
    };
    std::optional<Placement> nextPlacement_, placement_;  // see PlaceNextEnvelope
    std::optional<QTransform> feedTransform_;
    std::string queue_;          // the system printer open, empty for none or the PDF printer
    PageSettings page_;          // what the page settings asked for
    QPageLayout printerLayout_;  // its envelope page: paper and printable area
    SpooledOutput spooled_;      // while a job for it runs: the job at the spooler and its document
    // The PDF printer: its page, and while a job runs, its file.
    QPageLayout pdfLayout_ = PdfLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait);
    PdfOutput pdfOutput_;
    std::unique_ptr<QPainter> painter_;
    PreviewSurface preview_;
    std::optional<QFont> font_;  // released by Cleanup, before the window system ends
    int lineHeight_ = 0;         // the selected font's cell height in pixels
    std::string namedPdf_;       // the file the caller named, or empty for the documents folder
    std::string lastPdf_;
    std::string lastError_;  // why the last operation failed
    std::string target_;     // the printer or PDF file opened last
    bool pdf_ = false;
    int unit_ = 2;
};

// Stands in while no PrintSystem lives: every printer fails to open.
class NoPrintPack final : public PrintPack {
public:
    Outcome OpenPrinter(const std::string& name, const std::string&) override { return NotStarted(name); }
    Outcome OpenPdfFile(const std::string& path, const std::string&) override { return NotStarted(path); }
    void PlaceNextEnvelope(const EnvelopeSize&, const PrinterFeed&, const Paper&) override {}
    PagePoint DrawingOrigin() const override { return {Length::Inches(0.25), Length::Inches(0.25)}; }
    PagePoint PrintableSize() const override { return {kAnyPaper, kAnyPaper}; }
    void SetUnit(int) override {}
    void SelectFont(const std::string&, int, int) override {}
    BoxF MeasureTextBox(double x, double y, double, double, const std::string&) override { return {x, y, 0, 0}; }
    void DrawTextBox(double, double, double, double, const std::string&) override {}
    void DrawPicture(const Picture&, double, double, double, double) override {}
    void DrawLine(double, double, double, double) override {}
    Outcome StartJob(const std::string&) override { return NotStarted(""); }
    Outcome NewPage() override { return NotStarted(""); }
    Outcome EndJob() override { return NotStarted(""); }
    static Outcome NotStarted(const std::string& target) { return Outcome::Failed(target, "printing is not started"); }
    int StartPreview(int, int) override { return 0; }
    void StopPreview() override {}
    std::optional<Picture> PreviewPicture(int) override { return std::nullopt; }
    std::string LastPdfFile() const override { return {}; }
    void Cleanup() override {}
};

NoPrintPack g_noPack;
PrintPack* g_installed = nullptr;
PrintPack* g_system = nullptr;

}  // namespace

struct PrintSystem::Parts {
    bool started = false;
    PrintPack* outer = nullptr;  // the system's pack before this one (a batch run inside the program's tests)
    QtPrintPack pack;
};

PrintSystem::PrintSystem() : parts_(std::make_unique<Parts>()) {
    parts_->started = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (!parts_->started) return;
    KeepLargeBuffersOnHeap();
    parts_->outer = g_system;
    g_system = &parts_->pack;
}

PrintSystem::~PrintSystem() {
    if (!parts_->started) return;
    g_system = parts_->outer;
    parts_->pack.Cleanup();  // its fonts and printers go before the application
}

bool PrintSystem::Started() const { return parts_->started; }

PrintPack& PrintSystem::Pack() { return parts_->pack; }

PrintPack& Printing() {
    if (g_installed) return *g_installed;
    return g_system ? *g_system : g_noPack;
}

PrintPack* SetPrintPackForTesting(PrintPack* pack) { return std::exchange(g_installed, pack); }

std::function<void()> SetBeforeSendingForTesting(std::function<void()> hook) {
    return SpooledOutput::SetBeforeSending(std::move(hook));
}

}  // namespace qm::platform

// PrintPack on Qt: every job is drawn by Qt's PDF writer. A job for the
// built-in PDF printer goes to its file; a job for a system printer is laid
// out on the page Qt's CUPS support reports for it (paper and printable area)
// and handed to the spooler directly, so that a refusal comes back with the
// spooler's own reason.
#include <QColor>
#include <QDir>
#include <QFileInfo>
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
#include <QTemporaryFile>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "os/files.h"
#include "model/envelope/feed_placement.h"
#include "printing/print_pack.h"
#include "printing/printers.h"
#include "printing/test_seams.h"
#include "printing/qt_text.h"
#include "printing/spooler.h"
#include "printing/while_events_turn.h"

namespace qm::platform {

namespace {

std::function<void()> g_beforeSending;  // a test's stand-in for a slow spooler

constexpr int kResolution = 600;
// The preview's band where the printer cannot print.
constexpr QRgb kUnprintableBand = 0xFFE4E4E4;
constexpr int64_t kLargestPoints = 1000;
constexpr Length kNominalOrigin = Length::Inches(0.25);
constexpr Length kAnyPaper = Length::Inches(1000);  // the printable size where no paper is open

double Round(double v) { return std::nearbyint(v); }  // the default rounding mode: half to even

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

// The envelope's page: the paper of its code, or a size of its own.
QPageSize EnvelopePage(const EnvelopeSize& size) {
    if (size.paperCode != 0) {
        // Qt's paper, when it stands short side first as the others do (Qt's B6 envelope lies down).
        const QPageSize paper(PaperFromCode(size.paperCode));
        const QSizeF mm = paper.size(QPageSize::Millimeter);
        if (mm.width() <= mm.height()) return paper;
    }
    return QPageSize(QSizeF(size.height.mm(), size.width.mm()), QPageSize::Millimeter, QString::fromLatin1(size.media),
                     QPageSize::ExactMatch);
}

// The tray's paper, upright: Qt's own page where the size is one (Letter, A4).
QPageSize TrayPage(const Paper& tray) {
    return QPageSize(QSizeF(tray.width.mm(), tray.length.mm()), QPageSize::Millimeter, ToQt(tray.name),
                     QPageSize::FuzzyMatch);
}

// "Quillmark - JOHN SMITH" -> a name safe in any folder.
QString SafeFileName(const QString& title) {
    QString name;
    for (QChar c : title) name += (c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c)) ? QChar(u'_') : c;
    name = name.trimmed();
    while (name.startsWith(u'.')) name.remove(0, 1);
    return name.isEmpty() ? QStringLiteral("Quillmark") : name;
}

// File names stay well under the system's 255 bytes with " (NNNN).pdf" added.
constexpr int kMaxBaseNameBytes = 200;

// The name cut to the byte bound without splitting a character.
QString CutToBytes(QString name, int bytes) {
    while (!name.isEmpty() && QFile::encodeName(name).size() > bytes) {
        name.chop(name.size() >= 2 && name.back().isLowSurrogate() ? 2 : 1);
    }
    return name.trimmed();
}

// Creates the first unused "BASE.pdf", "BASE (2).pdf", ... exclusively; an
// existing file or link of a name is never opened.
std::optional<FileBeingWritten> CreateUnusedPdf(const QString& folder, const QString& base, FileResult& result) {
    for (int n = 1; n <= 10000; ++n) {
        const QString name = n == 1 ? base + QStringLiteral(".pdf") : QStringLiteral("%1 (%2).pdf").arg(base).arg(n);
        std::optional<FileBeingWritten> file =
            FileBeingWritten::Create(QFile::encodeName(folder + u'/' + name).toStdString(), false, result);
        if (file || result.error != EEXIST) return file;
    }
    return std::nullopt;
}

// The PDF printer's page: the sheet with a printable area a quarter inch in
// from every edge, as on a typical desktop printer, so that a PDF printed
// later puts the blocks where a direct print would.
constexpr double kPdfMargin = 18;  // points: a quarter inch
QPageLayout PdfLayout(const QPageSize& size, QPageLayout::Orientation orientation) {
    return QPageLayout(size, orientation, QMarginsF(kPdfMargin, kPdfMargin, kPdfMargin, kPdfMargin),
                       QPageLayout::Point);
}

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
        if (painter == previewPainter_.get()) painter->setClipping(false);
        painter->setPen(QPen(Qt::black, Length::Mm(0.1).PixelsAt(DpiX())));
        painter->drawLine(QPointF(ToPixels(x1), ToPixels(y1)), QPointF(ToPixels(x2), ToPixels(y2)));
        painter->restore();
    }

private:
    bool Start(const std::string& title) {
        lastPdf_.clear();
        if (queue_.empty() && !pdf_) return Fail("no printer is open");
        if (painter_) return Fail("a job is already running");
        if (pdf_ && !StartPdf(ToQt(title))) return false;
        if (!queue_.empty() && !StartSpooled(title)) return false;
        painter_ = std::make_unique<QPainter>();
        if (!painter_->begin(Device())) {
            painter_.reset();
            DropPdf();
            DropSpooled();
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
        if (!pdf_) return EndSpooled(ended);
        return EndPdf(ended);
    }

public:
    int StartPreview(int width, int height) override {
        preview_ = QImage();
        if ((queue_.empty() && !pdf_) || width <= 0 || height <= 0) return 0;
        const QPageLayout layout = PageLayout();
        const QRect page = layout.fullRectPixels(DpiX());
        const QRect printable = layout.paintRectPixels(DpiX());
        if (page.isEmpty() || printable.isEmpty()) return 0;
        const double scale =
            std::min(static_cast<double>(width) / page.width(), static_cast<double>(height) / page.height());
        preview_ = QImage(std::max(1, static_cast<int>(std::lround(page.width() * scale))),
                          std::max(1, static_cast<int>(std::lround(page.height() * scale))), QImage::Format_RGB888);
        preview_.fill(QColor::fromRgb(kUnprintableBand));
        previewPainter_ = std::make_unique<QPainter>(&preview_);
        previewPainter_->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                                        QPainter::SmoothPixmapTransform);
        previewPainter_->scale(scale, scale);
        previewPainter_->translate(printable.topLeft());
        const QRect area(QPoint(0, 0), printable.size());
        previewPainter_->fillRect(area, Qt::white);
        previewPainter_->setClipRect(area);
        if (feedTransform_) previewPainter_->setTransform(*feedTransform_, true);
        return 1;
    }

    void StopPreview() override {
        if (previewPainter_) previewPainter_->end();
        previewPainter_.reset();
    }

    std::optional<Picture> PreviewPicture(int page) override {
        if (page != 0 || preview_.isNull()) return std::nullopt;
        QImage image = preview_.convertToFormat(QImage::Format_ARGB32);
        Picture picture;
        picture.width = image.width();
        picture.height = image.height();
        picture.pixels.resize(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
        for (int y = 0; y < picture.height; ++y) {
            std::memcpy(picture.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(picture.width),
                        image.constScanLine(y), static_cast<size_t>(picture.width) * 4);
        }
        return picture;
    }

    std::string LastPdfFile() const override { return lastPdf_; }

    void Cleanup() override {
        Release();
        preview_ = QImage();
        font_.reset();
    }

private:
    // Opens the job's file, created exclusively: in the documents folder under
    // a name of the title, or the file the caller named (written beside it and
    // put in place when the job ends). The writer goes to that file.
    bool StartPdf(const QString& title) {
        FileResult created;
        std::optional<FileBeingWritten> file;
        if (!namedPdf_.empty() && IsStreamOutput(namedPdf_)) {
            // A device, a FIFO or "-": written into as it is, never replaced.
            const std::optional<int> fd = OpenStreamOutput(namedPdf_, created);
            if (!fd) return Fail("the file " + PathText(namedPdf_) + " cannot be written: " + ErrorText(created.error));
            pdfOut_ = std::make_unique<QFile>();
            if (!pdfOut_->open(*fd, QIODevice::WriteOnly,
                               *fd == 1 ? QFileDevice::DontCloseHandle : QFileDevice::AutoCloseHandle)) {
                pdfOut_.reset();
                return Fail("the file " + PathText(namedPdf_) + " cannot be written");
            }
            streaming_ = true;
        } else if (!namedPdf_.empty()) {
            file = FileBeingWritten::Create(namedPdf_, true, created);
            if (!file)
                return Fail("the file " + PathText(namedPdf_) + " cannot be written: " + ErrorText(created.error));
        } else {
            const QString folder = ToQt(PdfFolder());
            if (!QDir().mkpath(folder)) return Fail("the folder " + FromQt(folder) + " cannot be made");
            file = CreateUnusedPdf(folder, CutToBytes(SafeFileName(title), kMaxBaseNameBytes), created);
            if (!file) {
                return Fail("no file can be made in the folder " + FromQt(folder) + ": " + ErrorText(created.error));
            }
        }
        if (!streaming_) {
            pdfOut_ = std::make_unique<QFile>();
            if (!pdfOut_->open(file->Descriptor(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
                pdfOut_.reset();
                return Fail("the file " + PathText(file->Path()) + " cannot be written");
            }
            pdfFile_ = std::move(file);
        }
        writer_ = std::make_unique<QPdfWriter>(pdfOut_.get());
        writer_->setResolution(kResolution);
        writer_->setTitle(title);
        writer_->setCreator(QStringLiteral("Quillmark"));
        writer_->setPageLayout(pdfLayout_);
        return true;
    }

    // The file is kept only when every byte reached the disk.
    bool EndPdf(bool ended) {
        writer_.reset();  // the painter has ended: the writer has nothing more to write
        if (streaming_) {
            streaming_ = false;
            const bool flushed = ended && pdfOut_->flush() && pdfOut_->error() == QFileDevice::NoError;
            const std::string reason = FromQt(pdfOut_->errorString());
            pdfOut_->close();
            pdfOut_.reset();
            if (!flushed) return Fail("the file " + PathText(namedPdf_) + " could not be written: " + reason);
            lastPdf_ = namedPdf_;
            return true;
        }
        const std::string path = pdfFile_ ? pdfFile_->Path() : std::string();
        bool written =
            ended && pdfOut_ && pdfOut_->flush() && pdfOut_->error() == QFileDevice::NoError && pdfOut_->size() > 0;
        const std::string reason = pdfOut_ ? FromQt(pdfOut_->errorString()) : std::string();
        pdfOut_.reset();
        if (!written) {
            DropPdf();
            return Fail("the file " + PathText(path) + " could not be written" + (reason.empty() ? "" : ": " + reason));
        }
        const FileResult committed = pdfFile_->Commit();
        pdfFile_.reset();
        if (!committed.ok) {
            return Fail("the file " + PathText(path) + " could not be written: " + ErrorText(committed.error));
        }
        lastPdf_ = path;
        return true;
    }

    // Creates the job at the spooler, which may refuse it at once, and the
    // temporary file its document is written to.
    bool StartSpooled(const std::string& title) {
        // The document's page is turned already: no "landscape" option, which
        // would turn it again (or, without a value, read as "not landscape").
        SpoolerJob::Options options = {{"media", Media()}, {"sides", "one-sided"}};
        // A label printer's roll of die-cut labels: its driver's option for
        // that media (where it has one), not continuous tape.
        if (dieCut_) options.emplace_back("MediaType", "Labels");
        std::string reason;
        spooled_ = WhileEventsTurn([&] { return SpoolerJob::Create(queue_, title, options, reason); });
        if (!spooled_) return Fail(reason);
        spoolFile_ = std::make_unique<QTemporaryFile>();
        if (!spoolFile_->open()) {
            const std::string error = FromQt(spoolFile_->errorString());
            DropSpooled();
            return Fail("the job's document cannot be written: " + error);
        }
        writer_ = std::make_unique<QPdfWriter>(spoolFile_.get());
        writer_->setResolution(kResolution);
        writer_->setTitle(ToQt(title));
        writer_->setCreator(QStringLiteral("Quillmark"));
        writer_->setPageLayout(printerLayout_);
        return true;
    }

    // Sends the finished document; the job counts only when the spooler took it.
    bool EndSpooled(bool ended) {
        writer_.reset();
        if (!ended || !spoolFile_->flush() || !spoolFile_->seek(0)) {
            const std::string error = FromQt(spoolFile_->errorString());
            DropSpooled();
            return Fail("the job's document could not be written" + (error.empty() ? "" : ": " + error));
        }
        QTemporaryFile* file = spoolFile_.get();
        std::string reason;
        const bool sent = WhileEventsTurn([&] {
            if (g_beforeSending) g_beforeSending();
            return spooled_->SendPdf([file](char* data, int64_t size) { return file->read(data, size); }, reason);
        });
        DropSpooled();
        return sent ? true : Fail(reason);
    }

    void DropSpooled() {
        if (spooled_) {
            writer_.reset();
            WhileEventsTurn([this] { spooled_.reset(); });  // cancels a job whose document was not sent
        }
        spoolFile_.reset();
    }

    void DropPdf() {
        writer_.reset();
        pdfOut_.reset();
        streaming_ = false;
        pdfFile_.reset();  // removes what was written
    }

    QPagedPaintDevice* Device() { return writer_.get(); }
    QPageLayout PageLayout() const { return queue_.empty() ? pdfLayout_ : printerLayout_; }

    bool Fail(std::string reason) {
        lastError_ = std::move(reason);
        return false;
    }

    void Release() {
        StopPreview();
        if (painter_) painter_->end();
        painter_.reset();
        DropPdf();
        DropSpooled();
        queue_.clear();
        pdf_ = false;
        namedPdf_.clear();
        driverMedia_.clear();
        dieCut_ = false;
        placement_.reset();
        feedTransform_.reset();
    }

    // Sets the page of the printer, or of the PDF printer when there is none.
    void ApplyPageSettings(const std::string& settings, QPrinter* printer) {
        QPageLayout::Orientation orientation = QPageLayout::Portrait;
        QPageSize paper(QPageSize::Letter);
        bool orientationGiven = false, paperGiven = false, customPaper = false;
        int customWidth = 0, customLength = 0;
        for (const QString& pair : ToQt(settings).split(u',', Qt::SkipEmptyParts)) {
            const QString key = pair.section(u'=', 0, 0).trimmed().toUpper();
            const int value = pair.section(u'=', 1).trimmed().toInt();
            if (key == QLatin1String("ORIENTATION")) {
                orientation = value == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
                orientationGiven = true;
            } else if (key == QLatin1String("PAPERSIZE")) {
                paper = QPageSize(PaperFromCode(value));
                paperGiven = true;
                customPaper = value == 0;
            } else if (key == QLatin1String("PAPERWIDTH")) {
                customWidth = value;
            } else if (key == QLatin1String("PAPERLENGTH")) {
                customLength = value;
            } else if (key == QLatin1String("MEDIA")) {
                driverMedia_ = FromQt(pair.section(u'=', 1).trimmed());
            } else if (key == QLatin1String("DIECUT")) {
                dieCut_ = value == 1;
            }
        }
        if (customPaper && customWidth > 0 && customLength > 0) {  // tenths of a millimetre
            paper = QPageSize(QSizeF(customWidth / 10.0, customLength / 10.0), QPageSize::Millimeter, QString(),
                              QPageSize::ExactMatch);
        }
        if (placement_) {
            const PrinterFeed& feed = placement_->feed;
            const bool acrossTray = feed.position != FeedPosition::Printer;
            paper = acrossTray ? TrayPage(placement_->tray) : EnvelopePage(placement_->size);
            orientation =
                acrossTray || TurnedAQuarter(feed.orientation) ? QPageLayout::Portrait : QPageLayout::Landscape;
            orientationGiven = paperGiven = true;
        }
        if (printer) {
            if (orientationGiven) printer->setPageOrientation(orientation);
            if (paperGiven) printer->setPageSize(paper);
        }
        pdfLayout_ = PdfLayout(paper, orientation);
    }

    // What the spooler is asked for: the placed envelope's media (the tray's
    // paper across a tray), else Qt's name for the page.
    std::string Media() const {
        if (!driverMedia_.empty()) return driverMedia_;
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
    bool Previewing() const { return previewPainter_ != nullptr; }
    QPainter* Painter() { return Previewing() ? previewPainter_.get() : painter_.get(); }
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
    std::string driverMedia_;    // the page settings' Media: the driver's name of the page
    bool dieCut_ = false;        // the page settings' DieCut: label media, not continuous tape
    QPageLayout printerLayout_;  // its envelope page: paper and printable area
    // While a job for it runs: the job at the spooler and its document.
    std::unique_ptr<SpoolerJob> spooled_;
    std::unique_ptr<QTemporaryFile> spoolFile_;
    // The PDF printer: its page, and while a job runs, its file and writer.
    QPageLayout pdfLayout_ = PdfLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait);
    std::optional<FileBeingWritten> pdfFile_;
    bool streaming_ = false;  // the job goes into a device, FIFO or the standard output
    std::unique_ptr<QFile> pdfOut_;
    std::unique_ptr<QPdfWriter> writer_;
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<QPainter> previewPainter_;
    QImage preview_;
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
    return std::exchange(g_beforeSending, std::move(hook));
}

}  // namespace qm::platform

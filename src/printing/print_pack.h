// PrintPack: the printing operations the program uses, in its own units.
// Positions and sizes are device pixels (unit 0); every printer is opened at
// 600 dots per inch, so the envelope layout lands at the same place on every
// printer. Coordinates are rounded to whole pixels, an exact half to the even
// neighbour. Besides the system's printers there is a built-in PDF printer,
// "Save as PDF", whose jobs become PDF files in the user's documents folder.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "model/envelope/envelope_size.h"
#include "model/envelope/feed_placement.h"
#include "model/envelope/picture.h"
#include "model/envelope/printer_media.h"
#include "model/settings/printer_feed.h"
#include "os/outcome.h"

namespace qm::platform {

struct BoxF {
    double x = 0, y = 0, w = 0, h = 0;
};

class PrintPack {
public:
    virtual ~PrintPack() = default;

    // Releases any printer opened before, then opens the named printer (empty:
    // the system's default printer, else the PDF printer) with its defaults
    // overridden by "KEY=value,..." page settings: ORIENTATION 1 portrait or
    // 2 landscape, PAPERSIZE a paper code (20 is the #10 envelope; 0 a size
    // of PAPERWIDTH by PAPERLENGTH tenths of a millimetre), MEDIA the driver's
    // name of the page, asked of the spooler as it is, and DIECUT 1 for a roll
    // of die-cut labels. A failure names the printer and says why.
    [[nodiscard]] virtual Outcome OpenPrinter(const std::string& name, const std::string& pageSettings) = 0;

    // Releases any printer opened before, then opens a PDF printer whose jobs
    // write to exactly that file (replacing it), with the page settings as
    // above. Its printable area is the PDF printer's.
    [[nodiscard]] virtual Outcome OpenPdfFile(const std::string& path, const std::string& pageSettings) = 0;

    // How the next printer opened (by OpenPrinter or OpenPdfFile, once) lays
    // the envelope on its page: the page is the envelope's size, turned as
    // the printer's feed says, or the tray's paper with the envelope against
    // its left or right edge or centred; every drawing is then turned and
    // shifted with it, the preview too, and the spooler is asked for the
    // size's media (or the tray's). Without it the page is laid out from the
    // page settings.
    virtual void PlaceNextEnvelope(const EnvelopeSize& size, const PrinterFeed& feed, const Paper& tray) = 0;

    // Where drawing starts on the envelope: the open page's printable corner,
    // its distance from the envelope's left and top edges (every drawing is
    // from that corner, turned with the feed). A quarter inch each way where
    // nothing is open.
    virtual PagePoint DrawingOrigin() const = 0;
    // The printable area's width and height from that corner; as large as
    // any paper where nothing is open.
    virtual PagePoint PrintableSize() const = 0;

    // 0 device pixels, 1 tenths of an inch, 2 millimetres (the initial unit).
    virtual void SetUnit(int unit) = 0;

    // Face, whole points, 256 bold and 512 italic. The font's cell height
    // (ascent plus descent) is points x vertical dpi / 72 pixels.
    virtual void SelectFont(const std::string& face, int points, int styleBits) = 0;

    // The smallest box with top-left corner (x, y) that holds the text, lines
    // broken at line feeds, one natural line height apart. Draws nothing.
    virtual BoxF MeasureTextBox(double x, double y, double w, double h, const std::string& text) = 0;

    // Draws the lines left-aligned from (x, y), clipped to the box; "&" prints
    // as itself.
    virtual void DrawTextBox(double x, double y, double w, double h, const std::string& text) = 0;

    // Draws the picture stretched over the rectangle, opaque.
    virtual void DrawPicture(const Picture& picture, double x, double y, double w, double h) = 0;

    // Draws a black line a tenth of a millimetre wide.
    virtual void DrawLine(double x1, double y1, double x2, double y2) = 0;

    // Starts a job of that title on the open printer and opens its page;
    // fails when no printer is open or the job or its page cannot start.
    // Failures name the open printer (or PDF file) and say why.
    [[nodiscard]] virtual Outcome StartJob(const std::string& title) = 0;
    // Ends the page and opens the next one of the same job; fails when there
    // is no job or the page cannot be added.
    [[nodiscard]] virtual Outcome NewPage() = 0;
    // Ends the job and hands it to the spooler or closes its file; fails when
    // there was no job or it could not be finished.
    [[nodiscard]] virtual Outcome EndJob() = 0;

    // Draws into a picture of the open page instead of the page: the whole
    // sheet scaled to fit within width x height, white, with the part the
    // printer cannot print on shown as a light band. Later drawing is in the
    // same units as on the page and lands where it would on paper, clipped to
    // the printable area. 0, with no picture, when no printer is open or the
    // page reports no size.
    virtual int StartPreview(int width, int height) = 0;
    virtual void StopPreview() = 0;
    // The preview picture of that page, or none.
    virtual std::optional<Picture> PreviewPicture(int page) = 0;

    // The PDF file the last job of the PDF printer wrote, empty when the last
    // job went elsewhere or failed.
    virtual std::string LastPdfFile() const = 0;

    // Releases the printer at program end.
    virtual void Cleanup() = 0;
};

// The pack the program prints through: the one installed for tests, else the
// one a PrintSystem owns, else a pack that opens no printer.
PrintPack& Printing();

// Printing for a front end: owns the system's print pack. The front end makes
// the Qt GUI application in main() first (a QApplication for the window, a
// QGuiApplication on the offscreen platform without one); with none, the
// system is not started and no printer opens. Printing() reaches the pack of
// the newest one while it lives, then the one before it again.
class PrintSystem {
public:
    PrintSystem();
    ~PrintSystem();
    PrintSystem(const PrintSystem&) = delete;
    PrintSystem& operator=(const PrintSystem&) = delete;

    bool Started() const;
    PrintPack& Pack();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;  // the application first, then the pack
};

// The command line of a Qt GUI application on the offscreen platform, for a
// program that never shows a window (quillmark-batch, headless tests): it
// needs no display, whatever DISPLAY or WAYLAND_DISPLAY name.
//   OffscreenArguments arguments(argv[0]);
//   QGuiApplication application(arguments.argc, arguments.argv);
struct OffscreenArguments {
    explicit OffscreenArguments(char* program) : argv{program, platformFlag, offscreen, nullptr} {}
    OffscreenArguments(const OffscreenArguments&) = delete;
    OffscreenArguments& operator=(const OffscreenArguments&) = delete;
    int argc = 3;
    char platformFlag[10] = "-platform";
    char offscreen[10] = "offscreen";
    char* argv[4];
};

}  // namespace qm::platform

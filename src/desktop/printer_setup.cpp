/*
 * Runs the printer setup window and draws the picture of the envelope in its tray.
 * SetupWindow::Run reads the printer's saved feed, builds the controls from it and hands over to
 * Loop, which waits for events until the window closes. Changing a list redraws the picture
 * through ShowTray and TrayPicture. OK and the test button both go through Keep, which reads the
 * shown values with Shown and saves them. TrayPicture works out a scale from the envelope size and
 * the feed, then paints filled boxes with TrayDrawing, each one over the ones before; the class
 * keeps no copy of the shown values and reads them from the controls each time.
 */
#include "desktop/printer_setup.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "desktop/controls.h"
#include "desktop/placement.h"
#include "desktop/print_command.h"
#include "desktop/program.h"
#include "printing/render_envelope.h"
#include "printing/test_envelope.h"
#include "widgets/dialogs.h"
#include "widgets/window.h"

namespace qm {

namespace {

constexpr int kWidth = 520;
constexpr int kHeight = 260;
// Size of the tray picture; ShowTray asks TrayPicture for exactly this size, the same as the
// picture box.
constexpr int kPictureWidth = 200;
constexpr int kPictureHeight = 170;
// The narrowest tray drawn when the envelope sits at a position across a tray rather than at the
// printer's own size.
constexpr double kLetterWidthMm = 215.9;

// Pixel colours of the tray picture, painted in the order the shapes are placed.
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kTray = 0xFFD0D0D0;
constexpr uint32_t kOutline = 0xFF303030;
constexpr uint32_t kStamp = 0xFFB03030;
constexpr uint32_t kLines = 0xFF808080;

// A box in the envelope's own frame, 0 to 1 each way, read the right way up.
struct UnitBox {
    double left, top, right, bottom;
};

// Owns a picture of width by height pixels that starts all white and paints axis-aligned boxes
// into it; Take hands the picture over once drawing is done.
class TrayDrawing {
public:
    TrayDrawing(int width, int height) {
        picture_.width = width;
        picture_.height = height;
        picture_.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), kWhite);
    }
    // Rounds each edge to the nearest pixel and clamps it to the picture, so any part outside is
    // dropped; right and bottom are exclusive. The max with 0 makes a box whose right lies left of
    // its left draw nothing. Example: left 9.6 and right 190.2 on a 200-wide picture fill columns
    // 10 to 189.
    void Fill(double left, double top, double right, double bottom, uint32_t colour) {
        const int x0 = std::clamp(static_cast<int>(std::lround(left)), 0, picture_.width);
        const int x1 = std::clamp(static_cast<int>(std::lround(right)), 0, picture_.width);
        const int y0 = std::clamp(static_cast<int>(std::lround(top)), 0, picture_.height);
        const int y1 = std::clamp(static_cast<int>(std::lround(bottom)), 0, picture_.height);
        for (int y = y0; y < y1; ++y) {
            std::fill_n(picture_.pixels.begin() + static_cast<ptrdiff_t>(y) * picture_.width + x0, std::max(0, x1 - x0),
                        colour);
        }
    }
    Picture Take() { return std::move(picture_); }

private:
    Picture picture_;
};

}  // namespace

// Example, a 200 by 170 picture and a 241 by 105 mm envelope fed Landscape at Left: across is 241
// and along is 105, the tray is max(215.9, 241) = 241 mm, and the scale is min(180/241, 150/105) ≈
// 0.747 px per mm, so the tray is 180 px wide and starts at x 10.
Picture TrayPicture(const PrinterFeed& feed, const EnvelopeSize& size, int width, int height) {
    TrayDrawing drawing(width, height);
    // A portrait feed turns the envelope a quarter turn, so its width runs along the feed and its
    // height runs across the tray.
    const bool turned = feed.orientation == FeedOrientation::PortraitClockwise ||
                        feed.orientation == FeedOrientation::PortraitCounterClockwise;
    const double acrossMm = turned ? size.heightMm : size.widthMm;  // across the tray
    const double alongMm = turned ? size.widthMm : size.heightMm;   // in the feed direction
    // Only the printer's own size draws a tray exactly as wide as the envelope; any other position
    // draws at least a letter-width tray, so the envelope can sit left, centre or right within it.
    const bool acrossTray = feed.position != FeedPosition::Printer;
    const double trayMm = acrossTray ? std::max(kLetterWidthMm, acrossMm) : acrossMm;
    // The 20 px leave a 10 px margin on each side; taking the smaller ratio keeps both the tray
    // width and the envelope length inside the picture.
    const double scale = std::min((width - 20) / trayMm, (height - 20) / alongMm);
    const double trayLeft = (width - trayMm * scale) / 2;
    // The tray runs 4 px past its width on each side and from y 6 to the bottom edge, so it shows
    // round the envelope, which starts at y 10.
    drawing.Fill(trayLeft - 4, 6, trayLeft + trayMm * scale + 4, height, kTray);

    double left = trayLeft;
    // Centre moves the envelope by half the spare tray width and Right by all of it; Left and
    // Printer leave it at the tray's left edge. Example, 105 mm across a letter tray at scale
    // 0.622: Centre moves it (215.9 - 105) × 0.622 / 2 ≈ 34.5 px.
    if (feed.position == FeedPosition::Centre) left += (trayMm - acrossMm) * scale / 2;
    if (feed.position == FeedPosition::Right) left += (trayMm - acrossMm) * scale;
    const double top = 10, w = acrossMm * scale, h = alongMm * scale;
    // The envelope's own frame onto the picture, turned as fed.
    auto place = [&](const UnitBox& b, uint32_t colour) {
        // LandscapeTurned turns the unit box half a turn, and the portrait cases turn it a quarter
        // either way, swapping x and y. Example: the stamp box {0.86, 0.08, 0.95, 0.3} fed
        // PortraitClockwise lands at left 0.7, right 0.92, top 0.86 and bottom 0.95, near the
        // bottom right.
        double l = b.left, t = b.top, r = b.right, d = b.bottom;
        switch (feed.orientation) {
            case FeedOrientation::Landscape: break;
            case FeedOrientation::LandscapeTurned:
                l = 1 - b.right, r = 1 - b.left, t = 1 - b.bottom, d = 1 - b.top;
                break;
            case FeedOrientation::PortraitClockwise:  // its top edge to the right
                l = 1 - b.bottom, r = 1 - b.top, t = b.left, d = b.right;
                break;
            case FeedOrientation::PortraitCounterClockwise:  // its top edge to the left
                l = b.top, r = b.bottom, t = 1 - b.right, d = 1 - b.left;
                break;
        }
        // w and h are already the turned size in pixels, so the swapped unit coordinates scale
        // straight onto them.
        drawing.Fill(left + l * w, top + t * h, left + r * w, top + d * h, colour);
    };
    // The order matters: the dark full box, then a white box inset by 1% and 2% that leaves a
    // border, then the stamp and three address lines on top of the white.
    place({0, 0, 1, 1}, kOutline);
    place({0.01, 0.02, 0.99, 0.98}, kWhite);
    place({0.86, 0.08, 0.95, 0.3}, kStamp);
    for (double line : {0.5, 0.6, 0.7}) place({0.42, line, 0.8, line + 0.05}, kLines);
    return drawing.Take();
}

namespace {

// The dropdown opens at index static_cast<int>(feed.orientation), so this order goes with the
// enum's values; the choice is read back by its text, not its index.
std::vector<std::string> OrientationTexts() {
    return {FeedOrientationText(FeedOrientation::Landscape), FeedOrientationText(FeedOrientation::PortraitClockwise),
            FeedOrientationText(FeedOrientation::PortraitCounterClockwise),
            FeedOrientationText(FeedOrientation::LandscapeTurned)};
}

// The printer's own size comes first, then left, centre and right; as with orientations, the
// opening selection is the position's enum value used as an index.
std::vector<std::string> PositionTexts() {
    return {kPrinterOwnSize, FeedPositionText(FeedPosition::Left), FeedPositionText(FeedPosition::Centre),
            FeedPositionText(FeedPosition::Right)};
}

// One setup window for one printer; window_ is 0 until Run opens it.
class SetupWindow {
public:
    SetupWindow(Program& program, std::string printer) : program_(program), printer_(std::move(printer)) {}

    // Returns at once if the window cannot be created; otherwise it returns only after Loop has
    // closed the window.
    void Run() {
        // The saved feed fills the controls, so the window opens showing what is stored for this
        // printer.
        const PrinterFeed feed = ReadPrinterFeed(program_.app.DataFolder, printer_);
        const platform::Point at = CentredOver(program_.ui.window, kWidth, kHeight);
        window_ =
            platform::OpenWindow(at.x, at.y, kWidth, kHeight, "Printer Setup - " + printer_, true, program_.ui.window);
        if (!window_) return;
        using platform::Align;
        platform::AddLabel(window_, SetupOrientationLabel, {10, 12, 110, 20}, "Feed orientation", Align::Left);
        platform::AddDropDown(window_, SetupOrientationList, {120, 10, 170, 24}, OrientationTexts(),
                              static_cast<int>(feed.orientation));
        platform::AddLabel(window_, SetupPositionLabel, {10, 47, 110, 20}, "Feed position", Align::Left);
        platform::AddDropDown(window_, SetupPositionList, {120, 45, 170, 24}, PositionTexts(),
                              static_cast<int>(feed.position));
        platform::AddLabel(window_, SetupShiftRightLabel, {10, 82, 110, 20}, "Shift right", Align::Left);
        platform::AddTextField(window_, SetupShiftRightField, {120, 80, 100, 22}, LengthText(feed.shiftRightMm));
        platform::AddLabel(window_, SetupShiftDownLabel, {10, 117, 110, 20}, "Shift down", Align::Left);
        platform::AddTextField(window_, SetupShiftDownField, {120, 115, 100, 22}, LengthText(feed.shiftDownMm));
        platform::AddPictureBox(window_, SetupTrayPicture, {305, 10, kPictureWidth, kPictureHeight});
        platform::AddLabel(window_, SetupHint, {10, 150, 290, 40}, "", Align::Left);
        platform::AddButton(window_, SetupTestButton, {10, 215, 150, 30}, "Print Test Envelope");
        platform::AddButton(window_, SetupOkButton, {350, 215, 75, 30}, "OK");
        platform::AddButton(window_, SetupCancelButton, {435, 215, 75, 30}, "Cancel");
        // Escape arrives as a Command event numbered KeyEscape, which Loop treats like Cancel.
        platform::AddShortcut(window_, platform::Key::Escape, KeyEscape);
        platform::SetBuddy(window_, SetupOrientationLabel, SetupOrientationList);
        platform::SetBuddy(window_, SetupPositionLabel, SetupPositionList);
        platform::SetBuddy(window_, SetupShiftRightLabel, SetupShiftRightField);
        platform::SetBuddy(window_, SetupShiftDownLabel, SetupShiftDownField);
        platform::DescribeControls(
            window_,
            {{SetupOrientationLabel, "SetupOrientationLabel", "", ""},
             {SetupOrientationList, "SetupOrientationList", "Feed orientation", "How the envelope lies in the tray"},
             {SetupPositionLabel, "SetupPositionLabel", "", ""},
             {SetupPositionList, "SetupPositionList", "Feed position",
              "Where the envelope lies across a tray that has no envelope size of its own"},
             {SetupShiftRightLabel, "SetupShiftRightLabel", "", ""},
             {SetupShiftRightField, "SetupShiftRightField", "Shift right", "In mm or in, such as 1.5 mm or -0.06 in"},
             {SetupShiftDownLabel, "SetupShiftDownLabel", "", ""},
             {SetupShiftDownField, "SetupShiftDownField", "Shift down", "In mm or in, such as 1.5 mm or -0.06 in"},
             {SetupTrayPicture, "SetupTrayPicture", "The envelope in the tray", "Fed from the top edge"},
             {SetupHint, "SetupHint", "", ""},
             {SetupTestButton, "SetupTestButton", "", "Prints the test envelope with these settings"},
             {SetupOkButton, "SetupOkButton", "", "Keeps these settings for the printer"},
             {SetupCancelButton, "SetupCancelButton", "", "Closes the window without keeping changes"}});
        // The picture box starts empty, so the tray is drawn once before the first event.
        ShowTray();
        Loop();
    }

private:
    // Handles one event at a time until the window closes. Close, Escape and Cancel close it
    // without saving. OK closes it only when Keep saved; otherwise the reason stays on the hint
    // line and the loop goes on.
    void Loop() {
        for (;;) {
            const platform::Event e = platform::WaitEvent();
            // Checked first so that an event arriving after the window is gone ends the loop
            // instead of acting on that window.
            if (!platform::WindowExists(window_)) return;
            if (e.window != window_) continue;  // dropped
            const bool clicked = e.kind == platform::EventKind::Control && e.type == platform::EventType::Click;
            if (e.kind == platform::EventKind::Close ||
                (e.kind == platform::EventKind::Command && e.number == KeyEscape) ||
                (clicked && e.number == SetupCancelButton)) {
                platform::CloseWindow(window_);
                return;
            }
            // Only the two lists redraw the picture, because the shifts do not show in it; shift
            // text is read only at OK or at the test.
            if (e.kind == platform::EventKind::Control && e.type == platform::EventType::TextChanged &&
                (e.number == SetupOrientationList || e.number == SetupPositionList)) {
                ShowTray();
            }
            if (clicked && e.number == SetupTestButton) PrintTest();
            if (clicked && e.number == SetupOkButton && Keep()) {
                platform::CloseWindow(window_);
                return;
            }
        }
    }

    // The settings shown; none, with the reason on the hint line, when a shift does not read.
    std::optional<PrinterFeed> Shown() {
        // The right shift is read before the down shift, so when both are bad, the hint and the
        // focus go to the right shift. A field that LengthFromText turns into no length stops the
        // read, with the hint set and that field focused.
        PrinterFeed feed = TurnShown();
        for (const auto& [field, name, target] : {std::tuple{SetupShiftRightField, "Shift right", &feed.shiftRightMm},
                                                  std::tuple{SetupShiftDownField, "Shift down", &feed.shiftDownMm}}) {
            const std::optional<double> mm = LengthFromText(platform::ControlText(window_, field));
            if (!mm) {
                platform::SetControlText(
                    window_, SetupHint, std::string(name) + " takes a length up to 100 mm, such as 1.5 mm or -0.06 in");
                platform::FocusControl(window_, field);
                return std::nullopt;
            }
            *target = *mm;
        }
        // A good read wipes any earlier complaint from the hint line.
        platform::SetControlText(window_, SetupHint, "");
        return feed;
    }

    // True only when the shown values read and were saved; on either failure the hint line says
    // why, and the caller keeps the window open.
    bool Keep() {
        const std::optional<PrinterFeed> feed = Shown();
        if (!feed) return false;
        if (const Outcome saved = SavePrinterFeed(program_.app.DataFolder, printer_, *feed); !saved) {
            platform::SetControlText(window_, SetupHint, "Could not save " + saved.path + ": " + saved.reason);
            return false;
        }
        return true;
    }

    // The orientation and position the lists show; no shift.
    PrinterFeed TurnShown() const {
        // List text that no value matches falls back to Landscape for the orientation and to the
        // printer's own size for the position.
        PrinterFeed feed;
        feed.orientation = FeedOrientationFromText(platform::ControlText(window_, SetupOrientationList))
                               .value_or(FeedOrientation::Landscape);
        const std::string position = platform::ControlText(window_, SetupPositionList);
        // The printer's own size is matched by its list text before the other positions are
        // parsed.
        feed.position = position == kPrinterOwnSize ? FeedPosition::Printer
                                                    : FeedPositionFromText(position).value_or(FeedPosition::Printer);
        return feed;
    }

    void ShowTray() {
        // Drawn at the book's envelope size with the orientation and position now chosen, not the
        // saved ones.
        const Picture tray =
            TrayPicture(TurnShown(), EnvelopeSizeNamed(program_.book.EnvelopeSize), kPictureWidth, kPictureHeight);
        platform::SetControlPicture(window_, SetupTrayPicture, &tray);
    }

    // Prints the test envelope through the settings shown, which are kept.
    void PrintTest() {
        // Saving first makes the test print what OK would keep; a shift that does not read stops
        // the test with the hint already set.
        if (!Keep()) return;
        // The feed is read back from what was just saved, so the test uses the stored settings.
        const PrinterFeed feed = ReadPrinterFeed(program_.app.DataFolder, printer_);
        BookSettings book = program_.book;  // read only: the settings are not changed by a test
        // An envelope built from an empty record and no logo, through the book's settings.
        const Envelope envelope = BuildEnvelope(TextsFromRecord({}, book), book, {});
        platform::PrintPack& pack = platform::Printing();
        // Each step runs only if the one before succeeded; printed keeps the first failure, and
        // its path and reason go on the hint line.
        Outcome printed = OpenEnvelopePrinter(pack, printer_, envelope.sizeName, feed);
        if (printed) {
            pack.SetUnit(0);
            printed = pack.StartJob("Quillmark - test envelope");
        }
        if (printed) {
            DrawTestEnvelope(pack, envelope);
            printed = pack.EndJob();
        }
        if (!printed) {
            platform::SetControlText(window_, SetupHint, "Could not print on " + printed.path + ": " + printed.reason);
        } else if (!pack.LastPdfFile().empty()) {
            platform::SetControlText(window_, SetupHint, "Saved to " + pack.LastPdfFile());
        } else {
            platform::SetControlText(window_, SetupHint, "The test envelope was sent to " + printer_);
        }
    }

    Program& program_;
    std::string printer_;
    int window_ = 0;
};

}  // namespace

// With no printer chosen the user is told so and no window opens; otherwise this returns once the
// setup window has closed.
void OpenPrinterSetup(Program& program, const std::string& printer) {
    if (printer.empty()) {
        ReportNoPrinterSelected();
        return;
    }
    SetupWindow(program, printer).Run();
}

}  // namespace qm

/*
 * Renders an envelope preview through the same drawing path as printing and shows it in a modal
 * window. RenderPreviewPicture builds the envelope, opens the printer with its saved feed and
 * draws onto a preview surface. OpenPrintPreview places that picture and a notice in the window,
 * then waits until the window is closed.
 */
#include "desktop/printing/preview.h"

#include "printing/render_envelope.h"
#include "widgets/modal.h"
#include "widgets/window.h"

namespace qm {

std::optional<Picture> RenderPreviewPicture(Program& program, const EnvelopeTexts& fields, const std::string& printer,
                                            bool* fitted) {
    platform::PrintPack& pack = platform::Printing();
    const Envelope envelope = BuildEnvelope(fields, program.book, program.logo, program.countries);
    const PrinterFeed feed = ReadPrinterFeed(program.app.DataFolder, printer);
    // Opened at the book's envelope size with the saved feed, so the preview follows the same page
    // setup as a print.
    if (!OpenEnvelopePrinter(pack, printer, program.book.EnvelopeSize, feed))
        return std::nullopt;  // the box stays empty
    pack.SetUnit(0);
    // fitted is written only when drawing took place, so otherwise it keeps the caller's value.
    if (pack.StartPreview(layout::kPreviewWidth, layout::kPreviewHeight) != 0) {
        const EnvelopeDrawn drawn = DrawEnvelope(pack, envelope);
        if (fitted) *fitted = drawn.addresseeFitted;
    }
    pack.StopPreview();
    return pack.PreviewPicture(0);
}

std::string PreviewDescription(const Program& program, const EnvelopeTexts& fields) {
    return EnvelopeDescription(fields, EnvelopeSizeNamed(program.book.EnvelopeSize));
}

void OpenPrintPreview(Program& program, const EnvelopeTexts& fields, const std::string& printer) {
    const BookSettings& book = program.book;
    const int window =
        platform::OpenWindow(book.WindowX - 25, book.WindowY - 10, 700, 360, "Print Preview", true, program.ui.window);
    if (!window) return;
    platform::AddPictureBox(window, PreviewBox, {5, 5, 684, 297});
    platform::AddLabel(window, PreviewNotice, {10, 340, 590, 20},
                       "Actual Placement on Printed envelopes may vary from this preview", platform::Align::Left);
    // Kept in a named string so the c_str pointer given to DescribeControls stays valid during the
    // call.
    const std::string description = PreviewDescription(program, fields);
    platform::DescribeControls(window, {{PreviewBox, "PreviewBox", "Envelope preview", description.c_str()},
                                        {PreviewNotice, "PreviewNotice", "", ""}});
    bool fitted = false;
    const std::optional<Picture> picture = RenderPreviewPicture(program, fields, printer, &fitted);
    // When the address had to be fitted, kFittedNotice replaces the default notice.
    if (fitted) platform::SetControlText(window, PreviewNotice, kFittedNotice);
    platform::SetControlPicture(window, PreviewBox, picture ? &*picture : nullptr);
    // The window stays open until a Close event arrives; it may already be gone by then, hence the
    // check before closing it.
    platform::RunModal(window, [](const platform::Event& e) { return e.kind != platform::EventKind::Close; });
    if (!platform::WindowExists(window)) return;
    platform::CloseWindow(window);
}

}  // namespace qm

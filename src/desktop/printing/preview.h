// The print preview window: the envelope as the printer chosen in the main
// window's list would print it, drawn by the print code at the preview box's
// scale, shown until the window is closed; a screen reader hears what it
// shows (PreviewDescription).
#pragma once

#include <optional>
#include <string>

#include "desktop/state/program_state.h"
#include "model/envelope/envelope.h"

namespace qm {

// Preview window controls.
enum PreviewControlId : int { PreviewBox = 63, PreviewNotice = 65 };

// Opens the preview owned by the main window, placed at the book's window
// position less (25, 10), and returns when it has been closed.
void OpenPrintPreview(Program& program, const EnvelopeTexts& fields, const std::string& printer);

// Renders the preview picture alone (the window's content): the printer's
// envelope page fitted into the 684 x 297 box, none when the printer (empty:
// the system's default) cannot be opened. `fitted`, when given, says whether
// the address was made smaller or broken to stay on the envelope.
std::optional<Picture> RenderPreviewPicture(Program& program, const EnvelopeTexts& fields, const std::string& printer,
                                            bool* fitted = nullptr);

// The preview's notice when the address was made to fit the envelope.
inline constexpr const char* kFittedNotice =
    "The address is made smaller to fit the envelope. Actual Placement on Printed envelopes may vary";

// What the preview shows, in words, at the book's envelope size.
std::string PreviewDescription(const Program& program, const EnvelopeTexts& fields);

}  // namespace qm

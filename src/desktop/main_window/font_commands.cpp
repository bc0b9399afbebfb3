/*
 * Runs the system font dialog for the sender, addressee and label fonts and keeps the answer in
 * the book settings as text. The sender and addressee commands share ChooseFont, which writes
 * through the references in FontFields straight into program.book. It then restyles the matching
 * sample control and saves the settings read from the window. The label command writes its own
 * book fields and saves only when the dialog returns a choice.
 */
#include "desktop/main_window/font_commands.h"

#include "desktop/state/controls.h"
#include "desktop/main_window/main_window.h"
#include "model/envelope/fonts.h"
#include "printing/render_labels.h"
#include "text/text.h"
#include "widgets/dialogs.h"
#include "widgets/window.h"

namespace qm {

namespace {

// References into one face, size and style triple of BookSettings, so the assignments in
// ChooseFont change the book itself and no copy needs writing back.
struct FontFields {
    std::string& face;
    std::string& size;
    std::string& style;
};

// Asks for a font for these settings and stores the answer (on a cancel, the
// values as they were, with their defaults).
void ChooseFont(Program& program, FontFields font, const char* defaultSize, int sample) {
    // Empty fields get their defaults before the dialog opens, so even a cancel leaves a complete
    // face, size and style, and that is what gets saved.
    if (font.face.empty()) font.face = kDefaultFontFace;
    if (font.size.empty()) font.size = defaultSize;
    if (font.style.empty()) font.style = "Regular";
    const platform::FontChoice current{font.face, TextToInt32(font.size), StyleFlags(font.style)};
    if (const std::optional<platform::FontChoice> chosen = platform::SystemDialogs().ChooseFont(current)) {
        font.face = chosen->face;
        font.size = NumberToText(chosen->points);
        font.style = StyleTextOf(chosen->styleBits);
    }
    const FontStyle style = StyleOf(font.style);
    platform::SetControlFont(program.ui.window, sample,
                             {font.face, DrawingFontSize(TextToInt32(font.size)), IsBold(style), IsItalic(style)});
    // Only the addressee sample moves with its size: above 22 points it gets the wider box at the
    // left, at 22 or less the narrower one.
    if (sample == ToFontSample) {
        const SampleBox box = ToFontSampleBox(font.size);
        platform::SetControlGeometry(program.ui.window, ToFontSample, {box.x, box.y, box.w, box.h});
    }
    SaveSettingsFromWindow(program);
}

}  // namespace

void ChooseLabelFont(Program& program) {
    BookSettings& book = program.book;
    const EnvelopeFont now = LabelFontOf(book);
    constexpr int kShownSize = 11;  // what suits the most used sheet, Avery 5160
    // A stored size of zero or less shows 11 in the dialog. A cancel returns before anything in
    // the book changes, so nothing is saved.
    const platform::FontChoice current{now.face, now.points > 0 ? now.points : kShownSize, StyleBits(now.style)};
    const std::optional<platform::FontChoice> chosen = platform::SystemDialogs().ChooseFont(current);
    if (!chosen) return;
    book.LabelFont = chosen->face;
    book.LabelSize = NumberToText(chosen->points);
    book.LabelStyle = StyleTextOf(chosen->styleBits);
    SaveSettingsFromWindow(program);
}

// Traced: bold with italic gives "Bold & Italic", underline with italic gives "Italic", and a
// value with none of the tested bits gives "None".
std::string StyleTextOf(int bits) {
    std::string style = "None";
    if (bits & kStyleBold) style = "Bold";
    if (bits & 4) style = "Underlined";
    if (bits & kStyleItalic) style = "Italic";
    if ((bits & kStyleBold) && (bits & kStyleItalic)) style = "Bold & Italic";
    return style;
}

void ChooseSenderFont(Program& program) {
    BookSettings& book = program.book;
    ChooseFont(program, {book.ReturnFont, book.ReturnSize, book.ReturnStyle}, DefaultSenderSize(), SenderFontSample);
}

void ChooseToFont(Program& program) {
    BookSettings& book = program.book;
    ChooseFont(program, {book.AddressFont, book.AddressSize, book.AddressStyle}, DefaultAddresseeSize(SizeUse::Storing),
               ToFontSample);
}

}  // namespace qm

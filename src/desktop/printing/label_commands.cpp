/*
 * Puts label sheets on the printer: it lists the catalogue's sheets for the dialogs, previews
 * label runs sheet by sheet, prints them as one job, prints calibration sheets and runs the
 * return-address dialog. The preview and print paths each open the printer for the sheet with
 * OpenSheetPrinter, read the printer's saved feed, and work out the fit with FitLabels before
 * drawing. Both also get the same note on labels outside the printable area. Printing failures end
 * in a message box with the Outcome's path and reason.
 */
#include "desktop/printing/label_commands.h"

#include <algorithm>
#include <cctype>

#include "desktop/main_window/font_commands.h"
#include "desktop/printing/print_command.h"
#include "model/settings/printer_feed.h"
#include "text/text.h"
#include "widgets/dialogs.h"
#include "widgets/window.h"

namespace qm {

namespace {

constexpr int kSheetPreviewWidth = 380;
constexpr int kSheetPreviewHeight = 492;

// The number and then the singular or plural word: 1 gives "1 label", while 0 and 2 give "0
// labels" and "2 labels".
std::string Count(size_t n, const char* one, const char* many) {
    return NumberToText(static_cast<int64_t>(n)) + " " + (n == 1 ? one : many);
}

void Say(const char* title, const std::string& text) {
    platform::SystemDialogs().ShowMessage(title, text, platform::MessageButtons::Ok);
}

// A sheet of the preview, and what it says of labels the printer cannot
// print whole (empty when none).
std::optional<Picture> SheetPreview(Program& program, const std::string& printer, const LabelSheet& sheet,
                                    const std::vector<LabelContent>& labels, int start, int page,
                                    std::string& outside) {
    platform::PrintPack& pack = platform::Printing();
    // On failure the outside note is left as the caller set it, and the page gets no picture.
    if (!OpenSheetPrinter(pack, printer, sheet)) return std::nullopt;
    const PrinterFeed feed = ReadPrinterFeed(program.app.DataFolder, printer);
    outside = OutsidePrintableNote(pack, sheet, feed);
    const LabelFit fit = FitLabels(pack, sheet, labels, feed);
    // Draws only when the preview starts; StopPreview runs either way.
    if (pack.StartPreview(kSheetPreviewWidth, kSheetPreviewHeight) != 0)
        DrawLabelSheet(pack, sheet, labels, fit, start, page, feed, true);
    pack.StopPreview();
    return pack.PreviewPicture(0);
}

}  // namespace

// Works in two passes. The first lists each sheet not shown under another and picks the one to put
// first; the second adds each alias sheet's name to the choice it names. Among sheets whose
// description equals firstKind, the one with the most labels wins. A tie goes to the earliest,
// since the count must grow strictly; when none matches, or none holds any labels, the catalogue's
// order stands.
std::vector<platform::SheetChoice> SheetChoices(const LabelCatalogue& catalogue, const std::string& firstKind) {
    std::vector<platform::SheetChoice> choices;
    size_t first = 0;
    int most = 0;
    for (const LabelSheet& sheet : catalogue.All()) {
        // An alias whose sameAs names a sheet the catalogue lacks is listed on its own.
        if (!sheet.sameAs.empty() && catalogue.Find(sheet.sameAs)) continue;  // shown with the sheet it is
        if (sheet.description == firstKind && sheet.Count() > most) {
            most = sheet.Count();
            first = choices.size();
        }
        choices.push_back({sheet.name, sheet.Summary(), sheet.columns, sheet.rows, sheet.maker, {}});
    }
    for (const LabelSheet& sheet : catalogue.All()) {
        if (sheet.sameAs.empty()) continue;
        for (platform::SheetChoice& choice : choices) {
            if (choice.name == sheet.sameAs) choice.also.push_back(sheet.name);
        }
    }
    // Rotating by one moves the chosen entry to the front and keeps the rest in order: A, B, C, D
    // with first 2 becomes C, A, B, D.
    if (!choices.empty())
        std::rotate(choices.begin(), choices.begin() + static_cast<std::ptrdiff_t>(first),
                    choices.begin() + static_cast<std::ptrdiff_t>(first) + 1);
    return choices;
}

// Each page is rendered only when the dialog asks for it, and the printer is opened again each
// time; a page whose printer fails keeps its caption but has no picture. Example caption for the
// second of 3 sheets holding 25 labels from label 4: "Sheet 2 of 3 of <name>: 25 labels from label
// 4".
void PreviewLabels(Program& program, const std::string& printer, const LabelSheet& sheet,
                   const std::vector<LabelContent>& labels, int start) {
    const int sheets = SheetsFor(sheet, labels.size(), start);
    platform::RunListPreviewDialog(static_cast<size_t>(sheets), [&](size_t page) {
        std::string outside;
        std::optional<Picture> picture =
            SheetPreview(program, printer, sheet, labels, start, static_cast<int>(page), outside);
        std::string caption = "Sheet " + NumberToText(static_cast<int64_t>(page) + 1) + " of " + NumberToText(sheets) +
                              " of " + sheet.name + ": " + Count(labels.size(), "label", "labels") + " from label " +
                              NumberToText(start);
        if (!outside.empty()) caption += "; " + outside;
        return platform::PreviewPage{std::move(picture), caption};
    });
}

// Uses the same feed, fit and outside note as the preview and prints every sheet as one job. The
// message has one line of what was printed, then each note with its first letter capitalised and a
// full stop, with the outside note first.
void PrintLabels(Program& program, const std::string& printer, const LabelSheet& sheet,
                 const std::vector<LabelContent>& labels, int start) {
    platform::PrintPack& pack = platform::Printing();
    if (Outcome opened = OpenSheetPrinter(pack, printer, sheet); !opened) {
        Say("Error", "Could not print on " + opened.path + ": " + opened.reason);
        return;
    }
    const PrinterFeed feed = ReadPrinterFeed(program.app.DataFolder, printer);
    std::string outside = OutsidePrintableNote(pack, sheet, feed);
    const LabelFit fit = FitLabels(pack, sheet, labels, feed);
    const Outcome done =
        PrintLabelSheets(pack, "Quillmark - " + program.app.BookName + " labels", sheet, labels, fit, start, feed);
    if (!done) {
        Say("Error", "Could not print on " + done.path + ": " + done.reason);
        return;
    }
    std::string text = LabelsPrintedText(sheet, labels.size(), start) + " printed to " + printer + ".";
    std::vector<std::string> notes = LabelFitNotes(fit, sheet);
    if (!outside.empty()) notes.insert(notes.begin(), std::move(outside));
    for (std::string note : notes) {
        note[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
        text += "\r" + note + ".";
    }
    if (!pack.LastPdfFile().empty()) {
        text += "\rSaved to " + platform::DisplayPath(pack.LastPdfFile());
        // The saved PDF's path is kept on the program's UI state as well as shown.
        program.ui.savedPdf = pack.LastPdfFile();
    }
    Say("Labels", text);
}

// Opens, starts, draws and ends, each only after the step before succeeded; the calibration marks
// are drawn through the printer's saved feed.
void PrintCalibrationSheet(Program& program, const std::string& printer, const LabelSheet& sheet) {
    platform::PrintPack& pack = platform::Printing();
    Outcome done = OpenSheetPrinter(pack, printer, sheet);
    if (done) done = pack.StartJob("Quillmark - calibration sheet");
    if (done) {
        DrawCalibrationSheet(pack, sheet, ReadPrinterFeed(program.app.DataFolder, printer));
        done = pack.EndJob();
    }
    if (!done) {
        Say("Error", "Could not print on " + done.path + ": " + done.reason);
        return;
    }
    std::string text = "The calibration sheet of " + sheet.name + " was printed to " + printer + ".";
    if (!pack.LastPdfFile().empty()) text += "\rSaved to " + platform::DisplayPath(pack.LastPdfFile());
    Say("Labels", text);
}

void OpenReturnAddressLabels(Program& program, const std::string& printer) {
    if (printer.empty()) {
        ReportNoPrinterSelected();
        return;
    }
    // With no sheets loaded, the dialog is not opened at all.
    if (program.labels.Empty()) {
        Say("Labels", "The label sheets (labels.dat) were not found, so no labels can be printed.");
        return;
    }
    const std::vector<platform::SheetChoice> sheets = SheetChoices(program.labels, "Return Address Labels");
    // The dialog opens on the return-address sheet that SheetChoices put first.
    const std::string preferred = sheets.front().name;
    // Every label in the run is the same return-address label, repeated choice.count times.
    const auto labels = [&program](const platform::ReturnLabelsChoice& choice) {
        return std::vector<LabelContent>(static_cast<size_t>(choice.count),
                                         ReturnAddressLabel(program.book, program.logo));
    };
    // Preview, print, calibration sheet and font; each action looks its sheet up by name again and
    // does nothing when the name is not found.
    const platform::ReturnLabelsActions actions{
        [&](const platform::ReturnLabelsChoice& choice) {
            if (const LabelSheet* sheet = program.labels.Find(choice.sheet))
                PreviewLabels(program, printer, *sheet, labels(choice), choice.start);
        },
        [&](const platform::ReturnLabelsChoice& choice) {
            if (const LabelSheet* sheet = program.labels.Find(choice.sheet))
                PrintLabels(program, printer, *sheet, labels(choice), choice.start);
        },
        [&](const std::string& name) {
            if (const LabelSheet* sheet = program.labels.Find(name)) PrintCalibrationSheet(program, printer, *sheet);
        },
        [&] { ChooseLabelFont(program); }};
    platform::RunReturnLabelsDialog(program.ui.window, sheets, preferred, actions);
}

}  // namespace qm

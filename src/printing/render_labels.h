// Labels on sheets through PrintPack: each label's text (an addressee block
// as its envelope prints it, or the sender block with the logo) in the
// labels' font at one size for the print, a label's text shrunk a point at a
// time down to kSmallestLabelPoints when it would not fit inside the label's
// margin and the printer's printable area; the sheet laid out from its corner
// whatever the printable area, shifted as Printer Setup says for the printer.
// The preview, the print and the PDF file draw alike.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/envelope/envelope.h"
#include "model/labels/label_sheets.h"
#include "model/settings/printer_feed.h"
#include "printing/print_pack.h"

namespace qm {

inline constexpr int kSmallestLabelPoints = 6;

struct LabelContent {
    std::string text;  // lines apart by line feeds
    EnvelopeFont font;
    std::string who;                   // the label named when its text does not fit: the addressee's name
    std::optional<EnvelopeLogo> logo;  // drawn left of the text, as high as the label allows
};

// The size that suits the sheet's labels: four lines of some 28 letters in
// the label's text area, between kSmallestLabelPoints and 14 points
// (11 on Avery 5160, 6 on the return-address 5167).
int SuitedLabelPoints(const LabelSheet& sheet);

// The labels' font of the book: its Label Font, else the addressee's face and
// style; its points are the chosen size, or 0 for the size that suits the sheet.
EnvelopeFont LabelFontOf(const BookSettings& book);

// The points each label's text is drawn at and its lines, the print's own
// size, and the labels that had to be smaller than it and those whose text had
// to be shortened even at the smallest size (by `who`): the job says which.
struct LabelFit {
    int size = 0;  // the print's size: every label's but those named below
    std::vector<int> points;
    std::vector<std::string> texts;  // each label's lines, broken to fit
    std::vector<std::string> smaller;
    std::vector<std::string> shortened;
    std::vector<bool> cut;  // by label: its text was shortened (the preview marks it)
};
// One size for a print: every label is drawn at its font's size (the size
// that suits the sheet when it has none). A long line never stops a sheet: a
// line too wide for its label is broken at a space (a comma stays at the end
// of its line), then that label's text made smaller, down to the smallest
// size; a text that still does not fit prints at that size with its too-wide
// lines cut to the label's width. Every other label prints at the print's
// size. Measures with the fonts of the open printer (or preview).
// Each text fits the part of its label the printer can print (the sheet
// placed through the printer's shift), wherever on the sheet it lands.
LabelFit FitLabels(platform::PrintPack& pack, const LabelSheet& sheet, const std::vector<LabelContent>& labels,
                   const PrinterFeed& feed = {});

// Where the sheet's labels lie partly outside the open printer's printable
// area, without a capital or a full stop: "the labels of the left column of
// the Avery 5160 sheet lie partly outside what the printer can print; their
// text is kept inside it"; empty when every label lies inside.
std::string OutsidePrintableNote(platform::PrintPack& pack, const LabelSheet& sheet, const PrinterFeed& feed);

// What a print of labels says of them, each without a capital or a full stop:
// "the text of 2 labels did not fit an Avery 5160 label even at 6 points and
// was shortened: A, B", "1 label is printed smaller than the print's 11
// points to fit: C". None when every label printed at the print's size.
std::vector<std::string> LabelFitNotes(const LabelFit& fit, const LabelSheet& sheet);

// "a" or "an" before the name, as it is said ("an Avery 5160", "a Herma 4464").
std::string WithArticle(const std::string& name);

// Opens the printer (or the PDF file) on the sheet's paper, upright. Fails
// before anything prints when the printer does not take that paper.
Outcome OpenSheetPrinter(platform::PrintPack& pack, const std::string& printer, const LabelSheet& sheet);
Outcome OpenSheetPdfFile(platform::PrintPack& pack, const std::string& path, const LabelSheet& sheet);

// "3 labels on 1 sheet of Avery 5160", "3 labels of the Dymo 99010 roll".
std::string LabelsPrintedText(const LabelSheet& sheet, size_t labels, int start);

// How many sheets the labels take from `start` on.
int SheetsFor(const LabelSheet& sheet, size_t labels, int start);

// Draws sheet `page` (from 0) of the labels placed from `start`: each
// label's content, and with `outlines` each label's edge and a hatched top
// right corner on each label whose text was shortened (the preview).
void DrawLabelSheet(platform::PrintPack& pack, const LabelSheet& sheet, const std::vector<LabelContent>& labels,
                    const LabelFit& fit, int start, int page, const PrinterFeed& feed, bool outlines);

// One job of whole sheets on the open printer; fails naming the printer when
// the job or a page cannot start or end.
Outcome PrintLabelSheets(platform::PrintPack& pack, const std::string& title, const LabelSheet& sheet,
                         const std::vector<LabelContent>& labels, const LabelFit& fit, int start,
                         const PrinterFeed& feed);

// The calibration sheet: every label's outline and a cross at its top-left
// corner, through the printer's shift, to hold against a sheet of labels.
void DrawCalibrationSheet(platform::PrintPack& pack, const LabelSheet& sheet, const PrinterFeed& feed);

// The addressee block of each record as its envelope would print it (the
// book's addressee font, capitals and country rules) and the book's sender
// block with its logo, as label contents.
std::vector<LabelContent> AddresseeLabels(const std::vector<AddresseeRecord>& records, const BookSettings& book,
                                          const CountryTable& countries);
LabelContent ReturnAddressLabel(const BookSettings& book, const LogoState& logo);

}  // namespace qm

#include "printing/render_labels.h"

#include "printing/fit_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "printing/printer_sizes.h"
#include "printing/render_envelope.h"
#include "text/text.h"

namespace qm {

namespace {

constexpr double kLogoShare = 0.4;                        // of the label's inner width, at most
constexpr double kLogoGap = Length::Mm(1).deviceUnits();  // between the logo and the text

// A label's inner area, where text goes, from the label's corner in device
// units: what its shape leaves inside the margin.
struct Inner {
    double x, y, w, h;
};

Inner InnerOf(const LabelSheet& sheet) {
    const LabelArea area = TextAreaOf(sheet.shape, sheet.margin);
    return {area.x.deviceUnits(), area.y.deviceUnits(), area.w.deviceUnits(), area.h.deviceUnits()};
}

// The part of the inner area a label's logo takes: as high as the area, as
// wide as its shape, at most a share of the width.
double LogoWidth(const LabelContent& label, const Inner& inner) {
    if (!label.logo || label.logo->aspect <= 0) return 0;
    return std::min(inner.h / label.logo->aspect, inner.w * kLogoShare);
}

double TextWidth(const LabelContent& label, const Inner& inner) {
    const double logo = LogoWidth(label, inner);
    return inner.w - (logo > 0 ? logo + kLogoGap : 0);
}

void SelectAt(platform::PrintPack& pack, const EnvelopeFont& font, int points) {
    EnvelopeFont sized = font;
    sized.points = points;
    SelectEnvelopeFont(pack, sized);
}

// The sheet's corner in drawing coordinates: the printable corner is the
// origin, and the printer's shift moves everything.
struct SheetCorner {
    double x, y;
};
SheetCorner CornerOf(platform::PrintPack& pack, const PrinterFeed& feed) {
    const PagePoint origin = pack.DrawingOrigin();
    return {(feed.shiftRight - origin.x).deviceUnits(), (feed.shiftDown - origin.y).deviceUnits()};
}

// A label's text area within what the printer can print, from the label's
// corner: its inner area cut by the printable area; the inner area as it is
// where none of it is printable.
Inner UsableInner(platform::PrintPack& pack, const LabelSheet& sheet, const SheetCorner& corner, int number) {
    const Inner inner = InnerOf(sheet);
    const PagePoint printable = pack.PrintableSize();
    const double x = corner.x + sheet.X(number).deviceUnits(), y = corner.y + sheet.Y(number).deviceUnits();
    const double left = std::max(x + inner.x, 0.0), top = std::max(y + inner.y, 0.0);
    const double right = std::min(x + inner.x + inner.w, printable.x.deviceUnits());
    const double bottom = std::min(y + inner.y + inner.h, printable.y.deviceUnits());
    if (right <= left || bottom <= top) return inner;
    return {left - x, top - y, right - left, bottom - top};
}

// The text area every label of the sheet has wherever it stands: the
// narrowest and lowest of them, so that a text fits wherever it lands.
Inner CommonInner(platform::PrintPack& pack, const LabelSheet& sheet, const SheetCorner& corner) {
    Inner common = InnerOf(sheet);
    for (int number = 1; number <= sheet.Count(); ++number) {
        const Inner usable = UsableInner(pack, sheet, corner, number);
        common.w = std::min(common.w, usable.w);
        common.h = std::min(common.h, usable.h);
    }
    return common;
}

void DrawOutline(platform::PrintPack& pack, const LabelSheet& sheet, double x, double y) {
    for (const LabelLine& line : OutlineOf(sheet.shape)) {
        pack.DrawLine(x + line.x1.deviceUnits(), y + line.y1.deviceUnits(), x + line.x2.deviceUnits(),
                      y + line.y2.deviceUnits());
    }
}

// The preview's mark on a label whose text was shortened: its top right
// corner hatched across.
void MarkShortened(platform::PrintPack& pack, const LabelSheet& sheet, double x, double y) {
    const double right = x + sheet.labelWidth.deviceUnits();
    const double size = std::min(sheet.labelWidth, sheet.labelHeight).deviceUnits() / 3;
    for (double step = 0; step <= size; step += size / 6) pack.DrawLine(right - size + step, y, right, y + size - step);
}

void DrawLabel(platform::PrintPack& pack, const LabelSheet& sheet, const LabelContent& label, int points, double x,
               double y, const Inner& inner) {
    const double logo = LogoWidth(label, inner);
    if (logo > 0) {
        const double height = logo * label.logo->aspect;
        pack.DrawPicture(label.logo->picture, x + inner.x, y + inner.y + (inner.h - height) / 2, logo, height);
    }
    SelectAt(pack, label.font, points);
    const platform::BoxF box = pack.MeasureTextBox(0, 0, 0, 0, label.text);
    const double width = TextWidth(label, inner);
    const double tx = x + inner.x + (logo > 0 ? logo + kLogoGap : 0);
    const double ty = y + inner.y + std::max(0.0, (inner.h - box.h) / 2);
    if (!CentresText(sheet.shape)) {
        pack.DrawTextBox(std::round(tx), std::round(ty), std::min(box.w, width), std::min(box.h, inner.h), label.text);
        return;
    }
    // Each line centred across the text area, as on any round sticker.
    const std::vector<std::string> lines = SplitOn(label.text, '\n');
    const double lineHeight = box.h / static_cast<double>(std::max<size_t>(lines.size(), 1));
    for (size_t i = 0; i < lines.size(); ++i) {
        const double lineWidth = pack.MeasureTextBox(0, 0, 0, 0, lines[i]).w;
        const double lx = tx + std::max(0.0, (width - lineWidth) / 2);
        const double ly = ty + lineHeight * static_cast<double>(i);
        if (ly - ty >= inner.h) break;
        pack.DrawTextBox(std::round(lx), std::round(ly), std::min(lineWidth, width), lineHeight, lines[i]);
    }
}

// The page settings of the sheet's paper, upright; a roll's label as the
// printer takes it (short side first), turned so that the address reads
// along it.
std::string SheetPageSettings(const LabelSheet& sheet) {
    if (sheet.paperName == "US Letter") return "Orientation=1,Papersize=1";
    if (sheet.paperName == "A4") return "Orientation=1,Papersize=9";
    const auto tenths = [](Length length) { return NumberToText(std::llround(length.mm() * 10)); };
    if (sheet.Roll()) {
        return "Orientation=2,Papersize=0,PaperWidth=" + tenths(sheet.paperHeight) +
               ",PaperLength=" + tenths(sheet.paperWidth);
    }
    return "Orientation=1,Papersize=0,PaperWidth=" + tenths(sheet.paperWidth) +
           ",PaperLength=" + tenths(sheet.paperHeight);
}

// The printer's own name of a roll's label: the size it lists of the label's
// dimensions, the one that names the roll's part number where several do
// (Dymo lists 99010 and 30252 alike); none when it lists no such size.
std::optional<Paper> RollMedia(const PrinterMedia& media, const LabelSheet& sheet) {
    const std::string part = sheet.name.substr(sheet.name.rfind(' ') + 1);
    const auto near = [](Length a, Length b) { return std::abs(a.mm() - b.mm()) <= 1.5; };
    std::optional<Paper> found;
    for (const Paper& paper : media.sizes) {
        if (!near(paper.width, sheet.paperHeight) || !near(paper.length, sheet.paperWidth)) continue;
        if (!found || paper.name.find(part) != std::string::npos) found = paper;
    }
    return found;
}

}  // namespace

int SuitedLabelPoints(const LabelSheet& sheet) {
    constexpr double kUnitsPerPoint = Length::kDeviceUnitsPerInch / 72;
    constexpr double kLines = 4, kLeading = 1.2, kLetters = 28, kLetterWidth = 0.55;  // of a point size
    constexpr int kLargest = 14;
    const Inner inner = InnerOf(sheet);
    const double byHeight = inner.h / kUnitsPerPoint / (kLines * kLeading);
    const double byWidth = inner.w / kUnitsPerPoint / (kLetters * kLetterWidth);
    return std::clamp(static_cast<int>(std::min(byHeight, byWidth)), kSmallestLabelPoints, kLargest);
}

EnvelopeFont LabelFontOf(const BookSettings& book) {
    BookSettings settings = book;
    ApplyFontDefaults(settings, SizeUse::Drawing);
    EnvelopeFont font;
    font.face = book.LabelFont.empty() ? settings.AddressFont : book.LabelFont;
    font.points = std::max(0, TextToInt32(book.LabelSize));
    font.style = StyleOf(book.LabelStyle.empty() ? settings.AddressStyle : book.LabelStyle);
    return font;
}

namespace {

// Text measured once for each font, size and line: the labels of a book
// share most of their lines (the city's, the state's), and each label is
// measured at every size it tries.
class LabelMeasures {
public:
    explicit LabelMeasures(platform::PrintPack& pack) : pack_(pack) {}
    double Width(const EnvelopeFont& font, int points, const std::string& line) {
        std::string key = FontKey(font, points);
        key += line;
        const auto found = widths_.find(key);
        if (found != widths_.end()) return found->second;
        Select(font, points);
        const double width = pack_.MeasureTextBox(0, 0, 0, 0, line).w;
        widths_.emplace(std::move(key), width);
        return width;
    }
    // A text's height: its lines at the font's line height.
    double Height(const EnvelopeFont& font, int points, size_t lines) {
        const std::string key = FontKey(font, points);
        auto found = lineHeights_.find(key);
        if (found == lineHeights_.end()) {
            Select(font, points);
            found = lineHeights_.emplace(key, pack_.MeasureTextBox(0, 0, 0, 0, "").h).first;
        }
        return found->second * static_cast<double>(lines);
    }

private:
    static std::string FontKey(const EnvelopeFont& font, int points) {
        return font.face + '\x1f' + NumberToText(StyleBits(font.style)) + '\x1f' + NumberToText(points) + '\x1f';
    }
    void Select(const EnvelopeFont& font, int points) {
        const std::string key = FontKey(font, points);
        if (key == selected_) return;
        SelectAt(pack_, font, points);
        selected_ = key;
    }
    platform::PrintPack& pack_;
    std::string selected_;
    std::unordered_map<std::string, double> widths_, lineHeights_;
};

struct FittedLabel {
    int points = 0;
    std::string text;
    bool shortened = false;
};

// One label's text at the print's size, or smaller, down to the smallest
// size; shortened there when it still does not fit.
FittedLabel FitLabel(LabelMeasures& measures, const LabelContent& label, double width, double height, int size) {
    const LineMeasure measure = [&measures, &label](int points, const std::string& line) {
        return measures.Width(label.font, points, line);
    };
    const std::vector<std::string> lines = SplitOn(label.text, '\n');
    FittedLabel fitted{size, {}, false};
    for (;; --fitted.points) {
        bool cut = false;
        std::vector<std::string> wrapped;
        for (const std::string& line : lines) {
            for (std::string& part : WrapLine(line, width, fitted.points, measure, cut))
                wrapped.push_back(std::move(part));
        }
        fitted.text = JoinedLines(wrapped);
        const bool tooTall = measures.Height(label.font, fitted.points, wrapped.size()) > height;
        if (!cut && !tooTall) return fitted;
        if (fitted.points > kSmallestLabelPoints) continue;
        // At the smallest size: the broken lines when they are not too
        // many, else the lines as they are, each cut to the width.
        if (tooTall) {
            std::vector<std::string> cutLines;
            for (const std::string& line : lines) {
                bool cutOne = false;
                cutLines.push_back(WrapLine(line, width, fitted.points, measure, cutOne).front());
            }
            fitted.text = JoinedLines(cutLines);
        }
        fitted.shortened = true;
        return fitted;
    }
}

}  // namespace

LabelFit FitLabels(platform::PrintPack& pack, const LabelSheet& sheet, const std::vector<LabelContent>& labels,
                   const PrinterFeed& feed) {
    LabelFit fit;
    pack.SetUnit(0);
    const Inner inner = CommonInner(pack, sheet, CornerOf(pack, feed));
    fit.size = SuitedLabelPoints(sheet);
    LabelMeasures measures(pack);
    for (const LabelContent& label : labels) {
        const int size = label.font.points > 0 ? std::max(label.font.points, kSmallestLabelPoints) : fit.size;
        if (label.font.points > 0) fit.size = size;
        FittedLabel fitted = FitLabel(measures, label, TextWidth(label, inner), inner.h, size);
        if (fitted.shortened) fit.shortened.push_back(label.who);
        if (!fitted.shortened && fitted.points < size) fit.smaller.push_back(label.who);
        fit.points.push_back(fitted.points);
        fit.texts.push_back(std::move(fitted.text));
        fit.cut.push_back(fitted.shortened);
    }
    return fit;
}

std::string OutsidePrintableNote(platform::PrintPack& pack, const LabelSheet& sheet, const PrinterFeed& feed) {
    pack.SetUnit(0);
    const SheetCorner corner = CornerOf(pack, feed);
    const PagePoint printable = pack.PrintableSize();
    const double w = sheet.labelWidth.deviceUnits(), h = sheet.labelHeight.deviceUnits();
    bool left = false, right = false, top = false, bottom = false;
    for (int number = 1; number <= sheet.Count(); ++number) {
        const double x = corner.x + sheet.X(number).deviceUnits(), y = corner.y + sheet.Y(number).deviceUnits();
        left = left || x < 0;
        top = top || y < 0;
        right = right || x + w > printable.x.deviceUnits();
        bottom = bottom || y + h > printable.y.deviceUnits();
    }
    std::vector<std::string> parts;
    if (left) parts.emplace_back(sheet.columns > 1 ? "the left column" : "the left edge");
    if (right) parts.emplace_back(sheet.columns > 1 ? "the right column" : "the right edge");
    if (top) parts.emplace_back(sheet.rows > 1 ? "the top row" : "the top edge");
    if (bottom) parts.emplace_back(sheet.rows > 1 ? "the bottom row" : "the bottom edge");
    if (parts.empty()) return {};
    if (sheet.Roll()) {
        return "each label of the " + sheet.name +
               " roll lies partly outside what the printer can print; its text is kept inside it";
    }
    std::string where;
    for (size_t i = 0; i < parts.size(); ++i)
        where += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
    return "the labels of " + where + " of the " + sheet.name +
           " sheet lie partly outside what the printer can print; their text is kept inside it";
}

std::vector<std::string> LabelFitNotes(const LabelFit& fit, const LabelSheet& sheet) {
    const auto count = [](const std::vector<std::string>& who) {
        return NumberToText(static_cast<int64_t>(who.size())) + (who.size() == 1 ? " label" : " labels");
    };
    const auto names = [](const std::vector<std::string>& who) {
        std::string listed;
        for (const std::string& w : who) listed += (listed.empty() ? "" : ", ") + w;
        return listed;
    };
    std::vector<std::string> notes;
    if (!fit.shortened.empty()) {
        notes.push_back("the text of " + count(fit.shortened) + " did not fit " + WithArticle(sheet.name) +
                        " label even at " + NumberToText(kSmallestLabelPoints) +
                        " points and was shortened: " + names(fit.shortened));
    }
    if (!fit.smaller.empty()) {
        notes.push_back(count(fit.smaller) + (fit.smaller.size() == 1 ? " is" : " are") +
                        " printed smaller than the print's " + NumberToText(fit.size) +
                        " points to fit: " + names(fit.smaller));
    }
    return notes;
}

std::string WithArticle(const std::string& name) {
    const char first = name.empty() ? ' ' : name[0];
    return (std::string("AEIOUaeiou").find(first) != std::string::npos ? "an " : "a ") + name;
}

Outcome OpenSheetPrinter(platform::PrintPack& pack, const std::string& printer, const LabelSheet& sheet) {
    const PrinterMedia media = platform::MediaOfPrinter(printer);
    if (sheet.Roll() && media.known) {
        const std::optional<Paper> label = RollMedia(media, sheet);
        if (!label) {
            return Outcome::Failed(
                printer, "The printer " + printer + " does not take the labels of the " + sheet.name + " roll");
        }
        return pack.OpenPrinter(printer, SheetPageSettings(sheet) + ",Media=" + label->media + ",DieCut=1");
    }
    if (media.known && !Takes(media, sheet.paperWidth, sheet.paperHeight)) {
        return Outcome::Failed(printer, "The printer " + printer + " does not take " + sheet.paperName +
                                            " paper, the paper of the " + sheet.name + " sheet");
    }
    return pack.OpenPrinter(printer, SheetPageSettings(sheet));
}

Outcome OpenSheetPdfFile(platform::PrintPack& pack, const std::string& path, const LabelSheet& sheet) {
    return pack.OpenPdfFile(path, SheetPageSettings(sheet));
}

std::string LabelsPrintedText(const LabelSheet& sheet, size_t labels, int start) {
    const std::string count = NumberToText(static_cast<int64_t>(labels)) + (labels == 1 ? " label" : " labels");
    if (sheet.Roll()) return count + " of the " + sheet.name + " roll";
    const int sheets = SheetsFor(sheet, labels, start);
    return count + " on " + NumberToText(sheets) + (sheets == 1 ? " sheet" : " sheets") + " of " + sheet.name;
}

int SheetsFor(const LabelSheet& sheet, size_t labels, int start) {
    const std::vector<LabelPlace> places = PlaceLabels(sheet, static_cast<int>(labels), start);
    return places.empty() ? 0 : places.back().sheet + 1;
}

void DrawLabelSheet(platform::PrintPack& pack, const LabelSheet& sheet, const std::vector<LabelContent>& labels,
                    const LabelFit& fit, int start, int page, const PrinterFeed& feed, bool outlines) {
    pack.SetUnit(0);
    const SheetCorner corner = CornerOf(pack, feed);
    if (outlines) {
        for (int number = 1; number <= sheet.Count(); ++number) {
            DrawOutline(pack, sheet, corner.x + sheet.X(number).deviceUnits(),
                        corner.y + sheet.Y(number).deviceUnits());
        }
    }
    const std::vector<LabelPlace> places = PlaceLabels(sheet, static_cast<int>(labels.size()), start);
    for (size_t i = 0; i < places.size(); ++i) {
        if (places[i].sheet != page) continue;
        const int number = places[i].number;
        LabelContent fitted = labels[i];
        fitted.text = fit.texts[i];
        if (outlines && i < fit.cut.size() && fit.cut[i]) {
            MarkShortened(pack, sheet, corner.x + sheet.X(number).deviceUnits(),
                          corner.y + sheet.Y(number).deviceUnits());
        }
        DrawLabel(pack, sheet, fitted, fit.points[i], corner.x + sheet.X(number).deviceUnits(),
                  corner.y + sheet.Y(number).deviceUnits(), UsableInner(pack, sheet, corner, number));
    }
}

Outcome PrintLabelSheets(platform::PrintPack& pack, const std::string& title, const LabelSheet& sheet,
                         const std::vector<LabelContent>& labels, const LabelFit& fit, int start,
                         const PrinterFeed& feed) {
    pack.SetUnit(0);
    if (Outcome started = pack.StartJob(title); !started) return started;
    const int sheets = SheetsFor(sheet, labels.size(), start);
    for (int page = 0; page < sheets; ++page) {
        if (Outcome next = page > 0 ? pack.NewPage() : Outcome::Done(); !next) {
            (void)pack.EndJob();  // the page's failure is the one to report
            return next;
        }
        DrawLabelSheet(pack, sheet, labels, fit, start, page, feed, false);
    }
    return pack.EndJob();
}

void DrawCalibrationSheet(platform::PrintPack& pack, const LabelSheet& sheet, const PrinterFeed& feed) {
    pack.SetUnit(0);
    const SheetCorner corner = CornerOf(pack, feed);
    const double arm = Length::Mm(3).deviceUnits();
    for (int number = 1; number <= sheet.Count(); ++number) {
        const double x = corner.x + sheet.X(number).deviceUnits(), y = corner.y + sheet.Y(number).deviceUnits();
        DrawOutline(pack, sheet, x, y);
        pack.DrawLine(x - arm, y, x + arm, y);
        pack.DrawLine(x, y - arm, x, y + arm);
    }
    pack.SelectFont("Arial", 9, 0);
    std::string text = "Calibration sheet (" + sheet.name +
                       "): hold it against a sheet of labels; each cross should stand on a label's corner.";
    if (std::string outside = OutsidePrintableNote(pack, sheet, feed); !outside.empty()) {
        outside[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(outside[0])));
        text += "\n" + outside + ".";
    }
    const platform::BoxF box = pack.MeasureTextBox(0, 0, 0, 0, text);
    pack.DrawTextBox(corner.x + sheet.left.deviceUnits(), corner.y + Length::Mm(3).deviceUnits(), box.w, box.h, text);
}

std::vector<LabelContent> AddresseeLabels(const std::vector<AddresseeRecord>& records, const BookSettings& book,
                                          const CountryTable& countries) {
    std::vector<LabelContent> labels;
    labels.reserve(records.size());
    const EnvelopeFont font = LabelFontOf(book);
    // The defaults and the size floor act on a copy, the same for every
    // record: the book is only read.
    BookSettings settings = book;
    for (const AddresseeRecord& record : records) {
        const Envelope envelope = BuildEnvelope(TextsFromRecord(record, settings), settings, {}, countries);
        labels.push_back({envelope.addressee, font, std::string(record.Get(AddresseeRecord::Name)), std::nullopt});
    }
    return labels;
}

LabelContent ReturnAddressLabel(const BookSettings& book, const LogoState& logo) {
    BookSettings settings = book;
    const Envelope envelope = BuildEnvelope(TextsFromRecord({}, settings), settings, logo, CountryTable{});
    return {envelope.sender, LabelFontOf(book), "the return address", envelope.logo};
}

}  // namespace qm

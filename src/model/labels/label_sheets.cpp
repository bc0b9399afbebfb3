/*
 * Reads label sheets from tab-separated records, checks each one's numbers and geometry, and keeps
 * those that pass in file order; LabelCatalogue then looks them up by folded name. SheetOfLine
 * turns one record into a LabelSheet, with MmField and CountField bounding each number and
 * LabelsLieApart rejecting sheets whose labels overlap or leave the paper. PlaceLabels and Summary
 * work from a finished sheet: one says where consecutive labels fall across pages, the other gives
 * the line that describes the sheet.
 */
#include "model/labels/label_sheets.h"

#include <cmath>
#include <numeric>

#include <cmath>

#include "model/data/delivered_file.h"
#include "text/text.h"
#include "text/letters.h"

namespace qm {

namespace {

constexpr size_t kFields = 17;

// Millimetres from 0 to 2000; a value outside that range, or one that does not read, rejects the
// whole record.
std::optional<Length> MmField(const std::string& text) {
    const std::optional<double> value = DecimalFromText(text);
    if (!value || *value < 0 || *value > 2000) return std::nullopt;
    return Length::Mm(*value);
}

std::optional<int> CountField(const std::string& text) {
    const std::optional<double> value = DecimalFromText(text);
    // Whole counts from 1 to 500; 2.5 or 0 does not read.
    if (!value || *value < 1 || *value > 500 || *value != static_cast<int>(*value)) return std::nullopt;
    return static_cast<int>(*value);
}

// Whether the labels stand side by side without overlapping (a pitch of 0
// only where there is one label that way) and lie on the paper.
bool LabelsLieApart(const LabelSheet& s) {
    const Length slack = Length::Mm(1);  // the database rounds some sheets past the paper by that much
    if (s.labelWidth.mm() <= 0 || s.labelHeight.mm() <= 0) return false;
    // A pitch shorter than the label by more than 1 mm means overlap: 66 mm labels at a 65.5 mm
    // pitch pass, at a 64 mm pitch they do not.
    if (s.columns > 1 && s.pitchX.mm() < s.labelWidth.mm() - slack.mm()) return false;
    if (s.rows > 1 && s.pitchY.mm() < s.labelHeight.mm() - slack.mm()) return false;
    // The far edge of the last column: with left 5, pitch 70, 3 columns and 66 mm labels, 5 + 140
    // + 66 = 211 mm, within 210 mm paper plus the slack.
    const Length right = s.left + s.pitchX * (s.columns - 1) + s.labelWidth;
    const Length bottom = s.top + s.pitchY * (s.rows - 1) + s.labelHeight;
    return right.mm() <= s.paperWidth.mm() + slack.mm() && bottom.mm() <= s.paperHeight.mm() + slack.mm();
}

std::optional<LabelSheet> SheetOfLine(std::string_view line) {
    const std::vector<std::string> f = SplitOn(line, '\t');
    // Sixteen fields are needed; the seventeenth (sameAs) and eighteenth (maker) are optional, and
    // a record with no name is skipped.
    if (f.size() < kFields - 1 || f[0].empty()) return std::nullopt;
    LabelSheet s;
    s.name = f[0];
    s.description = f[1];
    s.paperName = f[2];
    // Fields 3 to 15 map onto this table in order; the null slots stand for field 5 (the shape
    // word) and fields 10 and 11 (the counts), which are read separately.
    Length* lengths[] = {&s.paperWidth, &s.paperHeight, nullptr, &s.labelWidth, &s.labelHeight, &s.corner, &s.margin,
                         nullptr,       nullptr,        &s.left, &s.top,        &s.pitchX,      &s.pitchY};
    for (size_t i = 0; i < std::size(lengths); ++i) {
        if (!lengths[i]) continue;
        const std::optional<Length> length = MmField(f[3 + i]);
        if (!length) return std::nullopt;
        *lengths[i] = *length;
    }
    const std::optional<int> columns = CountField(f[10]), rows = CountField(f[11]);
    if (!columns || !rows) return std::nullopt;
    s.columns = *columns;
    s.rows = *rows;
    if (f.size() > 16) s.sameAs = f[16];
    // The maker the name begins with; a file without one names it by its first word.
    s.maker = f.size() > 17 && s.name.starts_with(f[17]) ? f[17] : s.name.substr(0, s.name.find(' '));
    // A round label's diameter is its width; its height field still bounds the placement check.
    if (f[5] == "round") {
        s.shape = RoundLabel{s.labelWidth};
    } else {
        s.shape = RectangleLabel{s.labelWidth, s.labelHeight, s.corner};
    }
    // A sheet whose geometry fails is dropped, like one whose numbers do not read.
    if (!LabelsLieApart(s)) return std::nullopt;
    return s;
}

// Names compared as people write them: letters and digits, in capitals.
std::string Folded(std::string_view name) { return FoldedLetters(name); }

// Inches as the maker writes them: in eighths, thirds or sixteenths, the
// first that gives the size exactly ("1 1/3" for 5162, "2/3" for 8195); the
// nearest eighth when none does.
std::string Inches(Length length) {
    const double inches = length.inches();
    // The nearest eighth stands unless one of the denominators below gives the size within 0.004
    // in.
    long long denominator = 8, parts = std::llround(inches * 8);
    for (const long long d : {8LL, 3LL, 16LL}) {
        const long long n = std::llround(inches * static_cast<double>(d));
        // For 1.3333 in, eighths give 11/8 = 1.375, too far off; thirds give 4/3, which comes out
        // as "1 1/3".
        if (std::abs(static_cast<double>(n) / static_cast<double>(d) - inches) < 0.004) {
            denominator = d;
            parts = n;
            break;
        }
    }
    // 2.625 in is 21 eighths, which is 2 whole and 5/8; 0.5 in is 4 eighths, reduced by their
    // common factor to "1/2".
    const long long whole = parts / denominator, rest = parts % denominator;
    if (rest == 0) return NumberToText(whole);
    const long long common = std::gcd(rest, denominator);
    const std::string fraction = NumberToText(rest / common) + "/" + NumberToText(denominator / common);
    return whole > 0 ? NumberToText(whole) + " " + fraction : fraction;
}

}  // namespace

std::string LabelSheet::Summary() const {
    // Only US Letter and US Legal sheets are described in inches; all other sheets are described
    // in millimetres.
    const bool inches = paperName == "US Letter" || paperName == "US Legal";
    const std::string size =
        IsRound(shape)
            ? (inches ? Inches(labelWidth) + " in" : DecimalText(labelWidth.mm(), 1, true) + " mm") + " round"
        : inches ? Inches(labelWidth) + " x " + Inches(labelHeight) + " in"
                 : DecimalText(labelWidth.mm(), 1, true) + " x " + DecimalText(labelHeight.mm(), 1, true) + " mm";
    // A roll holds one label a page, so there is no count to give.
    if (Roll()) return name + ": " + description + ", a roll (" + size + ")";
    return name + ": " + description + ", " + NumberToText(Count()) + " on " + paperName + " (" + size + ")";
}

Outcome LabelCatalogue::Load(const std::string& path) {
    // The delivered-file reader applies SheetOfLine to each record and fills sheets_.
    return ReadDeliveredItems(path, kLabelSheetData, SheetOfLine, sheets_);
}

void LabelCatalogue::Read(std::string_view content) {
    // Cleared first, so the content replaces whatever was read before.
    sheets_.clear();
    for (const std::string& line : RecordLines(content)) {
        if (std::optional<LabelSheet> sheet = SheetOfLine(line)) sheets_.push_back(std::move(*sheet));
    }
}

const LabelSheet* LabelCatalogue::Find(std::string_view name) const {
    const std::string wanted = Folded(name);
    // A name that folds to nothing finds no sheet, not even one whose name also folds to nothing.
    if (wanted.empty()) return nullptr;
    for (const LabelSheet& sheet : sheets_) {
        if (Folded(sheet.name) == wanted) return &sheet;
    }
    return nullptr;
}

std::vector<LabelPlace> PlaceLabels(const LabelSheet& sheet, int count, int start) {
    std::vector<LabelPlace> places;
    // A sheet of no labels places nothing.
    if (sheet.Count() <= 0) return places;
    // A start outside 1 to Count() begins at label 1.
    int number = start >= 1 && start <= sheet.Count() ? start : 1;
    int page = 0;
    for (int i = 0; i < count; ++i) {
        places.push_back({page, number});
        // With 30 labels, a count of 3 and a start of 29, the places are (0, 29), (0, 30), then
        // sheet 1, label 1.
        if (++number > sheet.Count()) {
            number = 1;
            ++page;
        }
    }
    return places;
}

}  // namespace qm

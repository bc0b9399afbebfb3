// The label sheets the program prints on, from the delivered data/labels.dat
// (scripts/make-label-sheets): each sheet's paper, its labels' size, shape
// and inner margin, and where they stand on it. Labels are counted from 1
// across the top row, then row by row down the sheet.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/labels/label_shape.h"
#include "model/units/length.h"
#include "model/data/delivered_file.h"
#include "os/outcome.h"

namespace qm {

inline constexpr const char* kLabelSheetFile = "labels.dat";
inline constexpr DeliveredKind kLabelSheetData{"label sheets", 1};

inline constexpr const char* kRollPaper = "Roll";

struct LabelSheet {
    std::string name;         // as people say it: "Avery 5160"
    std::string description;  // "Address Labels"
    std::string paperName;    // "US Letter", "A4"
    Length paperWidth, paperHeight;
    LabelShape shape = RectangleLabel{};  // its outline and where text goes
    Length labelWidth, labelHeight;       // the box it takes on the sheet (a circle's: its diameter twice)
    Length corner;                        // the radius of a rectangle's corners
    Length margin;                        // inside each label, where no text goes
    int columns = 0, rows = 0;
    Length left, top;       // the first label's corner, from the sheet's
    Length pitchX, pitchY;  // from one label's corner to the next one's
    std::string sameAs;     // the sheet whose dimensions it shares, empty for its own
    std::string maker;      // "Avery", "Online Labels": the start of its name

    int Count() const { return columns * rows; }
    // A label printer's roll: one label a page; the label (and the page as
    // drawn) lies long side across, and the printer takes it turned.
    bool Roll() const { return paperName == kRollPaper; }
    // The corner of label `number` (1 to Count()), from the sheet's corner.
    Length X(int number) const { return left + pitchX * ((number - 1) % columns); }
    Length Y(int number) const { return top + pitchY * ((number - 1) / columns); }
    int Row(int number) const { return (number - 1) / columns + 1; }
    int Column(int number) const { return (number - 1) % columns + 1; }
    // "Avery 5160: Address Labels, 30 on US Letter (2 5/8 x 1 in)".
    std::string Summary() const;
};

class LabelCatalogue {
public:
    // Reads the file (at most 1 MiB). A file that is missing, of another
    // format version, cut short, or with a sheet whose numbers do not read
    // or whose labels overlap or leave the paper is refused whole: the
    // catalogue is then empty and the outcome says why.
    Outcome Load(const std::string& path);
    // Parses record lines (no first line); a line that does not read is skipped.
    void Read(std::string_view content);
    // The sheet a person names: "Avery 5160", "avery5160", "AVERY L7160".
    const LabelSheet* Find(std::string_view name) const;
    const std::vector<LabelSheet>& All() const { return sheets_; }
    bool Empty() const { return sheets_.empty(); }

private:
    std::vector<LabelSheet> sheets_;  // in the file's order
};

// Where each of `count` labels goes, starting at label `start` (1 to the
// sheet's count) of the first sheet: the sheet (from 0) and the label's
// number on it. A start beyond the sheet is the first label.
struct LabelPlace {
    int sheet;
    int number;
};
std::vector<LabelPlace> PlaceLabels(const LabelSheet& sheet, int count, int start);

}  // namespace qm

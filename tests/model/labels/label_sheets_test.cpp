// The delivered label sheets against the dimensions their maker publishes,
// and where labels go on them.
#include "model/labels/label_sheets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace qm {
namespace {

LabelCatalogue Delivered() {
    LabelCatalogue catalogue;
    EXPECT_TRUE(catalogue.Load(std::string(QUILLMARK_SOURCE_DIR) + "/data/labels.dat"));
    return catalogue;
}

// The catalogue (gLabels' template database) and Avery's published sheets
// agree on every label's size, count and pitch down the sheet; across it,
// gLabels' side margin and gap differ from Avery's by up to 0.8 mm (5160:
// 5/32 in where Avery says 3/16 in and a 1/8 in gap), and on L7163 by 1.4 mm
// (a 3.9 mm gap where Avery says 2.5 mm). The program follows the catalogue.
TEST(LabelSheets, TheCatalogueAgreesWithTheMakersPublishedSheets) {
    const LabelCatalogue catalogue = Delivered();
    const Length in = Length::Inches(1), mm = Length::Mm(1);
    const struct {
        const char* name;
        int columns, rows;
        Length width, height, top, left, pitchX, pitchY, paperWidth;
        Length tolerance = Length::Mm(1);
    } published[] = {
        {"Avery 5160", 3, 10, in * 2.625, in * 1, in * 0.5, in * 0.1875, in * 2.75, in * 1, in * 8.5},
        {"Avery 8160", 3, 10, in * 2.625, in * 1, in * 0.5, in * 0.1875, in * 2.75, in * 1, in * 8.5},
        {"Avery 5167", 4, 20, in * 1.75, in * 0.5, in * 0.5, in * 0.3, in * 2.05, in * 0.5, in * 8.5},
        {"Avery 5161", 2, 10, in * 4, in * 1, in * 0.5, in * 0.15625, in * 4.1875, in * 1, in * 8.5},
        {"Avery 5163", 2, 5, in * 4, in * 2, in * 0.5, in * 0.15625, in * 4.1875, in * 2, in * 8.5},
        {"Avery L7160", 3, 7, mm * 63.5, mm * 38.1, mm * 15.15, mm * 7.25, mm * 66.04, mm * 38.1, mm * 210},
        {"Avery L7163", 2, 7, mm * 99.1, mm * 38.1, mm * 15.15, mm * 4.65, mm * 101.6, mm * 38.1, mm * 210, mm * 1.5},
    };
    for (const auto& p : published) {
        const LabelSheet* sheet = catalogue.Find(p.name);
        ASSERT_NE(sheet, nullptr) << p.name;
        EXPECT_EQ(sheet->columns, p.columns) << p.name;
        EXPECT_EQ(sheet->rows, p.rows) << p.name;
        const std::pair<Length, Length> pairs[] = {{sheet->labelWidth, p.width},
                                                   {sheet->labelHeight, p.height},
                                                   {sheet->top, p.top},
                                                   {sheet->left, p.left},
                                                   {sheet->pitchX, p.pitchX},
                                                   {sheet->pitchY, p.pitchY},
                                                   {sheet->paperWidth, p.paperWidth}};
        for (const auto& [catalogued, makers] : pairs) {
            EXPECT_LE(catalogued - makers, p.tolerance) << p.name << " " << catalogued.mm() << " " << makers.mm();
            EXPECT_LE(makers - catalogued, p.tolerance) << p.name << " " << catalogued.mm() << " " << makers.mm();
        }
        // The last label ends on the sheet.
        EXPECT_LE(sheet->X(sheet->Count()) + sheet->labelWidth, sheet->paperWidth) << p.name;
        EXPECT_LE(sheet->Y(sheet->Count()) + sheet->labelHeight, sheet->paperHeight) << p.name;
    }
    for (const char* name : {"Avery 5162", "Avery 18160", "Avery 5195", "Avery L7161", "Avery L7651", "Avery J8160"}) {
        EXPECT_NE(catalogue.Find(name), nullptr) << name;
    }
    EXPECT_TRUE(IsRound(catalogue.Find("Avery 5195")->shape));
    EXPECT_EQ(catalogue.Find("avery l7160")->name, "Avery L7160");  // as people type it
    EXPECT_EQ(catalogue.Find("Avery 8160")->sameAs, "Avery 5160");
    // Each size as the maker gives it: eighths, thirds, millimetres on metric sheets.
    const struct {
        const char* name;
        const char* summary;
    } summaries[] = {
        {"Avery 5160", "Avery 5160: Address Labels, 30 on US Letter (2 5/8 x 1 in)"},
        {"Avery 5162", "Avery 5162: Address Labels, 14 on US Letter (4 x 1 1/3 in)"},
        {"Avery 5164", "Avery 5164: Shipping Labels, 6 on US Letter (4 x 3 1/3 in)"},
        {"Avery L7160", "Avery L7160: Mailing labels, 21 on A4 (64 x 38.1 mm)"},  // the database's 64, not 63.5
    };
    for (const auto& c : summaries) EXPECT_EQ(catalogue.Find(c.name)->Summary(), c.summary) << c.name;
    EXPECT_EQ(catalogue.Find("Avery 9999"), nullptr);
}

TEST(LabelSheets, LabelsStartWhereTheSheetWasLeftOffAndFillWholeSheetsAfter) {
    LabelSheet sheet;
    sheet.columns = 3;
    sheet.rows = 2;
    const auto places = [&](int count, int start) {
        std::vector<std::pair<int, int>> got;
        for (const LabelPlace& p : PlaceLabels(sheet, count, start)) got.emplace_back(p.sheet, p.number);
        return got;
    };
    using Got = std::vector<std::pair<int, int>>;
    EXPECT_EQ(places(4, 1), (Got{{0, 1}, {0, 2}, {0, 3}, {0, 4}}));
    EXPECT_EQ(places(4, 5), (Got{{0, 5}, {0, 6}, {1, 1}, {1, 2}}));
    EXPECT_EQ(places(2, 9), (Got{{0, 1}, {0, 2}}));  // no such label: the first
    EXPECT_EQ(places(0, 3), Got{});
    EXPECT_EQ(sheet.Row(5), 2);
    EXPECT_EQ(sheet.Column(5), 2);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// Each shape's outline closes on itself and holds its text area: every
// corner of the area inside the outline, the margin kept.
TEST(LabelShapes, TheTextAreaLiesInsideTheOutlineAndItsMargin) {
    const Length margin = Length::Mm(2);
    const struct {
        const char* what;
        LabelShape shape;
        bool centred;
    } cases[] = {
        {"a rectangle", RectangleLabel{Length::Mm(66.7), Length::Mm(25.4), Length::Mm(1.6)}, false},
        {"a circle", RoundLabel{Length::Mm(50.8)}, true},
    };
    for (const auto& c : cases) {
        const std::vector<LabelLine> outline = OutlineOf(c.shape);
        ASSERT_FALSE(outline.empty()) << c.what;
        EXPECT_NEAR(outline.front().x1.mm(), outline.back().x2.mm(), 1e-9) << c.what;
        EXPECT_NEAR(outline.front().y1.mm(), outline.back().y2.mm(), 1e-9) << c.what;
        double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
        for (const LabelLine& l : outline) {
            left = std::min({left, l.x1.mm(), l.x2.mm()});
            right = std::max({right, l.x1.mm(), l.x2.mm()});
            top = std::min({top, l.y1.mm(), l.y2.mm()});
            bottom = std::max({bottom, l.y1.mm(), l.y2.mm()});
        }
        const LabelArea area = TextAreaOf(c.shape, margin);
        EXPECT_GE(area.x.mm(), left + margin.mm() - 1e-9) << c.what;
        EXPECT_GE(area.y.mm(), top + margin.mm() - 1e-9) << c.what;
        EXPECT_LE((area.x + area.w).mm(), right - margin.mm() + 1e-9) << c.what;
        EXPECT_LE((area.y + area.h).mm(), bottom - margin.mm() + 1e-9) << c.what;
        if (IsRound(c.shape)) {  // the area's corners within the circle, less the margin
            const double r = (right - left) / 2;
            const double corner = std::hypot(area.x.mm() - r, area.y.mm() - r);
            EXPECT_LE(corner, r - margin.mm() + 1e-9) << c.what;
        }
        EXPECT_EQ(CentresText(c.shape), c.centred) << c.what;
    }
}

}  // namespace
}  // namespace qm

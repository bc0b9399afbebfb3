// The sheet preview marks each label whose text had to be shortened: its top
// right corner is hatched, on the preview only, never on paper.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/labels/label_sheets.h"
#include "printing/render_labels.h"
#include "support/recording_pack.h"

namespace qm {
namespace {

TEST(LabelMarks, APreviewHatchesTheCornerOfEachShortenedLabel) {
    LabelCatalogue sheets;
    ASSERT_TRUE(sheets.Load(std::string(QUILLMARK_SOURCE_DIR) + "/data/labels.dat"));
    const LabelSheet& sheet = *sheets.Find("Avery 5160");
    test::RecordingPack pack;  // ten pixels a character at every size
    const EnvelopeFont font{"Arial", 10, FontStyle::Regular};
    const std::vector<LabelContent> labels = {{"AL SHORT\n1 A ST", font, "Al Short", std::nullopt},
                                              {std::string(200, 'W') + "\n1 A ST", font, "Wide", std::nullopt}};
    const LabelFit fit = FitLabels(pack, sheet, labels);
    EXPECT_EQ(fit.cut, (std::vector<bool>{false, true}));
    EXPECT_EQ(fit.shortened, std::vector<std::string>{"Wide"});

    auto linesDrawn = [&](const LabelFit& f, bool outlines) {
        pack.calls.clear();
        DrawLabelSheet(pack, sheet, labels, f, 1, 0, PrinterFeed{}, outlines);
        return pack.Calls("line");
    };
    LabelFit unmarked = fit;
    unmarked.cut.assign(unmarked.cut.size(), false);
    const std::vector<std::string> marked = linesDrawn(fit, true), plain = linesDrawn(unmarked, true);
    EXPECT_GT(marked.size(), plain.size());       // the hatching
    EXPECT_TRUE(linesDrawn(fit, false).empty());  // nothing of it on paper
}

}  // namespace
}  // namespace qm

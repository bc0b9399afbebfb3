// quillmark-batch labels to PDF on three sheets people buy: the page is the
// sheet's paper, and each addressee's words lie inside its own label, in
// the book's order, from the start position on; return-address labels fill
// the sheet from there; a long text shrinks, and one that cannot fit is named
// before anything prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include <sstream>

#include "batch/batch.h"
#include "model/labels/label_sheets.h"
#include "printing/render_labels.h"
#include "support/pdf_words.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

constexpr double kPointsPerMm = 72 / 25.4;

class LabelsTest : public ::testing::Test {
protected:
    LabelsTest()
        : home_("HOME", folder.path().c_str()),
          profile_("ALLUSERSPROFILE", folder.path().c_str()),
          cwd_(std::string(QUILLMARK_SOURCE_DIR) + "/data") {
        EXPECT_TRUE(sheets.Load(std::string(QUILLMARK_SOURCE_DIR) + "/data/labels.dat"));
    }
    int Batch(std::vector<std::string> arguments, std::string& said) {
        std::ostringstream out, err;
        BatchStreams io{out, err, false};
        const int code = RunBatch(arguments, io);
        said = out.str() + err.str();
        return code;
    }
    // Whether the word lies inside label `number` of the sheet.
    static bool Inside(const test::PdfWord& word, const LabelSheet& sheet, int number) {
        const double left = sheet.X(number).mm() * kPointsPerMm, top = sheet.Y(number).mm() * kPointsPerMm;
        const double right = left + sheet.labelWidth.mm() * kPointsPerMm;
        const double bottom = top + sheet.labelHeight.mm() * kPointsPerMm;
        return word.xMin >= left && word.xMax <= right && word.yMin >= top && word.yMax <= bottom;
    }
    static bool InsideALabel(const test::PdfWord& word, const LabelSheet& sheet) {
        for (int number = 1; number <= sheet.Count(); ++number) {
            if (Inside(word, sheet, number)) return true;
        }
        return false;
    }

    test::TempFolder folder;
    LabelCatalogue sheets;
    const std::string book = folder.File("Cards.adb");

private:
    test::ScopedEnv home_, profile_;
    test::WorkingFolder cwd_;
};

TEST_F(LabelsTest, EachAddresseeLiesInsideItsLabelFromTheStartOn) {
    test::WriteBytes(book,
                     "Ann Avery^1 A St^^Austin^TX^78701^0^1\r\n"
                     "Bob Brown^22 B St^Apt 4^Boston^MA^02134^1^1\r\n"
                     "Cy Cole^3 C St^^Chicago^IL^60601^2^1\r\n"
                     "Kai Becker^Invalidenstr. 117^^Berlin^^10115^3^1^DE\r\n");
    // Where a sheet's labels reach into the quarter inch the PDF printer does
    // not print, the job says so and keeps every word inside what it prints.
    const struct {
        const char* sheet;
        int start;
        const char* pageSize;
        double pageWidth;
        std::string outside;
    } cases[] = {{"Avery 5160", 1, "612 x 792 pts", 612, "the left column and the right column"},
                 {"Avery 5167", 7, "612 x 792 pts", 612, ""},
                 {"Avery L7160", 20, "595 x 842 pts", 595.3, "the right column"}};
    for (const auto& c : cases) {
        const LabelSheet* sheet = sheets.Find(c.sheet);
        ASSERT_NE(sheet, nullptr) << c.sheet;
        const std::string pdf = folder.File(std::string(c.sheet) + ".pdf");
        std::string said;
        ASSERT_EQ(
            Batch({"labels", "--sheet", c.sheet, "--book", book, "--start", std::to_string(c.start), "--pdf", pdf},
                  said),
            kBatchDone)
            << said;
        EXPECT_EQ(test::PdfPageSize(pdf), c.pageSize) << c.sheet;
        // L7160 holds 21: from label 20, two go on the first sheet and two on the next.
        const int pages = c.start + 3 > sheet->Count() ? 2 : 1;
        EXPECT_EQ(test::PdfPageCount(pdf), pages) << c.sheet;
        const char* names[] = {"AVERY", "BROWN", "COLE", "BECKER"};
        const char* last[] = {"78701", "02134", "60601", "GERMANY"};
        for (int i = 0; i < 4; ++i) {
            const int number = (c.start - 1 + i) % sheet->Count() + 1;
            const int page = (c.start - 1 + i) / sheet->Count() + 1;
            const std::vector<test::PdfWord> words = test::PdfWords(pdf, page);
            for (const char* word : {names[i], last[i]}) {
                const test::PdfWord* found = test::FindWord(words, word);
                ASSERT_NE(found, nullptr) << c.sheet << " " << word;
                EXPECT_TRUE(Inside(*found, *sheet, number)) << c.sheet << " " << word << " not in label " << number;
            }
        }
        constexpr double kPrintableInset = 18;  // the PDF printer's quarter inch, in points
        for (int page = 1; page <= pages; ++page) {
            for (const test::PdfWord& word : test::PdfWords(pdf, page)) {
                EXPECT_GE(word.xMin, kPrintableInset - 0.5) << c.sheet << " " << word.text;
                EXPECT_LE(word.xMax, c.pageWidth - kPrintableInset + 0.5) << c.sheet << " " << word.text;
            }
        }
        const std::string warning = c.outside.empty() ? std::string()
                                                      : "quillmark-batch: warning: the labels of " + c.outside +
                                                            " of the " + c.sheet +
                                                            " sheet lie partly outside what the printer can print; "
                                                            "their text is kept inside it\n";
        EXPECT_EQ(said, "4 labels on " + std::to_string(pages) + (pages == 1 ? " sheet" : " sheets") + " of " +
                            c.sheet + " printed to the file " + pdf + "\n" + warning);
    }
}

TEST_F(LabelsTest, ReturnAddressLabelsFillTheSheetFromTheStartOn) {
    test::WriteBytes(book, "");
    test::WriteBytes(folder.File("Cards.inf"),
                     "[Sender Address]\r\nName = Pat Sender\r\nStreet = 1 Main St\r\n"
                     "CSZ = Springfield, IL 62701\r\n");
    const LabelSheet* sheet = sheets.Find("Avery 5167");
    const std::string pdf = folder.File("return.pdf");
    std::string said;
    ASSERT_EQ(
        Batch({"labels", "--sheet", "Avery 5167", "--book", book, "--start", "5", "--return-address", "--pdf", pdf},
              said),
        kBatchDone)
        << said;
    std::vector<int> numbers;
    for (const test::PdfWord& word : test::PdfWords(pdf)) {
        if (word.text != "SPRINGFIELD,") continue;
        int in = 0;
        for (int number = 1; number <= sheet->Count(); ++number) {
            if (Inside(word, *sheet, number)) in = number;
        }
        numbers.push_back(in);
    }
    std::vector<int> wanted;
    for (int number = 5; number <= 80; ++number) wanted.push_back(number);
    EXPECT_EQ(numbers, wanted);
}

// A long line never stops a sheet: it is broken at a space, then made
// smaller; one that cannot fit even so prints shortened and is named.
TEST_F(LabelsTest, ALongLineNeverStopsASheet) {
    test::WriteBytes(book,
                     "Al Short^1 A St^^Austin^TX^78701^0^1\r\n"
                     "Bartholomew Maximilian Fitzgerald-Worthington III^1 A St^^Austin^TX^78701^1^1\r\n"
                     "Consolidated Amalgamated International Widget Manufacturers of North America^2 B St^^Austin^TX^"
                     "78701^2^1\r\n");
    const std::string company = "Consolidated Amalgamated International Widget Manufacturers of North America";
    const struct {
        const char* name;
        bool companyShortened;  // five lines do not fit half an inch even at 6 points
    } cases[] = {{"Avery 5160", false}, {"Avery L7160", false}, {"Avery 5167", true}};
    for (const auto& c : cases) {
        const char* name = c.name;
        SCOPED_TRACE(name);
        const std::string pdf = folder.File(std::string(name) + ".pdf");
        std::string said;
        ASSERT_EQ(Batch({"labels", "--sheet", name, "--book", book, "--pdf", pdf}, said), kBatchDone) << said;
        EXPECT_EQ(said.find("was shortened: " + company) != std::string::npos, c.companyShortened) << said;
        const std::vector<test::PdfWord> words = test::PdfWords(pdf);
        std::string read;
        for (const test::PdfWord& w : words) {
            read += w.text + " ";
            EXPECT_TRUE(InsideALabel(w, *sheets.Find(name))) << w.text;
        }
        for (const char* word : {"SHORT", "BARTHOLOMEW", "FITZGERALD-WORTHINGTON", "CONSOLIDATED", "AUSTIN"})
            EXPECT_NE(read.find(word), std::string::npos) << word << " in " << read;
        EXPECT_EQ(read.find("AMERICA") == std::string::npos, c.companyShortened) << read;
    }
    // A word wider than the label even at 6 points is cut, and said.
    test::WriteBytes(
        book, "Al Short^1 A St^^Austin^TX^78701^0^1\r\n" + std::string(120, 'W') + "^1 A St^^Austin^TX^78701^1^1\r\n");
    const std::string cut = folder.File("cut.pdf");
    std::string said;
    EXPECT_EQ(Batch({"labels", "--sheet", "Avery 5167", "--book", book, "--pdf", cut}, said), kBatchDone);
    EXPECT_NE(said.find("warning: the text of 1 label did not fit an Avery 5167 label even at 6 points and was "
                        "shortened: " +
                        std::string(120, 'W')),
              std::string::npos)
        << said;
    const std::vector<test::PdfWord> words = test::PdfWords(cut);
    ASSERT_NE(test::FindWord(words, "SHORT"), nullptr);  // every other label prints as it would
    for (const test::PdfWord& w : words) EXPECT_TRUE(InsideALabel(w, *sheets.Find("Avery 5167"))) << w.text;
}

// One size for a print: on each sheet every label is drawn at the size that
// suits the sheet (or the book's Label Size), and only a label whose text
// needs less is smaller, and named. Read back by the height of each label's
// city word.
TEST_F(LabelsTest, EveryLabelOfAPrintHasOneSize) {
    const std::vector<std::string> companies = {
        "Consolidated Amalgamated International Widget Manufacturers of North America",
        "Bartholomew Maximilian Fitzgerald-Worthington III",
        "The Extraordinarily Long Named Holding Company Incorporated of Delaware"};
    std::string records;
    for (int i = 0; i < 40; ++i) {
        const std::string name = i < 3 ? companies[static_cast<size_t>(i)] : "Ann Lee " + std::to_string(i);
        records += name + "^" + std::to_string(i + 1) + " Elm St^^Austin^TX^78701^" + std::to_string(i) + "^1\r\n";
    }
    test::WriteBytes(book, records);
    const auto heights = [](const std::string& pdf, int pages) {
        std::vector<double> found;
        for (int page = 1; page <= pages; ++page) {
            for (const test::PdfWord& w : test::PdfWords(pdf, page)) {
                if (w.text == "AUSTIN") found.push_back(std::round((w.yMax - w.yMin) * 10) / 10);
            }
        }
        return found;
    };
    for (const char* name : {"Avery 5160", "Avery 5167", "Avery L7160"}) {
        SCOPED_TRACE(name);
        const LabelSheet& sheet = *sheets.Find(name);
        const int pages = (40 + sheet.Count() - 1) / sheet.Count();
        const std::string pdf = folder.File(std::string(name) + ".pdf");
        std::string said;
        ASSERT_EQ(Batch({"labels", "--sheet", name, "--book", book, "--pdf", pdf}, said), kBatchDone) << said;
        const std::vector<double> found = heights(pdf, pages);
        ASSERT_EQ(found.size(), 40u) << "every label prints";
        std::map<double, int> bySize;
        for (double h : found) ++bySize[h];
        const auto common = std::max_element(bySize.begin(), bySize.end(),
                                             [](const auto& a, const auto& b) { return a.second < b.second; });
        EXPECT_GE(common->second, 37) << "all but the three long names at the print's size";
        // Each label smaller than the print's size is named, and no other.
        const size_t at = said.find("points to fit: ");
        int named = 0;
        if (at != std::string::npos) {
            const std::string names = said.substr(at, said.find('\n', at) - at);
            named = 1 + static_cast<int>(std::count(names.begin(), names.end(), ','));
        }
        EXPECT_EQ(40 - common->second, named) << said;
    }
    // A size the book chooses for its labels is every label's.
    test::WriteBytes(folder.File("Cards.inf"), "[Printer Defaults]\r\nLabel Size = 8\r\n");
    std::string said;
    const std::string small = folder.File("small.pdf");
    ASSERT_EQ(Batch({"labels", "--sheet", "Avery 5160", "--book", book, "--pdf", small}, said), kBatchDone) << said;
    const std::string suited = folder.File("Avery 5160.pdf");
    const std::vector<double> eight = heights(small, 2), eleven = heights(suited, 2);
    ASSERT_EQ(eight.size(), 40u);
    EXPECT_EQ(std::count(eight.begin(), eight.end(), eight[5]), 40) << "at 8 points, every label fits";
    EXPECT_NEAR(eight[5] / eleven[5], 8.0 / SuitedLabelPoints(*sheets.Find("Avery 5160")), 0.05);
}

TEST_F(LabelsTest, ASheetOrStartItDoesNotKnowIsSaid) {
    test::WriteBytes(book, "Al Short^1 A St^^Austin^TX^78701^0^1\r\n");
    std::string said;
    EXPECT_EQ(Batch({"labels", "--sheet", "Avery 9999", "--book", book}, said), kBatchUsage);
    EXPECT_NE(said.find("no sheet 'Avery 9999'"), std::string::npos) << said;
    EXPECT_EQ(Batch({"labels", "--sheet", "Avery 5160", "--start", "31", "--book", book}, said), kBatchUsage);
    EXPECT_NE(said.find("--start takes a label from 1 to 30 of Avery 5160"), std::string::npos) << said;
    EXPECT_EQ(Batch({"labels", "--help"}, said), kBatchDone);
    EXPECT_NE(said.find("  Avery 5160: Address Labels, 30 on US Letter (2 5/8 x 1 in)\n"), std::string::npos);
    EXPECT_NE(said.find("  Avery L7160: Mailing labels, 21 on A4 (64 x 38.1 mm); as Avery 7160\n"), std::string::npos);
}

}  // namespace
}  // namespace qm

// Options > Return Address Labels on the real widgets, printing to the PDF
// printer: the return address fills the sheet from the start label, and the
// calibration sheet goes through the printer's shift.
#include "desktop/printing/label_commands.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "desktop/program_fixture.h"
#include "desktop/state/controls.h"
#include "support/pdf_words.h"
#include "support/temp_folder.h"
#include "support/when_modal.h"

namespace qm {
namespace {

// Millimetres to PDF points, 72 points per inch over 25.4 mm per inch (about 2.835), so label
// geometry read from the sheet database can be compared with word positions read back from the
// PDF.
constexpr double kPointsPerMm = 72 / 25.4;

class LabelCommandsTest : public test::ProgramTest {
protected:
    // Both variables point at the temporary folder, so the PDF printer's Documents folder and the
    // saved settings stay inside it. The initializers read home.path(), which works only because
    // home is declared above home_ and config_ and so is built first.
    LabelCommandsTest() : home_("HOME", home.path().c_str()), config_("XDG_CONFIG_HOME", home.path().c_str()) {}
    // Every label test needs a return address to print and the PDF printer chosen. The printer is
    // picked by its lower-case text, so the match does not depend on letter case.
    void StartWithSender() {
        Start();
        SetText(SenderNameField, "Pat Sender");
        SetText(SenderStreetField, "1 Main St");
        SetText(SenderCityStateZipField, "Springfield, IL 62701");
        platform::SelectDropDownEntry(MainWindow(), PrinterList, "save as pdf");
    }
    // Opens the dialog and runs `step` in it; true when it ran.
    bool WithDialog(const std::function<void(QWidget*)>& step) {
        // Stays false if no modal window ever opened, so callers wrap the call in ASSERT_TRUE
        // instead of passing silently.
        bool ran = false;
        // The handler is registered before the menu command is sent, so it is already waiting when
        // the dialog opens.
        test::WhenModal<QWidget>([&](QWidget* dialog) {
            ran = true;
            step(dialog);
            // Close is clicked after step in every case, so the dialog ends and the dispatch below
            // can return to the test.
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("ReturnLabelsCloseButton")),
                              Qt::LeftButton);
        });
        DispatchEvent(program, {platform::EventKind::Command, MainWindow(), MenuReturnAddressLabels});
        // Lets queued events run before the caller looks at files and messages.
        Pump();
        return ran;
    }
    std::string Envelopes() const { return home.path() + "Documents/Quillmark Envelopes/"; }
    // Expected positions come from the same label database the program prints from, not from
    // numbers copied into the test.
    const LabelSheet& Sheet(const char* name) { return *program.labels.Find(name); }
    test::TempFolder home;

private:
    test::ScopedEnv home_, config_;
};

TEST_F(LabelCommandsTest, TheReturnAddressFillsTheSheetFromTheStartLabel) {
    StartWithSender();
    std::string sheet, where;
    ASSERT_TRUE(WithDialog([&](QWidget* dialog) {
        sheet = dialog->findChild<QComboBox*>(QStringLiteral("ReturnLabelsSheetList"))
                    ->currentData()
                    .toString()
                    .toStdString();
        // With a start of 78, label 78 is (78 - 1) / 4 + 1 = row 20 and (78 - 1) % 4 + 1 = column
        // 2 on a four-column sheet. Labels 78 to 80 remain, which is why the count field shows 3.
        dialog->findChild<QSpinBox*>(QStringLiteral("ReturnLabelsStartField"))->setValue(78);
        where = dialog->findChild<QLabel*>(QStringLiteral("ReturnLabelsStartLine"))->text().toStdString();
        EXPECT_EQ(dialog->findChild<QSpinBox*>(QStringLiteral("ReturnLabelsCountField"))->value(), 3);  // the rest
        // Printing reports with a message box, so an answer is queued before the Print click.
        dialogs.ExpectMessage();
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("ReturnLabelsPrintButton")), Qt::LeftButton);
    }));
    EXPECT_EQ(sheet, "Avery 5167");  // a return-address sheet is offered first
    EXPECT_EQ(where, "Label 78: row 20, column 2 of Avery 5167");
    ASSERT_FALSE(dialogs.messages().empty());
    // rfind with a start of 0 only finds the text at position 0, so this checks a prefix and
    // leaves the rest of the message free.
    EXPECT_EQ(dialogs.messages().back().text.rfind("3 labels on 1 sheet of Avery 5167 printed to Save as PDF.", 0), 0u)
        << dialogs.messages().back().text;
    const std::string pdf = Envelopes() + "Quillmark - Addresses labels.pdf";
    ASSERT_TRUE(test::Exists(pdf));
    std::vector<double> lefts;
    for (const test::PdfWord& word : test::PdfWords(pdf)) {
        // The sender's first name is printed upper-cased once on each label, so each PAT marks one
        // printed label.
        if (word.text == "PAT") lefts.push_back(word.xMin);
    }
    const LabelSheet& avery = Sheet("Avery 5167");
    ASSERT_EQ(lefts.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // The words are matched in order: the i-th PAT read back must start inside label 78 + i,
        // between its left edge and that edge plus one label width.
        const double left = avery.X(78 + static_cast<int>(i)).mm() * kPointsPerMm;
        EXPECT_GE(lefts[i], left);
        EXPECT_LE(lefts[i], left + avery.labelWidth.mm() * kPointsPerMm);
    }
}

// The sheet list groups the database's sheets by maker, shows a sheet that
// is the same as others once, and narrows as the find field is typed.
TEST_F(LabelCommandsTest, TheSheetListGroupsByMakerAndFinds) {
    StartWithSender();
    std::vector<std::string> headings, avery5160;
    std::vector<std::string> found;
    std::string chosen;
    ASSERT_TRUE(WithDialog([&](QWidget* dialog) {
        auto* list = dialog->findChild<QComboBox*>(QStringLiteral("ReturnLabelsSheetList"));
        auto* find = dialog->findChild<QLineEdit*>(QStringLiteral("ReturnLabelsSheetFind"));
        ASSERT_TRUE(list && find);
        EXPECT_EQ(find->accessibleName().toStdString(), "Find a sheet");
        for (int i = 0; i < list->count(); ++i) {
            const std::string text = list->itemText(i).toStdString();
            // Rows without item data are maker headings. Only rows with data name a sheet that can
            // be chosen.
            if (!list->itemData(i).isValid()) headings.push_back(text);  // a maker: cannot be chosen
            if (text.rfind("Avery 5160", 0) == 0) avery5160.push_back(text);
        }
        EXPECT_EQ(list->findText(QStringLiteral("Avery 8160")), -1) << "a sheet the same as 5160 is not listed apart";
        // Typed one key at a time, so the list is narrowed after each character, as it would be
        // for a person typing.
        QTest::keyClicks(find, QStringLiteral("zweckform 34"));
        for (int i = 0; i < list->count(); ++i) found.push_back(list->itemText(i).toStdString());
        chosen = list->currentData().toString().toStdString();
    }));
    for (const char* maker : {"Avery", "Herma", "Online Labels", "SheetLabels", "Uline", "Worldlabel", "Zweckform"})
        EXPECT_NE(std::find(headings.begin(), headings.end(), maker), headings.end()) << maker;
    ASSERT_EQ(avery5160.size(), 1u);
    EXPECT_EQ(avery5160[0].rfind("Avery 5160 (also 5260, ", 0), 0u) << avery5160[0];
    // The maker heading stays above the sheets that match, and sheets of other makers are dropped.
    EXPECT_EQ(found, (std::vector<std::string>{"Zweckform", "Zweckform 3474", "Zweckform 3475", "Zweckform 3477"}));
    EXPECT_EQ(chosen, "Zweckform 3474") << "the first sheet found is chosen";
}

// "Label Font..." chooses the labels' own font and size, kept with the book:
// every label of the next print takes it, whatever the envelope's fonts.
TEST_F(LabelCommandsTest, TheLabelFontIsChosenKeptAndPrinted) {
    StartWithSender();
    ASSERT_TRUE(WithDialog([&](QWidget* dialog) {
        test::SelectSheet(dialog->findChild<QComboBox*>(QStringLiteral("ReturnLabelsSheetList")), "Avery 5160");
        // Queues the answer the font dialog will give. The request the program makes is recorded
        // in fontRequests() for the check below.
        dialogs.ExpectFontChoice(platform::FontChoice{"Liberation Serif", 9, kStyleBold});
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("ReturnLabelsFontButton")), Qt::LeftButton);
        dialog->findChild<QSpinBox*>(QStringLiteral("ReturnLabelsCountField"))->setValue(2);
        dialogs.ExpectMessage();
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("ReturnLabelsPrintButton")), Qt::LeftButton);
    }));
    ASSERT_EQ(dialogs.fontRequests().size(), 1u);
    // The size offered before any choice was made comes from the sheet, not from the envelope's
    // fonts.
    EXPECT_EQ(dialogs.fontRequests()[0].points, 11) << "until chosen, the size that suits Avery 5160";
    // The chosen font is written into the book's settings file as lines ending in CRLF.
    const std::string settings = test::ReadBytes(DataFolder() + "Addresses.inf");
    EXPECT_NE(settings.find("Label Font = Liberation Serif\r\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Label Size = 9\r\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Label Style = Bold\r\n"), std::string::npos) << settings;
    const std::string pdf = Envelopes() + "Quillmark - Addresses labels.pdf";
    // pdffonts lists the fonts embedded in the PDF. The bold face must be there, not only the
    // family.
    const std::string fonts = test::RunCommand("pdffonts '" + pdf + "'");
    EXPECT_NE(fonts.find("LiberationSerif-Bold"), std::string::npos) << fonts;
    std::vector<double> heights;
    for (const test::PdfWord& word : test::PdfWords(pdf)) {
        if (word.text == "PAT") heights.push_back(word.yMax - word.yMin);
    }
    ASSERT_EQ(heights.size(), 2u);
    EXPECT_NEAR(heights[0], 9, 0.5) << "9 points: a word's box is as high as its size";
    // Both labels of the print take the same chosen size.
    EXPECT_DOUBLE_EQ(heights[0], heights[1]);
}

TEST_F(LabelCommandsTest, TheCalibrationSheetGoesThroughThePrintersShift) {
    StartWithSender();
    // A 3 mm right shift is stored for the PDF printer before the dialog opens, so the calibration
    // sheet is printed with it.
    PrinterFeed shifted;
    shifted.shiftRight = Length::Mm(3);
    ASSERT_TRUE(SavePrinterFeed(DataFolder(), "Save as PDF", shifted));
    ASSERT_TRUE(WithDialog([&](QWidget* dialog) {
        test::SelectSheet(dialog->findChild<QComboBox*>(QStringLiteral("ReturnLabelsSheetList")), "Avery 5160");
        dialogs.ExpectMessage();
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("ReturnLabelsCalibrateButton")),
                          Qt::LeftButton);
    }));
    ASSERT_FALSE(dialogs.messages().empty());
    EXPECT_EQ(
        dialogs.messages().back().text.rfind("The calibration sheet of Avery 5160 was printed to Save as PDF.", 0), 0u);
    const std::string pdf = Envelopes() + "Quillmark - calibration sheet.pdf";
    ASSERT_TRUE(test::Exists(pdf));
    const std::vector<test::PdfWord> words = test::PdfWords(pdf);
    const test::PdfWord* title = test::FindWord(words, "Calibration");
    ASSERT_NE(title, nullptr);
    // The title's left edge is the sheet's left margin plus the 3 mm shift, in points, within one
    // point.
    EXPECT_NEAR(title->xMin, (Sheet("Avery 5160").left.mm() + 3) * kPointsPerMm, 1);
    // The sheet says which labels reach past what the printer prints: shifted
    // 3 mm right, the right column (the left one now lies inside).
    std::string text;
    // Words are joined with spaces so a sentence spread over many words can be searched as one
    // string.
    for (const test::PdfWord& w : words) text += w.text + " ";
    EXPECT_NE(text.find("The labels of the right column of the Avery 5160 sheet lie partly "
                        "outside what the printer can print"),
              std::string::npos)
        << text;
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// Return on a focused button presses that button: Print prints and the
// window stays; Close (reached by Tab) closes it.
TEST_F(LabelCommandsTest, ReturnPressesTheFocusedButton) {
    StartWithSender();
    bool stillOpen = false;
    bool closed = false;
    test::WhenModal<QDialog>([&](QDialog* dialog) {
        dialogs.ExpectMessage();
        auto* print = dialog->findChild<QPushButton*>(QStringLiteral("ReturnLabelsPrintButton"));
        // The focus is given as if by Tab, so Print is the focused button when Return is pressed.
        print->setFocus(Qt::TabFocusReason);
        QTest::keyClick(print, Qt::Key_Return);
        // Print printed but left the dialog open, as read here before Close is reached.
        stillOpen = dialog->isVisible();
        auto* close = dialog->findChild<QPushButton*>(QStringLiteral("ReturnLabelsCloseButton"));
        // At most ten Tab presses, so a focus chain that never reaches Close still ends, and the
        // assert below reports it.
        for (int i = 0; i < 10 && QApplication::focusWidget() != close; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), close) << "Tab reaches Close";
        QTest::keyClick(close, Qt::Key_Return);
        closed = !dialog->isVisible();
    });
    DispatchEvent(program, {platform::EventKind::Command, MainWindow(), MenuReturnAddressLabels});
    Pump();
    EXPECT_TRUE(test::Exists(Envelopes() + "Quillmark - Addresses labels.pdf")) << "Return on Print printed";
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(closed);
}

}  // namespace
}  // namespace qm

// File > Print List through the real windows: choosing by the find field,
// printing the checked envelopes to the PDF printer as one file, cancelling,
// the empty-sender question, picking a row and exporting the checked.
#include "desktop/printing/print_list_window.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QSpinBox>
#include <QTimer>
#include <QTreeView>

#include "desktop/state/controls.h"
#include "printing/print_pack.h"
#include "printing/test_seams.h"
#include "desktop/program_fixture.h"
#include "model/labels/label_sheets.h"
#include "support/pdf_words.h"
#include "support/when_modal.h"

namespace qm {
namespace {

// Five addressees; "bo" is in three of them (a name, a street, a city).
const std::string kBook =
    "Alice Adams^1 A St^^Austin^TX^78701^0^1\r\n"
    "Bob Brown^2 B St^Apt 2^Denver^CO^80202^1^1\r\n"
    "Cara Cole^3 Bow Rd^^Chicago^IL^60601^2^1\r\n"
    "Dan Dare^4 D St^^Boston^MA^02134^3^1\r\n"
    "Eve Eaton^5 E St^^Eugene^OR^97401^4^1\r\n";

// Sets HOME and XDG_CONFIG_HOME to a temp folder, so PDFs are written under home's Documents and
// settings are kept apart from the user's own.
class PrintListTest : public test::ProgramTest {
protected:
    // home is declared before home_ and config_, so it is built first and its path exists when
    // they use it.
    PrintListTest() : home_("HOME", home.path().c_str()), config_("XDG_CONFIG_HOME", home.path().c_str()) {}

    // The book is written after Start and then the program restarts, so it reads Addresses.adb as
    // it starts. Passing false leaves the sender empty for the empty-sender question.
    void StartWithBook(bool sender = true) {
        Start();
        test::WriteBytes(DataFolder() + "Addresses.adb", kBook);
        Restart();
        if (sender) {
            SetText(SenderNameField, "Pat Sender");
            SetText(SenderStreetField, "1 Main St");
            SetText(SenderCityStateZipField, "Springfield, IL 62701");
        }
        // The PDF printer makes printing write a file under home that the tests can open.
        platform::SelectDropDownEntry(MainWindow(), PrinterList, "save as pdf");
    }
    // Opens the print list and runs `steps` in it, one after another, each
    // once the events of the one before have been handled.
    void WithPrintList(std::vector<std::function<void(QWidget*)>> steps) {
        // Steps and the run count live in shared_ptrs, as every timer callback copies them and may
        // run after earlier callbacks have returned.
        auto remaining = std::make_shared<std::vector<std::function<void(QWidget*)>>>(std::move(steps));
        auto ran = std::make_shared<size_t>(0);
        // Armed before the command is sent, so it is already waiting when the modal list comes up.
        test::WhenModal<QWidget>([this, remaining, ran](QWidget* list) { RunSteps(list, remaining, ran); });
        DispatchEvent(program, {platform::EventKind::Command, MainWindow(), MenuPrintList});
        Pump();
        // Pump returns once the list is closed. If a step closed it early, the later steps never
        // ran and this fails.
        EXPECT_EQ(*ran, remaining->size()) << "every step ran";
    }
    // Runs the next step, then schedules the one after it 30 ms later, so the events a step caused
    // are handled first. It stops once every step has run.
    static void RunSteps(QWidget* list, std::shared_ptr<std::vector<std::function<void(QWidget*)>>> steps,
                         std::shared_ptr<size_t> ran) {
        if (*ran >= steps->size()) return;
        (*steps)[(*ran)++](list);
        QTimer::singleShot(30, [list, steps, ran] { RunSteps(list, steps, ran); });
    }
    static QLineEdit* Find(QWidget* list) { return list->findChild<QLineEdit*>(QStringLiteral("PrintListFindField")); }
    static QTreeView* Table(QWidget* list) { return list->findChild<QTreeView*>(QStringLiteral("PrintListTable")); }
    static std::string Count(QWidget* list) {
        return list->findChild<QLabel*>(QStringLiteral("PrintListCount"))->text().toStdString();
    }
    // Picks the row as the user does most: a click, then a double-click.
    static void DoubleClickRow(QWidget* list, int row) {
        // Column 1 holds the name, as the name checks in the tests read it.
        QTreeView* table = Table(list);
        const QModelIndex index = table->model()->index(row, 1);
        table->setCurrentIndex(index);
        // Clicks at the centre of the cell's on-screen rectangle, after making it current.
        const QPoint at = table->visualRect(index).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    }
    static void Click(QWidget* list, const char* name) {
        QTest::mouseClick(list->findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
    }
    // Where the PDF printer files its output under the temp home.
    std::string Envelopes() const { return home.path() + "Documents/Quillmark Envelopes/"; }

    test::TempFolder home;

private:
    test::ScopedEnv home_, config_;
};

TEST_F(PrintListTest, TheCheckedEnvelopesPrintAsOnePdfInTheOrderShown) {
    StartWithBook();
    std::vector<std::string> shownNames;
    std::string countAfterCheck;
    WithPrintList({
        [](QWidget* list) {
            EXPECT_EQ(list->windowTitle().toStdString(), "Print List");
            EXPECT_EQ(Table(list)->model()->rowCount(), 5);
            EXPECT_EQ(Count(list), "0 of 5 envelopes");
            // "bO" finds case-insensitively: Bob Brown, Bow Rd and Boston, shown in book order.
            QTest::keyClicks(Find(list), "bO");
        },
        [&shownNames](QWidget* list) {
            for (int r = 0; r < Table(list)->model()->rowCount(); ++r) {
                shownNames.push_back(Table(list)->model()->index(r, 1).data().toString().toStdString());
            }
            // In the find field, Ctrl+A checks rows instead of selecting the field's text.
            test::PressKey(Find(list), Qt::Key_A, Qt::ControlModifier);  // checks the rows shown, typed or not
        },
        [&countAfterCheck](QWidget* list) {
            countAfterCheck = Count(list);
            Find(list)->clear();
            // "x" shows no rows, yet the three checks stay.
            QTest::keyClicks(Find(list), "x");  // a new find keeps the checks
            Find(list)->clear();
            // Typing a space and deleting it leaves the find field empty, so all five rows show
            // again with three checked before the order changes to ZIP.
            QTest::keyClicks(Find(list), " ");
            test::PressKey(Find(list), Qt::Key_Backspace);
            list->findChild<QComboBox*>(QStringLiteral("PrintListOrderList"))
                ->setCurrentText(QString::fromLatin1(platform::kByZip));
        },
        [this](QWidget* list) {
            // Scripted for the summary shown after Ctrl+P prints.
            dialogs.ExpectMessage();
            test::PressKey(Table(list), Qt::Key_P, Qt::ControlModifier);
        },
        [](QWidget* list) { test::PressKey(Table(list), Qt::Key_Escape); },
    });
    EXPECT_EQ(shownNames, (std::vector<std::string>{"Bob Brown", "Cara Cole", "Dan Dare"}));
    EXPECT_EQ(countAfterCheck, "3 of 5 envelopes");
    const std::string pdf = Envelopes() + "Quillmark - Addresses.pdf";
    ASSERT_TRUE(test::Exists(pdf));
    // One PDF for the whole command, one page per checked envelope.
    ASSERT_EQ(test::PdfPageCount(pdf), 3);
    // By ZIP: Dan (02134), Cara (60601), Bob (80202).
    const char* expected[] = {"DAN", "CARA", "BOB"};
    for (int page = 1; page <= 3; ++page) {
        // The name is matched in upper case, as the addressee is printed in capitals.
        EXPECT_NE(test::FindWord(test::PdfWords(pdf, page), expected[page - 1]), nullptr) << page;
    }
    // "\r" separates the message's lines.
    EXPECT_EQ(dialogs.messages().back().text, "3 envelopes printed to Save as PDF.\rSaved to " + pdf);
    EXPECT_EQ(test::ReadBytes(DataFolder() + "Addresses.adb"), kBook) << "printing from the list files nothing";
}

// The program's own pack, with a hook as each new page starts.
class PageHookPack final : public platform::PrintPack {
public:
    // Holds the pack in force when built, then installs itself. Each call is passed on to that
    // pack; only page starts are counted and reported to the hook.
    explicit PageHookPack(std::function<void(int page)> hook) : real_(platform::Printing()), hook_(std::move(hook)) {
        before_ = platform::SetPrintPackForTesting(this);
    }
    // Puts back whichever pack was installed before, so the next test gets it again.
    ~PageHookPack() override { platform::SetPrintPackForTesting(before_); }
    // Copying is deleted because a copy would restore the previous pack a second time.
    PageHookPack(const PageHookPack&) = delete;
    PageHookPack& operator=(const PageHookPack&) = delete;
    void PlaceNextEnvelope(const EnvelopeSize& size, const PrinterFeed& feed, const Paper& tray) override {
        real_.PlaceNextEnvelope(size, feed, tray);
    }
    Outcome OpenPrinter(const std::string& name, const std::string& settings) override {
        return real_.OpenPrinter(name, settings);
    }
    PagePoint DrawingOrigin() const override { return real_.DrawingOrigin(); }
    PagePoint PrintableSize() const override { return real_.PrintableSize(); }
    Outcome OpenPdfFile(const std::string& path, const std::string& settings) override {
        return real_.OpenPdfFile(path, settings);
    }
    void SetUnit(int unit) override { real_.SetUnit(unit); }
    void SelectFont(const std::string& face, int points, int style) override { real_.SelectFont(face, points, style); }
    platform::BoxF MeasureTextBox(double x, double y, double w, double h, const std::string& text) override {
        return real_.MeasureTextBox(x, y, w, h, text);
    }
    void DrawTextBox(double x, double y, double w, double h, const std::string& text) override {
        real_.DrawTextBox(x, y, w, h, text);
    }
    void DrawPicture(const Picture& picture, double x, double y, double w, double h) override {
        real_.DrawPicture(picture, x, y, w, h);
    }
    void DrawLine(double x1, double y1, double x2, double y2) override { real_.DrawLine(x1, y1, x2, y2); }
    Outcome StartJob(const std::string& title) override {
        // The job opens on its first page, so the first NewPage is page 2.
        pages_ = 1;
        return real_.StartJob(title);
    }
    Outcome NewPage() override {
        // The hook runs before the real pack starts the page, so a cancel pressed here comes while
        // that envelope is on its way.
        hook_(++pages_);
        return real_.NewPage();
    }
    Outcome EndJob() override { return real_.EndJob(); }
    int StartPreview(int width, int height) override { return real_.StartPreview(width, height); }
    void StopPreview() override { real_.StopPreview(); }
    std::optional<Picture> PreviewPicture(int page) override { return real_.PreviewPicture(page); }
    std::string LastPdfFile() const override { return real_.LastPdfFile(); }
    void Cleanup() override { real_.Cleanup(); }

private:
    // real_ is initialised before the constructor body installs this pack, so it refers to the
    // earlier pack and never to this one.
    platform::PrintPack& real_;
    std::function<void(int)> hook_;
    int pages_ = 0;
    platform::PrintPack* before_ = nullptr;
};

// Cancel is clicked as page 3 begins. That envelope is finished, no fourth starts, and the PDF is
// closed with 3 whole pages.
TEST_F(PrintListTest, CancelStopsAtTheNextEnvelopeAndThePdfHoldsWhatPrinted) {
    StartWithBook();
    // Cancel is pressed while the third page is being drawn.
    bool pressed = false;
    PageHookPack pack([&pressed](int page) {
        if (page != 3) return;
        // Looks for the visible "Printing" progress window and clicks its Cancel button.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->windowTitle() == QStringLiteral("Printing")) {
                QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("ProgressCancelButton")), Qt::LeftButton);
                pressed = true;
            }
        }
    });
    WithPrintList({
        [this](QWidget* list) {
            Click(list, "PrintListCheckAllButton");
            dialogs.ExpectMessage();
            Click(list, "PrintListPrintButton");
        },
        [](QWidget* list) { test::PressKey(Table(list), Qt::Key_Escape); },
    });
    ASSERT_TRUE(pressed);
    const std::string pdf = Envelopes() + "Quillmark - Addresses.pdf";
    EXPECT_EQ(dialogs.messages().back().text,
              "Printing was cancelled: 3 of 5 envelopes were printed.\rSaved to " + pdf);
    EXPECT_EQ(test::PdfPageCount(pdf), 3) << "a whole PDF of those";
}

// Answering No to the empty-sender question stops the job: no PDF file appears.
TEST_F(PrintListTest, AnEmptySenderIsAskedAboutAndNoPrintsNothing) {
    StartWithBook(false);
    WithPrintList({
        [this](QWidget* list) {
            Click(list, "PrintListCheckAllButton");
            dialogs.ExpectMessage(platform::MessageAnswer::No);
            Click(list, "PrintListPrintButton");
        },
        [](QWidget* list) { test::PressKey(Table(list), Qt::Key_Escape); },
    });
    EXPECT_EQ(dialogs.messages().back().text, kEmptySenderQuestion);
    EXPECT_EQ(dialogs.messages().back().buttons, platform::MessageButtons::YesNo);
    EXPECT_FALSE(test::Exists(Envelopes() + "Quillmark - Addresses.pdf"));
}

// Space toggles the check on the current row. Export asks for a file through the scripted file
// request and confirms with a message. A double-click on a row picks it into the main form.
TEST_F(PrintListTest, SpaceChecksADoubleClickPicksAndExportTakesTheChecked) {
    StartWithBook();
    const std::string csv = home.File("chosen.csv");
    WithPrintList({
        [](QWidget* list) {
            QTreeView* table = Table(list);
            table->setFocus();
            table->setCurrentIndex(table->model()->index(3, 1));  // Dan Dare
            test::PressKey(table, Qt::Key_Space);
            table->setCurrentIndex(table->model()->index(0, 1));  // Alice Adams
            test::PressKey(table, Qt::Key_Space);
        },
        [this, csv](QWidget* list) {
            EXPECT_EQ(Count(list), "2 of 5 envelopes");
            dialogs.ExpectFileRequest(csv);
            dialogs.ExpectMessage();
            Click(list, "PrintListExportButton");
        },
        [](QWidget* list) { DoubleClickRow(list, 1); },  // Bob Brown
    });
    // Rows are written in list order, Alice then Dan, not in the order checked. The empty suite is
    // left as an empty field, with CRLF endings after a header line.
    EXPECT_EQ(test::ReadBytes(csv),
              "Name,Street,Suite,City,State,ZIP\r\nAlice Adams,1 A St,,Austin,TX,78701\r\n"
              "Dan Dare,4 D St,,Boston,MA,02134\r\n");
    EXPECT_EQ(Text(AddresseeNameField), "Bob Brown");
    EXPECT_EQ(Text(AddresseeSuiteField), "Apt 2");
    // CurrentRecord counts from 0 in book order, so Bob, the second record, is 1.
    EXPECT_EQ(Store().CurrentRecord, 1);
}

// A pick made before another program inserted a record is not saved over the
// record that now stands at the picked number.
TEST_F(PrintListTest, OpeningTheListAfterAnotherWriterDropsAStalePick) {
    // After the pick, another writer adds a record at the front, so record 1 is now Alice.
    // Reopening the list drops the stale pick, and Save then adds Bob as a new record instead of
    // writing over Alice.
    StartWithBook();
    auto pickBob = [](QWidget* list) { DoubleClickRow(list, 1); };
    WithPrintList({pickBob});
    ASSERT_EQ(Store().CurrentRecord, 1);
    // Another writer files "Aaron Able" first: Bob is now the third record.
    test::WriteBytes(DataFolder() + "Addresses.adb", "Aaron Able^9 Z St^^Akron^OH^44308^0^1\r\n" + kBook);
    WithPrintList({[](QWidget* list) { test::PressKey(Table(list), Qt::Key_Escape); }});
    SetText(AddresseeStreetField, "22 New St");
    // KeyF4 saves the form.
    DispatchEvent(program, {platform::EventKind::Command, MainWindow(), KeyF4});
    Pump();
    const std::string book = test::ReadBytes(DataFolder() + "Addresses.adb");
    // Alice is still whole, so record 1 was not written over.
    EXPECT_NE(book.find("Alice Adams^1 A St^"), std::string::npos) << book;
    EXPECT_NE(book.find("Aaron Able^9 Z St^"), std::string::npos) << book;
    EXPECT_NE(book.find("Bob Brown^22 New St^"), std::string::npos) << book;
    EXPECT_NE(book.find("Bob Brown^2 B St^"), std::string::npos) << book;

    // With the book unchanged, a pick stays and Save replaces it.
    WithPrintList({pickBob});
    // Where the list left the pick; the next reopen, with the book unchanged, must keep it.
    const int picked = Store().CurrentRecord;
    WithPrintList({[](QWidget* list) { test::PressKey(Table(list), Qt::Key_Escape); }});
    EXPECT_EQ(Store().CurrentRecord, picked);
}

// Runs the step once a modal window of that title is up.
void WhenWindowTitled(const QString& title, std::function<void(QWidget*)> step, int tries = 500) {
    // Every 10 ms it checks the active modal widget for the title and gives up silently after
    // `tries` rounds, about five seconds by default. Each retry is a new timer, so the stack does
    // not grow.
    QTimer::singleShot(10, [title, step, tries] {
        QWidget* window = QApplication::activeModalWidget();
        if (window && window->windowTitle() == title) {
            step(window);
        } else if (tries > 0) {
            WhenWindowTitled(title, step, tries - 1);
        }
    });
}

// Preview shows the checked envelopes, page by page, in the order shown.
TEST_F(PrintListTest, PreviewShowsTheCheckedPageByPage) {
    // By ZIP and "st": A, B, D and E St match, while Bow Rd and the cities do not, giving four
    // pages.
    StartWithBook();
    std::vector<std::string> pages;
    bool previewed = false;
    WithPrintList({
        [](QWidget* list) {
            list->findChild<QComboBox*>(QStringLiteral("PrintListOrderList"))
                ->setCurrentText(QString::fromLatin1(platform::kByZip));
            QTest::keyClicks(Find(list), "st");  // A St, B St, D St, E St: four of five
        },
        [&pages, &previewed](QWidget* list) {
            Click(list, "PrintListCheckShownButton");
            // Armed before the Preview click, so it is waiting when the modal preview opens.
            WhenWindowTitled(QStringLiteral("Print List Preview"), [list, &pages, &previewed](QWidget* preview) {
                previewed = true;
                auto page = [preview] {
                    return preview->findChild<QLabel*>(QStringLiteral("ListPreviewPage"))->text().toStdString();
                };
                pages.push_back(page());
                EXPECT_FALSE(preview->findChild<QLabel*>(QStringLiteral("ListPreviewBox"))->pixmap().isNull())
                    << "the envelope is drawn";
                auto* next = preview->findChild<QPushButton*>(QStringLiteral("ListPreviewNextButton"));
                // Back on page 1 stays there, and four Next clicks from page 1 try to go past page
                // 4, so the last label must still read "Page 4 of 4".
                QTest::mouseClick(preview->findChild<QPushButton*>(QStringLiteral("ListPreviewBackButton")),
                                  Qt::LeftButton);                                    // nothing before the first page
                for (int i = 0; i < 4; ++i) QTest::mouseClick(next, Qt::LeftButton);  // one past the last
                // The page label is read 50 ms later, after the clicks are handled. The list is
                // then closed only after the preview has gone.
                QTimer::singleShot(50, [list, preview, &pages, page] {
                    pages.push_back(page());
                    preview->close();
                    QTimer::singleShot(50, [list] { test::PressKey(Table(list), Qt::Key_Escape); });
                });
            });
            Click(list, "PrintListPreviewButton");
        },
    });
    EXPECT_TRUE(previewed);
    EXPECT_EQ(pages, (std::vector<std::string>{"Page 1 of 4", "Page 4 of 4"}));
}

// Printed as address labels: the sheet and start label are chosen in the
// list, its picture says where the start is, the preview shows whole sheets,
// and the labels go onto the sheet from the start label in the order shown.
TEST_F(PrintListTest, TheCheckedAddresseesPrintAsLabelsFromTheStartLabel) {
    // Output index 1 switches the list to labels. Start label 5 on a sheet of three labels to a
    // row is row (5−1)/3+1 = 2, column (5−1)%3+1 = 2.
    StartWithBook();
    std::string where, spoken, sheetPage, message;
    bool previewed = false;
    WithPrintList({
        [&](QWidget* list) {
            list->findChild<QComboBox*>(QStringLiteral("PrintListOutputList"))->setCurrentIndex(1);
            test::SelectSheet(list->findChild<QComboBox*>(QStringLiteral("PrintListSheetList")), "Avery 5160");
            list->findChild<QSpinBox*>(QStringLiteral("PrintListStartField"))->setValue(5);
            where = list->findChild<QLabel*>(QStringLiteral("PrintListStartLine"))->text().toStdString();
            spoken = list->findChild<QLabel*>(QStringLiteral("PrintListSheetPicture"))
                         ->accessibleDescription()
                         .toStdString();
            Click(list, "PrintListCheckAllButton");
        },
        [&](QWidget* list) {
            WhenWindowTitled(QStringLiteral("Print List Preview"), [&](QWidget* preview) {
                previewed = true;
                sheetPage = preview->findChild<QLabel*>(QStringLiteral("ListPreviewBox"))
                                ->accessibleDescription()
                                .toStdString();
                // A pixmap taller than wide shows the whole sheet upright.
                EXPECT_GT(preview->findChild<QLabel*>(QStringLiteral("ListPreviewBox"))->pixmap().height(),
                          preview->findChild<QLabel*>(QStringLiteral("ListPreviewBox"))->pixmap().width())
                    << "a whole sheet, upright";
                QTimer::singleShot(50, [preview] { preview->close(); });
            });
            Click(list, "PrintListPreviewButton");
        },
        [this](QWidget* list) {
            dialogs.ExpectMessage();
            Click(list, "PrintListPrintButton");
        },
        [](QWidget* list) { test::PressKey(Table(list), Qt::Key_Escape); },
    });
    EXPECT_EQ(where, "Label 5: row 2, column 2 of Avery 5160");
    EXPECT_EQ(spoken, where);
    EXPECT_TRUE(previewed);
    // Before printing, the preview says which labels reach where the printer
    // does not print (the PDF printer's quarter inch); the job says it again.
    const std::string outside =
        "the labels of the left column and the right column of the Avery 5160 sheet lie "
        "partly outside what the printer can print; their text is kept inside it";
    EXPECT_EQ(sheetPage, "Sheet 1 of 1 of Avery 5160: 5 labels from label 5; " + outside);
    ASSERT_FALSE(dialogs.messages().empty());
    EXPECT_EQ(dialogs.messages().back().text.rfind("5 labels on 1 sheet of Avery 5160 printed to Save as PDF.", 0), 0u)
        << dialogs.messages().back().text;
    // The outside sentence comes after a "\r" with its first letter capitalised: "the" becomes
    // "The".
    EXPECT_NE(dialogs.messages().back().text.find("\rT" + outside.substr(1) + "."), std::string::npos)
        << dialogs.messages().back().text;
    const std::string pdf = Envelopes() + "Quillmark - Addresses labels.pdf";
    ASSERT_TRUE(test::Exists(pdf));
    // The sheet's geometry is loaded from the source tree's label data, so the checks use the same
    // label positions that printing uses.
    LabelCatalogue sheets;
    ASSERT_TRUE(sheets.Load(std::string(QUILLMARK_SOURCE_DIR) + "/data/labels.dat"));
    const LabelSheet& sheet = *sheets.Find("Avery 5160");
    const std::vector<test::PdfWord> words = test::PdfWords(pdf);
    const char* names[] = {"ALICE", "BOB", "CARA", "DAN", "EVE"};
    for (int i = 0; i < 5; ++i) {
        const test::PdfWord* word = test::FindWord(words, names[i]);
        ASSERT_NE(word, nullptr) << names[i];
        // Millimetres are turned into PDF points, 72 to the inch, so 25.4 mm is 72. Alice goes on
        // label 5, and so on up to Eve on label 9.
        const double left = sheet.X(5 + i).mm() * 72 / 25.4, top = sheet.Y(5 + i).mm() * 72 / 25.4;
        EXPECT_GE(word->xMin, left) << names[i];
        EXPECT_LE(word->xMax, left + sheet.labelWidth.mm() * 72 / 25.4) << names[i];
        EXPECT_GE(word->yMin, top) << names[i];
        EXPECT_LE(word->yMax, top + sheet.labelHeight.mm() * 72 / 25.4) << names[i];
    }
}

// The window can be made larger; the table grows with it and the size is
// there again the next time.
TEST_F(PrintListTest, TheWindowResizesAndKeepsItsSize) {
    // At 900 wide, the table is expected to be 880, with 20 pixels left for the space around it.
    // The size is written to qm.inf under [Print List] and read back when the list reopens.
    StartWithBook();
    int tableWidth = 0;
    WithPrintList({
        [](QWidget* list) { list->resize(900, 600); },
        [&tableWidth](QWidget* list) {
            tableWidth = Table(list)->width();
            test::PressKey(Table(list), Qt::Key_Escape);
        },
    });
    EXPECT_EQ(tableWidth, 880);
    EXPECT_NE(test::ReadBytes(DataFolder() + "qm.inf").find("[Print List]\r\nWidth = 900\r\nHeight = 600\r\n"),
              std::string::npos);
    QSize reopened;
    WithPrintList({[&reopened](QWidget* list) {
        reopened = list->size();
        test::PressKey(Table(list), Qt::Key_Escape);
    }});
    EXPECT_EQ(reopened, QSize(900, 600));
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// Return on a focused button presses that button, never Print: Preview
// previews, Return in the find field previews too, and Close closes; no
// envelope prints.
TEST_F(PrintListTest, ReturnPressesTheFocusedButtonAndNeverPrintsUnasked) {
    // Each closePreview arms a watcher before its Return, and the watcher counts and closes the
    // preview. The list's visibility is read straight after Return on Close, so closing must
    // happen at once. The envelopes folder never being made shows nothing printed.
    StartWithBook();
    int previews = 0;
    bool closed = false;
    auto closePreview = [&previews] {
        WhenWindowTitled(QStringLiteral("Print List Preview"), [&previews](QWidget* preview) {
            ++previews;
            preview->close();
        });
    };
    WithPrintList({
        [&closePreview](QWidget* list) {
            Click(list, "PrintListCheckAllButton");
            closePreview();
            auto* preview = list->findChild<QPushButton*>(QStringLiteral("PrintListPreviewButton"));
            preview->setFocus(Qt::TabFocusReason);
            test::PressKey(preview, Qt::Key_Return);
        },
        [&closePreview](QWidget* list) {
            closePreview();
            Find(list)->setFocus(Qt::TabFocusReason);
            test::PressKey(Find(list), Qt::Key_Return);
        },
        [&closed](QWidget* list) {
            auto* close = list->findChild<QPushButton*>(QStringLiteral("PrintListCloseButton"));
            close->setFocus(Qt::TabFocusReason);
            test::PressKey(close, Qt::Key_Return);
            closed = !list->isVisible();
        },
    });
    EXPECT_EQ(previews, 2);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(test::Exists(Envelopes())) << "nothing printed";
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// A table people know: a click on a column's header orders the list by it
// and the Order list follows; every heading is whole; in labels mode the
// count speaks of labels.
TEST_F(PrintListTest, AHeaderClickOrdersTheListAndTheCountSpeaksOfLabels) {
    // City is column 4. The click lands 5 pixels into its header section, which sorts by city and
    // moves the Order list to "City".
    StartWithBook();
    std::vector<std::string> cities;
    std::string order, labelsCount, envelopesCount;
    int countryWidth = 0, countryHeading = 0;
    WithPrintList({
        [&](QWidget* list) {
            QHeaderView* header = Table(list)->header();
            const int city = 4;
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(city) + 5, header->height() / 2));
            order = list->findChild<QComboBox*>(QStringLiteral("PrintListOrderList"))->currentText().toStdString();
            for (int r = 0; r < Table(list)->model()->rowCount(); ++r)
                cities.push_back(Table(list)->model()->index(r, city).data().toString().toStdString());
            // Country is column 7. Its width must leave at least 20 pixels beyond the heading text
            // for the sort mark.
            countryWidth = header->sectionSize(7);
            countryHeading =
                header->fontMetrics().horizontalAdvance(Table(list)->model()->headerData(7, Qt::Horizontal).toString());
            Click(list, "PrintListCheckAllButton");
            envelopesCount = Count(list);
            // Switching the output to labels changes only the count's wording; the five checked
            // rows stay checked.
            list->findChild<QComboBox*>(QStringLiteral("PrintListOutputList"))->setCurrentIndex(1);
            labelsCount = Count(list);
            Click(list, "PrintListCloseButton");
        },
    });
    EXPECT_EQ(order, "City");
    EXPECT_EQ(cities, (std::vector<std::string>{"Austin", "Boston", "Chicago", "Denver", "Eugene"}));
    EXPECT_GE(countryWidth, countryHeading + 20) << "the heading and its sort mark";
    EXPECT_EQ(envelopesCount, "5 of 5 envelopes");
    EXPECT_EQ(labelsCount, "5 of 5 labels");
}

}  // namespace
}  // namespace qm

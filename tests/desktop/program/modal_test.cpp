// Windows that wait for their answer, on the real message boxes: a box opened
// from any of the program's windows is drawn (not left black) and answers
// Return, and events meant for other windows while one waits are handed back
// when it ends, never dropped.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "desktop/state/controls.h"
#include "desktop/program_fixture.h"
#include "desktop/books/search_window.h"
#include "support/temp_folder.h"
#include "support/when_modal.h"
#include "widgets/dialogs.h"

namespace qm {
namespace {

// The share of the box's pixels, as the screen has them, that are black.
double BlackShare(QWidget* box) {
    const QImage shot = box->screen()->grabWindow(box->winId()).toImage();
    if (shot.isNull() || shot.width() < 50 || shot.height() < 30) return 1.0;
    long black = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (qGray(shot.pixel(x, y)) < 16) ++black;
        }
    }
    return static_cast<double>(black) / (static_cast<double>(shot.width()) * shot.height());
}

class ModalTest : public test::ProgramTest {
protected:
    ModalTest() : home_("HOME", home.path().c_str()) {}
    void SetUp() override {
        Start();
        platform::InstallDialogs(&platform::WindowSystemDialogs());  // the real message boxes
    }
    void TearDown() override {
        platform::InstallDialogs(&dialogs);
        ProgramTest::TearDown();
    }
    // Once a message box is up over `over` (a window title): what share of
    // it was black once drawn, its text, and Return pressed on it.
    struct SeenBox {
        bool seen = false;
        double black = 1.0;
        std::string text;
        std::string parentTitle;
    };
    static void AnswerBoxWithReturn(SeenBox& seen) {
        test::WhenModal<QMessageBox>([&seen](QMessageBox* box) {
            // Give it the turns of the loop a user's eye would: the box is shown, then drawn.
            QTimer::singleShot(100, box, [box, &seen] {
                seen.seen = true;
                seen.black = BlackShare(box);
                seen.text = box->text().toStdString();
                seen.parentTitle =
                    box->parentWidget() ? box->parentWidget()->window()->windowTitle().toStdString() : "";
                test::PressKey(box, Qt::Key_Return);
            });
        });
    }

    test::TempFolder home;

private:
    test::ScopedEnv home_;
};

// From the main window (numbered), from the print list and over printer
// setup and the import summary (the program's own dialogs).
TEST_F(ModalTest, ABoxOpenedFromAnyWindowIsDrawnAndAnswersReturn) {
    platform::SelectDropDownEntry(MainWindow(), PrinterList, "save as pdf");
    struct Case {
        const char* from;
        std::function<void()> open;  // opens the window and, from it, the box
        std::string text;            // the box's text
        std::string over;            // the title of the window the box is opened over
    };
    const std::vector<Case> cases = {
        {"the main window",
         [this] {
             SetText(AddresseeNameField, "");
             DispatchEvent(program, {platform::EventKind::Command, MainWindow(), KeyF4});
         },
         "You must at least enter a Name to associate this information with", platform::WindowTitle(MainWindow())},
        {"the print list",
         [this] {
             test::WhenModal<QDialog>([](QDialog* list) {
                 QTest::mouseClick(list->findChild<QPushButton*>(QStringLiteral("PrintListPrintButton")),
                                   Qt::LeftButton);  // nothing is checked
                 QTimer::singleShot(0, list, &QDialog::reject);
             });
             DispatchEvent(program, {platform::EventKind::Command, MainWindow(), MenuPrintList});
         },
         "No envelope is checked.", "Print List"},
        {"printer setup",
         [this] {
             test::WhenModal<QDialog>([](QDialog* setup) {
                 platform::SystemDialogs().ShowMessage("Printer Setup", "Over the setup.",
                                                       platform::MessageButtons::Ok);
                 setup->reject();
             });
             DispatchEvent(program, {platform::EventKind::Command, MainWindow(), MenuPrinterSetup});
         },
         "Over the setup.", "Printer Setup - Save as PDF"},
    };
    for (const Case& c : cases) {
        SeenBox seen;
        AnswerBoxWithReturn(seen);
        c.open();
        Pump();
        ASSERT_TRUE(seen.seen) << c.from << ": no message box came up";
        EXPECT_LT(seen.black, 0.2) << c.from << ": the box was not drawn";
        EXPECT_EQ(seen.text, c.text) << c.from;
        EXPECT_EQ(seen.parentTitle, c.over) << c.from << ": the box stands over the window it came from";
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.from << ": Return answered the box";
    }
}

// What the user typed into the main window's ZIP field before a window
// opened: the field's lost-focus event, raised as the window takes the focus.
// A numbered window (About, the search window) drops it, as it drops every
// event not its own, so nothing is filled in when it closes; one of the
// program's own Qt dialogs (Printer Setup) hands it back, so it is acted on.
TEST_F(ModalTest, NumberedWindowsDropOtherEventsAndDialogsHandThemBack) {
    platform::InstallDialogs(&dialogs);
    struct Case {
        const char* what;
        int command;
        const char* closeButton;
        bool filled;  // City and State filled from the ZIP afterwards
    };
    const Case cases[] = {
        {"About", MenuAbout, "DoneButton", false},
        {"the search window", KeyF3, "SearchCancelButton", false},
        {"Printer Setup", MenuPrinterSetup, "SetupCancelButton", true},
    };
    for (const Case& c : cases) {
        Restart();
        SetText(AddresseeCityField, "");
        SetText(AddresseeStateField, "");
        Focus(AddresseeZipField);
        QTest::keyClicks(Widget(AddresseeZipField), "10001");
        bool opened = false;
        test::WhenModal<QWidget>([&opened, &c](QWidget* window) {
            opened = true;
            auto* close = window->findChild<QPushButton*>(QString::fromLatin1(c.closeButton));
            ASSERT_NE(close, nullptr) << c.what;
            QTest::mouseClick(close, Qt::LeftButton);
        });
        // The command as the keyboard gives it: the window opens and takes the focus.
        DispatchEvent(program, {platform::EventKind::Command, MainWindow(), c.command});
        Pump();
        EXPECT_TRUE(opened) << c.what;
        EXPECT_EQ(Text(AddresseeCityField), c.filled ? "New York" : "") << c.what;
        EXPECT_EQ(Text(AddresseeStateField), c.filled ? "NY" : "") << c.what;
    }
}

}  // namespace
}  // namespace qm

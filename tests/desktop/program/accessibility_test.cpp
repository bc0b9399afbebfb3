// Every control of every window, walked as a screen reader meets it: a name
// the program knows it by, a name to say and a role; and every control a
// user works reachable by Tab.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QDialog>
#include <QApplication>
#include <QPushButton>
#include <QTreeView>
#include <map>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>

#include "desktop/help/about_window.h"
#include "desktop/state/controls.h"
#include "desktop/program/event_loop.h"
#include "desktop/printing/preview.h"
#include "desktop/books/search_window.h"
#include "desktop/help/update_check.h"
#include "desktop/program_fixture.h"
#include "support/temp_folder.h"
#include "support/when_modal.h"
#include "widgets/program_dialogs/progress_dialog.h"

namespace qm {
namespace {

class AccessibilityTest : public test::ProgramTest {
protected:
    // What a screen reader or a keyboard user would miss in the window, one
    // line a control.
    static std::vector<std::string> Problems(int window) {
        std::vector<std::string> problems;
        const QAccessible::Role role = QAccessible::queryAccessibleInterface(platform::TopWidget(window))->role();
        const QAccessible::Role expected =
            platform::TopWidget(window)->parentWidget() ? QAccessible::Dialog : QAccessible::Window;
        if (role != expected) problems.push_back("the window's role is " + std::to_string(role));
        const auto controls = platform::ControlWidgets(window);
        if (controls.empty()) problems.push_back("the window has no controls");
        for (const auto& [id, widget] : controls) {
            const std::string where = std::to_string(id) + " " + widget->objectName().toStdString();
            if (widget->objectName().isEmpty()) problems.push_back(where + ": no object name");
            QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(widget);
            if (!spoken) {
                problems.push_back(where + ": no accessible interface");
                continue;
            }
            if (spoken->text(QAccessible::Name).trimmed().isEmpty()) problems.push_back(where + ": no spoken name");
            if (spoken->role() == QAccessible::NoRole || spoken->role() == QAccessible::Client) {
                problems.push_back(where + ": no role");
            }
            const bool worked = qobject_cast<QLineEdit*>(widget) || qobject_cast<QAbstractButton*>(widget) ||
                                qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractItemView*>(widget) ||
                                widget->cursor().shape() == Qt::PointingHandCursor ||
                                widget->objectName() == QLatin1String("LogoBox");
            if (worked && !(widget->focusPolicy() & Qt::TabFocus)) problems.push_back(where + ": not reached by Tab");
        }
        return problems;
    }

    // The same for one of the program's own dialogs: its role, and every
    // control shown that a user works or reads.
    static std::vector<std::string> DialogProblems(QWidget* dialog) {
        std::vector<std::string> problems;
        if (QAccessible::queryAccessibleInterface(dialog)->role() != QAccessible::Dialog)
            problems.push_back("the window's role is not dialog");
        for (QWidget* widget : dialog->findChildren<QWidget*>()) {
            if (!widget->isVisible() || widget->objectName().startsWith(QLatin1String("qt_"))) continue;
            const auto* label = qobject_cast<QLabel*>(widget);
            const bool worked = widget->focusPolicy() & Qt::TabFocus;
            const bool read = (label && !label->text().isEmpty()) || (label && label->pixmap().isNull() == false);
            if (!worked && !read) continue;
            const std::string where =
                widget->metaObject()->className() + std::string(" ") + widget->objectName().toStdString();
            QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(widget);
            if (!spoken || spoken->text(QAccessible::Name).trimmed().isEmpty()) {
                problems.push_back(where + ": no spoken name");
            }
            if (label && !label->pixmap().isNull() && spoken->text(QAccessible::Description).isEmpty()) {
                problems.push_back(where + ": a picture that does not say what it shows");
            }
            if (label && !label->pixmap().isNull() && worked) problems.push_back(where + ": a picture as a Tab stop");
        }
        std::map<QChar, std::string> letters;  // each access letter once in a window
        for (QWidget* widget : dialog->findChildren<QWidget*>()) {
            QString text;
            if (auto* label = qobject_cast<QLabel*>(widget)) text = label->text();
            if (auto* button = qobject_cast<QAbstractButton*>(widget)) text = button->text();
            const qsizetype amp = text.indexOf(QLatin1Char('&'));
            if (amp < 0 || amp + 1 >= text.size() || text[amp + 1] == QLatin1Char('&')) continue;
            const QChar letter = text[amp + 1].toLower();
            if (letters.count(letter)) {
                problems.push_back("\"" + text.toStdString() + "\" and \"" + letters[letter] + "\" share Alt+" +
                                   QString(letter).toStdString());
            }
            letters[letter] = text.toStdString();
        }
        for (QWidget* missed : MissedByTab(dialog)) {
            problems.push_back(missed->metaObject()->className() + std::string(" ") +
                               missed->objectName().toStdString() + ": never reached by Tab");
        }
        return problems;
    }

    // The controls of a dialog a user works that pressing Tab round the
    // dialog, as a keyboard user does, never reaches.
    static std::vector<QWidget*> MissedByTab(QWidget* dialog) {
        std::vector<QWidget*> worked;
        for (QWidget* widget : dialog->findChildren<QWidget*>()) {
            if (widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) &&
                !widget->objectName().startsWith(QLatin1String("qt_")) && !qobject_cast<QLabel*>(widget)) {
                worked.push_back(widget);
            }
        }
        std::vector<QWidget*> reached;
        // The dialog's own focus, whether or not the window system has made
        // it the active window yet.
        if (!worked.empty() && !dialog->focusWidget()) worked.front()->setFocus(Qt::TabFocusReason);
        for (size_t i = 0; i < 2 * worked.size() + 2; ++i) {
            QWidget* focused = dialog->focusWidget();
            if (!focused) break;
            reached.push_back(focused);
            QTest::keyClick(focused, Qt::Key_Tab);
        }
        std::erase_if(worked, [&reached](QWidget* w) {
            return std::any_of(reached.begin(), reached.end(),
                               [w](QWidget* r) { return r == w || w->isAncestorOf(r) || w->focusProxy() == r; });
        });
        return worked;
    }

    // Runs the command, and `inside` with the window it opens once that
    // window has the control `ready`; `inside` closes it. True when it ran.
    bool InWindowOf(int command, int ready, const std::function<void(int)>& inside) {
        auto ran = std::make_shared<bool>(false);
        auto tries = std::make_shared<int>(0);
        const int before = platform::LastOpenedWindow();
        auto wait = std::make_shared<std::function<void()>>();
        *wait = [=, weak = std::weak_ptr(wait)] {
            const int w = platform::LastOpenedWindow();
            if (w == before || !platform::ControlWidget(w, ready)) {
                if (++*tries < 500) {
                    if (auto again = weak.lock()) QTimer::singleShot(10, *again);
                }
                return;
            }
            *ran = true;
            inside(w);
        };
        QTimer::singleShot(10, *wait);
        DispatchEvent(program, {platform::EventKind::Command, MainWindow(), command});
        Pump();
        return *ran;
    }
};

TEST_F(AccessibilityTest, EveryControlOfEveryWindowHasANameARoleAndTheKeyboard) {
    Start();
    EXPECT_EQ(Problems(MainWindow()), std::vector<std::string>{}) << "main window";
    EXPECT_TRUE(Widget(NameHintLabel)->inherits("QLabel"));
    EXPECT_EQ(qobject_cast<QLabel*>(Widget(NameHintLabel))->buddy(), Widget(AddresseeNameField));

    std::vector<std::string> about, search, preview;
    EXPECT_TRUE(InWindowOf(MenuAbout, DoneButton, [&](int w) {
        about = Problems(w);
        qobject_cast<QAbstractButton*>(platform::ControlWidget(w, DoneButton))->click();
    }));
    EXPECT_EQ(about, std::vector<std::string>{}) << "About";

    SetText(AddresseeNameField, "Ann Lee");
    DispatchEvent(program, {platform::EventKind::Command, MainWindow(), MenuSave});
    Pump();
    EXPECT_TRUE(InWindowOf(KeyF3, SearchCancelButton, [&](int w) {
        search = Problems(w);
        qobject_cast<QAbstractButton*>(platform::ControlWidget(w, SearchCancelButton))->click();
    }));
    EXPECT_EQ(search, std::vector<std::string>{}) << "search";

    std::string described;
    SetText(AddresseeNameField, "Ann Lee");
    EXPECT_TRUE(InWindowOf(MenuPrintPreview, PreviewNotice, [&](int w) {
        preview = Problems(w);
        described = QAccessible::queryAccessibleInterface(platform::ControlWidget(w, PreviewBox))
                        ->text(QAccessible::Description)
                        .toStdString();
        platform::TopWidget(w)->close();
    }));
    EXPECT_EQ(preview, std::vector<std::string>{}) << "preview";
    EXPECT_EQ(described.rfind("A #10 (4 1/8 x 9 1/2 in) envelope", 0), 0u) << described;
    EXPECT_NE(described.find(" to Ann Lee"), std::string::npos) << described;

    // The update window stays open after a check that could not download.
    test::ScopedEnv nowhere("QUILLMARK_UPDATE_URL", "http://127.0.0.1:9/updates/qm/");
    const test::HookGuard noPauses = test::UpdatePauses([](int) {});
    DispatchEvent(program, {platform::EventKind::Command, MainWindow(), MenuCheckUpdates});
    Pump();
    ASSERT_TRUE(platform::WindowExists(program.ui.updateWindow));
    EXPECT_EQ(Problems(program.ui.updateWindow), std::vector<std::string>{}) << "update";
}

// The program's own dialogs: the print list (its check column named, its
// check cells checkable) and its preview, printer setup, the import summary
// and the progress window.
TEST_F(AccessibilityTest, EveryDialogOfTheProgramIsADialogWithEveryControlNamed) {
    Start();
    test::WriteBytes(DataFolder() + "Addresses.adb", "Ann Lee^1 A St^^Austin^TX^78701^0^1\r\n");
    Restart();
    platform::SelectDropDownEntry(MainWindow(), PrinterList, "Save as PDF");
    std::map<std::string, std::vector<std::string>> problems;
    std::string checkHeader, previewDescription;
    bool checkable = false;
    auto run = [this](int command, const std::function<void(QDialog*)>& inside) {
        bool ran = false;
        test::WhenModal<QDialog>([&ran, inside](QDialog* dialog) {
            ran = true;
            inside(dialog);
        });
        DispatchEvent(program, {platform::EventKind::Command, MainWindow(), command});
        Pump();
        return ran;
    };
    EXPECT_TRUE(run(MenuPrintList, [&](QDialog* list) {
        problems["print list"] = DialogProblems(list);
        auto* table = list->findChild<QTreeView*>(QStringLiteral("PrintListTable"));
        checkHeader = table->model()->headerData(0, Qt::Horizontal).toString().toStdString();
        QAccessibleInterface* cell = QAccessible::queryAccessibleInterface(table)->tableInterface()->cellAt(0, 0);
        checkable = cell && cell->state().checkable;
        list->findChild<QPushButton*>(QStringLiteral("PrintListCheckAllButton"))->click();
        test::WhenModal<QDialog>([&](QDialog* preview) {
            problems["print list preview"] = DialogProblems(preview);
            previewDescription =
                QAccessible::queryAccessibleInterface(preview->findChild<QLabel*>(QStringLiteral("ListPreviewBox")))
                    ->text(QAccessible::Description)
                    .toStdString();
            preview->reject();
            QTimer::singleShot(0, list, &QDialog::reject);
        });
        list->findChild<QPushButton*>(QStringLiteral("PrintListPreviewButton"))->click();
    }));
    EXPECT_EQ(checkHeader, "Print");
    EXPECT_TRUE(checkable) << "the check cells say they can be checked";
    EXPECT_EQ(previewDescription, "A #10 (4 1/8 x 9 1/2 in) envelope to Ann Lee, 1 A St, Austin TX 78701.");
    EXPECT_TRUE(run(MenuPrinterSetup, [&](QDialog* setup) {
        problems["printer setup"] = DialogProblems(setup);
        setup->reject();
    }));
    EXPECT_TRUE(run(MenuReturnAddressLabels, [&](QDialog* labels) {
        problems["return address labels"] = DialogProblems(labels);
        labels->reject();
    }));
    test::TempFolder files;
    test::WriteBytes(files.File("one.vcf"), "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bo Li\r\nEND:VCARD\r\n");
    dialogs.ExpectFilesRequest({files.File("one.vcf")});
    EXPECT_TRUE(run(MenuImportContacts, [&](QDialog* summary) {
        problems["import summary"] = DialogProblems(summary);
        summary->reject();
    }));
    {
        platform::ProgressDialog progress(MainWindow(), "Printing", 3);
        progress.Advance(1, "1 of 3 envelopes printed");
        problems["progress"] = DialogProblems(QApplication::activeModalWidget());
    }
    for (const auto& [dialog, found] : problems) EXPECT_EQ(found, std::vector<std::string>{}) << dialog;
    EXPECT_EQ(problems.size(), 6u) << "every dialog was walked";
}

TEST_F(AccessibilityTest, TheLogoBoxOpensItsRequesterFromTheKeyboard) {
    Start();
    dialogs.ExpectFileRequest(std::nullopt);  // cancelled: the logo goes, as the hint under the box says
    Widget(LogoBox)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Widget(LogoBox), Qt::Key_Return);
    Pump();
    EXPECT_EQ(dialogs.fileRequests().size(), 1u);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

std::string SpokenName(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name).toStdString();
}

// The status lines are heard as what they are and what they say now: a hint,
// where a print went.
// The notification shown last in a window, by its spoken name: what a
// screen reader speaks as it appears (the AT-SPI walk hears it on the real
// bus); empty when none is shown.
std::string Announced(QWidget* window) {
    for (QWidget* child : window->findChildren<QWidget*>(QStringLiteral("Announcement"))) {
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(child);
        if (child->isVisible() && spoken && spoken->role() == QAccessible::Notification)
            return spoken->text(QAccessible::Name).toStdString();
    }
    return {};
}

TEST_F(AccessibilityTest, TheStatusLinesAreHeardWithTheirTextAndEveryChange) {
    Start();
    EXPECT_EQ(SpokenName(Widget(EnvelopeSizeLine)), "Envelope size: #10 4 1/8 x 9 1/2 in");
    EXPECT_EQ(SpokenName(Widget(BookPathLine)), "Address book: " + DataFolder() + "Addresses.adb");
    EXPECT_EQ(SpokenName(Widget(PrinterStateLine)).rfind("Printer state: ", 0), 0u)
        << SpokenName(Widget(PrinterStateLine));

    Focus(AddresseeZipField);
    EXPECT_EQ(SpokenName(Widget(HintLine)), "Hint: Zipcode - will autofill City/State if found in database");

    // A print to the PDF printer says where the file went.
    test::TempFolder home;
    test::ScopedEnv homeEnv("HOME", home.path().c_str());
    platform::SelectDropDownEntry(MainWindow(), PrinterList, "Save as PDF");
    SetText(AddresseeNameField, "Ann Lee");
    DispatchEvent(program, {platform::EventKind::Command, MainWindow(), KeyF6});
    Pump();
    const std::string spoken = SpokenName(Widget(HintLine));
    EXPECT_EQ(spoken.rfind("Hint: Saved to " + home.path(), 0), 0u) << spoken;
    // The line has no focus, so the same words appear as a notification.
    QWidget* main = platform::TopWidget(MainWindow());
    EXPECT_EQ(Announced(main).rfind("Saved to " + home.path(), 0), 0u) << Announced(main);
}

// Results shown on a line that has no focus are also said as notifications,
// which a screen reader speaks as they appear: a postal code that is not its
// country's, Printer Setup's refusal (where a print went: above).
TEST_F(AccessibilityTest, ResultsAreSaidAsNotifications) {
    Start();
    QWidget* main = platform::TopWidget(MainWindow());

    platform::SelectDropDownEntry(MainWindow(), CountryList, "GERMANY");
    Pump();
    SetText(AddresseeZipField, "1011");
    Focus(AddresseeZipField);
    Focus(AddresseeCityField);
    EXPECT_EQ(Announced(main).rfind("1011 is not a postal code of GERMANY", 0), 0u) << Announced(main);

    bool answered = false;
    std::string refusal;
    test::WhenModal<QDialog>([&answered, &refusal](QDialog* setup) {
        answered = true;
        setup->findChild<QComboBox*>(QStringLiteral("SetupPositionList"))->setCurrentIndex(2);
        refusal = Announced(setup);
        setup->reject();
    });
    platform::SelectDropDownEntry(MainWindow(), PrinterList, "Office Laser");
    DispatchEvent(program, {platform::EventKind::Command, MainWindow(), MenuPrinterSetup});
    Pump();
    ASSERT_TRUE(answered);
    EXPECT_NE(refusal.find("across the tray"), std::string::npos) << refusal;
}

}  // namespace
}  // namespace qm

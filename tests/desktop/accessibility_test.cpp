// Every control of every window, walked as a screen reader meets it: a name
// the program knows it by, a name to say and a role; and every control a
// user works reachable by Tab.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "desktop/about_window.h"
#include "desktop/controls.h"
#include "desktop/event_loop.h"
#include "desktop/preview.h"
#include "desktop/search_window.h"
#include "desktop/update_check.h"
#include "program_fixture.h"

namespace qm {
namespace {

class AccessibilityTest : public test::ProgramTest {
protected:
    // What a screen reader or a keyboard user would miss in the window, one
    // line a control.
    static std::vector<std::string> Problems(int window) {
        std::vector<std::string> problems;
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

    EXPECT_TRUE(InWindowOf(MenuPrintPreview, PreviewNotice, [&](int w) {
        preview = Problems(w);
        platform::TopWidget(w)->close();
    }));
    EXPECT_EQ(preview, std::vector<std::string>{}) << "preview";

    // The update window stays open after a check that could not download.
    test::ScopedEnv nowhere("QUILLMARK_UPDATE_URL", "http://127.0.0.1:9/updates/qm/");
    const test::HookGuard noPauses = test::UpdatePauses([](int) {});
    DispatchEvent(program, {platform::EventKind::Command, MainWindow(), MenuCheckUpdates});
    Pump();
    ASSERT_TRUE(platform::WindowExists(program.ui.updateWindow));
    EXPECT_EQ(Problems(program.ui.updateWindow), std::vector<std::string>{}) << "update";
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
}

}  // namespace
}  // namespace qm

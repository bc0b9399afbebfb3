// Runs a step once a modal dialog of the given kind is up, trying every 10 ms
// for about five seconds (for tests that answer Qt's own dialogs); and keys
// pressed into a window.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QTimer>
#include <functional>

namespace qm::test {

// Chooses the sheet of that name in a dialog's sheet list (its entry may name
// the products that are the same sheet too).
inline void SelectSheet(QComboBox* list, const char* name) {
    list->setCurrentIndex(list->findData(QString::fromUtf8(name)));
}

template <typename Dialog>
void WhenModal(std::function<void(Dialog*)> step, int tries = 500) {
    QTimer::singleShot(10, [step, tries] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            step(dialog);
        } else if (tries > 0) {
            WhenModal<Dialog>(step, tries - 1);
        }
    });
}

// Presses a key as the user does: in the widget's window made active first, so
// that the window's shortcuts (Escape, Return, Ctrl+A) see it even on a
// machine too busy to have activated the window yet.
inline void PressKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* window = widget->window();
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window, 1000);
    QTest::keyClick(widget, key, modifiers);
}

}  // namespace qm::test

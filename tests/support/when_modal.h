// Runs a step once a modal dialog of the given kind is up, trying every 10 ms
// for about five seconds (for tests that answer Qt's own dialogs).
#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>

namespace qm::test {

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

}  // namespace qm::test

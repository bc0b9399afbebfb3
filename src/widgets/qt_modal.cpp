#include <QApplication>
#include <QDialog>

#include "widgets/modal.h"
#include "widgets/qt_access.h"
#include "widgets/qt_modal.h"

namespace qm::platform {

void RunModal(int window, const std::function<bool(const Event&)>& handle) {
    QWidget* top = TopWidget(window);
    if (!top) return;
    bool going = true;
    RunModalLoop(
        *top,
        [&](const Event& event) {
            // The window takes every event of the program while it is open:
            // another window's (a field of the main window losing the
            // focus to it, a command) is dropped, never acted on later.
            if (event.window == window) going = handle(event);
            return true;
        },
        [&] { return !going || !WindowExists(window); });
}

int RunDialog(QDialog& dialog) {
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    RunModalLoop(
        dialog, [](const Event&) { return false; }, [] { return false; });
    return dialog.result();
}

QWidget* DialogParent() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

}  // namespace qm::platform

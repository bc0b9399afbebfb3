#include "widgets/program_dialogs/dialog_keys.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>

#include <algorithm>
#include <vector>

namespace qm::platform {

namespace {

// Return in a field of a dialog with no default button is taken, so that
// Qt's dialog does not press the first button it finds.
class ReturnTaker final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !qobject_cast<QPushButton*>(watched)) return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// The buttons of a button box in the order they stand, left to right: the
// order of its layout, which places them by role as the style wants.
std::vector<QPushButton*> ButtonsAsShown(QDialogButtonBox* box) {
    std::vector<QPushButton*> buttons;
    QLayout* layout = box->layout();
    for (int i = 0; layout && i < layout->count(); ++i) {
        if (auto* push = qobject_cast<QPushButton*>(layout->itemAt(i)->widget())) buttons.push_back(push);
    }
    return buttons;
}

// Whether Tab stops at the control itself (not at a part of one: a spin box's
// text, a combo box's popup).
bool IsTabStop(const QWidget* widget) {
    return (widget->focusPolicy() & Qt::TabFocus) && !widget->objectName().startsWith(QLatin1String("qt_"));
}

// Tab goes through the dialog's controls in the order they were made (top
// to bottom), then through its buttons in the order they stand, and round.
// Set whole, so no control is left out of the round.
void SetTabOrder(QDialog& dialog) {
    std::vector<QWidget*> order;
    std::vector<QPushButton*> boxButtons;
    for (QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>()) {
        for (QPushButton* button : ButtonsAsShown(box)) boxButtons.push_back(button);
    }
    for (QWidget* widget : dialog.findChildren<QWidget*>()) {
        const bool inBox = std::find(boxButtons.begin(), boxButtons.end(), widget) != boxButtons.end();
        if (IsTabStop(widget) && !inBox && widget->window() == &dialog) order.push_back(widget);
    }
    order.insert(order.end(), boxButtons.begin(), boxButtons.end());
    for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

}  // namespace

void UseDialogKeys(QDialog& dialog, QPushButton* byDefault) {
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        button->setAutoDefault(true);  // Return on a focused button presses it
        button->setDefault(false);
    }
    if (byDefault) {
        byDefault->setDefault(true);
    } else {
        for (QWidget* child : dialog.findChildren<QWidget*>()) child->installEventFilter(new ReturnTaker(child));
    }
    SetTabOrder(dialog);
}

}  // namespace qm::platform

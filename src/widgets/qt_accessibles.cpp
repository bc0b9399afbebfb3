// What a screen reader is given for the numbered windows beyond Qt's own:
// the role of each window, and the text of the status lines.
#include <QAccessibleWidget>
#include <QLabel>

#include "widgets/qt_controls.h"

namespace qm::platform {

namespace {

// A numbered window is heard as what it is: the main window a frame, a
// window over another a dialog (not the "filler" of a plain widget).
QAccessibleInterface* TopLevelAccessible(QObject* object) {
    auto* top = qobject_cast<TopLevel*>(object);
    if (!top) return nullptr;
    return new QAccessibleWidget(top, top->parentWidget() ? QAccessible::Dialog : QAccessible::Window);
}

// A status line: its spoken name says what it is and what it says ("Hint:
// Saved to ..."); its text, read as text, is what it says now.
class StatusLineAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit StatusLineAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(int start, int end) const override { return Text().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(Text().size()); }
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }
    using QAccessibleWidget::text;

private:
    QString Text() const { return static_cast<QLabel*>(widget())->text().simplified(); }
};

QAccessibleInterface* StatusLine(QObject* object) {
    auto* label = qobject_cast<QLabel*>(object);
    if (!label || !label->property(kStatusNameProperty).isValid()) return nullptr;
    return new StatusLineAccessible(label);
}

// A notification: heard as it appears, by its name.
QAccessibleInterface* AnnouncementAccessible(QObject* object) {
    auto* announcement = qobject_cast<Announcement*>(object);
    if (!announcement) return nullptr;
    return new QAccessibleWidget(announcement, QAccessible::Notification);
}

QAccessibleInterface* ProgramAccessible(const QString&, QObject* object) {
    if (QAccessibleInterface* window = TopLevelAccessible(object)) return window;
    if (QAccessibleInterface* announcement = AnnouncementAccessible(object)) return announcement;
    return StatusLine(object);
}

}  // namespace

void InstallAccessibles() {
    static const bool installed = (QAccessible::installFactory(ProgramAccessible), true);
    (void)installed;
}

}  // namespace qm::platform

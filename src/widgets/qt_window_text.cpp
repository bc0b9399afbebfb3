// The windowing layer: what controls say and show, to the eye and to a screen reader, and the focus.
#include <QAction>
#include <QAbstractTableModel>
#include <QApplication>
#include <QAccessible>
#include <QEventLoop>
#include <QTimer>
#include <QHeaderView>
#include <QTreeView>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QToolBar>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QUrl>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QValidator>
#include <cstdlib>
#include <deque>
#include <limits>
#include <map>
#include <memory>

#include "widgets/qt_access.h"
#include "widgets/qt_controls.h"
#include "widgets/qt_modal.h"
#include "widgets/qt_registry.h"
#include "widgets/qt_views.h"
#include "widgets/test_seams.h"
#include "printing/qt_text.h"
#include "widgets/window.h"

namespace qm::platform {

namespace {
// When set, it replaces the call to the desktop, so tests see the path instead of a program
// opening.
std::function<void(const std::string&)> g_desktopOpener;
}

DesktopOpener SetDesktopOpenerForTesting(DesktopOpener opener) {
    // Returns the previous opener so the caller can put it back.
    return std::exchange(g_desktopOpener, std::move(opener));
}

void OpenWithDesktop(const std::string& path) {
    if (g_desktopOpener) {
        g_desktopOpener(path);
        return;
    }
    // The path is turned into a file URL and opened with the desktop's default program for it.
    QDesktopServices::openUrl(QUrl::fromLocalFile(PathToQt(path)));
}

// The types are tried in this order. A control of any other type, such as a list or a progress
// bar, gives an empty string.
std::string ControlText(int window, int id) {
    if (auto* edit = Control<QLineEdit>(window, id)) return FromQt(edit->text());
    if (auto* combo = Control<QComboBox>(window, id)) return FromQt(combo->currentText());
    if (auto* button = Control<QPushButton>(window, id)) return FromQt(button->text());
    if (auto* label = Control<QLabel>(window, id)) return FromQt(label->text());
    return {};
}

namespace {

// A status line's spoken name: what it is, then what it says now.
void SpeakStatus(QLabel* label) {
    // The name was stored by MarkStatusLines.
    const QString name = label->property(kStatusNameProperty).toString();
    const QString text = label->text().simplified();
    // Setting the name tells a screen reader (a name change event); the text
    // read as text changes with it.
    label->setAccessibleName(text.isEmpty() ? name : name + QStringLiteral(": ") + text);
    // Reports the whole new text as inserted at position 0.
    QAccessibleTextUpdateEvent updated(label, 0, QString(), text);
    QAccessible::updateAccessibility(&updated);
}

void SetQtText(int window, int id, const QString& text) {
    if (auto* edit = Control<QLineEdit>(window, id)) {
        // A longer text the program sets (a record another tool wrote) is
        // cut as a typed one is: every field check then works on a bounded text.
        edit->setMaxLength(kMaxFieldLength);
        edit->setText(text);
    } else if (auto* button = Control<QPushButton>(window, id)) {
        button->setText(text);
    } else if (auto* label = Control<QLabel>(window, id)) {
        label->setText(text);
        if (auto* fitted = qobject_cast<Label*>(label)) fitted->Refit();
        // Only labels marked by MarkStatusLines have the property and are spoken.
        if (label->property(kStatusNameProperty).isValid()) SpeakStatus(label);
    }
}

}  // namespace

void SetControlText(int window, int id, const std::string& text) { SetQtText(window, id, ToQt(text)); }

void SetControlPathText(int window, int id, const std::string& prefix, const std::string& path) {
    SetQtText(window, id, ToQt(prefix) + PathToQt(path));
}

void AnnounceIn(QWidget* window, const QString& text) {
    if (!window || text.trimmed().isEmpty()) return;
    // Each top-level window has one Announcement, made on first use and reused after that.
    auto* said = window->findChild<Announcement*>(QString(), Qt::FindDirectChildrenOnly);
    if (!said) said = new Announcement(window);
    // Hidden and shown again, so the same words twice are heard twice.
    said->hide();
    said->setAccessibleName(text.simplified());
    said->show();
    said->raise();
}

void Announce(int window, const std::string& text) { AnnounceIn(TopWidget(window), ToQt(text)); }

void MarkStatusLines(int window, const std::vector<int>& ids) {
    for (int id : ids) {
        auto* label = Control<QLabel>(window, id);
        if (!label) continue;
        // The accessible name given earlier is kept as the status name, because SpeakStatus then
        // overwrites the accessible name.
        label->setProperty(kStatusNameProperty, label->accessibleName());
        // An interface made before it was a status line is made again as one.
        if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(label);
            made && made->interface_cast(QAccessible::TextInterface) == nullptr) {
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
        }
        SpeakStatus(label);
    }
}

std::string DisplayPath(const std::string& path) { return PathText(path); }

void SetLabelEliding(int window, int id, bool eliding) {
    if (auto* label = qobject_cast<Label*>(Control<QLabel>(window, id))) label->SetEliding(eliding);
}

void InsertText(int window, int id, const std::string& text) {
    if (auto* edit = Control<QLineEdit>(window, id)) edit->insert(ToQt(text));
}

void SetControlVisible(int window, int id, bool visible) {
    if (QWidget* widget = Control(window, id)) widget->setVisible(visible);
}

bool ControlVisible(int window, int id) {
    QWidget* widget = Control(window, id);
    // isHidden rather than isVisible, so a control still counts as visible when only its window is
    // hidden.
    return widget && !widget->isHidden();
}

void SetControlFont(int window, int id, const FontSpec& font) {
    QWidget* widget = Control(window, id);
    if (!widget) return;
    QFont qfont(ToQt(font.face));
    // Zero or fewer points keeps the size QFont gives by default.
    if (font.points > 0) qfont.setPointSize(font.points);
    qfont.setBold(font.bold);
    qfont.setItalic(font.italic);
    widget->setFont(qfont);
    if (auto* label = qobject_cast<Label*>(widget)) label->Refit();
}

void SetControlColor(int window, int id, Rgb color) {
    QWidget* widget = Control(window, id);
    if (!widget) return;
    QPalette palette = widget->palette();
    // Only the WindowText role changes: the text colour of labels.
    palette.setColor(QPalette::WindowText, QColor(color.r, color.g, color.b));
    widget->setPalette(palette);
}

void SetControlPicture(int window, int id, const Picture* picture) {
    auto* label = Control<QLabel>(window, id);
    if (!label) return;
    // A null picture clears the label's pixmap.
    label->setPixmap(picture ? PixmapOf(*picture) : QPixmap());
}

void SetRefusedBytes(int window, int id, const std::string& bytes) {
    auto* edit = Control<QLineEdit>(window, id);
    if (!edit) return;
    // The old validator is deleted before its replacement is set. The new one, like the first, is
    // parented to the edit.
    delete edit->validator();
    edit->setValidator(new CleaningValidator(ToQt(bytes), window, id, edit));
}

int FocusedControl(int window) {
    Window* w = Find(window);
    QWidget* focus = QApplication::focusWidget();
    // -1 also when focus is outside this window's registered controls, for example in the menu bar
    // or in another window.
    if (!w || !focus) return -1;
    for (const auto& [id, widget] : w->controls) {
        if (widget == focus) return id;
    }
    return -1;
}

bool IsTextField(int window, int id) { return Control<QLineEdit>(window, id) != nullptr; }

void FocusControl(int window, int id) {
    if (QWidget* widget = Control(window, id)) widget->setFocus(Qt::OtherFocusReason);
}

}  // namespace qm::platform

// The windowing layer: menus, the toolbar and shortcut keys.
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
#include "printing/qt_text.h"
#include "widgets/window.h"

namespace qm::platform {

namespace {

// Gives the icon theme name used to look up a toolbar image. The return after the switch covers a
// value outside the enum.
const char* ThemeName(StandardImage image) {
    switch (image) {
        case StandardImage::FileNew: return "document-new";
        case StandardImage::FileOpen: return "document-open";
        case StandardImage::FileSave: return "document-save";
        case StandardImage::Print: return "document-print";
        case StandardImage::PrintPreview: return "document-print-preview";
        case StandardImage::Cut: return "edit-cut";
        case StandardImage::Copy: return "edit-copy";
        case StandardImage::Paste: return "edit-paste";
        case StandardImage::Help: return "help-contents";
    }
    return "help-contents";
}

// An entry with number 0 and empty text is a separator, and an entry with a submenu recurses into
// it. Each numbered action is recorded in menuActions, and a later entry with the same number
// replaces the earlier one there.
void AddMenuEntries(int window, Window& w, QMenu* menu, const std::vector<MenuEntry>& entries) {
    for (const MenuEntry& e : entries) {
        if (e.number == 0 && e.text.empty()) {
            menu->addSeparator();
            continue;
        }
        if (!e.submenu.empty()) {
            AddMenuEntries(window, w, menu->addMenu(ToQt(e.text)), e.submenu);
            continue;
        }
        QAction* action = menu->addAction(ToQt(e.text));
        action->setCheckable(e.checkable);
        const int number = e.number;
        // Qt flips a check mark when the item is chosen; here the program
        // alone sets it, so the flip is undone before the command is posted.
        QObject::connect(action, &QAction::triggered, [window, number, action](bool checked) {
            // checked is the state after Qt's flip, so !checked restores the earlier state. For
            // example, choosing an unchecked item leaves it unchecked until the program calls
            // SetMenuChecked.
            if (action->isCheckable()) action->setChecked(!checked);
            Post(EventKind::Command, window, number);
        });
        w.menuActions[number] = action;
    }
}

}  // namespace

void AddMenu(int window, const std::string& title, const std::vector<MenuEntry>& entries) {
    Window* w = Find(window);
    if (!w) return;
    if (!w->menuBar) {
        w->menuBar = new QMenuBar(w->top);
        // Not native, so the bar sits inside the window at the geometry set below.
        w->menuBar->setNativeMenuBar(false);
        w->menuBar->show();
        // F10 opens the first menu, as in every desktop's programs; the
        // titles' access letters open theirs with Alt.
        auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), w->top, nullptr, nullptr, Qt::WindowShortcut);
        // A QPointer, so the F10 handler does nothing once the bar is deleted.
        QPointer<QMenuBar> bar(w->menuBar);
        QObject::connect(f10, &QShortcut::activated, [bar] {
            if (bar && !bar->actions().isEmpty()) {
                bar->setFocus(Qt::ShortcutFocusReason);
                bar->setActiveAction(bar->actions().first());
            }
        });
    }
    AddMenuEntries(window, *w, w->menuBar->addMenu(ToQt(title)), entries);
    // The menu bar takes its height from the client area.
    const int height = w->menuBar->sizeHint().height();
    w->menuBar->setGeometry(0, 0, w->top->width(), height);
    w->area->setGeometry(0, height, w->top->width(), w->top->height() - height);
}

bool MenuChecked(int window, int number) {
    Window* w = Find(window);
    if (!w || !w->menuActions.count(number)) return false;
    return w->menuActions[number]->isChecked();
}

void SetMenuChecked(int window, int number, bool checked) {
    Window* w = Find(window);
    if (w && w->menuActions.count(number)) w->menuActions[number]->setChecked(checked);
}

void AddToolbar(int window, const std::vector<ToolEntry>& entries) {
    Window* w = Find(window);
    if (!w) return;
    // The toolbar is a child of the client area, so it sits at the top of that area, below any
    // menu bar.
    w->toolbar = new QToolBar(w->area);
    w->toolbar->setMovable(false);
    w->toolbar->setFloatable(false);
    w->toolbar->setIconSize(QSize(16, 16));
    w->toolbar->setFocusPolicy(Qt::NoFocus);
    for (const ToolEntry& e : entries) {
        if (e.number == 0) {
            w->toolbar->addSeparator();
            continue;
        }
        const char* name = ThemeName(e.image);
        QIcon icon =
            QIcon::fromTheme(QLatin1String(name), QIcon(QStringLiteral(":/icons/%1.png").arg(QLatin1String(name))));
        QAction* action = w->toolbar->addAction(icon, ToQt(e.tooltip));
        action->setToolTip(ToQt(e.tooltip));
        const int number = e.number;
        QObject::connect(action, &QAction::triggered, [window, number] { Post(EventKind::Command, window, number); });
    }
    // The buttons are made by addAction, so their focus is turned off after the loop. Tab then
    // moves only among the window's controls.
    for (QWidget* child : w->toolbar->findChildren<QWidget*>()) child->setFocusPolicy(Qt::NoFocus);
    // Controls start at y = 32: the toolbar stays above them.
    w->toolbar->setGeometry(0, 0, w->area->width(), 30);
    w->toolbar->show();
}

namespace {

// Only these six keys are mapped. at() throws std::out_of_range for any other key that reaches
// AddShortcut, since Escape returns before it.
const std::map<Key, QKeySequence>& KeySequences() {
    static const std::map<Key, QKeySequence> keys = {
        {Key::F1, QKeySequence(Qt::Key_F1)}, {Key::F2, QKeySequence(Qt::Key_F2)}, {Key::F3, QKeySequence(Qt::Key_F3)},
        {Key::F4, QKeySequence(Qt::Key_F4)}, {Key::F6, QKeySequence(Qt::Key_F6)}, {Key::F8, QKeySequence(Qt::Key_F8)}};
    return keys;
}

}  // namespace

void AddShortcut(int window, Key key, int number) {
    Window* w = Find(window);
    if (!w) return;
    if (key == Key::Escape) {
        // Not a shortcut: Escape goes first to the control that has the
        // keyboard, so an open list closes on it and the window never sees it.
        if (auto* top = qobject_cast<TopLevel*>(w->top)) top->SetEscapeCommand(number);
        return;
    }
    // A window shortcut fires only while this window is the active one.
    auto* shortcut = new QShortcut(KeySequences().at(key), w->top, nullptr, nullptr, Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, [window, number] { Post(EventKind::Command, window, number); });
}

// A single-shot timer that restarts itself from its own handler. It posts after firstMilliseconds,
// then every everyMilliseconds. It is parented to the top level, so it stops when the window is
// deleted.
void RepeatCommand(int window, int number, int firstMilliseconds, int everyMilliseconds) {
    Window* w = Find(window);
    if (!w) return;
    auto* timer = new QTimer(w->top);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, [timer, window, number, everyMilliseconds] {
        Post(EventKind::Command, window, number);
        timer->start(everyMilliseconds);
    });
    timer->start(firstMilliseconds);
}

}  // namespace qm::platform

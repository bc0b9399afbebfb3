// The windowing layer on Qt Widgets.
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
#include "widgets/qt_views.h"
#include "widgets/test_seams.h"
#include "printing/qt_text.h"
#include "widgets/window.h"

static void InitResources() { Q_INIT_RESOURCE(quillmark_icons); }

namespace qm::platform {

namespace {

struct Window {
    QPointer<TopLevel> top;
    int owner = 0;
    QMenuBar* menuBar = nullptr;
    QWidget* area = nullptr;  // everything below the menu bar
    QToolBar* toolbar = nullptr;
    std::map<int, QWidget*> controls;
    std::map<int, QAction*> menuActions;
};

// What the running window system holds: its windows by number and the queue
// of events, and the loops waiting for an event. Reached through the one
// pointer below while a WindowSystem lives.
struct Registry {
    QApplication* app = nullptr;  // main()'s
    std::map<int, Window> windows;
    int nextWindow = 1;
    std::deque<Event> events;
    std::vector<QEventLoop*> waiting;  // WaitEvent's loops; a posted event quits them
};
Registry* g_running = nullptr;

void Post(EventKind kind, int window, int number, EventType type = EventType::None, bool byProgram = false) {
    PostEvent({kind, window, number, type, byProgram});
}

}  // namespace

void PostEvent(const Event& event) {
    if (!g_running) return;
    g_running->events.push_back(event);
    for (QEventLoop* loop : g_running->waiting) loop->quit();
}

// Puts events back at the front of the queue, in their order.
void PutBackEvents(const std::vector<Event>& events) {
    if (!g_running || events.empty()) return;
    g_running->events.insert(g_running->events.begin(), events.begin(), events.end());
    for (QEventLoop* loop : g_running->waiting) loop->quit();
}

namespace {

Window* Find(int window) {
    if (!g_running) return nullptr;
    auto it = g_running->windows.find(window);
    return it == g_running->windows.end() || !it->second.top ? nullptr : &it->second;
}

template <typename T = QWidget>
T* Control(int window, int id) {
    Window* w = Find(window);
    if (!w) return nullptr;
    auto it = w->controls.find(id);
    return it == w->controls.end() ? nullptr : qobject_cast<T*>(it->second);
}

void Place(int window, int id, QWidget* widget, Rect box) {
    Window* w = Find(window);
    widget->setGeometry(box.x, box.y, box.w, box.h);
    widget->installEventFilter(new ControlWatcher(window, id, widget));
    widget->show();
    w->controls[id] = widget;
}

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

QString PreferredFamily() {
    const QStringList families = QFontDatabase::families();
    for (const char* name : {"Liberation Sans", "DejaVu Sans"}) {
        if (families.contains(QLatin1String(name))) return QLatin1String(name);
    }
    return QString();
}

}  // namespace

bool PrepareDisplayPlatform() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform) return true;
    const bool hasX = std::getenv("DISPLAY") && *std::getenv("DISPLAY");
    const bool hasWayland = std::getenv("WAYLAND_DISPLAY") && *std::getenv("WAYLAND_DISPLAY");
    if (!hasX && !hasWayland) return false;
    // A Wayland session cannot place windows; XWayland can.
    if (hasWayland && hasX) ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    return true;
}

struct WindowSystem::Parts {
    bool started = false;
    Registry registry;
};

WindowSystem::WindowSystem() : parts_(std::make_unique<Parts>()) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (g_running || !app) return;  // one window system at a time, on the program's application
    parts_->started = true;
    parts_->registry.app = app;
    g_running = &parts_->registry;
    InitResources();
    InstallAccessibles();
    QString family = PreferredFamily();
    if (!family.isEmpty()) QApplication::setFont(QFont(family, 8));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/quillmark.png")));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quillmark.Quillmark"));
}

WindowSystem::~WindowSystem() {
    if (!parts_->started) return;
    for (auto& [number, w] : parts_->registry.windows) delete w.top.data();
    g_running = nullptr;
}

bool WindowSystem::Started() const { return parts_->started; }

int OpenWindow(int x, int y, int clientWidth, int clientHeight, const std::string& title, bool closeBox, int owner) {
    if (!g_running) return 0;
    Window* ownerWindow = owner ? Find(owner) : nullptr;
    const int number = g_running->nextWindow++;
    auto* top = new TopLevel(number, ownerWindow ? ownerWindow->top.data() : nullptr);
    Qt::WindowFlags flags =
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
    if (closeBox) flags |= Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
    top->setWindowFlags(flags);
    if (ownerWindow) top->setWindowModality(Qt::ApplicationModal);
    top->setWindowTitle(ToQt(title));
    top->setFixedSize(clientWidth, clientHeight);
    top->move(x, y);
    Window& w = g_running->windows[number];
    w.top = top;
    w.owner = ownerWindow ? owner : 0;
    w.area = new QWidget(top);
    w.area->setGeometry(0, 0, clientWidth, clientHeight);
    top->show();
    top->raise();
    top->activateWindow();
    return number;
}

void CloseWindow(int window) {
    if (!g_running) return;
    auto it = g_running->windows.find(window);
    if (it == g_running->windows.end()) return;
    const int owner = it->second.owner;
    delete it->second.top.data();
    g_running->windows.erase(it);
    // As on the desktop, the owner becomes the active window again.
    if (Window* o = owner ? Find(owner) : nullptr) {
        o->top->raise();
        o->top->activateWindow();
        QApplication::processEvents();
    }
    // Events already queued for the closed window go with it.
    std::erase_if(g_running->events, [window](const Event& e) { return e.window == window; });
}

bool WindowExists(int window) { return Find(window) != nullptr; }

std::string WindowTitle(int window) {
    Window* w = Find(window);
    return w ? FromQt(w->top->windowTitle()) : std::string();
}

Point WindowPosition(int window) {
    Window* w = Find(window);
    if (!w) return {};
    QPoint p = w->top->pos();
    return {p.x(), p.y()};
}

Point WindowOuterSize(int window) {
    Window* w = Find(window);
    if (!w) return {};
    QRect frame = w->top->frameGeometry();
    return {frame.width(), frame.height()};
}

Rect ClientArea(int window) {
    Window* w = Find(window);
    if (!w) return {};
    QRect r = w->area->geometry();
    return {r.x(), r.y(), r.width(), r.height()};
}

namespace {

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
        w->menuBar->setNativeMenuBar(false);
        w->menuBar->show();
        // F10 opens the first menu, as in every desktop's programs; the
        // titles' access letters open theirs with Alt.
        auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), w->top, nullptr, nullptr, Qt::WindowShortcut);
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
    for (QWidget* child : w->toolbar->findChildren<QWidget*>()) child->setFocusPolicy(Qt::NoFocus);
    // Controls start at y = 32: the toolbar stays above them.
    w->toolbar->setGeometry(0, 0, w->area->width(), 30);
    w->toolbar->show();
}

namespace {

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
    auto* shortcut = new QShortcut(KeySequences().at(key), w->top, nullptr, nullptr, Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, [window, number] { Post(EventKind::Command, window, number); });
}

void AddTextField(int window, int id, Rect box, const std::string& text) {
    Window* w = Find(window);
    if (!w) return;
    auto* edit = new TextField(ToQt(text), window, id, w->area);
    edit->setMaxLength(kMaxFieldLength);  // what the program writes, it can read back
    edit->setValidator(new CleaningValidator(QString(), window, id, edit));
    QObject::connect(edit, &QLineEdit::textEdited,
                     [window, id] { Post(EventKind::Control, window, id, EventType::TextChanged); });
    Place(window, id, edit, box);
}

void AddLabel(int window, int id, Rect box, const std::string& text, Align align) {
    Window* w = Find(window);
    if (!w) return;
    auto* label = new Label(ToQt(text), w->area);
    label->setWordWrap(true);
    const Qt::Alignment horizontal = align == Align::Right    ? Qt::AlignRight
                                     : align == Align::Center ? Qt::AlignHCenter
                                                              : Qt::AlignLeft;
    label->setAlignment(horizontal | Qt::AlignTop);
    Place(window, id, label, box);
    label->Refit();
}

void AddButton(int window, int id, Rect box, const std::string& text) {
    Window* w = Find(window);
    if (!w) return;
    auto* button = new QPushButton(ToQt(text), w->area);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked,
                     [window, id] { Post(EventKind::Control, window, id, EventType::Click); });
    Place(window, id, button, box);
}

void AddPictureBox(int window, int id, Rect box) {
    Window* w = Find(window);
    if (!w) return;
    auto* label = new PictureBox(window, id, w->area);
    label->setFocusPolicy(Qt::StrongFocus);  // reached by Tab, opened by Return or Space
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Place(window, id, label, box);
}

void AddDropDown(int window, int id, Rect box, const std::vector<std::string>& items, int selected) {
    Window* w = Find(window);
    if (!w) return;
    auto* combo = new QComboBox(w->area);
    combo->setEditable(false);
    for (const std::string& item : items) combo->addItem(ToQt(item));
    combo->setCurrentIndex(items.empty() ? -1 : selected);
    // Another entry chosen, by the user or the program.
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [window, id] {
        PostEvent({EventKind::Control, window, id, EventType::TextChanged});
    });
    Place(window, id, combo, box);
}

void SelectDropDownEntry(int window, int id, const std::string& name) {
    auto* combo = Control<QComboBox>(window, id);
    if (!combo) return;
    if (name.empty()) {
        combo->setCurrentIndex(-1);
        return;
    }
    const int found = combo->findText(ToQt(name), Qt::MatchFixedString);  // fixed string: case-insensitive
    if (found >= 0) combo->setCurrentIndex(found);
}

void AddListView(int window, int id, Rect box, const std::vector<ListColumn>& columns) {
    Window* w = Find(window);
    if (!w) return;
    auto* view = new QTreeView(w->area);
    auto* model = new ListModel(columns, view);
    view->setModel(model);
    MakeRowTable(*view);
    view->header()->setStretchLastSection(false);
    for (size_t i = 0; i < columns.size(); ++i) view->setColumnWidth(static_cast<int>(i), columns[i].width);
    QObject::connect(view, &QTreeView::doubleClicked,
                     [window, id] { Post(EventKind::Control, window, id, EventType::DoubleClick); });
    Place(window, id, view, box);
}

void SetListRows(int window, int id, std::vector<ListRow> rows) {
    if (auto* view = Control<QTreeView>(window, id)) static_cast<ListModel*>(view->model())->SetRows(std::move(rows));
}

int ListRowCount(int window, int id) {
    auto* view = Control<QTreeView>(window, id);
    return view ? view->model()->rowCount() : 0;
}

int SelectedListRow(int window, int id) {
    auto* view = Control<QTreeView>(window, id);
    if (!view) return -1;
    const QModelIndexList rows = view->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void AddProgressBar(int window, int id, Rect box, int maximum) {
    Window* w = Find(window);
    if (!w) return;
    auto* bar = new QProgressBar(w->area);
    bar->setRange(0, maximum);
    bar->setValue(0);
    Place(window, id, bar, box);
}

void SetProgress(int window, int id, int value) {
    if (auto* bar = Control<QProgressBar>(window, id)) bar->setValue(value);
}

int Progress(int window, int id) {
    auto* bar = Control<QProgressBar>(window, id);
    return bar ? bar->value() : 0;
}

void AddTextLink(int window, int id, Rect box, const std::string& text) {
    Window* w = Find(window);
    if (!w) return;
    auto* link = new LinkLabel(ToQt(text), window, id, w->area);
    link->setCursor(Qt::PointingHandCursor);
    link->setFocusPolicy(Qt::StrongFocus);  // reached by Tab, clicked by Return or Space
    Place(window, id, link, box);
}

bool HasControl(int window, int id) { return Control(window, id) != nullptr; }

void DescribeControls(int window, const std::vector<ControlDescription>& controls) {
    for (const ControlDescription& c : controls) {
        QWidget* widget = Control(window, c.id);
        if (!widget) continue;
        widget->setObjectName(QLatin1String(c.name));
        if (*c.spoken) widget->setAccessibleName(ToQt(c.spoken));
        if (*c.description) widget->setAccessibleDescription(ToQt(c.description));
    }
}

void SetControlClickable(int window, int id, bool clickable) {
    QWidget* widget = Control(window, id);
    if (!widget) return;
    widget->setProperty(kClickableProperty, clickable);
    widget->setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    widget->setFocusPolicy(clickable ? Qt::StrongFocus : Qt::NoFocus);
}

void SetBuddy(int window, int labelId, int fieldId) {
    auto* label = Control<QLabel>(window, labelId);
    QWidget* field = Control(window, fieldId);
    if (label && field) label->setBuddy(field);
}

void SetControlGeometry(int window, int id, Rect box) {
    QWidget* widget = Control(window, id);
    if (!widget) return;
    widget->setGeometry(box.x, box.y, box.w, box.h);
    if (auto* label = qobject_cast<Label*>(widget)) label->Refit();
}

Rect ControlGeometry(int window, int id) {
    QWidget* widget = Control(window, id);
    if (!widget) return {};
    const QRect g = widget->geometry();
    return {g.x(), g.y(), g.width(), g.height()};
}

namespace {
std::function<void(const std::string&)> g_desktopOpener;
}

DesktopOpener SetDesktopOpenerForTesting(DesktopOpener opener) {
    return std::exchange(g_desktopOpener, std::move(opener));
}

void OpenWithDesktop(const std::string& path) {
    if (g_desktopOpener) {
        g_desktopOpener(path);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(PathToQt(path)));
}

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
    const QString name = label->property(kStatusNameProperty).toString();
    const QString text = label->text().simplified();
    // Setting the name tells a screen reader (a name change event); the text
    // read as text changes with it.
    label->setAccessibleName(text.isEmpty() ? name : name + QStringLiteral(": ") + text);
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
    return widget && !widget->isHidden();
}

void SetControlFont(int window, int id, const FontSpec& font) {
    QWidget* widget = Control(window, id);
    if (!widget) return;
    QFont qfont(ToQt(font.face));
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
    palette.setColor(QPalette::WindowText, QColor(color.r, color.g, color.b));
    widget->setPalette(palette);
}

void SetControlPicture(int window, int id, const Picture* picture) {
    auto* label = Control<QLabel>(window, id);
    if (!label) return;
    label->setPixmap(picture ? PixmapOf(*picture) : QPixmap());
}

void SetRefusedBytes(int window, int id, const std::string& bytes) {
    auto* edit = Control<QLineEdit>(window, id);
    if (!edit) return;
    delete edit->validator();
    edit->setValidator(new CleaningValidator(ToQt(bytes), window, id, edit));
}

int FocusedControl(int window) {
    Window* w = Find(window);
    QWidget* focus = QApplication::focusWidget();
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

bool PollEvent(Event& event) {
    if (!g_running) return false;
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    if (g_running->events.empty()) return false;
    event = g_running->events.front();
    g_running->events.pop_front();
    return true;
}

Event WaitEvent() {
    Registry* running = g_running;
    if (!running) return {};
    // Waits in a loop of its own that the next posted event quits.
    while (running->events.empty()) {
        QEventLoop loop;
        running->waiting.push_back(&loop);
        loop.exec();
        std::erase(running->waiting, &loop);
    }
    Event event = running->events.front();
    running->events.pop_front();
    return event;
}

namespace {

// Wakes a waiting loop when its window is hidden or gone.
class HideWatcher final : public QObject {
public:
    HideWatcher(QWidget& top, QEventLoop& loop) : QObject(&top), loop_(loop) { top.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide || event->type() == QEvent::Close) loop_.quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop& loop_;
};

}  // namespace

void RunModalLoop(QWidget& top, const std::function<bool(const Event&)>& take, const std::function<bool()>& ended) {
    Registry* running = g_running;
    if (!running) return;
    QPointer<QWidget> guard(&top);
    std::vector<Event> kept;
    QEventLoop loop;
    {
        auto watcher = std::make_unique<HideWatcher>(top, loop);
        QPointer<HideWatcher> watching(watcher.release());  // owned by `top`, gone with it
        running->waiting.push_back(&loop);
        while (guard && guard->isVisible() && !ended()) {
            if (running->events.empty()) {
                loop.exec();
                continue;
            }
            const Event event = running->events.front();
            running->events.pop_front();
            if (!take(event)) kept.push_back(event);
        }
        std::erase(running->waiting, &loop);
        delete watching.data();
    }
    PutBackEvents(kept);
}

void RunOnEventThread(std::function<void()> task) {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(app, std::move(task), Qt::QueuedConnection);
    }
}

void Pause(int milliseconds) {
    if (!g_running) return;
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void KeepWindowsDrawn() {
    if (g_running) QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

Point DesktopSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    return {screen->size().width(), screen->size().height()};
}

std::string ClipboardText() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return data && data->hasText() ? FromQt(data->text()) : std::string();
}

void SetClipboardText(const std::string& text) { QApplication::clipboard()->setText(ToQt(text)); }

int LastOpenedWindow() { return g_running ? g_running->nextWindow - 1 : 0; }

QWidget* TopWidget(int window) {
    Window* w = Find(window);
    return w ? w->top.data() : nullptr;
}
QWidget* ControlWidget(int window, int id) { return Control(window, id); }
std::vector<std::pair<int, QWidget*>> ControlWidgets(int window) {
    std::vector<std::pair<int, QWidget*>> controls;
    if (Window* w = Find(window)) controls.assign(w->controls.begin(), w->controls.end());
    return controls;
}
QMenuBar* MenuBarOf(int window) {
    Window* w = Find(window);
    return w ? w->menuBar : nullptr;
}
QToolBar* ToolbarOf(int window) {
    Window* w = Find(window);
    return w ? w->toolbar : nullptr;
}
QAction* MenuAction(int window, int number) {
    Window* w = Find(window);
    if (!w || !w->menuActions.count(number)) return nullptr;
    return w->menuActions[number];
}

}  // namespace qm::platform

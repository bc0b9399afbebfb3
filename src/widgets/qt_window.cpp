// The windowing layer on Qt Widgets: its windows, their numbers and the
// queue of their events. The controls, menus, texts and waiting are in the
// qt_window_*.cpp files beside it.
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

// Q_INIT_RESOURCE cannot be used inside a namespace, so it sits in this static helper. It
// registers the compiled icons so that ":/icons/..." paths resolve.
static void InitResources() { Q_INIT_RESOURCE(quillmark_icons); }

namespace qm::platform {

// Points to the registry of the one started WindowSystem. It is null before that system starts and
// after it ends, and the functions below check it first.
Registry* g_running = nullptr;

void Post(EventKind kind, int window, int number, EventType type, bool byProgram) {
    PostEvent({kind, window, number, type, byProgram});
}

// Appends the event at the back and quits every nested loop that is waiting. A WaitEvent or
// RunModalLoop blocked in exec() then wakes and reads the queue.
void PostEvent(const Event& event) {
    if (!g_running) return;
    g_running->events.push_back(event);
    for (QEventLoop* loop : g_running->waiting) loop->quit();
}

// Puts events back at the front of the queue, in their order.
void PutBackEvents(const std::vector<Event>& events) {
    if (!g_running || events.empty()) return;
    // The range goes in before the first queued event, so its order holds: putting back a, b ahead
    // of a queued c gives a, b, c.
    g_running->events.insert(g_running->events.begin(), events.begin(), events.end());
    for (QEventLoop* loop : g_running->waiting) loop->quit();
}

Window* Find(int window) {
    if (!g_running) return nullptr;
    auto it = g_running->windows.find(window);
    // An entry whose top-level pointer is null counts as no window, even though it stays in the
    // map.
    return it == g_running->windows.end() || !it->second.top ? nullptr : &it->second;
}

// The box is in client-area coordinates. The watcher reports the control's events under this
// window and id. show() is needed because a child added to a parent that is already shown stays
// hidden. The widget is then recorded under id, replacing any earlier one there.
void Place(int window, int id, QWidget* widget, Rect box) {
    Window* w = Find(window);
    widget->setGeometry(box.x, box.y, box.w, box.h);
    widget->installEventFilter(new ControlWatcher(window, id, widget));
    widget->show();
    w->controls[id] = widget;
}

namespace {

// Returns the first installed family of the two, in this order. If neither is installed it returns
// an empty string, and Qt's default font stays.
QString PreferredFamily() {
    const QStringList families = QFontDatabase::families();
    for (const char* name : {"Liberation Sans", "DejaVu Sans"}) {
        if (families.contains(QLatin1String(name))) return QLatin1String(name);
    }
    return QString();
}

}  // namespace

// Returns false when neither an X nor a Wayland display is named. A non-empty QT_QPA_PLATFORM is
// taken as it is. Qt reads that variable when the application is created, so the setenv below
// matters only if this runs first.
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

// started records whether this instance claimed g_running; the destructor tears down only in that
// case.
struct WindowSystem::Parts {
    bool started = false;
    Registry registry;
};

WindowSystem::WindowSystem() : parts_(std::make_unique<Parts>()) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (g_running || !app) return;  // one window system at a time, on the program's application
    parts_->started = true;
    parts_->registry.app = app;
    // g_running points into parts_, so the registry lives exactly as long as this WindowSystem.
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
    // Deleting a top level also deletes its controls, menu bar, toolbar, timers and shortcuts,
    // since Qt parents own their children. Deleting a null pointer, for a top that is already
    // gone, does nothing.
    for (auto& [number, w] : parts_->registry.windows) delete w.top.data();
    g_running = nullptr;
}

bool WindowSystem::Started() const { return parts_->started; }

// Returns 0 when no system is running. Otherwise the number comes from nextWindow and is not given
// out again while the system runs. An owner that is found makes the new window a Qt child of the
// owner's top level, and application-modal.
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
    // operator[] creates the entry for the new number.
    Window& w = g_running->windows[number];
    w.top = top;
    w.owner = ownerWindow ? owner : 0;
    // The client area first covers the whole window; AddMenu later moves it down below a menu bar.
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
        // Lets the raise and activation take effect before CloseWindow returns.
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
    // These are coordinates inside the top level. After a menu bar is added, y equals the menu
    // bar's height.
    QRect r = w->area->geometry();
    return {r.x(), r.y(), r.width(), r.height()};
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

// Numbers only go up by one, so this is the number the latest OpenWindow gave out.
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
    // count is checked first so that the lookup below never adds an entry for an unknown number.
    if (!w || !w->menuActions.count(number)) return nullptr;
    return w->menuActions[number];
}

}  // namespace qm::platform

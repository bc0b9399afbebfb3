// The windowing layer: waiting for events, the one modal loop, and pauses.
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

// Does not block. It first delivers Qt's posted events and pending work, and those handlers may
// Post to the queue. It then takes the oldest event, or returns false if the queue is still empty.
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
        // Removed from the list so that no later post quits a loop that no longer exists.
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
        // Hiding or closing the window quits the loop so that RunModalLoop checks visibility
        // again. The event is still passed on.
        if (event->type() == QEvent::Hide || event->type() == QEvent::Close) loop_.quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop& loop_;
};

}  // namespace

// Takes events one at a time while the window exists, is visible and ended() is false. An event
// that take() refuses is kept. After the loop, the kept events go back to the front of the queue
// in their order, so the caller sees them next.
void RunModalLoop(QWidget& top, const std::function<bool(const Event&)>& take, const std::function<bool()>& ended) {
    Registry* running = g_running;
    if (!running) return;
    QPointer<QWidget> guard(&top);
    std::vector<Event> kept;
    QEventLoop loop;
    {
        auto watcher = std::make_unique<HideWatcher>(top, loop);
        // If top is deleted during the loop, the watcher goes with it; the QPointer then is null,
        // and the delete below does nothing.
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
        // The task runs later on the application's thread through its event queue. It does nothing
        // when there is no application.
        QMetaObject::invokeMethod(app, std::move(task), Qt::QueuedConnection);
    }
}

void Pause(int milliseconds) {
    if (!g_running) return;
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    // Painting and timers go on during the pause. Clicks and keys wait until it is over.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void KeepWindowsDrawn() {
    if (g_running) QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace qm::platform

// The windowing layer's own record of its windows, shared by its files and
// by nothing else: the numbered windows with their controls, the queue of
// events and the loops waiting for one.
#pragma once

#include <QAction>
#include <QEventLoop>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>

#include <deque>
#include <map>
#include <vector>

#include "widgets/qt_controls.h"
#include "widgets/window.h"

class QApplication;

namespace qm::platform {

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
extern Registry* g_running;

void Post(EventKind kind, int window, int number, EventType type = EventType::None, bool byProgram = false);
// Puts events back at the front of the queue, in their order.
void PutBackEvents(const std::vector<Event>& events);

// The window of a number, or none when it is gone.
Window* Find(int window);

// The control of a window, as the kind asked for; none when it is not one.
template <typename T = QWidget>
T* Control(int window, int id) {
    Window* w = Find(window);
    if (!w) return nullptr;
    auto it = w->controls.find(id);
    return it == w->controls.end() ? nullptr : qobject_cast<T*>(it->second);
}

// Puts a new control into its window at its box, watched for its events.
void Place(int window, int id, QWidget* widget, Rect box);

}  // namespace qm::platform

// Windows that wait for their answer. Every one of them, numbered or a Qt
// dialog of the program's own, waits in the same loop: Qt's own event loop
// turns the whole time, so a box opened from inside it is drawn as any
// window is. A numbered window takes every event of the program while it is
// open and drops those of other windows, so the main window stays inert; a
// Qt dialog keeps them and hands them back, in their order, when it ends.
#pragma once

#include <functional>

#include "widgets/window.h"

namespace qm::platform {

// Runs the numbered window's events through `handle` until it returns false
// or the window is gone; other windows' events are dropped. The window stays
// open: the caller closes it.
void RunModal(int window, const std::function<bool(const Event&)>& handle);

}  // namespace qm::platform

// Direct access to the Qt objects behind window and control numbers, for
// tests that drive or inspect the real widgets.
#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "widgets/dialogs.h"

class QWidget;
class QAction;
class QToolBar;
class QMenuBar;

namespace qm::platform {

QWidget* TopWidget(int window);
QWidget* ControlWidget(int window, int id);
QMenuBar* MenuBarOf(int window);
QToolBar* ToolbarOf(int window);
// The number of the window opened last.
int LastOpenedWindow();

// The menu item with that command number.
QAction* MenuAction(int window, int number);

// Tests: the window system's file requester asks this instead of showing
// the dialog, and converts its answer as it converts the dialog's (nullptr
// restores the dialog).
using FileDialogRunner = std::function<std::optional<QString>(const FileRequest&)>;
void SetFileDialogForTesting(FileDialogRunner runner);

}  // namespace qm::platform

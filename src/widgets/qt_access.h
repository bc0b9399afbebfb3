// Direct access to the Qt objects behind window and control numbers, for
// tests that drive or inspect the real widgets.
#pragma once

#include <QFont>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "widgets/dialogs.h"

class QWidget;
class QAction;
class QToolBar;
class QMenuBar;

namespace qm::platform {

QWidget* TopWidget(int window);
QWidget* ControlWidget(int window, int id);
// Every control of the window, by number.
std::vector<std::pair<int, QWidget*>> ControlWidgets(int window);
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

// Tests: OpenWithDesktop hands the path to this instead of the desktop
// (nullptr restores the desktop).
void SetDesktopOpenerForTesting(std::function<void(const std::string&)> opener);

// What the font chooser answers for the font chosen in it: the family, the
// point size with tenths dropped, 256 bold (weight exactly 700), 512 italic,
// 4 underline, 8 strike-out.
FontChoice FontChoiceOf(const QFont& font);
// The font the chooser opens on: a face the system names by another family
// (Arial by Liberation Sans) opens on that family.
QFont ChooserFontOf(const FontChoice& choice);

}  // namespace qm::platform

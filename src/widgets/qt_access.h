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
// Announce for a Qt window: a notification in `window` a screen reader speaks as it appears.
void AnnounceIn(QWidget* window, const QString& text);
QWidget* ControlWidget(int window, int id);
// Every control of the window, by number.
std::vector<std::pair<int, QWidget*>> ControlWidgets(int window);
QMenuBar* MenuBarOf(int window);
QToolBar* ToolbarOf(int window);
// The number of the window opened last.
int LastOpenedWindow();

// The menu item with that command number.
QAction* MenuAction(int window, int number);

// What the font chooser answers for the font chosen in it: the family, the
// point size with tenths dropped, 256 bold (weight exactly 700), 512 italic,
// 4 underline, 8 strike-out.
FontChoice FontChoiceOf(const QFont& font);
// The font the chooser opens on: a face the system names by another family
// (Arial by Liberation Sans) opens on that family.
QFont ChooserFontOf(const FontChoice& choice);

}  // namespace qm::platform

// The windowing layer, in the program's own vocabulary: windows by number,
// controls by number inside them (controls and commands share one number
// space), menus, a toolbar, shortcut keys, and one queue of events. Every
// text crosses this boundary as Windows-1252 bytes.
//
// A text set by the program raises no event; only the user's edits do.
#pragma once

#include <cstdint>
#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "model/envelope/picture.h"

namespace qm::platform {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};
struct Point {
    int x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};
struct Rgb {
    int r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};
struct FontSpec {
    std::string face;
    int points = 0;
    bool bold = false;
    bool italic = false;
};

enum class EventKind { Control, Command, Close };
// Paste: the user pasted into a text field by the keyboard or the field's
// context menu; nothing is inserted until the program does so.
enum class EventType { None, Click, DoubleClick, TextChanged, GotFocus, LostFocus, Paste };
struct Event {
    EventKind kind = EventKind::Command;
    int window = 0;
    int number = 0;
    EventType type = EventType::None;
    bool byProgram = false;  // a focus change the program made itself
};

enum class Align { Left, Right, Center };
enum class StandardImage { FileNew, FileOpen, FileSave, Print, PrintPreview, Cut, Copy, Paste, Help };
enum class Key { Escape, F1, F2, F3, F4, F6, F8 };

struct MenuEntry {
    int number = 0;  // 0 with an empty text: a separator
    std::string text;
    bool checkable = false;
    std::vector<MenuEntry> submenu = {};  // when not empty, the entry opens these (its number unused)
};
struct ToolEntry {
    int number = 0;  // 0: a separator
    StandardImage image = StandardImage::Help;
    std::string tooltip;
};

// Whether a display can be reached, checked before the program makes its
// QApplication (Qt aborts without one). On a desktop with both Wayland and X
// it chooses X (XWayland), where windows can be placed.
bool PrepareDisplayPlatform();

// The window system for the lifetime of the object, on the QApplication that
// main() made: the application's font pinned so the 20-pixel fields never
// clip, its icon and desktop name. Not started without a QApplication, or
// while another window system runs. Closes every window at the end.
class WindowSystem {
public:
    WindowSystem();
    ~WindowSystem();
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;
    bool Started() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// Opens a fixed-size window whose client area, menu bar included, is
// clientWidth x clientHeight, with its outer top-left corner at (x, y).
// With `closeBox` false the window has a title bar only. Returns the
// window's number (above 0), or 0 when it cannot be opened.
int OpenWindow(int x, int y, int clientWidth, int clientHeight, const std::string& title, bool closeBox, int owner = 0);
void CloseWindow(int window);
bool WindowExists(int window);
std::string WindowTitle(int window);
Point WindowPosition(int window);   // outer top-left corner on the screen
Point WindowOuterSize(int window);  // width and height with the frame
Rect ClientArea(int window);        // the area below the menu bar, in client coordinates

void AddMenu(int window, const std::string& title, const std::vector<MenuEntry>& entries);
bool MenuChecked(int window, int number);
void SetMenuChecked(int window, int number, bool checked);
void AddToolbar(int window, const std::vector<ToolEntry>& entries);
void AddShortcut(int window, Key key, int number);
// Posts the command for the window after `firstMilliseconds`, then every
// `everyMilliseconds`, for as long as the window is open.
void RepeatCommand(int window, int number, int firstMilliseconds, int everyMilliseconds);

// Controls, at positions in the area below the menu bar. Creation order is
// the Tab order among the controls that take the focus.
// A text field holds at most kMaxFieldLength characters, typed or pasted.
inline constexpr int kMaxFieldLength = 1000;
void AddTextField(int window, int id, Rect box, const std::string& text);
void AddLabel(int window, int id, Rect box, const std::string& text, Align align);
void AddButton(int window, int id, Rect box, const std::string& text);
void AddPictureBox(int window, int id, Rect box);
void AddDropDown(int window, int id, Rect box, const std::vector<std::string>& items, int selected);

// Selects the drop-down entry equal to `name` without regard to letter case;
// a name matching none leaves the selection, an empty name clears it.
void SelectDropDownEntry(int window, int id, const std::string& name);

// A list in report view: column headers, one whole row selected at a time,
// a double-click reported as an event of the list.
struct ListColumn {
    std::string title;
    int width = 0;
};
using ListRow = std::vector<std::string>;
void AddListView(int window, int id, Rect box, const std::vector<ListColumn>& columns);
void SetListRows(int window, int id, std::vector<ListRow> rows);
int ListRowCount(int window, int id);
int SelectedListRow(int window, int id);  // -1 when no row is selected

// A progress bar from 0 to `maximum`.
void AddProgressBar(int window, int id, Rect box, int maximum);
void SetProgress(int window, int id, int value);
int Progress(int window, int id);

// A text link: a hand cursor over it, its text blue while the pointer is
// over it, not underlined; a click is reported as an event of the link.
void AddTextLink(int window, int id, Rect box, const std::string& text);

// How a control is known: the program's name for it (its object name, as
// tests and style sheets find it), and what a screen reader says of it, a
// short name and a description. A label with no spoken name is known by its
// text.
struct ControlDescription {
    int id = 0;
    const char* name = "";
    const char* spoken = "";
    const char* description = "";
};
void DescribeControls(int window, const std::vector<ControlDescription>& controls);

// Labels that tell the state of something (what the last command did, what
// the printer is doing): a screen reader hears each as its spoken name and
// its current text ("Hint: Saved to ..."), told again at every change. Call
// after DescribeControls gave them their spoken names.
void MarkStatusLines(int window, const std::vector<int>& ids);

// Says a result to a screen reader as a notification that appears in the
// window (what a status line shows is not spoken unless it has the focus):
// "Saved to ...", a warning that stays on the hint line.
void Announce(int window, const std::string& text);

// A clickable label: a hand cursor over it, a click (or Return or Space
// while it has the focus) reported as a Click of the label.
void SetControlClickable(int window, int id, bool clickable);

// The label names the field for a screen reader (its buddy).
void SetBuddy(int window, int labelId, int fieldId);

// Moves the control in the window's Tab order to right after `afterId`.
void PlaceInTabOrderAfter(int window, int id, int afterId);

// Moves and resizes a control.
void SetControlGeometry(int window, int id, Rect box);
Rect ControlGeometry(int window, int id);

// Opens a file with the desktop's default program for it (a text editor for
// README.txt, the web browser for a page), without waiting. A file that is
// missing or a desktop with no such program is not reported.
void OpenWithDesktop(const std::string& path);

bool HasControl(int window, int id);
// A text field's or label's text, or the drop-down's shown entry.
std::string ControlText(int window, int id);
void SetControlText(int window, int id, const std::string& text);
// A label's or field's text made of program text and a file-system path,
// the path shown as the system names it (any characters it holds).
void SetControlPathText(int window, int id, const std::string& prefix, const std::string& path);
// A path as program text for messages; characters outside the code page
// become "?".
std::string DisplayPath(const std::string& path);
// A label that shows a text too long for it with the middle left out, and
// the whole text as its tooltip.
void SetLabelEliding(int window, int id, bool eliding);
// Inserts at the field's cursor as a user's paste does (replacing the
// selection): the field's rules apply, and it counts as the user's edit.
void InsertText(int window, int id, const std::string& text);
void SetControlVisible(int window, int id, bool visible);
bool ControlVisible(int window, int id);
void SetControlFont(int window, int id, const FontSpec& font);
void SetControlColor(int window, int id, Rgb color);
// Shows a picture at its own size (nullptr: nothing).
void SetControlPicture(int window, int id, const Picture* picture);
// Bytes a text field drops, typed or pasted. A line break, typed or pasted,
// always becomes one space.
void SetRefusedBytes(int window, int id, const std::string& bytes);

// The control that has the keyboard focus in the window, or -1.
int FocusedControl(int window);
bool IsTextField(int window, int id);
void FocusControl(int window, int id);

// The next event, waiting without a time limit.
Event WaitEvent();
// The next event if one is ready after handling what the window system has
// pending; false when there is none.
bool PollEvent(Event& event);

// Runs the task on the event thread when its loop next turns; callable from
// any thread while the window system lives.
void RunOnEventThread(std::function<void()> task);

// Waits, keeping the windows drawn; user input meanwhile is not taken.
void Pause(int milliseconds);

// Draws what the windows need drawn, taking no user input.
void KeepWindowsDrawn();

// The primary screen's size.
Point DesktopSize();

std::string ClipboardText();  // empty when the clipboard holds no text
void SetClipboardText(const std::string& text);

}  // namespace qm::platform

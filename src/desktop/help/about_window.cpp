/*
 * Builds and runs the modal About window over the main window. AddAboutControls places fixed
 * labels, the guide link and two buttons; kAboutControls then names and describes each control,
 * and SetAboutFonts styles the headings and text. ShowAboutWindow does these steps in that order
 * on a freshly opened window, then runs the modal loop until Done. After the loop it closes the
 * window. ReadmePath and GuidePath locate the delivered files the buttons open.
 */
#include "desktop/help/about_window.h"

#include <iterator>

#include "desktop/main_window/hint_line.h"
#include "desktop/state/placement.h"
#include "model/settings/startup.h"
#include "widgets/modal.h"
#include "widgets/window.h"

namespace qm {

namespace {

// The window's size, also used to centre it over the main window.
constexpr int kWidth = 300;
constexpr int kHeight = 400;

// One label: its control id, its top edge in the window and its text.
struct Line {
    int id;
    int y;
    const char* text;
};

}  // namespace

// The file name is appended directly to the folder DeliveredFolder finds for it.
std::string ReadmePath(const Program& program) { return DeliveredFolder(program.app, "README.txt") + "README.txt"; }

std::string GuidePath(const Program& program) { return DeliveredFolder(program.app, "guide.html") + "guide.html"; }

namespace {

// The window's controls, in their order; `version` is the program's.
void AddAboutControls(int window, const std::string& version) {
    // Each centred line spans the window's width from x 1 so Center alignment centres it; rows
    // step by 20 with an extra gap before the version heading.
    const Line centred[] = {
        {AboutAuthorHeading, 10, "Design and Programming by"},
        {AboutAuthor, 30, "The Quillmark developers"},
        {AboutVersionHeading, 60, "Version"},
        {AboutVersion, 80, version.c_str()},
        {AboutCopyrightHeading, 100, "Copyright"},
        {AboutCopyright, 120, "(c) 2026 The Quillmark developers"},
        {AboutCompany, 140, "Quillmark"},
    };
    for (const Line& line : centred)
        platform::AddLabel(window, line.id, {1, line.y, 299, 20}, line.text, platform::Align::Center);
    platform::AddTextLink(window, SiteLink, {80, 160, 200, 20}, "Quillmark user guide");
    // The six key lines take ids AboutShortcutFirst to AboutShortcutFirst + 5, one row of 20
    // apart.
    const Line shortcuts[] = {
        {AboutShortcutFirst, 200, "F1 = About/Help (this window)"},
        {AboutShortcutFirst + 1, 220, "F2 = Blue Hints On/Off"},
        {AboutShortcutFirst + 2, 240, "F3 = Search/Look-up Window"},
        {AboutShortcutFirst + 3, 260, "F4 = Save current Addressee Info"},
        {AboutShortcutFirst + 4, 280, "F6 = Print current entry"},
        {AboutShortcutFirst + 5, 300, "F8 = Delete current Record"},
    };
    for (const Line& line : shortcuts)
        platform::AddLabel(window, line.id, {80, line.y, 299, 20}, line.text, platform::Align::Left);
    // The seventh shortcut id, 416, holds the note under the F8 line, indented a little further.
    platform::AddLabel(window, AboutShortcutFirst + 6, {85, 319, 299, 20}, "      (must use search first)",
                       platform::Align::Left);
    platform::AddButton(window, ReadmeButton, {50, 360, 110, 30}, "README/License");
    platform::AddButton(window, DoneButton, {200, 360, 60, 30}, "Done");
}

// The fourth text is filled only for the controls that act: the link and the two buttons.
const platform::ControlDescription kAboutControls[] = {
    {AboutAuthorHeading, "AboutAuthorHeading", "", ""},
    {AboutAuthor, "AboutAuthor", "", ""},
    {AboutVersionHeading, "AboutVersionHeading", "", ""},
    {AboutVersion, "AboutVersion", "", ""},
    {AboutCopyrightHeading, "AboutCopyrightHeading", "", ""},
    {AboutCopyright, "AboutCopyright", "", ""},
    {AboutCompany, "AboutCompany", "", ""},
    {SiteLink, "SiteLink", "", "Opens the user guide"},
    {AboutShortcutFirst, "AboutShortcut1", "", ""},
    {AboutShortcutFirst + 1, "AboutShortcut2", "", ""},
    {AboutShortcutFirst + 2, "AboutShortcut3", "", ""},
    {AboutShortcutFirst + 3, "AboutShortcut4", "", ""},
    {AboutShortcutFirst + 4, "AboutShortcut5", "", ""},
    {AboutShortcutFirst + 5, "AboutShortcut6", "", ""},
    {AboutShortcutFirst + 6, "AboutShortcut7", "", ""},
    {ReadmeButton, "ReadmeButton", "", "Opens the README and the licence"},
    {DoneButton, "DoneButton", "", "Closes this window"},
};

// Headings and the link are bold, body lines regular and the company line smaller; shortcut lines
// and buttons keep the default font.
void SetAboutFonts(int window) {
    const platform::FontSpec heading{"Times New Roman", 11, true, false};
    const platform::FontSpec text{"Times New Roman", 11, false, false};
    const platform::FontSpec small{"Times New Roman", 8, false, false};
    for (int id : {AboutAuthorHeading, AboutVersionHeading, AboutCopyrightHeading, SiteLink}) {
        platform::SetControlFont(window, id, heading);
    }
    for (int id : {AboutAuthor, AboutVersion, AboutCopyright}) platform::SetControlFont(window, id, text);
    platform::SetControlFont(window, AboutCompany, small);
}

}  // namespace

void ShowAboutWindow(Program& program) {
    ClearHint(program);  // the next focus change shows its field hint again
    const int owner = program.ui.window;
    const platform::Point at = CentredOver(owner, kWidth, kHeight);
    const int window = platform::OpenWindow(at.x, at.y, kWidth, kHeight, "About", false, owner);
    // A window that could not be opened ends the command with nothing shown.
    if (!window) return;
    AddAboutControls(window, program.app.ProgramVersion);
    platform::DescribeControls(window, {std::begin(kAboutControls), std::end(kAboutControls)});
    SetAboutFonts(window);
    // Returning false, only for Done, ends RunModal; events that are not control events keep the
    // window open untouched.
    platform::RunModal(window, [&](const platform::Event& e) {
        if (e.kind != platform::EventKind::Control) return true;
        if (e.number == DoneButton) return false;
        // README and the link act only on a click, whereas any event from Done closes the window.
        if (e.number == ReadmeButton && e.type == platform::EventType::Click)
            platform::OpenWithDesktop(ReadmePath(program));
        if (e.number == SiteLink && e.type == platform::EventType::Click) platform::OpenWithDesktop(GuidePath(program));
        return true;
    });
    // Closed here after the modal loop returns, whichever way it ended.
    platform::CloseWindow(window);
}

}  // namespace qm

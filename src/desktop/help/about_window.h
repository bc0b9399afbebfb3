// The About window: who made the program, its version, the copyright, a link
// to the user guide and the function keys; README/License opens the read-me
// file. While it is open the main window takes no input.
#pragma once

#include <string>

#include "desktop/state/program_state.h"

namespace qm {

enum AboutControlId : int {
    AboutAuthorHeading = 400,
    AboutAuthor = 401,
    AboutVersionHeading = 402,
    AboutVersion = 403,
    AboutCopyrightHeading = 404,
    AboutCopyright = 405,
    AboutCompany = 406,
    SiteLink = 407,
    AboutShortcutFirst = 410,  // the seven shortcut lines, 410 to 416
    ReadmeButton = 420,
    DoneButton = 421,
};

// Shows the window owned by the main window and returns when Done is pressed.
void ShowAboutWindow(Program& program);

// The delivered files the window opens, looked up where delivered files are.
std::string ReadmePath(const Program& program);
std::string GuidePath(const Program& program);

}  // namespace qm

/*
 * Derives the book's data and settings file names from one name.
 */
#include "model/settings/app_state.h"

namespace qm {

void AppState::NameBook(const std::string& name) {
    BookName = name;
    BookFile = name + ".adb";
    BookSettingsFile = name + ".inf";
}

}  // namespace qm

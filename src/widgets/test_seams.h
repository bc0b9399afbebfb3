// The window layer's test seams: only tests (and the files that implement
// them) include this header. Each setter returns what it replaces, so a
// test's guard puts back whatever was there before it; nullptr is the real
// behaviour.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "widgets/dialogs.h"

namespace qm::platform {

// The window system's file requester asks this instead of showing the
// dialog, and converts its answer as it converts the dialog's.
using FileDialogRunner = std::function<std::optional<QString>(const FileRequest&)>;
FileDialogRunner SetFileDialogForTesting(FileDialogRunner runner);

// OpenWithDesktop hands the path to this instead of the desktop.
using DesktopOpener = std::function<void(const std::string&)>;
DesktopOpener SetDesktopOpenerForTesting(DesktopOpener opener);

}  // namespace qm::platform

/*
 * Shows the sender logo in the window's logo box and keeps its path in the book settings.
 * ShowStoredLogo runs at start-up and ChangeLogo after the file dialog. Both end in ShowChosenLogo
 * for a picture or in ShowLogo for the placeholder image from the delivered files. Whenever no
 * usable logo remains, book.LogoFilename is set to the placeholder path, so a later start shows
 * the placeholder again.
 */
#include "desktop/main_window/logo_commands.h"

#include "desktop/state/controls.h"
#include "model/settings/startup.h"
#include "os/environment.h"
#include "printing/logo.h"
#include "widgets/dialogs.h"
#include "widgets/window.h"

namespace qm {

namespace {

// The placeholder shown without a logo, where the delivered files are.
std::string Placeholder(const Program& program) { return PlaceholderPath(DeliveredFolder(program.app, "NoImage.bmp")); }

void ShowLogo(Program& program, const std::string& path, bool present) {
    program.logo = LoadLogo(path, present);
    const Picture& picture = program.logo.picture;
    // A picture of zero width clears the box rather than showing an empty image.
    platform::SetControlPicture(program.ui.window, LogoBox, picture.width > 0 ? &picture : nullptr);
}

bool IsPlaceholder(const Program& program, const std::string& path) {
    return IsPlaceholderPath(path, Placeholder(program));
}

// Shows the chosen logo. A picture too large, tall or wide to use is no logo:
// the user is told why, and the placeholder takes its place.
void ShowChosenLogo(Program& program, const std::string& path) {
    platform::PictureProblem problem = platform::PictureProblem::None;
    // The picture is loaded into a local first, so a refused one never replaces program.logo.
    LogoState logo = LoadLogo(path, true, &problem);
    if (const std::string refused = LogoRefusalText(problem); !refused.empty()) {
        platform::SystemDialogs().ShowMessage("Error", platform::DisplayPath(path) + "\r" + refused,
                                              platform::MessageButtons::Ok);
        // Storing the placeholder path keeps the refused file from being tried again at the next
        // start.
        program.book.LogoFilename = Placeholder(program);
        ShowLogo(program, program.book.LogoFilename, false);
        return;
    }
    program.logo = std::move(logo);
    const Picture& picture = program.logo.picture;
    platform::SetControlPicture(program.ui.window, LogoBox, picture.width > 0 ? &picture : nullptr);
}

}  // namespace

void ShowStoredLogo(Program& program) {
    std::string& file = program.book.LogoFilename;
    // An empty path and a path that is already a placeholder both end up as the current
    // placeholder path.
    if (!file.empty() && !IsPlaceholder(program, file)) {
        ShowChosenLogo(program, file);
        return;
    }
    file = Placeholder(program);
    ShowLogo(program, file, false);
}

void ChangeLogo(Program& program) {
    platform::FileRequest request;
    request.title = "Sender Logo";
    request.filter = "JPEG |*.jpg| BitMap |*.bmp| PNG |*.png| TIFF |*.tiff ; *.tif";
    std::string& file = program.book.LogoFilename;
    // The current logo's folder, else the user's pictures.
    const size_t slash = file.rfind('/');
    // The slash is kept, so "/pics/a.png" starts the dialog in "/pics/". An empty path, the
    // placeholder or a path without a slash starts it in the pictures folder.
    request.startFolder = !file.empty() && !IsPlaceholder(program, file) && slash != std::string::npos
                              ? file.substr(0, slash + 1)
                              : platform::PicturesFolder();
    // A cancel gives an empty path. That skips the message below and falls through to the
    // placeholder.
    file = platform::SystemDialogs().RequestFile(request).value_or("");
    std::string extension;
    if (!file.empty() && IsLogoFileName(file, extension)) {
        ShowChosenLogo(program, file);
        return;
    }
    // extension stays empty when no file was chosen, so only a named file that IsLogoFileName
    // turns down gets the message.
    if (!extension.empty()) {
        platform::SystemDialogs().ShowMessage("Unsupported File", "File Format not supported for images",
                                              platform::MessageButtons::Ok);
    }
    file = Placeholder(program);
    ShowLogo(program, file, false);
}

}  // namespace qm

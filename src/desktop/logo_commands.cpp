/*
 * Shows the sender logo in the main window's LogoBox and keeps its file name in the book's
 * LogoFilename. ShowStoredLogo and ChangeLogo both settle that name first, to a real file or to
 * the placeholder path. They then load it through ShowLogo, which keeps the loaded logo in
 * program.logo and puts its picture in the box.
 */
#include "desktop/logo_commands.h"

#include "desktop/controls.h"
#include "printing/logo.h"
#include "widgets/dialogs.h"
#include "widgets/window.h"

namespace qm {

namespace {

void ShowLogo(Program& program, const std::string& path, bool present) {
    program.logo = LoadLogo(path, present);
    const Picture& picture = program.logo.picture;
    // A picture of width 0 clears the box instead of showing an empty image.
    platform::SetControlPicture(program.ui.window, LogoBox, picture.width > 0 ? &picture : nullptr);
}

}  // namespace

void ShowStoredLogo(Program& program) {
    std::string& file = program.book.LogoFilename;
    const std::string placeholder = PlaceholderPath(program.app.StartFolder);
    // The placeholder path counts as no file, so it loads with present false just as an empty name
    // does.
    if (!file.empty() && file != placeholder) {
        ShowLogo(program, file, true);
        return;
    }
    file = placeholder;
    ShowLogo(program, file, false);
}

void ChangeLogo(Program& program) {
    platform::FileRequest request;
    request.title = "Sender Logo";
    request.filter = "JPEG |*.jpg| BitMap |*.bmp| PNG |*.png| TIFF |*.tiff ; *.tif";
    std::string& file = program.book.LogoFilename;
    // A cancelled dialog gives an empty name; the stored name is overwritten either way before it
    // is checked.
    file = platform::SystemDialogs().RequestFile(request).value_or("");
    std::string extension;
    if (!file.empty() && IsLogoFileName(file, extension)) {
        ShowLogo(program, file, true);
        return;
    }
    // An extension is found only for a chosen file that was rejected, so cancelling passes without
    // a message.
    if (!extension.empty()) {
        platform::SystemDialogs().ShowMessage("Unsupported File", "File Format not supported for images",
                                              platform::MessageButtons::Ok);
    }
    file = PlaceholderPath(program.app.StartFolder);
    ShowLogo(program, file, false);
}

}  // namespace qm

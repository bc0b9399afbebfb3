#include "printing/logo.h"

#include "text/text.h"

#include <cmath>

#include "os/files.h"
#include "os/paths.h"
#include "printing/pictures.h"

namespace qm {

std::string PlaceholderPath(const std::string& startFolder) {
    return startFolder + platform::kPathSeparator + "NoImage.bmp";
}

LogoState LoadLogo(const std::string& path, bool present, platform::PictureProblem* problem) {
    LogoState logo;
    // The bounds keep the aspect ratio within ten, so the box's height stays small.
    // A logo prints 250 device pixels wide: a wider picture is decoded reduced
    // to a few times that, so a huge one costs little memory.
    constexpr int kLogoDecodeWidth = 1000;
    platform::PictureSize full;
    std::optional<Picture> picture = platform::LoadPictureFile(path, problem, kLogoDecodeWidth, &full);
    if (picture && picture->width > 0 && picture->height > 0) {
        logo.aspect = static_cast<float>(full.height) / static_cast<float>(full.width);  // of the file's picture
        const int height = static_cast<int>(std::trunc(static_cast<double>(logo.aspect) * kLogoBoxWidth));
        logo.picture = platform::ResizePicture(*picture, kLogoBoxWidth, height);
        logo.present = present && logo.picture.width > 0;
    }
    return logo;
}

bool IsLogoFileName(const std::string& path, std::string& extension) {
    const size_t slash = path.rfind(platform::kPathSeparator);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    const std::string lower = AsciiLower(extension);  // PHOTO.JPG is a JPEG too
    for (const char* known : {"jpg", "bmp", "png", "tiff", "tif"}) {
        if (lower == known) return true;
    }
    return false;
}

std::string LogoRefusalText(platform::PictureProblem problem) {
    switch (problem) {
        case platform::PictureProblem::TooLarge: return kLogoTooLarge;
        case platform::PictureProblem::TooTall: return kLogoTooTall;
        case platform::PictureProblem::TooWide: return kLogoTooWide;
        case platform::PictureProblem::None:
        case platform::PictureProblem::Unreadable: break;
    }
    return {};
}

bool IsPlaceholderPath(const std::string& path, const std::string& delivered) {
    const size_t slash = path.rfind(platform::kPathSeparator);
    if ((slash == std::string::npos ? path : path.substr(slash + 1)) != "NoImage.bmp") return false;
    // The placeholder is small; a larger file is surely a picture of the user's.
    constexpr uint64_t kMaxPlaceholderBytes = 1 << 20;
    std::string bytes, placeholder;
    if (!platform::ReadWholeFile(path, bytes, kMaxPlaceholderBytes).ok) {
        return !platform::StampOf(path).has_value();  // gone: what was stored was the placeholder
    }
    return path == delivered ||
           (platform::ReadWholeFile(delivered, placeholder, kMaxPlaceholderBytes).ok && bytes == placeholder);
}

}  // namespace qm

#include "printing/logo.h"

#include "text/text.h"

#include <cmath>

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

bool IsPlaceholderPath(const std::string& path) {
    const size_t slash = path.rfind(platform::kPathSeparator);
    return (slash == std::string::npos ? path : path.substr(slash + 1)) == "NoImage.bmp";
}

}  // namespace qm

// Loading the sender logo: the picture file decoded and resized for the logo
// box. Without a logo the box shows the placeholder picture, which is never
// printed.
#pragma once

#include <string>

#include "model/envelope/logo.h"
#include "printing/pictures.h"

namespace qm {

// `startFolder` + "/NoImage.bmp" (the folder keeps its own separator, so the
// stored path holds two).
std::string PlaceholderPath(const std::string& startFolder);

// The picture of the file resized to the logo box's width; `present` says
// whether it is printed. A file that does not decode, or is too large to use
// (see PictureSizeAllowed), gives no picture and counts as no logo; `problem`
// says which.
LogoState LoadLogo(const std::string& path, bool present, platform::PictureProblem* problem = nullptr);

inline constexpr const char* kLogoTooLarge = "The picture is too large to use as a logo.";

// Whether the path names the placeholder picture ("NoImage.bmp"), in any
// folder: a stored placeholder from another start folder or installation is
// still no logo.
bool IsPlaceholderPath(const std::string& path);

// Whether the file name ends in one of the logo extensions: jpg, bmp, png,
// tiff, tif (in any letter case). `extension` receives the text after the last
// dot of the name, empty when it has none.
bool IsLogoFileName(const std::string& path, std::string& extension);

}  // namespace qm

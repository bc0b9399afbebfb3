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
inline constexpr const char* kLogoTooTall =
    "The picture is too tall to use as a logo: it is more than ten times as tall as it is wide.";
inline constexpr const char* kLogoTooWide =
    "The picture is too wide to use as a logo: it is more than a hundred times as wide as it is tall.";

// What the user is told of a picture refused as a logo; empty for a picture
// that is not refused for its size.
std::string LogoRefusalText(platform::PictureProblem problem);

// Whether the path names the placeholder picture: a file named "NoImage.bmp"
// in any folder (a placeholder stored from another start folder or
// installation is still no logo) that is missing or holds the bytes of the
// delivered placeholder `delivered`. A user's own picture of that name is a
// logo.
bool IsPlaceholderPath(const std::string& path, const std::string& delivered);

// Whether the file name ends in one of the logo extensions: jpg, bmp, png,
// tiff, tif (in any letter case). `extension` receives the text after the last
// dot of the name, empty when it has none.
bool IsLogoFileName(const std::string& path, std::string& extension);

}  // namespace qm

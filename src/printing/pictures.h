// Decoding picture files: JPEG (libjpeg), PNG (libpng), TIFF (libtiff) and
// BMP (our own decoder), chosen by the file's content, not its name; and
// resizing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/envelope/picture.h"

namespace qm::platform {

// What a picture file may be to serve as a logo: a larger file, or a picture
// larger or taller than this, is refused before it is decoded.
inline constexpr uint64_t kMaxPictureFileBytes = 64ull << 20;
inline constexpr int64_t kMaxPictureSide = 10'000;
inline constexpr int64_t kMaxPicturePixels = 40'000'000;
inline constexpr int64_t kMaxPictureTallness = 10;   // height at most ten times the width
inline constexpr int64_t kMaxPictureWideness = 100;  // width at most a hundred times the height

enum class PictureProblem { None, Unreadable, TooLarge };

// The width and height a picture's header claims, read without decoding; no
// value when the bytes are no picture of a known kind or the header is
// damaged.
struct PictureSize {
    int64_t width = 0;
    int64_t height = 0;
};
std::optional<PictureSize> ReadPictureSize(std::string_view bytes);

// Whether a picture of that size is within the bounds above.
bool PictureSizeAllowed(PictureSize size);

// The decoded file, or nothing when it cannot be read or decoded, or is too
// large (`problem` then says which). The kind is recognised from the first
// bytes and the file's size checked before the file is read whole; the
// header's size is checked before anything is decoded.
std::optional<Picture> LoadPictureFile(const std::string& path, PictureProblem* problem = nullptr);
std::optional<Picture> DecodePicture(std::string_view bytes, PictureProblem* problem = nullptr);

// The BMP decoder: 1, 4, 8, 24 and 32 bits per pixel, bottom-up and
// top-down, uncompressed and with bit-field masks.
std::optional<Picture> DecodeBmp(std::string_view bytes);
std::optional<PictureSize> BmpSize(std::string_view bytes);

// Resizes with smooth (area-averaging) resampling.
Picture ResizePicture(const Picture& picture, int width, int height);

}  // namespace qm::platform

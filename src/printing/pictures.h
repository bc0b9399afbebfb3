// Decoding picture files: JPEG (libjpeg), PNG (libpng), TIFF (libtiff) and
// BMP (our own decoder), chosen by the file's content, not its name; and
// resizing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/envelope/picture.h"

namespace qm::platform {

// What a picture file may be to serve as a logo: a larger file, or a picture
// beyond these bounds, is refused before it is decoded. A picture decoded
// whole is bounded by its memory; one decoded reduced to a width holds a few
// rows at a time, so only the time its decoding takes bounds it (a 50
// megapixel phone photo is well within).
inline constexpr uint64_t kMaxPictureFileBytes = 64ull << 20;
inline constexpr int64_t kMaxPictureSide = 10'000;                // decoded whole
inline constexpr int64_t kMaxPicturePixels = 40'000'000;          // decoded whole
inline constexpr int64_t kMaxReducedPictureSide = 100'000;        // decoded reduced
inline constexpr int64_t kMaxReducedPicturePixels = 400'000'000;  // decoded reduced
inline constexpr int64_t kMaxPictureTallness = 10;                // height at most ten times the width
inline constexpr int64_t kMaxPictureWideness = 100;               // width at most a hundred times the height

enum class PictureProblem { None, Unreadable, TooLarge, TooTall, TooWide };

// The width and height a picture's header claims, read without decoding; no
// value when the bytes are no picture of a known kind or the header is
// damaged.
struct PictureSize {
    int64_t width = 0;
    int64_t height = 0;
};
std::optional<PictureSize> ReadPictureSize(std::string_view bytes);

// What is wrong with a picture of that size decoded at most `maxWidth` wide
// (0: whole) by the bounds above; None when it is within them.
PictureProblem PictureSizeProblem(PictureSize size, int maxWidth);

// A picture received row by row, top to bottom, kept at most `maxWidth`
// pixels wide (0: as it comes): a wider one is reduced as its rows arrive,
// each kept pixel the average of the ones it stands for, so that a few rows
// of the whole picture are all that is ever held of it.
class ReducingPicture {
public:
    ReducingPicture(int width, int height, int maxWidth);
    // The next row: `width` pixels, 0xAARRGGBB.
    void AddRow(const uint32_t* row);
    int Rows() const { return rows_; }
    // The picture, once every row is in.
    Picture Take();

private:
    void Flush();
    int width_, height_;
    Picture out_;
    std::vector<int> column_;     // the kept column of each column
    std::vector<uint64_t> sums_;  // A, R, G, B of each kept pixel of the row being made
    std::vector<uint32_t> counts_;
    int rows_ = 0;
    int64_t made_ = -1;  // the kept row being made
};

// The decoded file, or nothing when it cannot be read or decoded, or is too
// large (`problem` then says which). The kind is recognised from the first
// bytes and the file's size checked before the file is read whole; the
// header's size is checked before anything is decoded. With `maxWidth`, a
// wider picture is decoded reduced to that width (JPEG through libjpeg's own
// scaling, the others row by row), so its memory stays small whatever its
// size in pixels; `fullSize` then receives the size before it was reduced.
std::optional<Picture> LoadPictureFile(const std::string& path, PictureProblem* problem = nullptr, int maxWidth = 0,
                                       PictureSize* fullSize = nullptr);
std::optional<Picture> DecodePicture(std::string_view bytes, PictureProblem* problem = nullptr, int maxWidth = 0,
                                     PictureSize* fullSize = nullptr);

// The BMP decoder: 1, 4, 8, 24 and 32 bits per pixel, bottom-up and
// top-down, uncompressed and with bit-field masks.
std::optional<Picture> DecodeBmp(std::string_view bytes, int maxWidth = 0);
std::optional<PictureSize> BmpSize(std::string_view bytes);

// Resizes with smooth (area-averaging) resampling.
Picture ResizePicture(const Picture& picture, int width, int height);

}  // namespace qm::platform

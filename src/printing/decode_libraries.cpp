// JPEG, PNG and TIFF decoding through libjpeg, libpng and libtiff, and the
// choice of decoder by the file's first bytes.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <optional>
#include <vector>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

// clang-format off
#include <jpeglib.h>
// clang-format on
#include <png.h>
#include <tiffio.h>

#include "os/files.h"
#include "printing/pictures.h"

namespace qm::platform {

namespace {

constexpr int64_t kMaxPixels = 64LL * 1024 * 1024;

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void JpegFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
void JpegQuiet(j_common_ptr, int) {}

// Errors jump back to the caller's setjmp, and warnings are not printed.
void UseQuietErrors(jpeg_decompress_struct& info, JpegError& error) {
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegFail;
    error.manager.emit_message = JpegQuiet;
}

// Reads from memory (after the caller's setjmp).
void ReadFromMemory(jpeg_decompress_struct& info, std::string_view bytes) {
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
}

// Holds no C++ objects across setjmp/longjmp other than the ones declared
// before setjmp, so a decoding error unwinds cleanly.
bool DecodeJpegInto(std::string_view bytes, int maxWidth, std::optional<ReducingPicture>& picture,
                    std::vector<unsigned char>& row, std::vector<uint32_t>& pixels) {
    jpeg_decompress_struct info;
    JpegError error;
    UseQuietErrors(info, error);
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    ReadFromMemory(info, bytes);
    jpeg_read_header(&info, TRUE);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    // libjpeg's own scaling (1/2, 1/4, 1/8) down to no less than the width wanted.
    info.scale_num = 1;
    info.scale_denom = 1;
    for (const unsigned denom : {8u, 4u, 2u}) {
        if (maxWidth > 0 && info.image_width / denom >= static_cast<unsigned>(maxWidth)) {
            info.scale_denom = denom;
            break;
        }
    }
    jpeg_start_decompress(&info);
    if (static_cast<int64_t>(info.output_width) * info.output_height > kMaxPixels) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    picture.emplace(static_cast<int>(info.output_width), static_cast<int>(info.output_height), maxWidth);
    row.resize(static_cast<size_t>(info.output_width) * static_cast<size_t>(info.output_components));
    pixels.resize(info.output_width);
    while (info.output_scanline < info.output_height) {
        unsigned char* line = row.data();
        uint32_t* out = pixels.data();
        jpeg_read_scanlines(&info, &line, 1);
        for (unsigned x = 0; x < info.output_width; ++x) {
            const unsigned char* p = line + x * static_cast<unsigned>(info.output_components);
            uint32_t r = p[0], g = p[1], bl = p[2];
            if (cmyk) {  // Adobe CMYK JPEGs are stored inverted
                r = p[0] * p[3] / 255;
                g = p[1] * p[3] / 255;
                bl = p[2] * p[3] / 255;
            }
            out[x] = 0xFF000000u | r << 16 | g << 8 | bl;
        }
        picture->AddRow(out);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

std::optional<PictureSize> JpegSize(std::string_view bytes) {
    jpeg_decompress_struct info;
    JpegError error;
    UseQuietErrors(info, error);
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return std::nullopt;
    }
    ReadFromMemory(info, bytes);
    jpeg_read_header(&info, TRUE);
    const PictureSize size{info.image_width, info.image_height};
    jpeg_destroy_decompress(&info);
    return size;
}

std::optional<Picture> DecodeJpeg(std::string_view bytes, int maxWidth) {
    std::optional<ReducingPicture> picture;
    std::vector<unsigned char> row;
    std::vector<uint32_t> pixels;
    if (!DecodeJpegInto(bytes, maxWidth, picture, row, pixels)) return std::nullopt;
    return picture->Take();
}

uint32_t BigEndian32(std::string_view b, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}

// The IHDR chunk comes first, right after the signature.
std::optional<PictureSize> PngSize(std::string_view b) {
    if (b.size() < 24 || b.substr(12, 4) != "IHDR") return std::nullopt;
    return PictureSize{BigEndian32(b, 16), BigEndian32(b, 20)};
}

struct PngMemory {
    std::string_view bytes;
    size_t at = 0;
};

void PngRead(png_structp png, png_bytep out, png_size_t count) {
    auto* memory = static_cast<PngMemory*>(png_get_io_ptr(png));
    if (memory->at + count > memory->bytes.size()) png_error(png, "the file ends early");
    std::memcpy(out, memory->bytes.data() + memory->at, count);
    memory->at += count;
}
[[noreturn]] void PngFail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngQuiet(png_structp, png_const_charp) {}

// An interlaced picture of more pixels than this is read from its first
// pass alone, one pixel in eight each way, which needs no picture-sized
// buffer; a smaller one is read whole.
constexpr int64_t kMostInterlacedPixels = 8LL * 1024 * 1024;

// Holds no C++ objects across setjmp/longjmp other than the caller's.
bool DecodePngInto(std::string_view bytes, int maxWidth, std::optional<ReducingPicture>& picture,
                   std::vector<unsigned char>& rows) {
    PngMemory memory{bytes};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngQuiet);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &memory, PngRead);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    // Every kind to 8-bit B, G, R, A: 0xAARRGGBB on a little-endian host.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    const bool firstPassOnly = interlaced && static_cast<int64_t>(width) * height > kMostInterlacedPixels;
    if (interlaced && !firstPassOnly) (void)png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const size_t stride = static_cast<size_t>(width) * 4;
    if (png_get_rowbytes(png, info) != stride) png_error(png, "unexpected row size");
    if (firstPassOnly) {
        // The first pass: every eighth pixel of every eighth row.
        const png_uint_32 passWidth = (width + 7) / 8, passHeight = (height + 7) / 8;
        picture.emplace(static_cast<int>(passWidth), static_cast<int>(passHeight), maxWidth);
        rows.resize(stride);
        for (png_uint_32 y = 0; y < passHeight; ++y) {
            png_read_row(png, rows.data(), nullptr);
            picture->AddRow(reinterpret_cast<const uint32_t*>(rows.data()));
        }
    } else if (interlaced) {
        picture.emplace(static_cast<int>(width), static_cast<int>(height), maxWidth);
        rows.resize(stride * height);
        std::vector<png_bytep> pointers(height);
        for (png_uint_32 y = 0; y < height; ++y) pointers[y] = rows.data() + stride * y;
        png_read_image(png, pointers.data());
        for (png_uint_32 y = 0; y < height; ++y) picture->AddRow(reinterpret_cast<const uint32_t*>(pointers[y]));
    } else {
        picture.emplace(static_cast<int>(width), static_cast<int>(height), maxWidth);
        rows.resize(stride);
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, rows.data(), nullptr);
            picture->AddRow(reinterpret_cast<const uint32_t*>(rows.data()));
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

std::optional<Picture> DecodePng(std::string_view bytes, int maxWidth, bool& firstPassOnly) {
    std::optional<ReducingPicture> picture;
    std::vector<unsigned char> rows;
    if (!DecodePngInto(bytes, maxWidth, picture, rows)) return std::nullopt;
    const std::optional<PictureSize> size = PngSize(bytes);
    firstPassOnly = size && picture && size->width * size->height > kMostInterlacedPixels && bytes.size() > 28 &&
                    bytes[28] != 0;  // IHDR's interlace method
    return picture->Take();
}

struct TiffSource {
    std::string_view bytes;
    toff_t position = 0;
};

tsize_t TiffRead(thandle_t h, tdata_t buffer, tsize_t size) {
    auto* s = static_cast<TiffSource*>(h);
    if (s->position >= s->bytes.size()) return 0;
    tsize_t n = std::min<tsize_t>(size, static_cast<tsize_t>(s->bytes.size() - s->position));
    std::memcpy(buffer, s->bytes.data() + s->position, static_cast<size_t>(n));
    s->position += static_cast<toff_t>(n);
    return n;
}
tsize_t TiffWrite(thandle_t, tdata_t, tsize_t) { return 0; }
toff_t TiffSeek(thandle_t h, toff_t offset, int whence) {
    auto* s = static_cast<TiffSource*>(h);
    toff_t base = whence == SEEK_CUR ? s->position : whence == SEEK_END ? s->bytes.size() : 0;
    s->position = base + offset;
    return s->position;
}
int TiffClose(thandle_t) { return 0; }
toff_t TiffSize(thandle_t h) { return static_cast<TiffSource*>(h)->bytes.size(); }
int TiffMap(thandle_t, tdata_t*, toff_t*) { return 0; }
void TiffUnmap(thandle_t, tdata_t, toff_t) {}

// A TIFF read from memory, open while the object lives.
class TiffImage {
public:
    explicit TiffImage(std::string_view bytes) : source_{bytes} {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
        tif_ = TIFFClientOpen("logo", "rm", &source_, TiffRead, TiffWrite, TiffSeek, TiffClose, TiffSize, TiffMap,
                              TiffUnmap);
    }
    ~TiffImage() {
        if (tif_) TIFFClose(tif_);
    }
    TiffImage(const TiffImage&) = delete;
    TiffImage& operator=(const TiffImage&) = delete;

    // The first directory's size; no pixel is decoded.
    std::optional<PictureSize> Size() const {
        if (!tif_) return std::nullopt;
        uint32_t width = 0, height = 0;
        TIFFGetField(tif_, TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(tif_, TIFFTAG_IMAGELENGTH, &height);
        return PictureSize{width, height};
    }

    // Read in bands of rows, so that no picture-sized buffer is needed.
    std::optional<Picture> Decode(int maxWidth) const {
        const std::optional<PictureSize> size = Size();
        if (!size || size->width <= 0 || size->height <= 0 || size->width * size->height > kMaxPixels) {
            return std::nullopt;
        }
        const auto width = static_cast<uint32_t>(size->width), height = static_cast<uint32_t>(size->height);
        char message[1024] = {};
        TIFFRGBAImage image{};
        if (!TIFFRGBAImageOK(tif_, message) || !TIFFRGBAImageBegin(&image, tif_, 0, message)) return std::nullopt;
        image.req_orientation = ORIENTATION_TOPLEFT;
        constexpr uint32_t kBand = 64;
        std::vector<uint32_t> raster(static_cast<size_t>(width) * kBand), row(width);
        ReducingPicture picture(static_cast<int>(width), static_cast<int>(height), maxWidth);
        bool read = true;
        for (uint32_t top = 0; read && top < height; top += kBand) {
            const uint32_t rows = std::min(kBand, height - top);
            image.row_offset = static_cast<int>(top);
            image.col_offset = 0;
            read = TIFFRGBAImageGet(&image, raster.data(), width, rows) != 0;
            for (uint32_t y = 0; read && y < rows; ++y) {
                for (uint32_t x = 0; x < width; ++x) {
                    const uint32_t p = raster[static_cast<size_t>(y) * width + x];
                    row[x] = (p & 0xFF000000u) | TIFFGetR(p) << 16 | TIFFGetG(p) << 8 | TIFFGetB(p);
                }
                picture.AddRow(row.data());
            }
        }
        TIFFRGBAImageEnd(&image);
        if (!read) return std::nullopt;
        return picture.Take();
    }

private:
    TiffSource source_;
    TIFF* tif_ = nullptr;
};

std::optional<PictureSize> TiffSizeOf(std::string_view bytes) { return TiffImage(bytes).Size(); }

std::optional<Picture> DecodeTiff(std::string_view bytes, int maxWidth) { return TiffImage(bytes).Decode(maxWidth); }

enum class Kind { Unknown, Jpeg, Png, Tiff, Bmp };

// The kind, from the first bytes alone.
Kind KindOf(std::string_view b) {
    if (b.size() >= 3 && b.substr(0, 3) == "\xFF\xD8\xFF") return Kind::Jpeg;
    if (b.size() >= 8 && b.substr(0, 8) == "\x89PNG\r\n\x1A\n") return Kind::Png;
    if (b.size() >= 4 &&
        (b.substr(0, 4) == std::string_view("II*\0", 4) || b.substr(0, 4) == std::string_view("MM\0*", 4))) {
        return Kind::Tiff;
    }
    if (b.size() >= 2 && b.substr(0, 2) == "BM") return Kind::Bmp;
    return Kind::Unknown;
}

constexpr size_t kKindBytes = 8;

// Whether a decoded picture has the header's size, or (asked for at most
// `maxWidth`) that size reduced; a scaled decode may round its width and
// height up or down by its scale.
bool DecodedAsClaimed(const Picture& picture, PictureSize size, int maxWidth, bool scaled) {
    if (picture.width == size.width && picture.height == size.height) return true;
    if (maxWidth <= 0 || picture.width > maxWidth) return false;
    if (scaled) return picture.width > 0 && picture.height > 0;
    const int64_t height = std::max<int64_t>(
        1, std::llround(static_cast<double>(size.height) * maxWidth / static_cast<double>(size.width)));
    return picture.width == maxWidth && picture.height == height;
}

void Report(PictureProblem* problem, PictureProblem value) {
    if (problem) *problem = value;
}

}  // namespace

std::optional<PictureSize> ReadPictureSize(std::string_view b) {
    switch (KindOf(b)) {
        case Kind::Jpeg: return JpegSize(b);
        case Kind::Png: return PngSize(b);
        case Kind::Tiff: return TiffSizeOf(b);
        case Kind::Bmp: return BmpSize(b);
        case Kind::Unknown: break;
    }
    return std::nullopt;
}

PictureProblem PictureSizeProblem(PictureSize size, int maxWidth) {
    if (size.height > kMaxPictureTallness * size.width) return PictureProblem::TooTall;
    if (size.width > kMaxPictureWideness * size.height) return PictureProblem::TooWide;
    const bool reduced = maxWidth > 0;
    const int64_t side = reduced ? kMaxReducedPictureSide : kMaxPictureSide;
    const int64_t pixels = reduced ? kMaxReducedPicturePixels : kMaxPicturePixels;
    if (size.width > side || size.height > side || size.width * size.height > pixels) return PictureProblem::TooLarge;
    return PictureProblem::None;
}

std::optional<Picture> DecodePicture(std::string_view b, PictureProblem* problem, int maxWidth, PictureSize* fullSize) {
    Report(problem, PictureProblem::Unreadable);
    const std::optional<PictureSize> size = ReadPictureSize(b);
    if (!size || size->width <= 0 || size->height <= 0) return std::nullopt;
    if (const PictureProblem bounds = PictureSizeProblem(*size, maxWidth); bounds != PictureProblem::None) {
        Report(problem, bounds);
        return std::nullopt;
    }
    std::optional<Picture> picture;
    // The size the decoded picture must have: the header's, or that reduced to
    // the width asked for (JPEG's scaling and a PNG's first pass land near it).
    bool firstPassOnly = false;
    try {
        switch (KindOf(b)) {
            case Kind::Jpeg: picture = DecodeJpeg(b, maxWidth); break;
            case Kind::Png: picture = DecodePng(b, maxWidth, firstPassOnly); break;
            case Kind::Tiff: picture = DecodeTiff(b, maxWidth); break;
            case Kind::Bmp: picture = DecodeBmp(b, maxWidth); break;
            case Kind::Unknown: break;
        }
    } catch (const std::bad_alloc&) {
        picture.reset();
    }
    // What was decoded must be what the header claimed, or it is not trusted.
    if (picture && !DecodedAsClaimed(*picture, *size, maxWidth, KindOf(b) == Kind::Jpeg || firstPassOnly)) {
        picture.reset();
    }
    if (picture) Report(problem, PictureProblem::None);
    if (picture && fullSize) *fullSize = *size;
    return picture;
}

std::optional<Picture> LoadPictureFile(const std::string& path, PictureProblem* problem, int maxWidth,
                                       PictureSize* fullSize) {
    Report(problem, PictureProblem::Unreadable);
    std::string bytes;
    if (!ReadFileStart(path, kKindBytes, bytes).ok || KindOf(bytes) == Kind::Unknown) return std::nullopt;
    const FileResult read = ReadWholeFile(path, bytes, kMaxPictureFileBytes);
    if (!read.ok) {
        if (read.error == EFBIG) Report(problem, PictureProblem::TooLarge);
        return std::nullopt;
    }
    return DecodePicture(bytes, problem, maxWidth, fullSize);
}

}  // namespace qm::platform

// Fuzzes picture decoding through the entry the logo loader uses (reduced to
// at most 1000 pixels wide): no input crashes a decoder, a refused header is
// never decoded, and a decoded picture comes from the size its header
// claims, within the logo bounds, and is no larger than asked.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "printing/pictures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    qm::platform::PictureProblem problem = qm::platform::PictureProblem::None;
    // As the logo loader asks: at most 1000 pixels wide.
    constexpr int kLogoWidth = 1000;
    qm::platform::PictureSize full;
    const auto picture = qm::platform::DecodePicture(bytes, &problem, kLogoWidth, &full);
    if (!picture) return problem == qm::platform::PictureProblem::None ? (std::abort(), 0) : 0;
    const auto claimed = qm::platform::ReadPictureSize(bytes);
    if (!claimed || claimed->width != full.width || claimed->height != full.height) std::abort();
    if (qm::platform::PictureSizeProblem(*claimed, kLogoWidth) != qm::platform::PictureProblem::None) std::abort();
    if (picture->width <= 0 || picture->width > kLogoWidth || picture->width > claimed->width || picture->height <= 0 ||
        picture->height > claimed->height) {
        std::abort();
    }
    if (picture->pixels.size() != static_cast<size_t>(picture->width) * static_cast<size_t>(picture->height)) {
        std::abort();
    }
    return 0;
}

// Fuzzes picture decoding through the entry the logo loader uses: no input
// crashes a decoder, a refused header is never decoded, and a decoded picture
// has the size its header claims, within the logo bounds.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "printing/pictures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    qm::platform::PictureProblem problem = qm::platform::PictureProblem::None;
    const auto picture = qm::platform::DecodePicture(bytes, &problem);
    if (!picture) return problem == qm::platform::PictureProblem::None ? (std::abort(), 0) : 0;
    const auto claimed = qm::platform::ReadPictureSize(bytes);
    if (!claimed || claimed->width != picture->width || claimed->height != picture->height) std::abort();
    if (!qm::platform::PictureSizeAllowed(*claimed)) std::abort();
    if (picture->pixels.size() != static_cast<size_t>(picture->width) * static_cast<size_t>(picture->height)) {
        std::abort();
    }
    return 0;
}

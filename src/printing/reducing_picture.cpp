#include <algorithm>
#include <cmath>

#include "printing/pictures.h"

namespace qm::platform {

ReducingPicture::ReducingPicture(int width, int height, int maxWidth) : width_(width), height_(height) {
    out_.width = maxWidth > 0 && width > maxWidth ? maxWidth : width;
    out_.height = out_.width == width
                      ? height
                      : std::max(1, static_cast<int>(std::lround(static_cast<double>(height) * out_.width / width)));
    out_.pixels.assign(static_cast<size_t>(out_.width) * static_cast<size_t>(out_.height), 0);
    if (out_.width == width_) return;
    column_.resize(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) {
        column_[static_cast<size_t>(x)] = static_cast<int>(static_cast<int64_t>(x) * out_.width / width);
    }
    sums_.assign(static_cast<size_t>(out_.width) * 4, 0);
    counts_.assign(static_cast<size_t>(out_.width), 0);
}

void ReducingPicture::AddRow(const uint32_t* row) {
    if (rows_ >= height_) return;
    const int y = rows_++;
    if (out_.width == width_ && out_.height == height_) {  // kept as it comes
        std::copy(row, row + width_, out_.pixels.begin() + static_cast<std::ptrdiff_t>(y) * width_);
        return;
    }
    const int64_t kept = static_cast<int64_t>(y) * out_.height / height_;
    if (kept != made_) {
        Flush();
        made_ = kept;
    }
    for (int x = 0; x < width_; ++x) {
        const auto c = static_cast<size_t>(column_[static_cast<size_t>(x)]);
        const uint32_t p = row[x];
        sums_[c * 4] += p >> 24;
        sums_[c * 4 + 1] += (p >> 16) & 0xFF;
        sums_[c * 4 + 2] += (p >> 8) & 0xFF;
        sums_[c * 4 + 3] += p & 0xFF;
        ++counts_[c];
    }
}

void ReducingPicture::Flush() {
    if (made_ < 0) return;
    uint32_t* out = out_.pixels.data() + static_cast<size_t>(made_) * static_cast<size_t>(out_.width);
    for (size_t c = 0; c < counts_.size(); ++c) {
        const uint64_t n = std::max<uint32_t>(counts_[c], 1);
        out[c] = static_cast<uint32_t>(sums_[c * 4] / n) << 24 | static_cast<uint32_t>(sums_[c * 4 + 1] / n) << 16 |
                 static_cast<uint32_t>(sums_[c * 4 + 2] / n) << 8 | static_cast<uint32_t>(sums_[c * 4 + 3] / n);
    }
    std::fill(sums_.begin(), sums_.end(), 0);
    std::fill(counts_.begin(), counts_.end(), 0);
}

Picture ReducingPicture::Take() {
    Flush();
    made_ = -1;
    return std::move(out_);
}

}  // namespace qm::platform

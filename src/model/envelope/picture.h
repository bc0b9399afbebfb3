// A picture in memory: what the logo decoders give, the logo box shows and
// the printer draws.
#pragma once

#include <cstdint>
#include <vector>

namespace qm {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0xAARRGGBB, rows top to bottom
};

}  // namespace qm

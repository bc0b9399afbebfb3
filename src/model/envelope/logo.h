// The sender logo as the program holds it: the picture shown in the logo box
// and printed beside the sender block.
#pragma once

#include "model/envelope/picture.h"

namespace qm {

struct LogoState {
    Picture picture;       // resized to kLogoBoxWidth wide; empty when the file did not decode
    float aspect = 0;      // height / width of the file's picture
    bool present = false;  // whether printing draws the logo
};

// The logo box shows the picture this many pixels wide.
inline constexpr int kLogoBoxWidth = 100;

}  // namespace qm

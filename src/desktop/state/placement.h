// Where an owned window opens.
#pragma once

#include "widgets/window.h"

namespace qm {

// The corner of a window of that client size whose outer rectangle is
// centred on the owner's outer rectangle (the owner's frame taken as the new
// window's); a negative coordinate becomes 0.
platform::Point CentredOver(int owner, int clientWidth, int clientHeight);

}  // namespace qm

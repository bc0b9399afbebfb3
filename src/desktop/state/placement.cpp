/*
 * Computes where an owned window opens so that it sits centred on its owner.
 */
#include "desktop/state/placement.h"

namespace qm {

platform::Point CentredOver(int owner, int clientWidth, int clientHeight) {
    const platform::Point position = platform::WindowPosition(owner);
    const platform::Point outer = platform::WindowOuterSize(owner);
    const platform::Rect area = platform::ClientArea(owner);
    const int frameW = outer.x - area.w, frameH = outer.y - (area.y + area.h);
    // Owner at x 100, outer width 800, client width 400, frame 16: x = 100 + (800 - 416) / 2 =
    // 292.
    const int x = position.x + (outer.x - (clientWidth + frameW)) / 2;
    const int y = position.y + (outer.y - (clientHeight + frameH)) / 2;
    return {x < 0 ? 0 : x, y < 0 ? 0 : y};
}

}  // namespace qm

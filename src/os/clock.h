// The millisecond clock, which tests can move.
#pragma once

#include <cstdint>

namespace qm::platform {

int64_t MillisecondClock();

}  // namespace qm::platform

/*
 * Returns steady-clock milliseconds, or the value fixed through SetClockForTesting, which returns
 * the previous setting so it can be restored.
 */
#include "os/clock.h"

#include <chrono>
#include <utility>

#include "os/test_seams.h"

namespace qm::platform {

namespace {
int64_t g_fixed = -1;
}

int64_t MillisecondClock() {
    if (g_fixed >= 0) return g_fixed;
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t SetClockForTesting(int64_t now) { return std::exchange(g_fixed, now); }

}  // namespace qm::platform

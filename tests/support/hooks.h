// Test hooks held for a scope: each guard sets one of the program's
// Set...ForTesting seams and puts back what was there before when it goes,
// so a failed assertion never carries a hook into the next test and guards
// may nest. Qt-free seams here; those of the printing and window layers in
// qt_hooks.h.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "os/test_seams.h"

namespace qm::test {

// Runs `restore` when it goes. Made by the functions below, never copied.
class HookGuard {
public:
    explicit HookGuard(std::function<void()> restore) : restore_(std::move(restore)) {}
    ~HookGuard() { restore_(); }
    HookGuard(const HookGuard&) = delete;
    HookGuard& operator=(const HookGuard&) = delete;

private:
    std::function<void()> restore_;
};

// The millisecond clock reads `now`.
[[nodiscard]] inline HookGuard FixedClock(int64_t now) {
    const int64_t before = platform::SetClockForTesting(now);
    return HookGuard([before] { platform::SetClockForTesting(before); });
}

// After `skip` replacements that work, the next `count` fail with `error`.
[[nodiscard]] inline HookGuard FailingReplacements(int count, int error, int skip = 0) {
    const platform::ReplacementFailures before = platform::SetReplacementFailuresForTesting({count, error, skip});
    return HookGuard([before] { platform::SetReplacementFailuresForTesting(before); });
}

}  // namespace qm::test

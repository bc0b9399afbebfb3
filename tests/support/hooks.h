// Test hooks held for a scope: each guard sets one of the program's
// Set...ForTesting seams and puts the real behaviour back when it goes, so a
// failed assertion never carries a hook into the next test. Qt-free seams
// here; those of the printing and window layers in qt_hooks.h.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "os/clock.h"
#include "os/files.h"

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
    platform::SetClockForTesting(now);
    return HookGuard([] { platform::SetClockForTesting(-1); });
}

// After `skip` replacements that work, the next `count` fail with `error`.
[[nodiscard]] inline HookGuard FailingReplacements(int count, int error, int skip = 0) {
    platform::SetReplacementFailuresForTesting(count, error, skip);
    return HookGuard([] { platform::SetReplacementFailuresForTesting(0, 0); });
}

}  // namespace qm::test

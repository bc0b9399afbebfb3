// The os layer's test seams: only tests (and the files that implement them)
// include this header. Each setter returns what it replaces, so a test's guard
// puts back whatever was there before it.
#pragma once

#include <cstdint>

namespace qm::platform {

// From now on the millisecond clock reads `now`; a negative value is real
// time. Returns the reading set before (negative: real time).
int64_t SetClockForTesting(int64_t now);

// After `skip` calls that work, the next `count` calls of ReplaceFile fail
// with `error` before anything is written, as a full disk or a folder
// refusing new files would.
struct ReplacementFailures {
    int count = 0;
    int error = 0;
    int skip = 0;
};
ReplacementFailures SetReplacementFailuresForTesting(ReplacementFailures failures);

}  // namespace qm::platform

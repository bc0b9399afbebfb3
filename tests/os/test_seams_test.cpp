// The guards of the test seams nest: each puts back what was set before it,
// not the real behaviour, so a helper's guard inside a test's leaves the
// test's hook in place.
#include <gtest/gtest.h>

#include <cerrno>

#include "os/clock.h"
#include "os/files.h"
#include "support/hooks.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

TEST(TestSeams, AGuardPutsBackTheHookThatWasThereBeforeIt) {
    test::TempFolder folder;
    const std::string file = folder.File("book.adb");
    {
        const test::HookGuard outer = test::FixedClock(1000);
        const test::HookGuard failing = test::FailingReplacements(5, ENOSPC);
        {
            const test::HookGuard inner = test::FixedClock(2000);
            const test::HookGuard none = test::FailingReplacements(0, 0);
            EXPECT_EQ(platform::MillisecondClock(), 2000);
            EXPECT_TRUE(platform::ReplaceFile(file, "x").ok);
        }
        EXPECT_EQ(platform::MillisecondClock(), 1000) << "the outer clock is back";
        EXPECT_EQ(platform::ReplaceFile(file, "y").error, ENOSPC) << "the outer failures are back";
    }
    EXPECT_NE(platform::MillisecondClock(), 1000) << "real time once every guard has gone";
    EXPECT_TRUE(platform::ReplaceFile(file, "z").ok);
}

}  // namespace
}  // namespace qm

// The desktop tests run on the real widgets, offscreen unless a display is
// asked for, with the window system and printing started once for all.
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

#include "printing/print_pack.h"
#include "widgets/window.h"

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    qm::platform::WindowSystem windows;
    if (!windows.Started()) return 1;
    qm::platform::PrintSystem printing;
    return RUN_ALL_TESTS();
}

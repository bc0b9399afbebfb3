// The main() of tests that print without a window: a Qt GUI application on
// the offscreen platform, as quillmark-batch makes it, then every test.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "printing/print_pack.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    qm::platform::OffscreenArguments arguments(argv[0]);
    QGuiApplication application(arguments.argc, arguments.argv);
    return RUN_ALL_TESTS();
}

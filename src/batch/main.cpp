// quillmark-batch: prints, lists, imports and exports address books.
#include <unistd.h>

#include <QGuiApplication>

#include <iostream>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "printing/print_pack.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    // It never draws on a screen: Qt's offscreen platform, whatever DISPLAY or
    // WAYLAND_DISPLAY name (a display that is gone would abort the program).
    qm::platform::OffscreenArguments qtArguments(argv[0]);
    QGuiApplication application(qtArguments.argc, qtArguments.argv);

    qm::BatchStreams io{std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1};
    return qm::RunBatch(arguments, io);
}

// quillmark-batch: prints, lists, imports and exports address books.
#include <unistd.h>

#include <QGuiApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>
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
    int code = qm::RunBatch(arguments, io);
    // Every result must have reached the standard output (a full disk, a
    // closed pipe or /dev/full is a failure, never a silent success).
    std::cout.flush();
    if (!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::cerr << "quillmark-batch: the output could not be written: " << std::strerror(errno) << "\n";
        code = qm::kBatchFailed;
    }
    return code;
}

// quillmark-batch: prints, lists, imports and exports address books.
#include <unistd.h>

#include <QGuiApplication>

#include <iostream>
#include <string>
#include <vector>

#include "batch/batch.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    // It never draws on a screen: Qt's offscreen platform, whatever DISPLAY or
    // WAYLAND_DISPLAY name (a display that is gone would abort the program).
    char platformFlag[] = "-platform";
    char offscreen[] = "offscreen";
    char* qtArguments[] = {argv[0], platformFlag, offscreen, nullptr};
    int qtCount = 3;
    QGuiApplication application(qtCount, qtArguments);

    qm::BatchStreams io{std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1};
    return qm::RunBatch(arguments, io);
}

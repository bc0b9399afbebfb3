// Quillmark: prints addresses on envelopes.
#include <QApplication>

#include <cstdio>

#include "desktop/program/program.h"
#include "widgets/window.h"

int main(int argc, char** argv) {
    // The display platform is prepared before QApplication is built; without a display the program
    // prints why and exits with 1.
    if (!qm::platform::PrepareDisplayPlatform()) {
        std::fprintf(stderr, "Quillmark needs a graphical display (none was found).\n");
        return 1;
    }
    QApplication application(argc, argv);
    return qm::RunProgram();
}

// quillmark-batch: prints, lists, imports and exports address books.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "batch/batch.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    qm::BatchStreams io{std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1};
    return qm::RunBatch(arguments, io);
}

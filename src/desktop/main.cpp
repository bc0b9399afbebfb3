// Quillmark: prints addresses on #10 envelopes.
#include "desktop/program.h"

int main() { return qm::RunProgram(); }

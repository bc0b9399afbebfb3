// Linked into every program of the sanitizer build: leaks reported in system
// libraries, not in Quillmark, are passed over. D-Bus keeps a buffer of the
// desktop session's connection to the end.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

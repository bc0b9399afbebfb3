// Fuzzes the settings file reader through the program's own open, read,
// write and close: no file crashes it, and a value written into any file is
// read back as written.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "model/settings/settings_file.h"

namespace {

std::string Path() {
    static const std::string path = [] {
        char folder[] = "/tmp/quillmark-fuzz-XXXXXX";
        if (!::mkdtemp(folder)) std::abort();
        return std::string(folder) + "/fuzz.inf";
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = Path();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    qm::SettingsFile file;
    file.OpenForUpdate(path);
    file.SelectGroup("Printer Defaults");
    (void)file.ReadText("Default Printer", "");
    (void)file.ReadInteger("Sender Vertical", 0);
    file.SelectGroup("Fuzz Group");
    file.WriteText("Fuzz Key", "fuzz value");
    file.CloseSettings();

    if (!file.OpenForReading(path)) std::abort();
    file.SelectGroup("Fuzz Group");
    if (file.ReadText("Fuzz Key", "") != "fuzz value") std::abort();
    file.CloseSettings();
    return 0;
}

// The delivered data files as the scripts write them, and as a damaged
// copy, a copy of another version or no file at all leaves them: read whole
// or refused whole, with the file named.
#include "model/data/delivered_file.h"

#include <gtest/gtest.h>

#include "model/countries/countries.h"
#include "model/labels/label_sheets.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

const std::string kData = std::string(QUILLMARK_SOURCE_DIR) + "/data/";

// A table loaded the program's way, and how many items it then holds.
template <typename Table>
Outcome LoadInto(const std::string& path, size_t& held) {
    Table table;
    const Outcome read = table.Load(path);
    held = table.All().size();
    return read;
}

// The label sheets and the country data.
struct Loader {
    const char* file;
    Outcome (*load)(const std::string& path, size_t& held);
};
const Loader kLoaders[] = {{"labels.dat", LoadInto<LabelCatalogue>}, {"countries.dat", LoadInto<CountryTable>}};

TEST(DeliveredFiles, TheDeliveredFilesReadWhole) {
    for (const Loader& loader : kLoaders) {
        size_t held = 0;
        const Outcome read = loader.load(kData + loader.file, held);
        EXPECT_TRUE(read) << loader.file << ": " << read.reason;
        EXPECT_GT(held, 100u) << loader.file;
    }
}

TEST(DeliveredFiles, ADamagedFileIsRefusedWholeAndNamed) {
    const std::string labels = test::ReadBytes(kData + "labels.dat");
    const std::string countries = test::ReadBytes(kData + "countries.dat");
    // Avery 5160's line with its horizontal pitch set to 0: thirty labels on ten spots.
    const size_t at = labels.find("Avery 5160\t");
    ASSERT_NE(at, std::string::npos);
    const std::string line = labels.substr(at, labels.find("\r\n", at) - at);
    std::string zeroPitch = line;
    {
        size_t tab = 0;
        for (int i = 0; i < 15; ++i) tab = zeroPitch.find('\t', tab) + 1;  // the 16th field: the pitch across
        zeroPitch.replace(tab, zeroPitch.find('\t', tab) - tab, "0.000");
    }
    test::TempFolder folder;
    struct Case {
        const char* what;
        const char* file;
        std::string bytes;  // none: no file
        std::string reason;
    };
    const Case cases[] = {
        {"cut in the middle of a number", "labels.dat", labels.substr(0, labels.size() / 2),
         "it is cut short or damaged: it holds "},
        {"cut at the end of a line", "countries.dat",
         countries.substr(0, countries.rfind("\r\n", countries.size() - 3) + 2),
         "it is cut short or damaged: it holds 249 records where its first line says 250; reinstall Quillmark"},
        {"a pitch of 0 between labels", "labels.dat",
         labels.substr(0, at) + zeroPitch + labels.substr(at + line.size()), "record "},
        {"another version", "labels.dat", "# Quillmark label sheets, format 2" + labels.substr(labels.find(':')),
         "its format is version 2, this Quillmark reads version 1; reinstall Quillmark"},
        {"another file", "countries.dat", labels, "it holds no Quillmark countries; reinstall Quillmark"},
        {"no file", "labels.dat", "", "No such file or directory"},
    };
    for (const Case& c : cases) {
        const std::string path = folder.File(c.file);
        std::remove(path.c_str());
        if (!c.bytes.empty()) test::WriteBytes(path, c.bytes);
        for (const Loader& loader : kLoaders) {
            if (std::string(loader.file) != c.file) continue;
            size_t held = 1;
            const Outcome read = loader.load(path, held);
            EXPECT_FALSE(read) << c.what;
            EXPECT_EQ(read.path, path) << c.what;
            EXPECT_EQ(read.reason.rfind(c.reason, 0), 0u) << c.what << ": " << read.reason;
            EXPECT_EQ(held, 0u) << c.what << ": nothing of a damaged file is used";
        }
    }
}

}  // namespace
}  // namespace qm

// quillmark-batch import on contact files nobody on this project wrote: the
// corpus beside the checkout (../shared/contacts-corpus/files), read there
// at run time. Each file is imported alone into an empty book, with
// --dry-run and for real, and its outcome compared with the table in
// tests/batch/corpus/: how many records were added, the cards skipped by
// reason, and the records themselves field by field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "batch/batch.h"
#include "model/addressbook/address_book.h"
#include "model/contacts/us_address.h"
#include "support/temp_folder.h"
#include "text/text.h"

namespace qm {
namespace {

const std::filesystem::path kCorpus = std::filesystem::path(QUILLMARK_SOURCE_DIR) / "../shared/contacts-corpus/files";
const std::string kTables = std::string(QUILLMARK_SOURCE_DIR) + "/tests/batch/corpus/";

struct Outcome {
    int added = 0;
    std::map<std::string, int> skipped;  // by reason
};

// The lines of a table file without its comments, split at tabs.
std::vector<std::vector<std::string>> TableRows(const std::string& file) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        rows.push_back(SplitOn(line, '\t'));
    }
    return rows;
}

// What the import's report says of one file.
Outcome OutcomeOf(const std::string& report, int added) {
    Outcome outcome;
    outcome.added = added;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("skipped: ", 0) != 0) continue;
        const size_t colon = line.find(": ", line.find(", ") + 2);
        outcome.skipped[line.substr(colon + 2)]++;
    }
    return outcome;
}

class ContactsCorpus : public ::testing::Test {
protected:
    ContactsCorpus()
        : home_("HOME", folder.path().c_str()),
          profile_("ALLUSERSPROFILE", folder.path().c_str()),
          cwd_(std::string(QUILLMARK_SOURCE_DIR) + "/data") {}
    void SetUp() override {
        if (!std::filesystem::is_directory(kCorpus)) {
            GTEST_SKIP() << "the contacts corpus is not beside the checkout (" << kCorpus.string()
                         << "): nothing to import";
        }
    }
    int Import(const std::vector<std::string>& arguments, std::string& out, std::string& err) {
        std::ostringstream o, e;
        BatchStreams io{o, e, false};
        const int code = RunBatch(arguments, io);
        out = o.str();
        err = e.str();
        return code;
    }
    test::TempFolder folder;

private:
    test::ScopedEnv home_, profile_;
    test::WorkingFolder cwd_;
};

TEST_F(ContactsCorpus, EveryFileImportsAsItsTableSays) {
    std::map<std::string, Outcome> expected;
    for (const auto& row : TableRows(kTables + "expected-outcomes.txt")) {
        ASSERT_GE(row.size(), 2u);
        Outcome& o = expected[row[0]];
        o.added = TextToInt32(row[1]);
        if (row.size() > 2) {
            for (const std::string& item : SplitOn(row[2], ';')) {
                const std::string entry = TrimBlanks(item);
                if (entry.empty()) continue;
                const size_t eq = entry.rfind('=');
                o.skipped[entry.substr(0, eq)] = TextToInt32(entry.substr(eq + 1));
            }
        }
    }
    std::map<std::string, std::vector<std::string>> records;
    for (const auto& row : TableRows(kTables + "expected-records.txt")) records[row[0]].push_back(row[1]);

    int files = 0, added = 0, skipped = 0, named = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
        const std::string name = entry.path().filename().string();
        const std::string path = entry.path().string();
        SCOPED_TRACE(name);
        ++files;
        const std::string book = folder.File(name + ".adb");
        std::string out, err;
        ASSERT_EQ(Import({"import", "--dry-run", "--book", book, path}, out, err), kBatchDone) << err;
        EXPECT_FALSE(test::Exists(book));  // a dry run writes nothing
        std::string realOut;
        ASSERT_EQ(Import({"import", "--book", book, path}, realOut, err), kBatchDone) << err;
        std::vector<AddresseeRecord> filed;
        if (test::Exists(book)) {
            ASSERT_TRUE(ReadAddressBook(book, filed));
        }

        // The dry run says what the import then does.
        const std::string dryCounts = out.substr(out.rfind("would add "));
        EXPECT_EQ("added " + dryCounts.substr(std::string("would add ").size()),
                  realOut.substr(realOut.rfind("added ")));
        const Outcome got = OutcomeOf(realOut, static_cast<int>(filed.size()));

        // No false success: every contact read is added, present or skipped
        // with its reason, and a file with cards or rows accounts for them.
        for (const auto& [reason, count] : got.skipped) EXPECT_FALSE(TrimBlanks(reason).empty());
        const bool empty = realOut.find("no contact in it") != std::string::npos;
        if (!empty) {
            EXPECT_GT(got.added + static_cast<int>(got.skipped.size()), 0) << realOut;
        }

        // No foreign address filed as a US record.
        for (const AddresseeRecord& r : filed) {
            if (!r.Get(AddresseeRecord::Country).empty()) continue;  // filed abroad
            EXPECT_FALSE(UsStateCode(r.Get(AddresseeRecord::State)).empty()) << r.Get(AddresseeRecord::State);
            EXPECT_TRUE(IsUsZip(r.Get(AddresseeRecord::Zip))) << r.Get(AddresseeRecord::Zip);
        }

        const auto want = expected.find(name);
        ASSERT_NE(want, expected.end()) << "no expected outcome for " << name;
        EXPECT_EQ(got.added, want->second.added) << realOut;
        EXPECT_EQ(got.skipped, want->second.skipped) << realOut;

        // The records, field by field.
        const std::vector<std::string>& wanted = records[name];
        ASSERT_EQ(filed.size(), wanted.size());
        for (size_t i = 0; i < filed.size(); ++i) {
            // Six fields for a US record, a seventh (the country) for one abroad.
            const std::vector<std::string> fields = SplitOn(wanted[i], '^');
            ASSERT_TRUE(fields.size() == 6u || fields.size() == 7u) << wanted[i];
            for (int f = AddresseeRecord::Name; f <= AddresseeRecord::Zip; ++f) {
                EXPECT_EQ(filed[i].Get(f), fields[static_cast<size_t>(f)]) << wanted[i] << " field " << f;
            }
            EXPECT_EQ(filed[i].Get(AddresseeRecord::Country), fields.size() == 7u ? fields[6] : "") << wanted[i];
            ++named;
        }
        added += got.added;
        for (const auto& [reason, count] : got.skipped) skipped += count;
    }
    EXPECT_EQ(files, static_cast<int>(expected.size()));
    EXPECT_GE(named, 30);
    std::printf("contacts corpus: %d files, %d records added, %d cards skipped\n", files, added, skipped);
}

}  // namespace
}  // namespace qm

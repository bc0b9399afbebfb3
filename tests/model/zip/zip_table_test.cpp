/*
 * Tests the ZIP table that fills City and State from a ZIP code. LoadZipTable reads envelope.dat
 * from the start folder and skips the first line. It decodes every other line with
 * DecodeBase64Line into "zip^city^state" and files entries into buckets by their first character.
 * AutofillCityState looks up the ZIP through ZipLookup, which pairs the table with a disabled flag
 * that ToggleZipLookup flips together with a check mark. The fixture writes envelope.dat into a
 * temporary folder, and each test reloads the table from it.
 */
#include "model/zip/zip_table.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/temp_folder.h"
#include "model/zip/base64.h"

namespace qm {
namespace {

// A padded Base64 encoder used to build database lines for the decoder to read back. Each three
// bytes give four characters, and a short last group is padded: "AB" gives "QUI=".
std::string Encode(const std::string& text) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < text.size(); i += 3) {
        // The first byte fills the top 8 of 24 bits. Missing second or third bytes stay zero, and
        // their output places become '='.
        unsigned n = static_cast<unsigned char>(text[i]) << 16;
        if (i + 1 < text.size()) n |= static_cast<unsigned char>(text[i + 1]) << 8;
        if (i + 2 < text.size()) n |= static_cast<unsigned char>(text[i + 2]);
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += i + 1 < text.size() ? alphabet[(n >> 6) & 63] : '=';
        out += i + 2 < text.size() ? alphabet[n & 63] : '=';
    }
    return out;
}

// Decoding works in groups of four characters. Characters outside the alphabet are dropped, and a
// partial last group gives nothing. Both "+/" and "-_" are accepted for the last two values.
TEST(DecodeBase64Line, DecodesCompleteGroupsOnly) {
    struct Case {
        std::string line;
        std::string text;
    };
    const Case cases[] = {
        {"OTAyMTBeQmV2ZXJseSBIaWxsc15DQQ==", "90210^Beverly Hills^CA"},
        {"QUJD", "ABC"},
        {"QUI=", "AB"},
        {"QQ==", "A"},
        {"QUJDRA", "ABC"},         // a partial last group is dropped
        {"QU JD\t!*", "ABC"},      // characters outside the alphabet are skipped
        {"-_-_", "\xFB\xFF\xBF"},  // "-" and "_" stand for "+" and "/"
        {"+/+/", "\xFB\xFF\xBF"},
        {"", ""},
        {"=QUJ", ""},  // padding out of place gives nothing
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeBase64Line(c.line), c.text) << c.line;
    // 2000 bytes encode to 667 groups and would decode to 2000 bytes, but the result stops at
    // 1024.
    EXPECT_EQ(DecodeBase64Line(Encode(std::string(2000, 'z'))), std::string(1024, 'z'));
}

// startFolder starts as the temporary folder and can be changed before loading. lookup holds the
// table and the disabled flag that autofill reads.
class ZipTableTest : public ::testing::Test {
protected:
    void WriteDatabase(const std::string& bytes) { test::WriteBytes(folder.File("envelope.dat"), bytes); }
    // The qm:: prefix sends the call to the free function rather than to this member of the same
    // name.
    Outcome LoadZipTable() { return qm::LoadZipTable(startFolder, lookup.table); }
    const ZipEntry* FindZip(std::string_view zip) const { return lookup.table.Find(zip); }
    ZipTable& Zips() { return lookup.table; }

    test::TempFolder folder;
    std::string startFolder = folder.path();
    ZipLookup lookup;
};

// City, State and ZIP are kept as plain strings, so the test can read what autofill set.
struct FakeFields final : AutofillFields {
    std::string city, state, zip;
    std::string City() const override { return city; }
    std::string State() const override { return state; }
    std::string Zip() const override { return zip; }
    void SetCity(const std::string& text) override { city = text; }
    void SetState(const std::string& text) override { state = text; }
};

// The check mark's state is kept in a plain bool, so the test can read and set it.
struct FakeCheck final : CheckMark {
    bool checked = false;
    bool Checked() const override { return checked; }
    void SetChecked(bool c) override { checked = c; }
};

TEST_F(ZipTableTest, AutofillFollowsTheFieldRules) {
    // The second 10001 line comes after the first one, and "123" is a three-character ZIP.
    WriteDatabase("header\r\n" + Encode("90210^Beverly Hills^CA") + "\r\n" + Encode("10001^New York^NY") + "\r\n" +
                  Encode("10001^Duplicate^XX") + "\r\n" + Encode("123^Three^TD") + "\r\n");
    ASSERT_TRUE(LoadZipTable());
    struct Case {
        const char* what;
        std::string cityBefore, stateBefore, zip;
        std::string city, state;
    };
    const Case cases[] = {
        {"known ZIP", "", "", "90210", "Beverly Hills", "CA"},
        {"ZIP+4 uses the first five", "", "", "90210-1234", "Beverly Hills", "CA"},
        {"leading space: not found, fields emptied", "", "", " 90210", "", ""},
        {"City filled: nothing changes", "Somewhere", "", "90210", "Somewhere", ""},
        {"State filled: nothing changes", "", "ZZ", "90210", "", "ZZ"},
        {"City of spaces counts as blank", "   ", "", "90210", "Beverly Hills", "CA"},
        {"tab is not blank", "\t", "", "90210", "\t", ""},
        {"empty ZIP empties City and State", "  ", " ", "", "", ""},
        {"duplicate: the first wins", "", "", "10001", "New York", "NY"},
        {"three digits match only three digits", "", "", "123", "Three", "TD"},
        {"unknown ZIP", "", "", "99999", "", ""},
    };
    for (const Case& c : cases) {
        FakeFields fields;
        fields.city = c.cityBefore;
        fields.state = c.stateBefore;
        fields.zip = c.zip;
        // Filling happens only when City and State are both blank. Spaces count as blank, but a
        // tab does not. An empty or unknown ZIP empties both fields. A ZIP+4 is matched on its
        // first five characters, so a leading space shifts the match and nothing is found.
        AutofillCityState(fields, lookup);
        EXPECT_EQ(fields.city, c.city) << c.what;
        EXPECT_EQ(fields.state, c.state) << c.what;
        EXPECT_EQ(fields.zip, c.zip) << c.what;  // the ZIP field keeps its whole text
    }
}

// The toggle checks the mark and disables the lookup in one step. While disabled, autofill leaves
// even blank fields alone.
TEST_F(ZipTableTest, TheSwitchTurnsTheLookupOffAndOn) {
    WriteDatabase("h\r\n" + Encode("90210^Beverly Hills^CA") + "\r\n");
    ASSERT_TRUE(LoadZipTable());
    FakeCheck mark;
    ToggleZipLookup(mark, lookup);
    EXPECT_TRUE(mark.checked);
    EXPECT_TRUE(lookup.disabled);
    FakeFields fields;
    fields.zip = "90210";
    AutofillCityState(fields, lookup);
    EXPECT_EQ(fields.city, "");
    ToggleZipLookup(mark, lookup);
    EXPECT_FALSE(mark.checked);
    AutofillCityState(fields, lookup);
    EXPECT_EQ(fields.city, "Beverly Hills");

    ToggleZipLookup(mark, lookup);
    // Clearing the flag directly, while the mark stays checked, shows that autofill follows
    // lookup.disabled and not the mark.
    lookup.disabled = false;  // the window was built again
    fields.city.clear();
    fields.state.clear();
    AutofillCityState(fields, lookup);
    EXPECT_EQ(fields.city, "Beverly Hills");
}

TEST_F(ZipTableTest, LoaderReadsLinesAsTheyCome) {
    // LF, CR and CRLF each end a line, so "\n\r" leaves an empty line between them. The first line
    // is skipped as a header even though it decodes to a valid entry.
    WriteDatabase(Encode("90210^Header^HH") + "\n" +      // a header that decodes to an entry
                  Encode("55555^Partial^PP") + "QUJ\r" +  // a trailing partial group
                  "\r\n" +                                // an empty line: no entry
                  "MzMzMzNeRGFzaF5E-w==\r\n" +            // "-" in place of "+"
                  Encode("A1^Letter^LL") + "\n\r" +       // LF then CR: another empty line, no entry
                  Encode("77777") + "\r\n" +              // missing fields read empty
                  Encode("44444^City^ST^extra") + "\r\n" + Encode("10001^New York^NY"));  // no ending on the last line
    ASSERT_TRUE(LoadZipTable());
    EXPECT_EQ(FindZip("90210"), nullptr);
    ASSERT_NE(FindZip("55555"), nullptr);
    EXPECT_EQ(FindZip("55555")->City, "Partial");
    EXPECT_EQ(FindZip("55555")->State, "PP");
    ASSERT_NE(FindZip("33333"), nullptr);
    // The last byte of this record is turned from the Western code page into program text, giving
    // "û".
    EXPECT_EQ(FindZip("33333")->State, "D\u00fb");  // the Western code page, read as program text
    ASSERT_NE(FindZip("A1"), nullptr);
    // Entries are filed by the ZIP's first character. "A1" lands in bucket 0, and no other ZIP
    // here starts with 0.
    EXPECT_EQ(Zips().Bucket(0).size(), 1u);  // A1 alone
    ASSERT_NE(FindZip("77777"), nullptr);
    EXPECT_EQ(FindZip("77777")->City, "");
    EXPECT_EQ(FindZip("44444")->State, "ST");
    EXPECT_NE(FindZip("10001"), nullptr);
    // Six entries: 55555, 33333, A1, 77777, 44444 and 10001. The header and the empty lines add
    // none.
    EXPECT_EQ(Zips().Size(), 6u);
}

// All 7005 ZIPs start with 5, so they share bucket 5. The last one is "5" followed by 10000 +
// 7004, which is "517004".
TEST_F(ZipTableTest, ABucketKeepsMoreThanSevenThousandEntries) {
    std::string file = "h\r\n";
    for (int i = 0; i < 7005; ++i) file += Encode("5" + std::to_string(10000 + i) + "^C^S") + "\r\n";
    WriteDatabase(file);
    ASSERT_TRUE(LoadZipTable());
    EXPECT_EQ(Zips().Bucket(5).size(), 7005u);
    ASSERT_NE(FindZip("517004"), nullptr);
}

// The first pass has only "Envelope.dat", which differs in case, so "envelope.dat" is missing. The
// second pass makes "envelope.dat" a folder. Both fail with the lowercase path and an empty table,
// and autofill then empties the blank City as it does for an unknown ZIP.
TEST_F(ZipTableTest, MissingOrUnreadableDatabaseFailsWithItsPath) {
    for (bool unreadable : {false, true}) {
        if (unreadable) {
            ASSERT_EQ(::mkdir(folder.File("envelope.dat").c_str(), 0755), 0);
        }
        test::WriteBytes(folder.File("Envelope.dat"), "h\r\n" + Encode("90210^Beverly Hills^CA") + "\r\n");
        const Outcome loaded = LoadZipTable();
        EXPECT_FALSE(loaded.ok) << unreadable;
        EXPECT_EQ(loaded.path, folder.File("envelope.dat"));
        EXPECT_FALSE(loaded.reason.empty());
        EXPECT_EQ(Zips().Size(), 0u);
        FakeFields fields;
        fields.city = " ";
        fields.zip = "90210";
        AutofillCityState(fields, lookup);  // no fill
        EXPECT_EQ(fields.city, "");
    }
}

// Ten million empty lines and a line with no Base64 characters add nothing. Only the one decoded
// entry ends up in the table.
TEST_F(ZipTableTest, MemoryFollowsTheEntriesNotTheLines) {
    WriteDatabase("h\r\n" + std::string(10'000'000, '\n') + Encode("90210^Beverly Hills^CA") + "\r\n" +
                  std::string(1000, '#') + "\r\n");  // a line of no Base64 decodes to nothing
    ASSERT_TRUE(LoadZipTable());
    EXPECT_EQ(Zips().Size(), 1u);
    EXPECT_EQ(FindZip("90210")->City, "Beverly Hills");

    std::string many = "h\r\n";
    // This is one entry more than kMaxZipEntries. The load is refused and the table is left empty,
    // not partly filled.
    for (size_t i = 0; i <= kMaxZipEntries; ++i) many += "MQ==\n";  // "1": an entry each
    WriteDatabase(many);
    const Outcome refused = LoadZipTable();
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(Zips().Size(), 0u);

    WriteDatabase("");
    // Truncating to 100 GiB makes a sparse file. The size check refuses it before any read.
    ASSERT_EQ(::truncate(folder.File("envelope.dat").c_str(), 100LL << 30), 0);  // sparse: nothing is read
    EXPECT_EQ(LoadZipTable().reason, "File too large");

    // Valid lines past the size bound are refused by the size alone, unparsed.
    std::string large = "h\r\n";
    const std::string line = Encode("90210^Beverly Hills^CA") + "\r\n";
    while (large.size() <= kMaxZipDatabaseBytes) large += line;
    WriteDatabase(large);
    EXPECT_EQ(LoadZipTable().reason, "File too large");
    EXPECT_EQ(Zips().Size(), 0u);
}

// The database shipped in the source tree holds 42555 entries, and each digit bucket stays within
// 7000.
TEST_F(ZipTableTest, TheDeliveredDatabase) {
    startFolder = std::string(QUILLMARK_SOURCE_DIR) + "/data/";
    ASSERT_TRUE(LoadZipTable());
    EXPECT_EQ(Zips().Size(), 42555u);
    struct Known {
        const char* zip;
        const char* city;
        const char* state;
    };
    for (Known k : {Known{"90210", "Beverly Hills", "CA"}, Known{"10001", "New York", "NY"},
                    Known{"00501", "Holtsville", "NY"}}) {
        const ZipEntry* entry = FindZip(k.zip);
        ASSERT_NE(entry, nullptr) << k.zip;
        EXPECT_EQ(entry->City, k.city);
        EXPECT_EQ(entry->State, k.state);
    }
    for (int b = 0; b < 10; ++b) EXPECT_LE(Zips().Bucket(b).size(), 7000u) << "bucket " << b;
}

}  // namespace
}  // namespace qm

// quillmark-batch, run as the program runs it, on books and contact files
// made for the tests.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "support/qt_hooks.h"
#include "batch/batch.h"
#include "model/envelope/envelope_size.h"
#include "text/text.h"
#include "desktop/printing/print_command.h"
#include "model/addressbook/address_book.h"
#include "model/envelope/envelope.h"
#include "model/settings/startup.h"
#include "os/files.h"
#include "printing/print_pack.h"
#include "printing/printers.h"
#include "support/pdf_words.h"
#include "support/temp_folder.h"
#include "text/encoding.h"
#include "text/letters.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <regex>

namespace qm {
namespace {

const std::string kFixtures = std::string(QUILLMARK_SOURCE_DIR) + "/tests/batch/fixtures/";

struct BatchRun {
    int code;
    std::string out, err;
};

class BatchTest : public ::testing::Test {
protected:
    BatchTest()
        : home_("HOME", folder.path().c_str()),
          profile_("ALLUSERSPROFILE", folder.path().c_str()),
          cwd_(std::string(QUILLMARK_SOURCE_DIR) + "/data") {}

    BatchRun Batch(std::vector<std::string> arguments) {
        std::ostringstream out, err;
        BatchStreams io{out, err, false};
        const int code = RunBatch(arguments, io);
        return {code, out.str(), err.str()};
    }
    std::string Book(const std::string& name) const { return folder.File(name); }

    test::TempFolder folder;
    const std::string kThree =
        "Zed Zane^9 Z St^^Zville^WY^99999^0^1\r\nAl Abbot^1 A St^^Aville^AA^33333^1^1\r\n"
        "Bo Brown^2 B St^Apt 2^Bville^KY^22222^2^1\r\nHidden^3 H St^^H^HI^11111^3^0\r\n";

private:
    test::ScopedEnv home_, profile_;
    test::WorkingFolder cwd_;
};

TEST_F(BatchTest, ImportedContactsLandInTheBookByteForByte) {
    struct Case {
        const char* file;
        std::string book;
        std::string report;
    };
    const Case cases[] = {
        // An address abroad is filed with its country: Germany and France.
        // A Polish "ł" makes the book UTF-8, every letter kept.
        {"phone.vcf",
         "\xEF\xBB\xBF"
         "Dr. John Q. Smith^12 Elm Street^Rear entrance, Apt 4B^Austin^TX^78701-1234^0^1\r\n"
         "Hans Mueller^Hauptstrasse 5^^Berlin^^10115^1^1^DE\r\n"
         "Mar\u00eda Garc\u00eda^100 Calle \u00d1and\u00fa Sur^^San Jos\u00e9^CA^95113^2^1\r\n"
         "Ola , Wiktor Ko\u0142odziej^9 Home Ln^^Trenton^NJ^08608^3^1\r\n"
         "Widgets Unlimited^77 Commerce St^Suite 210^New York^NY^10001^4^1\r\n",
         "skipped: PATH, card 6 (line 35), No Address Person: no postal address\n"
         "added 5, already present 0, skipped 1\n"},
        {"google.csv",
         "Blue Sky Bakery^400 Main St^Suite 2^New York^NY^10001^0^1\r\n"
         "Grace Hopper^33 Oak Street^Unit 7^Arlington^VA^22201^1^1\r\n"
         "Pierre Dupont^8 Rue de Rivoli^^Paris^^75001^2^1^FR\r\n",
         "added 3, already present 0, skipped 0\n"},
        {"outlook.csv",
         "Ada Lovelace^5 Byron Ct^Flat 3^Cambridge^MA^02138^0^1\r\n"
         "Gears, Cogs & Co^77 Sprocket Rd^^Toledo^OH^43604^1^1\r\n",
         "skipped: PATH, line 4, Nobody Here: no postal address\nadded 2, already present 0, skipped 1\n"},
        // A company beside one unlabelled address, as a spreadsheet saves it: the
        // person, the company, the street with its suite, the city line.
        {"company.csv", "Pat Lee^Acme Widgets, Inc.^500 Industrial Pkwy Suite 210^Dayton^OH^45402^0^1\r\n",
         "added 1, already present 0, skipped 0\n"},
        {"plain.csv",
         "Lincoln, Abraham^413 S. 8th St^Rear door^Springfield^IL^62701^0^1\r\n"
         "Quote \"Q\" Person^9 Hill Rd^^Beverly Hills^CA^90210^1^1\r\n",
         "added 2, already present 0, skipped 0\n"},
    };
    for (const Case& c : cases) {
        const std::string book = Book(std::string(c.file) + ".adb");
        const std::string path = kFixtures + c.file;
        const BatchRun run = Batch({"import", "--book", book, path});
        EXPECT_EQ(run.code, kBatchDone) << c.file << run.err;
        EXPECT_EQ(test::ReadBytes(book), c.book) << c.file;
        std::string report = c.report;
        for (size_t at; (at = report.find("PATH")) != std::string::npos;) report.replace(at, 4, path);
        EXPECT_EQ(run.out, report) << c.file;
        // A second import adds nothing: every contact is there already.
        const BatchRun again = Batch({"import", "--book", book, path});
        EXPECT_EQ(test::ReadBytes(book), c.book) << c.file;
        EXPECT_NE(again.out.find("added 0, already present"), std::string::npos) << again.out;
    }
}

// A file that cannot be read is said on its own line and counted in the summary.
TEST_F(BatchTest, TheSummaryCountsTheFilesThatCouldNotBeRead) {
    const BatchRun run =
        Batch({"import", "--book", Book("Some.adb"), kFixtures + "plain.csv", folder.File("nothing.vcf")});
    ASSERT_EQ(run.code, kBatchDone) << run.err;
    EXPECT_NE(run.err.find("cannot read " + folder.File("nothing.vcf")), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "added 2, already present 0, skipped 0, 1 file not read\n");
}

// abook's own file is no contacts file Quillmark reads: said in one line,
// nothing added, not a list of its settings taken for contacts.
TEST_F(BatchTest, AnotherProgramsOwnFileIsSaidToBeNoContactsFile) {
    test::WriteBytes(folder.File("addressbook"),
                     "# abook addressbook file\n\n[format]\nprogram=abook\nversion=0.6.1\n\n\n[0]\nname=Ann Lee\n"
                     "email=ann@example.com\naddress=1 A St\ncity=Austin\nstate=TX\nzip=78701\ncountry=USA\n");
    const BatchRun run = Batch({"import", "--book", Book("Some.adb"), folder.File("addressbook")});
    EXPECT_EQ(run.code, kBatchFailed);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(": no contacts file Quillmark reads: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("vCard (.vcf), LDIF (.ldif), and CSV"), std::string::npos) << run.err;
    EXPECT_FALSE(test::Exists(Book("Some.adb")));
}

TEST_F(BatchTest, ADryRunReportsAndWritesNothing) {
    const BatchRun run = Batch({"import", "--dry-run", "--book", Book("Dry.adb"), kFixtures + "outlook.csv"});
    EXPECT_EQ(run.code, kBatchDone);
    EXPECT_NE(run.out.find("would add 2, already present 0, skipped 1"), std::string::npos) << run.out;
    EXPECT_FALSE(test::Exists(Book("Dry.adb")));
    EXPECT_FALSE(test::Exists(Book(".Dry.adb.lock")));
}

TEST_F(BatchTest, PrintWritesOnePdfOfTheListedRecordsAndLeavesTheBookAlone) {
    test::WriteBytes(Book("Clients.adb"), kThree);
    const std::string pdf = folder.File("clients.pdf");
    const BatchRun run = Batch({"print", "--book", Book("Clients.adb"), "--pdf", pdf});
    ASSERT_EQ(run.code, kBatchDone) << run.err;
    EXPECT_EQ(run.out, "3 envelopes printed to the file " + pdf + "\n");
    EXPECT_EQ(test::ReadBytes(Book("Clients.adb")), kThree);  // not sorted, rewritten or backed up
    EXPECT_FALSE(test::Exists(Book("Clients.bak")));
    EXPECT_FALSE(test::Exists(Book("Clients.inf")));
    EXPECT_EQ(test::PdfPageCount(pdf), 3);
    EXPECT_EQ(test::PdfPageSize(pdf), "684 x 297 pts");

    // Each page is what the desktop program's print command prints for the record.
    std::vector<AddresseeRecord> records;
    ASSERT_TRUE(ReadAddressBook(Book("Clients.adb"), records));
    std::erase_if(records, [](const AddresseeRecord& r) { return r.Get(AddresseeRecord::ListFlag) != "1"; });
    const std::vector<std::string> names = {"AL", "BO", "ZED"};
    platform::PrintSystem system;
    for (int page = 1; page <= 3; ++page) {
        BookSettings book;
        const Envelope envelope =
            BuildEnvelope(TextsFromRecord(records[static_cast<size_t>(page - 1)], book), book, {}, CountryTable{});
        ASSERT_TRUE(PrintOneEnvelope(platform::Printing(), platform::kPdfPrinterName, envelope));
        const std::string single = platform::Printing().LastPdfFile();
        const auto want = test::PdfWords(single, 1);
        const auto got = test::PdfWords(pdf, page);
        const test::PdfWord* expected = test::FindWord(want, names[static_cast<size_t>(page - 1)]);
        const test::PdfWord* printed = test::FindWord(got, names[static_cast<size_t>(page - 1)]);
        ASSERT_NE(expected, nullptr) << page;
        ASSERT_NE(printed, nullptr) << page;
        EXPECT_NEAR(printed->xMin, expected->xMin, 0.5) << page;
        EXPECT_NEAR(printed->yMin, expected->yMin, 0.5) << page;
        EXPECT_EQ(got.size(), want.size()) << page;
    }
}

// The page's text lines, top to bottom: words whose tops are within two
// points of each other, left to right, apart by one space.
std::vector<std::string> PdfLines(const std::string& pdf, int page) {
    std::vector<test::PdfWord> words = test::PdfWords(pdf, page);
    std::sort(words.begin(), words.end(), [](const test::PdfWord& a, const test::PdfWord& b) {
        return std::abs(a.yMin - b.yMin) > 2 ? a.yMin < b.yMin : a.xMin < b.xMin;
    });
    std::vector<std::string> lines;
    double top = -100;
    for (const test::PdfWord& w : words) {
        if (std::abs(w.yMin - top) > 2) {
            lines.emplace_back();
            top = w.yMin;
        } else {
            lines.back() += " ";
        }
        lines.back() += w.text;
    }
    return lines;
}

// Envelopes abroad, printed through the same code as every envelope: each
// addressee block ends with its country's own lines and the country's name,
// as the country's post prints them; a United States envelope is unchanged.
TEST_F(BatchTest, EachEnvelopeAbroadIsLaidOutAsItsCountrysPostReadsIt) {
    const struct {
        std::string record;
        std::vector<std::string> block;  // the addressee block's lines, as printed
    } cases[] = {
        {"Ann Lee^111 Wellington St^^Ottawa^ON^K1A 0A9^0^1^CA",
         {"ANN LEE", "111 WELLINGTON ST", "OTTAWA ON K1A 0A9", "CANADA"}},
        {"Bea Hill^10 Downing Street^^London^^SW1A 2AA^1^1^GB",
         {"BEA HILL", "10 DOWNING STREET", "LONDON", "SW1A 2AA", "UNITED KINGDOM"}},
        {"Cal Bauer^Invalidenstrasse 117^^Berlin^^10115^2^1^DE",
         {"CAL BAUER", "INVALIDENSTRASSE 117", "10115 BERLIN", "GERMANY"}},
        {"Dee Dupont^55 rue du Faubourg^^Paris^^75008^3^1^FR",
         {"DEE DUPONT", "55 RUE DU FAUBOURG", "75008 PARIS", "FRANCE"}},
        {"Eri Yamada^1-1 Chiyoda, Chiyoda-ku^^^Tokyo^100-8994^4^1^JP",
         {"ERI YAMADA", "1-1 CHIYODA, CHIYODA-KU, TOKYO", "100-8994", "JAPAN"}},
        {"Fay Lee^1 Macquarie St^^Sydney^NSW^2000^5^1^AU",
         {"FAY LEE", "1 MACQUARIE ST", "SYDNEY NSW 2000", "AUSTRALIA"}},
        {"Gil Ruiz^Av. Reforma 222^Piso 3^Mexico City^CDMX^06600^6^1^MX",
         {"GIL RUIZ", "AV. REFORMA 222", "PISO 3", "06600 MEXICO CITY, CDMX", "MEXICO"}},
        {"Hal Silva^Av. Paulista 1578^^S\xE3o Paulo^SP^01310-200^7^1^BR",
         {"HAL SILVA", "AV. PAULISTA 1578", Cp1252ToUtf8("S\xC3O PAULO-SP"), "01310-200", "BRAZIL"}},
        {"Ian Murphy^1 Main Street^^Dublin^^D02 X285^8^1^IE",
         {"IAN MURPHY", "1 MAIN STREET", "DUBLIN", "D02 X285", "IRELAND"}},
        {"Jan de Vries^Dam 1^^Amsterdam^^1012 JS^9^1^NL",
         {"JAN DE VRIES", "DAM 1", "1012 JS AMSTERDAM", "NETHERLANDS"}},
        {"Kim Ray^1 A St^^Austin^TX^78701^10^1", {"KIM RAY", "1 A ST", "AUSTIN TX 78701"}},
    };
    std::string book;
    for (const auto& c : cases) book += c.record + "\r\n";
    test::WriteBytes(Book("World.adb"), book);
    const std::string pdf = folder.File("world.pdf");
    const BatchRun run = Batch({"print", "--book", Book("World.adb"), "--pdf", pdf});
    ASSERT_EQ(run.code, kBatchDone) << run.err;
    ASSERT_EQ(test::PdfPageCount(pdf), static_cast<int>(std::size(cases)));
    int page = 0;
    for (const auto& c : cases) {
        const std::vector<std::string> lines = PdfLines(pdf, ++page);
        ASSERT_GE(lines.size(), c.block.size()) << c.record;
        // The block is the last thing on the envelope: nothing follows the country's name.
        const std::vector<std::string> last(lines.end() - static_cast<std::ptrdiff_t>(c.block.size()), lines.end());
        EXPECT_EQ(last, c.block) << c.record;
    }
    // The list shows each record's country; ZIP order puts the United States
    // first, then each country's records together.
    const BatchRun list = Batch({"list", "--book", Book("World.adb"), "--zip-order"});
    ASSERT_EQ(list.code, kBatchDone) << list.err;
    const std::vector<std::string> rows = SplitOn(list.out, '\n');
    ASSERT_GE(rows.size(), 11u);
    EXPECT_EQ(rows[0], "Kim Ray\t1 A St\t\tAustin\tTX\t78701");
    EXPECT_EQ(rows[1], "Fay Lee\t1 Macquarie St\t\tSydney\tNSW\t2000\tAU");
    EXPECT_EQ(rows[10], "Jan de Vries\tDam 1\t\tAmsterdam\t\t1012 JS\tNL");
}

// A user posting from Germany (the program setting in qm.inf): a German
// addressee gets no country line, an American one "UNITED STATES", and the
// return address on that letter ends with "GERMANY".
TEST_F(BatchTest, TheHomeCountryDecidesWhichEnvelopesAreAbroad) {
    PrepareDataFolder(folder.path() + "/Quillmark/");
    ASSERT_TRUE(StoreHomeCountry(folder.path() + "/Quillmark/", "DE"));
    test::WriteBytes(Book("Home.adb"),
                     "Cal Bauer^Invalidenstrasse 117^^Berlin^^10115^0^1^DE\r\n"
                     "Kim Ray^1 A St^^Austin^TX^78701^1^1\r\n");
    test::WriteBytes(Book("Home.inf"),
                     "[Sender Address]\r\nName = Ute Kraus\r\nStreet = Dorfstr. 1\r\nCSZ = 89073 Ulm\r\n");
    const std::string pdf = folder.File("home.pdf");
    const BatchRun run = Batch({"print", "--book", Book("Home.adb"), "--pdf", pdf});
    ASSERT_EQ(run.code, kBatchDone) << run.err;
    ASSERT_EQ(test::PdfPageCount(pdf), 2);
    EXPECT_EQ(PdfLines(pdf, 1), (std::vector<std::string>{"UTE KRAUS", "DORFSTR. 1", "89073 ULM", "CAL BAUER",
                                                          "INVALIDENSTRASSE 117", "10115 BERLIN"}));
    EXPECT_EQ(PdfLines(pdf, 2), (std::vector<std::string>{"UTE KRAUS", "DORFSTR. 1", "89073 ULM", "GERMANY", "KIM RAY",
                                                          "1 A ST", "AUSTIN TX 78701", "UNITED STATES"}));
}

TEST_F(BatchTest, ListTakesTheZipOrderAndTheNamePrefix) {
    test::WriteBytes(Book("Clients.adb"), kThree + "Al Aardvark^4 A Rd^^Aville^AA^00100^4^1\r\n");
    const BatchRun byName = Batch({"list", "--book", Book("Clients.adb")});
    EXPECT_EQ(byName.out,
              "Al Aardvark\t4 A Rd\t\tAville\tAA\t00100\nAl Abbot\t1 A St\t\tAville\tAA\t33333\n"
              "Bo Brown\t2 B St\tApt 2\tBville\tKY\t22222\nZed Zane\t9 Z St\t\tZville\tWY\t99999\n");
    const BatchRun byZip = Batch({"list", "--book", Book("Clients.adb"), "--zip-order", "--match", "Al"});
    EXPECT_EQ(byZip.out, "Al Aardvark\t4 A Rd\t\tAville\tAA\t00100\nAl Abbot\t1 A St\t\tAville\tAA\t33333\n");
    const BatchRun print = Batch({"print", "--book", Book("Clients.adb"), "--zip-order", "--match", "Bo", "--copies",
                                  "2", "--pdf", folder.File("bo.pdf")});
    EXPECT_EQ(print.out, "2 envelopes printed to the file " + folder.File("bo.pdf") + "\n");
}

TEST_F(BatchTest, WithoutADestinationTheBooksPdfGoesToTheDocumentsFolder) {
    test::WriteBytes(Book("Clients.adb"), kThree);
    const test::HookGuard onlyPdf = test::ListedPrinters([](std::vector<std::string>& names) {
        names = {platform::kPdfPrinterName};
        return true;
    });
    const BatchRun first = Batch({"print", "--book", Book("Clients.adb")});
    const BatchRun second = Batch({"print", "--book", Book("Clients.adb")});
    const std::string folderOut = folder.path() + "Documents/Quillmark Envelopes/";
    EXPECT_EQ(first.out, "3 envelopes printed to the file " + folderOut + "Quillmark - Clients.pdf\n");
    EXPECT_EQ(second.out, "3 envelopes printed to the file " + folderOut + "Quillmark - Clients (2).pdf\n");
}

TEST_F(BatchTest, ExportThenImportGivesTheSameRecords) {
    test::WriteBytes(Book("Clients.adb"),
                     "Jos\xE9 Mar\xEDn^5 Caf\xE9 Rd, Unit 2^Suite; 3^Reno^NV^89501^0^1\r\n" + kThree);
    std::vector<AddresseeRecord> original;
    ASSERT_TRUE(ReadAddressBook(Book("Clients.adb"), original));
    for (const char* format : {"--csv", "--vcard"}) {
        const std::string file = folder.File(std::string("export") + format);
        ASSERT_EQ(Batch({"export", "--book", Book("Clients.adb"), format, file}).code, kBatchDone);
        const std::string copy = Book(std::string("copy") + format + ".adb");
        ASSERT_EQ(Batch({"import", "--book", copy, file}).code, kBatchDone) << format;
        std::vector<AddresseeRecord> imported;
        ASSERT_TRUE(ReadAddressBook(copy, imported));
        ASSERT_EQ(imported.size(), original.size()) << format;
        for (size_t i = 0; i < imported.size(); ++i) {
            for (int f = AddresseeRecord::Name; f <= AddresseeRecord::Zip; ++f) {
                EXPECT_EQ(imported[i].Get(f), original[i].Get(f)) << format << " record " << i << " field " << f;
            }
        }
    }
    const BatchRun toStdout = Batch({"export", "--book", Book("Clients.adb"), "--csv", "-"});
    EXPECT_EQ(toStdout.out.substr(0, 34), "Name,Street,Suite,City,State,ZIP\r\n");
    EXPECT_NE(toStdout.out.find("Jos\xC3\xA9 Mar\xC3\xADn,\"5 Caf\xC3\xA9 Rd, Unit 2\""), std::string::npos);  // UTF-8
}

// The letters of a text as a PDF's text layer gives them back: compatibility
// forms composed (Arabic presentation forms, CJK radicals), case folded,
// letters only (the vowel signs of Indic scripts and the spaces pdftotext
// puts or leaves out do not count).
std::u32string PrintedLetters(const std::string& utf8) {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString text =
        icu::Normalizer2::getNFKCInstance(status)->normalize(icu::UnicodeString::fromUTF8(utf8), status);
    text.foldCase();
    std::u32string letters;
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        const UChar32 c = text.char32At(i);
        if (U_GET_GC_MASK(c) & U_GC_L_MASK) letters += static_cast<char32_t>(c);
    }
    return letters;
}

// Names and addresses in many scripts go from a contact file into the book,
// back out through list and both exports, and onto the envelopes.
TEST_F(BatchTest, EveryLetterOfEveryScriptGoesThroughTheBookToThePage) {
    struct Person {
        const char* name;
        const char* street;
        const char* city;
        const char* country;  // the card's country; empty: the United States
        const char* zip;
    };
    const Person people[] = {
        {"\u0141ukasz \u017b\u00f3\u0142w", "ul. Floria\u0144ska 1", "Krak\u00f3w", "Poland", "31-019"},
        {"Ji\u0159\u00ed Dvo\u0159\u00e1k", "N\u00e1m\u011bst\u00ed M\u00edru 7", "Praha", "Czechia", "120 00"},
        {"Ay\u015fe G\u00fcne\u015f", "\u0130stiklal Cd. 10", "Beyo\u011flu/\u0130stanbul", "Turkey", "34430"},
        {"\u0393\u03b9\u03ce\u03c1\u03b3\u03bf\u03c2 \u039d\u03b9\u03ba\u03bf\u03bb\u03ac\u03bf\u03c5", "1 Main St",
         "Austin", "", "78701"},
        {"\u0414\u043c\u0438\u0442\u0440\u0438\u0439 \u0418\u0432\u0430\u043d\u043e\u0432",
         "\u0443\u043b. \u0422\u0432\u0435\u0440\u0441\u043a\u0430\u044f 1", "\u041c\u043e\u0441\u043a\u0432\u0430",
         "Russia", "125009"},
        {"\u0645\u062d\u0645\u062f \u0639\u0644\u064a", "2 Main St", "Austin", "", "78701"},
        {"\u05d3\u05d5\u05d3 \u05db\u05d4\u05df", "3 Main St", "Austin", "", "78701"},
        {"\u0905\u0928\u093f\u0932 \u0915\u0941\u092e\u093e\u0930", "4 Main St", "Austin", "", "78701"},
        {"\u0e2a\u0e21\u0e0a\u0e32\u0e22 \u0e43\u0e08\u0e14\u0e35", "5 Main St", "Austin", "", "78701"},
        {"\u738b\u5c0f\u660e", "6 Main St", "Austin", "", "78701"},
        {"\u5c71\u7530\u592a\u90ce", "7 Main St", "Austin", "", "78701"},
        {"\uae40\ubbfc\uc900", "8 Main St", "Austin", "", "78701"},
    };
    std::string cards;
    for (const Person& p : people) {
        cards += std::string("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:") + p.name + "\r\nADR:;;" + p.street + ";" + p.city +
                 ";" + (p.country[0] ? "" : "TX") + ";" + p.zip + ";" + p.country + "\r\nEND:VCARD\r\n";
    }
    test::WriteBytes(folder.File("people.vcf"), cards);
    const std::string book = Book("World.adb");
    const BatchRun imported = Batch({"import", "--book", book, folder.File("people.vcf")});
    ASSERT_EQ(imported.code, kBatchDone) << imported.err;
    EXPECT_EQ(imported.out, "added 12, already present 0, skipped 0\n");
    EXPECT_TRUE(test::ReadBytes(book).starts_with("\xEF\xBB\xBF"));

    const std::string listed = Batch({"list", "--book", book}).out;
    const std::string csv = folder.File("out.csv"), vcf = folder.File("out.vcf");
    ASSERT_EQ(Batch({"export", "--book", book, "--csv", csv}).code, kBatchDone);
    ASSERT_EQ(Batch({"export", "--book", book, "--vcard", vcf}).code, kBatchDone);
    const std::string pdf = folder.File("world.pdf");
    const BatchRun printed = Batch({"print", "--book", book, "--pdf", pdf});
    ASSERT_EQ(printed.code, kBatchDone) << printed.err;
    const std::u32string pages = PrintedLetters(test::RunCommand("pdftotext " + test::Quote(pdf) + " -"));
    for (const Person& p : people) {
        for (const char* text : {p.name, p.street, p.city}) {
            EXPECT_NE(listed.find(text), std::string::npos) << text;
            EXPECT_NE(test::ReadBytes(csv).find(text), std::string::npos) << text;
            EXPECT_NE(test::ReadBytes(vcf).find(text), std::string::npos) << text;
            EXPECT_NE(pages.find(PrintedLetters(text)), std::u32string::npos) << text;
        }
    }
    // The vCard export imports back to the same records.
    const std::string copy = Book("Copy.adb");
    ASSERT_EQ(Batch({"import", "--book", copy, vcf}).code, kBatchDone);
    std::vector<AddresseeRecord> original, again;
    ASSERT_TRUE(ReadAddressBook(book, original));
    ASSERT_TRUE(ReadAddressBook(copy, again));
    EXPECT_EQ(again, original);
}

// A sheet typed in a spreadsheet names its columns its own way: each is read
// by its words, and an address column that is not read is named.
TEST_F(BatchTest, ASheetTypedByHandIsReadByItsColumnsWords) {
    test::WriteBytes(folder.File("calc.csv"),
                     "Name,Street,City,State/Region,Postal code,Country\r\n"
                     "Mario Rossi,Via Roma 1,Napoli,NA,80100,Italy\r\n"
                     "Ana Cruz,1 Calle Luna,San Juan,,00901,Puerto Rico\r\n"
                     "Bo Li,2 Main St,Springfield,IL,62701,\r\n");
    test::WriteBytes(folder.File("two.csv"),
                     "Name,Street,City,County,Postcode,Postcode 2,Country\r\nAnn Hill,1 High St,Leeds,West Yorkshire,"
                     "LS1 1AA,LS2 2BB,England\r\n");
    const std::string book = Book("Sheet.adb");
    const BatchRun calc = Batch({"import", "--book", book, folder.File("calc.csv")});
    EXPECT_EQ(calc.out, "added 3, already present 0, skipped 0\n");
    EXPECT_EQ(test::ReadBytes(book),
              "Ana Cruz^1 Calle Luna^^San Juan^PR^00901^0^1\r\nBo Li^2 Main St^^Springfield^IL^62701^1^1\r\n"
              "Mario Rossi^Via Roma 1^^Napoli^NA^80100^2^1^IT\r\n");
    const BatchRun two = Batch({"import", "--dry-run", "--book", Book("Two.adb"), folder.File("two.csv")});
    EXPECT_EQ(two.out, "note: " + folder.File("two.csv") +
                           ", line 2, Ann Hill: the column \"Postcode 2\" looks like part of an address and is not "
                           "read\nwould add 1, already present 0, skipped 0\n");
}

// No word leaves the envelope: a block too wide is made smaller as a whole,
// then broken at a comma or space; a block that fits is drawn as before.
TEST_F(BatchTest, ALineTooWideForTheEnvelopeIsMadeToFit) {
    const std::string street = "Flat 5A, 18/F, Harbour Centre, 25 Harbour Road, Wan Chai Waterfront District";
    test::WriteBytes(Book("Wide.adb"), "Chan Tai Man^" + street + "^^Wan Chai^^^0^1^HK\r\n");
    test::WriteBytes(Book("Narrow.adb"), "Chan Tai Man^25 Harbour Road^^Wan Chai^^^0^1^HK\r\n");
    for (const char* size : {"#10", "DL", "C6"}) {
        SCOPED_TRACE(size);
        const std::string wide = folder.File(std::string("wide") + size + ".pdf");
        ASSERT_EQ(Batch({"print", "--book", Book("Wide.adb"), "--pdf", wide, "--size", size}).code, kBatchDone);
        const std::vector<test::PdfWord> words = test::PdfWords(wide);
        const double pageWidth = std::stod(test::PdfPageSize(wide));  // "684 x 297 pts"
        std::string read;
        for (const test::PdfWord& w : words) {
            EXPECT_LE(w.xMax, pageWidth - 18) << w.text;  // inside the quarter inch every printer leaves
            read += (read.empty() ? "" : " ") + w.text;
        }
        EXPECT_NE(read.find(UpperCase(street)), std::string::npos) << read;
    }
    // A block that fits is the same with or without the fitting.
    const std::string narrow = folder.File("narrow.pdf");
    ASSERT_EQ(Batch({"print", "--book", Book("Narrow.adb"), "--pdf", narrow}).code, kBatchDone);
    const std::vector<test::PdfWord> narrowWords = test::PdfWords(narrow);
    const test::PdfWord* road = test::FindWord(narrowWords, "HARBOUR");
    ASSERT_NE(road, nullptr);
    EXPECT_NEAR(road->yMax - road->yMin, 16 * 1.15, 3);  // drawn at the 16 points asked
}

TEST_F(BatchTest, FailuresAndBadUsageSayWhyInOneLine) {
    test::WriteBytes(Book("Clients.adb"), kThree);
    test::WriteBytes(folder.File("broken.csv"), "Name,Street,ZIP\r\nAnn,\"1 Open St,12345\r\n");
    struct Case {
        std::vector<std::string> arguments;
        int code;
        std::string err;
    };
    const Case cases[] = {
        {{"frobnicate"}, kBatchUsage, "quillmark-batch: unknown command 'frobnicate'"},
        {{"print", "--colour"}, kBatchUsage, "quillmark-batch: Unknown option 'colour'."},
        {{"print", "--pdf", "a.pdf", "--printer", "P"},
         kBatchUsage,
         "quillmark-batch: print takes --pdf or --printer, not both"},
        {{"print", "--copies", "0"}, kBatchUsage, "quillmark-batch: --copies takes a whole number of at least 1"},
        {{"export", "--book", "x.adb"}, kBatchUsage, "quillmark-batch: export takes --csv FILE or --vcard FILE"},
        {{"list", "--book", folder.File("Missing.adb")},
         kBatchFailed,
         "quillmark-batch: the address book " + folder.File("Missing.adb") +
             " cannot be read: No such file or directory"},
        {{"import", "--book", Book("Clients.adb"), folder.File("nothing.vcf")},
         kBatchFailed,
         "quillmark-batch: cannot read " + folder.File("nothing.vcf") + ": No such file or directory"},
        {{"import", "--book", Book("Clients.adb"), folder.File("broken.csv")},
         kBatchFailed,
         "quillmark-batch: " + folder.File("broken.csv") + ": line 2: a quoted field is not closed"},
    };
    for (const Case& c : cases) {
        const BatchRun run = Batch(c.arguments);
        EXPECT_EQ(run.code, c.code) << c.arguments[0];
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.err) << c.arguments[0];
    }
    EXPECT_EQ(test::ReadBytes(Book("Clients.adb")), kThree);  // untouched by every failure

    // A book another program holds is not changed by an import.
    Outcome held;
    std::optional<BookLock> desktop = BookLock::Acquire({folder.path(), "Clients.adb"}, held);
    ASSERT_TRUE(desktop);
    const BatchRun refused = Batch({"import", "--book", Book("Clients.adb"), kFixtures + "plain.csv"});
    EXPECT_EQ(refused.code, kBatchFailed);
    EXPECT_EQ(refused.err, "quillmark-batch: the address book " + Book("Clients.adb") +
                               " was not changed: it is open in another Quillmark program\n");
    EXPECT_EQ(test::ReadBytes(Book("Clients.adb")), kThree);

    EXPECT_EQ(Batch({"--version"}).out, "quillmark-batch 2.80\n");
    for (const char* command : {"print", "list", "import", "export"}) {
        const BatchRun help = Batch({command, "--help"});
        EXPECT_EQ(help.code, kBatchDone);
        EXPECT_EQ(help.out.rfind(std::string("Usage: quillmark-batch ") + command, 0), 0u) << command;
    }
    // print --help names every size with its dimensions, in UTF-8.
    const std::string printHelp = Batch({"print", "--help"}).out;
    for (const EnvelopeSize& size : EnvelopeSizes()) {
        EXPECT_NE(printHelp.find("  " + EnvelopeSizeLabel(size) + "\n"), std::string::npos) << size.name;
    }
    EXPECT_NE(printHelp.find("  #6\xC2\xBE (3 5/8 x 6 1/2 in)\n"), std::string::npos) << printHelp;
    EXPECT_NE(printHelp.find("  C6/C5 (114 x 229 mm)\n"), std::string::npos) << printHelp;
}

// An account where the desktop program never ran: reading commands find no
// book and make nothing; an import makes the program's files exactly as the
// desktop program's first start does, then the book.
TEST_F(BatchTest, OnAFreshAccountImportMakesTheFirstStartsFilesAndTheBook) {
    const std::string data = folder.path() + "/Quillmark/";  // "ALLUSERSPROFILE" + "/Quillmark/"
    for (const char* command : {"list", "print", "export"}) {
        std::vector<std::string> arguments{command};
        if (std::string(command) == "export") arguments = {"export", "--csv", "-"};
        const BatchRun run = Batch(arguments);
        EXPECT_EQ(run.code, kBatchFailed) << command;
        EXPECT_EQ(run.err, "quillmark-batch: no address book yet: " + data + "Addresses.adb does not exist\n")
            << command;
        EXPECT_FALSE(test::Exists(data)) << command;
    }

    const BatchRun imported = Batch({"import", kFixtures + "plain.csv"});
    ASSERT_EQ(imported.code, kBatchDone) << imported.err;
    EXPECT_EQ(imported.out, "added 2, already present 0, skipped 0\n");
    EXPECT_EQ(test::ReadBytes(data + "Addresses.adb"),
              "Lincoln, Abraham^413 S. 8th St^Rear door^Springfield^IL^62701^0^1\r\n"
              "Quote \"Q\" Person^9 Hill Rd^^Beverly Hills^CA^90210^1^1\r\n");

    // The desktop program's first start in another profile, for comparison.
    test::TempFolder other;
    ProgramFolders folders{other.path() + "/Quillmark/", other.path(), ""};
    AppState app;
    BookSettings book;
    (void)StartProgramSettings(folders, app, book);  // whether the reminder asks does not matter here
    const auto here = [&](std::string bytes) {
        for (size_t at; (at = bytes.find(other.path())) != std::string::npos;)
            bytes.replace(at, other.path().size(), folder.path());
        return bytes;
    };
    const std::string desktopQm = std::regex_replace(test::ReadBytes(other.File("/Quillmark/qm.inf")),
                                                     std::regex("LastCheckValue = [0-9]+\r\n"), "");
    EXPECT_EQ(test::ReadBytes(data + "qm.inf"), here(desktopQm));
    EXPECT_EQ(test::ReadBytes(data + "Addresses.inf"), here(test::ReadBytes(other.File("/Quillmark/Addresses.inf"))));

    // Now there is a book, the reading commands work on it.
    const BatchRun listed = Batch({"list"});
    EXPECT_EQ(listed.code, kBatchDone) << listed.err;
    EXPECT_EQ(listed.out.rfind("Lincoln, Abraham\t", 0), 0u) << listed.out;
}

// A print without a return address says so once, on the error stream, and
// still prints.
TEST_F(BatchTest, PrintWarnsWhenTheEnvelopesHaveNoReturnAddress) {
    test::WriteBytes(Book("Clients.adb"), kThree);
    const std::string pdf = folder.File("c.pdf");
    struct Case {
        const char* what;
        std::string settings;  // empty: no settings file at all
        std::string warning;
    };
    const Case cases[] = {
        {"no settings file", "",
         "quillmark-batch: the settings of " + Book("Clients.adb") +
             " could not be read: No such file or directory; "
             "the envelopes have no return address\n"},
        {"an empty sender block", "[Sender Address]\r\nName = \r\nStreet = \r\nCSZ = \r\n",
         "quillmark-batch: the return address of " + Book("Clients.adb") +
             " is empty; the envelopes have no return "
             "address\n"},
        {"a sender", "[Sender Address]\r\nName = Jane Sender\r\n", ""},
    };
    for (const Case& c : cases) {
        if (!c.settings.empty()) test::WriteBytes(Book("Clients.inf"), c.settings);
        const BatchRun run = Batch({"print", "--book", Book("Clients.adb"), "--pdf", pdf});
        EXPECT_EQ(run.code, kBatchDone) << c.what;
        EXPECT_EQ(run.err.substr(0, run.err.find("printed ")), c.warning) << c.what;
        EXPECT_EQ(test::PdfPageCount(pdf), 3) << c.what;
        std::remove(pdf.c_str());
    }
}

// The program itself, with DISPLAY naming an X server that is not there (a
// stale ssh session, cron): it never needs a display, so it prints anyway.
TEST_F(BatchTest, AGoneDisplayChangesNothing) {
    test::WriteBytes(Book("Clients.adb"), kThree);
    const std::string pdf = folder.File("gone.pdf");
    int code = -1;
    const std::string output = test::RunCommand(
        "env DISPLAY=:97 WAYLAND_DISPLAY=wayland-97 QT_QPA_PLATFORM=xcb '" + std::string(QUILLMARK_BINARY_DIR) +
            "/bin/quillmark-batch' print --book '" + Book("Clients.adb") + "' --pdf '" + pdf + "' 2>&1",
        &code);
    EXPECT_EQ(code, 0) << output;
    EXPECT_NE(output.find("3 envelopes printed to the file " + pdf), std::string::npos) << output;
    EXPECT_EQ(test::PdfPageCount(pdf), 3);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// Results that cannot reach the standard output (here /dev/full) fail the
// command with the system's reason, never a silent exit 0.
TEST_F(BatchTest, AFullOutputIsAFailure) {
    test::WriteBytes(Book("Clients.adb"), kThree);
    const std::string program = std::string(QUILLMARK_BINARY_DIR) + "/bin/quillmark-batch";
    for (const char* command : {"list", "export --csv -", "export --vcard -"}) {
        int code = -1;
        const std::string err = test::RunCommand(
            "'" + program + "' " + command + " --book '" + Book("Clients.adb") + "' 2>&1 >/dev/full", &code);
        EXPECT_EQ(code, kBatchFailed) << command;
        EXPECT_NE(err.find("quillmark-batch: the output could not be written: No space left on device"),
                  std::string::npos)
            << command << ": " << err;
    }
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// No output of any command replaces the book, its backup, its settings, its
// lock or the program's settings files, whatever name or link reaches them,
// nor a folder; --book names an address book.
TEST_F(BatchTest, NoOutputReplacesTheFilesQuillmarkKeeps) {
    const std::string data = folder.path() + "/Quillmark/";  // the data folder of ALLUSERSPROFILE
    ASSERT_TRUE(platform::CreateFolder(data));
    const std::string book = Book("Clients.adb");
    const std::pair<std::string, std::string> files[] = {
        {book, kThree},
        {Book("Clients.bak"), "old\r\n"},
        {Book("Clients.inf"), "[Sender Address]\r\n"},
        {Book(".Clients.adb.lock"), ""},
        {Book("Clients.carddav"), "# Quillmark address book connection, format 1\n"},
        {data + "qm.inf", "[Application]\r\n"},
        {data + "qm.bak", "[Application]\r\n"},
        {data + "printers.inf", "[Office Laser]\r\n"},
    };
    for (const auto& [path, bytes] : files) test::WriteBytes(path, bytes);
    ASSERT_EQ(::symlink(Book("Clients.inf").c_str(), folder.File("innocent.csv").c_str()), 0);
    const struct {
        std::string path;
        std::string what;
    } kept[] = {
        {book, "the address book"},
        {Book("Clients.bak"), "the address book's backup"},
        {folder.File("innocent.csv"), "the address book's settings"},
        {Book(".Clients.adb.lock"), "the address book's lock"},
        {Book("Clients.carddav"), "the address book's connection to its server"},
        {data + "qm.inf", "the program settings"},
        {data + "qm.bak", "the program settings' backup"},
        {data + "printers.inf", "the printer settings"},
        {data, "a folder"},
    };
    const std::vector<std::vector<std::string>> commands = {
        {"print", "--book", book, "--pdf"},
        {"labels", "--sheet", "Avery 5160", "--book", book, "--pdf"},
        {"labels", "--sheet", "Avery 5160", "--return-address", "--book", book, "--pdf"},
        {"export", "--book", book, "--csv"},
        {"export", "--book", book, "--vcard"},
    };
    for (const std::vector<std::string>& command : commands) {
        for (const auto& k : kept) {
            std::vector<std::string> arguments = command;
            arguments.push_back(k.path);
            const BatchRun run = Batch(arguments);
            EXPECT_EQ(run.code, kBatchFailed) << command[0] << " " << k.what;
            EXPECT_EQ(run.err, "quillmark-batch: will not write over " + k.path + ": it is " + k.what + "\n")
                << command[0] << " " << command.back();
        }
    }
    for (const auto& [path, bytes] : files) EXPECT_EQ(test::ReadBytes(path), bytes) << path;

    // A book not made yet is refused by its name alone.
    const BatchRun fresh =
        Batch({"labels", "--sheet", "Avery 5160", "--book", Book("New.adb"), "--pdf", Book("New.adb")});
    EXPECT_EQ(fresh.err, "quillmark-batch: will not write over " + Book("New.adb") + ": it is the address book\n");
    EXPECT_FALSE(test::Exists(Book("New.adb")));
    const BatchRun notABook = Batch({"import", "--book", Book("Clients.inf"), kFixtures + "plain.csv"});
    EXPECT_EQ(notABook.err,
              "quillmark-batch: --book must name an address book (an .adb file): " + Book("Clients.inf") + "\n");
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

TEST_F(BatchTest, ThousandsOfCopiesNeedYes) {
    test::WriteBytes(Book("Clients.adb"), "Al Abbot^1 A St^^Aville^AA^33333^0^1\r\n");
    const std::string pdf = folder.File("many.pdf");
    const BatchRun refused = Batch({"print", "--book", Book("Clients.adb"), "--pdf", pdf, "--copies", "999999999"});
    EXPECT_EQ(refused.code, kBatchUsage);
    EXPECT_EQ(refused.err.substr(0, refused.err.find('\n')),
              "quillmark-batch: --copies 999999999 is more than 1000 envelopes a record; add --yes to print them");
    EXPECT_FALSE(test::Exists(pdf));
    const BatchRun allowed = Batch({"print", "--book", Book("Clients.adb"), "--pdf", pdf, "--copies", "1001", "--yes"});
    EXPECT_EQ(allowed.code, kBatchDone) << allowed.err;
    EXPECT_EQ(test::PdfPageCount(pdf), 1001);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// A device or a FIFO named as the output is written into, never replaced;
// "-" is the standard output; a FIFO nobody reads fails at once.
TEST_F(BatchTest, DevicesAndPipesAreWrittenIntoNeverReplaced) {
    test::WriteBytes(Book("Clients.adb"), kThree);
    const std::string program = "'" + std::string(QUILLMARK_BINARY_DIR) + "/bin/quillmark-batch'";
    const std::string book = " --book '" + Book("Clients.adb") + "'";
    const std::string device = folder.File("null");
    const std::string fifo = folder.File("pipe");
    if (::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) {
        GTEST_SKIP() << "mknod of a copy of /dev/null is refused here (not root)";
    }
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto kind = [](const std::string& path) {
        struct stat info {};
        ::lstat(path.c_str(), &info);
        return info.st_mode & S_IFMT;
    };
    int code = -1;
    for (const std::string& command : {" print --pdf '" + device + "'", " export --csv '" + device + "'"}) {
        const std::string out = test::RunCommand(program + command + book + " 2>&1", &code);
        EXPECT_EQ(code, 0) << command << ": " << out;
        EXPECT_EQ(kind(device), static_cast<mode_t>(S_IFCHR)) << command << ": the device node stays";
    }

    // A reader waits on the FIFO: the PDF goes through it.
    const std::string fromPipe = folder.File("from-pipe.pdf");
    const std::string out = test::RunCommand("(cat '" + fifo + "' > '" + fromPipe + "' &) ; " + program +
                                                 " print --pdf '" + fifo + "'" + book + " 2>&1; sleep 0.2",
                                             &code);
    EXPECT_EQ(code, 0) << out;
    EXPECT_EQ(kind(fifo), static_cast<mode_t>(S_IFIFO));
    EXPECT_EQ(test::PdfPageCount(fromPipe), 3);

    // Nobody reads it: one line and exit 1, without waiting.
    const std::string refused = test::RunCommand(program + " print --pdf '" + fifo + "'" + book + " 2>&1", &code);
    EXPECT_EQ(code, 1);
    EXPECT_NE(refused.find("No such device or address"), std::string::npos) << refused;

    // "-": the PDF on the standard output, what is said on the error stream.
    const std::string toStdout = folder.File("stdout.pdf");
    const std::string said = test::RunCommand(program + " print --pdf -" + book + " 2>&1 >'" + toStdout + "'", &code);
    EXPECT_EQ(code, 0) << said;
    EXPECT_NE(said.find("3 envelopes printed to the file -"), std::string::npos) << said;
    EXPECT_EQ(test::PdfPageCount(toStdout), 3);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// --size prints on another envelope than the book's; the book's own size
// and the PDF printer's feed settings apply without it.
TEST_F(BatchTest, PrintTakesTheSizeAskedTheBooksSizeAndThePrintersFeed) {
    test::WriteBytes(Book("Clients.adb"), kThree);
    const struct {
        std::vector<std::string> extra;
        const char* bookSize;  // the book's settings file, or none
        const char* feed;      // printers.inf, or none
        const char* page;
    } cases[] = {
        {{"--size", "DL"}, nullptr, nullptr, "624 x 312 pts"},
        {{}, "C6", nullptr, "459 x 323 pts"},
        {{"--size", "#10"}, "C6", nullptr, "684 x 297 pts"},
        {{}, nullptr, "[Save as PDF]\r\nFeed Orientation = Portrait Clockwise\r\n", "297 x 684 pts"},
    };
    int n = 0;
    for (const auto& c : cases) {
        std::remove(Book("Clients.inf").c_str());
        std::remove((folder.path() + "/Quillmark/printers.inf").c_str());
        if (c.bookSize) {
            test::WriteBytes(Book("Clients.inf"),
                             std::string("[Printer Defaults]\r\nEnvelope Size = ") + c.bookSize + "\r\n");
        }
        if (c.feed) {
            ::mkdir((folder.path() + "/Quillmark").c_str(), 0700);
            test::WriteBytes(folder.path() + "/Quillmark/printers.inf", c.feed);
        }
        const std::string pdf = folder.File("sized" + std::to_string(n++) + ".pdf");
        std::vector<std::string> arguments = {"print", "--book", Book("Clients.adb"), "--pdf", pdf};
        arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
        const BatchRun run = Batch(arguments);
        ASSERT_EQ(run.code, kBatchDone) << run.err;
        EXPECT_EQ(test::PdfPageSize(pdf), c.page) << n;
    }
    const BatchRun refused = Batch({"print", "--book", Book("Clients.adb"), "--size", "Foolscap"});
    EXPECT_EQ(refused.code, kBatchUsage);
    EXPECT_NE(refused.err.find("--size takes one of #10, #9, #6\xC2\xBE, Monarch (#7\xC2\xBE)"), std::string::npos)
        << refused.err;
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// Delivered files a command cannot read are said, naming the file: damaged
// label sheets refuse the labels command, and missing country data is said
// once however many records abroad are printed.
TEST_F(BatchTest, UnreadableDeliveredFilesAreSaidOnce) {
    test::TempFolder delivered;
    const std::string data = std::string(QUILLMARK_SOURCE_DIR) + "/data/";
    for (const char* file : {"envelope.dat", "NoImage.bmp"})
        test::WriteBytes(delivered.File(file), test::ReadBytes(data + file));
    const std::string labels = test::ReadBytes(data + "labels.dat");
    test::WriteBytes(delivered.File("labels.dat"), labels.substr(0, labels.size() / 3));
    test::WorkingFolder there(delivered.path());
    test::WriteBytes(
        Book("Abroad.adb"),
        "Kai Becker^Invalidenstr. 117^^Berlin^^10115^0^1^DE\r\nAnna Berg^Storgatan 1^^Stockholm^^11122^1^1^SE\r\n");

    const BatchRun refused =
        Batch({"labels", "--sheet", "Avery 5160", "--book", Book("Abroad.adb"), "--pdf", folder.File("l.pdf")});
    EXPECT_EQ(refused.code, kBatchFailed);
    EXPECT_EQ(refused.err.rfind("quillmark-batch: the label sheets " + delivered.File("labels.dat") +
                                    " cannot be read: it is cut short or damaged",
                                0),
              0u)
        << refused.err;
    EXPECT_FALSE(test::Exists(folder.File("l.pdf")));

    const BatchRun printed = Batch({"print", "--book", Book("Abroad.adb"), "--pdf", folder.File("e.pdf")});
    EXPECT_EQ(printed.code, kBatchDone) << printed.err;
    const std::string said = "the country data " + delivered.File("countries.dat") + " cannot be read";
    const size_t first = printed.err.find(said);
    EXPECT_NE(first, std::string::npos) << printed.err;
    EXPECT_EQ(printed.err.find(said, first + 1), std::string::npos) << "said once: " << printed.err;
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// On a round label each line of the address is centred on the label, as on
// any round sticker; on a rectangle the lines start together at the left.
TEST_F(BatchTest, EachLineIsCentredOnARoundLabel) {
    test::WriteBytes(Book("Round.adb"), "Al Abbot^1 A St^^Aville^AA^33333^0^1\r\n");
    const struct {
        const char* sheet;
        bool centred;
    } cases[] = {{"Avery 3112", true}, {"Avery 5160", false}};
    for (const auto& c : cases) {
        const std::string pdf = folder.File("round.pdf");
        const BatchRun run = Batch({"labels", "--sheet", c.sheet, "--book", Book("Round.adb"), "--pdf", pdf});
        ASSERT_EQ(run.code, kBatchDone) << run.err;
        // Each line's words, as one box: by the line's top.
        std::map<long, std::pair<double, double>> lines;
        for (const test::PdfWord& w : test::PdfWords(pdf)) {
            auto [at, added] = lines.try_emplace(std::lround(w.yMin), w.xMin, w.xMax);
            at->second.first = std::min(at->second.first, w.xMin);
            at->second.second = std::max(at->second.second, w.xMax);
        }
        ASSERT_GE(lines.size(), 3u) << c.sheet;  // a long line may be broken in two
        std::vector<double> centres, lefts;
        for (const auto& [top, box] : lines) {
            centres.push_back((box.first + box.second) / 2);
            lefts.push_back(box.first);
        }
        const std::vector<double>& same = c.centred ? centres : lefts;
        for (double v : same) EXPECT_NEAR(v, same.front(), 1.5) << c.sheet;
        if (c.centred) {  // the first label's centre: 12.7 mm in, 38.1 mm across
            EXPECT_NEAR(centres.front(), (12.7 + 38.1 / 2) * 72 / 25.4, 1.5);
        } else {
            EXPECT_GT(std::abs(centres.front() - centres.back()), 3) << "lines of other lengths";
        }
    }
}

}  // namespace
}  // namespace qm

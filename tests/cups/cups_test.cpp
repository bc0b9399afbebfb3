// Printing through a real CUPS spooler: the suite's own daemon with cups-pdf
// queues, reached by the program through Qt's CUPS support.
#include <QApplication>
#include <QComboBox>
#include <filesystem>
#include <sstream>

#include "model/settings/book_settings.h"
#include "batch/batch.h"
#include "cups/cups_fixture.h"
#include "cups/private_spooler.h"
#include "support/pdf_words.h"
#include "desktop/state/controls.h"
#include "desktop/program_fixture.h"
#include "printing/print_pack.h"
#include "printing/render_envelope.h"
#include "printing/test_envelope.h"

namespace qm {
namespace {

using test::CupsPrintTest;
using test::g_spooler;
using test::kQueue;

TEST_F(CupsPrintTest, ThreeCopiesAreThreeCompletedJobsWithTheEnvelope) {
    Start();
    SetText(SenderNameField, "Pat Sender");
    SetText(SenderStreetField, "1 Main St");
    SetText(SenderCityStateZipField, "Springfield, IL 62701");
    SetText(AddresseeNameField, "John Smith");
    SetText(AddresseeStreetField, "12 Elm St");
    SetText(AddresseeCityField, "Austin");
    SetText(AddresseeStateField, "TX");
    SetText(AddresseeZipField, "78701");
    SetText(CopiesField, "3");
    platform::SelectDropDownEntry(MainWindow(), PrinterList, kQueue);
    ASSERT_EQ(Text(PrinterList), kQueue);
    DispatchEvent(program, {platform::EventKind::Command, MainWindow(), KeyF6});
    Pump();

    EXPECT_EQ(g_spooler->WaitForCompletedJobs(kQueue, "Quillmark - JOHN SMITH", 3, 90), 3);
    std::vector<std::string> files = PdfFiles();
    for (int i = 0; i < 50 && files.size() < 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        files = PdfFiles();
    }
    ASSERT_EQ(files.size(), 3u);
    for (const std::string& pdf : files) {
        EXPECT_NE(pdf.find("Quillmark_-_JOHN_SMITH"), std::string::npos) << pdf;  // named after the job
        const std::vector<test::PdfWord> words = test::PdfWords(pdf);
        for (const char* word : {"PAT", "SENDER", "SPRINGFIELD,", "JOHN", "SMITH", "AUSTIN", "78701"}) {
            EXPECT_NE(test::FindWord(words, word), nullptr) << word << " in " << pdf;
        }
        // cups-pdf turns the landscape envelope onto a portrait sheet: what was
        // x is measured up from the bottom. The addressee stands 4.18 in right
        // of and 1.5 in below the sender, as drawn.
        EXPECT_EQ(test::PdfPageSize(pdf), "297 x 684 pts");
        const test::PdfWord* john = test::FindWord(words, "JOHN");
        const test::PdfWord* pat = test::FindWord(words, "PAT");
        ASSERT_TRUE(john && pat);
        EXPECT_NEAR(pat->yMax - john->yMax, 4.18 * 72, 2);
        EXPECT_NEAR(john->xMin - pat->xMin, 1.5 * 72, 2);
    }
    EXPECT_EQ(Text(HintLine).rfind("Saved to", 0), std::string::npos);  // nothing went to the PDF printer
    EXPECT_EQ(Text(AddresseeNameField), "");                            // the addressee was filed
    EXPECT_NE(test::ReadBytes(DataFolder() + "Addresses.adb").find("John Smith^12 Elm St^^Austin^TX^78701^0^1\r\n"),
              std::string::npos);
}

TEST_F(CupsPrintTest, TheOnlyInstalledPrinterIsShownAndBecomesTheDefault) {
    Start();
    EXPECT_EQ(Text(PrinterList), kQueue);  // listed before the built-in PDF printer
    DispatchEvent(program, {platform::EventKind::Command, MainWindow(), KeyEscape});
    EXPECT_NE(test::ReadBytes(DataFolder() + "Addresses.inf").find("Default Printer = " + kQueue + "\r\n"),
              std::string::npos);
}

TEST_F(CupsPrintTest, AStoredPrinterThatNoLongerExistsSelectsTheFirstListed) {
    ASSERT_EQ(g_spooler->AddQueue("AaaGone"), "");
    Start();
    platform::SelectDropDownEntry(MainWindow(), PrinterList, "AaaGone");
    DispatchEvent(program, {platform::EventKind::Command, MainWindow(), KeyEscape});  // stores it as the default
    StopProgram(program);
    g_spooler->RemoveQueue("AaaGone");
    ASSERT_NE(test::ReadBytes(DataFolder() + "Addresses.inf").find("Default Printer = AaaGone\r\n"), std::string::npos);
    Start();
    EXPECT_EQ(Text(PrinterList), kQueue);
}

TEST_F(CupsPrintTest, TheBatchPrintsABookAsOneJobOfAPageEach) {
    test::TempFolder books;
    test::WriteBytes(books.File("Clients.adb"),
                     "Al Abbot^1 A St^^Aville^AA^11111^0^1\r\n"
                     "Bo Brown^2 B St^^Bville^BB^22222^1^1\r\n"
                     "Cy Cole^3 C St^^Cville^CC^33333^2^1\r\n");
    std::ostringstream out, err;
    BatchStreams io{out, err, false};
    ASSERT_EQ(RunBatch({"print", "--book", books.File("Clients.adb"), "--printer", kQueue}, io), kBatchDone)
        << err.str();
    EXPECT_EQ(out.str(), "3 envelopes printed to the printer " + kQueue + "\n");
    EXPECT_EQ(g_spooler->WaitForCompletedJobs(kQueue, "Quillmark - Clients", 1, 90), 1);
    std::vector<std::string> files = PdfFiles();
    for (int i = 0; i < 50 && files.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        files = PdfFiles();
    }
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(test::PdfPageCount(files[0]), 3);
    EXPECT_NE(test::FindWord(test::PdfWords(files[0], 2), "BROWN"), nullptr);
}

// Each envelope size asks the spooler for its own media.
TEST_F(CupsPrintTest, EachSizeAsksForItsMedia) {
    Start();
    platform::PrintPack& pack = platform::Printing();
    const std::vector<std::string> sizes = {"DL", "A7", "#10"};
    for (const std::string& size : sizes) {
        BookSettings book;
        book.EnvelopeSize = size;
        EnvelopeTexts texts;
        texts.Name = "Media " + size;
        ASSERT_TRUE(OpenEnvelopePrinter(pack, kQueue, size, {})) << size;
        pack.SetUnit(0);
        ASSERT_TRUE(pack.StartJob("Quillmark - media")) << size;
        DrawEnvelope(pack, BuildEnvelope(texts, book, {}, CountryTable{}));
        ASSERT_TRUE(pack.EndJob()) << size;
    }
    EXPECT_EQ(g_spooler->WaitForCompletedJobs(kQueue, "Quillmark - media", 3, 90), 3);
    const std::vector<std::string> media = g_spooler->JobAttribute(kQueue, "media");
    ASSERT_GE(media.size(), 3u);
    EXPECT_EQ(
        std::vector<std::string>(media.end() - 3, media.end()),
        (std::vector<std::string>{"iso_dl_110x220mm", "custom_a7-envelope_5.25x7.25in", "na_number-10_4.125x9.5in"}));
    // The page itself is turned: no job asks the spooler to turn it again,
    // nor says (as an option without a value would) that it is not landscape.
    const std::vector<std::string> landscape = g_spooler->JobAttribute(kQueue, "landscape");
    ASSERT_GE(landscape.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(landscape.end() - 3, landscape.end()), std::vector<std::string>(3, "(none)"));
}

// The test envelope's rulers are measured from the envelope's edges, not
// from an assumed quarter-inch margin: on cups-pdf's pages, whose printable
// area starts nearer the edge, the top ruler's "100" stands 100 mm (and half
// a millimetre for its gap) from the left edge.
TEST_F(CupsPrintTest, TheTestEnvelopesMarksAreFromTheEdgesWhateverThePrintersMargins) {
    Start();
    platform::PrintPack& pack = platform::Printing();
    ASSERT_TRUE(OpenEnvelopePrinter(pack, kQueue, "#10", {}));
    // Qt gives cups-pdf's pages margins of their own, not a quarter inch.
    EXPECT_LT(pack.DrawingOrigin().x, Length::Inches(0.2));
    pack.SetUnit(0);
    ASSERT_TRUE(pack.StartJob("Quillmark - test envelope"));
    BookSettings book;
    DrawTestEnvelope(pack, BuildEnvelope({}, book, {}, CountryTable{}));
    ASSERT_TRUE(pack.EndJob());
    ASSERT_EQ(g_spooler->WaitForCompletedJobs(kQueue, "Quillmark - test envelope", 1, 90), 1);
    std::vector<std::string> files = PdfFiles();
    for (int i = 0; i < 50 && files.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        files = PdfFiles();
    }
    ASSERT_EQ(files.size(), 1u);
    ASSERT_EQ(test::PdfPageSize(files[0]), "297 x 684 pts");
    // The landscape envelope stands upright on the page: its distance from
    // the left edge is measured up from the page's bottom.
    constexpr double kPointsPerMm = 72 / 25.4;
    bool found = false;
    for (const test::PdfWord& word : test::PdfWords(files[0])) {
        if (word.text != "100" || word.xMin > 30 * kPointsPerMm) continue;  // the left ruler's "100" stands further in
        found = true;
        EXPECT_NEAR(684 - word.yMax, 100.5 * kPointsPerMm, 1.5);
    }
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace qm

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    if (::access("/etc/cups", W_OK) != 0 || ::access("/usr/sbin/cupsd", X_OK) != 0) {
        std::fprintf(stderr, "the CUPS tests need cupsd and a writable /etc/cups (root)\n");
        return 1;
    }
    qm::test::PrivateSpooler spooler;
    qm::test::g_spooler = &spooler;
    const bool listing = argc > 1 && std::string(argv[1]).rfind("--gtest_list_tests", 0) == 0;
    if (!listing) {
        if (std::string error = spooler.Start(); !error.empty()) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        if (std::string error = spooler.AddQueue(qm::test::kQueue); !error.empty()) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
    int result = 1;
    {
        QApplication application(argc, argv);
        qm::platform::WindowSystem windows;
        if (!windows.Started()) return 1;
        qm::platform::PrintSystem printing;
        result = RUN_ALL_TESTS();
    }
    spooler.Stop();
    return result;
}

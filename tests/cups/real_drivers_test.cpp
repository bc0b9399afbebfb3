// Printing through real printer drivers from Debian's PPD packages, in the
// suite's private spooler, each queue writing what the printer would get to
// a file: HP's PostScript PPD of a LaserJet 4250 (printer-driver-postscript-hp)
// and HP's inkjet driver hpcups for a DeskJet 2130 (printer-driver-hpcups),
// and two label printers' drivers: a DYMO LabelWriter 450
// (printer-driver-dymo) and a Brother QL-570 (printer-driver-ptouch).
// A size the driver lists reaches the printer as that size (the PostScript
// page size, the PCL page size code); a size it does not take is refused
// before anything prints; a feed across a tray asks for the tray's paper.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <climits>
#include <sstream>
#include <vector>

#include "batch/batch.h"
#include "cups/cups_fixture.h"
#include "printing/printer_sizes.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "support/when_modal.h"
#include "text/text.h"
#include "text/encoding.h"

namespace qm {
namespace {

using test::g_spooler;

const std::string kLaser = "HP_LaserJet_4250";
const std::string kLaserA4 = "HP_LaserJet_4250_A4";  // its default paper A4
const std::string kInkjet = "HP_DeskJet_2130";
const std::string kOfficeJet = "HP_OfficeJet_Pro_8710";  // hpcups: its B5 is 176 x 250 mm
const std::string kDymo = "DYMO_LabelWriter_450";        // printer-driver-dymo
const std::string kBrother = "Brother_QL_570";           // printer-driver-ptouch
constexpr int kJobSeconds = 90;

class RealDriverTest : public test::CupsPrintTest {
protected:
    static void SetUpTestSuite() {
        const std::string laser = "postscript-hp:0/ppd/hplip/HP/hp-laserjet_4250-ps.ppd";
        ASSERT_EQ(g_spooler->AddDriverQueue(kLaser, laser), "");
        ASSERT_EQ(g_spooler->AddDriverQueue(kLaserA4, laser, {"PageSize=A4"}), "");
        ASSERT_EQ(g_spooler->AddDriverQueue(kInkjet, "drv:///hpcups.drv/hp-deskjet_2130_series.ppd"), "");
        ASSERT_EQ(g_spooler->AddDriverQueue(kOfficeJet, "drv:///hpcups.drv/hp-officejet_pro_8710.ppd"), "");
        ASSERT_EQ(g_spooler->AddDriverQueue(kDymo, "dymo:0/cups/model/lw450.ppd"), "");
        ASSERT_EQ(g_spooler->AddDriverQueue(kBrother, "ptouch:0/ppd/ptouch-driver/Brother-QL-570-ptouch-ql.ppd"), "");
    }

    // quillmark-batch print of a one-record book; its exit code, and what it said last.
    int BatchPrint(const std::string& printer, const std::string& size, std::string& said) {
        test::WriteBytes(books.File("Clients.adb"), "Al Abbot^1 A St^^Aville^AA^11111^0^1\r\n");
        std::ostringstream out, err;
        BatchStreams io{out, err, false};
        const int code =
            RunBatch({"print", "--book", books.File("Clients.adb"), "--printer", printer, "--size", size}, io);
        const std::string text = code == kBatchDone ? out.str() : err.str();
        const size_t end = text.size() - (text.ends_with('\n') ? 1 : 0);
        const size_t start = text.rfind('\n', end - 1);
        said = text.substr(start == std::string::npos ? 0 : start + 1);
        if (said.ends_with('\n')) said.pop_back();
        return code;
    }
    // What the printer got for the queue's last job, once it completed.
    std::string PrinterGot(const std::string& queue, const std::string& title, int jobs) {
        if (g_spooler->WaitForCompletedJobs(queue, title, jobs, kJobSeconds) < jobs) return "(not completed)";
        return test::ReadBytes(g_spooler->DriverOutput(queue));
    }
    int Jobs(const std::string& queue) const {
        return static_cast<int>(g_spooler->JobAttribute(queue, "media").size());
    }
    void PrintFromWindow(const std::string& queue, const std::string& size) {
        program.book.EnvelopeSize = size;
        SetText(AddresseeNameField, "John Smith");
        SetText(AddresseeStreetField, "12 Elm St");
        SetText(AddresseeCityField, "Austin");
        SetText(AddresseeStateField, "TX");
        SetText(AddresseeZipField, "78701");
        platform::SelectDropDownEntry(MainWindow(), PrinterList, queue);
        DispatchEvent(program, {platform::EventKind::Command, MainWindow(), KeyF6});
        Pump();
    }
    test::TempFolder books;
};

// A size is taken by the dimensions the driver gives it, not by its name:
// hpcups calls its 176 x 250 mm sheet "B5", which Qt's table reads as JIS
// B5 (182 x 257 mm), so the B5 envelope it prints was refused.
TEST_F(RealDriverTest, ASizeIsTakenByTheDriversOwnDimensions) {
    const PrinterMedia officejet = platform::MediaOfPrinter(kOfficeJet);
    ASSERT_TRUE(officejet.known);
    EXPECT_TRUE(Takes(officejet, Length::Mm(176), Length::Mm(250)));
    EXPECT_EQ(SizeRefusal(kOfficeJet, officejet, EnvelopeSizeNamed("B5"), {}), "");
    std::string said;
    EXPECT_EQ(BatchPrint(kOfficeJet, "B5", said), kBatchDone) << said;
}

// What each test queue takes, as its driver says through Qt.
TEST_F(RealDriverTest, EachDriverSaysTheSizesItTakes) {
    const PrinterMedia laser = platform::MediaOfPrinter(kLaser);
    ASSERT_TRUE(laser.known);
    EXPECT_TRUE(Takes(laser, Length::Inches(4.125), Length::Inches(9.5)));  // Env10
    EXPECT_TRUE(Takes(laser, Length::Mm(133), Length::Mm(184)));            // A7, a size of its own
    EXPECT_FALSE(Takes(laser, Length::Mm(229), Length::Mm(324)));           // C4: wider than 216 mm
    EXPECT_EQ(laser.defaultPaper->name, "Letter");
    EXPECT_EQ(platform::MediaOfPrinter(kLaserA4).defaultPaper->name, "A4");
    const PrinterMedia inkjet = platform::MediaOfPrinter(kInkjet);
    ASSERT_TRUE(inkjet.known);
    EXPECT_TRUE(Takes(inkjet, Length::Mm(110), Length::Mm(220)));   // DL
    EXPECT_FALSE(Takes(inkjet, Length::Mm(133), Length::Mm(184)));  // A7: wider than its own sizes, none listed
    EXPECT_FALSE(platform::MediaOfPrinter(platform::kPdfPrinterName).known);
    // Of the program's envelope sizes, those each printer does not take as its own.
    for (const auto& [queue, refused] :
         {std::pair{kLaser, std::vector<std::string>{"9x12", "10x13", "C4", "B4"}},
          std::pair{kInkjet, std::vector<std::string>{"A6", "A7", "A9", "6x9", "6x9\u00bd", "9x12", "10x13", "C4", "B4",
                                                      "B6"}}}) {
        const PrinterMedia media = platform::MediaOfPrinter(queue);
        std::vector<std::string> found;
        for (const EnvelopeSize& size : EnvelopeSizes()) {
            if (!SizeRefusal(queue, media, size, {}).empty()) found.emplace_back(size.name);
        }
        EXPECT_EQ(found, refused) << queue;
    }
}

// A sheet of labels on a real driver: the sheet's paper reaches the printer.
TEST_F(RealDriverTest, ASheetOfLabelsReachesThePrinterOnItsPaper) {
    test::WriteBytes(books.File("Cards.adb"), "Al Abbot^1 A St^^Aville^AA^11111^0^1\r\n");
    std::ostringstream out, err;
    BatchStreams io{out, err, false};
    ASSERT_EQ(
        RunBatch({"labels", "--sheet", "Avery L7160", "--book", books.File("Cards.adb"), "--printer", kLaser}, io),
        kBatchDone)
        << err.str();
    EXPECT_EQ(out.str(), "1 label on 1 sheet of Avery L7160 printed to the printer " + kLaser + "\n");
    const std::string postscript = PrinterGot(kLaser, "Quillmark - Cards labels", 1);
    EXPECT_NE(postscript.find("/PageSize [595 842]"), std::string::npos);  // the PPD's A4
}

// A size the driver lists reaches the printer as that size, from
// quillmark-batch and from the window alike.
TEST_F(RealDriverTest, ASizeTheDriverListsReachesThePrinterAsThatSize) {
    std::string said;
    ASSERT_EQ(BatchPrint(kLaser, "#10", said), kBatchDone) << said;
    const std::string postscript = PrinterGot(kLaser, "Quillmark - Clients", 1);
    EXPECT_NE(postscript.find("/PageSize [297 684]"), std::string::npos);  // the PPD's Env10: 4.125 x 9.5 in
    EXPECT_NE(postscript.find("%%PageBoundingBox: 0 0 297 684"), std::string::npos);

    Start();
    PrintFromWindow(kInkjet, "DL");
    EXPECT_TRUE(dialogs.messages().empty());
    const std::string pcl = PrinterGot(kInkjet, "Quillmark - JOHN SMITH", 1);
    EXPECT_NE(pcl.find("\x1b&l90A"), std::string::npos);  // PCL's page size code of the DL envelope
    EXPECT_EQ(Text(AddresseeNameField), "");              // filed
}

// A size the printer does not take is said before anything prints, with
// the ways out, and nothing is filed.
TEST_F(RealDriverTest, ASizeThePrinterDoesNotTakeIsRefusedBeforeAnythingPrints) {
    const struct {
        const std::string& queue;
        const char* size;
        const char* dimensions;
    } cases[] = {{kLaser, "C4", "229 x 324 mm"}, {kLaser, "10x13", "10 x 13 in"}, {kInkjet, "A7", "5 1/4 x 7 1/4 in"}};
    Start();
    for (const auto& c : cases) {
        const std::string refusal = "The printer " + c.queue + " does not take the " + c.size + " envelope (" +
                                    c.dimensions +
                                    "): it would print on other paper. Choose another envelope size, or feed the "
                                    "envelope across a tray in Printer Setup";
        const int before = Jobs(c.queue);
        std::string said;
        EXPECT_EQ(BatchPrint(c.queue, c.size, said), kBatchFailed) << c.size;
        EXPECT_EQ(said, "quillmark-batch: cannot print on the printer " + c.queue + ": " + refusal);

        const size_t shown = dialogs.messages().size();
        dialogs.ExpectMessage();
        PrintFromWindow(c.queue, c.size);
        ASSERT_EQ(dialogs.messages().size(), shown + 1) << c.size;
        EXPECT_EQ(dialogs.messages().back().text, "Could not print on " + c.queue + ": " + refusal);
        EXPECT_EQ(Text(AddresseeNameField), "John Smith") << "nothing filed";
        EXPECT_TRUE(Store().entries.empty());
        EXPECT_EQ(Jobs(c.queue), before) << "no job reached the spooler";
    }
    // On the terminal, in UTF-8 as the size was typed.
    std::string said;
    EXPECT_EQ(BatchPrint(kInkjet, "6x9\xC2\xBD", said), kBatchFailed);
    EXPECT_TRUE(IsValidUtf8(said)) << said;
    EXPECT_NE(said.find("does not take the 6x9\xC2\xBD envelope"), std::string::npos) << said;
}

// Fed across a tray, the envelope goes on the tray's paper: the printer's
// default (A4 here), and a feed too wide for it is refused with the reason.
TEST_F(RealDriverTest, AFeedAcrossATrayAsksForTheTraysPaper) {
    PrinterFeed feed;
    feed.orientation = FeedOrientation::PortraitClockwise;
    feed.position = FeedPosition::Centre;
    Start();
    ASSERT_TRUE(SavePrinterFeed(DataFolder(), kLaserA4, feed));
    std::string said;
    ASSERT_EQ(BatchPrint(kLaserA4, "DL", said), kBatchDone) << said;
    const std::string postscript = PrinterGot(kLaserA4, "Quillmark - Clients", 1);
    EXPECT_NE(postscript.find("/PageSize [595 842]"), std::string::npos);  // A4
    EXPECT_EQ(g_spooler->JobAttribute(kLaserA4, "media").back(), "A4");

    feed.orientation = FeedOrientation::Landscape;
    ASSERT_TRUE(SavePrinterFeed(DataFolder(), kLaserA4, feed));
    dialogs.ExpectMessage();
    PrintFromWindow(kLaserA4, "#10");
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text,
              "Could not print on " + kLaserA4 +
                  ": A #10 envelope fed Landscape lies 241 mm across the tray, wider than its A4 sheet (210 mm): "
                  "choose another envelope size, or another feed orientation or position in Printer Setup");
}

// Printer Setup lists what the printer takes and lets the tray's paper be
// chosen; the choice is kept for the printer.
TEST_F(RealDriverTest, PrinterSetupShowsTheSizesAndKeepsTheTraysPaper) {
    Start();
    platform::SelectDropDownEntry(MainWindow(), PrinterList, kLaser);
    bool answered = false;
    std::string sizes, firstPaper, refusal;
    test::WhenModal<QWidget>([&](QWidget* setup) {
        answered = true;
        sizes = setup->findChild<QLabel*>(QStringLiteral("SetupSizesLine"))->text().toStdString();
        auto* papers = setup->findChild<QComboBox*>(QStringLiteral("SetupTrayPaperList"));
        firstPaper = papers->itemText(0).toStdString();
        papers->setCurrentText(QStringLiteral("A4"));
        setup->findChild<QComboBox*>(QStringLiteral("SetupPositionList"))->setCurrentIndex(2);  // centred
        refusal = setup->findChild<QLabel*>(QStringLiteral("SetupHint"))->text().toStdString();
        setup->findChild<QComboBox*>(QStringLiteral("SetupOrientationList"))
            ->setCurrentText(QStringLiteral("Portrait Clockwise"));
        QTest::mouseClick(setup->findChild<QPushButton*>(QStringLiteral("SetupOkButton")), Qt::LeftButton);
    });
    DispatchEvent(program, {platform::EventKind::Command, MainWindow(), MenuPrinterSetup});
    Pump();
    ASSERT_TRUE(answered);
    EXPECT_NE(sizes.find("Env Comm10 (105 x 241 mm), Env Monarch (98 x 190 mm)"), std::string::npos) << sizes;
    EXPECT_NE(sizes.find("; sizes of its own from 76 x 127 mm to 216 x 356 mm."), std::string::npos) << sizes;
    EXPECT_EQ(firstPaper, "The printer's default (Letter)");
    EXPECT_EQ(refusal.rfind("A #10 envelope fed Landscape lies 241 mm across the tray, wider than its A4 sheet", 0), 0u)
        << refusal;
    EXPECT_EQ(ReadPrinterFeed(DataFolder(), kLaser).trayPaper, "A4");
}

// What a label printer got, label by label: the label's length as the job
// told the printer (in dots), and the lines and columns its ink takes.
struct PrintedLabel {
    int length = 0;      // lines; 0 where the printer is not told
    int widthMm = 0;     // the media's width as the job told the printer; 0 where it is not told
    int mediaType = -1;  // Brother: 0x0B die-cut labels, 0x0A continuous tape
    int inkLines = 0;
    int inkLeft = INT_MAX, inkRight = -1;  // dots across
    void Ink(int dot) {
        inkLeft = std::min(inkLeft, dot);
        inkRight = std::max(inkRight, dot);
    }
};

// A DYMO LabelWriter's stream: ESC L the label's length in lines, ESC B the
// dots skipped, ESC D the bytes a line, then each line SYN and its bytes or
// ETB and runs (the high bit black, the rest the run's length less one).
std::vector<PrintedLabel> DymoLabels(const std::string& stream) {
    std::vector<PrintedLabel> labels;
    const auto at = [&stream](size_t i) { return i < stream.size() ? static_cast<unsigned char>(stream[i]) : 0; };
    int skip = 0, bytes = 0;
    for (size_t i = 0; i < stream.size();) {
        const int c = at(i);
        if (c == 0x1b) {
            const int command = at(i + 1);
            if (command == 'L') labels.push_back({at(i + 2) * 256 + at(i + 3)});
            if (command == 'B') skip = at(i + 2);
            if (command == 'D') bytes = at(i + 2);
            i += command == 'L' || command == 'Q' ? 4 : command == 'B' || command == 'D' || command == 'd' ? 3 : 2;
            continue;
        }
        if ((c == 0x16 || c == 0x17) && !labels.empty()) {
            PrintedLabel& label = labels.back();
            bool ink = false;
            if (c == 0x16) {
                for (int b = 0; b < bytes * 8; ++b) {
                    if (at(i + 1 + static_cast<size_t>(b / 8)) & (0x80 >> (b % 8))) {
                        label.Ink(skip * 8 + b);
                        ink = true;
                    }
                }
                i += 1 + static_cast<size_t>(bytes);
            } else {
                ++i;
                for (int dot = 0; dot < bytes * 8; ++i) {
                    const int run = (at(i) & 0x7f) + 1;
                    if (at(i) & 0x80) {
                        label.Ink(skip * 8 + dot);
                        label.Ink(skip * 8 + dot + run - 1);
                        ink = true;
                    }
                    dot += run;
                }
            }
            label.inkLines += ink ? 1 : 0;
            continue;
        }
        ++i;
    }
    return labels;
}

// A Brother QL's stream: ESC i z gives the media's type, width and length in
// millimetres; each line is "g", 0 and 90 bytes of dots.
std::vector<PrintedLabel> BrotherLabels(const std::string& stream) {
    std::vector<PrintedLabel> labels;
    const auto at = [&stream](size_t i) { return i < stream.size() ? static_cast<unsigned char>(stream[i]) : 0; };
    for (size_t i = stream.find("\x1biz"); i < stream.size();) {
        if (stream.compare(i, 3, "\x1biz") == 0) {
            PrintedLabel label;
            label.mediaType = at(i + 4);
            label.widthMm = at(i + 5);
            label.length = at(i + 6);  // millimetres here
            labels.push_back(label);
            i += 13;
        } else if (at(i) == 'g' && !labels.empty()) {
            const int bytes = at(i + 2);
            bool ink = false;
            for (int b = 0; b < bytes * 8; ++b) {
                if (at(i + 3 + static_cast<size_t>(b / 8)) & (0x80 >> (b % 8))) {
                    labels.back().Ink(b);
                    ink = true;
                }
            }
            labels.back().inkLines += ink ? 1 : 0;
            i += 3 + static_cast<size_t>(bytes);
        } else {
            ++i;
        }
    }
    return labels;
}

// Label printers take one label a page from their roll: the driver's own
// media for the roll's label (die-cut labels, not continuous tape, where the
// driver has both), the address turned to read along the label.
TEST_F(RealDriverTest, ALabelPrinterTakesOneLabelAPageOnItsRollsMedia) {
    test::WriteBytes(books.File("Cards.adb"),
                     "Al Abbot^1 A St^^Aville^AA^11111^0^1\r\n"
                     "Bo Brown^2 B St^^Bville^BB^22222^1^1\r\n");
    const struct {
        std::string queue;
        const char* roll;
        const char* media;
    } cases[] = {{kDymo, "Dymo 99010", "w79h252.2"}, {kBrother, "Brother DK-1201", "29x90mm"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.roll);
        std::ostringstream out, err;
        BatchStreams io{out, err, false};
        ASSERT_EQ(RunBatch({"labels", "--sheet", c.roll, "--book", books.File("Cards.adb"), "--printer", c.queue}, io),
                  kBatchDone)
            << err.str();
        EXPECT_EQ(out.str(),
                  "2 labels of the " + std::string(c.roll) + " roll printed to the printer " + c.queue + "\n");
        const std::string got = PrinterGot(c.queue, "Quillmark - Cards labels", 1);
        ASSERT_NE(got, "(not completed)");
        EXPECT_EQ(g_spooler->JobAttribute(c.queue, "media").back(), c.media);
        // Two labels, each with its ink inside the label: across its short
        // side (the address turned to read along it), and along no more than
        // its length.
        const std::vector<PrintedLabel> labels = c.queue == kDymo ? DymoLabels(got) : BrotherLabels(got);
        ASSERT_EQ(labels.size(), 2u);
        constexpr double kDotsPerMm = 300 / 25.4;
        for (const PrintedLabel& label : labels) {
            EXPECT_GT(label.inkLines, 0);
            EXPECT_GT(label.inkRight, label.inkLeft);
            if (c.queue == kDymo) {
                EXPECT_NEAR(label.length, 89 * kDotsPerMm, 3) << "the 89 mm label";
                EXPECT_LT(label.inkRight, 28 * kDotsPerMm) << "ink across the 28 mm label only";
                EXPECT_LT(label.inkLines, label.length);
            } else {
                EXPECT_EQ(label.mediaType, 0x0B) << "die-cut labels, not continuous tape";
                EXPECT_EQ(label.widthMm, 29);
                EXPECT_EQ(label.length, 90);
                EXPECT_LT(label.inkRight - label.inkLeft, 29 * kDotsPerMm) << "ink across the 29 mm label only";
                EXPECT_LT(label.inkLines, 90 * kDotsPerMm);
            }
        }
        // The address reads along the label: its ink runs longer than it is wide.
        EXPECT_GT(labels[0].inkLines, labels[0].inkRight - labels[0].inkLeft);
    }
    EXPECT_EQ(g_spooler->JobAttribute(kBrother, "MediaType").back(), "Labels");
}

}  // namespace
}  // namespace qm

// Real output through the built-in PDF printer, read back with poppler.
#include <QComboBox>
#include <QImage>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

#include "os/files.h"
#include "printing/print_pack.h"
#include "desktop/program_fixture.h"
#include "support/pdf_words.h"
#include "desktop/state/controls.h"
#include "support/qt_hooks.h"

#include <QTest>

namespace qm {
namespace {

class PdfOutputTest : public test::ProgramTest {
protected:
    // home must stay declared above home_ and config_, because these initializers read home.path()
    // and members are built in declaration order.
    PdfOutputTest() : home_("HOME", home.path().c_str()), config_("XDG_CONFIG_HOME", home.path().c_str()) {}

    // The sender offsets 300 and 240 are printer pixels. Tests that need other values fill the
    // form first and then overwrite single fields.
    void FillForm() {
        SetText(SenderNameField, "Pat Sender");
        SetText(SenderStreetField, "1 Main St");
        SetText(SenderCityStateZipField, "Springfield, IL 62701");
        SetText(SenderHorizontalField, "300");
        SetText(SenderVerticalField, "240");
        SetText(AddresseeNameField, "John Smith");
        SetText(AddresseeStreetField, "12 Elm St");
        SetText(AddresseeCityField, "Austin");
        SetText(AddresseeStateField, "TX");
        SetText(AddresseeZipField, "78701");
        platform::SelectDropDownEntry(MainWindow(), PrinterList, "save as pdf");
    }
    // F6 is the print command. Pump lets the printing and the form's reset finish before the test
    // checks them.
    void Print() {
        DispatchEvent(program, {platform::EventKind::Command, MainWindow(), KeyF6});
        Pump();
    }
    std::string Envelopes() const { return home.path() + "Documents/Quillmark Envelopes/"; }

    test::TempFolder home;

private:
    test::ScopedEnv home_;
    test::ScopedEnv config_;
};

// 600-dpi printer pixels of the printable area to PDF points on the sheet:
// the built-in printer's printable area starts a quarter inch in.
double Points(double pixels) { return 18 + pixels * 72.0 / 600.0; }

TEST_F(PdfOutputTest, TheEnvelopeLandsWhereTheGeometrySays) {
    Start();
    FillForm();
    EXPECT_EQ(Text(PrinterList), "Save as PDF");  // chosen without regard to letter case
    Print();
    const std::string pdf = Envelopes() + "Quillmark - JOHN SMITH.pdf";
    ASSERT_TRUE(test::Exists(pdf));
    // A #10 envelope is 9 1/2 x 4 1/8 in, which is 684 x 297 points at 72 points per inch, laid on
    // its side.
    EXPECT_EQ(test::PdfPageSize(pdf), "684 x 297 pts");  // a landscape #10 envelope

    const std::vector<test::PdfWord> words = test::PdfWords(pdf);
    struct Expected {
        const char* word;
        double x, y;  // the block's corner in printer pixels
        int line;     // the word's line in its block
    };
    // Sender block at (Hs, Vs) = (300, 240), 12 points; addressee at (2508, 900), 16 points.
    const double senderLine = 12 * 600 / 72, addresseeLine = 16 * 600 / 72;
    for (Expected e :
         {Expected{"PAT", 300, 240, 0}, Expected{"SPRINGFIELD,", 300, 240, 2}, Expected{"JOHN", 2508, 900, 0},
          Expected{"12", 2508, 900, 1}, Expected{"AUSTIN", 2508, 900, 2}}) {
        const test::PdfWord* w = test::FindWord(words, e.word);
        ASSERT_NE(w, nullptr) << e.word;
        // The two blocks are told apart by their x: the sender's 300 is under 1000 and the
        // addressee's 2508 is above it.
        const double lineHeight = e.x < 1000 ? senderLine : addresseeLine;
        EXPECT_NEAR(w->xMin, Points(e.x), 2.0) << e.word;
        EXPECT_NEAR(w->yMin, Points(e.y + e.line * lineHeight), 3.0) << e.word;
    }
    // The zip is only checked to be present, not placed.
    ASSERT_NE(test::FindWord(words, "78701"), nullptr);

    // A person can look at the envelope.
    test::RunCommand("pdftoppm -png -r 60 -singlefile " + test::Quote(pdf) + " " +
                     test::Quote(std::string(QUILLMARK_BINARY_DIR) + "/printed-envelope"));
}

TEST_F(PdfOutputTest, TheHintTellsWhereTheFileWentAndLaterFilesGetNumbers) {
    Start();
    FillForm();
    Print();
    const std::string first = Envelopes() + "Quillmark - JOHN SMITH.pdf";
    // The form was emptied and the focus put into the name field: the hint stays.
    EXPECT_EQ(Text(AddresseeNameField), "");
    // After a print the form is empty and the focus is back in the addressee name field, which is
    // why the hint still shows the file.
    EXPECT_EQ(platform::FocusedControl(MainWindow()), AddresseeNameField);
    EXPECT_EQ(Text(HintLine), "Saved to " + first);
    // The user's next move replaces it.
    Focus(AddresseeStreetField);
    // Entering another field puts that field's own hint back in the hint line.
    EXPECT_EQ(Text(HintLine), "ATTN: {Name} if Company Name used above otherwise enter #### Street Number");

    FillForm();
    // The unnumbered name is already taken, so two copies take (2) and (3), and the hint names the
    // last file written.
    SetText(CopiesField, "2");
    Print();
    EXPECT_TRUE(test::Exists(Envelopes() + "Quillmark - JOHN SMITH (2).pdf"));
    EXPECT_TRUE(test::Exists(Envelopes() + "Quillmark - JOHN SMITH (3).pdf"));
    EXPECT_EQ(Text(HintLine), "Saved to " + Envelopes() + "Quillmark - JOHN SMITH (3).pdf");
}

TEST_F(PdfOutputTest, TitlesAreMadeSafeForFileNames) {
    Start();
    FillForm();
    // A/B: "C" has '/', ':' and both quotes each turned into '_', while the space is kept, which
    // gives A_B_ _C_.
    SetText(AddresseeNameField, "A/B: \"C\"");
    Print();
    EXPECT_TRUE(test::Exists(Envelopes() + "Quillmark - A_B_ _C_.pdf"));
}

TEST_F(PdfOutputTest, ALongNameIsCutOnACharacterAndKeepsItsNumbering) {
    Start();
    FillForm();
    const std::string name(130, '\xE9');  // 130 "é": 260 bytes in a file name
    SetText(AddresseeNameField, name);
    SetText(CopiesField, "2");
    Print();
    // Two copies must give two files, each within the 255-byte file-name limit of common Linux
    // file systems.
    const auto files = platform::ListFolder(Envelopes(), "*.pdf");
    ASSERT_TRUE(files);
    ASSERT_EQ(files->size(), 2u);
    for (const std::string& file : *files) {
        EXPECT_LE(file.size(), 255u) << file;
        // A name cut in the middle of a UTF-8 sequence would not survive the round trip through
        // QString unchanged, so equality means only whole characters were kept.
        EXPECT_EQ(QString::fromUtf8(file.c_str()).toUtf8().toStdString(), file);  // whole characters only
        EXPECT_EQ(test::PdfPageSize(Envelopes() + file), "684 x 297 pts");
    }
    EXPECT_EQ(Text(HintLine).rfind("Saved to ", 0), 0u);
    // The numbering suffix survives the cut, so it is added after shortening, not cut off with the
    // name.
    EXPECT_NE(Text(HintLine).find(" (2).pdf"), std::string::npos);
    // Two copies still make one stored entry, and the form is emptied as after any print.
    EXPECT_TRUE(Store().entries.size() == 1 && Text(AddresseeNameField).empty());  // printed and filed
}

TEST_F(PdfOutputTest, AFileOrLinkInTheWayIsNeverWrittenThrough) {
    Start();
    // A dangling link with the next file's name: left alone, the envelope takes the next number.
    ASSERT_TRUE(platform::CreateFolder(home.path() + "Documents"));
    ASSERT_TRUE(platform::CreateFolder(Envelopes()));
    const std::string target = home.path() + "planted-target";
    // A link to a path that does not exist, under the name the first envelope would take.
    ASSERT_EQ(::symlink(target.c_str(), (Envelopes() + "Quillmark - JOHN SMITH.pdf").c_str()), 0);
    FillForm();
    Print();
    // The target was never created, so nothing was written through the link, and the envelope
    // moved on to (2).
    EXPECT_FALSE(test::Exists(target));
    EXPECT_TRUE(test::Exists(Envelopes() + "Quillmark - JOHN SMITH (2).pdf"));
}

TEST_F(PdfOutputTest, AFolderThatCannotBeMadeIsReportedAndNothingIsFiled) {
    Start();
    // A plain file named Documents blocks the folder path, so the envelope folder cannot be made.
    test::WriteBytes(home.path() + "Documents", "a file where the folder should be");
    FillForm();
    dialogs.ExpectMessage();
    Print();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].title, "Error");
    EXPECT_EQ(dialogs.messages()[0].text, "Could not print on Save as PDF: the folder " +
                                              Envelopes().substr(0, Envelopes().size() - 1) + " cannot be made");
    // A failed print keeps the form filled, stores no entry and leaves the hint without a Saved to
    // line.
    EXPECT_EQ(Text(AddresseeNameField), "John Smith");
    EXPECT_TRUE(Store().entries.empty());
    EXPECT_EQ(Text(HintLine).find("Saved to"), std::string::npos);
}

// A small file system of its own, mounted for one test (root only).
class SmallDisk {
public:
    // mounted_ is true only if both the mkdir and the mount succeed. The && skips the mount when
    // the folder could not be made, so an existing folder also counts as not mounted.
    explicit SmallDisk(const std::string& at) : at_(at) {
        mounted_ = ::mkdir(at.c_str(), 0755) == 0 &&
                   std::system(("mount -t tmpfs -o size=64k tmpfs " + test::Quote(at) + " 2>/dev/null").c_str()) == 0;
    }
    // Only a disk this object mounted is unmounted. A failed umount is reported as a test failure,
    // not ignored.
    ~SmallDisk() {
        if (mounted_) {
            EXPECT_EQ(std::system(("umount " + test::Quote(at_)).c_str()), 0) << "umount " << at_;
        }
    }
    bool mounted() const { return mounted_; }

private:
    std::string at_;
    bool mounted_ = false;
};

TEST_F(PdfOutputTest, AFullDiskIsReportedAndLeavesNoFile) {
    ASSERT_TRUE(platform::CreateFolder(home.path() + "Documents"));
    // The small disk is mounted before Start, so the program finds its envelope folder already in
    // place and full.
    SmallDisk disk(Envelopes());
    if (!disk.mounted()) GTEST_SKIP() << "a small tmpfs cannot be mounted here (the test needs root)";
    // 60 KiB of the 64 KiB tmpfs is filled, leaving too little room for the envelope's PDF.
    test::WriteBytes(Envelopes() + "filler", std::string(60 * 1024, 'x'));  // leaves less than a PDF needs
    Start();
    FillForm();
    dialogs.ExpectMessage();
    Print();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text.rfind("Could not print on Save as PDF: the file " + Envelopes() +
                                                   "Quillmark - JOHN SMITH.pdf could not be written",
                                               0),
              0u)
        << dialogs.messages()[0].text;
    // The failed write leaves no partial file behind under the envelope's name.
    EXPECT_FALSE(test::Exists(Envelopes() + "Quillmark - JOHN SMITH.pdf"));
    EXPECT_EQ(Text(AddresseeNameField), "John Smith");
    EXPECT_TRUE(Store().entries.empty());
    EXPECT_EQ(Text(HintLine).find("Saved to"), std::string::npos);
}

TEST_F(PdfOutputTest, TheSenderBlockStandsAQuarterInchFromTheCorner) {
    Start();
    FillForm();
    SetText(SenderHorizontalField, "0");
    SetText(SenderVerticalField, "0");
    Print();
    const std::string pdf = Envelopes() + "Quillmark - JOHN SMITH.pdf";
    const std::string png = home.path() + "corner";
    // Rendering at 72 dpi makes one pixel one point, so the page is 684 x 297 pixels and the
    // offsets below read directly as points.
    test::RunCommand("pdftoppm -png -r 72 -gray -singlefile " + test::Quote(pdf) + " " + test::Quote(png));
    const QImage page(QString::fromStdString(png + ".png"));
    ASSERT_EQ(page.size(), QSize(684, 297));
    // left and top start at the page size, so if no dark pixel is found the upper-bound checks
    // fail.
    int left = page.width(), top = page.height();
    // Only a 200 x 90 pixel corner is scanned, so the addressee block never counts. Any gray value
    // under 128 is taken as ink.
    for (int y = 0; y < 90; ++y) {  // the sender block's corner of the sheet
        for (int x = 0; x < 200; ++x) {
            if (qGray(page.pixel(x, y)) < 128) {
                left = std::min(left, x);
                top = std::min(top, y);
            }
        }
    }
    EXPECT_GE(left, 18);  // a quarter inch at 72 dpi, plus the first letter's own margin
    EXPECT_LE(left, 21);
    EXPECT_GE(top, 18);
    EXPECT_LE(top, 24);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

TEST_F(PdfOutputTest, TheSavedToLineIsPlainTextAndOpensThePdf) {
    std::vector<std::string> opened;
    // The guard swaps the desktop opener for one that records each path, for as long as opener
    // lives.
    const test::HookGuard opener = test::DesktopOpener([&opened](const std::string& path) { opened.push_back(path); });
    Start();
    QWidget* hint = Widget(HintLine);
    // The hint line's usual colour, read before any print, to compare with later.
    const QColor red = hint->palette().color(QPalette::WindowText);
    FillForm();
    Print();
    const std::string pdf = Envelopes() + "Quillmark - JOHN SMITH.pdf";
    ASSERT_EQ(Text(HintLine), "Saved to " + pdf);
    // A Saved to line is shown in black with a pointing hand, and clicking it opens that PDF.
    EXPECT_EQ(hint->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(hint->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(hint, Qt::LeftButton);
    Pump();
    EXPECT_EQ(opened, std::vector<std::string>{pdf});

    // A hint shown later is a hint again: red, and a click does nothing.
    Focus(AddresseeZipField);
    EXPECT_NE(Text(HintLine).find("Zipcode"), std::string::npos);
    EXPECT_EQ(hint->palette().color(QPalette::WindowText), red);
    QTest::mouseClick(hint, Qt::LeftButton);
    Pump();
    // After the hint returns, a click opens nothing: the count stays at the one earlier open.
    EXPECT_EQ(opened.size(), 1u);
}

}  // namespace
}  // namespace qm

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "desktop/printing/printer_setup.h"
#include "model/envelope/envelope_size.h"
#include "support/when_modal.h"

namespace qm {
namespace {

// Menu command ids run on from MenuEnvelopeSizeFirst in the order of EnvelopeSizes(). The result
// is -1 when no size has the name.
int SizeCommand(const std::string& name) {
    const std::vector<EnvelopeSize>& sizes = EnvelopeSizes();
    for (size_t i = 0; i < sizes.size(); ++i) {
        if (name == sizes[i].name) return MenuEnvelopeSizeFirst + static_cast<int>(i);
    }
    return -1;
}

// The size chosen in the menu is the book's, checked, stored and printed on;
// the printer's feed set in Printer Setup turns the test envelope and every
// print after it.
TEST_F(PdfOutputTest, TheChosenSizeAndThePrintersFeedShapeEveryPage) {
    Start();
    EXPECT_TRUE(platform::MenuChecked(MainWindow(), SizeCommand("#10")));
    EXPECT_EQ(platform::ControlText(MainWindow(), EnvelopeSizeLine), "#10\n4 1/8 x 9 1/2 in");
    DispatchEvent(program, {platform::EventKind::Command, MainWindow(), SizeCommand("A7")});
    Pump();
    EXPECT_TRUE(platform::MenuChecked(MainWindow(), SizeCommand("A7")));
    EXPECT_EQ(platform::ControlText(MainWindow(), EnvelopeSizeLine), "A7\n5 1/4 x 7 1/4 in");
    EXPECT_FALSE(platform::MenuChecked(MainWindow(), SizeCommand("#10")));
    // The menu choice is stored in the book's settings, and Restart shows it is read back and
    // checked again.
    EXPECT_NE(test::ReadBytes(DataFolder() + "Addresses.inf").find("Envelope Size = A7\r\n"), std::string::npos);
    Restart();
    EXPECT_TRUE(platform::MenuChecked(MainWindow(), SizeCommand("A7")));
    EXPECT_EQ(platform::ControlText(MainWindow(), EnvelopeSizeLine), "A7\n5 1/4 x 7 1/4 in");

    FillForm();
    bool answered = false;
    test::WhenModal<QWidget>([&answered](QWidget* setup) {
        answered = true;
        EXPECT_EQ(setup->windowTitle().toStdString(), "Printer Setup - Save as PDF");
        setup->findChild<QComboBox*>(QStringLiteral("SetupOrientationList"))
            ->setCurrentText(QStringLiteral("Portrait Clockwise"));
        // The Test button prints a test envelope with the values on screen, and OK then stores
        // them for the PDF printer.
        setup->findChild<QLineEdit*>(QStringLiteral("SetupShiftRightField"))->setText(QStringLiteral("2 mm"));
        QTest::mouseClick(setup->findChild<QPushButton*>(QStringLiteral("SetupTestButton")), Qt::LeftButton);
        QTest::mouseClick(setup->findChild<QPushButton*>(QStringLiteral("SetupOkButton")), Qt::LeftButton);
    });
    DispatchEvent(program, {platform::EventKind::Command, MainWindow(), MenuPrinterSetup});
    Pump();
    ASSERT_TRUE(answered);
    // Feed Position is stored empty because it was never chosen, and Shift Down keeps 0 mm.
    EXPECT_NE(test::ReadBytes(DataFolder() + "printers.inf")
                  .find("[Save as PDF]\r\nFeed Orientation = Portrait Clockwise\r\nFeed Position = \r\n"
                        "Shift Right = 2 mm\r\nShift Down = 0 mm\r\n"),
              std::string::npos);
    const std::string test = Envelopes() + "Quillmark - test envelope.pdf";
    ASSERT_TRUE(test::Exists(test));
    // A7 is 5 1/4 x 7 1/4 in, which is 378 x 522 points. Turned Portrait Clockwise, the short side
    // becomes the page width.
    EXPECT_EQ(test::PdfPageSize(test), "378 x 522 pts");  // A7, turned upright
    EXPECT_NE(test::FindWord(test::PdfWords(test), "Addressee"), nullptr);

    Print();
    const std::string pdf = Envelopes() + "Quillmark - JOHN SMITH.pdf";
    ASSERT_TRUE(test::Exists(pdf));
    EXPECT_EQ(test::PdfPageSize(pdf), "378 x 522 pts");
}

// A feed the book's envelope cannot go through is said as it is chosen, before
// anything prints; a feed that fits says nothing.
TEST_F(PdfOutputTest, PrinterSetupSaysWhenTheEnvelopeDoesNotFitTheFeedChosen) {
    Start();
    FillForm();
    bool answered = false;
    std::string across, turned;
    test::WhenModal<QWidget>([&](QWidget* setup) {
        answered = true;
        auto* hint = setup->findChild<QLabel*>(QStringLiteral("SetupHint"));
        // Index 2 is the centred position, per the comment on that line, chosen while the
        // orientation is still Landscape.
        setup->findChild<QComboBox*>(QStringLiteral("SetupPositionList"))->setCurrentIndex(2);  // centred across a tray
        across = hint->text().toStdString();
        setup->findChild<QComboBox*>(QStringLiteral("SetupOrientationList"))
            ->setCurrentText(QStringLiteral("Portrait Clockwise"));
        turned = hint->text().toStdString();
        QTest::mouseClick(setup->findChild<QPushButton*>(QStringLiteral("SetupCancelButton")), Qt::LeftButton);
    });
    DispatchEvent(program, {platform::EventKind::Command, MainWindow(), MenuPrinterSetup});
    Pump();
    ASSERT_TRUE(answered);
    // 9 1/2 in is about 241 mm, wider than the 8 1/2 in (about 216 mm) of a Letter sheet, so the
    // hint appears as soon as the position is chosen.
    EXPECT_EQ(across.rfind("A #10 envelope fed Landscape lies 241 mm across the tray, wider than its Letter sheet", 0),
              0u)
        << across;
    // Turned upright, the envelope fits and the hint is empty.
    EXPECT_EQ(turned, "");
}

// Printer Setup keeps only what it says: OK with a refused feed keeps the
// window open and points at the refusal, and a test envelope printed before
// Cancel leaves printers.inf as it was.
TEST_F(PdfOutputTest, PrinterSetupKeepsNothingItRefusedOrWasCancelled) {
    Start();
    FillForm();
    // Written before the dialog opens, so each case can check printers.inf byte for byte
    // afterwards.
    const std::string kept = "[Save as PDF]\r\nFeed Orientation = Portrait Clockwise\r\n";
    test::WriteBytes(DataFolder() + "printers.inf", kept);
    struct Case {
        const char* what;
        std::function<void(QWidget*)> steps;
        std::string hintStart;
    };
    const Case cases[] = {
        {"OK with a feed the envelope does not fit",
         [](QWidget* setup) {
             setup->findChild<QComboBox*>(QStringLiteral("SetupOrientationList"))->setCurrentIndex(0);
             setup->findChild<QComboBox*>(QStringLiteral("SetupPositionList"))->setCurrentIndex(2);
             QTest::mouseClick(setup->findChild<QPushButton*>(QStringLiteral("SetupOkButton")), Qt::LeftButton);
         },
         "A #10 envelope fed Landscape lies 241 mm across the tray"},
        {"a test envelope, then Cancel",
         [](QWidget* setup) {
             setup->findChild<QLineEdit*>(QStringLiteral("SetupShiftRightField"))->setText(QStringLiteral("2 mm"));
             QTest::mouseClick(setup->findChild<QPushButton*>(QStringLiteral("SetupTestButton")), Qt::LeftButton);
         },
         "Saved to "},
    };
    // Each case runs its steps, reads the visibility and the hint while the window is still up,
    // then cancels.
    for (const Case& c : cases) {
        bool answered = false;
        bool stayed = false;
        std::string hint;
        test::WhenModal<QWidget>([&](QWidget* setup) {
            answered = true;
            c.steps(setup);
            stayed = setup->isVisible();
            hint = setup->findChild<QLabel*>(QStringLiteral("SetupHint"))->text().toStdString();
            QTest::mouseClick(setup->findChild<QPushButton*>(QStringLiteral("SetupCancelButton")), Qt::LeftButton);
        });
        DispatchEvent(program, {platform::EventKind::Command, MainWindow(), MenuPrinterSetup});
        Pump();
        ASSERT_TRUE(answered) << c.what;
        EXPECT_TRUE(stayed) << c.what;
        EXPECT_EQ(hint.rfind(c.hintStart, 0), 0u) << c.what << ": " << hint;
        // Neither a refused OK nor a Cancel after a test print changes the stored feeds.
        EXPECT_EQ(test::ReadBytes(DataFolder() + "printers.inf"), kept) << c.what;
    }
    EXPECT_TRUE(test::Exists(Envelopes() + "Quillmark - test envelope.pdf"));
}

// A shift that does not read keeps the window open, says why, and stores nothing.
TEST_F(PdfOutputTest, PrinterSetupRefusesAShiftItCannotRead) {
    Start();
    FillForm();
    bool answered = false;
    std::string hint;
    test::WhenModal<QWidget>([&](QWidget* setup) {
        answered = true;
        setup->findChild<QLineEdit*>(QStringLiteral("SetupShiftDownField"))->setText(QStringLiteral("3 cm"));
        QTest::mouseClick(setup->findChild<QPushButton*>(QStringLiteral("SetupOkButton")), Qt::LeftButton);
        // The hint is read on a later turn of the event loop, 50 ms after the OK click, and Cancel
        // is clicked from there.
        QTimer::singleShot(50, [setup, &hint] {
            hint = setup->findChild<QLabel*>(QStringLiteral("SetupHint"))->text().toStdString();
            QTest::mouseClick(setup->findChild<QPushButton*>(QStringLiteral("SetupCancelButton")), Qt::LeftButton);
        });
    });
    DispatchEvent(program, {platform::EventKind::Command, MainWindow(), MenuPrinterSetup});
    Pump();
    ASSERT_TRUE(answered);
    EXPECT_EQ(hint, "Shift down takes a length up to 100 mm, such as 1.5 mm or -0.06 in");
    // The refused shift was never stored, so printers.inf was never created.
    EXPECT_FALSE(test::Exists(DataFolder() + "printers.inf"));
}

}  // namespace
}  // namespace qm

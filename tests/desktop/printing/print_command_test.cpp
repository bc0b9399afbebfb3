/*
 * Tests for PrintCommand, which reads the form through the PrintWindow interface and sends each
 * copy to the print pack as a job of its own. FakeWindow stands in for the main window: it returns
 * the fields, printer and copies text a test sets, and counts every callback, so a test can tell
 * whether settings were saved, the hint cleared or the address filed. RecordingPack records the
 * calls that reach the pack and can be told to fail at open, start or end. ScriptedDialogs answers
 * and records the messages. The tests cover copy counts, the hundred-copy question, feed
 * placement, refusal, failures, PDF output and cancelling, and PrintFailureTest runs the whole
 * program through F6.
 */
#include "desktop/printing/print_command.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "desktop/state/controls.h"
#include "support/when_modal.h"
#include "desktop/program_fixture.h"
#include "support/recording_pack.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

#include <algorithm>

namespace qm {
namespace {

// Each override either returns a field the test set or counts a call. AfterLastCopy is counted in
// saveSteps, which the tests treat as filing the address, so it must stay 0 whenever nothing
// printed.
class FakeWindow final : public PrintWindow {
public:
    EnvelopeTexts fields;
    std::string printer = "Office Laser";
    // Kept as text because PrintCommand parses what the field shows: "0", "", "abc" and "-2" all
    // mean no copies.
    std::string copies = "1";
    int hintsCleared = 0, saves = 0, saveSteps = 0;
    std::vector<std::string> savedTo, lastingHints;
    int stateRefreshes = 0;

    EnvelopeTexts Fields() const override { return fields; }
    std::string PrinterShown() const override { return printer; }
    std::string CopiesText() const override { return copies; }
    void ClearHint() override { ++hintsCleared; }
    void SaveSettings() override { ++saves; }
    void AfterLastCopy() override { ++saveSteps; }
    void ShowSavedTo(const std::string& file) override { savedTo.push_back(file); }
    void ShowLastingHint(const std::string& text) override { lastingHints.push_back(text); }
    void RefreshPrinterState() override { ++stateRefreshes; }
};

class PrintCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.fields.Name = "John Smith";
        // An "Attn:" street lets EveryCopyIsAJobOfItsOwn check that the job title comes from the
        // name and not from the ATTN line.
        window.fields.Street = "Attn: Billing";
    }
    // Plain gtest fixture with no running program, so the book is reached straight through
    // program.book.
    BookSettings& Book() { return program.book; }
    Program program;
    FakeWindow window;
    test::RecordingPack pack;
    test::ScriptedDialogs dialogs;
};

// Three copies give three full open, start and end rounds. Settings are saved once, the hint is
// cleared once and the address is filed once for the whole command. With pack.pdfFile left unset,
// savedTo stays empty.
TEST_F(PrintCommandTest, EveryCopyIsAJobOfItsOwn) {
    window.copies = "3";
    PrintCommand(program, window);
    EXPECT_EQ(pack.titles, (std::vector<std::string>(3, "Quillmark - JOHN SMITH")));  // the name, not the ATTN line
    EXPECT_EQ(pack.Calls("open"), (std::vector<std::string>(3, "open 'Office Laser' Orientation=2,Papersize=20")));
    EXPECT_EQ(pack.Calls("end").size(), 3u);
    // The unit is set again for every copy, once per job.
    EXPECT_EQ(pack.Calls("unit"), (std::vector<std::string>(3, "unit 0")));
    EXPECT_EQ(window.saves, 1);
    EXPECT_EQ(window.hintsCleared, 1);
    EXPECT_EQ(window.saveSteps, 1);
    EXPECT_TRUE(window.savedTo.empty());
    EXPECT_EQ(Book().AddressSize, "16");  // the font defaults were applied before the save
}

// The book's size and the printer's feed reach the pack before each envelope is drawn.
TEST_F(PrintCommandTest, EachCopyIsPlacedAsTheSizeAndThePrintersFeedSay) {
    // printers.inf is read from the program's data folder. A fresh temp folder means only the feed
    // written here applies.
    test::TempFolder data;
    program.app.DataFolder = data.path();
    // The section is named after the printer shown. Its shifts, in mm, reach the pack as "shift 2
    // -1.5".
    test::WriteBytes(data.File("printers.inf"),
                     "[Office Laser]\r\nFeed Orientation = Portrait Clockwise\r\nFeed Position = Centre\r\n"
                     "Shift Right = 2 mm\r\nShift Down = -1.5 mm\r\n");
    Book().EnvelopeSize = "A7";
    window.copies = "2";
    PrintCommand(program, window);
    EXPECT_EQ(pack.Calls("place"), std::vector<std::string>(2, "place A7 Portrait Clockwise Centre shift 2 -1.5"));
    const std::vector<std::string>& calls = pack.calls;
    // Both searches run over the calls in the order recorded. The first place call must come
    // before the first text call, or the envelope would be drawn before its position on the sheet
    // is set.
    const auto place = std::find(calls.begin(), calls.end(), pack.Calls("place")[0]);
    const auto firstText =
        std::find_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("text", 0) == 0; });
    EXPECT_LT(place - calls.begin(), firstText - calls.begin()) << "placed before anything is drawn";
}

// An envelope that would print off the tray's sheet is refused before
// anything is sent, with the way out, and nothing is filed.
TEST_F(PrintCommandTest, AnEnvelopeWiderThanTheTraysSheetIsRefusedAndNothingFiled) {
    test::TempFolder data;
    program.app.DataFolder = data.path();
    // A Landscape feed puts the envelope's long side across the tray. A #10 envelope is 9.5 in
    // long, 9.5 × 25.4 = 241.3 mm, and a Letter sheet is 8.5 in wide, 8.5 × 25.4 = 215.9 mm, hence
    // 241 against 216.
    test::WriteBytes(data.File("printers.inf"),
                     "[Office Laser]\r\nFeed Orientation = Landscape\r\nFeed Position = Centre\r\n");
    dialogs.ExpectMessage();
    PrintCommand(program, window);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    // rfind at position 0 only checks how the message begins, so whatever advice follows it is
    // left free.
    EXPECT_EQ(
        dialogs.messages()[0].text.rfind("Could not print on Office Laser: A #10 envelope fed Landscape lies 241 mm "
                                         "across the tray, wider than its Letter sheet (216 mm)",
                                         0),
        0u)
        << dialogs.messages()[0].text;
    EXPECT_TRUE(pack.calls.empty()) << "nothing reached the printer";
    EXPECT_EQ(window.saveSteps, 0) << "nothing is filed";
}

// With the printer also empty, no message appears. So the copy count is checked before the
// printer, and settings are still saved on each of the four runs.
TEST_F(PrintCommandTest, NoCopiesDoesNothingButSave) {
    for (const char* copies : {"0", "", "abc", "-2"}) {
        window.copies = copies;
        window.printer = "";
        PrintCommand(program, window);
    }
    EXPECT_TRUE(pack.calls.empty());
    EXPECT_EQ(window.saves, 4);
    EXPECT_EQ(window.saveSteps, 0);
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(PrintCommandTest, NoPrinterChosenIsReported) {
    window.printer = "";
    dialogs.ExpectMessage();
    PrintCommand(program, window);
    EXPECT_TRUE(pack.calls.empty());
    EXPECT_EQ(window.saveSteps, 0);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].title, "Error! No Printer Selected");
    EXPECT_EQ(dialogs.messages()[0].text, "No printer selected, please use the drop down to select a printer");
}

// Each case fails a different stage of the first of three copies. jobs counts the titles recorded;
// a job that failed to start still logged one. At most one job is ever seen, so the command stops
// at the first failure.
TEST_F(PrintCommandTest, AFailedCopyIsReportedAndEndsTheCommandWithNothingFiled) {
    struct Case {
        const char* what;
        bool opens, starts, ends;
        size_t jobs;  // jobs started before the command ended
        bool drawn;   // whether the failed copy was drawn
    };
    const Case cases[] = {
        {"the printer cannot be opened", false, true, true, 0, false},
        {"the job cannot start", true, false, true, 1, false},
        {"the job cannot be finished", true, true, false, 1, true},
    };
    for (const Case& c : cases) {
        // The test reads this pack and not the fixture's. It therefore expects the pack made last
        // to be the one PrintCommand uses while it exists.
        test::RecordingPack failing;
        failing.openSucceeds = c.opens;
        failing.jobStarts = c.starts;
        failing.jobEnds = c.ends;
        // Fresh per case, so saveSteps and savedTo start empty each time.
        FakeWindow copies;
        copies.fields = window.fields;
        copies.copies = "3";
        test::ScriptedDialogs told;
        told.ExpectMessage();
        PrintCommand(program, copies);
        EXPECT_EQ(failing.titles.size(), c.jobs) << c.what;
        EXPECT_EQ(failing.Calls("text").empty(), !c.drawn) << c.what;
        EXPECT_EQ(copies.saveSteps, 0) << c.what;
        EXPECT_TRUE(copies.savedTo.empty()) << c.what;
        ASSERT_EQ(told.messages().size(), 1u) << c.what;
        EXPECT_EQ(told.messages()[0].title, "Error");
        // The text after the colon is the pack's own failure reason, passed on unchanged.
        EXPECT_EQ(told.messages()[0].text, "Could not print on Office Laser: the recording pack was told to fail")
            << c.what;
    }
}

// pdfFile stands for the file the pack reports it wrote. Two copies still give one savedTo entry,
// so the location is shown once per command.
TEST_F(PrintCommandTest, JobsToThePdfPrinterTellWhereTheFileWent) {
    pack.pdfFile = "/home/u/Documents/Quillmark Envelopes/Quillmark - JOHN SMITH (2).pdf";
    window.copies = "2";
    PrintCommand(program, window);
    EXPECT_EQ(window.savedTo, std::vector<std::string>{pack.pdfFile});
}

// Runs the real program and windows; dialogs, Store() and DataFolder() come from ProgramTest.
class PrintFailureTest : public test::ProgramTest {};

TEST_F(PrintFailureTest, APrinterThatCannotOpenKeepsTheFormAndFilesNothing) {
    Start();
    test::RecordingPack pack;
    pack.openSucceeds = false;
    platform::SelectDropDownEntry(MainWindow(), PrinterList, "Office Laser");
    SetText(AddresseeNameField, "John Smith");
    SetText(AddresseeStreetField, "12 Elm St");
    dialogs.ExpectMessage();
    // F6 is the print key, sent as a command to the main window.
    DispatchEvent(program, {platform::EventKind::Command, MainWindow(), KeyF6});
    Pump();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].title, "Error");
    EXPECT_EQ(dialogs.messages()[0].text.rfind("Could not print on Office Laser: ", 0), 0u);
    EXPECT_EQ(Text(AddresseeNameField), "John Smith");
    EXPECT_EQ(Text(AddresseeStreetField), "12 Elm St");
    // No entry in the store and no Addresses.adb written: a print that fails files nothing.
    EXPECT_TRUE(Store().entries.empty());
    EXPECT_FALSE(test::Exists(DataFolder() + "Addresses.adb"));
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// 100 prints without asking. Above 100, a Yes/No question comes first: No sends no job and Yes
// prints them all. 999999999 is asked too, so No returns before any loop over that count.
TEST_F(PrintCommandTest, MoreThanAHundredCopiesAreAskedFor) {
    struct Case {
        const char* copies;
        bool asked;
        platform::MessageAnswer answer;
        size_t jobs;
    };
    const Case cases[] = {
        {"100", false, platform::MessageAnswer::Ok, 100},
        {"101", true, platform::MessageAnswer::No, 0},
        {"101", true, platform::MessageAnswer::Yes, 101},
        {"999999999", true, platform::MessageAnswer::No, 0},
    };
    for (const Case& c : cases) {
        // The fixture's pack and window carry over between cases, so the counters are reset each
        // time.
        pack.titles.clear();
        window.saveSteps = 0;
        window.copies = c.copies;
        // Messages shown so far, so only the question from this case is checked.
        const size_t asked = dialogs.messages().size();
        if (c.asked) dialogs.ExpectMessage(c.answer);
        PrintCommand(program, window);
        ASSERT_EQ(dialogs.messages().size(), asked + (c.asked ? 1 : 0)) << c.copies;
        if (c.asked) {
            EXPECT_EQ(dialogs.messages().back().text, std::string("Print ") + c.copies + " copies of this envelope?");
            EXPECT_EQ(dialogs.messages().back().buttons, platform::MessageButtons::YesNo);
        }
        EXPECT_EQ(pack.titles.size(), c.jobs) << c.copies;
        // Filing happens once when any job printed, never per copy.
        EXPECT_EQ(window.saveSteps, c.jobs ? 1 : 0) << c.copies << ": filed only when printed";
    }
}

// The open "Printing" window, if any.
QWidget* ProgressWindowShown() {
    // Returns the first visible top-level widget titled "Printing", or nullptr if none is found.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowTitle() == QStringLiteral("Printing")) return w;
    }
    return nullptr;
}

// Each way of cancelling is tried on ten copies. At the third job's end, the status still reads "2
// of 10", as the label has not yet counted that job. After the cancel, no fourth job starts, the
// report says 3 were printed, and those are filed.
TEST_F(PrintCommandTest, ManyCopiesShowProgressAndStopWhenCancelled) {
    const std::vector<std::pair<const char*, std::function<void(QWidget*)>>> ways = {
        {"the Cancel button",
         [](QWidget* w) {
             QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("ProgressCancelButton")), Qt::LeftButton);
         }},
        {"Escape",
         [](QWidget* w) {
             test::PressKey(w->findChild<QPushButton*>(QStringLiteral("ProgressCancelButton")), Qt::Key_Escape);
         }},
        {"the close box", [](QWidget* w) { w->close(); }},
    };
    for (const auto& [way, cancel] : ways) {
        pack.titles.clear();
        pack.calls.clear();
        window.saveSteps = 0;
        window.copies = "10";
        std::string statusAtThird;
        bool cancelled = false;
        // The std::function is copied into the capture because a structured binding cannot be
        // captured by a lambda before C++20. The rest is captured by reference.
        pack.onJobEnd = [&, cancel = cancel](int ended) {
            QWidget* shown = ProgressWindowShown();
            // An ASSERT in this void lambda only ends the lambda. It still fails the test if any
            // ended job had no progress window up.
            ASSERT_TRUE(shown) << "job " << ended;
            if (ended != 3) return;
            statusAtThird = shown->findChild<QLabel*>(QStringLiteral("ProgressStatus"))->text().toStdString();
            cancel(shown);
            cancelled = true;
        };
        // Scripted for the cancel report shown after the loop stops.
        dialogs.ExpectMessage();
        PrintCommand(program, window);
        EXPECT_TRUE(cancelled) << way;
        EXPECT_EQ(statusAtThird, "2 of 10 envelopes printed") << way;
        EXPECT_EQ(pack.titles.size(), 3u) << way << ": stopped after the envelope being printed";
        ASSERT_FALSE(dialogs.messages().empty());
        EXPECT_EQ(dialogs.messages().back().text, "Printing was cancelled: 3 of 10 envelopes were printed.") << way;
        EXPECT_EQ(window.saveSteps, 1) << way << ": what was printed is filed";
        EXPECT_FALSE(ProgressWindowShown()) << way;
    }

    // One envelope needs no progress window; ten that all print end without a word.
    for (const char* copies : {"1", "10"}) {
        window.copies = copies;
        pack.titles.clear();
        pack.calls.clear();
        int windows = 0;
        // Counts the jobs that ended while the progress window was up: 0 for one copy, all 10 for
        // ten.
        pack.onJobEnd = [&windows](int) { windows += ProgressWindowShown() ? 1 : 0; };
        const size_t messages = dialogs.messages().size();
        PrintCommand(program, window);
        EXPECT_EQ(pack.titles.size(), std::string(copies) == "1" ? 1u : 10u);
        EXPECT_EQ(windows, std::string(copies) == "1" ? 0 : 10) << copies;
        // No new message: a run that prints every copy ends quietly.
        EXPECT_EQ(dialogs.messages().size(), messages) << copies;
    }
}

}  // namespace
}  // namespace qm

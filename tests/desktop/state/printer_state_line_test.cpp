// The line under the printer list and the paused printer's hint, with the
// spooler's answers scripted.
#include <QTest>
#include <condition_variable>
#include <mutex>
#include <set>

#include "desktop/state/controls.h"
#include "desktop/state/printer_state_line.h"
#include "desktop/program_fixture.h"
#include "support/recording_pack.h"

namespace qm {
namespace {

// A spooler that holds back its answer about a printer until the test lets
// it go; the laser is paused, every other printer ready.
class SlowSpooler {
public:
    explicit SlowSpooler(std::set<std::string> held) : held_(std::move(held)) {}
    // Lets every answer go, even after a failed assertion, and waits until none is being given.
    ~SlowSpooler() {
        std::unique_lock lock(mutex_);
        held_.clear();
        changed_.notify_all();
        changed_.wait(lock, [this] { return answering_ == 0; });
    }
    SlowSpooler(const SlowSpooler&) = delete;
    SlowSpooler& operator=(const SlowSpooler&) = delete;

    platform::PrinterState Answer(const std::string& printer) {
        std::unique_lock lock(mutex_);
        asked_.push_back(printer);
        ++answering_;
        changed_.wait(lock, [&] { return !held_.contains(printer); });
        --answering_;
        changed_.notify_all();
        platform::PrinterState state = test::ReadyPrinter();
        if (printer == "Office Laser") state.kind = platform::PrinterState::Kind::Stopped;
        return state;
    }
    void Release(const std::string& printer) {
        std::lock_guard lock(mutex_);
        held_.erase(printer);
        changed_.notify_all();
    }
    std::vector<std::string> Asked() {
        std::lock_guard lock(mutex_);
        return asked_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::set<std::string> held_;
    std::vector<std::string> asked_;
    int answering_ = 0;
};

class PrinterStateLineTest : public test::ProgramTest {
protected:
    // Handles events until the line reads `text`, for five seconds at most.
    bool WaitForLine(const std::string& text) {
        for (int i = 0; i < 500; ++i) {
            if (Text(PrinterStateLine) == text) return true;
            QTest::qWait(10);
            Pump();
        }
        return false;
    }
};

TEST_F(PrinterStateLineTest, FollowsTheChosenPrinterWithoutHoldingTheWindow) {
    printers = {"Office Laser", "Label Writer", "Save as PDF"};
    SlowSpooler spooler({"Office Laser"});
    const test::HookGuard answers =
        test::AnsweredPrinterStates([&spooler](const std::string& p) { return spooler.Answer(p); });
    Start();  // the first printer is chosen, and the spooler takes its time over it

    // The window goes on meanwhile.
    SetText(AddresseeNameField, "Typed meanwhile");
    Pump();
    EXPECT_EQ(Text(AddresseeNameField), "Typed meanwhile");
    EXPECT_EQ(Text(PrinterStateLine), "");  // no answer yet
    spooler.Release("Office Laser");
    EXPECT_TRUE(WaitForLine("Paused"));

    platform::SelectDropDownEntry(MainWindow(), PrinterList, "Label Writer");
    Pump();
    EXPECT_TRUE(WaitForLine("Ready"));

    platform::SelectDropDownEntry(MainWindow(), PrinterList, "Save as PDF");
    Pump();
    EXPECT_EQ(Text(PrinterStateLine), "Saves PDF files in " + platform::PdfFolder());
    EXPECT_NE(Text(PrinterStateLine).find("Quillmark Envelopes"), std::string::npos);
}

TEST_F(PrinterStateLineTest, AnAnswerForAPrinterNoLongerChosenIsNotShown) {
    printers = {"Office Laser", "Label Writer", "Save as PDF"};
    SlowSpooler spooler({"Office Laser", "Label Writer"});
    const test::HookGuard answers =
        test::AnsweredPrinterStates([&spooler](const std::string& p) { return spooler.Answer(p); });
    Start();  // the first printer, the laser, is chosen: its answer is held back
    platform::SelectDropDownEntry(MainWindow(), PrinterList, "Label Writer");
    Pump();
    spooler.Release("Office Laser");  // the laser's answer comes, too late
    for (int i = 0; i < 100 && spooler.Asked().size() < 2; ++i) QTest::qWait(10);
    ASSERT_EQ(spooler.Asked(), (std::vector<std::string>{"Office Laser", "Label Writer"}));
    for (int i = 0; i < 20; ++i) {
        QTest::qWait(10);
        Pump();
    }
    EXPECT_EQ(Text(PrinterStateLine), "");  // not the laser's "Paused"
    spooler.Release("Label Writer");
    EXPECT_TRUE(WaitForLine("Ready"));
}

TEST_F(PrinterStateLineTest, APausedPrinterFilesTheEnvelopeAndSaysItWaits) {
    const test::HookGuard answers = test::AnsweredPrinterStates([](const std::string&) {
        platform::PrinterState state = test::ReadyPrinter();
        state.kind = platform::PrinterState::Kind::Stopped;
        state.message = "Paused";
        return state;
    });
    Start();
    test::RecordingPack pack;
    platform::SelectDropDownEntry(MainWindow(), PrinterList, "Office Laser");
    SetText(AddresseeNameField, "John Smith");
    SetText(AddresseeStreetField, "12 Elm St");
    DispatchEvent(program, {platform::EventKind::Command, MainWindow(), KeyF6});
    Pump();
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(pack.Calls("end").size(), 1u);
    EXPECT_EQ(Text(AddresseeNameField), "");  // filed: it prints when the printer is resumed
    ASSERT_EQ(Store().entries.size(), 1u);
    EXPECT_EQ(Text(HintLine), "Office Laser is paused: the envelope waits in its queue");
    EXPECT_TRUE(WaitForLine("Paused"));
}

}  // namespace
}  // namespace qm

// What the program says and files when the spooler refuses a job or holds it:
// a queue that rejects jobs, a paused queue, a removed queue and a queue whose
// backend fails, through the window and through quillmark-batch.
#include <QTimer>
#include <atomic>
#include <sstream>
#include <thread>

#include "batch/batch.h"
#include "cups/cups_fixture.h"
#include "desktop/state/controls.h"
#include "desktop/state/printer_state_line.h"
#include "support/qt_hooks.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

using test::g_spooler;

// A queue of the test's own, removed with whatever state it was put in.
class OwnQueue {
public:
    explicit OwnQueue(std::string name, bool failing = false) : name_(std::move(name)) {
        error_ = failing ? g_spooler->AddFailingQueue(name_) : g_spooler->AddQueue(name_);
    }
    ~OwnQueue() { g_spooler->RemoveQueue(name_); }
    OwnQueue(const OwnQueue&) = delete;
    OwnQueue& operator=(const OwnQueue&) = delete;
    const std::string& Error() const { return error_; }
    const std::string& Name() const { return name_; }

private:
    std::string name_;
    std::string error_;
};

class RefusedJobsTest : public test::CupsPrintTest {
protected:
    void TypeAddressee() {
        SetText(AddresseeNameField, "John Smith");
        SetText(AddresseeStreetField, "12 Elm St");
        SetText(AddresseeCityField, "Austin");
    }
    void PressF6() {
        DispatchEvent(program, {platform::EventKind::Command, MainWindow(), KeyF6});
        Pump();
    }
    // quillmark-batch print of a one-record book on the printer.
    int BatchPrint(const std::string& printer, std::string& out, std::string& err) {
        test::WriteBytes(books.File("Clients.adb"), "Al Abbot^1 A St^^Aville^AA^11111^0^1\r\n");
        std::ostringstream o, e;
        BatchStreams io{o, e, false};
        const int code = RunBatch({"print", "--book", books.File("Clients.adb"), "--printer", printer}, io);
        out = o.str();
        err = e.str();
        return code;
    }
    // The last line quillmark-batch wrote (before it: the settings it could not read, the progress).
    static std::string LastLine(const std::string& text) {
        const size_t end = text.size() - (text.ends_with('\n') ? 1 : 0);
        const size_t start = text.rfind('\n', end - 1);
        return text.substr(start == std::string::npos ? 0 : start + 1,
                           end - (start == std::string::npos ? 0 : start + 1));
    }
    std::string BookBytes() { return test::Exists(Book()) ? test::ReadBytes(Book()) : "(no book)"; }
    std::string Book() { return DataFolder() + "Addresses.adb"; }
    test::TempFolder books;
};

// The box, the form and the book when a job is refused.
void ExpectRefused(const std::vector<test::MessageRequest>& messages, const std::string& queue,
                   const std::string& reasonStart) {
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "Error");
    EXPECT_EQ(messages[0].text.rfind("Could not print on " + queue + ": " + reasonStart, 0), 0u) << messages[0].text;
}

TEST_F(RefusedJobsTest, AQueueThatRejectsJobsSaysWhyAndFilesNothing) {
    OwnQueue queue("Rejecting");
    ASSERT_EQ(queue.Error(), "");
    ASSERT_EQ(g_spooler->Admin({"cupsreject", "-r", "Out of envelopes", queue.Name()}), 0);
    Start();
    platform::SelectDropDownEntry(MainWindow(), PrinterList, queue.Name());
    EXPECT_TRUE(WaitForStateLine("Not accepting jobs: Out of envelopes"));
    TypeAddressee();
    const std::string before = BookBytes();
    dialogs.ExpectMessage();
    PressF6();
    // The spooler's own words: 'Destination "Rejecting" is not accepting jobs.'
    ExpectRefused(dialogs.messages(), queue.Name(), "Destination \"Rejecting\" is not accepting jobs");
    EXPECT_EQ(Text(AddresseeNameField), "John Smith");  // the form is kept
    EXPECT_EQ(Text(AddresseeStreetField), "12 Elm St");
    EXPECT_EQ(BookBytes(), before);
    EXPECT_TRUE(Store().entries.empty());

    std::string out, err;
    EXPECT_EQ(BatchPrint(queue.Name(), out, err), kBatchFailed);
    EXPECT_EQ(out, "");
    EXPECT_EQ(
        LastLine(err),
        "quillmark-batch: cannot print on the printer Rejecting: Destination \"Rejecting\" is not accepting jobs.");
}

TEST_F(RefusedJobsTest, APausedQueueTakesTheJobIntoItsQueueAndSaysSo) {
    OwnQueue queue("Paused");
    ASSERT_EQ(queue.Error(), "");
    ASSERT_EQ(g_spooler->Admin({"cupsdisable", queue.Name()}), 0);
    Start();
    platform::SelectDropDownEntry(MainWindow(), PrinterList, queue.Name());
    EXPECT_TRUE(WaitForStateLine("Paused"));
    TypeAddressee();
    PressF6();
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(Text(HintLine), "Paused is paused: the envelope waits in its queue");
    EXPECT_EQ(Text(AddresseeNameField), "");  // filed: it prints when the queue is resumed
    EXPECT_NE(BookBytes().find("John Smith^12 Elm St^^Austin^^^"), std::string::npos);
    EXPECT_EQ(g_spooler->UnfinishedJobs(queue.Name()), 1);

    std::string out, err;
    EXPECT_EQ(BatchPrint(queue.Name(), out, err), kBatchDone);
    EXPECT_EQ(out, "1 envelope printed to the printer Paused\n");
    EXPECT_EQ(LastLine(err), "quillmark-batch: warning: Paused is paused: the envelopes wait in its queue");
    EXPECT_EQ(g_spooler->UnfinishedJobs(queue.Name()), 2);
}

TEST_F(RefusedJobsTest, AQueueRemovedAfterTheWindowOpenedSaysWhyAndFilesNothing) {
    std::string name = "Removed";
    {
        OwnQueue queue(name);
        ASSERT_EQ(queue.Error(), "");
        Start();
        platform::SelectDropDownEntry(MainWindow(), PrinterList, name);
        ASSERT_EQ(Text(PrinterList), name);
        EXPECT_TRUE(WaitForStateLine("Ready"));
    }
    TypeAddressee();
    const std::string before = BookBytes();
    dialogs.ExpectMessage();
    PressF6();
    ExpectRefused(dialogs.messages(), name, "The printer or class does not exist");
    EXPECT_EQ(Text(AddresseeNameField), "John Smith");
    EXPECT_EQ(BookBytes(), before);
    EXPECT_TRUE(WaitForStateLine("Offline: The printer or class does not exist."));

    std::string out, err;
    EXPECT_EQ(BatchPrint(name, out, err), kBatchFailed);
    EXPECT_EQ(LastLine(err),
              "quillmark-batch: cannot print on the printer Removed: The printer or class does not exist.");
}

TEST_F(RefusedJobsTest, AQueueWhoseBackendFailsIsShownStoppedAndHoldsTheJob) {
    OwnQueue queue("Failing", true);
    ASSERT_EQ(queue.Error(), "");
    Start();
    platform::SelectDropDownEntry(MainWindow(), PrinterList, queue.Name());
    EXPECT_TRUE(WaitForStateLine("Ready"));
    TypeAddressee();
    PressF6();  // the spooler takes the job; its backend fails afterwards
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(Text(AddresseeNameField), "");
    // The queue stops on the failed job and keeps it: the line says so when next asked.
    std::string line;
    for (int i = 0; i < 100 && line.rfind("Paused", 0) != 0; ++i) {
        QTest::qWait(100);
        RefreshPrinterState(program);  // as choosing the printer again, or the next print, does
        QTest::qWait(50);
        Pump();
        line = Text(PrinterStateLine);
    }
    EXPECT_EQ(line, "Paused: The envelope feeder is jammed");
    EXPECT_EQ(g_spooler->UnfinishedJobs(queue.Name()), 1);

    // The next envelope is taken into the stopped queue, and the hint says it waits.
    TypeAddressee();
    SetText(AddresseeNameField, "Mary Major");
    PressF6();
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(Text(HintLine), "Failing is paused: the envelope waits in its queue");
    std::string out, err;
    EXPECT_EQ(BatchPrint(queue.Name(), out, err), kBatchDone);
    EXPECT_EQ(LastLine(err), "quillmark-batch: warning: Failing is paused: the envelopes wait in its queue");
}

// A spooler slow to take the document never freezes the window: its events
// keep turning while the job is sent (a timer fires before the print command
// returns), the command asks the spooler nothing on the event thread (the
// printer-state watch's answer stands), and the envelope is printed and filed.
TEST_F(RefusedJobsTest, ASlowSpoolerNeverFreezesTheWindow) {
    OwnQueue queue("Slow");
    ASSERT_EQ(queue.Error(), "");
    std::atomic<int> askedOnEventThread = 0;
    const std::thread::id eventThread = std::this_thread::get_id();
    const test::HookGuard answers = test::AnsweredPrinterStates([&](const std::string&) {
        if (std::this_thread::get_id() == eventThread) ++askedOnEventThread;
        return test::ReadyPrinter();
    });
    Start();
    platform::SelectDropDownEntry(MainWindow(), PrinterList, queue.Name());
    EXPECT_TRUE(WaitForStateLine("Ready"));
    TypeAddressee();
    bool sending = false, timerFired = false, firedWhileSending = false;
    const test::HookGuard slow = test::BeforeSending([&] {
        sending = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    });
    QTimer::singleShot(100, [&] {
        timerFired = true;
        firedWhileSending = sending;
    });
    PressF6();
    EXPECT_TRUE(sending);
    EXPECT_TRUE(timerFired);
    EXPECT_TRUE(firedWhileSending) << "the events turned while the document was sent";
    EXPECT_EQ(askedOnEventThread, 0);
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(Text(AddresseeNameField), "");  // printed and filed
    EXPECT_EQ(g_spooler->WaitForCompletedJobs(queue.Name(), "Quillmark - JOHN SMITH", 1, 90), 1);
}

// A document that cannot be read back whole while it is sent is cancelled
// before it is finished: the job ends cancelled, and nothing of it prints.
TEST_F(RefusedJobsTest, AHalfSentDocumentIsCancelledBeforeItIsFinished) {
    OwnQueue queue("HalfSent");
    ASSERT_EQ(queue.Error(), "");
    std::string reason;
    const std::unique_ptr<platform::SpoolerJob> job =
        platform::SpoolerJob::Create(queue.Name(), "Quillmark - half", {{"media", "na_number-10_4.125x9.5in"}}, reason);
    ASSERT_NE(job, nullptr) << reason;
    const std::string start = "%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    bool given = false;
    EXPECT_FALSE(job->SendPdf(
        [&](char* data, int64_t size) -> int64_t {
            if (given) return -1;  // the read fails half-way
            given = true;
            const auto n = std::min<int64_t>(size, static_cast<int64_t>(start.size()));
            std::copy_n(start.data(), n, data);
            return n;
        },
        reason));
    EXPECT_EQ(reason, "the job's document could not be read back");
    std::vector<std::string> states;
    for (int i = 0; i < 100; ++i) {
        states = g_spooler->JobStates(queue.Name());
        if (states == std::vector<std::string>{"canceled"}) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(states, std::vector<std::string>{"canceled"});
    EXPECT_TRUE(PdfFiles().empty());
}

}  // namespace
}  // namespace qm

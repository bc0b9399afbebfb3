// The program on the real widgets, printing through the suite's private CUPS
// daemon: its real destinations listed and its real answers about them.
#pragma once

#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "cups/private_spooler.h"
#include "desktop/state/controls.h"
#include "desktop/program_fixture.h"
#include "printing/spooler.h"

namespace qm::test {

// The daemon main() starts, and its always-ready cups-pdf queue.
inline PrivateSpooler* g_spooler = nullptr;
inline const std::string kQueue = "QuillmarkEnvelopes";

class CupsPrintTest : public ProgramTest {
protected:
    // The spooler's real destinations and its real answers, over the fixture's.
    const HookGuard realListing_ = ListedPrinters(nullptr);
    const HookGuard realStates_ = AnsweredPrinterStates(nullptr);

    void SetUp() override {
        ProgramTest::SetUp();
        for (const auto& entry : std::filesystem::directory_iterator(g_spooler->PdfFolder())) {
            std::filesystem::remove(entry.path());
        }
    }
    std::vector<std::string> PdfFiles() const {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(g_spooler->PdfFolder())) {
            files.push_back(entry.path().string());
        }
        return files;
    }
    // Handles events until the printer state line reads `text` (ten seconds at most).
    bool WaitForStateLine(const std::string& text) {
        for (int i = 0; i < 1000; ++i) {
            if (Text(PrinterStateLine) == text) return true;
            QTest::qWait(10);
            Pump();
        }
        return false;
    }
};

}  // namespace qm::test

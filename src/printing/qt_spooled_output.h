// A job for a system printer: created at the spooler first (which may refuse
// it at once, with its own reason), its document written to a temporary file
// and sent when the job ends; the job counts only when the spooler took it.
// A job dropped before its document was sent is cancelled.
#pragma once

#include <QPageLayout>
#include <QPdfWriter>
#include <QTemporaryFile>
#include <functional>
#include <memory>
#include <string>

#include "printing/spooler.h"

namespace qm::platform {

class SpooledOutput {
public:
    // Creates the job on `queue` with the spooler's options and the writer
    // of its document on `layout`; false, with the reason, when it cannot.
    bool Start(const std::string& queue, const std::string& title, const SpoolerJob::Options& options,
               const QPageLayout& layout, std::string& error);
    QPdfWriter* Writer() { return writer_.get(); }
    // After the painter ended (`ended`: it ended well): sends the document.
    bool End(bool ended, std::string& error);
    void Drop();

    // What runs just before a document is sent (a test's stand-in for a slow
    // spooler); returns the one before.
    static std::function<void()> SetBeforeSending(std::function<void()> hook);

private:
    std::unique_ptr<SpoolerJob> job_;
    std::unique_ptr<QTemporaryFile> file_;
    std::unique_ptr<QPdfWriter> writer_;
};

}  // namespace qm::platform

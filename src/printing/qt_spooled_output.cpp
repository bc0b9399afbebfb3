#include "printing/qt_spooled_output.h"

#include <utility>

#include "printing/qt_pages.h"
#include "printing/qt_text.h"
#include "printing/while_events_turn.h"

namespace qm::platform {

namespace {

std::function<void()> g_beforeSending;

}  // namespace

std::function<void()> SpooledOutput::SetBeforeSending(std::function<void()> hook) {
    return std::exchange(g_beforeSending, std::move(hook));
}

bool SpooledOutput::Start(const std::string& queue, const std::string& title, const SpoolerJob::Options& options,
                          const QPageLayout& layout, std::string& error) {
    job_ = WhileEventsTurn([&] { return SpoolerJob::Create(queue, title, options, error); });
    if (!job_) return false;
    file_ = std::make_unique<QTemporaryFile>();
    if (!file_->open()) {
        error = "the job's document cannot be written: " + FromQt(file_->errorString());
        Drop();
        return false;
    }
    writer_ = NewJobWriter(file_.get(), title, layout);
    return true;
}

bool SpooledOutput::End(bool ended, std::string& error) {
    writer_.reset();
    if (!ended || !file_->flush() || !file_->seek(0)) {
        const std::string reason = FromQt(file_->errorString());
        Drop();
        error = "the job's document could not be written" + (reason.empty() ? "" : ": " + reason);
        return false;
    }
    QTemporaryFile* file = file_.get();
    const bool sent = WhileEventsTurn([&] {
        if (g_beforeSending) g_beforeSending();
        return job_->SendPdf([file](char* data, int64_t size) { return file->read(data, size); }, error);
    });
    Drop();
    return sent;
}

void SpooledOutput::Drop() {
    writer_.reset();
    if (job_) WhileEventsTurn([this] { job_.reset(); });  // cancels a job whose document was not sent
    file_.reset();
}

}  // namespace qm::platform

// How far a job of many envelopes has come, in a dialog of its own over the
// owner window, with a Cancel button. While it is open the other windows take
// no input; their events wait in the queue until it closes. The job calls
// Advance after each envelope, which keeps the dialog drawn and says whether
// the user has cancelled: the Cancel button, Escape or the close box.
#pragma once

#include <memory>
#include <string>

namespace qm::platform {

class ProgressDialog {
public:
    // A dialog titled `title` for a job of `total` steps, over the numbered
    // window `owner` (0: none).
    ProgressDialog(int owner, const std::string& title, int total);
    ~ProgressDialog();
    ProgressDialog(const ProgressDialog&) = delete;
    ProgressDialog& operator=(const ProgressDialog&) = delete;

    // Shows that `done` steps are done, with the status line; false once the
    // user has cancelled. The bar moves by whole hundredths, so a long job
    // redraws it at most a hundred times.
    bool Advance(int done, const std::string& status);
    bool Cancelled() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace qm::platform

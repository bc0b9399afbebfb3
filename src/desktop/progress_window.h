// How far a job of many envelopes has come, in a window of its own over the
// main window, with a Cancel button. While it is open the other windows take
// no input; events already on their way to them are handed back when it
// closes. The job calls Advance after each envelope, which keeps the window drawn and
// says whether the user has cancelled: the Cancel button, Escape or the
// window's close box.
#pragma once

#include <string>
#include <vector>

#include "widgets/window.h"

namespace qm {

enum ProgressControlId : int {
    ProgressBar = 600,
    ProgressStatus = 601,
    ProgressCancelButton = 602,
};

class ProgressWindow {
public:
    // A window titled `title` for a job of `total` steps.
    ProgressWindow(int owner, const std::string& title, int total);
    ~ProgressWindow();
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    // Shows that `done` steps are done, with the status line; false once the
    // user has cancelled. The bar moves by whole hundredths, so a long job
    // redraws it at most a hundred times.
    bool Advance(int done, const std::string& status);
    bool Cancelled() const { return cancelled_; }
    int Number() const { return window_; }

private:
    void TakeInput();
    int window_ = 0;
    std::vector<platform::Event> others_;  // events of other windows, handed back at the end
    int total_ = 1;
    int shownPercent_ = -1;
    bool cancelled_ = false;
};

}  // namespace qm

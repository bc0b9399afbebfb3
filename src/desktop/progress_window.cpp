/*
 * While a job runs, the window is opened once, and each Advance redraws the bar on a new whole
 * percentage, then drains pending events: those for this window can set the cancel flag, and the
 * rest are set aside until the destructor closes the window and hands them back.
 */
#include "desktop/progress_window.h"

#include <algorithm>

#include "desktop/controls.h"
#include "desktop/placement.h"
#include "widgets/window.h"

namespace qm {

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 110;

}  // namespace

// A total below 1 becomes 1, so the percentage never divides by zero.
ProgressWindow::ProgressWindow(int owner, const std::string& title, int total) : total_(std::max(total, 1)) {
    const platform::Point at = CentredOver(owner, kWidth, kHeight);
    window_ = platform::OpenWindow(at.x, at.y, kWidth, kHeight, title, true, owner);
    // When the window cannot be opened no controls are added, and Advance only reports the cancel
    // flag.
    if (!window_) return;
    platform::AddProgressBar(window_, ProgressBar, {25, 15, 350, 20}, 100);
    platform::AddLabel(window_, ProgressStatus, {25, 42, 350, 20}, "", platform::Align::Left);
    platform::AddButton(window_, ProgressCancelButton, {300, 72, 75, 26}, "Cancel");
    platform::AddShortcut(window_, platform::Key::Escape, KeyEscape);
    platform::SendKeyAsCommand(window_, ProgressCancelButton, platform::Key::Escape, KeyEscape);
    platform::DescribeControls(
        window_, {{ProgressBar, "ProgressBar", title.c_str(), ""},
                  {ProgressStatus, "ProgressStatus", "", ""},
                  {ProgressCancelButton, "ProgressCancelButton", "", "Stops after the envelope being printed"}});
    platform::FocusControl(window_, ProgressCancelButton);
    platform::KeepWindowsDrawn();
}

ProgressWindow::~ProgressWindow() {
    if (window_ && platform::WindowExists(window_)) platform::CloseWindow(window_);
    platform::PutBackEvents(others_);
}

void ProgressWindow::TakeInput() {
    platform::Event e;
    // Polling stops at the first cancel, leaving later events in the queue.
    while (!cancelled_ && platform::PollEvent(e)) {
        if (e.window != window_) {
            others_.push_back(e);  // for the other windows, once the job is done
            continue;
        }
        const bool cancel = (e.kind == platform::EventKind::Control && e.number == ProgressCancelButton &&
                             e.type == platform::EventType::Click) ||
                            (e.kind == platform::EventKind::Command && e.number == KeyEscape) ||
                            e.kind == platform::EventKind::Close;
        if (cancel) cancelled_ = true;
    }
}

bool ProgressWindow::Advance(int done, const std::string& status) {
    if (!window_) return !cancelled_;
    // The product is taken in 64 bits so a large done cannot overflow; done 5 of total 250 gives
    // 500 / 250 = 2 percent.
    const int percent = static_cast<int>(static_cast<long long>(std::clamp(done, 0, total_)) * 100 / total_);
    // shownPercent_ starts at -1, so the first call always draws; the last step redraws even at an
    // unchanged percent so that its status line shows.
    if (percent != shownPercent_ || done >= total_) {
        shownPercent_ = percent;
        if (platform::WindowExists(window_)) {
            platform::SetProgress(window_, ProgressBar, percent);
            platform::SetControlText(window_, ProgressStatus, status);
        }
    }
    TakeInput();
    return !cancelled_;
}

}  // namespace qm

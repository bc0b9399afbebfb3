/*
 * Shows a job's progress in an application-modal dialog and lets the job poll for cancellation.
 * The constructor builds the bar, status line and Cancel button into a heap-held Parts, shows the
 * dialog and runs the non-input events once so it is drawn. Advance turns a step count into a
 * whole percentage, redraws only when that percentage changes or the job is done, and runs the
 * event loop so Cancel, Escape or the close box can set the flag that Advance and Cancelled
 * report.
 */
#include "widgets/program_dialogs/progress_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "printing/qt_text.h"
#include "widgets/program_dialogs/dialog_keys.h"
#include "widgets/qt_access.h"

namespace qm::platform {

// The dialog is held by value and parents the bar and label, so destroying Parts destroys them
// all; shownPercent starts at -1 so the first Advance always draws.
struct ProgressDialog::Parts {
    QDialog dialog;
    QProgressBar* bar = nullptr;
    QLabel* status = nullptr;
    int total = 1;
    int shownPercent = -1;
    bool cancelled = false;

    explicit Parts(QWidget* owner) : dialog(owner) {}
};

ProgressDialog::ProgressDialog(int owner, const std::string& title, int total)
    : parts_(std::make_unique<Parts>(owner ? TopWidget(owner) : nullptr)) {
    Parts& p = *parts_;
    // A total of zero or less counts as one step, so Advance never divides by zero.
    p.total = std::max(total, 1);
    QDialog& dialog = p.dialog;
    dialog.setWindowTitle(ToQt(title));
    dialog.setObjectName(QStringLiteral("ProgressDialog"));
    p.bar = new QProgressBar(&dialog);
    p.bar->setObjectName(QStringLiteral("ProgressBar"));
    // The bar counts hundredths, not steps: Advance hands it a percentage.
    p.bar->setRange(0, 100);
    p.bar->setValue(0);
    p.bar->setAccessibleName(ToQt(title));
    p.status = new QLabel(&dialog);
    p.status->setObjectName(QStringLiteral("ProgressStatus"));
    p.status->setMinimumWidth(350);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, &dialog);
    QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("ProgressCancelButton"));
    cancel->setAccessibleDescription(QStringLiteral("Stops after the envelope being printed"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(p.bar);
    layout->addWidget(p.status);
    layout->addWidget(buttons);
    // Cancel, Escape and the close box all reject the dialog: the job stops
    // at the next envelope.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Captures Parts by reference; that stays valid because Parts owns the dialog that emits the
    // signal.
    QObject::connect(&dialog, &QDialog::rejected, [&p] { p.cancelled = true; });
    UseDialogKeys(dialog, cancel);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    cancel->setFocus();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);  // drawn before the first envelope
}

ProgressDialog::~ProgressDialog() = default;

bool ProgressDialog::Advance(int done, const std::string& status) {
    Parts& p = *parts_;
    // Done is clamped to 0..total and multiplied as long long so done * 100 cannot overflow int;
    // done 3 of total 7 gives 300 / 7 = 42.
    const int percent = static_cast<int>(static_cast<long long>(std::clamp(done, 0, p.total)) * 100 / p.total);
    // The last step redraws even at an unchanged percentage so its status line is shown.
    if (percent != p.shownPercent || done >= p.total) {
        p.shownPercent = percent;
        p.bar->setValue(percent);
        p.status->setText(ToQt(status));
    }
    // Once cancelled, Advance no longer runs the event loop and only reports false.
    if (!p.cancelled) QApplication::processEvents();  // the user's Cancel; other windows' events stay queued
    return !p.cancelled;
}

bool ProgressDialog::Cancelled() const { return parts_->cancelled; }

}  // namespace qm::platform

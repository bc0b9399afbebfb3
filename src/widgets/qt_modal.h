// The Qt side of the windows that wait for their answer (modal.h).
#pragma once

#include <functional>

#include "widgets/window.h"

class QDialog;
class QWidget;

namespace qm::platform {

// The one waiting loop. `top` is application-modal until the loop ends: when
// `top` is hidden or gone, or when `ended` says so after an event. Each event
// of the numbered windows is offered to `take`; those it does not take are
// handed back when the loop ends.
void RunModalLoop(QWidget& top, const std::function<bool(const Event&)>& take, const std::function<bool()>& ended);

// Shows the dialog application-modal over its parent and waits in that loop
// until it is answered; returns its result (QDialog::Accepted or Rejected).
int RunDialog(QDialog& dialog);

// The window new dialogs open over: the modal window in front, else the active one.
QWidget* DialogParent();

}  // namespace qm::platform

/*
 * Set only stores a text; ArmIfPending starts the timer whose callback shows and clears it.
 */
#include "output/error_message.h"

namespace nq {

ErrorMessage::ErrorMessage(KeypadView& view, Clock& clock)
    : view(view), msgTmr(clock.CreateTimer([this] { OnTimer(); })) {}

void ErrorMessage::ArmIfPending() {
    if (!errorMsg.empty()) {
        msgTmr->Start(kDelayMs);
    }
}

void ErrorMessage::OnTimer() {
    msgTmr->Stop();
    // Setting an empty text after arming cancels the box.
    if (errorMsg.empty()) {
        return;
    }
    view.ShowErrorBox(errorMsg);
    errorMsg.clear();
}

}  // namespace nq

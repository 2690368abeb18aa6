#include "frontends/qt/unasked_box.h"

namespace nq {

void PrepareBox(QMessageBox& box, BoxOrigin origin, Clock* clock, const TypingWatch& watch) {
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    if (BoxRules::TakesFocus(origin)) {
        return;
    }
    if (clock != nullptr) {
        WaitUntilQuiet(*clock, watch);
    }
    // Shown without user action (_NET_WM_USER_TIME 0) is not enough: a modal box
    // is still given the focus. One that never takes the keyboard focus is
    // answered with the pointer, and no key can reach it.
    box.setAttribute(Qt::WA_ShowWithoutActivating);
    box.setWindowFlag(Qt::WindowDoesNotAcceptFocus);
}

}  // namespace nq

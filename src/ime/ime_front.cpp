/*
 * Turns a box into one log line and a message without the title.
 */
#include "ime/ime_front.h"

#include "platform/log_sink.h"

namespace nq {

void ImeFront::ShowBox(BoxKind kind, const std::string& title, const std::string& text,
                       BoxOrigin origin) {
    static_cast<void>(kind);
    static_cast<void>(origin);
    // "Words" and "Saved" log as "Words: Saved".
    LogLine(title.empty() ? text : title + ": " + text);
    view.ShowInfo(text, false);
}

}  // namespace nq

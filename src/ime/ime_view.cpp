/*
 * Passes information lines to the client and lets a timer blank the brief ones after kInfoMs.
 */
#include "ime/ime_view.h"

namespace nq {

ImeView::ImeView(ImeClient& client, Clock& clock)
    : client(client), infoTimer(clock.CreateTimer([this] {
          infoTimer->Stop();
          this->client.ShowInfo("");
      })) {}

void ImeView::ShowInfo(const std::string& info, bool endless) {
    // A countdown left from an earlier line would blank this one too soon.
    infoTimer->Stop();
    client.ShowInfo(info);
    if (!endless && !info.empty()) {
        infoTimer->Start(kInfoMs);
    }
}

}  // namespace nq

#pragma once

#include <map>
#include <memory>
#include <string>

#include <fcitx-module/wayland/wayland_public.h>
#include <fcitx-utils/handlertable.h>
#include <fcitx/addonmanager.h>

namespace nq {

// fcitx5 sends what an input method does to a Wayland compositor when it next hears
// from that compositor. What the engine does of its own accord (a MultiTap letter
// committed on its timeout, a mode picked in a menu) would wait in the connection for
// the user's next key: Flush sends it at once.
class WaylandFlush {
  public:
    explicit WaylandFlush(fcitx::AddonManager& addons);
    WaylandFlush(const WaylandFlush&) = delete;
    WaylandFlush& operator=(const WaylandFlush&) = delete;

    void Flush();

  private:
    std::map<std::string, wl_display*> displays;
    std::unique_ptr<fcitx::HandlerTableEntry<fcitx::WaylandConnectionCreated>> created;
    std::unique_ptr<fcitx::HandlerTableEntry<fcitx::WaylandConnectionClosed>> closed;
};

}  // namespace nq

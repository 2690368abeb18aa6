/*
 * Keeps the open Wayland connections by name, so that Flush can push out what is waiting on them.
 * The closed callback removes a connection, which keeps Flush off a display that is gone. Without
 * the Wayland addon the map stays empty and Flush does nothing.
 */
#include "frontends/fcitx5/wayland_flush.h"

namespace nq {

WaylandFlush::WaylandFlush(fcitx::AddonManager& addons) {
    auto* wayland = addons.addon("wayland", true);
    if (wayland == nullptr) {
        return;  // no Wayland here: the other frontends send at once
    }
    created = wayland->call<fcitx::IWaylandModule::addConnectionCreatedCallback>(
        [this](const std::string& name, wl_display* display, fcitx::FocusGroup*) {
            displays[name] = display;
        });
    closed = wayland->call<fcitx::IWaylandModule::addConnectionClosedCallback>(
        [this](const std::string& name, wl_display*) { displays.erase(name); });
}

void WaylandFlush::Flush() {
    for (const auto& [name, display] : displays) {
        wl_display_flush(display);
    }
}

}  // namespace nq

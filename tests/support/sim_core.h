#pragma once

#include <string>
#include <vector>

#include "core/core.h"
#include "platform/sim/sim_clock.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_keypad_view.h"
#include "settings/settings.h"
#include "support/core_parts.h"

namespace nq::test {

// The core on a simulated desktop with one editor window in front (in the given
// keyboard layout), started the way the desktop program starts it, in the given mode.
class SimCore {
  public:
    static constexpr WindowId kKeypadWindow = 1000;

    explicit SimCore(int mode = 0, Settings initial = {},
                     LayoutId layout = sim::SimDesktop::kEnglishUS);

    // The user presses and lets go of a key; the pump's runs follow as time goes on.
    void Press(int vk);
    // Presses each key in turn, `gapMs` apart, and lets the pump finish.
    void PressKeys(const std::vector<int>& keys, int gapMs = 100);
    // Lets virtual time run.
    void Run(int ms) { clock.RunFor(ms); }

    // The editor's text with the caret as | and the selection in brackets.
    std::string Field() { return desktop.Field().Show(); }

    sim::SimClock clock;
    sim::SimDesktop desktop{clock};
    sim::SimKeypadView view{clock, kKeypadWindow};
    Settings settings;
    WindowId editor = 0;
    Core core;
    // Its parts, for the tests that look inside it.
    CoreParts parts{core};
};

}  // namespace nq::test

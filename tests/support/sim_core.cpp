/*
 * Starts the core as soon as the simulated parts are built, then feeds it key presses.
 */
#include "support/sim_core.h"

namespace nq::test {

SimCore::SimCore(int mode, Settings initial, LayoutId layout)
    : settings(initial),
      editor(desktop.AddWindow("Editor", layout)),
      core(Platform{desktop, desktop, desktop.clipboard, desktop, clock, view}, settings) {
    core.Start(mode);
}

void SimCore::Press(int vk) {
    desktop.UserPress(vk);
}

void SimCore::PressKeys(const std::vector<int>& keys, int gapMs) {
    for (int key : keys) {
        Press(key);
        Run(gapMs);
    }
    // Added to the last key's gap: two keys at 100 take 400 ms.
    Run(200);
}

}  // namespace nq::test

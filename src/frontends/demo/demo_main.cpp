// A console demonstration of the core on the simulated desktop: keys typed on the
// numeric pad turn into text in a simulated editor, printed after each key.
#include <iostream>
#include <string>

#include "core/core.h"
#include "platform/sim/sim_clock.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_keypad_view.h"
#include "platform/virtual_keys.h"

int main() {
    using namespace nq;
    sim::SimClock clock;
    sim::SimDesktop desktop(clock);
    sim::SimKeypadView view(clock, 1000);
    desktop.AddWindow("Editor");
    Settings settings;
    Core core(Platform{desktop, desktop, desktop.clipboard, desktop, clock, view}, settings);
    core.Start(kMultiTap);

    std::cout << "Numquill core demo on a simulated desktop (" << view.caption << ")\n";
    // "hi" in MultiTap: pad 4 twice (g, h), a pause, pad 4 three times (g, h, i).
    const int keys[] = {vk::Numpad4, vk::Numpad4, -1, vk::Numpad4, vk::Numpad4, vk::Numpad4, -1};
    for (int key : keys) {
        if (key < 0) {
            clock.RunFor(1600);
            std::cout << "  (pause)      " << desktop.Field().Show() << '\n';
            continue;
        }
        desktop.UserPress(key);
        clock.RunFor(200);
        std::cout << "  pad " << (key - vk::Numpad0) << "        " << desktop.Field().Show()
                  << '\n';
    }
    std::cout << "Text typed: \"" << desktop.Field().Text() << "\"\n";
    return 0;
}

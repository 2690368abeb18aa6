// Any stream of key events (keys, presses and releases, Alt, pauses, layout and
// mode switches) into the whole core on the simulated desktop: nothing crashes, the
// queue never holds more than 499 keys, and once every key is let go the pump
// finishes with nothing waiting and the program's own keys all sent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "capture/type_mode.h"
#include "core/core.h"
#include "fuzz_support.h"
#include "platform/sim/sim_clock.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_keypad_view.h"
#include "support/core_parts.h"

namespace {

using nq::fuzz::Check;

constexpr int kKeys[] = {96,  97,  98, 99, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109,
                         110, 111, 13, 32, 8,   144, 112, 65,  16,  17,  20,  37,  39};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace nq;
    sim::SimClock clock;
    sim::SimDesktop desktop(clock);
    sim::SimKeypadView view(clock, 1000);
    const WindowId editor = desktop.AddWindow("Editor");
    Settings settings;
    Core core(Platform{desktop, desktop, desktop.clipboard, desktop, clock, view}, settings);
    core.Start(size > 0 ? data[0] % 5 : 0);
    CoreParts parts(core);

    for (std::size_t i = 1; i + 1 < size && !view.exitRequested; i += 2) {
        const std::uint8_t a = data[i];
        const std::uint8_t b = data[i + 1];
        const int key = kKeys[a % (sizeof(kKeys) / sizeof(kKeys[0]))];
        switch (b % 8) {
            case 0:
                desktop.UserKeyDown(key, (b & 0x80) != 0);
                break;
            case 1:
                desktop.UserKeyUp(key);
                break;
            case 2:
                desktop.UserPress(key);
                break;
            case 3:
                clock.RunFor(b);
                break;
            case 4:
                desktop.Win(editor).layout =
                    (b & 0x10) ? sim::SimDesktop::kHebrew : sim::SimDesktop::kEnglishUS;
                break;
            case 5:
                parts.modes.SetTypeMode(b % 5);
                break;
            case 6:
                desktop.clipboard.HoldUntil(clock.NowMs() + b * 4);
                break;
            default:
                desktop.Field().Set("abc de", b % 7);
                break;
        }
        Check(parts.buffer.KeyCount() <= 499);
    }
    // The user lets go of every key: a key still held goes on repeating, as it should.
    for (const int key : kKeys) {
        desktop.UserKeyUp(key);
    }
    // A step may wait on a held clipboard for a while; a key stranded in the queue
    // would still be there after a minute.
    for (int i = 0; i < 600 && !parts.buffer.IsBufferEmpty(); ++i) {
        clock.RunFor(100);
    }
    clock.RunFor(5000);
    Check(parts.buffer.IsBufferEmpty() || !parts.modes.IsTypingMode() || view.exitRequested);
    Check(!parts.state.busy);
    return 0;
}

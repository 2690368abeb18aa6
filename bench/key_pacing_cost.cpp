// What pacing the synthesized keys costs: the real engines type a sentence on
// the simulated desktop (factory dictionary), every key event they send goes
// through the X11 sink's pacing, and the table gives the delay the X server adds
// per pad key, in an ordinary window and in a LibreOffice window, beside sending
// every event 1 ms apart (the simplest pacing that gives each key a timestamp of
// its own) and the 80 ms the pump already leaves between pad keys.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/virtual_keys.h"
#include "platform/x11/x11_key_pacing.h"
#include "support/sim_core.h"
#include "support/temp_dictionary.h"

namespace {

using nq::x11::KeyPacing;

KeyPacing::Key PacingKey(const nq::KeyEvent& event) {
    KeyPacing::Key key;
    key.code = event.vk;
    key.down = event.down;
    key.modifier = event.vk == nq::vk::Shift || event.vk == nq::vk::Control ||
                   event.vk == nq::vk::Menu || (event.vk >= 160 && event.vk <= 165);
    key.commandModifier =
        key.modifier && event.vk != nq::vk::Shift && event.vk != 160 && event.vk != 161;
    key.printable = event.vk == nq::vk::Space || (event.vk >= '0' && event.vk <= '9') ||
                    (event.vk >= 'A' && event.vk <= 'Z') || (event.vk >= 186 && event.vk <= 192) ||
                    (event.vk >= 219 && event.vk <= 222);
    return key;
}

struct Cost {
    std::vector<int> perStep;  // ms added per pad key
    int events = 0;

    double Mean() const {
        int sum = 0;
        for (int ms : perStep) {
            sum += ms;
        }
        return perStep.empty() ? 0 : static_cast<double>(sum) / static_cast<double>(perStep.size());
    }
    int Max() const {
        return perStep.empty() ? 0 : *std::max_element(perStep.begin(), perStep.end());
    }
};

struct Run {
    Cost ordinary;
    Cost office;
    Cost uniform;  // 1 ms before every event
    int steps = 0;
};

// Types the pad keys, gapMs apart, and paces each key's events as the sink would.
Run Type(int mode, const std::vector<int>& keys, int gapMs) {
    nq::test::TempDictionary words;
    nq::test::SimCore sim(mode);
    words.OpenInto(sim.parts.dictionary);
    sim.parts.prediction.InitPrediction();
    KeyPacing ordinary;
    KeyPacing office;
    auto now = KeyPacing::Clock::now();
    Run run;
    for (int key : keys) {
        const std::size_t before = sim.desktop.appEvents.size();
        sim.Press(key);
        sim.Run(gapMs);
        int slow = 0;
        int plain = 0;
        int sent = 0;
        for (std::size_t i = before; i < sim.desktop.appEvents.size(); ++i) {
            const auto& event = sim.desktop.appEvents[i];
            if (!event.injected) {
                continue;
            }
            // The events of one key go out together: only the server's holds count.
            plain += ordinary.DelayBefore(PacingKey(event), now, [] { return false; });
            slow += office.DelayBefore(PacingKey(event), now, [] { return true; });
            ++sent;
        }
        run.ordinary.perStep.push_back(plain);
        run.office.perStep.push_back(slow);
        run.uniform.perStep.push_back(sent);
        run.ordinary.events += sent;
        now += std::chrono::milliseconds(gapMs);
        ++run.steps;
    }
    return run;
}

std::vector<int> PadKeys(const std::string& digits) {
    std::vector<int> keys;
    for (char c : digits) {
        keys.push_back(c == ' ' ? nq::vk::Numpad0 : nq::vk::Numpad0 + (c - '0'));
    }
    return keys;
}

}  // namespace

int main() {
    // "hello world this is a test " in SingleTap (each word's keys, then 0).
    const std::string sentence = "44556 36159 2441 41 8 2912 ";
    const int gapMs = 150;
    std::printf("pad keys %d ms apart, \"hello world this is a test \" (%zu keys)\n", gapMs,
                sentence.size());
    std::printf("%-11s %8s %14s %14s %14s %10s\n", "mode", "events", "ordinary ms",
                "LibreOffice ms", "1 ms each ms", "pump ms");
    std::printf("%-11s %8s %14s %14s %14s %10s\n", "", "per key", "mean / max", "mean / max",
                "mean / max", "per key");
    for (const auto& [name, mode] : {std::pair{"SingleTap", 1}, std::pair{"SingleTap+", 2}}) {
        const Run run = Type(mode, PadKeys(sentence), gapMs);
        std::printf("%-11s %8.1f %8.2f / %3d %8.2f / %3d %8.2f / %3d %10d\n", name,
                    static_cast<double>(run.ordinary.events) / run.steps, run.ordinary.Mean(),
                    run.ordinary.Max(), run.office.Mean(), run.office.Max(), run.uniform.Mean(),
                    run.uniform.Max(), 80);
    }
    return 0;
}

// Pacing of synthesized keys: which key the server holds back, and for how long.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/x11/x11_key_pacing.h"

namespace nq::x11 {
namespace {

using std::chrono::milliseconds;

// A key event of a script: 'S' Shift and 'C' Ctrl (modifiers), 'B' BackSpace and
// 'L' Left (commands), any other letter a character; upper case presses it, the
// same letter with '~' before it releases it.
struct Step {
    std::string keys;  // e.g. "B ~B x ~x"
    bool slowTarget;
    std::vector<int> delays;  // the delay of each event, in order
    int sentApartMs = 0;      // client time between events
};

KeyPacing::Key KeyOf(const std::string& token) {
    const bool up = token[0] == '~';
    const char c = up ? token[1] : token[0];
    KeyPacing::Key key;
    key.code = c;
    key.down = !up;
    key.modifier = c == 'S' || c == 'C';
    key.commandModifier = c == 'C';
    key.printable = c >= 'a' && c <= 'z';
    return key;
}

TEST(KeyPacingTest, HoldsBackRepeatsAndCharactersAfterCommandsOnly) {
    const std::vector<Step> cases = {
        // Distinct keys go out at once, in any window.
        {"h ~h e ~e l ~l", true, {0, 0, 0, 0, 0, 0}},
        // A key pressed again gets a new millisecond; modifiers between do not count.
        {"l ~l l ~l", false, {0, 0, 1, 0}},
        {"B ~B B ~B B ~B", false, {0, 0, 1, 0, 1, 0}},
        {"S L ~L L ~L ~S", false, {0, 0, 0, 1, 0, 0}},
        // A character right after a command waits for it in a slow target only.
        {"B ~B x ~x", true, {0, 0, 30, 0}},
        {"B ~B x ~x", false, {0, 0, 0, 0}},
        {"L ~L B ~B h ~h", true, {0, 0, 0, 0, 30, 0}},
        // Ctrl makes a character a command; Shift does not.
        {"C v ~v ~C x ~x", true, {0, 0, 0, 0, 30, 0}},
        {"S h ~h ~S x ~x", true, {0, 0, 0, 0, 0, 0}},
        // Time already gone since the command counts towards the wait.
        {"B ~B x ~x", true, {0, 0, 20, 0}, 5},
        {"B ~B x ~x", true, {0, 0, 0, 0}, 40},
    };
    for (const auto& test : cases) {
        KeyPacing pacing;
        auto now = KeyPacing::Clock::now();
        std::vector<int> delays;
        std::string token;
        std::istringstream in(test.keys);
        while (in >> token) {
            delays.push_back(
                pacing.DelayBefore(KeyOf(token), now, [&] { return test.slowTarget; }));
            now += milliseconds(test.sentApartMs);
        }
        EXPECT_EQ(delays, test.delays) << test.keys << (test.slowTarget ? " (slow)" : "");
    }
}

TEST(KeyPacingTest, AsksForTheWindowOnlyWhenACharacterFollowsACommand) {
    KeyPacing pacing;
    int asked = 0;
    const auto slow = [&] {
        ++asked;
        return true;
    };
    const auto now = KeyPacing::Clock::now();
    for (const char* token : {"h", "~h", "e", "~e", "B", "~B", "B", "~B"}) {
        pacing.DelayBefore(KeyOf(token), now, slow);
    }
    EXPECT_EQ(asked, 0);
    pacing.DelayBefore(KeyOf("x"), now, slow);
    EXPECT_EQ(asked, 1);
    // Long after the command too: a busy window may not have run it yet.
    pacing.DelayBefore(KeyOf("B"), now, slow);
    pacing.DelayBefore(KeyOf("~B"), now, slow);
    EXPECT_EQ(pacing.DelayBefore(KeyOf("y"), now + milliseconds(500), slow), 0);
    EXPECT_EQ(asked, 2);
}

}  // namespace
}  // namespace nq::x11

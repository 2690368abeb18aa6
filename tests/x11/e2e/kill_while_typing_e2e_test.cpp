// However the program dies while it types, the keyboard is the user's again within
// a second: no key or modifier down, no spare key left bound, NumLock as it was.
#include <signal.h>

#include <chrono>
#include <random>
#include <thread>

#include "e2e/program_fixture.h"
#include "support/keyboard_state.h"

namespace nq::test {
namespace {

using KillWhileTypingTest = ProgramTest;

TEST_F(KillWhileTypingTest, KilledAtRandomMomentsItLeavesNoKeyDown) {
    constexpr int kKills = 12;
    // Keys a user types fast: words in the predicting modes, letters in MultiTap
    // (each read back through the clipboard with Ctrl, Shift and arrows), spaces
    // (our Space goes out on a spare key) and the star that changes the word.
    const std::vector<std::string> keys = {"KP4", "KP9", "KP5", "KP5",  "KP0", "KP3", "KP6",
                                           "KP1", "KP5", "KP9", "KPMU", "KP0", "KP2", "KP2",
                                           "KP7", "KP7", "KP7", "KP0",  "KP4", "KP4", "KP0"};
    std::mt19937 random(31);
    Display* dpy = user->Dpy();
    const KeyboardState clean = KeyboardState::Read(dpy);
    for (int kill = 0; kill < kKills; ++kill) {
        const bool numLockBefore = random() % 2 == 1;
        user->SetNumLock(numLockBefore);
        KeyboardState user_had = clean;
        user_had.numLock = numLockBefore;
        const int mode = kill % 3 == 0 ? kMultiTap : kill % 3 == 1 ? kSingleTapPlus : kSingleTap;
        ASSERT_TRUE(StartProgram(mode)) << "start " << kill;

        // The keys go in 5-25 ms apart, faster than the program types them out;
        // the kill comes at a random moment while they go in or are typed out.
        const auto killAt = std::chrono::milliseconds(random() % 900);
        const auto start = std::chrono::steady_clock::now();
        bool killed = false;
        for (std::size_t i = 0; !killed; i = (i + 1) % keys.size()) {
            user->Down(keys[i].c_str());
            std::this_thread::sleep_for(std::chrono::milliseconds(random() % 10));
            if (std::chrono::steady_clock::now() - start >= killAt) {
                program.Signal(SIGKILL);
                killed = true;
            }
            user->Up(keys[i].c_str());
            std::this_thread::sleep_for(std::chrono::milliseconds(5 + random() % 20));
        }
        ASSERT_EQ(program.WaitExit(5000), -1);

        // Within a second of the death, without anything started again.
        const auto died = std::chrono::steady_clock::now();
        std::string left;
        do {
            Settle(50);
            left = KeyboardState::Read(dpy).Differences(user_had);
        } while (!left.empty() &&
                 std::chrono::steady_clock::now() - died < std::chrono::seconds(1));
        EXPECT_EQ(left, "") << "kill " << kill << " (mode " << mode << ", after " << killAt.count()
                            << " ms)";
    }
}

}  // namespace
}  // namespace nq::test

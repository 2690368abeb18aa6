#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/fake_user.h"
#include "support/x_session.h"

namespace nq::test {

// The whole program on a private desktop: Xvfb, openbox, an application in front
// (featherpad unless a test picks another) and numquill started with its own XDG
// folders and a chosen start mode. Keys are typed with xdotool by their raw key
// codes, as a keyboard sends them.
class ProgramTest : public ::testing::Test {
  protected:
    virtual const TargetApp& App() const { return Featherpad(); }

    enum Mode { kMultiTap = 0, kSingleTap = 1, kSingleTapPlus = 2, kNumbers = 3, kOff = 4 };

    void SetUp() override;
    void TearDown() override;

    // Starts numquill in this mode and waits until it holds the keypad keys, then
    // gives the editor the focus.
    bool StartProgram(int mode);
    // The same without touching the focus: as a user starts it with the editor in front.
    bool LaunchProgram(int mode);
    // Whether some program holds the grab of this key (our probe gets BadAccess).
    bool KeyTaken(const char* xkbName);

    // Presses keys by XKB name ("KP4", "SPCE"), delayMs apart.
    bool Keys(const std::vector<std::string>& names, int delayMs = 150);
    // Waits for the program to finish the keys it was given (and any commit).
    void Settle(int ms = 400) { session->Wait(ms); }
    std::string Text() { return session->EditorText(); }

    std::unique_ptr<XSession> session;
    std::unique_ptr<FakeUser> user;
    ChildProcess program;
};

}  // namespace nq::test

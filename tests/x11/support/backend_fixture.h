#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/key_source.h"
#include "platform/x11/x11_backend.h"
#include "support/fake_user.h"
#include "support/x_session.h"

namespace nq::test {

// Lets the Qt event loop (and with it our X connection) run.
void Loop(int ms);
// Runs the loop until done() holds or timeoutMs passed; whether it held.
bool LoopUntil(const std::function<bool()>& done, int timeoutMs = 3000);

// A private desktop with featherpad in front, the X11 backend open on it, a
// keyboard to press keys with, and NumLock on.
class X11BackendTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Installs a handler that records every event and swallows the key-downs
    // for which swallow(vk) holds.
    bool InstallRecorder(std::function<bool(int vk)> swallow);
    // Key-downs the handler answers.
    std::vector<int> Downs() const;
    // Key-downs and clicks the applications got first, reported only.
    std::vector<int> Reported() const;
    std::vector<int> Ups() const;

    // Types text through the key sink the way the core does: the key of each
    // character, inside Shift when the layout needs it.
    void TypeText(const std::u32string& text);
    std::string EditorText();

    std::unique_ptr<XSession> session;
    std::unique_ptr<x11::X11Backend> backend;
    std::unique_ptr<FakeUser> user;
    std::vector<KeyEvent> seen;
};

}  // namespace nq::test

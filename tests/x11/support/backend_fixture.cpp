/*
 * Runs the X11 backend in the test's own process, against an X session with an editor, and records
 * the key events it reports. The session comes up first, then the backend, then the fake user. The
 * installed handler appends each event to one shared list, which the filter methods read. Waiting
 * is done by turning Qt's event loop, so events go on being handled meanwhile.
 */
#include <QCoreApplication>
#include <QElapsedTimer>

#include "support/backend_fixture.h"

#include <cstdlib>

#include "platform/virtual_keys.h"

namespace nq::test {

void Loop(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
}

bool LoopUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock, so one that already holds succeeds without
    // processing events, even with a timeout of 0.
    while (!done()) {
        if (timer.elapsed() > timeoutMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

void X11BackendTest::SetUp() {
    std::string why;
    session = XSession::StartWithEditor(&why);
    if (!session) {
        GTEST_SKIP() << why;
    }
    session->SetIdle([] { QCoreApplication::processEvents(QEventLoop::AllEvents, 1); });
    // Open is given no display name, so the variable has to be set before the call.
    setenv("DISPLAY", session->Display().c_str(), 1);
    std::string error;
    backend = x11::X11Backend::Open(&error);
    ASSERT_TRUE(backend) << error;
    user = std::make_unique<FakeUser>(session->Display());
    ASSERT_TRUE(user->Ok());
    user->SetNumLock(true);
}

void X11BackendTest::TearDown() {
    // The backend and the user go before the session whose display they use. After a skipped or
    // failed SetUp some of these are still null, and reset accepts that.
    backend.reset();
    user.reset();
    session.reset();
}

bool X11BackendTest::InstallRecorder(std::function<bool(int vk)> swallow) {
    return backend->Keys().Install([this, swallow](const KeyEvent& event) {
        seen.push_back(event);
        // Releases are recorded but never swallowed: for them the predicate isn't even called.
        return event.down && swallow(event.vk);
    });
}

std::vector<int> X11BackendTest::Downs() const {
    std::vector<int> downs;
    for (const auto& e : seen) {
        if (e.down && !e.reportOnly) {
            downs.push_back(e.vk);
        }
    }
    return downs;
}

std::vector<int> X11BackendTest::Reported() const {
    std::vector<int> reported;
    for (const auto& e : seen) {
        if (e.down && e.reportOnly) {
            reported.push_back(e.vk);
        }
    }
    return reported;
}

std::vector<int> X11BackendTest::Ups() const {
    std::vector<int> ups;
    for (const auto& e : seen) {
        if (!e.down) {
            ups.push_back(e.vk);
        }
    }
    return ups;
}

void X11BackendTest::TypeText(const std::u32string& text) {
    KeySink& sink = backend->Sink();
    for (const char32_t c : text) {
        const int key = sink.VkKeyScan(c);
        ASSERT_NE(key, -1) << "no key for U+" << std::hex << static_cast<unsigned>(c);
        // The low byte is the key and the high byte holds modifier bits: 0x0141 is key 0x41 with
        // 0x01 tested against ShiftBit. The check for -1 must come first, since -1 has every bit
        // set.
        const bool shift = (key >> 8) & vk::ShiftBit;
        if (shift) {
            sink.SendKey(vk::Shift, 0);
        }
        sink.SendKey(key & 0xff, 0);
        sink.SendKey(key & 0xff, vk::KeyUpFlag);
        if (shift) {
            sink.SendKey(vk::Shift, vk::KeyUpFlag);
        }
    }
}

std::string X11BackendTest::EditorText() {
    Loop(100);
    return session->EditorText();
}

}  // namespace nq::test

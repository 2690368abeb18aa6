#include "e2e/program_fixture.h"

#include <X11/Xlib.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "settings/settings.h"
#include "settings/settings_file.h"

namespace nq::test {

namespace {

bool probeFailed = false;

int ProbeError(Display*, XErrorEvent*) {
    probeFailed = true;
    return 0;
}

}  // namespace

void ProgramTest::SetUp() {
    std::string why;
    session = XSession::StartWithApp(App(), &why);
    if (!session) {
        // Only a missing program skips; one that is there must work.
        if (!XSession::Missing(&App()).empty()) {
            GTEST_SKIP() << why;
        }
        FAIL() << why;
    }
    user = std::make_unique<FakeUser>(session->Display());
    ASSERT_TRUE(user->Ok());
}

void ProgramTest::TearDown() {
    if (program.Running()) {
        program.Stop();
    }
    if (HasFailure() && session) {
        // What the program said is the first thing to read when a test fails.
        std::ifstream log(session->Dir() + "/numquill.log");
        const std::string text((std::istreambuf_iterator<char>(log)), {});
        std::cerr << "numquill said:\n"
                  << text.substr(text.size() > 4000 ? text.size() - 4000 : 0) << '\n';
    }
    user.reset();
    session.reset();
}

bool ProgramTest::KeyTaken(const char* xkbName) {
    Display* dpy = user->Dpy();
    const KeyCode code = user->Code(xkbName);
    XSync(dpy, False);
    probeFailed = false;
    const auto previous = XSetErrorHandler(ProbeError);
    XGrabKey(dpy, code, 0, DefaultRootWindow(dpy), False, GrabModeAsync, GrabModeAsync);
    XSync(dpy, False);
    const bool taken = probeFailed;
    if (!taken) {
        XUngrabKey(dpy, code, 0, DefaultRootWindow(dpy));
        XSync(dpy, False);
    }
    XSetErrorHandler(previous);
    return taken;
}

bool ProgramTest::StartProgram(int mode) {
    if (!LaunchProgram(mode) || !session->FocusEditor()) {
        return false;
    }
    // The layout watch's first look only records the layout: let it happen
    // before a test changes anything.
    Settle(300);
    return true;
}

bool ProgramTest::LaunchProgram(int mode) {
    // Its settings: the start mode, the window a little transparent as usual.
    Settings settings;
    settings.alphaLevel = 225;
    settings.startMode = mode;
    const std::filesystem::path folder = session->Dir() + "/config/numquill";
    std::filesystem::create_directories(folder);
    if (!SaveSettings(settings, folder / "me.dat")) {
        return false;
    }
    ChildProcess::Options options;
    options.env = session->Env();
    options.output = session->Dir() + "/numquill.log";
    program = ChildProcess({NUMQUILL_PROGRAM}, options);
    // Its keypad window shows up on the first turn of its event loop, after the
    // last step of startup has put the keypad grabs in place. Only then is it
    // probed: a probe is a grab of its own, and one made while the program grabs
    // would take the key from it.
    const auto window = session->Run(
        {"xdotool", "search", "--sync", "--onlyvisible", "--class", "numquill"}, 30000);
    if (window.status != 0 || !program.Running()) {
        ADD_FAILURE() << "the keypad window did not show";
        return false;
    }
    Settle(300);
    if (!KeyTaken("KP0")) {
        ADD_FAILURE() << "the program does not hold the keypad keys";
        return false;
    }
    return true;
}

bool ProgramTest::Keys(const std::vector<std::string>& names, int delayMs) {
    std::vector<std::string> args{"key", "--delay", std::to_string(delayMs)};
    for (const auto& name : names) {
        args.push_back(std::to_string(user->Code(name.c_str())));
    }
    return session->Xdotool(args);
}

}  // namespace nq::test

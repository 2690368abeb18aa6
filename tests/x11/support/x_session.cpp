#include "support/x_session.h"

#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace nq::test {

namespace {

void SleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

std::string XSession::Missing(const TargetApp* app) {
    for (const char* program : {"Xvfb", "openbox", "xdotool", "xclip", "setxkbmap"}) {
        if (!HaveProgram(program)) {
            return program;
        }
    }
    return app && !HaveProgram(app->program) ? app->program : std::string();
}

std::unique_ptr<XSession> XSession::Start(std::string* why) {
    if (const std::string missing = Missing(nullptr); !missing.empty()) {
        *why = missing + " is not installed";
        return nullptr;
    }
    std::unique_ptr<XSession> session(new XSession);
    char pattern[] = "/tmp/numquill-x-XXXXXX";
    if (!mkdtemp(pattern)) {
        *why = "no temporary folder";
        return nullptr;
    }
    session->dir = pattern;

    // Xvfb picks a free display itself and writes its number to the pipe.
    int fds[2];
    if (pipe(fds) != 0) {
        *why = "no pipe";
        return nullptr;
    }
    ChildProcess::Options options;
    options.passFd = fds[1];
    options.output = session->dir + "/xvfb.log";
    session->server = ChildProcess({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                    "1280x1024x24", "-nolisten", "tcp", "-noreset"},
                                   options);
    close(fds[1]);
    std::string number;
    pollfd fd{fds[0], POLLIN, 0};
    while (poll(&fd, 1, 10000) > 0) {
        char c = 0;
        if (read(fds[0], &c, 1) != 1 || c == '\n') {
            break;
        }
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        *why = "Xvfb did not start";
        return nullptr;
    }
    session->display = ":" + number;

    ChildProcess::Options wm;
    wm.env = session->Env();
    wm.output = session->dir + "/openbox.log";
    session->windowManager = ChildProcess({"openbox"}, wm);
    // openbox is up once it owns the window manager selection of screen 0.
    for (int i = 0; i < 200; ++i) {
        if (session->Run({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).out.find("window id") !=
            std::string::npos) {
            break;
        }
        SleepMs(20);
    }
    session->SetLayouts("us");
    return session;
}

std::unique_ptr<XSession> XSession::StartWithApp(const TargetApp& app, std::string* why) {
    if (const std::string missing = Missing(&app); !missing.empty()) {
        *why = missing + " is not installed";
        return nullptr;
    }
    auto session = Start(why);
    if (!session) {
        return nullptr;
    }
    session->app = app;
    if (!session->StartEditor()) {
        *why = app.name + " did not start";
        return nullptr;
    }
    // The first key from XTEST switches the server's core keyboard over to the
    // XTEST device, and the editor reloads its keymap and loses the lock state
    // once: have that happen before a test starts.
    session->Xdotool({"key", "Shift_L"});
    session->Wait(100);
    if (!app.Terminal() && !session->TakesKeys()) {
        *why = app.name + " did not take keys";
        return nullptr;
    }
    session->KeepProfile();
    return session;
}

bool XSession::TakesKeys() {
    // A window shows before it is ready (a word processor loads its document
    // after, and drops what is typed meanwhile): a character it types and gives
    // back tells.
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(app.startTimeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        const std::string text = EditorText();
        if (text == "x") {
            Xdotool({"key", "BackSpace"});
            for (int i = 0; i < 50 && !EditorText().empty(); ++i) {
                Wait(100);
            }
            const bool empty = EditorText().empty();
            DropSelections();
            return empty;
        }
        if (text.empty()) {
            Xdotool({"type", "x"});
        } else {
            ClearEditor();
        }
        Wait(300);
    }
    return false;
}

XSession::~XSession() {
    editor.Stop();
    windowManager.Stop();
    server.Stop();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

std::map<std::string, std::string> XSession::Env() const {
    return {{"DISPLAY", display},
            {"HOME", dir},
            {"XDG_CONFIG_HOME", dir + "/config"},
            {"XDG_DATA_HOME", dir + "/data"},
            {"XDG_CACHE_HOME", dir + "/cache"},
            {"XDG_RUNTIME_DIR", dir},
            {"QT_QPA_PLATFORM", "xcb"}};
}

RunResult XSession::Run(const std::vector<std::string>& argv, int timeoutMs,
                        const std::string& input, bool capture) const {
    return test::Run(argv, Env(), timeoutMs, input, capture, idle);
}

bool XSession::Xdotool(const std::vector<std::string>& args) const {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    return Run(argv).status == 0;
}

void XSession::DropSelections() const {
    // Any client may take a selection away from its owner.
    ::Display* dpy = XOpenDisplay(display.c_str());
    if (!dpy) {
        return;
    }
    for (const char* name : {"CLIPBOARD", "PRIMARY"}) {
        XSetSelectionOwner(dpy, XInternAtom(dpy, name, False), None, CurrentTime);
    }
    XCloseDisplay(dpy);
}

namespace {

std::filesystem::path KeptProfile(const TargetApp& app) {
    return std::filesystem::path(NUMQUILL_TEST_CACHE) / (app.program + "-profile");
}

}  // namespace

void XSession::KeepProfile() const {
    if (app.profile.empty() || std::filesystem::exists(KeptProfile(app))) {
        return;
    }
    // Copied aside, then renamed into place: a test running beside this one sees
    // a whole profile or none.
    std::error_code error;
    const auto kept = KeptProfile(app);
    const auto part = kept.string() + ".part-" + std::to_string(getpid());
    std::filesystem::create_directories(kept.parent_path(), error);
    std::filesystem::copy(dir + "/" + app.profile, part, std::filesystem::copy_options::recursive,
                          error);
    std::filesystem::remove(part + "/.lock", error);
    std::filesystem::rename(part, kept, error);
    if (error) {
        std::filesystem::remove_all(part, error);
    }
}

bool XSession::StartEditor() {
    if (!app.profile.empty() && std::filesystem::exists(KeptProfile(app))) {
        std::error_code error;
        std::filesystem::copy(
            KeptProfile(app), dir + "/" + app.profile,
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing,
            error);
    }
    const std::string file = dir + "/text.txt";
    if (!app.Terminal()) {
        std::ofstream(file).close();
    }
    ChildProcess::Options options;
    options.env = Env();
    options.env.insert(app.env.begin(), app.env.end());
    options.output = dir + "/editor.log";
    editor = ChildProcess(app.prepare(dir), options);
    return FocusEditor();
}

bool XSession::FocusEditor() {
    // A browser shows a window or two that go away again before its own: look
    // until one of them takes the focus.
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(app.startTimeoutMs);
    do {
        const auto found =
            Run({"xdotool", "search", "--sync", "--onlyvisible", "--class", app.windowClass},
                app.startTimeoutMs);
        if (found.status == 0 && !found.out.empty()) {
            // The last window found is the top-level one.
            std::string window = found.out;
            window.pop_back();
            window = window.substr(window.rfind('\n') + 1);
            if (Xdotool({"windowactivate", "--sync", window}) &&
                Xdotool({"windowfocus", "--sync", window})) {
                return true;
            }
        }
        Wait(200);
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

std::string XSession::EditorText() {
    if (app.Terminal()) {
        // The first Ctrl+D hands cat the line typed so far, the second ends its input.
        Xdotool({"key", "--clearmodifiers", "ctrl+d", "ctrl+d"});
        editor.WaitExit(5000);
        std::ifstream in(dir + "/text.txt");
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    // A marker first: an empty editor copies nothing, and the marker stays.
    const std::string marker = "\x01no text\x01";
    WriteClipboard(marker);
    Xdotool({"key", "--clearmodifiers", "ctrl+a", "ctrl+c"});
    std::string text = marker;
    for (int i = 0; i < 50; ++i) {
        text = ReadClipboard().out;
        if (text != marker) {
            break;
        }
        Wait(20);
    }
    Xdotool({"key", "--clearmodifiers", "ctrl+End"});
    return text == marker ? std::string() : text;
}

void XSession::ClearEditor() {
    if (app.Terminal()) {
        Xdotool({"key", "--clearmodifiers", "ctrl+u"});  // the terminal's line kill
        return;
    }
    Xdotool({"key", "--clearmodifiers", "ctrl+a", "Delete"});
}

RunResult XSession::ReadClipboard(const std::string& target) const {
    return Run({"xclip", "-selection", "clipboard", "-t", target, "-o"}, 5000);
}

bool XSession::WriteClipboard(const std::string& data, const std::string& target) const {
    return Run({"xclip", "-selection", "clipboard", "-t", target, "-i"}, 5000, data, false)
               .status == 0;
}

void XSession::Wait(int ms) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        if (idle) {
            idle();
        }
        SleepMs(1);
    }
}

bool XSession::SetLayouts(const std::string& layouts) const {
    return Run({"setxkbmap", "-layout", layouts}).status == 0;
}

}  // namespace nq::test

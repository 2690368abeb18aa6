#include "platform/x11/x11_keyboard_guard.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <iostream>

#include "platform/xdg/xdg_autostart.h"

extern char** environ;

namespace nq::x11 {

namespace {

constexpr const char* kProgramName = "numquill-keyboard-guard";

}  // namespace

std::filesystem::path KeyboardGuard::ProgramPath() {
    const std::filesystem::path folder = ExecutablePath().parent_path();
    const std::filesystem::path candidates[] = {
        folder / kProgramName,
        folder.parent_path() / "libexec" / "numquill" / kProgramName,
        std::filesystem::path(NUMQUILL_INSTALL_LIBEXECDIR) / "numquill" / kProgramName,
    };
    for (const auto& candidate : candidates) {
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return {};
}

KeyboardGuard::KeyboardGuard(const std::string& display, Window marker, bool numLockOn,
                             const std::filesystem::path& program) {
    if (program.empty()) {
        std::cerr << "numquill: " << kProgramName
                  << " is missing: keys left down if Numquill is killed stay down.\n";
        return;
    }
    std::array<int, 2> ends{-1, -1};
    // Close-on-exec on both ends: no other program we start may hold the guard's
    // socket open after we are gone.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends.data()) != 0) {
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 0);  // the guard reads its stdin
    const std::string path = program.string();
    char* argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>(display.c_str()), nullptr};
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    if (failed != 0) {
        close(ends[0]);
        std::cerr << "numquill: " << path << " could not be started.\n";
        return;
    }
    // The guard goes on in a child of its own and its first process ends at once:
    // reaped here, it leaves no zombie behind, and the guard is nobody's child.
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    socket = ends[0];
    fcntl(socket, F_SETFL, fcntl(socket, F_GETFL) | O_NONBLOCK);
    Send("M " + std::to_string(marker) + "\nN " + (numLockOn ? "1" : "0") + "\n");
}

KeyboardGuard::~KeyboardGuard() {
    // Only an orderly end runs this, after the program has let go of its keys,
    // emptied its spare keys and put NumLock back: the guard then must not act
    // late on a keyboard that is the user's again (or a new copy's).
    Send("Q 0\n");
    if (socket >= 0) {
        close(socket);
    }
}

void KeyboardGuard::Pressing(KeyCode code) {
    if (announced.test(code)) {
        return;
    }
    announced.set(code);
    Send("P " + std::to_string(code) + "\n");
}

void KeyboardGuard::Binding(KeyCode code, KeySym sym) {
    Send("B " + std::to_string(code) + " " + std::to_string(sym) + "\n");
}

void KeyboardGuard::Send(const std::string& note) {
    if (socket < 0) {
        return;
    }
    // MSG_NOSIGNAL: a guard that died must not take us with it (SIGPIPE).
    if (send(socket, note.data(), note.size(), MSG_NOSIGNAL | MSG_DONTWAIT) < 0 && errno == EPIPE) {
        close(socket);
        socket = -1;
    }
}

}  // namespace nq::x11

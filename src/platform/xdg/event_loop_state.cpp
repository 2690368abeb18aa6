#include "platform/xdg/event_loop_state.h"

#include <sys/syscall.h>

#include <exception>
#include <fstream>
#include <iterator>
#include <string>

namespace nq {

namespace {

bool IsPollCall(long number) {
#ifdef SYS_poll
    if (number == SYS_poll) {
        return true;
    }
#endif
#ifdef SYS_ppoll
    if (number == SYS_ppoll) {
        return true;
    }
#endif
    return false;
}

bool IsSelectCall(long number) {
#ifdef SYS_select
    if (number == SYS_select) {
        return true;
    }
#endif
#ifdef SYS_pselect6
    if (number == SYS_pselect6) {
        return true;
    }
#endif
    return false;
}

}  // namespace

EventLoopState MainThreadEventLoopState(int pid) {
    if (pid <= 0) {
        return EventLoopState::Unknown;
    }
    const std::string task = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid);
    std::ifstream statFile(task + "/stat");
    const std::string stat{std::istreambuf_iterator<char>(statFile), {}};
    // "pid (name) S ...": the name may hold anything, the state follows its last ')'.
    const auto nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos || nameEnd + 2 >= stat.size()) {
        return EventLoopState::Unknown;
    }
    if (stat[nameEnd + 2] != 'S') {
        return EventLoopState::Busy;
    }
    // "number arg0 arg1 ...", "running" when it woke meanwhile, or nothing at all
    // without the right to trace the process.
    std::ifstream callFile(task + "/syscall");
    std::string first;
    if (!(callFile >> first)) {
        return EventLoopState::Unknown;
    }
    long number = -1;
    unsigned long fds = 0;
    unsigned long count = 0;
    try {
        number = std::stol(first);
    } catch (const std::exception&) {
        return EventLoopState::Busy;
    }
    if (!(callFile >> std::hex >> fds >> count)) {
        return EventLoopState::Busy;
    }
    // A wait for one reply (Xlib's) polls one descriptor; event loops poll several,
    // or select.
    const bool waiting = (IsPollCall(number) && count >= 2) || IsSelectCall(number);
    return waiting ? EventLoopState::Waiting : EventLoopState::Busy;
}

}  // namespace nq

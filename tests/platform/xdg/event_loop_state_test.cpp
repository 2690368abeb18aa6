// What /proc tells of another process's main thread: asleep in an event loop's
// poll, or anything else (a wait for one reply, a lock, running).
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/xdg/event_loop_state.h"

namespace nq {
namespace {

// A child process whose main thread does `what` until it is killed.
class Child {
  public:
    template <typename F>
    explicit Child(F what) : pid(fork()) {
        if (pid == 0) {
            what();
            _exit(0);
        }
    }
    ~Child() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // The state once it has settled (a fresh child may still be starting).
    EventLoopState SettledState(EventLoopState expected) const {
        EventLoopState state = EventLoopState::Unknown;
        for (int i = 0; i < 200 && state != expected; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            state = MainThreadEventLoopState(pid);
        }
        return state;
    }

    const pid_t pid;
};

void PollForever(int count) {
    int fds[2];
    if (pipe(fds) != 0) {
        return;
    }
    pollfd polled[2] = {{fds[0], POLLIN, 0}, {fds[0], POLLIN, 0}};
    for (;;) {
        poll(polled, static_cast<nfds_t>(count), -1);
    }
}

TEST(EventLoopStateTest, OnlyAnEventLoopsWaitIsAnEventLoopWithNothingToDo) {
    const Child loop([] { PollForever(2); });
    EXPECT_EQ(loop.SettledState(EventLoopState::Waiting), EventLoopState::Waiting);
    const Child selecting([] {
        for (;;) {
            select(0, nullptr, nullptr, nullptr, nullptr);
        }
    });
    EXPECT_EQ(selecting.SettledState(EventLoopState::Waiting), EventLoopState::Waiting);

    // A wait for one reply, a sleep, or work: the thread is still busy.
    const Child reply([] { PollForever(1); });
    const Child sleeping([] {
        for (;;) {
            pause();
        }
    });
    const Child running([] {
        volatile unsigned long n = 0;
        for (;;) {
            n = n + 1;
        }
    });
    for (const Child* child : {&reply, &sleeping, &running}) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(MainThreadEventLoopState(child->pid), EventLoopState::Busy);
        }
    }
}

TEST(EventLoopStateTest, NoSuchProcessIsUnknown) {
    Child gone([] {});
    waitpid(gone.pid, nullptr, 0);
    EXPECT_EQ(MainThreadEventLoopState(gone.pid), EventLoopState::Unknown);
    EXPECT_EQ(MainThreadEventLoopState(0), EventLoopState::Unknown);
}

}  // namespace
}  // namespace nq

/*
 * Starts other programs with fork and execvp, in two forms. A ChildProcess holds a program that
 * stays up while the test goes on, and Run sees a short one through from its input to its exit
 * status. Both hand over to ExecChild inside the forked child, after they have set up its
 * descriptors. In a ChildProcess a pid above zero stands for a child that has not been reaped yet.
 * Running and Stop reap it, keep its status and set pid back to -1, and WaitExit gets there by
 * polling Running.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace nq::test {

namespace {

// Called in the forked child alone, so setenv changes the child's copy of the environment and not
// the test's. A value in env replaces an inherited one of the same name. When execvp fails, the
// child ends with 127, the shell's status for a command not found; _exit leaves the exit handlers
// and stdio buffers copied from the test alone.
[[noreturn]] void ExecChild(const std::vector<std::string>& argv,
                            const std::map<std::string, std::string>& env) {
    for (const auto& [key, value] : env) {
        setenv(key.c_str(), value.c_str(), 1);
    }
    std::vector<char*> args;
    for (const auto& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    // execvp finds the end of the arguments by this null pointer.
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const Options& options) {
    pid = fork();
    if (pid == 0) {
        setpgid(0, 0);  // its own group: ending it ends what it started
        // A test that dies (a crash, a timeout) takes its desktop along.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int out = open(options.output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        const int in = open("/dev/null", O_RDONLY);
        dup2(in, 0);
        // Inherited descriptors would keep the test's pipes and connections open in the child.
        // passFd stays open under its own number, so the command line can name it, as the one for
        // Xvfb does with -displayfd.
        for (int fd = 3; fd < 1024; ++fd) {
            if (fd != options.passFd) {
                close(fd);
            }
        }
        ExecChild(argv, options.env);
    }
}

// The program held so far is ended first, since nothing could stop it once its pid is overwritten.
// Setting other.pid to -1 keeps the destructor of other from ending the program that moved here.
ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        Stop();
        pid = other.pid;
        other.pid = -1;
    }
    return *this;
}

// Asks without waiting: waitpid with WNOHANG gives the pid once the child has ended and 0 while it
// runs. The call that sees the end also reaps the child, and pid is cleared because the system may
// give that number to another process.
bool ChildProcess::Running() {
    if (pid <= 0) {
        return false;
    }
    int st = 0;
    const pid_t done = waitpid(pid, &st, WNOHANG);
    if (done == pid) {
        status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        pid = -1;
        return false;
    }
    return true;
}

void ChildProcess::Signal(int signal) {
    if (pid > 0) {
        kill(pid, signal);
    }
}

int ChildProcess::WaitExit(int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Running()) {
        if (std::chrono::steady_clock::now() > end) {
            // Exit statuses are 0 to 255 and a death by signal is stored as -1, so -2 can only
            // mean that the time ran out. The child is left running then.
            return -2;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return status;
}

int ChildProcess::Stop() {
    if (pid <= 0) {
        return status;
    }
    // The negative pid reaches the whole group that the child made with setpgid. The second call
    // covers a child so new that it has not made its group yet.
    kill(-pid, SIGTERM);
    kill(pid, SIGTERM);
    if (WaitExit(2000) == -2) {
        kill(-pid, SIGKILL);
        kill(pid, SIGKILL);
        int st = 0;
        // SIGKILL cannot be caught or ignored, so this wait needs no time limit.
        waitpid(pid, &st, 0);
        pid = -1;
        status = -1;
    }
    return status;
}

RunResult Run(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
              int timeoutMs, const std::string& input, bool capture,
              const std::function<void()>& idle) {
    int out[2];
    int in[2];
    if (pipe(out) != 0 || pipe(in) != 0) {
        return {};
    }
    const pid_t pid = fork();
    if (pid == 0) {
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(capture ? out[1] : devnull, 1);
        dup2(devnull, 2);
        dup2(in[0], 0);
        for (int fd = 3; fd < 1024; ++fd) {
            close(fd);
        }
        ExecChild(argv, env);
    }
    // Reading out[0] reports the end only when no process holds the write end any more, so the
    // parent's copy has to go.
    close(out[1]);
    close(in[0]);
    if (!input.empty()) {
        [[maybe_unused]] auto written = write(in[1], input.data(), input.size());
    }
    // Closing the pipe is what tells the program that its input has ended, also when there was
    // none.
    close(in[1]);
    RunResult result;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    char buffer[65536];
    while (true) {
        pollfd fd{out[0], POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              end - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) {
            break;
        }
        // With idle set, poll waits 2 ms at most, so that idle gets its turn between looks at the
        // pipe. With 500 ms left the slice is 2 with idle and 500 without.
        const int slice = idle ? std::min<int>(2, static_cast<int>(left)) : static_cast<int>(left);
        if (poll(&fd, 1, slice) <= 0) {
            if (idle) {
                idle();
            }
            continue;
        }
        const ssize_t n = read(out[0], buffer, sizeof(buffer));
        if (n <= 0) {
            break;
        }
        result.out.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    int st = 0;
    if (waitpid(pid, &st, WNOHANG) == 0) {
        // Still running after the time allowed (or it left its output open behind it).
        const auto grace = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        while (waitpid(pid, &st, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > grace) {
                // A program that outlives the extra 500 ms is killed. The result then keeps its
                // default status of -1 along with the output read so far.
                kill(pid, SIGKILL);
                waitpid(pid, &st, 0);
                return result;
            }
            if (idle) {
                idle();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    result.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return result;
}

bool HaveProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        const auto end = dirs.find(':', start);
        // The second argument is a length, not a position. For "/usr/bin:/bin" the first colon is
        // at 8, giving "/usr/bin"; the next round starts at 9, finds no colon and takes the rest,
        // "/bin".
        const std::string dir = dirs.substr(start, end == std::string::npos ? end : end - start);
        if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) {
            return true;
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace nq::test

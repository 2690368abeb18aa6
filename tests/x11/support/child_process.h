#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace nq::test {

// A program started for a test, ended (SIGTERM, then SIGKILL) when it goes.
class ChildProcess {
  public:
    struct Options {
        std::map<std::string, std::string> env;  // added to ours
        std::string output = "/dev/null";        // stdout and stderr
        int passFd = -1;                         // an extra descriptor the child keeps
    };

    ChildProcess() = default;
    ChildProcess(const std::vector<std::string>& argv, const Options& options);
    ~ChildProcess() { Stop(); }
    ChildProcess(ChildProcess&& other) noexcept : pid(other.pid) { other.pid = -1; }
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Running();
    pid_t Pid() const { return pid; }
    void Signal(int signal);
    // Ends the program; its exit status (-1 when it was killed by a signal).
    int Stop();
    // Waits up to timeoutMs for the program to end by itself; its status, or -2.
    int WaitExit(int timeoutMs);

  private:
    pid_t pid = -1;
    int status = -1;
};

// Runs a program to its end (at most timeoutMs) and gives its exit status and
// output. While it runs, idle is called every few milliseconds (a test's own X
// clients must keep answering, or the program may wait for them).
struct RunResult {
    int status = -1;
    std::string out;
};
// Without capture the output goes nowhere: for programs that leave a server
// running behind them (xclip -i), whose output would never end.
RunResult Run(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
              int timeoutMs = 10000, const std::string& input = "", bool capture = true,
              const std::function<void()>& idle = {});

// Whether a program of this name is on the PATH.
bool HaveProgram(const std::string& name);

}  // namespace nq::test

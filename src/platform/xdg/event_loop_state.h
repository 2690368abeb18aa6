#pragma once

namespace nq {

// What the main thread of a local process is doing, as far as /proc tells.
enum class EventLoopState {
    Waiting,  // asleep in select, or in poll over several descriptors: its event
              // loop has nothing to do
    Busy,     // running, ready to run, or asleep on anything else (a reply, a lock)
    Unknown,  // no such process, or its state cannot be read
};

// The state of process `pid`'s main thread. An event loop sleeps in poll only when
// none of its sources is ready, so Waiting means that everything it was handed has
// run. A wait for one reply polls a single descriptor and stays Busy.
EventLoopState MainThreadEventLoopState(int pid);

}  // namespace nq

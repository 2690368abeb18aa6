#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

class QObject;
class QSocketNotifier;

namespace nq::x11 {

// Our own connection to the X server, with its events run on the Qt event loop of
// the user-interface thread. Xlib reads events into its own queue during any
// round trip and any flush, where a socket notifier never sees them: every entry
// of the backend ends with a look at that queue, and the queue is also drained
// every time the loop is about to wait. An event left there unseen could be a
// grabbed key press that keeps the whole keyboard frozen.
class Connection {
  public:
    using Listener = std::function<void(XEvent&)>;

    // Opens the display named by $DISPLAY; nullptr with a sentence in *error when
    // it cannot be opened or lacks an extension we need.
    static std::unique_ptr<Connection> Open(std::string* error);
    // Whether an X display can be opened at all; the same sentence when not.
    static bool Probe(std::string* error);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Display* Dpy() const { return display; }
    Window Root() const { return root; }
    // An unmapped window of ours: selections are owned and received through it.
    Window OwnWindow() const { return window; }

    Atom Intern(const char* name);
    std::string AtomName(Atom atom);

    int XkbEventBase() const { return xkbEventBase; }
    int XFixesEventBase() const { return xfixesEventBase; }
    int XiOpcode() const { return xiOpcode; }

    // Every event of the connection goes to every listener, in order. A listener
    // may add or remove listeners, and may run the event loop.
    int AddListener(Listener listener);
    void RemoveListener(int id);

    // Runs the events waiting in Xlib's queue or on the socket, then returns.
    void Dispatch();
    // To be called when a batch of Xlib calls ends: sends what is buffered and,
    // when a round trip left events in Xlib's queue (where the socket notifier
    // never sees them), has them run on the next turn of the event loop.
    void EndOfCalls();

    // Ends a batch of Xlib calls when it goes out of scope; every public entry
    // of the backend opens one.
    class CallBatch {
      public:
        explicit CallBatch(Connection& connection) : connection(connection) {}
        ~CallBatch() { connection.EndOfCalls(); }
        CallBatch(const CallBatch&) = delete;
        CallBatch& operator=(const CallBatch&) = delete;

      private:
        Connection& connection;
    };
    // Waits up to timeoutMs for events and runs them; for the few places that must
    // finish without the Qt event loop (handing the clipboard over at exit).
    void WaitAndDispatch(int timeoutMs);

    // A current server timestamp, from a property change on our window.
    Time ServerTime();

    // When we last sent a paste (Ctrl+V): the clipboard must not change hands
    // before the application has read it.
    void NotePasteSent() { lastPaste = std::chrono::steady_clock::now(); }
    std::chrono::steady_clock::time_point LastPasteSent() const { return lastPaste; }

  private:
    Connection() = default;
    bool Init(std::string* error);

    Display* display = nullptr;
    Window root = 0;
    Window window = 0;
    Atom timestampAtom = 0;
    int xkbEventBase = 0;
    int xfixesEventBase = 0;
    int xiOpcode = 0;
    std::map<int, std::shared_ptr<Listener>> listeners;
    int nextListener = 1;
    bool dispatchPosted = false;
    std::chrono::steady_clock::time_point lastPaste;
    std::unique_ptr<QObject> context;  // owns the socket notifier and the loop hook
};

}  // namespace nq::x11

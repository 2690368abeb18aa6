#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>

#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_property.h"

namespace nq::x11 {

// Asks the owner of a selection for its data, one target at a time, without ever
// waiting: each answer arrives as an event and is handed to its callback. Large
// data comes in pieces (INCR) and is put together here.
class SelectionReader {
  public:
    // nullopt when the owner refused the target or stopped answering.
    using Done = std::function<void(std::optional<PropertyData>)>;
    // An owner that sends nothing for this long is given up.
    static constexpr std::chrono::milliseconds kStallTimeout{1000};

    SelectionReader(Connection& connection, Atom selection);
    ~SelectionReader();
    SelectionReader(const SelectionReader&) = delete;
    SelectionReader& operator=(const SelectionReader&) = delete;

    void Convert(Atom target, Done done);
    // Forgets every request: their callbacks never run.
    void CancelAll();
    // Gives up on an owner that stopped answering.
    void CheckStalled();

  private:
    struct Request {
        Atom target;
        Done done;
    };
    void StartNext();
    void Finish(std::optional<PropertyData> result);
    void OnEvent(XEvent& event);

    Connection& connection;
    Atom selection;
    Atom incrAtom;
    std::deque<Request> queue;
    std::optional<Request> current;
    Atom property = None;  // where the current answer is put
    unsigned serial = 0;   // each request gets a property of its own, late answers are told apart
    bool incremental = false;
    PropertyData pieces;
    std::chrono::steady_clock::time_point lastProgress;
    int listener = 0;
};

}  // namespace nq::x11

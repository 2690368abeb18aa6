#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "platform/x11/x11_connection.h"

namespace nq::x11 {

// Serves a selection we own: the list of targets, each saved target with the
// type it came with, and large data in pieces (INCR). When we go, the content can
// be handed to a clipboard manager so that it outlives us.
class SelectionOwner {
  public:
    SelectionOwner(Connection& connection, Atom selection);
    ~SelectionOwner();
    SelectionOwner(const SelectionOwner&) = delete;
    SelectionOwner& operator=(const SelectionOwner&) = delete;

    // Takes the selection with this content; false when the server kept another owner.
    bool Own(ClipboardContent content, Time time);
    // Forgets our content after the selection was given up on purpose.
    void Release() {
        owning = false;
        content = {};
    }
    bool Owns() const { return owning; }
    const ClipboardContent& Content() const { return content; }
    Time OwnedSince() const { return since; }

    // Asks a running clipboard manager to keep our content, serving it meanwhile;
    // true when the manager said it did.
    bool HandOver(int timeoutMs);

  private:
    struct Transfer {
        Window requestor;
        Atom property;
        Atom type;
        int format;
        std::string data;
        std::size_t offset;
        std::chrono::steady_clock::time_point lastProgress;
    };

    void OnEvent(XEvent& event);
    void Answer(const XSelectionRequestEvent& request);
    // Puts one target on the requestor's property; false when we have no such target.
    bool Put(Window requestor, Atom property, Atom target);
    void Continue(const XPropertyEvent& event);

    Connection& connection;
    Atom selection;
    Atom targetsAtom;
    Atom timestampAtom;
    Atom incrAtom;
    Atom managerAtom;
    Atom saveTargetsAtom;
    ClipboardContent content;
    bool owning = false;
    Time since = CurrentTime;
    std::size_t chunk;
    std::vector<Transfer> transfers;
    bool handOverAnswered = false;
    bool handOverDone = false;
    int listener = 0;
};

}  // namespace nq::x11

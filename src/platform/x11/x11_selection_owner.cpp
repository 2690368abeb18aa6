/*
 * Answers other clients' requests for a selection held by this program's window. OnEvent routes
 * the events: Answer replies to requests through Put, a SelectionClear drops the content, and
 * property deletions make Continue send the next piece of a large transfer. A transfer has its own
 * copy of the data, so it can go on after the content is replaced or released. HandOver depends on
 * the same dispatching, because the manager fetches the content through ordinary requests while
 * HandOver waits.
 */
#include "platform/x11/x11_selection_owner.h"

#include <X11/Xatom.h>

#include <algorithm>

#include "platform/x11/x11_clipboard_format.h"
#include "platform/x11/x11_error_trap.h"
#include "platform/x11/x11_property.h"

namespace nq::x11 {

namespace {

// Measured from the last piece sent, so a slow requestor that keeps taking pieces may need longer
// in total.
constexpr auto kTransferTimeout = std::chrono::seconds(10);

}  // namespace

SelectionOwner::SelectionOwner(Connection& connection, Atom selection)
    : connection(connection),
      selection(selection),
      targetsAtom(connection.Intern("TARGETS")),
      timestampAtom(connection.Intern("TIMESTAMP")),
      incrAtom(connection.Intern("INCR")),
      managerAtom(connection.Intern("CLIPBOARD_MANAGER")),
      saveTargetsAtom(connection.Intern("SAVE_TARGETS")) {
    // Both limits count 4-byte units, and the extended one is 0 when the server lacks big
    // requests. A limit of 65535 gives 262140 bytes, less 1024 makes 261116, just under the cap of
    // 262144.
    long maxRequest = XExtendedMaxRequestSize(connection.Dpy());
    if (maxRequest == 0) {
        maxRequest = XMaxRequestSize(connection.Dpy());
    }
    // Pieces well inside one request; the same size most toolkits use.
    chunk = std::min<std::size_t>(static_cast<std::size_t>(maxRequest) * 4 - 1024, 256 * 1024);
    listener = connection.AddListener([this](XEvent& event) { OnEvent(event); });
}

SelectionOwner::~SelectionOwner() {
    connection.RemoveListener(listener);
}

bool SelectionOwner::Own(ClipboardContent newContent, Time time) {
    Display* dpy = connection.Dpy();
    XSetSelectionOwner(dpy, selection, connection.OwnWindow(), time);
    // The server ignores a request with an outdated time and sends no reply to tell so, hence the
    // question who owns the selection now.
    if (XGetSelectionOwner(dpy, selection) != connection.OwnWindow()) {
        return false;
    }
    // Changed only after success, so a refused attempt leaves the earlier content and time in
    // place.
    content = std::move(newContent);
    owning = true;
    since = time;
    return true;
}

void SelectionOwner::OnEvent(XEvent& event) {
    switch (event.type) {
        case SelectionRequest:
            if (event.xselectionrequest.owner == connection.OwnWindow()) {
                Answer(event.xselectionrequest);
            }
            break;
        case SelectionClear:
            if (event.xselectionclear.window == connection.OwnWindow() &&
                event.xselectionclear.selection == selection) {
                owning = false;
                content = {};
            }
            break;
        case SelectionNotify:
            if (event.xselection.requestor == connection.OwnWindow() &&
                event.xselection.selection == managerAtom) {
                // Kept apart from the outcome, so that a refusal also ends the wait in HandOver.
                handOverAnswered = true;
                handOverDone = event.xselection.property != None;
            }
            break;
        case PropertyNotify:
            // A deletion means that the requestor has taken a piece. Our own writes to the
            // property are reported as new values and must not advance the transfer.
            if (event.xproperty.state == PropertyDelete) {
                Continue(event.xproperty);
            }
            break;
        default:
            break;
    }
}

bool SelectionOwner::Put(Window requestor, Atom property, Atom target) {
    Display* dpy = connection.Dpy();
    if (target == targetsAtom) {
        // Xlib expects format 32 data as an array of long, whatever the size of an item on the
        // wire.
        std::vector<long> atoms{static_cast<long>(targetsAtom), static_cast<long>(timestampAtom)};
        for (const auto& [name, bytes] : content.formats) {
            atoms.push_back(
                static_cast<long>(connection.Intern(TargetFormat::Decode(name).target.c_str())));
        }
        XChangeProperty(dpy, requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(atoms.data()),
                        static_cast<int>(atoms.size()));
        return true;
    }
    if (target == timestampAtom) {
        const long time = static_cast<long>(since);
        XChangeProperty(dpy, requestor, property, XA_INTEGER, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&time), 1);
        return true;
    }
    // The saved formats carry their target as text, so the requested atom is turned into its name
    // for the comparison.
    const std::string targetName = connection.AtomName(target);
    for (const auto& [name, bytes] : content.formats) {
        const TargetFormat format = TargetFormat::Decode(name);
        if (format.target != targetName) {
            continue;
        }
        const Atom type = connection.Intern(format.type.c_str());
        // Data of exactly chunk bytes still goes in one request.
        if (bytes.size() <= chunk) {
            WriteProperty(dpy, requestor, property, type, format.format, bytes.data(), bytes.size(),
                          PropModeReplace);
            return true;
        }
        // Too large for one request: announce the size, then one piece each time
        // the requestor has taken the last one (deleted the property).
        XSelectInput(dpy, requestor, PropertyChangeMask);
        const long size = static_cast<long>(bytes.size());
        XChangeProperty(dpy, requestor, property, incrAtom, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&size), 1);
        // No data has gone out yet: the piece at offset 0 follows when the requestor deletes the
        // size just written.
        transfers.push_back(
            {requestor, property, type, format.format, bytes, 0, std::chrono::steady_clock::now()});
        return true;
    }
    return false;
}

void SelectionOwner::Answer(const XSelectionRequestEvent& request) {
    Display* dpy = connection.Dpy();
    ErrorTrap trap(dpy);  // the requestor may be gone already
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = dpy;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    // None tells the requestor that it was refused. It is replaced only after Put has stored
    // something, so a reply goes out in either case.
    reply.property = None;
    // A request dated before we took the selection was not meant for us: with ownership since
    // 5000, one at 4900 is refused and one at 5000 served.
    const bool inTime = request.time == CurrentTime || request.time >= since;
    if (owning && request.selection == selection && inTime) {
        // Clients older than the conventions name no property: use the target.
        const Atom property = request.property != None ? request.property : request.target;
        if (Put(request.requestor, property, request.target)) {
            reply.property = property;
        }
    }
    // Sent after the property is written, because the requestor reads the property as soon as it
    // gets this notice.
    XSendEvent(dpy, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    XFlush(dpy);
}

void SelectionOwner::Continue(const XPropertyEvent& event) {
    const auto now = std::chrono::steady_clock::now();
    // Requestors that went away stop answering: forget their transfers.
    std::erase_if(transfers,
                  [&](const Transfer& t) { return now - t.lastProgress > kTransferTimeout; });
    // A requestor may run several transfers at once, so the property is needed to tell them apart.
    auto found = std::find_if(transfers.begin(), transfers.end(), [&](const Transfer& t) {
        return t.requestor == event.window && t.property == event.atom;
    });
    if (found == transfers.end()) {
        return;
    }
    Display* dpy = connection.Dpy();
    ErrorTrap trap(dpy);
    Transfer& t = *found;
    const std::size_t unit = ItemSize(t.format);
    // Pieces are cut to whole items. With 8-byte items and a chunk of 261116, a piece holds at
    // most 261112 bytes, so 300000 bytes go out as 261112, 38888 and finally 0.
    const std::size_t size = std::min(chunk / unit * unit, t.data.size() - t.offset);
    // The last piece is empty: that ends the transfer.
    WriteProperty(dpy, t.requestor, t.property, t.type, t.format, t.data.data() + t.offset, size,
                  PropModeReplace);
    t.offset += size;
    t.lastProgress = now;
    if (size == 0) {
        // Copied first, because erasing the transfer invalidates t.
        const Window requestor = t.requestor;
        transfers.erase(found);
        const bool more = std::any_of(transfers.begin(), transfers.end(),
                                      [&](const Transfer& o) { return o.requestor == requestor; });
        // The event mask covers the whole window, so it is cleared only after the requestor's last
        // transfer.
        if (!more) {
            XSelectInput(dpy, requestor, NoEventMask);
        }
    }
    XFlush(dpy);
}

bool SelectionOwner::HandOver(int timeoutMs) {
    Display* dpy = connection.Dpy();
    if (!owning || XGetSelectionOwner(dpy, managerAtom) == None) {
        return false;
    }
    // Cleared before asking, so that the answer to an earlier call is not taken for this one.
    handOverAnswered = false;
    handOverDone = false;
    XConvertSelection(dpy, managerAtom, saveTargetsAtom, None, connection.OwnWindow(), since);
    XFlush(dpy);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Dispatching lets OnEvent serve the manager's requests and receive its answer; short waits
    // keep the time limit in view.
    while (!handOverAnswered && std::chrono::steady_clock::now() < end) {
        connection.WaitAndDispatch(20);
    }
    // Still false when the time ran out without an answer.
    return handOverDone;
}

}  // namespace nq::x11

/*
 * Fetches selection data from another X client, one request at a time. Convert queues a target,
 * StartNext asks the owner to write the answer into a property of our window, and OnEvent picks it
 * up, whole or in INCR pieces. Finish then hands it to the callback and starts the next request.
 * No timer runs here, so a silent owner is dropped only when someone calls CheckStalled.
 */
#include "platform/x11/x11_selection_reader.h"

#include <string>

#include "platform/x11/x11_error_trap.h"

namespace nq::x11 {

SelectionReader::SelectionReader(Connection& connection, Atom selection)
    : connection(connection), selection(selection), incrAtom(connection.Intern("INCR")) {
    listener = connection.AddListener([this](XEvent& event) { OnEvent(event); });
}

SelectionReader::~SelectionReader() {
    connection.RemoveListener(listener);
}

void SelectionReader::Convert(Atom target, Done done) {
    queue.push_back({target, std::move(done)});
    if (!current) {
        StartNext();
    }
}

void SelectionReader::CancelAll() {
    queue.clear();
    current.reset();
    incremental = false;
    pieces = {};
}

void SelectionReader::CheckStalled() {
    if (current && std::chrono::steady_clock::now() - lastProgress > kStallTimeout) {
        Finish(std::nullopt);
    }
}

void SelectionReader::StartNext() {
    if (queue.empty()) {
        return;
    }
    current = std::move(queue.front());
    queue.pop_front();
    incremental = false;
    pieces = {};
    // A few properties in turn: an answer to a request we gave up lands elsewhere.
    // The selection's number keeps readers of different selections apart.
    const std::string name =
        "_NUMQUILL_SELECTION_" + std::to_string(selection) + "_" + std::to_string(serial++ % 8);
    // With selection 1 the names run from _NUMQUILL_SELECTION_1_0 to _NUMQUILL_SELECTION_1_7 and
    // then start over. The X server keeps atoms for good, so an endless series of names would pile
    // up there.
    property = connection.Intern(name.c_str());
    // A late answer may still lie under a reused name; it must not be read as the new one.
    XDeleteProperty(connection.Dpy(), connection.OwnWindow(), property);
    XConvertSelection(connection.Dpy(), selection, current->target, property,
                      connection.OwnWindow(), CurrentTime);
    XFlush(connection.Dpy());
    lastProgress = std::chrono::steady_clock::now();
}

void SelectionReader::Finish(std::optional<PropertyData> result) {
    // Take the callback out and clear the state before calling it: a Convert inside it then finds
    // no current request and starts the oldest one in the queue itself. The check after the call
    // keeps a second one from starting on top of it.
    Done done = std::move(current->done);
    current.reset();
    incremental = false;
    pieces = {};
    done(std::move(result));  // may queue more requests
    if (!current) {
        StartNext();
    }
}

void SelectionReader::OnEvent(XEvent& event) {
    Display* dpy = connection.Dpy();
    if (event.type == SelectionNotify) {
        const XSelectionEvent& notify = event.xselection;
        if (notify.requestor != connection.OwnWindow() || notify.selection != selection) {
            return;
        }
        if (!current || incremental || notify.target != current->target ||
            (notify.property != None && notify.property != property)) {
            if (notify.property != None) {
                XDeleteProperty(dpy, connection.OwnWindow(), notify.property);
            }
            return;  // the answer to a request we gave up
        }
        if (notify.property == None) {
            Finish(std::nullopt);
            return;
        }
        auto data = ReadProperty(dpy, connection.OwnWindow(), property, true);
        if (data && data->type == incrAtom) {
            // The owner sends the data in pieces, each after we took the last.
            incremental = true;
            pieces = {};
            lastProgress = std::chrono::steady_clock::now();
            return;
        }
        Finish(std::move(data));
        return;
    }
    if (event.type == PropertyNotify && incremental && current &&
        event.xproperty.window == connection.OwnWindow() && event.xproperty.atom == property &&
        event.xproperty.state == PropertyNewValue) {
        auto piece = ReadProperty(dpy, connection.OwnWindow(), property, true);
        // The stall limit counts from the last piece, so a long transfer may take longer than the
        // limit in total.
        lastProgress = std::chrono::steady_clock::now();
        if (!piece) {
            return;
        }
        // An empty piece ends the transfer. If it is the first one, the callback gets an empty
        // PropertyData, not nullopt.
        if (piece->bytes.empty()) {
            Finish(std::move(pieces));
            return;
        }
        pieces.type = piece->type;
        pieces.format = piece->format;
        pieces.bytes += piece->bytes;
    }
}

}  // namespace nq::x11

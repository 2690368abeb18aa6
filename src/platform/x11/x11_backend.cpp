#include "platform/x11/x11_backend.h"

namespace nq::x11 {

std::unique_ptr<X11Backend> X11Backend::Open(std::string* error) {
    auto connection = Connection::Open(error);
    if (!connection) {
        return nullptr;
    }
    return std::unique_ptr<X11Backend>(new X11Backend(std::move(connection)));
}

X11Backend::X11Backend(std::unique_ptr<Connection> conn)
    : connection(std::move(conn)),
      keymap(*connection),
      numLock(*connection, keymap),
      guard(DisplayString(connection->Dpy()), connection->OwnWindow(), numLock.IsOn()),
      keys(*connection, keymap, numLock),
      desktop(*connection, keymap, numLock),
      sink(*connection, keymap, keys, numLock, desktop, guard),
      clipboard(*connection, desktop) {
    connection->Dispatch();
}

X11Backend::~X11Backend() {
    // The keys first: nobody may be left waiting on a frozen keyboard while the
    // clipboard is handed over.
    keys.Remove();
}

}  // namespace nq::x11

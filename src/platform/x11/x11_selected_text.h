#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>

#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_desktop.h"
#include "platform/x11/x11_ping.h"
#include "platform/x11/x11_selection_reader.h"

namespace nq::x11 {

// The text selected in the foreground window, read from the PRIMARY selection
// instead of copied into CLIPBOARD. Only for Writer's windows under LibreOffice's
// own X11 toolkit: taking the clipboard back from them after a copy now and then
// crashes LibreOffice. They set PRIMARY from every keyboard selection, but run our keys
// later than they answer selection requests, so PRIMARY may still hold an earlier
// selection just after our keys. They answer a _NET_WM_PING only once the keys
// sent before it have run: the selection is read after that answer. (Under GTK 3
// the answer comes before the keys have run, and its windows say WM_TAKE_FOCUS.)
class X11SelectedText {
  public:
    X11SelectedText(Connection& connection, X11Desktop& desktop);
    ~X11SelectedText();
    X11SelectedText(const X11SelectedText&) = delete;
    X11SelectedText& operator=(const X11SelectedText&) = delete;

    // Whether the foreground window is one of those.
    bool Readable();
    // Pings the foreground window, then reads its selection.
    void Request();
    // "" when nothing is selected; empty until the answer is in.
    std::optional<std::string> Result();

  private:
    bool IsOwnToolkitWriter(Window window);
    void OnEvent(XEvent& event);
    void Listen(bool on);

    Connection& connection;
    X11Desktop& desktop;
    SelectionReader reader;
    Ping ping;
    Atom takeFocus;
    Atom utf8;
    // The last window looked at and whether it is one of those (a window's toolkit
    // never changes).
    Window known = 0;
    bool knownReadable = false;
    long pingSerial = 0;
    bool pinging = false;
    std::optional<std::string> text;
    int listener = 0;
};

}  // namespace nq::x11

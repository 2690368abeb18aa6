#pragma once

#include <X11/Xlib.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace nq::x11 {

// A window property as Xlib hands it over: for format 16 and 32 the bytes hold
// arrays of short and long, which is also what XChangeProperty takes back.
struct PropertyData {
    Atom type = None;
    int format = 8;
    std::string bytes;

    std::size_t ItemSize() const;
    std::size_t Items() const { return bytes.size() / ItemSize(); }
};

std::size_t ItemSize(int format);

// The whole property, or nullopt when the window has none (or is gone).
std::optional<PropertyData> ReadProperty(Display* display, Window window, Atom property,
                                         bool remove);

// Writes items of data as the property (mode PropModeReplace or PropModeAppend).
void WriteProperty(Display* display, Window window, Atom property, Atom type, int format,
                   const char* bytes, std::size_t byteCount, int mode);

// The protocols a window's client takes part in (WM_PROTOCOLS); none when the
// window has no such property (or is gone: the caller traps the error).
std::vector<Atom> WmProtocols(Display* display, Window window);

}  // namespace nq::x11

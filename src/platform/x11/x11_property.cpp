/*
 * Moves window properties between Xlib's arrays and plain byte strings. ReadProperty gathers a
 * property slice by slice, and WriteProperty turns a byte count back into an item count; both rely
 * on ItemSize for the width of an item in memory.
 */
#include "platform/x11/x11_property.h"

#include <X11/Xutil.h>

#include "platform/x11/x11_error_trap.h"

namespace nq::x11 {

// On a system with 8-byte longs, a 32-bit item takes 8 bytes here, not 4. Other formats count as
// 1, so callers never divide by zero.
std::size_t ItemSize(int format) {
    switch (format) {
        case 16:
            return sizeof(short);
        case 32:
            return sizeof(long);
        default:
            return 1;
    }
}

std::size_t PropertyData::ItemSize() const {
    return x11::ItemSize(format);
}

std::optional<PropertyData> ReadProperty(Display* display, Window window, Atom property,
                                         bool remove) {
    ErrorTrap trap(display);
    PropertyData result;
    long offset = 0;  // in 32-bit units, as the protocol counts
    while (true) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        // Read in slices of 4 MiB; a removal only happens with the last slice.
        constexpr long kSlice = 1L << 20;
        const int status =
            XGetWindowProperty(display, window, property, offset, kSlice, False, AnyPropertyType,
                               &type, &format, &items, &after, &data);
        // Nothing at offset 0 means there is no property. If it vanishes between slices, the part
        // read so far is returned.
        if (status != Success || type == None) {
            if (data) {
                XFree(data);
            }
            return offset == 0 ? std::nullopt : std::optional<PropertyData>(result);
        }
        result.type = type;
        result.format = format;
        const std::size_t bytes = items * ItemSize(format);
        result.bytes.append(reinterpret_cast<const char*>(data), bytes);
        XFree(data);
        // Counts protocol units, not bytes in memory: a full slice of 4,194,304 8-bit items and
        // one of 1,048,576 32-bit items both advance it by 1,048,576.
        offset += static_cast<long>(items * static_cast<unsigned long>(format) / 32);
        if (after == 0) {
            break;
        }
    }
    if (remove) {
        XDeleteProperty(display, window, property);
    }
    return result;
}

void WriteProperty(Display* display, Window window, Atom property, Atom type, int format,
                   const char* bytes, std::size_t byteCount, int mode) {
    // Xlib wants a count of items: with 8-byte longs, 24 bytes of format 32 are 3 items.
    XChangeProperty(display, window, property, type, format, mode,
                    reinterpret_cast<const unsigned char*>(bytes),
                    static_cast<int>(byteCount / ItemSize(format)));
}

std::vector<Atom> WmProtocols(Display* display, Window window) {
    Atom* protocols = nullptr;
    int count = 0;
    if (!XGetWMProtocols(display, window, &protocols, &count)) {
        return {};
    }
    // Xlib allocated the list, so it is copied before being freed.
    std::vector<Atom> result(protocols, protocols + count);
    XFree(protocols);
    return result;
}

}  // namespace nq::x11

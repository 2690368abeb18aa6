/*
 * Reads, writes, saves and restores the Windows clipboard. Each operation on its contents first
 * opens it through Opened, which closes it again on every return path, and gives up when that
 * fails. Data crosses the boundary as bytes in global memory: GetBytes copies them out, PutBytes
 * hands a new block over. Snapshot stores formats under names and Restore turns the names back
 * into numbers, since a registered format's number can differ between Windows sessions.
 */
#include "platform/win32/win32_clipboard.h"

#include "platform/win32/win32_api.h"

#include <array>
#include <cstring>
#include <cwchar>

#include "platform/win32/win32_text.h"

namespace nq::win32 {

// The clipboard open for the length of a scope.
class Win32Clipboard::Opened {
  public:
    explicit Opened(HWND owner) {
        // Another program may hold the clipboard for a moment, so opening is retried. The calling
        // thread sleeps between attempts, which bounds but also causes a delay.
        for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
            if (OpenClipboard(owner)) {
                open = true;
                return;
            }
            Sleep(kOpenRetryMs);
        }
    }
    ~Opened() {
        // Closes only what this object opened.
        if (open) {
            CloseClipboard();
        }
    }
    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;

    explicit operator bool() const { return open; }

  private:
    bool open = false;
};

namespace {

// Formats Windows synthesizes from another one, or that are GDI handles rather
// than memory: not copied, they follow from the formats that are.
bool IsCopiedFormat(UINT format) {
    switch (format) {
        case CF_BITMAP:
        case CF_METAFILEPICT:
        case CF_PALETTE:
        case CF_ENHMETAFILE:
        case CF_OWNERDISPLAY:
        case CF_DSPBITMAP:
        case CF_DSPMETAFILEPICT:
        case CF_DSPENHMETAFILE:
        case CF_TEXT:
        case CF_OEMTEXT:
        case CF_LOCALE:
            return false;
        default:
            return !(format >= CF_GDIOBJFIRST && format <= CF_GDIOBJLAST);
    }
}

// A registered format by its name; a standard one as "#" and its number.
std::string FormatName(UINT format) {
    std::array<wchar_t, 256> name{};
    // Standard formats have no registered name and give length 0, so CF_UNICODETEXT, number 13,
    // becomes "#13".
    const int length = GetClipboardFormatNameW(format, name.data(), static_cast<int>(name.size()));
    if (length > 0) {
        return Narrow(std::wstring_view(name.data(), static_cast<std::size_t>(length)));
    }
    return "#" + std::to_string(format);
}

// Reverses FormatName: "#13" gives 13, and other names are registered, which returns the existing
// number if Windows already knows the name. 0 means failure, as for "#x", where stoul throws.
UINT FormatNumber(const std::string& name) {
    if (name.size() > 1 && name[0] == '#') {
        try {
            return static_cast<UINT>(std::stoul(name.substr(1)));
        } catch (...) {
            return 0;
        }
    }
    return RegisterClipboardFormatW(Widen(name).c_str());
}

bool PutBytes(UINT format, const void* bytes, std::size_t size) {
    // SetClipboardData wants moveable memory. A moveable block of size 0 would be created
    // discarded and could not be locked, hence the one byte for empty data.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size == 0 ? 1 : size);
    if (memory == nullptr) {
        return false;
    }
    void* target = GlobalLock(memory);
    if (target == nullptr) {
        GlobalFree(memory);
        return false;
    }
    if (size > 0) {
        std::memcpy(target, bytes, size);
    }
    GlobalUnlock(memory);
    if (SetClipboardData(format, memory) == nullptr) {
        GlobalFree(memory);  // still ours when the clipboard did not take it
        return false;
    }
    // The system owns the block from here on, so it must not be freed.
    return true;
}

std::optional<std::string> GetBytes(UINT format) {
    // Needs the clipboard open. The handle stays the clipboard's property: it is unlocked after
    // copying but not freed.
    HANDLE data = GetClipboardData(format);
    if (data == nullptr) {
        return std::nullopt;
    }
    const void* source = GlobalLock(data);
    if (source == nullptr) {
        return std::nullopt;
    }
    std::string bytes(static_cast<const char*>(source), GlobalSize(data));
    GlobalUnlock(data);
    return bytes;
}

}  // namespace

Win32Clipboard::Win32Clipboard() : owner(nullptr) {}

std::optional<std::string> Win32Clipboard::GetText() {
    Opened opened(owner.Handle());
    // No value means the clipboard could not be opened; an empty string means it holds no readable
    // Unicode text.
    if (!opened) {
        return std::nullopt;
    }
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT)) {
        return std::string();
    }
    const auto bytes = GetBytes(CF_UNICODETEXT);
    if (!bytes) {
        return std::string();
    }
    // The text ends at its NUL, not at the end of the memory block.
    const auto* text = reinterpret_cast<const wchar_t*>(bytes->data());
    const std::size_t units = bytes->size() / sizeof(wchar_t);
    return Narrow(std::wstring_view(text, wcsnlen(text, units)));
}

bool Win32Clipboard::SetText(const std::string& text) {
    Opened opened(owner.Handle());
    // EmptyClipboard drops the old formats and makes the opening window the owner, so it has to
    // come before new data is put in.
    if (!opened || !EmptyClipboard()) {
        return false;
    }
    const std::wstring wide = Widen(text);
    return PutBytes(CF_UNICODETEXT, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
}

std::optional<ClipboardContent> Win32Clipboard::Snapshot() {
    Opened opened(owner.Handle());
    if (!opened) {
        return std::nullopt;
    }
    ClipboardContent content;
    // Formats come in the order they were placed on the clipboard, and Restore puts them back in
    // that order, because programs may take the first one they understand. A format whose bytes
    // cannot be read is left out.
    for (UINT format = EnumClipboardFormats(0); format != 0;
         format = EnumClipboardFormats(format)) {
        if (!IsCopiedFormat(format)) {
            continue;
        }
        if (auto bytes = GetBytes(format)) {
            content.formats.emplace_back(FormatName(format), std::move(*bytes));
        }
    }
    return content;
}

bool Win32Clipboard::Restore(const ClipboardContent& content) {
    Opened opened(owner.Handle());
    if (!opened || !EmptyClipboard()) {
        return false;
    }
    bool all = true;
    for (const auto& [name, bytes] : content.formats) {
        const UINT format = FormatNumber(name);
        // "all" stands last so that one failed format does not keep the later ones from being
        // restored.
        all = format != 0 && PutBytes(format, bytes.data(), bytes.size()) && all;
    }
    return all;
}

std::uint64_t Win32Clipboard::ChangeCount() const {
    // The number can be read without opening the clipboard, and it also rises for changes made by
    // SetText and Restore.
    return GetClipboardSequenceNumber();
}

}  // namespace nq::win32

/*
 * Paints keys into a device context the caller supplies and builds tray icons in memory. The two
 * fonts are made once for the painter's scale, so another scale needs another painter, while the
 * brush and pen are made anew for each key. Everything selected into the context goes through
 * Selected, which puts the previous object back before the new one is deleted. Tray icons use
 * neither the fonts nor the scale, only the pixel size asked for.
 */
#include "frontends/win32/key_painter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/win32/win32_text.h"

namespace nq::win32 {

namespace {

constexpr COLORREF kFace = RGB(229, 227, 255);
constexpr COLORREF kLitFace = RGB(178, 172, 255);
constexpr COLORREF kEdge = RGB(150, 146, 200);
constexpr COLORREF kLitEdge = RGB(96, 88, 190);
constexpr COLORREF kText = RGB(0, 0, 0);

HFONT MakeFont(int pixels, int weight) {
    return CreateFontW(-pixels, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                       DEFAULT_PITCH | FF_SWISS, L"Tahoma");
}

// A GDI object selected into a device context for the length of a scope.
class Selected {
  public:
    Selected(HDC dc, HGDIOBJ object) : dc(dc), previous(SelectObject(dc, object)) {}
    // GDI objects must not be deleted while selected, so this has to run before the object's
    // DeleteObject.
    ~Selected() { SelectObject(dc, previous); }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

  private:
    HDC dc;
    HGDIOBJ previous;
};

}  // namespace

// The fonts are sized by Scaled, which reads `scale`; it is declared ahead of them and so is
// initialised first.
KeyPainter::KeyPainter(double scale)
    : scale(scale),
      symbolFont(MakeFont(Scaled(9), FW_NORMAL)),
      roleFont(MakeFont(Scaled(11), FW_BOLD)) {}

KeyPainter::~KeyPainter() {
    DeleteObject(symbolFont);
    DeleteObject(roleFont);
}

int KeyPainter::Scaled(int logical) const {
    // Rounds to the nearest pixel, halves away from zero: 9 at a scale of 1.5 is 13.5 and becomes
    // 14.
    return static_cast<int>(std::lround(logical * scale));
}

void KeyPainter::PaintKey(HDC dc, const KeyPicture& key, bool lit) const {
    // Neighbours overlap by 2 logical pixels; the face is inset so both edges show.
    RECT face{Scaled(key.left + 1), Scaled(key.top + 1), Scaled(key.left + key.width - 1),
              Scaled(key.top + key.height - 1)};
    HBRUSH brush = CreateSolidBrush(lit ? kLitFace : kFace);
    // At a scale of 1.5 the edge is 2 pixels wide, or 3 when lit; the lower bound of 1 keeps it
    // from rounding to nothing at very small scales.
    HPEN pen = CreatePen(PS_SOLID, std::max(1, Scaled(lit ? 2 : 1)), lit ? kLitEdge : kEdge);
    {
        // The inner scope ends before the deletes below, so the context has let go of both objects
        // by then.
        Selected brushIn(dc, brush);
        Selected penIn(dc, pen);
        const int round = Scaled(8);
        RoundRect(dc, face.left, face.top, face.right, face.bottom, round, round);
    }
    DeleteObject(brush);
    DeleteObject(pen);

    // Keeps the text from painting a background box over the face.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kText);
    RECT symbol{face.left + Scaled(4), face.top + Scaled(2), face.right, face.bottom};
    {
        Selected font(dc, symbolFont);
        const std::wstring text = Widen(key.symbol);
        DrawTextW(dc, text.c_str(), -1, &symbol, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    }
    // Starting 8 logical pixels lower moves the centred role down by about half of that, away from
    // the symbol.
    RECT role{face.left, face.top + Scaled(8), face.right, face.bottom};
    {
        Selected font(dc, roleFont);
        const std::wstring text = Widen(key.role);
        DrawTextW(dc, text.c_str(), -1, &role,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

HICON KeyPainter::MakeTrayIcon(const ModeLook& look, int size) {
    // 32-bit colour with alpha, drawn pixel by pixel: a rounded square of the mode's
    // colour holding a light keypad emblem (three rows of dots).
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = size;
    // A negative height makes the first row in memory the top one, which the index y * size + x
    // relies on.
    header.bV5Height = -size;
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP colour = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header),
                                      DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (colour == nullptr || bits == nullptr) {
        return nullptr;
    }
    auto* pixels = static_cast<std::uint32_t*>(bits);
    const std::uint32_t fill = 0xFF000000u | (static_cast<std::uint32_t>(look.colour.r) << 16) |
                               (static_cast<std::uint32_t>(look.colour.g) << 8) |
                               static_cast<std::uint32_t>(look.colour.b);
    const std::uint32_t emblem = 0xFFFFFFFFu;
    // For a size of 16 the corner radius is 2 and a grid cell 3. The grid is 9 pixels wide and
    // starts at x = 4; each dot is 2 pixels with a gap of 1, so dots cover x = 4-5, 7-8 and 10-11.
    const int corner = std::max(1, size / 8);
    const int cell = std::max(2, size / 5);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // How far the pixel lies outside the square between the corner centres, 0 within it.
            // At size 16, pixel (0, 0) has 2 and 2, and 8 is more than 4, so it stays transparent;
            // (0, 2) has 2 and 0 and is filled.
            const int dx = std::max({corner - x, x - (size - 1 - corner), 0});
            const int dy = std::max({corner - y, y - (size - 1 - corner), 0});
            std::uint32_t pixel = dx * dx + dy * dy <= corner * corner ? fill : 0;
            // Dots on a 3 x 3 grid, centred.
            const int gx = (x - size / 2 + cell * 3 / 2);
            const int gy = (y - size / 2 + cell * 3 / 2);
            // The tests for 0 are needed because the remainder of a negative number is not
            // positive and would pass as part of a dot.
            if (pixel != 0 && gx >= 0 && gy >= 0 && gx < cell * 3 && gy < cell * 3 &&
                gx % cell < cell - std::max(1, cell / 3) &&
                gy % cell < cell - std::max(1, cell / 3)) {
                pixel = emblem;
            }
            pixels[y * size + x] = pixel;
        }
    }
    HBITMAP mask = CreateBitmap(size, size, 1, 1, nullptr);
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = colour;
    info.hbmMask = mask;
    HICON icon = CreateIconIndirect(&info);
    // The icon has its own copies of both bitmaps, so these are released whether or not it was
    // created.
    DeleteObject(colour);
    DeleteObject(mask);
    return icon;
}

}  // namespace nq::win32

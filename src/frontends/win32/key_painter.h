#pragma once

#include "platform/win32/win32_api.h"

#include "shell/key_layout.h"
#include "shell/mode_look.h"

namespace nq::win32 {

// Draws the keypad window's pictures with GDI at any scale, so that they stay sharp
// from 100 % to 200 %: a raised key with its pad symbol small in the upper-left
// corner and its role larger, pale lavender, or darker blue-violet while lit.
class KeyPainter {
  public:
    explicit KeyPainter(double scale);
    ~KeyPainter();
    KeyPainter(const KeyPainter&) = delete;
    KeyPainter& operator=(const KeyPainter&) = delete;

    void PaintKey(HDC dc, const KeyPicture& key, bool lit) const;
    int Scaled(int logical) const;

    // The tray picture of a mode: the mode's colour with a light emblem, `size` pixels
    // square. The caller destroys the icon.
    static HICON MakeTrayIcon(const ModeLook& look, int size);

  private:
    double scale;
    HFONT symbolFont = nullptr;
    HFONT roleFont = nullptr;
};

}  // namespace nq::win32

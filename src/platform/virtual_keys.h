#pragma once

// Key codes spoken by the core: the Windows virtual-key numbering, which every
// backend maps its native keys to and from.
namespace nq::vk {

// Mouse buttons, reported by key sources as pointer presses.
inline constexpr int LButton = 1;
inline constexpr int RButton = 2;
inline constexpr int MButton = 4;
inline constexpr int XButton1 = 5;
inline constexpr int XButton2 = 6;
inline constexpr int Back = 8;
inline constexpr int Tab = 9;
inline constexpr int Return = 13;
inline constexpr int Shift = 16;
inline constexpr int Control = 17;
inline constexpr int Menu = 18;  // Alt
inline constexpr int Capital = 20;
inline constexpr int Escape = 27;
inline constexpr int Prior = 33;  // Page Up
inline constexpr int Next = 34;   // Page Down
inline constexpr int End = 35;
inline constexpr int Home = 36;
inline constexpr int Space = 32;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Delete = 46;
inline constexpr int KeyA = 65;
inline constexpr int KeyC = 67;
inline constexpr int KeyV = 86;
inline constexpr int Numpad0 = 96;
inline constexpr int Numpad1 = 97;
inline constexpr int Numpad2 = 98;
inline constexpr int Numpad3 = 99;
inline constexpr int Numpad4 = 100;
inline constexpr int Numpad5 = 101;
inline constexpr int Numpad6 = 102;
inline constexpr int Numpad7 = 103;
inline constexpr int Numpad8 = 104;
inline constexpr int Numpad9 = 105;
inline constexpr int Multiply = 106;
inline constexpr int Add = 107;
inline constexpr int Separator = 108;
inline constexpr int Subtract = 109;
inline constexpr int Decimal = 110;
inline constexpr int Divide = 111;
inline constexpr int F1 = 112;
inline constexpr int F12 = 123;
inline constexpr int NumLock = 144;
inline constexpr int Scroll = 145;
inline constexpr int LWin = 91;
inline constexpr int RWin = 92;
inline constexpr int LShift = 160;
inline constexpr int RMenu = 165;

// Keys that change no text and move no caret by themselves: modifiers and locks.
constexpr bool IsModifierOrLock(int k) {
    return k == Shift || k == Control || k == Menu || k == Capital || k == NumLock || k == Scroll ||
           k == LWin || k == RWin || (k >= LShift && k <= RMenu);
}
constexpr bool IsPointerButton(int k) {
    return k == LButton || k == RButton || k == MButton || k == XButton1 || k == XButton2;
}

// Flags of a synthesized key event.
inline constexpr int ExtendedKey = 1;
inline constexpr int KeyUpFlag = 2;

// Modifier bits in the high byte of a character-to-key lookup result.
inline constexpr int ShiftBit = 1;
inline constexpr int CtrlBit = 2;
inline constexpr int AltBit = 4;

}  // namespace nq::vk

/*
 * Runs the Win32 platform classes against the live system: keyboard and mouse hook, key sender,
 * timers, keyboard layouts, clipboard, autostart entry, paths and single-copy lock. In the input
 * tests a sink or SendInput produces events, the hook hands them to a handler that records them,
 * and a helper window shows what got through. WaitFor on the clock gives messages and timers time
 * to be handled, so results that arrive later are checked after it. Some tests change state shared
 * by the whole session, such as the clipboard or Num Lock.
 */
#include <gtest/gtest.h>
#include "platform/win32/win32_api.h"

#include <cstring>
#include <cwchar>
#include <filesystem>
#include <string>
#include <vector>

#include "frontends/win32/named_mutex_lock.h"
#include "platform/virtual_keys.h"
#include "platform/win32/win32_autostart.h"
#include "platform/win32/win32_clipboard.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_desktop.h"
#include "platform/win32/win32_key_sink.h"
#include "platform/win32/win32_key_source.h"
#include "platform/win32/win32_paths.h"

namespace nq::win32::test {
namespace {

// A plain window in front that writes down the key-downs it is given.
class KeyWindow {
  public:
    // The object's address is stored only after CreateWindowExW returns, so messages sent during
    // creation find a null pointer and go to the default procedure. Each later instance registers
    // the same class name again; that call fails, its result is ignored, and the class already
    // registered serves.
    KeyWindow() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &Procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"NumquillTestKeys";
        RegisterClassW(&windowClass);
        window =
            CreateWindowExW(0, L"NumquillTestKeys", L"keys", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10,
                            10, 200, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        SetForegroundWindow(window);
        SetFocus(window);
    }
    // Messages sent during destruction still reach Procedure with a valid pointer, because the
    // members live until this body ends.
    ~KeyWindow() { DestroyWindow(window); }

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<KeyWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        // Only WM_KEYDOWN is recorded, so one full press of a key adds one entry and its release
        // adds none.
        if (self != nullptr && message == WM_KEYDOWN) {
            self->keys.push_back(static_cast<int>(wParam));
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    HWND window = nullptr;
    std::vector<int> keys;
};

// A flag value of 0 is the press and KeyUpFlag the release, so one call gives the hook two events.
void Press(Win32KeySink& sink, int vk) {
    sink.SendKey(vk, 0);
    sink.SendKey(vk, vk::KeyUpFlag);
}

TEST(Win32KeySource, TheHookSwallowsWhatTheHandlerTakesAndPassesTheRest) {
    KeyWindow target;
    Win32Clock clock;
    // Gives the new window time to come to the front before keys are sent, since they go to
    // whichever window has the focus.
    clock.WaitFor(200);
    Win32KeySource source;
    std::vector<KeyEvent> seen;
    ASSERT_TRUE(source.Install([&](const KeyEvent& event) {
        seen.push_back(event);
        // True means swallow. Both the press and the release of F12 are taken, while the events
        // for A go on to the window.
        return event.vk == vk::F12;
    }));
    EXPECT_TRUE(source.IsInstalled());
    Win32KeySink sink;
    Press(sink, vk::F12);
    Press(sink, 'A');
    clock.WaitFor(300);

    // Two keys with a press and a release each make four events; the check also guards the
    // indexing below.
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[0].vk, vk::F12);
    EXPECT_TRUE(seen[0].down);
    EXPECT_TRUE(seen[0].injected) << "the program's own keys are told apart";
    EXPECT_EQ(target.keys, std::vector<int>{'A'}) << "F12 swallowed, A passed on";

    source.Remove();
    EXPECT_FALSE(source.IsInstalled());
    seen.clear();
    Press(sink, 'B');
    clock.WaitFor(200);
    EXPECT_TRUE(seen.empty());
}

TEST(Win32KeySource, OwnKeysComeBackBeforeTheSendReturns) {
    KeyWindow target;
    Win32Clock clock;
    clock.WaitFor(100);
    Win32KeySource source;
    std::vector<int> seen;
    ASSERT_TRUE(source.Install([&](const KeyEvent& event) {
        if (event.down) {
            seen.push_back(event.vk);
        }
        return false;
    }));
    Win32KeySink sink;
    sink.SendKey('C', 0);
    // Copied before the release is sent and before any wait, so it holds just what the handler saw
    // while SendKey was still running.
    const std::vector<int> atReturn = seen;
    sink.SendKey('C', vk::KeyUpFlag);
    clock.WaitFor(100);
    EXPECT_EQ(atReturn, std::vector<int>{'C'});
}

TEST(Win32KeySource, PointerButtonsAreReportedAndGoOn) {
    KeyWindow target;
    Win32Clock clock;
    clock.WaitFor(100);
    Win32KeySource source;
    std::vector<KeyEvent> seen;
    ASSERT_TRUE(source.Install([&](const KeyEvent& event) {
        seen.push_back(event);
        return true;  // an answer to a report is ignored: the click must go on all the same
    }));
    RECT box{};
    GetWindowRect(target.window, &box);
    // The cursor is put in the middle of the test's own window, so the right click lands there and
    // not on something else on the desktop.
    SetCursorPos((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    const DWORD flags[] = {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, MOUSEEVENTF_WHEEL,
                           MOUSEEVENTF_MOVE};
    for (const DWORD flag : flags) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = flag;
        input.mi.mouseData = flag == MOUSEEVENTF_WHEEL ? WHEEL_DELTA : 0;
        SendInput(1, &input, sizeof(input));
    }
    clock.WaitFor(200);
    // Four inputs go in and one event comes out: the right-button press.
    ASSERT_EQ(seen.size(), 1u) << "one press; no release, wheel or move";
    EXPECT_EQ(seen[0].vk, vk::RButton);
    EXPECT_TRUE(seen[0].down);
    EXPECT_TRUE(seen[0].reportOnly);

    struct Case {
        WPARAM message;
        WORD extra;
        int vk;
    };
    // The remaining buttons go straight through the conversion function, without real clicks.
    // Windows puts the number of an X button in the high word of mouseData, so XBUTTON2, which is
    // 2, becomes 0x20000. Messages that yield no event are expected as 0.
    for (const Case& c :
         {Case{WM_LBUTTONDOWN, 0, vk::LButton}, Case{WM_MBUTTONDOWN, 0, vk::MButton},
          Case{WM_XBUTTONDOWN, XBUTTON1, vk::XButton1},
          Case{WM_XBUTTONDOWN, XBUTTON2, vk::XButton2}, Case{WM_LBUTTONUP, 0, 0},
          Case{WM_MOUSEWHEEL, 0, 0}}) {
        MSLLHOOKSTRUCT mouse{};
        mouse.mouseData = static_cast<DWORD>(c.extra) << 16;
        const auto event = Win32KeySource::ToButtonEvent(c.message, mouse);
        EXPECT_EQ(event ? event->vk : 0, c.vk) << c.message;
    }
}

TEST(Win32KeySource, OneHookPerThread) {
    Win32KeySource first;
    Win32KeySource second;
    ASSERT_TRUE(first.Install([](const KeyEvent&) { return false; }));
    EXPECT_FALSE(second.Install([](const KeyEvent&) { return false; }));
    // The second source was refused while the first held the hook; once that is removed, the same
    // object can install.
    first.Remove();
    EXPECT_TRUE(second.Install([](const KeyEvent&) { return false; }));
}

TEST(Win32Clock, OneShotTimersFireOnceAndAStoppedOneNever) {
    Win32Clock clock;
    std::vector<std::string> fired;
    auto soon = clock.CreateTimer([&] { fired.push_back("soon"); });
    auto later = clock.CreateTimer([&] { fired.push_back("later"); });
    auto stopped = clock.CreateTimer([&] { fired.push_back("stopped"); });
    // Started in the opposite order to the one expected, so the result shows that the delay
    // decides: soon is due at 0 ms and later at 60 ms.
    later->Start(60);
    soon->Start(1);
    soon->Start(0);  // restarted before it ran: runs once
    stopped->Start(0);
    stopped->Stop();
    // Even with a delay of 0 the timer is still pending here, because nothing has run it before
    // WaitFor.
    EXPECT_TRUE(soon->IsActive());
    const std::int64_t start = clock.NowMs();
    clock.WaitFor(200);
    EXPECT_GE(clock.NowMs() - start, 200);
    EXPECT_EQ(fired, (std::vector<std::string>{"soon", "later"}));
    EXPECT_FALSE(later->IsActive());
}

TEST(Win32KeySink, CharactersAreLookedUpInTheLayout) {
    Win32KeySink sink;
    struct Case {
        char32_t c;
        int key;
    };
    // The low byte is the key and the bits above it the modifiers, so 'A' is the A key with
    // ShiftBit shifted left by eight. The expected values need an active layout that has ! on
    // Shift+1, as the US one does.
    for (const Case& c : {Case{U'a', 'A'}, Case{U'A', 'A' | (vk::ShiftBit << 8)}, Case{U'1', '1'},
                          Case{U'!', '1' | (vk::ShiftBit << 8)}, Case{U' ', vk::Space}}) {
        EXPECT_EQ(sink.VkKeyScan(c.c), c.key) << static_cast<unsigned>(c.c);
    }
    // This character lies above U+FFFF and takes two UTF-16 units, so no single unit can be looked
    // up and -1 is the answer.
    EXPECT_EQ(sink.VkKeyScan(U'\U0001F600'), -1);
}

TEST(Win32Desktop, EnglishIsTheLayoutsPrimaryLanguageWhateverTheDisplayLanguage) {
    struct Case {
        LayoutId layout;
        bool english;
    };
    // The low word is the language identifier, whose low ten bits are the primary language: 0x0C09
    // & 0x3FF is 0x09, English, while 0x0407 gives 0x07, German. The high word has no say, as
    // 0xF0020409 shows. Layout 0 counts as not English.
    for (const Case& c : {Case{0x04090409, true}, Case{0x08090809, true}, Case{0x0C090C09, true},
                          Case{0xF0020409, true}, Case{0x040D040D, false}, Case{0x04070407, false},
                          Case{0x04190419, false}, Case{0, false}}) {
        Win32Desktop desktop;
        EXPECT_EQ(Win32Desktop::IsEnglishLayout(c.layout), c.english) << std::hex << c.layout;
        const std::string name = desktop.LayoutLanguageName(c.layout);
        EXPECT_EQ(name.find("English") != std::string::npos, c.english) << name;
    }
    Win32Desktop desktop;
    EXPECT_EQ(desktop.LayoutLanguageName(0x04070407), "German");
    EXPECT_EQ(desktop.LayoutLanguageName(0x040D040D), "Hebrew");
    EXPECT_NE(desktop.ForegroundLayout(), 0u);
}

TEST(Win32Desktop, TheNumLockToggleChangesWithoutAKeyTheProgramSees) {
    Win32Clock clock;
    Win32Desktop desktop;
    Win32KeySource source;
    std::vector<int> seen;
    ASSERT_TRUE(source.Install([&](const KeyEvent& event) {
        seen.push_back(event.vk);
        return false;
    }));
    const bool before = desktop.IsNumLockOn();
    desktop.SetNumLockState(!before);
    clock.WaitFor(100);
    // An EXPECT rather than an ASSERT, so a failure here still lets the next lines put the user's
    // Num Lock state back.
    EXPECT_EQ(desktop.IsNumLockOn(), !before);
    desktop.SetNumLockState(before);
    clock.WaitFor(100);
    EXPECT_EQ(desktop.IsNumLockOn(), before);
    EXPECT_TRUE(seen.empty());
}

TEST(Win32Clipboard, TextRoundTripsInUtf8) {
    Win32Clipboard clipboard;
    const std::uint64_t before = clipboard.ChangeCount();
    // The text has a two-byte and a three-byte UTF-8 character, so a conversion that handled only
    // ASCII would fail.
    ASSERT_TRUE(clipboard.SetText("h\xC3\xA9llo \xE2\x9C\x93"));
    EXPECT_EQ(clipboard.GetText(), "h\xC3\xA9llo \xE2\x9C\x93");
    EXPECT_GT(clipboard.ChangeCount(), before);
}

TEST(Win32Clipboard, ASnapshotKeepsTextPicturesAndPrivateFormats) {
    Win32Clipboard clipboard;
    // Text, a 2 x 2 picture (a DIB) and a registered format, as another program puts them.
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = 2;
    header.biHeight = 2;
    header.biPlanes = 1;
    header.biBitCount = 32;
    // The packed bitmap is the 40-byte header followed by 2 x 2 x 4 = 16 bytes of pixels, 56 bytes
    // in all. At 32 bits a pixel the rows need no padding and there is no colour table.
    std::string dib(reinterpret_cast<const char*>(&header), sizeof header);
    dib += std::string("\x01\x02\x03\xFF\x04\x05\x06\xFF\x07\x08\x09\xFF\x0A\x0B\x0C\xFF", 16);
    const std::wstring text = L"user's text";
    const UINT privateFormat = RegisterClipboardFormatW(L"Numquill Test Format");
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // The clipboard wants movable global memory and owns the block once SetClipboardData succeeds,
    // so it is not freed here.
    const auto put = [](UINT format, const void* bytes, std::size_t size) {
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
        std::memcpy(GlobalLock(memory), bytes, size);
        GlobalUnlock(memory);
        SetClipboardData(format, memory);
    };
    // The extra character is the terminating null that CF_UNICODETEXT requires: 12 characters of 2
    // bytes, 24 bytes.
    put(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    put(CF_DIB, dib.data(), dib.size());
    put(privateFormat, "private", 7);
    CloseClipboard();

    const auto snapshot = clipboard.Snapshot();
    ASSERT_TRUE(snapshot.has_value());
    // Replaces the contents, so that what is found afterwards must have come from Restore.
    ASSERT_TRUE(clipboard.SetText("borrowed"));
    ASSERT_TRUE(clipboard.Restore(*snapshot));

    EXPECT_EQ(clipboard.GetText(), "user's text");
    const auto again = clipboard.Snapshot();
    ASSERT_TRUE(again.has_value());
    // Looks a format up by the name the snapshot gives it: a registered format goes by its own
    // name, a standard one by # and its number, so CF_DIB, which is 8, is "#8".
    const auto find = [&](const std::string& name) -> std::string {
        for (const auto& [format, bytes] : again->formats) {
            if (format == name) {
                return bytes;
            }
        }
        return "(missing)";
    };
    // Only the leading bytes are compared, because a global memory block can be larger than the
    // size asked for.
    EXPECT_EQ(find("#" + std::to_string(CF_DIB)).substr(0, dib.size()), dib);
    EXPECT_EQ(find("Numquill Test Format").substr(0, 7), "private");
}

TEST(Win32Autostart, TheRunValueHoldsTheQuotedPath) {
    Win32Autostart autostart;
    const std::string name = "Numquill test entry";
    // The path contains a space, and without quotes a command line could be split there.
    ASSERT_TRUE(autostart.SetRunValue(name, "C:\\Program Files\\Numquill\\numquill.exe"));
    EXPECT_EQ(autostart.RunValue(name), "\"C:\\Program Files\\Numquill\\numquill.exe\"");
    ASSERT_TRUE(autostart.SetRunValue(name, "\"C:\\Z\\numquill.exe\""));
    EXPECT_EQ(autostart.RunValue(name), "\"C:\\Z\\numquill.exe\"") << "quoted once";
    EXPECT_TRUE(autostart.DeleteRunValue(name));
    EXPECT_FALSE(autostart.RunValue(name).has_value());
    EXPECT_TRUE(autostart.DeleteRunValue(name)) << "a missing entry is no error";
}

TEST(Win32Paths, TheUsersFilesLiveInTheRoamingApplicationData) {
    const std::filesystem::path folder = UserFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.filename(), L"Numquill");
    const wchar_t* appData = _wgetenv(L"APPDATA");
    ASSERT_NE(appData, nullptr);
    EXPECT_EQ(folder.parent_path(), std::filesystem::path(appData));
    EXPECT_EQ(ExecutablePath().extension(), L".exe");
}

TEST(NamedMutexLock, ASecondCopyFindsTheFirst) {
    NamedMutexLock first;
    NamedMutexLock second;
    EXPECT_TRUE(first.Acquire());
    // A Win32 mutex can be taken again by the thread that owns it, so waiting on it would not
    // refuse this second lock on the same thread; the refusal must not depend on such a wait.
    EXPECT_FALSE(second.Acquire());
}

}  // namespace
}  // namespace nq::win32::test

#pragma once

#include <memory>
#include <string_view>

#include "capture/key_buffer.h"
#include "capture/key_pump.h"
#include "capture/keyb_hook.h"
#include "capture/num_lock.h"
#include "capture/type_mode.h"
#include "dictionary/candidate_strip.h"
#include "dictionary/dictionary.h"
#include "dictionary/main_handler.h"
#include "dictionary/word_adder.h"
#include "engines/keyb_state.h"
#include "engines/multi_tap.h"
#include "engines/office_windows.h"
#include "engines/single_tap.h"
#include "keys/keypad_tables.h"
#include "output/error_message.h"
#include "output/keystroke_output.h"
#include "output/text_target.h"
#include "output/traced_text_target.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/key_sink.h"
#include "platform/key_source.h"
#include "platform/keypad_view.h"
#include "settings/settings.h"

namespace nq {

// The platform services the core runs on.
struct Platform {
    KeySource& keys;
    KeySink& sink;
    Clipboard& clipboard;
    Desktop& desktop;
    Clock& clock;
    KeypadView& view;
    // Where the engines' text goes; none: the keystrokes above (the desktop programs).
    // An input method puts its preedit and commits here.
    TextTarget* text = nullptr;
};

class CoreParts;

// The core of the program wired together: key capture, the typing engines and
// their shared state. The desktop program (or a test) owns one and starts it;
// everything then runs from key and timer events.
class Core {
  public:
    Core(const Platform& platform, Settings& settings);
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    // The whole startup where nothing comes between its steps: the layout watch, the
    // start mode, then the keys (last, so that no key is taken before the rest is
    // ready). False when the keys could not be captured. A program with steps of its
    // own between them runs the three steps below, in this order.
    bool Start(int startMode);
    // The layout watch ticks from the moment the keypad window loads.
    void StartLayoutWatch();
    // A fresh prediction, then the start mode (a mode that is no mode is refused).
    void StartMode(int startMode);
    bool TakeKeys();
    // Gives the keys back; nothing when they were not taken or are given back already.
    void Stop();
    bool KeysTaken() const { return hook.IsInstalled(); }
    // A key of the keypad window clicked (its pad key's virtual key): typed as that pad
    // key would be, into the window that has the focus.
    void ClickPadKey(int vk) { hook.ClickPadKey(vk); }
    // When the user last pressed a key or a button, on the clock (0 before any), and
    // whether keys of theirs still wait to be typed out: what a box of ours that
    // comes up unasked waits on.
    std::int64_t LastUserKeyMs() const { return hook.LastUserKeyMs(); }
    bool StillTyping() const { return !buffer.IsBufferEmpty() || state.busy; }

    // The text in front changed behind the engines' back (an input method's field
    // lost the focus or was reset): no word is under way any more.
    void EndWord();
    // Keys typed out one right after the other: nothing is synthesized, so no
    // application needs time between them (an input method).
    void TypeUnpaced() { pump.SetPaceMs(0); }
    // A mode the user asked for (tray, menu, settings), under the rules of a mode change.
    void SetMode(int mode) { modes.RequestMode(mode); }
    int Mode() const { return modes.GetTypeMode(); }
    // Forgets the word under way, as after the dictionary changed under it.
    void ResetPrediction() { prediction.ResetPrediction(); }

    // The user's dictionary: opened, taught and edited by the program around the core.
    Dictionary& Words() { return dictionary; }
    KeypadView& View() { return platform.view; }
    bool NumLockOn() { return numLock.IsNumLockOn(); }
    void SetNumLock(bool on) { numLock.SetNumLockState(on); }
    // Window classes the user named as office windows (one per line).
    void AddOfficeWindows(std::string_view classes) { office.AddClasses(classes); }

  private:
    // Typing's words that waited for the dictionary (another run held it) are written
    // once it frees; the layout watch tries every tick.
    void WriteKeptWords();

    // The tests' view of the parts below (tests/support/core_parts.h).
    friend class CoreParts;

    Platform platform;
    Settings& settings;
    KeybState state;
    KeyBuffer buffer;
    KeypadTables tables;
    KeystrokeOutput output;
    // The engines' text, traced to the log when NUMQUILL_TRACE asks for it.
    std::unique_ptr<TracedTextTarget> tracedText;
    TextTarget& text;
    NumLock numLock;
    ErrorMessage errors;
    TypeModeSwitch modes;
    // The dictionary opens at startup (DictionaryFile); prediction and adding use it.
    Dictionary dictionary;
    MainHandler prediction;
    CandidateStrip strip;
    WordAdder adder;
    KeyPump pump;
    KeybHook hook;
    OfficeWindows office;
    MultiTapEngine multiTap;
    SingleTapEngine singleTap;
    std::unique_ptr<Timer> langTimer;
};

}  // namespace nq

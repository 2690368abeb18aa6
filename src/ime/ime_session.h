#pragma once

#include <cstdint>

#include "core/core.h"
#include "ime/ime_client.h"
#include "ime/ime_clipboard.h"
#include "ime/ime_desktop.h"
#include "ime/ime_front.h"
#include "ime/ime_keys.h"
#include "ime/ime_text.h"
#include "ime/ime_view.h"
#include "platform/clock.h"
#include "settings/settings.h"
#include "shell/program_shell.h"

namespace nq {

// Numquill inside an input method: the same core, settings and dictionary as the
// desktop program, brought up in the same order by the program shell, with the
// focused text field for a desktop. A framework front end (IBus, fcitx5) keeps one
// per process, hands it the focused field's events, and draws what the client is
// told. Everything runs on the framework's event loop.
class ImeSession {
  public:
    ImeSession(ImeClient& client, Clock& clock, ProgramFiles files);
    ImeSession(const ImeSession&) = delete;
    ImeSession& operator=(const ImeSession&) = delete;

    // Settings, dictionary, the start mode, the keys: as the desktop program starts.
    void Start();
    // Settings saved as the desktop program saves them at its exit, dictionary closed.
    void Exit() { shell.RealExit(); }

    // A key event of the focused field (an X key symbol, and the modifier bits of
    // ime_mod); true when the engine takes it, false when it goes to the application.
    bool ProcessKey(std::uint32_t keysym, bool down, std::uint32_t modifiers);
    // The focus came to a field (`field` tells fields apart; never 0).
    void FocusIn(WindowId field);
    // The field lost the focus, or the application reset it (a click moved the caret,
    // its text was changed behind the engine's back). The word under way stays in the
    // text as it shows: committed here, unless the framework commits a preedit itself
    // at such times (`committedByClient`).
    void FocusOut(bool committedByClient);
    void Reset(bool committedByClient);

    // A mode picked in the framework's menu, under the rules of a mode change.
    void SetMode(int mode) { shell.RequestMode(mode); }
    int Mode() const { return core.Mode(); }

  private:
    void EndInField(bool committedByClient);

    Settings settings;
    ImeDesktop desktop;
    ImeKeySource keys;
    ImeKeySink sink;
    ImeClipboard clipboard;
    ImeView view;
    ImeText text;
    ImeFront front;
    Core core;
    ProgramShell shell;
};

}  // namespace nq

#pragma once

#include <ibus.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontends/ibus/doubled_commit_watch.h"
#include "frontends/ibus/ibus_mode_menu.h"
#include "ime/ime_client.h"
#include "ime/ime_session.h"
#include "platform/clock.h"
#include "platform/program_files.h"

namespace nq {

// The IBus side of the engine. IBus asks for engine objects (one per input
// context, or one it moves along with the focus); all of them feed the one
// session, and what the session shows goes to the one that has the focus.
class IbusFront : public ImeClient {
  public:
    IbusFront(Clock& clock, ProgramFiles files, GDBusConnection* connection);
    IbusFront(const IbusFront&) = delete;
    IbusFront& operator=(const IbusFront&) = delete;

    void Start() { session.Start(); }
    void Exit() { session.Exit(); }

    // An engine object for an input context, as IBus asks the factory for one: its
    // events go to the session.
    IBusEngine* NewEngine(const char* name);

    void ShowPreedit(const std::string& text, int marked) override;
    void Commit(const std::string& text) override;
    void ForwardKey(int vk) override;
    std::optional<Surrounding> SurroundingText() override;
    void ShowCandidates(const std::vector<std::string>& words, int marked) override;
    void ShowMode(int mode) override;
    void ShowInfo(const std::string& text) override;

  private:
    // An engine object IBus made: one input context's, or the one the daemon moves
    // along with the focus.
    struct Field {
        IbusFront* front = nullptr;
        IBusEngine* engine = nullptr;
        WindowId id = 0;
        guint caps = 0;
        std::optional<Surrounding> surrounding;
        // The surrounding text came after the engine's last edit of the field: an
        // older one would not show that edit yet.
        bool fresh = false;
    };

    static gboolean OnKey(IBusEngine*, guint keyval, guint keycode, guint state, gpointer data);
    static void OnFocusIn(IBusEngine*, gpointer data);
    static void OnFocusOut(IBusEngine*, gpointer data);
    static void OnReset(IBusEngine*, gpointer data);
    static void OnEnable(IBusEngine*, gpointer data);
    static void OnDisable(IBusEngine*, gpointer data);
    static void OnCapabilities(IBusEngine*, guint caps, gpointer data);
    static void OnSurrounding(IBusEngine*, IBusText* text, guint cursor, guint anchor,
                              gpointer data);
    static void OnProperty(IBusEngine*, const gchar* name, guint state, gpointer data);
    static void OnDestroy(IBusEngine* engine, gpointer data);

    // The focus came to `field`.
    void Focus(Field& field);
    // `field` lost the focus (or the engine was turned off in it).
    void Unfocus(Field& field);
    // Marks what the application said of its text as older than the engine's edit.
    void Edited();
    static void UpdatePreedit(IBusEngine* engine, const std::string& text, int marked);
    // Runs an edit of the text now, or after the forwarded keys have had their effect.
    // Forwarded keys go out together: the application's queue keeps their order.
    void Send(std::function<void(IBusEngine*)> edit, bool forward = false);
    // The forwarded keys have had their effect: the held edits go out, in order.
    void Release();
    // Releases the held edits once the application has handled every forwarded key.
    void ReleaseWhenHandled();

    GDBusConnection* connection;
    std::map<IBusEngine*, std::unique_ptr<Field>> fields;
    Field* focused = nullptr;
    WindowId lastId = 0;     // engine objects made
    WindowId lastFocus = 0;  // focus-ins seen
    // Forwarded keys go through the application's own event queue, behind the
    // commits that follow them: a commit would land before the Backspaces meant to
    // come first, and the Backspaces would delete it. So after a forwarded key the
    // edits wait until the next key, a focus change or a short time; the resets the
    // application sends as it handles the forwarded keys are its echo, not the user's.
    bool holding = false;
    // Forwarded keys, and the signs that the application handled them: a GTK 3 text
    // view resets the engine at each, gnome-shell sends its text anew.
    int forwarded = 0;
    int resetsSeen = 0;
    int textsSeen = 0;
    std::deque<std::function<void(IBusEngine*)>> held;
    std::unique_ptr<Timer> releaseTimer;
    // The preedit the application shows, as last sent.
    std::string shownPreedit;
    DoubledCommitWatch doubled;
    IbusModeMenu menu;
    ImeSession session;
};

}  // namespace nq

/*
 * Joins IBus's engine objects to the one session. NewEngine connects an object's signals to static
 * handlers, which find their Field through `data`; `focused` is the field the session's output
 * goes to. Text edits pass through Send. After a forwarded key they wait in `held`, so that the
 * application handles the key before it gets them; Release sends them on when the application has
 * answered, when `releaseTimer` runs out, or when another key or a focus change comes. `fresh`
 * says whether a field's stored text is newer than the engine's last edit.
 */
#include "frontends/ibus/ibus_front.h"

#include <utility>

#include "ime/ime_keys.h"
#include "platform/virtual_keys.h"

namespace nq {

namespace {

// The completion the engine proposes looks like selected text: the user sees at a
// glance which part of the word the keys typed.
constexpr guint kMarkedBackground = 0x3584e4;
constexpr guint kMarkedForeground = 0xffffff;
constexpr guint kCandidatesPerPage = 9;
// Long enough for an application to handle the keys waiting in its queue.
constexpr int kForwardSettleMs = 150;

// IBus's key codes are the kernel's (evdev) codes, for the keys the engine forwards.
guint KeycodeOfKeysym(guint keysym) {
    switch (keysym) {
        case 0xff08:
            return 14;  // BackSpace
        case 0xff0d:
            return 28;  // Return
        default:
            return 0;
    }
}

// The modifiers of a key event in the bits the session reads.
std::uint32_t ModifiersOf(guint state) {
    std::uint32_t mods = state & (IBUS_SHIFT_MASK | IBUS_LOCK_MASK | IBUS_CONTROL_MASK |
                                  IBUS_MOD1_MASK | IBUS_MOD2_MASK | IBUS_MOD4_MASK);
    // IBus's Super bit lies outside the low modifier bits, so it is translated.
    if ((state & IBUS_SUPER_MASK) != 0) {
        mods |= ime_mod::Super;
    }
    return mods;
}

int CharCount(const std::string& text) {
    return static_cast<int>(g_utf8_strlen(text.c_str(), static_cast<gssize>(text.size())));
}

}  // namespace

IbusFront::IbusFront(Clock& clock, ProgramFiles files, GDBusConnection* connection)
    : connection(connection),
      releaseTimer(clock.CreateTimer([this] { Release(); })),
      session(*this, clock, std::move(files)) {}

// Makes an engine object and its Field. `fields` owns the Field on the heap, so the pointer given
// to the signals stays valid until OnDestroy erases it. Path and id share a number: with lastId at
// 4, the path ends in /5 and the id is 5.
IBusEngine* IbusFront::NewEngine(const char* name) {
    // Each input context's engine is an object of its own on the bus.
    const std::string path = "/org/freedesktop/IBus/Engine/Numquill/" + std::to_string(lastId + 1);
    IBusEngine* engine =
        ibus_engine_new_with_type(IBUS_TYPE_ENGINE, name, path.c_str(), connection);
    auto field = std::make_unique<Field>();
    field->front = this;
    field->engine = engine;
    field->id = ++lastId;
    Field* data = field.get();
    fields.emplace(engine, std::move(field));
    g_signal_connect(engine, "process-key-event", G_CALLBACK(OnKey), data);
    g_signal_connect(engine, "focus-in", G_CALLBACK(OnFocusIn), data);
    g_signal_connect(engine, "focus-out", G_CALLBACK(OnFocusOut), data);
    g_signal_connect(engine, "reset", G_CALLBACK(OnReset), data);
    g_signal_connect(engine, "enable", G_CALLBACK(OnEnable), data);
    g_signal_connect(engine, "disable", G_CALLBACK(OnDisable), data);
    g_signal_connect(engine, "set-capabilities", G_CALLBACK(OnCapabilities), data);
    g_signal_connect(engine, "set-surrounding-text", G_CALLBACK(OnSurrounding), data);
    g_signal_connect(engine, "property-activate", G_CALLBACK(OnProperty), data);
    g_signal_connect(engine, "destroy", G_CALLBACK(OnDestroy), data);
    return engine;
}

gboolean IbusFront::OnKey(IBusEngine*, guint keyval, guint keycode, guint state, gpointer data) {
    auto& field = *static_cast<Field*>(data);
    g_debug("key %#x code %u state %#x in field %llu", keyval, keycode, state,
            static_cast<unsigned long long>(field.id));
    // Comes before everything else: the engine's own key must not count as the user's and release
    // the held edits.
    if ((state & IBUS_FORWARD_MASK) != 0) {
        return FALSE;  // a key the engine itself sent on
    }
    IbusFront& front = *field.front;
    // Held edits go out first, since they belong before whatever this key types.
    front.Release();
    front.doubled.Stop();
    if (front.focused != &field) {
        // IBus may hand keys to a context that was never told it has the focus.
        front.Focus(field);
    }
    return front.session.ProcessKey(keyval, (state & IBUS_RELEASE_MASK) == 0, ModifiersOf(state))
               ? TRUE
               : FALSE;
}

void IbusFront::OnFocusIn(IBusEngine*, gpointer data) {
    auto& field = *static_cast<Field*>(data);
    g_debug("focus in %llu", static_cast<unsigned long long>(field.id));
    field.front->Focus(field);
}

void IbusFront::OnFocusOut(IBusEngine*, gpointer data) {
    auto& field = *static_cast<Field*>(data);
    g_debug("focus out %llu", static_cast<unsigned long long>(field.id));
    field.front->Unfocus(field);
}

// While a forwarded key is unanswered, a reset is taken as the application's answer to it and the
// word goes on. Otherwise it ends the word, but only in the focused field.
void IbusFront::OnReset(IBusEngine*, gpointer data) {
    auto& field = *static_cast<Field*>(data);
    g_debug("reset %llu", static_cast<unsigned long long>(field.id));
    if (field.front->holding) {
        g_debug("reset: the application handled a forwarded key");
        ++field.front->resetsSeen;
        field.front->ReleaseWhenHandled();
        return;
    }
    IbusFront& front = *field.front;
    if (front.focused == &field) {
        // Runs before the session's reset, which may overwrite `shownPreedit` and mark the text as
        // old.
        front.doubled.Reset(front.SurroundingText(), front.shownPreedit);
        // The application committed the preedit itself (IBUS_ENGINE_PREEDIT_COMMIT).
        front.session.Reset(true);
    }
}

void IbusFront::OnEnable(IBusEngine* engine, gpointer data) {
    auto& field = *static_cast<Field*>(data);
    g_debug("enable %llu", static_cast<unsigned long long>(field.id));
    // Asks the application for its text now: it comes back before the first key.
    ibus_engine_get_surrounding_text(engine, nullptr, nullptr, nullptr);
}

void IbusFront::OnDisable(IBusEngine*, gpointer data) {
    auto& field = *static_cast<Field*>(data);
    g_debug("disable %llu", static_cast<unsigned long long>(field.id));
    field.front->Unfocus(field);
}

void IbusFront::OnCapabilities(IBusEngine*, guint caps, gpointer data) {
    auto& field = *static_cast<Field*>(data);
    g_debug("capabilities %#x of %llu", caps, static_cast<unsigned long long>(field.id));
    field.caps = caps;
}

// Stores the application's account of its text. While edits are held back it only counts as an
// answer to a forwarded key; otherwise, in the focused field, it goes to the watch for a second
// copy of the word.
void IbusFront::OnSurrounding(IBusEngine*, IBusText* text, guint cursor, guint anchor,
                              gpointer data) {
    auto& field = *static_cast<Field*>(data);
    const gchar* utf8 = text != nullptr ? ibus_text_get_text(text) : nullptr;
    g_debug("surrounding '%s' cursor %u anchor %u of %llu", utf8 != nullptr ? utf8 : "(none)",
            cursor, anchor, static_cast<unsigned long long>(field.id));
    field.surrounding = Surrounding{utf8 != nullptr ? utf8 : "", static_cast<int>(cursor)};
    field.fresh = true;
    IbusFront& front = *field.front;
    if (front.holding) {
        ++front.textsSeen;
        // Older than the held edits: the engine's own account stands until they are out.
        field.fresh = false;
        front.ReleaseWhenHandled();
        return;
    }
    if (front.focused == &field) {
        const int doubled = front.doubled.Check(*field.surrounding);
        if (doubled > 0) {
            g_debug("the word came in twice: %d characters taken back", doubled);
            // One Backspace for each character. With 3 of them `forwarded` reaches 3, and later
            // edits wait for three answers or for the timer.
            for (int i = 0; i < doubled; ++i) {
                front.ForwardKey(vk::Back);
            }
        }
    }
}

void IbusFront::OnProperty(IBusEngine*, const gchar* name, guint state, gpointer data) {
    auto& field = *static_cast<Field*>(data);
    const int mode = IbusModeMenu::ModeOfItem(name, state);
    g_debug("property %s state %u: mode %d", name, state, mode);
    if (mode >= 0) {
        field.front->session.SetMode(mode);
    }
}

// The session leaves the field first, then the handlers are cut off before the Field they point to
// is freed. `field` dangles after the erase, so nothing may use it from there on.
void IbusFront::OnDestroy(IBusEngine* engine, gpointer data) {
    auto& field = *static_cast<Field*>(data);
    IbusFront& front = *field.front;
    g_debug("destroy %llu", static_cast<unsigned long long>(field.id));
    if (front.focused == &field) {
        front.session.FocusOut(false);
        front.focused = nullptr;
    }
    g_signal_handlers_disconnect_by_data(engine, data);
    front.fields.erase(engine);
}

void IbusFront::Focus(Field& field) {
    if (focused == &field) {
        return;
    }
    // Sent while `focused` is still the old field, where the held edits belong.
    Release();
    if (focused != nullptr) {
        Unfocus(*focused);
    }
    focused = &field;
    // What the application said of its text before the focus left may be old now.
    field.fresh = false;
    ibus_engine_get_surrounding_text(field.engine, nullptr, nullptr, nullptr);
    menu.Register(field.engine);
    // ibus-daemon moves one engine object from input context to input context (its
    // global engine) and does not say which one the focus came to: each focus-in is
    // a field of its own, and nothing of the last one carries over.
    session.FocusIn(++lastFocus);
}

// Ends the word and clears the panel. `focused` is reset last, because Release, the session's last
// output and the two Show calls all need it. A field without the focus is ignored, so a disable
// after a focus-out does nothing.
void IbusFront::Unfocus(Field& field) {
    if (focused != &field) {
        return;
    }
    Release();
    doubled.Stop();
    // The application commits the preedit itself as the focus leaves.
    session.FocusOut(true);
    ShowCandidates({}, 0);
    ShowInfo("");
    focused = nullptr;
}

// The stored text no longer holds once the engine has edited; SurroundingText returns nothing
// until OnSurrounding brings a new account.
void IbusFront::Edited() {
    if (focused != nullptr) {
        focused->fresh = false;
    }
}

// Runs `edit` at once, or queues it while a forwarded key is unanswered. A further forwarded key
// may go straight out, but only with nothing queued, or it would overtake the edits before it.
// Without a focused field the edit is dropped.
void IbusFront::Send(std::function<void(IBusEngine*)> edit, bool forward) {
    if (focused == nullptr) {
        return;
    }
    if (holding && !(forward && held.empty())) {
        held.push_back(std::move(edit));
        return;
    }
    edit(focused->engine);
}

// Sends held edits in order up to and including the next forwarded key, which sets `holding`
// again: of commit, Backspace, commit, the first two go out and the last waits. With no field in
// focus the queue is dropped.
void IbusFront::Release() {
    releaseTimer->Stop();
    holding = false;
    forwarded = resetsSeen = textsSeen = 0;
    while (!held.empty() && !holding && focused != nullptr) {
        auto edit = std::move(held.front());
        held.pop_front();
        edit(focused->engine);
    }
    if (focused == nullptr) {
        held.clear();
    }
}

// Resets and texts are counted apart, since one key may bring both: two Backspaces answered by one
// reset and one text give 1 and 1, not 2, and the wait goes on.
void IbusFront::ReleaseWhenHandled() {
    if (resetsSeen >= forwarded || textsSeen >= forwarded) {
        Release();
    }
}

void IbusFront::ShowPreedit(const std::string& text, int marked) {
    Send([this, text, marked](IBusEngine* engine) {
        // Set when the preedit is sent, not when it is queued, so OnReset works with what the
        // field was last told to show.
        shownPreedit = text;
        UpdatePreedit(engine, text, marked);
    });
}

// `marked` counts characters at the end of the text and must lie between 0 and its length. For
// "phone" with 2, markedFrom is 3: the last two letters are coloured and the caret stands before
// them.
void IbusFront::UpdatePreedit(IBusEngine* engine, const std::string& text, int marked) {
    g_debug("preedit '%s' marked %d", text.c_str(), marked);
    const int length = CharCount(text);
    const guint markedFrom = static_cast<guint>(length - marked);
    IBusText* preedit = ibus_text_new_from_string(text.c_str());
    ibus_text_append_attribute(preedit, IBUS_ATTR_TYPE_UNDERLINE, IBUS_ATTR_UNDERLINE_SINGLE, 0,
                               length);
    if (marked > 0) {
        ibus_text_append_attribute(preedit, IBUS_ATTR_TYPE_BACKGROUND, kMarkedBackground,
                                   markedFrom, length);
        ibus_text_append_attribute(preedit, IBUS_ATTR_TYPE_FOREGROUND, kMarkedForeground,
                                   markedFrom, length);
    }
    // This mode has the preedit committed when the focus leaves, which is why Unfocus passes true
    // to the session.
    ibus_engine_update_preedit_text_with_mode(
        engine, preedit, markedFrom, text.empty() ? FALSE : TRUE, IBUS_ENGINE_PREEDIT_COMMIT);
}

void IbusFront::Commit(const std::string& text) {
    Edited();
    Send([text](IBusEngine* engine) {
        g_debug("commit '%s'", text.c_str());
        ibus_engine_commit_text(engine, ibus_text_new_from_string(text.c_str()));
    });
}

// Sends a press and a release, then holds later edits until the application answers or the timer
// runs out; a further key starts the timer afresh.
void IbusFront::ForwardKey(int vk) {
    Edited();
    const guint keysym = KeysymOfVk(vk);
    Send(
        [this, keysym](IBusEngine* engine) {
            const guint keycode = KeycodeOfKeysym(keysym);
            g_debug("forward %#x", keysym);
            ibus_engine_forward_key_event(engine, keysym, keycode, 0);
            ibus_engine_forward_key_event(engine, keysym, keycode, IBUS_RELEASE_MASK);
            holding = true;
            ++forwarded;
            releaseTimer->Start(kForwardSettleMs);
        },
        true);
}

std::optional<Surrounding> IbusFront::SurroundingText() {
    if (focused == nullptr || (focused->caps & IBUS_CAP_SURROUNDING_TEXT) == 0 || !focused->fresh) {
        return std::nullopt;
    }
    return focused->surrounding;
}

// Candidates go straight to the panel rather than through Send, as they change nothing in the
// field's text. A `marked` outside the list leaves the cursor on the first word.
void IbusFront::ShowCandidates(const std::vector<std::string>& words, int marked) {
    if (focused == nullptr) {
        return;
    }
    if (words.empty()) {
        ibus_engine_hide_lookup_table(focused->engine);
        return;
    }
    IBusLookupTable* table = ibus_lookup_table_new(kCandidatesPerPage, 0, TRUE, FALSE);
    for (const auto& word : words) {
        ibus_lookup_table_append_candidate(table, ibus_text_new_from_string(word.c_str()));
    }
    if (marked >= 0 && marked < static_cast<int>(words.size())) {
        ibus_lookup_table_set_cursor_pos(table, static_cast<guint>(marked));
    }
    ibus_engine_update_lookup_table(focused->engine, table, TRUE);
}

// The menu takes the mode even with no field in focus; only the update needs an engine.
void IbusFront::ShowMode(int mode) {
    menu.SetMode(mode);
    if (focused != nullptr) {
        menu.Update(focused->engine);
    }
}

void IbusFront::ShowInfo(const std::string& text) {
    if (focused == nullptr) {
        return;
    }
    if (text.empty()) {
        ibus_engine_hide_auxiliary_text(focused->engine);
        return;
    }
    ibus_engine_update_auxiliary_text(focused->engine, ibus_text_new_from_string(text.c_str()),
                                      TRUE);
}

}  // namespace nq
